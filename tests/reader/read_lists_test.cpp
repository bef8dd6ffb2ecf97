// Lists and list items: structure, numbering, markers, the paragraph space
// of items and lists, and what a termination set leaves to the constructs
// outside.
#include <gtest/gtest.h>

#include <string>

#include "block_probe.h"
#include "doc_fixture.h"
#include "layout/list_item.h"
#include "layout/section_list.h"
#include "reader/doc_reader.h"

namespace reader_test {
namespace {

struct StructureCase {
  const char* html;
  const char* structure;
};

class ListStructure : public ::testing::TestWithParam<StructureCase> {};

TEST_P(ListStructure, Builds) {
  DocRoot doc(GetParam().html);
  EXPECT_EQ(doc.Structure(), std::string("body[") + GetParam().structure + "]") << GetParam().html;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListStructure,
    ::testing::Values(
        StructureCase{"<ul></ul>", "ul[]"}, StructureCase{"<ol></ol>x", "ol[] \"x \""},
        StructureCase{"<ul><li>a<li>b</ul>c", "ul[li[\"a \"] li[\"b \"]] \"c \""},
        // Unclosed lists and items end with the document.
        StructureCase{"<ul><li>a<li>b", "ul[li[\"a \"] li[\"b \"]]"},
        StructureCase{"<ol><li>a<ul><li>b", "ol[li[\"a \" ul[li[\"b \"]]]]"},
        StructureCase{"<ul><li>a<ul><li>b</ul>c</ul>d", "ul[li[\"a \" ul[li[\"b \"]] \"c \"]] \"d \""},
        // HR ends the item; the rule and the text after it stand in the list.
        StructureCase{"<ul><li>a<hr>b</ul>", "ul[li[\"a \"] hr \"b \"]"},
        StructureCase{"<dl><dt>t<dd>d</dl>", "dl[dt[\"t \"] dd[\"d \"]]"},
        StructureCase{"<dir><li>a</dir><menu><li>b</menu>", "dir[li[\"a \"]] menu[li[\"b \"]]"},
        // Paragraphs inside items of a list; an item outside a list ends at one.
        StructureCase{"<ul><li>x<p>y</ul>", "ul[li[\"x \" p[\"y \"]]]"},
        StructureCase{"<li>x<p>y", "li[\"x \"] p[\"y \"]"},
        StructureCase{"<ul><p>a<li>b</ul>", "ul[p[\"a \"] li[\"b \"]]"},
        // Divisions and headings inside items.
        StructureCase{"<ul><li><h3>t</h3>x</ul>", "ul[li[h3[\"t \"] \"x \"]]"},
        StructureCase{"<ul><li>a<div>b</div>c</ul>", "ul[li[\"a \" div[\"b \"] \"c \"]]"},
        StructureCase{"<ul><li>a<blockquote>b</blockquote>c</ul>",
                      "ul[li[\"a \" blockquote[\"b \"] \"c \"]]"},
        // A division directly in a list ends at the next item.
        StructureCase{"<ul><div>a<li>b</ul>", "ul[div[\"a \"] li[\"b \"]]"},
        // An empty item keeps a line for its marker: a no-break space.
        StructureCase{"<li><li>", "li[\"~ \"] li[\"~ \"]"},
        StructureCase{"<ul><li></ul>", "ul[li[\"~ \"]]"},
        StructureCase{"<ul><li><b></b></ul>", "ul[li[\"~ \"]]"},
        StructureCase{"<ul><li><p>a</ul>", "ul[li[p[\"a \"]]]"},
        StructureCase{"<ul><li><div>a</div></ul>", "ul[li[div[\"a \"]]]"}));

INSTANTIATE_TEST_SUITE_P(
    TerminationSet, ListStructure,
    ::testing::Values(
        // A nested list ended by a symbol that ends the constructs outside
        // leaves it current for them: the division's end is not taken by
        // the item, and the text after it is not put in the item.
        StructureCase{"<div><ul><li>a<ul><li>b</div>after",
                      "div[ul[li[\"a \" ul[li[\"b \"]]]]] \"after \""},
        StructureCase{"<center><ol><li>a<ol><li>b</center>after",
                      "ol[li[\"a \" ol[li[\"b \"]]]] \"after \""}));

TEST(ReadList, NestedListLeavesATerminatingSymbolCurrent) {
  DocRoot doc;
  html::TDocReader reader(doc.root, "<ul><li>a<ul><li>b</table>after");
  reader.Scanner.ReadChar();
  reader.NextToken();
  ASSERT_EQ(reader.Sy(), html::syUl);
  reader.ReadList(html::syUl, {html::syTableEnd});
  EXPECT_EQ(reader.Sy(), html::syTableEnd);
  reader.FlushSection();
  EXPECT_EQ(doc.Structure(), "body[ul[li[\"a \" ul[li[\"b \"]]]]]");
  EXPECT_EQ(reader.ListLevel, 0);
}

// ---------------------------------------------------------------- numbering

TEST(ReadList, ItemNumbers) {
  struct Case {
    const char* html;
    std::vector<int32_t> numbers;
  } cases[] = {
      {"<ol start=5><li>a<li value=9>b<li>c", {5, 9, 10}},
      {"<ol><li>a<li>b<li>c", {1, 2, 3}},
      {"<ol start=0><li>a<li>b", {0, 1}},
      // A negative START is not taken; a VALUE of 0 neither.
      {"<ol start=-3><li>a<li value=0>b", {1, 2}},
      {"<ol><li value=-2>a<li>b", {-2, -1}},
      {"<ol><li value=2147483647>a<li>b", {2147483647, 2147483647}},
      {"<ul><li>a<li>b", {1, 2}},
  };
  for (const Case& c : cases) {
    DocRoot doc(c.html);
    html::TBlock* list = BlockAt(doc, {0});
    ASSERT_NE(list, nullptr) << c.html;
    ASSERT_EQ(list->Content->Count(), static_cast<int>(c.numbers.size())) << c.html;
    for (size_t i = 0; i < c.numbers.size(); ++i) {
      auto* item = dynamic_cast<html::TBlockLI*>(list->Content->Section(static_cast<int>(i)));
      ASSERT_NE(item, nullptr) << c.html;
      EXPECT_EQ(item->ItemNumber, c.numbers[i]) << c.html << " item " << i;
    }
  }
}

// ---------------------------------------------------------------- markers

TEST(ReadList, MarkerStyles) {
  struct Case {
    const char* html;
    std::initializer_list<int> path;
    uint8_t kind;
    html::BulletKind marker;
  } cases[] = {
      {"<ol><li>x", {0, 0}, html::kListOrdered, html::BulletDecimal},
      {"<ol type=a><li>x", {0, 0}, html::kListOrdered, html::BulletLowerAlpha},
      {"<ol type=I><li>x", {0, 0}, html::kListOrdered, html::BulletUpperRoman},
      // Bullets by list level: one list deep a disc, two a circle, three a square.
      {"<ul><li>x", {0, 0}, html::kListBulleted, html::BulletDisc},
      {"<ul><li><ul><li>x", {0, 0, 0, 0}, html::kListBulleted, html::BulletCircle},
      {"<ul><li><ul><li><ul><li>x", {0, 0, 0, 0, 0, 0}, html::kListBulleted, html::BulletSquare},
      // An empty list leaves the level as it was.
      {"<ul></ul><ul><li>x", {1, 0}, html::kListBulleted, html::BulletDisc},
      {"<ul><li>a<ul></ul><li>x", {0, 1}, html::kListBulleted, html::BulletDisc},
      // A plain list has no bullets.
      {"<ul plain><li>x", {0, 0}, html::kListBulleted, html::BulletNone},
      {"<ul type=PLAIN><li>x", {0, 0}, html::kListBulleted, html::BulletNone},
      {"<ul type=None><li>x", {0, 0}, html::kListBulleted, html::BulletNone},
      {"<ul type=disc><li>x", {0, 0}, html::kListBulleted, html::BulletDisc},
      // DL's style says "none", and its items inherit it.
      {"<dl><dd>x", {0, 0}, html::kListDefinition, html::BulletNone},
      {"<li>x", {0}, html::kListNone, html::BulletDisc},
      {"<dd>x", {0}, html::kListDefinition, html::BulletBlank},
  };
  for (const Case& c : cases) {
    DocRoot doc(c.html);
    auto* item = dynamic_cast<html::TBlockLI*>(At(doc, c.path));
    ASSERT_NE(item, nullptr) << c.html;
    EXPECT_EQ(item->ListKind, c.kind) << c.html;
    EXPECT_EQ(item->MarkerStyle, c.marker) << c.html;
  }
}

// ---------------------------------------------------------------- paragraph space

TEST(ListParagraphSpace, MovesOutOfItemsAndLists) {
  // The paragraph's space moves to its item, and from the item (whose own
  // space then goes) to the list.
  DocRoot doc("<ul><li><p>x</p></ul>");
  html::TBlock* list = BlockAt(doc, {0});
  html::TBlock* item = BlockAt(doc, {0, 0});
  html::TBlock* p = BlockAt(doc, {0, 0, 0});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(MarginBottom(p), 0);
  EXPECT_EQ(MarginBottom(item), 0);
  EXPECT_TRUE(item->BottomIsParaSpace);
  EXPECT_EQ(MarginBottom(list), 14);
  EXPECT_TRUE(list->BottomIsParaSpace);
}

TEST(ListParagraphSpace, NestedListLosesItsSpaceInsideTheItem) {
  DocRoot doc("<ul><li>a<ul><li>b</ul></ul>");
  html::TBlock* outer = BlockAt(doc, {0});
  html::TBlock* item = BlockAt(doc, {0, 0});
  html::TBlock* inner = BlockAt(doc, {0, 0, 1});
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(MarginBottom(inner), 0);
  EXPECT_EQ(MarginBottom(item), 0);
  EXPECT_EQ(MarginBottom(outer), 14);
  EXPECT_TRUE(outer->BottomIsParaSpace);
}

TEST(ListParagraphSpace, ItemWithTextOnlyGivesNone) {
  // The list's own paragraph space (ul's bottom margin) stays as the style
  // gave it; the item's text has none to move.
  DocRoot doc("<ul><li>a</ul>");
  html::TBlock* item = BlockAt(doc, {0, 0});
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(MarginBottom(item), 0);
  EXPECT_FALSE(item->BottomIsParaSpace);
  EXPECT_EQ(MarginBottom(BlockAt(doc, {0})), 14);
}

}  // namespace
}  // namespace reader_test
