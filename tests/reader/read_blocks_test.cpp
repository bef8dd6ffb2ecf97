// Paragraphs, line breaks, headings, rules and divisions as the reader
// builds them. Finished text sections end in one blank (their break
// opportunity), and a final line-break character is dropped when they are
// finished, so "a<br>" shows as "a ".
#include <gtest/gtest.h>

#include <string>

#include "block_probe.h"
#include "doc_fixture.h"
#include "layout/block.h"
#include "layout/rules.h"
#include "layout/section_list.h"
#include "layout/text_section.h"

namespace reader_test {
namespace {

using html::piMarginBottom;

struct StructureCase {
  const char* html;
  const char* structure;
};

class BlockStructure : public ::testing::TestWithParam<StructureCase> {};

TEST_P(BlockStructure, Builds) {
  DocRoot doc(GetParam().html);
  EXPECT_EQ(doc.Structure(), std::string("body[") + GetParam().structure + "]") << GetParam().html;
}

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, BlockStructure,
    ::testing::Values(
        // A run of <p> makes one paragraph with the class of the last one.
        StructureCase{"<p><p><p class=x>text", "p.x[\"text \"]"},
        StructureCase{"<p class=a></p><p>text", "p[\"text \"]"},
        StructureCase{"<p>one<p>two", "p[\"one \"] p[\"two \"]"},
        // Blocks end a paragraph; the division follows as a sibling.
        StructureCase{"<p>text<div>", "p[\"text \"] div[]"},
        StructureCase{"<p>text<div>x</div>y", "p[\"text \"] div[\"x \"] \"y \""},
        StructureCase{"<p>a<h1>b</h1>", "p[\"a \"] h1[\"b \"]"},
        StructureCase{"<p>a<hr>b", "p[\"a \"] hr \"b \""},
        StructureCase{"<p>a<ul><li>b</ul>", "p[\"a \"] ul[li[\"b \"]]"},
        // Inline content and unknown tags stay inside.
        StructureCase{"<p>a<b>b</b><foo>c</p>d", "p[\"abc \"] \"d \""},
        StructureCase{"<p>a<br>b</p>", "p[\"a \" \"b \"]"}));

INSTANTIATE_TEST_SUITE_P(
    Breaks, BlockStructure,
    ::testing::Values(
        // Every line break ends its section; the finished section drops a
        // final break character, so only a line of its own shows it.
        StructureCase{"a<br>b", "\"a \" \"b \""}, StructureCase{"<br>", "\"\\n\""},
        StructureCase{"a<br><br>b", "\"a \" \"\\n\" \"b \""},
        // With CLEAR no break character is added.
        StructureCase{"a<br clear=all>b", "\"a \" \"b \""},
        // A section that carries a clear is kept without text.
        StructureCase{"<br clear=left>", "\"\""}));

INSTANTIATE_TEST_SUITE_P(
    Headings, BlockStructure,
    ::testing::Values(
        StructureCase{"<h1>a</h1>b", "h1[\"a \"] \"b \""},
        // No level 7: the tags are passed by and the text stays.
        StructureCase{"<h7>text</h7>", "\"text \""},
        // A rule stays inside the heading, with the text after it.
        StructureCase{"<h1>a<hr>b</h1>c", "h1[\"a \" hr \"b \"] \"c \""},
        StructureCase{"<h1>a<p>b</h1>c", "h1[\"a \" p[\"b \"]] \"c \""},
        StructureCase{"<h1><div>a</h1>b", "h1[div[\"a \"]] \"b \""},
        // Lists, PRE, tables and another heading end a heading.
        StructureCase{"<h1>a<h2>b", "h1[\"a \"] h2[\"b \"]"},
        StructureCase{"<h1>a<ul><li>b", "h1[\"a \"] ul[li[\"b \"]]"},
        StructureCase{"<h2><center>Title</center></h2>", "h2[\"Title \"]"}));

INSTANTIATE_TEST_SUITE_P(
    Divisions, BlockStructure,
    ::testing::Values(
        StructureCase{"<div>a</div>b", "div[\"a \"] \"b \""},
        StructureCase{"<div class=k><div>a</div></div>", "div.k[div[\"a \"]]"},
        StructureCase{"<blockquote>a</blockquote>b", "blockquote[\"a \"] \"b \""},
        StructureCase{"<address>a</address>b", "address[\"a \"] \"b \""},
        StructureCase{"<blockquote><p>a</blockquote>b", "blockquote[p[\"a \"]] \"b \""},
        // CENTER makes no block.
        StructureCase{"<center>a</center>b", "\"a \" \"b \""},
        // A FORM inside a form ends it and starts the next at its level.
        StructureCase{"<form>a<form>b</form>c", "form[\"a \"] form[\"b \"] \"c \""},
        StructureCase{"<form>a</form><form>b</form>", "form[\"a \"] form[\"b \"]"},
        StructureCase{"<div>a<form>b</div>c", "div[\"a \" form[\"b \"]] \"c \""}));

// ---------------------------------------------------------------- paragraphs

TEST(ReadParagraph, TableAfterTheParagraphTakesItsBottomMargin) {
  // A paragraph keeps its paragraph space below when text follows ...
  DocRoot text("<p>text</p>more");
  ASSERT_NE(BlockAt(text, {0}), nullptr);
  EXPECT_EQ(MarginBottom(BlockAt(text, {0})), 14);
  // ... but not when a table starts right after it.
  DocRoot table("<p>text<table>more");
  ASSERT_NE(BlockAt(table, {0}), nullptr);
  // Text outside any cell is placed before the table.
  EXPECT_EQ(table.Structure(), "body[p[\"text \"] \"more \" table[?]]");
  EXPECT_EQ(MarginBottom(BlockAt(table, {0})), 0);
}

TEST(ReadParagraph, AlignmentOfTheLastTag) {
  struct Case {
    const char* html;
    uint8_t justify;  // 1 left, 2 centre, 3 right
  } cases[] = {{"<p align=center>x", 2}, {"<p align=right>x", 3}, {"<p align=center><p>x", 1},
               {"<p><p align=middle>x", 2}};
  for (const Case& c : cases) {
    DocRoot doc(c.html);
    const html::TSection* s = TextAt(doc, {0, 0});
    ASSERT_NE(s, nullptr) << c.html;
    EXPECT_EQ(s->Justify, c.justify) << c.html;
  }
}

// ---------------------------------------------------------------- breaks

TEST(ReadBreak, ClearGoesToTheNewSection) {
  struct Case {
    const char* html;
    html::ClearKind clear;
  } cases[] = {{"a<br clear=all>b", html::ClearBoth},
               {"a<br clear=left>b", html::ClearLeft},
               {"a<br clear=right>b", html::ClearRight},
               {"a<br>b", html::ClearNone}};
  for (const Case& c : cases) {
    DocRoot doc(c.html);
    const html::TSection* first = TextAt(doc, {0});
    const html::TSection* second = TextAt(doc, {1});
    ASSERT_NE(first, nullptr) << c.html;
    ASSERT_NE(second, nullptr) << c.html;
    EXPECT_EQ(first->ClearCode, html::ClearNone) << c.html;
    EXPECT_EQ(second->ClearCode, c.clear) << c.html;
    // The clear section starts with the text after the tag.
    EXPECT_EQ(SectionText(*second), "b ") << c.html;
  }
}

// ---------------------------------------------------------------- headings

TEST(ReadHeading, CenterRightAfterTheTagCentresTheHeading) {
  DocRoot centred("<h2><center>Title</center></h2>");
  DocRoot plain("<h2>Title</h2>");
  const html::TSection* c = TextAt(centred, {0, 0});
  const html::TSection* p = TextAt(plain, {0, 0});
  ASSERT_NE(c, nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(c->Justify, 2);
  EXPECT_EQ(p->Justify, 1);
  EXPECT_EQ(BlockAt(centred, {0})->HorzAlign, 2);
}

TEST(ReadHeading, AlignAttribute) {
  DocRoot doc("<h3 align=right>x</h3>");
  const html::TSection* s = TextAt(doc, {0, 0});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Justify, 3);
}

// ---------------------------------------------------------------- rules

TEST(ReadRule, BlockHoldsTheRuleWithItsAlignment) {
  struct Case {
    const char* html;
    uint8_t align;
  } cases[] = {{"<hr>", html::kRuleCenter}, {"<hr align=left>", html::kRuleLeft}, {"<hr align=right>", html::kRuleRight}};
  for (const Case& c : cases) {
    DocRoot doc(c.html);
    auto* block = dynamic_cast<html::THRBlock*>(At(doc, {0}));
    ASSERT_NE(block, nullptr) << c.html;
    ASSERT_NE(block->Rule, nullptr) << c.html;
    EXPECT_EQ(block->Rule->RuleAlign, c.align) << c.html;
    EXPECT_EQ(block->RuleAlign, c.align) << c.html;
    ASSERT_EQ(block->Content->Count(), 1) << c.html;
  }
}

// ---------------------------------------------------------------- divisions

TEST(ReadDivision, CenterAndDivAlignment) {
  struct Case {
    const char* html;
    std::initializer_list<int> path;
    uint8_t justify;
  } cases[] = {{"<center>a</center>b", {0}, 2}, {"<center>a</center>b", {1}, 1},
               {"<div align=right>a</div>", {0, 0}, 3}, {"<div>a</div>", {0, 0}, 1}};
  for (const Case& c : cases) {
    DocRoot doc(c.html);
    const html::TSection* s = TextAt(doc, c.path);
    ASSERT_NE(s, nullptr) << c.html;
    EXPECT_EQ(s->Justify, c.justify) << c.html;
  }
}

TEST(ReadDivision, FormsJoinTheDocument) {
  DocRoot doc("<form>a<form>b</form>c<form>d");
  EXPECT_EQ(doc.root.Forms.size(), 3u);
}

TEST(ReadDivision, EmptyListEndPopsTheElementItOpened) {
  // ADDRESS reads as a list; an end tag of another kind ends it at once.
  // Its own element goes with it: what follows is not in the ADDRESS look.
  DocRoot doc("<address></blockquote>after");
  EXPECT_EQ(doc.Structure(), "body[address[] \"after \"]");
  DocRoot plain("after");
  const html::TMyFont* f = FontAt(TextAt(doc, {1}), 0);
  const html::TMyFont* ref = FontAt(TextAt(plain, {0}), 0);
  ASSERT_NE(f, nullptr);
  ASSERT_NE(ref, nullptr);
  EXPECT_FALSE(f->Style.Italic);
  EXPECT_EQ(f->Style, ref->Style);
}

TEST(ReadDivision, AddressIsItalicInside) {
  DocRoot doc("<address>a</address>b");
  EXPECT_TRUE(FontAt(TextAt(doc, {0, 0}), 0)->Style.Italic);
  EXPECT_FALSE(FontAt(TextAt(doc, {1}), 0)->Style.Italic);
}

// ---------------------------------------------------------------- paragraph space

// A paragraph's space below moves out of the block that ends with it: the
// paragraph's bottom margin becomes 0 and the outer block gets 14 with the
// paragraph-space flag.
TEST(ParagraphSpace, MovesOutOfDivisionsAndForms) {
  for (const char* html : {"<div><p>x</p></div>", "<form><p>x</p></form>", "<div><p>x</div>"}) {
    DocRoot doc(html);
    html::TBlock* outer = BlockAt(doc, {0});
    html::TBlock* p = BlockAt(doc, {0, 0});
    ASSERT_NE(outer, nullptr) << html;
    ASSERT_NE(p, nullptr) << html;
    EXPECT_EQ(MarginBottom(p), 0) << html;
    EXPECT_EQ(MarginBottom(outer), 14) << html;
    EXPECT_TRUE(outer->BottomIsParaSpace) << html;
  }
}

TEST(ParagraphSpace, StaysWithoutAParagraphAtTheEnd) {
  DocRoot doc("<div>x</div>");
  html::TBlock* div = BlockAt(doc, {0});
  ASSERT_NE(div, nullptr);
  EXPECT_EQ(MarginBottom(div), 0);
  EXPECT_FALSE(div->BottomIsParaSpace);
}

TEST(ParagraphSpace, AbsolutelyPositionedBlocksArePassedBy) {
  DocRoot doc("<div><p>x</p><div style=\"position:absolute\">y</div></div>");
  html::TBlock* outer = BlockAt(doc, {0});
  html::TBlock* p = BlockAt(doc, {0, 0});
  html::TBlock* placed = BlockAt(doc, {0, 1});
  ASSERT_NE(placed, nullptr);
  ASSERT_EQ(placed->Positioning, html::PlaceAbsolute);
  EXPECT_EQ(MarginBottom(p), 0);
  EXPECT_EQ(MarginBottom(outer), 14);
}

TEST(ParagraphSpace, MovesThroughNestedDivisions) {
  DocRoot doc("<div><div><p>x</p></div></div>");
  html::TBlock* outer = BlockAt(doc, {0});
  html::TBlock* inner = BlockAt(doc, {0, 0});
  html::TBlock* p = BlockAt(doc, {0, 0, 0});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(MarginBottom(p), 0);
  EXPECT_EQ(MarginBottom(inner), 0);
  EXPECT_TRUE(inner->BottomIsParaSpace);
  EXPECT_EQ(MarginBottom(outer), 14);
  EXPECT_TRUE(outer->BottomIsParaSpace);
}

}  // namespace
}  // namespace reader_test
