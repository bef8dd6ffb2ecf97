/*
 * Tests how CSS selectors are turned into lookup keys, and how the fixture's sheet and element
 * stack apply those selectors. The first two tests call NormaliseSimpleSelector and
 * MakeSelectorKey directly. The rest load a sheet through CssFixture, open elements with Open or
 * Link, read the resulting TProperties, and close the elements again. Cases that share one fixture
 * rebuild the default sheet first, so rules from an earlier case cannot carry over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "styles/css_parser.h"
#include "support/attributes.h"
#include "tests/styles/css_fixture.h"

using namespace html;
using html::testing::Color;
using html::testing::CssFixture;

namespace {

// Colour values compared with the fixture's Color() wrapper and with StyledTextColor; the sheets
// below set them with the words red, blue and green.
constexpr plat::TColor kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000;

// Builds a list holding only a CLASS attribute and returns what ClassSelector makes of it. The
// class test expects the key's class part without its leading dot, so "b a" gives "a.b".
std::string ClassSelectorOf(const std::string& classValue) {
  TAttributeList list;
  auto attr = std::make_unique<TAttribute>();
  attr->AttrSymbol = syClass;
  attr->AttrName = "CLASS";
  attr->StrValue = classValue;
  list.Add(std::move(attr));
  return list.ClassSelector();
}

}  // namespace

// In the normal form the tag and classes are lower-cased, the classes are sorted as strings, the
// pseudo-class follows them and the id goes last. So "#x:hover.c" becomes ".c:hover#x", and "a1"
// sorts between "a" and "z".
TEST(CssSelectorKeys, NormaliseSimpleSelector) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"p#x.b.a", "p.a.b#x"},
      {"a.x:hover", "a.x:hover"},
      {".B.a", ".a.b"},
      {"P.A", "p.a"},
      {"#x:hover.c", ".c:hover#x"},
      {"p.a#x:hover", "p.a:hover#x"},
      {"div.z.a1.a", "div.a.a1.z"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormaliseSimpleSelector(c.text), c.want) << c.text;
}

// The key starts with the subject selector. When there are ancestors it adds a blank, the ancestor
// count, the current DescendantSerial, and each ancestor from nearest outward followed by its
// combinators and a blank. For "ul > li a" at serial 10 this gives "a", then "2" and "10", then
// "li " and "ul> "; the serial then becomes 11. A combinator with nothing on one side leaves only
// the subject and does not touch the serial.
TEST(CssSelectorKeys, MakeSelectorKey) {
  struct Case {
    const char* text;
    bool normalise;
    int serial;
    const char* want;
    int serialAfter;
  } cases[] = {
      {"div p a", false, 12, "a 212p div ", 13},
      {"ul > li a", false, 10, "a 210li ul> ", 11},
      {"ul>li", false, 10, "li 110ul> ", 11},
      {"ul   li", false, 10, "li 110ul ", 11},
      {"a > > b", false, 10, "b 110a>> ", 11},
      {"> p", false, 10, "p", 10},
      {"p >", false, 10, "p", 10},
      {"p.b.a", true, 10, "p.a.b", 10},
      {"div.b.a > p", true, 10, "p 110div.a.b> ", 11},
      {"a b c d e f g h i j k l", false, 10, "l 1110k j i h g f e d c b a ", 11},
  };
  // A fresh list per case, so each case starts from its own serial.
  for (const auto& c : cases) {
    TStyleList styles;
    styles.DescendantSerial = c.serial;
    EXPECT_EQ(MakeSelectorKey(c.text, c.normalise, styles), c.want) << c.text;
    EXPECT_EQ(styles.DescendantSerial, c.serialAfter) << c.text;
  }
}

using CssMatching = CssFixture;

// A selector's classes are written the way the element's CLASS value is
// turned into its class selector, whatever their order and letter case, so
// a class rule always finds its elements.
TEST_F(CssMatching, ClassSelectorsAndElementClassesAgree) {
  struct Case {
    const char* classValue;
    const char* selector;  // after "p"
    const char* key;
  } cases[] = {
      {"b a", ".b.a", "p.a.b"},          {"a B", ".B.a", "p.a.b"},          {"ab a-c", ".ab.a-c", "p.a-c.ab"},
      {"ab a_b", ".ab.a_b", "p.a_b.ab"}, {"z a1 a", ".z.a1.a", "p.a.a1.z"}, {"x9 x10", ".x9.x10", "p.x10.x9"},
  };
  // Each case checks that the selector text and the CLASS value reach the same key. It then checks
  // that the sheet files the rule under that key, and that the element gets both the plain rule
  // and the descendant rule.
  for (const auto& c : cases) {
    const std::string selector = std::string("p") + c.selector;
    const std::string classes = ClassSelectorOf(c.classValue);
    EXPECT_EQ(NormaliseSimpleSelector(selector), c.key) << selector;
    EXPECT_EQ("p." + classes, c.key) << c.classValue;
    // Rebuilt on each pass so the previous case's rules cannot match this element.
    styles.BuildDefaultSheet(settings);
    Sheet(selector + " { color: red } div " + selector + " { margin-top: 3px }");
    EXPECT_TRUE(HasRule(c.key)) << selector;
    Open("div");
    TProperties& p = Open("p", classes);
    EXPECT_EQ(p.Values[piColor], Color(kRed)) << selector;
    EXPECT_EQ(p.Values[piMarginTop], PropValue("3px")) << selector;
    Close();
    Close();
  }
}

// The red rule needs a class, an id and :link on one element. The green rule names no class, so
// the second link is opened with an empty first argument and matches by id and :link alone.
TEST_F(CssMatching, IdAndPseudoClassTogether) {
  Sheet("a.a#x:link { color: red } a#y:link { color: green }");
  TProperties& first = Link("a", "x");
  EXPECT_EQ(first.Values[piColor], Color(kRed));
  Close();
  TProperties& second = Link("", "y");
  EXPECT_EQ(second.Values[piColor], Color(kGreen));
  Close();
}

// The descendant test finds a placement of the ancestors whenever there is
// one, also when the nearest element of a kind is not the one whose parent
// fits.
TEST_F(CssMatching, DescendantSelectorsTryEveryPlacement) {
  struct Case {
    const char* selector;
    std::vector<std::pair<const char*, const char*>> chain;  // tag, class
    bool matches;
  } cases[] = {
      {"ul > li em", {{"ul", ""}, {"li", ""}, {"ol", ""}, {"li", ""}, {"em", ""}}, true},
      {"ul > li em", {{"ul", ""}, {"ol", ""}, {"li", ""}, {"em", ""}}, false},
      {"ul li em", {{"ul", ""}, {"li", ""}, {"ol", ""}, {"li", ""}, {"em", ""}}, true},
      {"ul > li > em", {{"ul", ""}, {"li", ""}, {"ol", ""}, {"li", ""}, {"em", ""}}, false},
      {"ol > li > em", {{"ul", ""}, {"li", ""}, {"ol", ""}, {"li", ""}, {"em", ""}}, true},
      {"div > p em", {{"div", ""}, {"p", ""}, {"span", ""}, {"p", ""}, {"em", ""}}, true},
      {"div.x > p > span em",
       {{"div", "x"}, {"p", ""}, {"span", ""}, {"div", ""}, {"p", ""}, {"span", ""}, {"em", ""}},
       true},
      {"div.x > p > span em", {{"div", "x"}, {"span", ""}, {"div", ""}, {"p", ""}, {"span", ""}, {"em", ""}}, false},
      {"ul > li", {{"ul", ""}, {"li", ""}}, true},
      {"ul > li", {{"ul", ""}, {"ol", ""}, {"li", ""}}, false},
      {"ul li", {{"ul", ""}, {"ol", ""}, {"li", ""}}, true},
      {"table b em", {{"table", ""}, {"em", ""}}, false},
  };
  // In the first case the nearest li sits under ol, but the farther li is a direct child of ul, so
  // the rule must still match. In the second case no li has ul as its parent, so it must not
  // match.
  for (const auto& c : cases) {
    styles.BuildDefaultSheet(settings);
    Sheet(std::string(c.selector) + " { color: red }");
    TProperties* last = nullptr;
    for (const auto& [tag, cls] : c.chain) last = &Open(tag, cls);
    // Only the last opened element, the subject, is checked; the loop below then closes back to
    // the fixture's first element.
    EXPECT_EQ(last->StyledTextColor() == kRed, c.matches) << c.selector;
    while (stack.Count() > 1) Close();
  }
}

// The p carries class note and id top inside body. Green comes from .note over body's navy, bold
// from p.note, the margin from #top, and the 10pt size is inherited from body.
TEST_F(CssMatching, SheetThroughThePropertyStack) {
  Sheet(
      "body { color: navy; font-size: 10pt } .note { color: green } p.note { font-weight: bold } "
      "#top { margin-top: 7px } ul li { list-style-type: square } ul > li > p { color: blue } "
      "h1 + p { color: red } @media print { p { color: red } }");
  Open("body");
  TProperties& p = Open("p", "note", "top");
  EXPECT_EQ(p.Values[piColor], Color(kGreen));
  EXPECT_EQ(p.Values[piFontWeight], PropValue("bold"));
  EXPECT_EQ(p.Values[piMarginTop], PropValue("7px"));
  EXPECT_EQ(p.Values[piFontSize], PropValue(10.0));
  Close();
  Open("ul");
  TProperties& li = Open("li");
  EXPECT_EQ(li.BulletCode(), BulletSquare);
  TProperties& inner = Open("p");
  EXPECT_EQ(inner.StyledTextColor(), kBlue);
  Open("span");
  TProperties& deeper = Open("p");  // its parent is no "li"
  // No colour rule matches this p, and NoColor is expected even though body sets navy.
  EXPECT_EQ(deeper.StyledTextColor(), NoColor);
}

// "inherit" gives the element what its parent has, over less specific
// rules, from style sheets and STYLE attributes alike.
TEST_F(CssMatching, InheritKeepsTheParentsValue) {
  // A matching inherit outranks a less specific rule. span.x's inherit beats span's blue and
  // lowercase, so the span takes the red and uppercase that its p got from div.
  Sheet(
      "div { font-size: 20pt; color: red; text-transform: uppercase } p { font-size: inherit } "
      "span { color: blue; text-transform: lowercase } span.x { color: inherit; text-transform: inherit }");
  Open("div");
  TProperties& p = Open("p");
  EXPECT_EQ(p.Values[piFontSize], PropValue(20.0));
  TProperties& span = Open("span", "x");
  EXPECT_EQ(span.Values[piColor], Color(kRed));
  EXPECT_EQ(span.TransformCode(), TransformUpper);
  Close();

  // After the span is closed the stack ends at p, so the inline-styled span inherits through p
  // from div, and MakeFont must show the same red.
  auto inlineStyle = NewInlineStyleSet();
  ParseInlineStyle("color: inherit; font-size: inherit", *inlineStyle);
  TProperties& styled = Open("span", "", "", "", inlineStyle);
  EXPECT_EQ(styled.Values[piColor], Color(kRed));
  EXPECT_EQ(styled.Values[piFontSize], PropValue(20.0));
  EXPECT_EQ(styled.MakeFont().Color, kRed);
}
