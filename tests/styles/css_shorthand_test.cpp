/*
 * Tests the helpers that split and clean CSS values, and the shorthand expanders built on them.
 * Each expander is given a Recorder's Sink and writes longhand name/value pairs into r.got in the
 * order it emits them, so every expectation checks both the pairs and their order. SplitWords,
 * TakeFunctions, Unquote and LowerCaseOutsideUrls are tested on plain strings. AbsoluteUrl
 * resolves url() values against a base, and the background and list-style expanders and
 * StoreCssDeclaration take such a base too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "styles/css_parser.h"
#include "tests/styles/css_fixture.h"

using namespace html;
using html::testing::Declarations;
using html::testing::Recorder;

using Words = std::vector<std::string>;

// Blanks separate words. A comma glues the next word on and drops the blanks after it. Quotes keep
// their blanks but collapse runs of them to one. A "/" outside quotes starts a new word. At most
// limit + 1 words come back, so limit 6 on nine words keeps seven. An unclosed quote runs to the
// end as one word.
TEST(CssWords, SplitWords) {
  struct Case {
    const char* text;
    int limit;
    Words want;
  } cases[] = {
      {"  a   b  ", 6, {"a", "b"}},
      {"a      b", 6, {"a", "b"}},  // a run of blanks is one separator, never an empty word
      {"a   b   c   d", 3, {"a", "b", "c", "d"}},
      {"arial, serif", 6, {"arial,serif"}},
      {"'times new roman', serif bold", 6, {"'times new roman',serif", "bold"}},
      {"\"a  b\"x c", 6, {"\"a b\"x", "c"}},
      {"'unclosed quote x", 6, {"'unclosed quote x"}},
      {"12px/1.5 arial", 6, {"12px", "/1.5", "arial"}},
      {"/1.5", 6, {"/1.5"}},
      {"'a/b' c", 6, {"'a/b'", "c"}},
      {"a b c d e f g h i", 6, {"a", "b", "c", "d", "e", "f", "g"}},
      {"a b c d e", 3, {"a", "b", "c", "d"}},
      {"   ", 6, {}},
      {"", 6, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitWords(c.text, c.limit), c.want) << "'" << c.text << "'";
}

// Only url( and rgb( count as functions here; u( does not. Each is cut out up to its first ")",
// and all text outside stays in place, blanks included. Urls are returned before rgb values
// whatever their order in the text. At most limit + 1 items are taken, so limit 2 takes three urls
// and leaves the fourth.
TEST(CssWords, TakeFunctionsPairsEachFunctionWithTheFirstParenthesisAfterIt) {
  struct Case {
    const char* text;
    int limit;
    Words items;
    const char* rest;
  } cases[] = {
      {"url(a.gif) no-repeat", 6, {"url(a.gif)"}, " no-repeat"},
      // The ")" of the rgb() before it does not stop the url.
      {"rgb(1,2,3) url(a.gif)", 6, {"url(a.gif)", "rgb(1,2,3)"}, " "},
      {"x url(a) y url(b) z", 6, {"url(a)", "url(b)"}, "x  y  z"},
      {"url(a.gif", 6, {}, "url(a.gif"},
      {") url(a)", 6, {"url(a)"}, ") "},
      {"u(a) u(b) u(c)", 6, {}, "u(a) u(b) u(c)"},
      {"url(1)url(2)url(3)url(4)", 2, {"url(1)", "url(2)", "url(3)"}, "url(4)"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(TakeFunctions(text, c.limit), c.items) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

// Only a matching pair of the same quote mark is removed. A mixed pair or a lone quote comes back
// as given, and "''" becomes empty.
TEST(CssWords, Unquote) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {{"'a b'", "a b"}, {"\"a\"", "a"}, {"'a\"", "'a\""}, {"'", "'"}, {"''", ""}, {"a", "a"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(Unquote(c.text), c.want) << c.text;
}

// The url( and its argument keep their case while the rest is lowered. An unclosed url( leaves the
// whole text untouched, and a word that merely ends in "url" is lowered like any other.
TEST(CssWords, LowerCaseOutsideUrls) {
  EXPECT_EQ(LowerCaseOutsideUrls("URL(Img/Bg.GIF) NO-Repeat"), "url(Img/Bg.GIF) no-repeat");
  EXPECT_EQ(LowerCaseOutsideUrls("Red Url('A B.png') TOP"), "red url('A B.png') top");
  EXPECT_EQ(LowerCaseOutsideUrls("url(Open"), "url(Open");
  EXPECT_EQ(LowerCaseOutsideUrls("CURL"), "curl");
}

// One word sets all four sides. Two words give vertical then horizontal. Three give top,
// horizontal, bottom. Four go clockwise from top. A run of blanks counts as one separator, and an
// empty value emits nothing.
TEST(CssShorthands, ExpandBoxByWordCount) {
  struct Case {
    const char* shorthand;
    const char* value;
    Declarations want;
  } cases[] = {
      {"margin",
       "1px",
       {{"margin-top", "1px"}, {"margin-right", "1px"}, {"margin-bottom", "1px"}, {"margin-left", "1px"}}},
      {"margin",
       "1px 2px",
       {{"margin-top", "1px"}, {"margin-right", "2px"}, {"margin-bottom", "1px"}, {"margin-left", "2px"}}},
      {"padding",
       "1px 2px 3px",
       {{"padding-top", "1px"}, {"padding-right", "2px"}, {"padding-bottom", "3px"}, {"padding-left", "2px"}}},
      {"margin",
       "1px 2px 3px 4px",
       {{"margin-top", "1px"}, {"margin-right", "2px"}, {"margin-bottom", "3px"}, {"margin-left", "4px"}}},
      // A fifth word is not read.
      {"margin",
       "1px 2px 3px 4px 5px",
       {{"margin-top", "1px"}, {"margin-right", "2px"}, {"margin-bottom", "3px"}, {"margin-left", "4px"}}},
      {"margin",
       "1px    2px",
       {{"margin-top", "1px"}, {"margin-right", "2px"}, {"margin-bottom", "1px"}, {"margin-left", "2px"}}},
      {"border-width",
       "thin thick",
       {{"border-top-width", "thin"},
        {"border-right-width", "thick"},
        {"border-bottom-width", "thin"},
        {"border-left-width", "thick"}}},
      {"border-color",
       "red",
       {{"border-top-color", "red"},
        {"border-right-color", "red"},
        {"border-bottom-color", "red"},
        {"border-left-color", "red"}}},
      {"border-style",
       "solid none",
       {{"border-top-style", "solid"},
        {"border-right-style", "none"},
        {"border-bottom-style", "solid"},
        {"border-left-style", "none"}}},
      {"margin", "", {}},
  };
  for (const auto& c : cases) {
    Recorder r;
    ExpandBox(c.shorthand, c.value, r.Sink());
    EXPECT_EQ(r.got, c.want) << c.shorthand << ": " << c.value;
  }
}

// For the plain border, the width goes to each side separately, while style and colour stay single
// border-style and border-color entries. A word without "#" is taken as a width. A side name gives
// that side's longhands instead, and an rgb() colour stays one value despite its inner blanks.
TEST(CssShorthands, ExpandBorder) {
  const Declarations allWidths1px = {{"border-top-width", "1px"},
                                     {"border-right-width", "1px"},
                                     {"border-bottom-width", "1px"},
                                     {"border-left-width", "1px"}};
  // Appends more pairs to a copy of d, so each case can extend the shared four-width list.
  auto with = [](Declarations d, const Declarations& more) {
    d.insert(d.end(), more.begin(), more.end());
    return d;
  };
  struct Case {
    const char* name;
    const char* value;
    Declarations want;
  } cases[] = {
      {"border", "1px solid #f00", with(allWidths1px, {{"border-style", "solid"}, {"border-color", "#f00"}})},
      {"border", "1px solid red", with(allWidths1px, {{"border-style", "solid"}, {"border-color", "red"}})},
      // Without "#" a hexadecimal word is no colour: it is a width.
      {"border", "1px solid f00",
       with(allWidths1px, {{"border-style", "solid"},
                           {"border-top-width", "f00"},
                           {"border-right-width", "f00"},
                           {"border-bottom-width", "f00"},
                           {"border-left-width", "f00"}})},
      {"border-top",
       "2px dotted #00f",
       {{"border-top-width", "2px"}, {"border-top-style", "dotted"}, {"border-top-color", "#00f"}}},
      {"border-left",
       "rgb(0, 0, 255) double",
       {{"border-left-color", "rgb(0, 0, 255)"}, {"border-left-style", "double"}}},
      {"border-bottom", "none", {{"border-bottom-style", "none"}}},
  };
  for (const auto& c : cases) {
    Recorder r;
    ExpandBorder(c.name, c.value, r.Sink());
    EXPECT_EQ(r.got, c.want) << c.name << ": " << c.value;
  }
}

// Words are read in order: style, variant and weight keywords, then the size. "12px/1.5" splits
// into size 12px and line-height 1.5, and all words after the size join into the family with their
// quotes kept. 99 is taken as a size, so "99 smaller" emits font-size twice, and "normal" is read
// as a weight.
TEST(CssShorthands, ExpandFont) {
  struct Case {
    const char* value;
    Declarations want;
  } cases[] = {
      {"bold 12px/1.5 'times new roman', serif",
       {{"font-weight", "bold"},
        {"font-size", "12px"},
        {"line-height", "1.5"},
        {"font-family", "'times new roman',serif"}}},
      // A plain number of 100 or more is a weight and is dropped.
      {"700 12px arial", {{"font-size", "12px"}, {"font-family", "arial"}}},
      {"italic small-caps normal 10pt verdana",
       {{"font-style", "italic"},
        {"font-variant", "small-caps"},
        {"font-weight", "normal"},
        {"font-size", "10pt"},
        {"font-family", "verdana"}}},
      {"oblique lighter x-large", {{"font-style", "oblique"}, {"font-weight", "lighter"}, {"font-size", "x-large"}}},
      {"99 smaller", {{"font-size", "99"}, {"font-size", "smaller"}}},
  };
  for (const auto& c : cases) {
    Recorder r;
    ExpandFont(c.value, r.Sink());
    EXPECT_EQ(r.got, c.want) << c.value;
  }
}

// Output order is fixed whatever the word order: image, colour, repeat, attachment, position. Each
// position word carries a trailing blank, so "right top" is emitted as "right top ". "none" sets
// the image to none and the colour to transparent. A non-empty base is put in front of a relative
// url.
TEST(CssShorthands, ExpandBackground) {
  struct Case {
    const char* value;
    const char* base;
    Declarations want;
  } cases[] = {
      {"url(a.gif) no-repeat right top #fff",
       "",
       {{"background-image", "url(a.gif)"},
        {"background-color", "#fff"},
        {"background-repeat", "no-repeat"},
        {"background-position", "right top "}}},
      {"rgb(0,0,255) url(Img/A.gif)",
       "",
       {{"background-image", "url(Img/A.gif)"}, {"background-color", "rgb(0,0,255)"}}},
      {"none", "", {{"background-image", "none"}, {"background-color", "transparent"}}},
      {"red fixed repeat-x center",
       "",
       {{"background-color", "red"},
        {"background-repeat", "repeat-x"},
        {"background-attachment", "fixed"},
        {"background-position", "center "}}},
      // Only the last two words left make the position.
      {"left 10px 20px scroll", "", {{"background-attachment", "scroll"}, {"background-position", "10px 20px "}}},
      {"url(img/b.gif)", "/site/css/", {{"background-image", "url(/site/css/img/b.gif)"}}},
  };
  for (const auto& c : cases) {
    Recorder r;
    ExpandBackground(c.value, c.base, r.Sink());
    EXPECT_EQ(r.got, c.want) << c.value;
  }
}

// The url is taken whole even when its quoted address has blanks, and a non-empty base is applied
// to it. A keyword such as inside is emitted as list-style-type, so "disc inside" gives two type
// entries.
TEST(CssShorthands, ExpandListStyleKeepsTheAddressWhole) {
  struct Case {
    const char* value;
    const char* base;
    Declarations want;
  } cases[] = {
      {"url(img/b.gif) square", "", {{"list-style-image", "url(img/b.gif)"}, {"list-style-type", "square"}}},
      {"square url('my pics/b.gif')",
       "",
       {{"list-style-image", "url('my pics/b.gif')"}, {"list-style-type", "square"}}},
      {"url(img/b.gif) square",
       "/site/",
       {{"list-style-image", "url(/site/img/b.gif)"}, {"list-style-type", "square"}}},
      {"disc inside", "", {{"list-style-type", "disc"}, {"list-style-type", "inside"}}},
  };
  for (const auto& c : cases) {
    Recorder r;
    ExpandListStyle(c.value, c.base, r.Sink());
    EXPECT_EQ(r.got, c.want) << c.value;
  }
}

TEST(CssUrls, AbsoluteUrl) {
  struct Case {
    const char* value;
    const char* base;
    const char* want;
  } cases[] = {
      {"url(a.gif)", "http://host/css/", "url(http://host/css/a.gif)"},
      {"url('../img/a.gif')", "http://host/css/", "url(http://host/img/a.gif)"},
      {"url(./a.gif)", "http://host/css/", "url(http://host/css/a.gif)"},
      {"url(/root.gif)", "http://host/css/", "url(http://host/root.gif)"},
      {"url(//cdn/x.gif)", "https://host/css/", "url(https://cdn/x.gif)"},
      {"url(http://other/x.gif)", "http://host/css/", "url(http://other/x.gif)"},
      {"url(../../../x.gif)", "http://host/css/", "url(http://host/x.gif)"},
      {"url(Img/A.gif)", "/home/u/css/", "url(/home/u/css/Img/A.gif)"},
      {"url(\"my img/a.gif\")", "/home/u/css/", "url(/home/u/css/my img/a.gif)"},
      {"url(img%20x.gif)", "/home/u/css/", "url(/home/u/css/img x.gif)"},
      {"url(/abs/a.gif)", "/home/u/css/", "url(/abs/a.gif)"},
      {"url(file:///tmp/a.gif)", "/home/u/css/", "url(/tmp/a.gif)"},
      {"url(\\abs\\a.gif)", "/home/u/css/", "url(\\abs\\a.gif)"},
      {"url(img\\a.gif)", "/home/u/css/", "url(/home/u/css/img\\a.gif)"},
      {"url(c:\\x\\a.gif)", "/home/u/css/", "url(c:\\x\\a.gif)"},
      {"url(\\\\server\\a.gif)", "/home/u/css/", "url(\\\\server\\a.gif)"},
      {"url( b.png )", "/d/", "url(/d/b.png)"},
  };
  for (const auto& c : cases) EXPECT_EQ(AbsoluteUrl(c.value, c.base), c.want) << c.value << " against " << c.base;
}

// The value is trimmed, lower-cased outside url(), unquoted and stripped of a trailing !important,
// in any case and spacing; a "!" not followed by important stays. With a base, url values are made
// absolute. Shorthands such as font and border are expanded into several longhands.
TEST(CssDeclarations, ValueIsLoweredTrimmedUnquotedAndLosesImportant) {
  struct Case {
    const char* name;
    const char* raw;
    const char* base;
    Declarations want;
  } cases[] = {
      {"color", "  RED  ", "", {{"color", "red"}}},
      {"color", "red !important", "", {{"color", "red"}}},
      {"margin-top", " 5PX!IMPORTANT ", "", {{"margin-top", "5px"}}},
      {"font-family", " 'Comic Sans' ", "", {{"font-family", "comic sans"}}},
      {"font-family", "a ! b", "", {{"font-family", "a ! b"}}},
      {"background-image", "URL(Pics/Sky.JPG)", "", {{"background-image", "url(Pics/Sky.JPG)"}}},
      {"background-image",
       "url(Pics/Sky.JPG)",
       "http://h/css/",
       {{"background-image", "url(http://h/css/Pics/Sky.JPG)"}}},
      // The font shorthand keeps the quotes that group a family name.
      {"font", "12PX 'Times New Roman' !important", "", {{"font-size", "12px"}, {"font-family", "'times new roman'"}}},
      {"border",
       "thin solid !important",
       "",
       {{"border-top-width", "thin"},
        {"border-right-width", "thin"},
        {"border-bottom-width", "thin"},
        {"border-left-width", "thin"},
        {"border-style", "solid"}}},
  };
  for (const auto& c : cases) {
    Recorder r;
    StoreCssDeclaration(c.name, c.raw, c.base, r.Sink());
    EXPECT_EQ(r.got, c.want) << c.name << ": " << c.raw;
  }
}
