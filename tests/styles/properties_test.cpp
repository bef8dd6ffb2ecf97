/*
 * Tests the property-set machinery: the name table, the PropValue value type, and TProperties sets
 * as they are created, derived from a parent, refreshed under a new parent, filled from
 * declarations, merged by rules, and read back through accessors. Declarations land in rule sets
 * through StoreDeclarationByName without being marked styled. ApplyRule then copies only the
 * declared values into an element set and flags them as styled. DeriveFrom and RefreshFromParent
 * decide which of a parent's values, flags and document facts a child receives, depending on the
 * parent's tag. Each test builds its own sets; only the refresh tests need a TStyleList and a
 * TPropStack.
 */
#include "styles/properties.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "styles/prop_stack.h"
#include "styles/style_list.h"

using namespace html;

// Every index from 0 to kPropCount-1 must have a distinct name that maps back to the same index,
// so the name table and the lookup cannot drift apart.
TEST(PropertyTable, NamesAndLookups) {
  std::set<std::string> names;
  for (int i = 0; i < kPropCount; ++i) {
    std::string name(PropertyName(i));
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(FindPropertyIndex(name), i) << name;
  }
  // Pins some names to fixed indices, so any reordering of the table fails here as well as
  // wherever code indexes by position.
  struct Case {
    const char* name;
    int index;
  } known[] = {{"font-family", 0},        {"letter-spacing", 6}, {"border-color", 10},
               {"border-left-style", 30}, {"left", 36},          {"visibility", 37},
               {"z-index", 45},           {"word-wrap", 55},     {"display", 59}};
  for (const auto& c : known) EXPECT_EQ(FindPropertyIndex(c.name), c.index) << c.name;
  EXPECT_FALSE(FindPropertyIndex("Color"));  // exact: the parser lower-cases first
  EXPECT_FALSE(FindPropertyIndex("colour"));
  EXPECT_FALSE(FindPropertyIndex(""));
  // Display is index 59, the last, so 60 is one past the end and -1 is one before the start; both
  // give an empty name instead of failing.
  EXPECT_EQ(PropertyName(60), "");
  EXPECT_EQ(PropertyName(-1), "");
}

// Numbers of different stored kinds compare by value, text never equals a number even when it
// reads the same, and an empty text is not the same as an empty value.
TEST(PropValue, NumbersCompareByValueTextsExactly) {
  EXPECT_EQ(PropValue(int32_t{0}), PropValue(uint8_t{0}));
  EXPECT_EQ(PropValue(int32_t{2}), PropValue(2.0));
  EXPECT_NE(PropValue("0"), PropValue(int32_t{0}));
  EXPECT_NE(PropValue(""), PropValue());
  EXPECT_EQ(PropValue(), PropValue());
  EXPECT_NE(PropValue("Bold"), PropValue("bold"));
  EXPECT_EQ(PropValue(14.4).TextForm(), "14.4");
  // Reals are written without an exponent, so 1e20 comes out as 21 digits.
  EXPECT_EQ(PropValue(1e20).TextForm(), "100000000000000000000");
  EXPECT_EQ(PropValue(uint8_t{7}).TextForm(), "7");
  EXPECT_EQ(PropValue(2.5).AsInteger(), 2);  // half to even
  // A text value is not parsed as a number, even numeric text, so AsInteger returns the given
  // default of -1.
  EXPECT_EQ(PropValue("12").AsInteger(-1), -1);
}

// Texts are shared between copies: every copy, move and assignment must
// leave each value with its own text or number, however the others end.
TEST(PropValue, CopiesAndMovesKeepTheirOwnValues) {
  const std::string longText(100, 'x');  // past any small-string buffer
  auto original = std::make_unique<PropValue>(longText);
  // Both copies are taken before the original is destroyed, so each must keep the text without
  // relying on the original.
  PropValue copy = *original;
  PropValue assigned(int32_t{5});
  assigned = copy;
  original.reset();  // the copies outlive the value they came from
  EXPECT_EQ(copy.Text(), longText);
  EXPECT_EQ(assigned.Text(), longText);

  PropValue moved = std::move(copy);
  EXPECT_EQ(moved.Text(), longText);
  EXPECT_TRUE(copy.IsEmpty());  // NOLINT: a moved-from value is empty

  // Self is an alias of moved, so the next two lines assign and move a value onto itself.
  PropValue& self = moved;
  moved = self;  // self-assignment keeps the text
  moved = std::move(self);
  EXPECT_EQ(moved.Text(), longText);

  // Text over text, number over text, text over number.
  assigned = PropValue("other");
  EXPECT_EQ(assigned.Text(), "other");
  // A real written over text drops the text, and Text() of a number is empty.
  assigned = PropValue(2.5);
  EXPECT_TRUE(assigned.IsReal());
  EXPECT_EQ(assigned.Text(), "");
  assigned = moved;
  EXPECT_EQ(assigned.Text(), longText);
  // Clearing one copy must leave the copy it was taken from untouched, as the check on moved below
  // shows.
  assigned.Clear();
  EXPECT_TRUE(assigned.IsEmpty());
  EXPECT_EQ(moved.Text(), longText);

  // Copies made and dropped on several threads at once (the sanitizer
  // build checks the sharing).
  std::vector<std::thread> threads;
  // Four threads copy and assign from the same source 10000 times each; the source must still read
  // the long text after all of them join.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&moved] {
      for (int i = 0; i < 10000; ++i) {
        PropValue v = moved;
        PropValue w;
        w = v;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(moved.Text(), longText);
}

// Element sets and rule sets start out alike except for z-index, and no property starts out
// styled.
TEST(TProperties, NewSetsAndRuleSets) {
  TProperties element;
  TProperties rule(TPropSetKind::Rule);
  for (int i = 0; i < kPropCount; ++i) {
    // The box properties, from margin-top through left, start as LengthUnset in both kinds of set;
    // every other property starts empty.
    bool box = i >= piMarginTop && i <= piLeft;
    EXPECT_EQ(rule.Values[i], box ? PropValue(LengthUnset) : PropValue()) << PropertyName(i);
    // An element set starts z-index as the integer 0; a rule set leaves it empty, so a rule that
    // does not mention z-index has nothing to copy.
    PropValue want = i == piZIndex ? PropValue(int32_t{0}) : rule.Values[i];
    EXPECT_EQ(element.Values[i], want) << PropertyName(i);
    EXPECT_FALSE(element.StyledFlags[i]);
  }
  EXPECT_EQ(element.TextBackColor, NoColor);
  // The rule set is built right after the element set, and its Serial is exactly one higher.
  EXPECT_EQ(rule.Serial, element.Serial + 1);
}

namespace {

// Indices that a child takes from an ordinary parent such as a div; the DeriveFrom test compares
// every index against this list.
constexpr int kInherited[] = {0, 1, 2, 3, 4, 5, 6, 8, 37, 38, 43, 45, 46, 47, 50, 54, 55, 56};

enum class Kind { Inherit, Unset, Empty };
// Sorts an index into one of three groups: inherited, a box property that resets to LengthUnset,
// or anything else, which resets to empty.
Kind ChildKind(int i) {
  for (int k : kInherited)
    if (k == i) return Kind::Inherit;
  return i >= piMarginTop && i <= piLeft ? Kind::Unset : Kind::Empty;
}

// A parent whose every property is given and styled.
void FillParent(TProperties& parent, const char* tag) {
  // Each value is the distinct text "v<i>", so a value copied to the wrong index shows up as a
  // mismatch.
  parent.TagName = tag;
  for (int i = 0; i < kPropCount; ++i) {
    parent.Values[i] = "v" + std::to_string(i);
    parent.StyledFlags[i] = true;
  }
}

}  // namespace

// With a div as parent, a child gets only the inherited list; with a span, everything except
// border style; with a row group, every value, all still flagged as styled.
TEST(DeriveFrom, ParentKindsAgainstPropertyGroups) {
  for (const char* parentTag : {"div", "span", "tbody", "thead", "tfoot"}) {
    TProperties parent;
    FillParent(parent, parentTag);
    TProperties child;
    child.DeriveFrom(parent, "b");
    const std::string p = parentTag;
    // A first letter of 't' marks a row group among the five tags in this loop only; it is not a
    // general test for row groups.
    const bool span = p == "span", group = p.front() == 't';
    for (int i = 0; i < kPropCount; ++i) {
      PropValue want;
      // A value that is not passed on is expected to be LengthUnset for a box property and empty
      // otherwise, matching a freshly created set.
      if (group || (span && i != piBorderStyle) || ChildKind(i) == Kind::Inherit)
        want = parent.Values[i];
      else if (ChildKind(i) == Kind::Unset)
        want = LengthUnset;
      EXPECT_EQ(child.Values[i], want) << p << " " << PropertyName(i);
      // Only a row group hands its values on as styled.
      EXPECT_EQ(child.StyledFlags[i], group) << p << " " << PropertyName(i);
    }
  }
}

// A table under a div or a td resets word-wrap to "normal"; a span or tbody parent hands
// "break-word" on. A child that is not a table always inherits it.
TEST(DeriveFrom, TableWordWrapIsNormalUnlessTheParentHandsItOn) {
  struct Case {
    const char* parentTag;
    const char* want;
  } cases[] = {{"div", "normal"}, {"td", "normal"}, {"span", "break-word"}, {"tbody", "break-word"}};
  for (const auto& c : cases) {
    TProperties parent;
    parent.TagName = c.parentTag;
    parent.Values[piWordWrap] = "break-word";
    TProperties table, other;
    table.DeriveFrom(parent, "table");
    other.DeriveFrom(parent, "p");
    EXPECT_EQ(table.Values[piWordWrap], PropValue(c.want)) << c.parentTag;
    EXPECT_EQ(other.Values[piWordWrap], PropValue("break-word")) << c.parentTag;
  }
}

// Document-wide facts such as the default face, text background, charset, code page, title and em
// size pass to the child, while the tag and class text do not.
TEST(DeriveFrom, DocumentFactsAndLinkFontsTravel) {
  TProperties parent;
  parent.DefaultFontName = "Verdana";
  parent.TextBackColor = 0x112233;
  parent.Charset = 204;
  parent.CodePage = 1251;
  parent.Title = "tip";
  parent.EmPixels = 17;
  parent.ExPixels = 3;
  parent.TagName = "a";
  parent.ClassText = "x";
  parent.HasLinkFonts = true;
  parent.LinkFonts = std::make_unique<TFontInfoArray>();
  (*parent.LinkFonts)[LinkHover].FaceName = "Arial";
  TProperties child;
  child.DeriveFrom(parent, "b");
  EXPECT_EQ(child.DefaultFontName, "Verdana");
  EXPECT_EQ(child.TextBackColor, 0x112233);
  EXPECT_EQ(child.Charset, 204);
  EXPECT_EQ(child.CodePage, 1251);
  EXPECT_EQ(child.Title, "tip");
  EXPECT_EQ(child.EmPixels, 17);
  // The child's ex size is not the parent's 3, unlike the em size, which is copied.
  EXPECT_EQ(child.ExPixels, 8);
  EXPECT_EQ(child.TagName, "");
  EXPECT_EQ(child.ClassText, "");
  ASSERT_TRUE(child.HasLinkFonts && child.LinkFonts);
  // The child receives its own array with equal content, so editing the child's link fonts cannot
  // change the parent's.
  EXPECT_NE(child.LinkFonts.get(), parent.LinkFonts.get());
  EXPECT_EQ(*child.LinkFonts, *parent.LinkFonts);
}

// A span hands on its background value but not the styled flag, so StyledBackgroundColor reports
// NoColor; a row group hands on the flag as well, so a tr reports the colour.
TEST(DeriveFrom, SpanBackgroundIsHeldButNotStyled) {
  TProperties span, group;
  span.TagName = "span";
  group.TagName = "tbody";
  for (TProperties* p : {&span, &group}) {
    p->Values[piBackgroundColor] = int32_t{0x00FF00};
    p->StyledFlags[piBackgroundColor] = true;
  }
  TProperties b, row;
  b.DeriveFrom(span, "b");
  row.DeriveFrom(group, "tr");
  EXPECT_EQ(b.Values[piBackgroundColor], PropValue(int32_t{0x00FF00}));
  EXPECT_EQ(b.StyledBackgroundColor(), NoColor);
  EXPECT_EQ(row.StyledBackgroundColor(), 0x00FF00);
}

TEST(RefreshFromParent, UnstyledValuesAreDerivedAgainFromTheNewParent) {
  // <div style="border:solid; margin-left:9px; font-weight:bold"><b><i>x</b>y</i>:
  // closing B leaves I under the div. It follows the div's inherited values
  // but does not take on the div's border, margins or background.
  TStyleList styles;
  TPropStack stack;
  // Root, div and i are pushed in that order; the refresh below passes 2 together with i.
  auto& root = stack.Push(std::make_unique<TProperties>());
  auto& div = stack.Push(std::make_unique<TProperties>());
  div.DeriveFrom(root, "div");
  div.TagName = "div";
  div.Values[piBorderStyle] = "solid";
  div.Values[piMarginLeft] = "9px";
  div.Values[piBackgroundImage] = "url(a.gif)";
  div.Values[piFontWeight] = "bold";
  div.Values[piColor] = int32_t{0x0000FF};
  div.TextBackColor = 0x00FFFF;
  auto& i = stack.Push(std::make_unique<TProperties>());
  i.DeriveFrom(div, "i");
  i.TagName = "i";
  i.Values[piFontWeight] = "normal";  // as under the B, unstyled
  i.Values[piFontStyle] = "italic";
  i.StyledFlags[piFontStyle] = true;
  i.Values[piColor] = int32_t{0x00FF00};
  i.StyledFlags[piColor] = true;
  // Makes a font now, so the check after the refresh can show that a refresh drops the cached
  // font.
  i.MakeFont();
  ASSERT_TRUE(i.CachedFont);

  // Unstyled font-weight is taken again from the div and becomes bold. Styled italic and colour
  // stay as they were. Border, margin and background image go back to their reset values, and
  // TextBackColor follows the div.
  i.RefreshFromParent(div, styles, stack, 2);
  EXPECT_EQ(i.Values[piFontWeight], PropValue("bold"));
  EXPECT_EQ(i.Values[piFontStyle], PropValue("italic"));
  EXPECT_EQ(i.Values[piColor], PropValue(int32_t{0x00FF00}));
  EXPECT_EQ(i.Values[piBorderStyle], PropValue());
  EXPECT_EQ(i.BorderStyleCode(), BorderNone);
  EXPECT_EQ(i.Values[piMarginLeft], PropValue(LengthUnset));
  EXPECT_EQ(i.Values[piBackgroundImage], PropValue());
  EXPECT_EQ(i.TextBackColor, 0x00FFFF);
  EXPECT_FALSE(i.CachedFont);

  // Under a span everything but the border style passes on, as when derived.
  div.TagName = "span";
  // With the parent now tagged span, the margin passes on as it would when derived, but the border
  // style still does not.
  i.RefreshFromParent(div, styles, stack, 2);
  EXPECT_EQ(i.Values[piMarginLeft], PropValue("9px"));
  EXPECT_EQ(i.Values[piBorderStyle], PropValue());
}

TEST(RefreshFromParent, LinkFontsFollowTheParentOrGo) {
  TStyleList styles;
  TPropStack stack;
  TProperties parent;
  TProperties child;
  child.LinkFonts = std::make_unique<TFontInfoArray>();
  child.HasLinkFonts = true;
  // The child is neither a link nor under a parent with link fonts, so it loses its array and the
  // flag.
  child.RefreshFromParent(parent, styles, stack, 0);  // not a link, parent without link fonts
  EXPECT_FALSE(child.LinkFonts);
  EXPECT_FALSE(child.HasLinkFonts);

  parent.HasLinkFonts = true;
  parent.LinkFonts = std::make_unique<TFontInfoArray>();
  (*parent.LinkFonts)[LinkVisited].SizePt = 9;
  child.LinkFonts = std::make_unique<TFontInfoArray>();
  // The parent's size of 9 shows that the child now holds the parent's link fonts rather than the
  // fresh array it had before.
  child.RefreshFromParent(parent, styles, stack, 0);
  ASSERT_TRUE(child.LinkFonts);
  EXPECT_EQ((*child.LinkFonts)[LinkVisited].SizePt, 9);
}

// Lengths stay as text, and colours become integers with red in the low byte: red gives 0x0000FF
// and #00f gives 0xFF0000. A colour that cannot be read gives 0 for color, NoColor for a
// background, empty for border-color and LengthUnset for a side colour.
TEST(StoreDeclaration, WhatEachPropertyStores) {
  struct Case {
    const char* name;
    const char* text;
    int index;
    PropValue want;
  } cases[] = {
      {"font-size", "12pt", piFontSize, "12pt"},
      {"color", "red", piColor, int32_t{0x0000FF}},
      {"color", "nonsense", piColor, int32_t{0}},
      {"background-color", "#00f", piBackgroundColor, int32_t{0xFF0000}},
      {"background-color", "nonsense", piBackgroundColor, int32_t{NoColor}},
      {"border-color", "nonsense", piBorderColor, PropValue()},
      {"border-top-color", "nonsense", piBorderTopColor, LengthUnset},
      {"border-top-color", "lime", piBorderTopColor, int32_t{0x00FF00}},
      {"margin-top", "3em", piMarginTop, "3em"},
      {"width", "50%", piWidth, "50%"},
      {"visibility", "hidden", piVisibility, uint8_t{1}},
      {"visibility", "visible", piVisibility, uint8_t{2}},
      {"visibility", "collapse", piVisibility, PropValue()},
      {"text-transform", "uppercase", piTextTransform, uint8_t{1}},
      {"text-transform", "lowercase", piTextTransform, uint8_t{2}},
      {"text-transform", "capitalize", piTextTransform, uint8_t{0}},
      {"word-wrap", "break-word", piWordWrap, "break-word"},
      {"word-wrap", "anything", piWordWrap, "normal"},
      {"font-variant", "small-caps", piFontVariant, "small-caps"},
      {"font-variant", "normal", piFontVariant, "normal"},
      {"font-variant", "inherit", piFontVariant, PropValue()},
      {"float", "left", piFloat, "left"},
      {"unknown-thing", "x", piFloat, PropValue()},
  };
  // A fresh rule set for each case, so nothing from an earlier declaration leaks into the next
  // one.
  for (const auto& c : cases) {
    TProperties set(TPropSetKind::Rule);
    set.StoreDeclarationByName(c.name, c.text);
    EXPECT_EQ(set.Values[c.index], c.want) << c.name << ": " << c.text;
    // Storing a declaration never sets the styled flag; only ApplyRule does that.
    EXPECT_FALSE(set.StyledFlags[c.index]);
  }
}

// The border-style and border-color shorthands write all four sides, and border-color also keeps
// its own value.
TEST(StoreDeclaration, BorderShorthandsReachTheSides) {
  TProperties set(TPropSetKind::Rule);
  set.StoreDeclarationByName("border-style", "dashed");
  set.StoreDeclarationByName("border-color", "#0f0");
  for (int i = piBorderTopStyle; i <= piBorderLeftStyle; ++i) EXPECT_EQ(set.Values[i], PropValue("dashed"));
  for (int i = piBorderTopColor; i <= piBorderLeftColor; ++i)
    EXPECT_EQ(set.Values[i], PropValue(int32_t{0x00FF00}));
  EXPECT_EQ(set.Values[piBorderColor], PropValue(int32_t{0x00FF00}));

  // A side style other than "none" also becomes the element's border style.
  TProperties side(TPropSetKind::Rule);
  // A side style of "none" leaves the element-wide border style empty.
  side.StoreDeclarationByName("border-left-style", "none");
  EXPECT_EQ(side.Values[piBorderStyle], PropValue());
  side.StoreDeclarationByName("border-left-style", "groove");
  EXPECT_EQ(side.Values[piBorderStyle], PropValue("groove"));
  EXPECT_EQ(side.Values[piBorderLeftStyle], PropValue("groove"));
}

// Two rules are applied in order; each copies only what it declares and flags those properties as
// styled. Z-index stays the text "5", which ZIndexValue parses.
TEST(ApplyRule, RulesTouchOnlyWhatTheyDeclare) {
  TProperties element;
  auto earlier = NewInlineStyleSet();
  earlier->StoreDeclarationByName("z-index", "5");
  earlier->StoreDeclarationByName("margin-left", "4px");
  earlier->StoreDeclarationByName("color", "red");
  auto later = NewInlineStyleSet();
  later->StoreDeclarationByName("text-align", "center");
  element.ApplyRule(*earlier);
  element.ApplyRule(*later);
  // A later rule that says nothing about z-index leaves the earlier one's.
  EXPECT_EQ(element.Values[piZIndex], PropValue("5"));
  EXPECT_EQ(element.ZIndexValue(), 5);
  EXPECT_EQ(element.Values[piMarginLeft], PropValue("4px"));
  EXPECT_EQ(element.Values[piTextAlign], PropValue("center"));
  EXPECT_TRUE(element.StyledFlags[piZIndex]);
  EXPECT_TRUE(element.StyledFlags[piMarginLeft]);
  EXPECT_FALSE(element.StyledFlags[piMarginRight]);
  EXPECT_EQ(element.Values[piMarginRight], PropValue(LengthUnset));
  EXPECT_EQ(element.StyledTextColor(), 0x0000FF);

  // Integers other than the unset marker are copied into box properties; reals are not.
  TProperties rule(TPropSetKind::Rule);
  // A byte 0 counts as an integer and is copied and flagged; the real 2.0 is skipped, so
  // padding-left keeps LengthUnset.
  rule.Values[piPaddingTop] = uint8_t{0};
  rule.Values[piPaddingLeft] = 2.0;
  element.ApplyRule(rule);
  EXPECT_EQ(element.Values[piPaddingTop], PropValue(int32_t{0}));
  EXPECT_TRUE(element.StyledFlags[piPaddingTop]);
  EXPECT_EQ(element.Values[piPaddingLeft], PropValue(LengthUnset));
}

// SetIfNotStyled writes only while the flag is clear, then sets the flag itself. Blue, stored as
// 0xFF0000 by the rule, therefore survives the attribute.
TEST(SetIfNotStyled, NeverOverridesAStyledValue) {
  TProperties set;
  auto rule = NewInlineStyleSet();
  rule->StoreDeclarationByName("color", "blue");
  set.ApplyRule(*rule);
  set.SetIfNotStyled(piColor, int32_t{0x0000FF});
  EXPECT_EQ(set.Values[piColor], PropValue(int32_t{0xFF0000}));
  set.SetIfNotStyled(piTextAlign, "right");
  EXPECT_EQ(set.Values[piTextAlign], PropValue("right"));
  EXPECT_TRUE(set.StyledFlags[piTextAlign]);
  set.SetIfNotStyled(piTextAlign, "left");  // an attribute counts as styling too
  EXPECT_EQ(set.Values[piTextAlign], PropValue("right"));
  // Indices outside 0 to kPropCount-1 are ignored without touching any value.
  set.SetIfNotStyled(60, "x");  // outside the table: nothing
  set.SetIfNotStyled(-1, "x");
}

// The background colour becomes the text background only once it is flagged as styled; an unstyled
// value leaves NoColor.
TEST(TakeTextBackground, OnlyAStyledColour) {
  TProperties set;
  set.Values[piBackgroundColor] = int32_t{0x123456};
  set.TakeTextBackground();
  EXPECT_EQ(set.TextBackColor, NoColor);
  set.StyledFlags[piBackgroundColor] = true;
  set.TakeTextBackground();
  EXPECT_EQ(set.TextBackColor, 0x123456);
}

// Align words are matched ignoring case, and absmiddle and center both mean middle; anything
// unknown gives AlignNone.
TEST(CodeLookups, AlignAndBorderWords) {
  struct AlignCase {
    const char* text;
    AlignKind want;
  } aligns[] = {{"top", AlignTop},
                {"MIDDLE", AlignMiddle},
                {"absmiddle", AlignMiddle},
                {"Center", AlignMiddle},
                {"left", AlignLeft},
                {"right", AlignRight},
                {"bottom", AlignBottom},
                {"baseline", AlignBaseline},
                {"justify", AlignJustify},
                {"texttop", AlignNone},
                {"", AlignNone}};
  for (const auto& c : aligns) EXPECT_EQ(AlignCodeOf(c.text), c.want) << c.text;
  // Border words must match exactly in lower case: "Solid" and "hidden" both give BorderNone.
  struct BorderCase {
    const char* text;
    BorderKind want;
  } borders[] = {{"none", BorderNone},     {"solid", BorderSolid},   {"inset", BorderInset},
                 {"outset", BorderOutset}, {"groove", BorderGroove}, {"ridge", BorderRidge},
                 {"dashed", BorderDashed}, {"dotted", BorderDotted}, {"double", BorderDouble},
                 {"Solid", BorderNone},    {"hidden", BorderNone}};
  for (const auto& c : borders) EXPECT_EQ(BorderCodeOf(c.text), c.want) << c.text;
}

// UrlOf removes "url(" and ")" and unquotes a quoted name; a missing ")" is accepted. Quotes
// around an empty name stay, so url('') gives ''. Anything that is not a url() form, including
// numbers, gives an empty string.
TEST(UrlOf, Forms) {
  struct Case {
    PropValue value;
    const char* want;
  } cases[] = {{"url('a.gif')", "a.gif"},
               {"url(b.png)", "b.png"},
               {"url(\"c d.jpg\")", "c d.jpg"},
               {"none", ""},
               {int32_t{5}, ""},
               {"url('')", "''"},
               {"url(x", "x"},
               {"url()", ""}};
  for (const auto& c : cases) EXPECT_EQ(UrlOf(c.value), c.want) << c.value.TextForm();
}

// Called with 16 and 7, which "2em 1ex" turns into offsets of 32 and 7. No position means length 0
// on both axes. A single keyword centres the other axis, and keywords may come in either order.
TEST(BackgroundLayout, Placements) {
  struct Case {
    const char* position;
    PlacementKind h;
    int hOffset;
    PlacementKind v;
    int vOffset;
  } cases[] = {
      {nullptr, AtLength, 0, AtLength, 0},
      {"right bottom", AtRight, 0, AtBottom, 0},
      {"bottom right", AtRight, 0, AtBottom, 0},
      {"30px left", AtLeft, 30, AtLength, 30},
      {"top", AtCenter, 0, AtTop, 0},
      {"bottom", AtCenter, 0, AtBottom, 0},
      {"50%", AtPercent, 50, AtCenter, 0},
      {"center", AtCenter, 0, AtCenter, 0},
      {"left", AtLeft, 0, AtCenter, 0},
      {"12px", AtLength, 12, AtCenter, 0},
      {"10px 20%", AtLength, 10, AtPercent, 20},
      {"2em 1ex", AtLength, 32, AtLength, 7},
      {"top center", AtCenter, 0, AtTop, 0},
      {"center top", AtCenter, 0, AtTop, 0},
      {"left top", AtLeft, 0, AtTop, 0},
      {"  right   30%  ", AtRight, 0, AtPercent, 30},
  };
  // Offsets are only checked for length and percent placements, since the other kinds carry none.
  for (const auto& c : cases) {
    TProperties set;
    if (c.position) set.Values[piBackgroundPosition] = c.position;
    BackgroundPlacement p[2];
    set.BackgroundLayout(16, 7, p);
    const char* name = c.position ? c.position : "(none)";
    EXPECT_EQ(p[0].Kind, c.h) << name;
    EXPECT_EQ(p[1].Kind, c.v) << name;
    if (c.h == AtLength || c.h == AtPercent) {
      EXPECT_EQ(p[0].Offset, c.hOffset) << name;
    }
    if (c.v == AtLength || c.v == AtPercent) {
      EXPECT_EQ(p[1].Offset, c.vOffset) << name;
    }
  }
}

// By default the image repeats on both axes and scrolls. Spaces around the words are trimmed, and
// the attachment setting applies to both axes alike.
TEST(BackgroundLayout, RepeatAndAttachment) {
  struct Case {
    const char* repeat;
    const char* attachment;
    bool hRepeat, vRepeat, fixed;
  } cases[] = {{nullptr, nullptr, true, true, false},
               {"no-repeat", "fixed", false, false, true},
               {" repeat-x ", "scroll", true, false, false},
               {"repeat-y", " fixed ", false, true, true},
               {"repeat", nullptr, true, true, false}};
  for (const auto& c : cases) {
    TProperties set;
    if (c.repeat) set.Values[piBackgroundRepeat] = c.repeat;
    if (c.attachment) set.Values[piBackgroundAttachment] = c.attachment;
    BackgroundPlacement p[2];
    set.BackgroundLayout(16, 7, p);
    EXPECT_EQ(p[0].Repeat, c.hRepeat);
    EXPECT_EQ(p[1].Repeat, c.vRepeat);
    EXPECT_EQ(p[0].Fixed, c.fixed);
    EXPECT_EQ(p[1].Fixed, c.fixed);
  }
}

TEST(Accessors, CodesFromValues) {
  TProperties set;
  EXPECT_EQ(set.VisibilityCode(), VisVisible);  // never 0
  set.Values[piVisibility] = uint8_t{VisHidden};
  EXPECT_EQ(set.VisibilityCode(), VisHidden);

  // With no list-style-type, or with a word it does not know such as "hebrew", BulletCode gives
  // BulletBlank; only "none" gives BulletNone.
  EXPECT_EQ(set.BulletCode(), BulletBlank);
  set.Values[piListStyleType] = "none";
  EXPECT_EQ(set.BulletCode(), BulletNone);
  set.Values[piListStyleType] = "upper-roman";
  EXPECT_EQ(set.BulletCode(), BulletUpperRoman);
  set.Values[piListStyleType] = "hebrew";
  EXPECT_EQ(set.BulletCode(), BulletBlank);

  ClearKind clear = ClearNone;
  set.Values[piClear] = "both";
  EXPECT_TRUE(set.TakeClearCode(clear));
  EXPECT_EQ(clear, ClearBoth);
  EXPECT_FALSE(set.TakeClearCode(clear));  // taken once

  AlignKind align = AlignNone;
  // Returns false and leaves the output alone when nothing is given; "text-top" maps to AlignTop.
  EXPECT_FALSE(set.VerticalAlignCode(align));
  set.Values[piVerticalAlign] = "text-top";
  EXPECT_TRUE(set.VerticalAlignCode(align));
  EXPECT_EQ(align, AlignTop);
  set.Values[piVerticalAlign] = "super";
  EXPECT_TRUE(set.VerticalAlignCode(align));
  EXPECT_EQ(align, AlignSuper);
  set.Values[piFloat] = "right";
  EXPECT_TRUE(set.FloatCode(align));
  EXPECT_EQ(align, AlignRight);
  // A float word it does not know gives false rather than a default alignment.
  set.Values[piFloat] = "centre";
  EXPECT_FALSE(set.FloatCode(align));

  EXPECT_EQ(set.PositionCode(), PlaceStatic);
  set.Values[piPosition] = "relative";
  EXPECT_EQ(set.PositionCode(), PlaceRelative);
  // Z-index text is trimmed before parsing, and "auto" reads as 0.
  set.Values[piZIndex] = " 12 ";
  EXPECT_EQ(set.ZIndexValue(), 12);
  set.Values[piZIndex] = "auto";
  EXPECT_EQ(set.ZIndexValue(), 0);

  EXPECT_EQ(set.TransformCode(), TransformNone);
  set.Values[piTextTransform] = uint8_t{TransformLower};
  EXPECT_EQ(set.TransformCode(), TransformLower);
  set.Values[piTextTransform] = "uppercase";  // not a code: as not given
  EXPECT_EQ(set.TransformCode(), TransformNone);
  EXPECT_EQ(set.WordWrapText(), "normal");

  // "always" sets the before flag and "avoid" on page-break-inside sets the avoid flag; the after
  // flag stays false because nothing is given for it.
  bool before, after, avoid;
  set.Values[piPageBreakBefore] = "always";
  set.Values[piPageBreakInside] = "avoid";
  set.PageBreakFlags(before, after, avoid);
  EXPECT_TRUE(before);
  EXPECT_FALSE(after);
  EXPECT_TRUE(avoid);

  std::string url = "old";
  // With no image given, the result is false and url keeps "old"; "none" returns true with an
  // empty url.
  EXPECT_FALSE(set.BackgroundImageUrl(url));
  set.Values[piBackgroundImage] = "none";
  EXPECT_TRUE(set.BackgroundImageUrl(url));
  EXPECT_EQ(url, "");
  set.Values[piBackgroundImage] = "url(tile.gif)";
  EXPECT_TRUE(set.BackgroundImageUrl(url));
  EXPECT_EQ(url, "tile.gif");
  set.Values[piListStyleImage] = "url('dot.png')";
  EXPECT_EQ(set.ListImageUrl(), "dot.png");

  EXPECT_FALSE(set.HasBorderStyleText());
  set.Values[piBorderStyle] = "ridge";
  EXPECT_EQ(set.BorderStyleCode(), BorderRidge);
  set.Values[piOverflow] = "hidden";
  set.Values[piDisplay] = "none";
  set.Values[piBorderCollapse] = "collapse";
  EXPECT_TRUE(set.OverflowHidden() && set.DisplayIsNone() && set.CollapsedBorders());
}

// With em at 20 and 15 passed in, a plain number scales 15 (1.5 gives 22.5, read as 22), while a
// percentage or an em value scales the em size (150% and 1.2em both give 24 or 30). "normal" and
// an unset value give -1, and an empty text gives 0.
TEST(Accessors, LineHeightAndTextIndent) {
  TProperties set;
  set.EmPixels = 20;
  set.ExPixels = 10;
  EXPECT_EQ(set.LineHeightPixels(15), -1);
  struct Case {
    const char* text;
    int want;
  } lines[] = {{"1.5", 22},  {"2", 30},     {"1e1", 150},   {"24px", 24},
               {"150%", 30}, {"1.2em", 24}, {"normal", -1}, {"", 0}};
  for (const auto& c : lines) {
    set.Values[piLineHeight] = c.text;
    EXPECT_EQ(set.LineHeightPixels(15), c.want) << c.text;
  }
  bool percent = true;
  EXPECT_EQ(set.TextIndentValue(percent), 0);
  EXPECT_FALSE(percent);
  set.Values[piTextIndent] = "12.5%";
  // The result is 12 for 12.5%, with percent set; 2ex gives 2 × 20 = 40 pixels.
  EXPECT_EQ(set.TextIndentValue(percent), 12);
  EXPECT_TRUE(percent);
  set.Values[piTextIndent] = "2ex";  // ex counts as em here
  EXPECT_EQ(set.TextIndentValue(percent), 40);
  EXPECT_FALSE(percent);
}

// CopyBoxValues returns box values indexed by property; the side styles become byte codes, with
// unknown or unset words as BorderNone. Other entries, such as background colour and width, are
// copied as they are.
TEST(Accessors, CopyBoxValuesGivesSideStylesAsCodes) {
  TProperties set;
  set.Values[piBorderTopStyle] = "dotted";
  set.Values[piBorderLeftStyle] = "bogus";
  set.Values[piMarginLeft] = "3px";
  set.Values[piBackgroundColor] = int32_t{7};
  TVMarginArray v = set.CopyBoxValues();
  EXPECT_EQ(v[piBorderTopStyle], PropValue(uint8_t{BorderDotted}));
  EXPECT_TRUE(v[piBorderTopStyle].IsByte());
  EXPECT_EQ(v[piBorderLeftStyle], PropValue(uint8_t{BorderNone}));
  EXPECT_EQ(v[piBorderRightStyle], PropValue(uint8_t{BorderNone}));  // unset
  EXPECT_EQ(v[piMarginLeft], PropValue("3px"));
  EXPECT_EQ(v[piBackgroundColor], PropValue(int32_t{7}));
  EXPECT_EQ(v[piWidth], PropValue(LengthUnset));
}
