/*
 * Feeds CSS text through the style sheet parser and checks the rule keys and property values it
 * stores. CssFixture::Sheet runs the parser over a TextSource, returns the character it stopped on
 * and leaves the source at the first unread character. ParseLinkedStyleSheet reads a linked sheet
 * against a base address, and ParseInlineStyle fills a single set from a STYLE attribute. Cases
 * that reuse the fixture inside a loop call BuildDefaultSheet first, so a rule stored by one case
 * cannot make a later case pass.
 */
#include "styles/css_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "styles/colors.h"
#include "styles/lengths.h"
#include "support/attributes.h"
#include "tests/styles/css_fixture.h"

using namespace html;
using html::testing::Color;
using html::testing::CssFixture;

namespace {

// TColor keeps red in the low byte and blue in the high byte, so red is 0x0000FF and blue is
// 0xFF0000.
constexpr plat::TColor kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kGreen = 0x008000;

}  // namespace

using CssSheet = CssFixture;

TEST_F(CssSheet, SelectorGroupStoresIntoEveryRule) {
  // A selector group stores the same declarations under the key of each of its selectors.
  Sheet("h1, h2 { color: red }");
  EXPECT_EQ(RuleOf("h1").Values[piColor], Color(kRed));
  EXPECT_EQ(RuleOf("h2").Values[piColor], Color(kRed));
}

TEST_F(CssSheet, DescendantRuleKeyCarriesCountAndSerial) {
  // The fixture starts the serial at 10. The key "li 110ul " is the last element, a blank, the
  // ancestor count 1, the serial 10 the rule takes, then the ancestor "ul ". Each descendant rule
  // moves the serial on by one.
  ASSERT_EQ(styles.DescendantSerial, 10);
  Sheet("ul li { margin: 0 }");
  const TProperties& rule = RuleOf("li 110ul ");
  for (int i = piMarginTop; i <= piMarginLeft; ++i) EXPECT_EQ(rule.Values[i], PropValue("0")) << PropertyName(i);
  EXPECT_EQ(styles.DescendantSerial, 11);
}

// Keys fold letter case and sort the classes, with the id after them: "P#Main.Z.y" is stored as
// "p.y.z#main".
TEST_F(CssSheet, CompoundSelectorsAreStoredNormalised) {
  Sheet("p.b.a { color: red } .x { color: blue } P#Main.Z.y { color: white }");
  EXPECT_EQ(RuleOf("p.a.b").Values[piColor], Color(kRed));
  EXPECT_EQ(RuleOf(".x").Values[piColor], Color(kBlue));
  EXPECT_EQ(RuleOf("p.y.z#main").Values[piColor], Color(kWhite));
}

TEST_F(CssSheet, BoxAndBorderShorthands) {
  // With two values, the first goes to top and bottom and the second to right and left. Of five
  // padding values only the first four are used.
  Sheet(
      "div { margin: 1px 2px } p { padding: 1px 2px 3px 4px 5px } "
      "h1 { border: 1px solid #f00 } h2 { border: 1px solid red } h3 { border: 1px solid f00 }");
  const TProperties& div = RuleOf("div");
  EXPECT_EQ(div.Values[piMarginTop], PropValue("1px"));
  EXPECT_EQ(div.Values[piMarginBottom], PropValue("1px"));
  EXPECT_EQ(div.Values[piMarginRight], PropValue("2px"));
  EXPECT_EQ(div.Values[piMarginLeft], PropValue("2px"));
  const TProperties& p = RuleOf("p");
  EXPECT_EQ(p.Values[piPaddingTop], PropValue("1px"));
  EXPECT_EQ(p.Values[piPaddingRight], PropValue("2px"));
  EXPECT_EQ(p.Values[piPaddingBottom], PropValue("3px"));
  EXPECT_EQ(p.Values[piPaddingLeft], PropValue("4px"));
  for (const char* key : {"h1", "h2"}) {
    const TProperties& h = RuleOf(key);
    for (int i = piBorderTopWidth; i <= piBorderLeftWidth; ++i) EXPECT_EQ(h.Values[i], PropValue("1px")) << key;
    EXPECT_EQ(h.Values[piBorderStyle], PropValue("solid")) << key;
    for (int i = piBorderTopStyle; i <= piBorderLeftStyle; ++i) EXPECT_EQ(h.Values[i], PropValue("solid")) << key;
    EXPECT_EQ(h.Values[piBorderColor], Color(kRed)) << key;
    for (int i = piBorderTopColor; i <= piBorderLeftColor; ++i) EXPECT_EQ(h.Values[i], Color(kRed)) << key;
  }
  // Without "#", "f00" is not read as a colour. It replaces 1px as the width on all four sides,
  // and no border colour is set.
  const TProperties& h3 = RuleOf("h3");
  for (int i = piBorderTopWidth; i <= piBorderLeftWidth; ++i) EXPECT_EQ(h3.Values[i], PropValue("f00"));
  EXPECT_TRUE(h3.Values[piBorderColor].IsEmpty());
}

TEST_F(CssSheet, FontShorthand) {
  Sheet("p { font: bold 12px/1.5 'Times New Roman', serif } div { font: 700 12px arial }");
  const TProperties& p = RuleOf("p");
  EXPECT_EQ(p.Values[piFontWeight], PropValue("bold"));
  EXPECT_EQ(p.Values[piFontSize], PropValue("12px"));
  EXPECT_EQ(p.Values[piLineHeight], PropValue("1.5"));
  // The family list is stored in lower case, with the blank after each comma removed.
  EXPECT_EQ(p.Values[piFontFamily], PropValue("'times new roman',serif"));
  const TProperties& div = RuleOf("div");
  // The numeric weight 700 leaves font-weight unset, while the size and family are still stored.
  EXPECT_TRUE(div.Values[piFontWeight].IsEmpty());
  EXPECT_EQ(div.Values[piFontSize], PropValue("12px"));
  EXPECT_EQ(div.Values[piFontFamily], PropValue("arial"));
}

TEST_F(CssSheet, BackgroundShorthand) {
  Sheet("body { background: url(a.gif) no-repeat right top #fff }");
  const TProperties& body = RuleOf("body");
  EXPECT_EQ(body.Values[piBackgroundImage], PropValue("url(a.gif)"));
  // This hex colour is expected with PaletteFlag added. The position keeps the blank that follows
  // each word.
  EXPECT_EQ(body.Values[piBackgroundColor], Color(kWhite | PaletteFlag()));
  EXPECT_EQ(body.Values[piBackgroundRepeat], PropValue("no-repeat"));
  EXPECT_EQ(body.Values[piBackgroundPosition], PropValue("right top "));
}

TEST_F(CssSheet, MediaBlocksForTheScreenOnly) {
  struct Case {
    const char* sheet;
    bool applies;
  } cases[] = {
      {"@media print { p { color: red } }", false},
      {"@media all { p { color: red } }", false},
      {"@media screen { p { color: red } }", true},
      {"@MEDIA Screen, Print { p { color: red } }", true},
      {"@media print { p { color: red } div { x: y } }", false},
  };
  // Only "screen" applies, even inside a list of media; "all" is not taken. In the last case an
  // unknown property inside a print block must not disturb skipping the block.
  for (const auto& c : cases) {
    styles.BuildDefaultSheet(settings);
    Sheet(c.sheet);
    EXPECT_EQ(RuleOf("p").Values[piColor].IsEmpty(), !c.applies) << c.sheet;
  }
}

TEST_F(CssSheet, AtRulesAreSkipped) {
  const int before = styles.Count();
  Sheet(
      "@import url(x.css); @charset \"utf-8\"; @font-face { font-family: x; src: url(y) } "
      "@page { margin: 1in } @supports (a) { @media print { p { color: blue } } div { color: blue } } "
      "p { color: red }");
  EXPECT_EQ(RuleOf("p").Values[piColor], Color(kRed));
  // @import, @charset, @font-face, @page and @supports are passed over whole, including the blocks
  // nested in them. The count stays the same because "p" already exists.
  EXPECT_EQ(styles.Count(), before + 0);  // "p" is a rule of the default sheet already
  EXPECT_FALSE(HasRule("div"));
}

TEST_F(CssSheet, CommentsAnywhere) {
  Sheet("/* head */ p /* between */ { color: /* x */ red; /**/margin-top:/*a*//*b*/5px } /* tail */");
  EXPECT_EQ(RuleOf("p").Values[piColor], Color(kRed));
  EXPECT_EQ(RuleOf("p").Values[piMarginTop], PropValue("5px"));
}

TEST_F(CssSheet, UnterminatedCommentOrBlockEndsAtTheEnd) {
  // An open comment swallows everything after it. A block that is never closed still stores the
  // declarations read before the end.
  Sheet("p { color: red } /* never closed  div { color: red }");
  EXPECT_EQ(RuleOf("p").Values[piColor], Color(kRed));
  EXPECT_FALSE(HasRule("div"));
  Sheet("div { color: blue; margin-top: 3px");
  EXPECT_EQ(RuleOf("div").Values[piColor], Color(kBlue));
  EXPECT_EQ(RuleOf("div").Values[piMarginTop], PropValue("3px"));
}

TEST_F(CssSheet, UnterminatedCommentOrBlockInAStyleElementEndsAtTheTag) {
  struct Case {
    const char* text;
    const char* rest;
  } cases[] = {
      {"p { color: red } /* open </style>after", "/style>after"},
      {"p { color: red</style>after", "/style>after"},
      {"p { color: red } @media screen { div { color: red </style>after", "/style>after"},
      {"p { color: red } @media print { div { color: red </style>after", "/style>after"},
  };
  for (const auto& c : cases) {
    styles.BuildDefaultSheet(settings);
    // Inside a STYLE element, the "<" of the end tag stops reading even in an open comment, value
    // or @media block. It is returned as the ending character, so the source still holds
    // "/style>after".
    EXPECT_EQ(Sheet(c.text, true), '<') << c.text;
    EXPECT_EQ(source.Rest(), c.rest) << c.text;
    EXPECT_EQ(RuleOf("p").Values[piColor], Color(kRed)) << c.text;
  }
}

// A STYLE element whose content is empty, blank or only a comment ends at
// the "<" of its end tag, and the text after it stays unread.
TEST_F(CssSheet, LeadingTagIsSkippedOnlyForMarkupComments) {
  // A blank, a CR/LF pair, a CSS comment and a markup comment close "-- >" each count as empty
  // content before the end tag.
  const char* sheets[] = {"</style>after", "  </style>after", "\r\n  </style>after", "/* c */</style>after",
                          "-- > </style>after"};
  // Each case runs both with a peek function and without one, and the result must be the same.
  for (bool withPeek : {true, false}) {
    for (const char* text : sheets) {
      const int before = styles.Count();
      EXPECT_EQ(Sheet(text, true, "", withPeek), '<') << text;
      EXPECT_EQ(source.Rest(), "/style>after") << text;
      EXPECT_EQ(styles.Count(), before) << text;
    }
  }
  // The reader may hold the "<" itself when the element is empty.
  source = html::testing::TextSource{"/style>after"};
  // When the reader hands over "<" as the first character, the parser returns it unchanged and
  // consumes nothing. This call uses the overload that takes no peek function.
  char first = '<';
  ParseStyleSheet(
      styles, [this] { return source.Next(); }, first, true, "");
  EXPECT_EQ(first, '<');
  EXPECT_EQ(source.Rest(), "/style>after");

  // "<!--" at the start of a STYLE element is skipped and the rules after it are read.
  EXPECT_EQ(Sheet("<!-- p { color: red } --></style>after", true), '<');
  EXPECT_EQ(source.Rest(), "/style>after");
  EXPECT_EQ(RuleOf("p").Values[piColor], Color(kRed));
}

TEST_F(CssSheet, EndsAtTheEndOfTheText) {
  // When the text runs out, TextSource::Next returns 0, and that becomes the ending character.
  EXPECT_EQ(Sheet("p { color: red }", true), '\0');
  // A linked sheet is not ended by "<": the markup is passed over.
  EXPECT_EQ(Sheet("<b>x</b> p { color: blue }", false), '\0');
  EXPECT_EQ(RuleOf("p").Values[piColor], Color(kBlue));
}

// "+", "~" and attribute selectors drop only the selector they appear in. The rest of a group
// still gets the declarations: h4 and h5 are blue, while h3, h1, h2 and p stay unset.
TEST_F(CssSheet, SelectorsCutByUnknownCombinatorsAreDropped) {
  Sheet(
      "h1 + p { color: red } input[type=text] { color: red } h2 ~ p { color: red } "
      "h3 + p, h4, a[href] , h5 { color: blue }");
  EXPECT_TRUE(RuleOf("h1").Values[piColor].IsEmpty());
  EXPECT_TRUE(RuleOf("h2").Values[piColor].IsEmpty());
  EXPECT_TRUE(RuleOf("p").Values[piColor].IsEmpty());
  // The cut rule leaves the colour that "input" already has from the default sheet.
  EXPECT_EQ(RuleOf("input").Values[piColor], Color(plat::clBtnText));  // the default sheet's
  EXPECT_TRUE(RuleOf("h3").Values[piColor].IsEmpty());
  EXPECT_EQ(RuleOf("h4").Values[piColor], Color(kBlue));
  EXPECT_EQ(RuleOf("h5").Values[piColor], Color(kBlue));
  EXPECT_FALSE(HasRule("a"));
}

TEST_F(CssSheet, UniversalSelectorAloneMakesNoRule) {
  const int before = styles.Count();
  // A lone "*" stores nothing. Before classes it is dropped, and the classes are sorted into
  // ".a.b".
  Sheet("* { color: red }");
  EXPECT_EQ(styles.Count(), before);
  Sheet("*.b.a { color: red }");
  EXPECT_EQ(RuleOf(".a.b").Values[piColor], Color(kRed));
}

TEST_F(CssSheet, UrlsKeepTheirLetterCase) {
  // The text inside url() keeps its letter case, while keywords such as SQUARE are folded to lower
  // case.
  Sheet("div { background-image: URL(Img/Sky.JPG) } p { list-style: URL('Pics/Dot.PNG') SQUARE }");
  EXPECT_EQ(RuleOf("div").Values[piBackgroundImage], PropValue("url(Img/Sky.JPG)"));
  EXPECT_EQ(RuleOf("p").Values[piListStyleImage], PropValue("url('Pics/Dot.PNG')"));
  EXPECT_EQ(RuleOf("p").Values[piListStyleType], PropValue("square"));
}

TEST_F(CssSheet, ImportantIsTakenOutOfTheValue) {
  // "!important" is removed whether or not there is a blank after "!".
  Sheet("p { color: red !important; margin-top: 5px ! important; font-family: Arial!important }");
  EXPECT_EQ(RuleOf("p").Values[piColor], Color(kRed));
  EXPECT_EQ(RuleOf("p").Values[piMarginTop], PropValue("5px"));
  EXPECT_EQ(RuleOf("p").Values[piFontFamily], PropValue("arial"));
}

TEST_F(CssSheet, LinkedSheetMakesAddressesAbsolute) {
  ParseLinkedStyleSheet(styles,
                        "div {\tbackground: url(img/a.gif) repeat-y }\r\n"
                        "p { background-image: url('../b.gif') }\n"
                        "ul {\r\n list-style: url(dots/c.gif) disc }",
                        "/srv/site/css/");
  EXPECT_EQ(RuleOf("div").Values[piBackgroundImage], PropValue("url(/srv/site/css/img/a.gif)"));
  EXPECT_EQ(RuleOf("div").Values[piBackgroundRepeat], PropValue("repeat-y"));
  EXPECT_EQ(RuleOf("p").Values[piBackgroundImage], PropValue("url(/srv/site/css/../b.gif)"));
  EXPECT_EQ(RuleOf("ul").Values[piListStyleImage], PropValue("url(/srv/site/css/dots/c.gif)"));
  ParseLinkedStyleSheet(styles, "p { background-image: url('../b.gif') }", "http://host/site/css/");
  EXPECT_EQ(RuleOf("p").Values[piBackgroundImage], PropValue("url(http://host/site/b.gif)"));
}

TEST_F(CssSheet, StyleElementAddressesStayAsWritten) {
  Sheet("p { background-image: url(img/a.gif) }", true);
  EXPECT_EQ(RuleOf("p").Values[piBackgroundImage], PropValue("url(img/a.gif)"));
}

TEST_F(CssSheet, LineBreaksAndTabsSeparateLikeBlanks) {
  ParseLinkedStyleSheet(styles, "ul\tli\r\n{\tmargin:\t1px\t2px }\nh1,\n\th2 { color: red }", "");
  const TProperties& rule = RuleOf("li 110ul ");
  EXPECT_EQ(rule.Values[piMarginTop], PropValue("1px"));
  EXPECT_EQ(rule.Values[piMarginRight], PropValue("2px"));
  EXPECT_EQ(RuleOf("h2").Values[piColor], Color(kRed));
}

TEST_F(CssSheet, DeclarationsWithoutValueAndStrayCharactersAreSkipped) {
  Sheet("p { ; color; _x: 1; margin-top = 4px; %% ; color: red; } div { color: blue }");
  EXPECT_EQ(RuleOf("p").Values[piMarginTop], PropValue("4px"));
  EXPECT_EQ(RuleOf("p").Values[piColor], Color(kRed));
  EXPECT_EQ(RuleOf("div").Values[piColor], Color(kBlue));
}

// Large STYLE elements are read in one pass: each of these finishes in
// moments (a pass that went back over the text for every rule, value or
// selector would not).
std::string Repeated(const std::string& piece, size_t size) {
  // Only whole pieces are appended, so the result can be longer than `size` by less than one
  // piece. Reserving that much up front avoids growing the string again.
  std::string text;
  text.reserve(size + piece.size());
  while (text.size() < size) text += piece;
  return text;
}

// 10 MB; a fifth of it in the much slower sanitizer build.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kLarge = size_t{2} << 20;
#else
// Shifting 10 left by 20 gives 10 MiB, which is 10485760 characters.
constexpr size_t kLarge = size_t{10} << 20;
#endif

TEST_F(CssSheet, LargeSheetOfRules) {
  Sheet(Repeated("p { color: red } ", kLarge), true);
  EXPECT_EQ(RuleOf("p").Values[piColor], Color(kRed));
}

TEST_F(CssSheet, LargeValues) {
  // Only the first "1px" of the long list is checked, on the top side.
  Sheet("div { margin: " + Repeated("1px   ", kLarge) + "}", true);
  EXPECT_EQ(RuleOf("div").Values[piMarginTop], PropValue("1px"));
  Sheet("div { background: url(" + std::string(kLarge, 'A') + ") }", true);
  // The stored value is the address plus "url(" and ")", which is kLarge + 5 characters.
  EXPECT_EQ(RuleOf("div").Values[piBackgroundImage].Text().size(), kLarge + 5);
  Sheet("p { font-family: " + Repeated("'a b', ", kLarge / 4) + "}", true);
  EXPECT_EQ(RuleOf("p").Values[piFontFamily].Text().substr(0, 6), "'a b',");
}

TEST_F(CssSheet, LargeSelectorsAndComments) {
  // Only that this long chain of child selectors finishes is checked; nothing about its result.
  Sheet(Repeated("a > ", kLarge) + "b { color: red }", true);
  Sheet("/*" + std::string(kLarge, '*') + "*/ h1 { color: red }", true);
  EXPECT_EQ(RuleOf("h1").Values[piColor], Color(kRed));
  // One group makes at most kMaxGroupSelectors keys.
  const int before = styles.Count();
  Sheet(Repeated("p q,", kLarge / 4) + "p { color: blue }", true);
  // The long group grows the count by exactly kMaxGroupSelectors; the selectors beyond that add no
  // keys.
  EXPECT_EQ(styles.Count(), before + static_cast<int>(kMaxGroupSelectors));
}

// Rules are created up to a bound, so memory follows it, not the sheet.
TEST_F(CssSheet, ManyDistinctRulesAreBounded) {
  std::string distinct;
  // Every rule gets a different key ("x0 y", "x1 y", ...), so the count stops at kMaxStyleRules.
  // The first rule, stored under serial 10, is still there.
  for (int i = 0; distinct.size() < kLarge / 4; ++i) distinct += "x" + std::to_string(i) + " y { color: red } ";
  Sheet(distinct, true);
  EXPECT_EQ(styles.Count(), kMaxStyleRules);
  EXPECT_EQ(RuleOf("y 110x0 ").Values[piColor], Color(kRed));
}

// ---- STYLE attributes

TEST(CssInlineStyle, Declarations) {
  auto set = NewInlineStyleSet();
  // Property names and colour names are case-insensitive here as well.
  ParseInlineStyle("COLOR: Red; font-weight: bold", *set);
  EXPECT_EQ(set->Values[piColor], Color(kRed));
  EXPECT_EQ(set->Values[piFontWeight], PropValue("bold"));

  // A "}" (or "<") does not end a value in an attribute.
  set = NewInlineStyleSet();
  ParseInlineStyle("font-family: a}b<c; color: blue", *set);
  EXPECT_EQ(set->Values[piFontFamily], PropValue("a}b<c"));
  EXPECT_EQ(set->Values[piColor], Color(kBlue));

  set = NewInlineStyleSet();
  ParseInlineStyle(
      "  margin : 1px   2px ;; border-top: 2px dotted #00f; width: 10px !important;"
      " background-image: url(Img/A.gif); list-style: url(a/b.gif) square; x",
      *set);
  EXPECT_EQ(set->Values[piMarginTop], PropValue("1px"));
  EXPECT_EQ(set->Values[piMarginLeft], PropValue("2px"));
  EXPECT_EQ(set->Values[piBorderTopWidth], PropValue("2px"));
  EXPECT_EQ(set->Values[piBorderTopStyle], PropValue("dotted"));
  EXPECT_EQ(set->Values[piBorderTopColor], Color(kBlue | PaletteFlag()));
  EXPECT_EQ(set->Values[piWidth], PropValue("10px"));
  EXPECT_EQ(set->Values[piBackgroundImage], PropValue("url(Img/A.gif)"));
  EXPECT_EQ(set->Values[piListStyleImage], PropValue("url(a/b.gif)"));
  EXPECT_EQ(set->Values[piListStyleType], PropValue("square"));

  // An unreadable colour in an attribute is black.
  set = NewInlineStyleSet();
  ParseInlineStyle("color: nonsense", *set);
  // In a STYLE attribute, a colour that cannot be read is stored as 0, which is black.
  EXPECT_EQ(set->Values[piColor], Color(0));
}

TEST(CssInlineStyle, InstalledAsTheAttributeParser) {
  // The parser is installed twice; after the second call, InlineStyleProps must still parse the
  // attribute.
  InstallInlineStyleParser();
  InstallInlineStyleParser();
  TAttributeList list;
  auto attr = std::make_unique<TAttribute>();
  attr->AttrSymbol = syStyle;
  attr->AttrName = "STYLE";
  attr->StrValue = "color: green; margin-left: 7px";
  list.Add(std::move(attr));
  std::shared_ptr<const TProperties> set = list.InlineStyleProps();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->Values[piColor], Color(kGreen));
  EXPECT_EQ(set->Values[piMarginLeft], PropValue("7px"));
  EXPECT_TRUE(set->Values[piZIndex].IsEmpty());  // a rule set: only what was declared
}

TEST(CssInlineStyle, LargeValueInLinearTime) {
  std::string text = "margin: ";
  while (text.size() < kLarge) text += "2px    ";
  auto set = NewInlineStyleSet();
  ParseInlineStyle(text, *set);
  EXPECT_EQ(set->Values[piMarginBottom], PropValue("2px"));
}
