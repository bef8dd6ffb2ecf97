// Tables as read: rows, row groups, cells and their spans into grids,
// column descriptions, captions, the content outside cells, the nesting
// limit, and a reading that fails inside a table.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "doc_fixture.h"
#include "layout/section_list.h"
#include "layout/table.h"
#include "layout/table_block.h"
#include "layout/text_section.h"
#include "reader/cell_manager.h"
#include "table_fixture.h"
#include "tests/sanitizer_build.h"

namespace reader_test {
namespace {

using html::ThtmlTable;

// The only table of a document (null when there is not exactly one).
ThtmlTable* OnlyTable(const DocRoot& doc) {
  std::vector<ThtmlTable*> tables = FindTables(doc.root);
  return tables.size() == 1 ? tables[0] : nullptr;
}

// The cell at row r, entry i.
html::TCellObj* CellAt(ThtmlTable& t, size_t r, size_t i) {
  html::TCellList* row = t.RowList[r];
  return row ? row->Entry(i) : nullptr;
}

// The justification of the first text section of a cell: 1 left, 2
// centre, 3 right.
int CellJustify(const html::TCellObj* cell) {
  if (!cell || !cell->Content) return -1;
  for (int i = 0; i < cell->Content->Count(); ++i)
    if (auto* s = dynamic_cast<html::TSection*>(cell->Content->Section(i))) return s->Justify;
  return -1;
}

// ---------------------------------------------------------------- grids

struct GridCase {
  const char* html;
  const char* read;      // the rows as read
  const char* prepared;  // the grid after PrepareGrid, with spans
  const char* groups;
};

class TableGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(TableGrid, ReadsAndPrepares) {
  const GridCase& c = GetParam();
  DocRoot doc(c.html);
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr) << c.html;
  EXPECT_EQ(GridText(*t), c.read) << c.html;
  EXPECT_EQ(RowGroups(*t), c.groups) << c.html;
  t->PrepareGrid();
  EXPECT_EQ(GridText(*t, true), c.prepared) << c.html;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableGrid,
    ::testing::Values(
        GridCase{"<table><tr><td>a</table>", "a", "a", "1"},
        // A cell outside any row opens one; both cells are in it.
        GridCase{"<table><td>a<td>b</table>", "a b", "a b", "1"},
        GridCase{"<table><tr><td>a<td>b<tr><td>c</table>", "a b | c", "a b | c", "1 1"},
        // The spans of both kinds fill a rectangle.
        GridCase{"<table><tr><td rowspan=2 colspan=2>A<td>B<tr><td>C<tr><td>D<td>E<td>F</table>",
                 "A B | C | D E F", "A(2x2) . B | . . C | D E F", "1 1 1"},
        // A span past the widest row goes with the trailing columns.
        GridCase{"<table><tr><td colspan=3>A<tr><td>B<tr><td>C</table>", "A | B | C", "A | B | C", "1 1 1"},
        // A row span past the last row is cut to it.
        GridCase{"<table><tr><td>a<td>b<tr><td rowspan=5>c<td>d<tr><td>e</table>", "a b | c d | e",
                 "a b | c(1x2) d | . e", "1 1 1"},
        // Overlapping spans: the row span from above takes its column and
        // moves the rest of the row to the right.
        GridCase{"<table><tr><td>a<td rowspan=2>b<tr><td colspan=2>c<td>d</table>", "a b | c d",
                 "a b(1x2) | c(2x1) . . d", "1 1"},
        GridCase{"<table><tr><td>a<td>b<td>c<tr><td>d</table>", "a b c | d", "a b c | d", "1 1"},
        // A cell moved right of the widest row by a span from above still
        // spans the rows below it.
        GridCase{"<table><tr><td rowspan=3>A</td></tr><tr><td rowspan=2>B</td></tr><tr><td>X</td></tr></table>",
                 "A | B | X", "A(1x3) | . B(1x2) | . . X", "1 1 1"},
        // An empty row is a row.
        GridCase{"<table><tr></tr><tr><td>a</table>", " | a", " | a", "1 1"},
        GridCase{"<table></table>", "", "", ""},
        // Footer rows follow all others, in their order.
        GridCase{"<table><tfoot><tr><td>f<tbody><tr><td>b</table>", "b | f", "b | f", "1 2"},
        GridCase{"<table><tfoot><tr><td>f1<tr><td>f2</tfoot><tr><td>b</table>", "b | f1 | f2", "b | f1 | f2",
                 "1 2 2"},
        GridCase{"<table><thead><tr><td>h</thead><tbody><tr><td>b</tbody><tfoot><tr><td>f</tfoot></table>",
                 "h | b | f", "h | b | f", "0 1 2"},
        // A head after body rows is body; before them (footer rows aside) it is a head.
        GridCase{"<table><tr><td>a<thead><tr><td>h</table>", "a | h", "a | h", "1 1"},
        GridCase{"<table><tfoot><tr><td>f</tfoot><thead><tr><td>h</thead><tr><td>b</table>", "h | b | f",
                 "h | b | f", "0 1 2"},
        // Blanks and unknown tags between the parts are passed over.
        GridCase{"<table> <tr> <blink> <td>a</td> </tr> </table>", "a", "a", "1"},
        // A column description after the first cell is read and dropped.
        GridCase{"<table><tr><td>a<col width=99><td>b</table>", "a b", "a b", "1"},
        // Row-group tags end an open cell and its row; what follows them
        // outside a cell goes before the table.
        GridCase{"<table><tr><td>a<tbody>b<td>c</table>", "a | c", "a | c", "1 1"},
        GridCase{"<table><thead><tr><td>h</thead><tr><td>b<tfoot><tr><td>f</tfoot><tr><td>c</table>",
                 "h | b | c | f", "h | b | c | f", "0 1 1 2"}));

// ---------------------------------------------------------------- spans from markup

TEST(TableSpans, ClampedWhereRead) {
  DocRoot doc("<table><tr><td colspan=2147483647 rowspan=2147483647>a<td>b<tr><td>c</table>");
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  html::TCellObj* a = CellAt(*t, 0, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->ColsSpanned, html::kMaxColSpan);
  EXPECT_EQ(a->RowsSpanned, html::kMaxRowSpan);
  t->PrepareGrid();
  // a covers 1000 columns of both rows; b follows it in row 0, c in row 1.
  EXPECT_EQ(a->ColsSpanned, 1000);
  EXPECT_EQ(a->RowsSpanned, 2);
  EXPECT_EQ(t->ColumnCount, 1001);
  EXPECT_EQ(CellText(*CellAt(*t, 0, 1000)), "b");
  EXPECT_EQ(CellText(*CellAt(*t, 1, 1000)), "c");
  EXPECT_EQ(CellText(*CellAt(*t, 1, 999)), ".");
}

// ---------------------------------------------------------------- content outside cells

TEST(TableOutside, ContentBeforeTheTable) {
  DocRoot doc("x<table>y<tr><td>z</table>w");
  html::TBodyBlock* body = doc.Body();
  ASSERT_NE(body, nullptr);
  html::TBlockCell& c = *body->Content;
  ASSERT_EQ(c.Count(), 4) << doc.Structure();
  EXPECT_EQ(ContentText(c), "x y [table] w");
  auto* tb = dynamic_cast<html::TTableBlock*>(c.Section(2));
  ASSERT_NE(tb, nullptr);
  ASSERT_NE(tb->Table, nullptr);
  EXPECT_EQ(GridText(*tb->Table), "z");
  EXPECT_EQ(tb->Content->Count(), 1);
  EXPECT_EQ(tb->Content->Section(0), tb->Table);
}

TEST(TableOutside, StrayCaptionEndEndsTheTable) {
  DocRoot doc("<table><tr><td>a</caption>b");
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(GridText(*t), "a");
  EXPECT_EQ(ContentText(*doc.Body()->Content), "[table] b");
}

// ---------------------------------------------------------------- captions

TEST(TableCaption, OnTopByDefault) {
  DocRoot doc("<table id=T><caption>c</caption><tr><td>a</table>");
  auto* pair = dynamic_cast<html::TTableAndCaptionBlock*>(doc.Body()->Content->Section(0));
  ASSERT_NE(pair, nullptr) << doc.Structure();
  EXPECT_TRUE(pair->TopCaption);
  ASSERT_EQ(pair->Content->Count(), 2);
  auto* caption = dynamic_cast<html::TBlock*>(pair->Content->Section(0));
  auto* tb = dynamic_cast<html::TTableBlock*>(pair->Content->Section(1));
  ASSERT_NE(caption, nullptr);
  ASSERT_NE(tb, nullptr);
  EXPECT_EQ(pair->CaptionBlock, caption);
  EXPECT_EQ(pair->TableBlock, tb);
  EXPECT_TRUE(tb->HasCaption);
  EXPECT_EQ(tb->ParentCell, pair->Content.get());
  EXPECT_EQ(ContentText(*caption->Content), "c");
  EXPECT_EQ(GridText(*tb->Table), "a");
  // The pair is the one block that carries the table's name.
  EXPECT_EQ(doc.root.IDNames.Find("T"), pair);
}

TEST(TableCaption, BottomComesAfterTheTable) {
  DocRoot doc("<table><tr><td>a<caption align=BOTTOM>c</caption></table>");
  auto* pair = dynamic_cast<html::TTableAndCaptionBlock*>(doc.Body()->Content->Section(0));
  ASSERT_NE(pair, nullptr) << doc.Structure();
  EXPECT_FALSE(pair->TopCaption);
  ASSERT_EQ(pair->Content->Count(), 2);
  EXPECT_NE(dynamic_cast<html::TTableBlock*>(pair->Content->Section(0)), nullptr);
  EXPECT_EQ(pair->Content->Section(1), pair->CaptionBlock);
  EXPECT_EQ(GridText(*pair->TableBlock->Table), "a");
}

TEST(TableCaption, SecondCaptionAddsToTheFirst) {
  DocRoot doc("<table><caption>one</caption><caption>two</caption><tr><td>a</table>");
  auto* pair = dynamic_cast<html::TTableAndCaptionBlock*>(doc.Body()->Content->Section(0));
  ASSERT_NE(pair, nullptr) << doc.Structure();
  ASSERT_NE(pair->CaptionBlock, nullptr);
  EXPECT_EQ(ContentText(*pair->CaptionBlock->Content), "one two");
}

TEST(TableCaption, WithoutCaptionTheNameMarksTheTableBlock) {
  DocRoot doc("<table id=Items><tr><td>a</table>");
  auto* tb = dynamic_cast<html::TTableBlock*>(doc.Body()->Content->Section(0));
  ASSERT_NE(tb, nullptr) << doc.Structure();
  EXPECT_FALSE(tb->HasCaption);
  EXPECT_EQ(doc.root.IDNames.Find("items"), tb);
}

// ---------------------------------------------------------------- alignment

TEST(TableAlign, HeaderCellsCentredDataCellsLeft) {
  for (const char* html : {"<table><tr><th>h<td>d</table>", "<div align=right><table><tr><th>h<td>d</table></div>"}) {
    DocRoot doc(html);
    ThtmlTable* t = OnlyTable(doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(CellJustify(CellAt(*t, 0, 0)), 2) << html;
    EXPECT_EQ(CellJustify(CellAt(*t, 0, 1)), 1) << html;
  }
}

TEST(TableAlign, TableTakesTheJustificationAroundIt) {
  DocRoot doc("<div align=right><table><tr><td>d</table></div><center><table><tr><td>e</table></center>");
  std::vector<ThtmlTable*> tables = FindTables(doc.root);
  ASSERT_EQ(tables.size(), 2u);
  // The blocks are found through the document: the one holding each table.
  std::vector<html::TTableBlock*> blocks;
  std::function<void(const html::TCellBasic&)> walk = [&](const html::TCellBasic& cell) {
    for (int i = 0; i < cell.Count(); ++i) {
      if (auto* tb = dynamic_cast<html::TTableBlock*>(cell.Section(i)))
        blocks.push_back(tb);
      else if (auto* b = dynamic_cast<html::TBlock*>(cell.Section(i)); b && b->Content)
        walk(*b->Content);
    }
  };
  walk(doc.root);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0]->Justify, 3);
  EXPECT_EQ(blocks[1]->Justify, 2);
}

TEST(TableAlign, ColumnDescriptionsAlignTheirColumn) {
  DocRoot doc(
      "<table><col align=right><tr><td>a<td>b<tr><td align=center>c<td>d<tr><td style=\"text-align:left\">e"
      "</table>");
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(CellJustify(CellAt(*t, 0, 0)), 3);
  EXPECT_EQ(CellJustify(CellAt(*t, 0, 1)), 1);
  EXPECT_EQ(CellJustify(CellAt(*t, 1, 0)), 2);  // its own ALIGN
  EXPECT_EQ(CellJustify(CellAt(*t, 1, 1)), 1);
  EXPECT_EQ(CellJustify(CellAt(*t, 2, 0)), 1);  // its own style
}

TEST(TableAlign, VerticalAlignmentOfRowsCellsAndColumns) {
  DocRoot doc(
      "<table><col><col valign=bottom><tr valign=TOP><td>a<td>b<td valign=bottom>c<td valign=baseline>d"
      "<td valign=middle>e<td valign=nonsense>f<tr><td>g</table>");
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  const html::AlignKind expected[] = {html::AlignTop,    html::AlignBottom, html::AlignBottom,
                                      html::AlignTop,    html::AlignMiddle, html::AlignTop};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(CellAt(*t, 0, i)->VertAlign, expected[i]) << i;
  // A row without VALIGN: the middle.
  EXPECT_EQ(CellAt(*t, 1, 0)->VertAlign, html::AlignMiddle);
}

// A column's VALIGN is for cells without their own, as its ALIGN is.
TEST(TableAlign, ACellsOwnVerticalAlignmentWinsOverItsColumns) {
  DocRoot doc("<table><col valign=bottom><col valign=bottom><tr><td valign=top>a<td>b<td>c</table>");
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(CellAt(*t, 0, 0)->VertAlign, html::AlignTop);
  EXPECT_EQ(CellAt(*t, 0, 1)->VertAlign, html::AlignBottom);
  EXPECT_EQ(CellAt(*t, 0, 2)->VertAlign, html::AlignMiddle);  // no column description
}

// The rows of a table are numbered in reading order for the columns they
// take, footer rows included: f1 takes the first column of both footer
// rows, so f3 starts in the second column and is centred.
TEST(TableAlign, FooterRowsNumberedInReadingOrder) {
  DocRoot doc(
      "<table><col align=right><col align=center><tfoot><tr><td rowspan=2>f1<td>f2<tr><td>f3</tfoot>"
      "<tr><td>b</table>");
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(GridText(*t), "b | f1 f2 | f3");
  EXPECT_EQ(CellJustify(CellAt(*t, 1, 0)), 3);
  EXPECT_EQ(CellJustify(CellAt(*t, 1, 1)), 2);
  EXPECT_EQ(CellJustify(CellAt(*t, 2, 0)), 2);
  // The body row read after them starts afresh in the first column.
  EXPECT_EQ(CellJustify(CellAt(*t, 0, 0)), 3);
}

// Empty rows count as rows without taking columns.
TEST(TableAlign, RowsWithoutCellsBeforeACell) {
  DocRoot doc("<table><col align=right><tr></tr><tr></tr><tr><td>a<td>b</table>");
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(GridText(*t), " |  | a b");
  EXPECT_EQ(CellJustify(CellAt(*t, 2, 0)), 3);
  EXPECT_EQ(CellJustify(CellAt(*t, 2, 1)), 1);
}

// A span runs on past the last column description: the table's columns do
// not end where their descriptions do (a total row spanning the columns of
// a table with one described column keeps its span).
TEST(TableColumns, OneDescriptionDoesNotCutSpans) {
  DocRoot doc("<table><col align=right><tr><td colspan=3>total<tr><td>a<td>b<td>c</table>");
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(CellAt(*t, 0, 0)->ColsSpanned, 3);
  t->PrepareGrid();
  EXPECT_EQ(GridText(*t, true), "total(3x1) . . | a b c");
}

// A span that meets a column taken by a row span from above is cut there.
TEST(TableColumns, SpanCutWhereAColumnIsTaken) {
  DocRoot doc("<table><col><col><col><tr><td>a<td rowspan=2>b<td>c<tr><td colspan=3>d</table>");
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(CellAt(*t, 1, 0)->ColsSpanned, 1);
  t->PrepareGrid();
  EXPECT_EQ(GridText(*t, true), "a b(1x2) c | d .");
}

TEST(TableColumns, WidthsFromDescriptions) {
  DocRoot doc(
      "<table><colgroup align=center width=50><col><col width=20%><col width=0%></colgroup><col span=2 width=30>"
      "<tr><td>a<td>b<td>c<td>d<td>e<td>f</table>");
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->ColumnSpecs, nullptr);
  ASSERT_EQ(t->ColumnSpecs->Count(), 5u);
  EXPECT_EQ(CellJustify(CellAt(*t, 0, 0)), 2);
  EXPECT_EQ(CellJustify(CellAt(*t, 0, 1)), 2);
  EXPECT_EQ(CellJustify(CellAt(*t, 0, 3)), 1);
  t->PrepareGrid();
  EXPECT_EQ(t->ColumnSpecs, nullptr);
  const int amounts[] = {50, 200, 50, 30, 30, 0};
  const bool percent[] = {false, true, false, false, false, false};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(CellAt(*t, 0, i)->WidthAmount, amounts[i]) << i;
    EXPECT_EQ(CellAt(*t, 0, i)->WidthIsPercent, percent[i]) << i;
  }
  EXPECT_TRUE(t->HasFixedCellWidth);
}

TEST(TableColumns, SpanRepeatsAtMostAHundredTimes) {
  DocRoot doc("<table><col span=5000><tr><td>a</table>");
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->ColumnSpecs, nullptr);
  EXPECT_EQ(t->ColumnSpecs->Count(), 100u);
}

TEST(TableColumns, GroupWithoutColumnsDescribesNone) {
  DocRoot doc("<table><colgroup width=40></colgroup><tr><td>a</table>");
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ColumnSpecs, nullptr);
}

// The taken columns of three described columns.
TEST(CellManager, TakesColumnsDownward) {
  DocRoot doc("<table><col><col><col></table>");
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->ColumnSpecs, nullptr);
  html::TCellManager m(*t);
  auto cell = [](int cols, int rows) {
    auto c = std::make_unique<html::TCellObj>(nullptr, nullptr, nullptr, html::AlignTop);
    c->ColsSpanned = cols;
    c->RowsSpanned = rows;
    return c;
  };
  EXPECT_EQ(m.FindColNum(0), 0);
  auto a = cell(2, 2);
  m.AddCell(0, *a);
  EXPECT_EQ(a->ColsSpanned, 2);
  EXPECT_EQ(m.FindColNum(0), 2);
  // Past the last description: the span stays.
  auto b = cell(5, 1);
  m.AddCell(0, *b);
  EXPECT_EQ(b->ColsSpanned, 5);
  EXPECT_EQ(m.FindColNum(0), -1);
  EXPECT_EQ(m.FindColNum(1), 2);
  // Rows never seen have every column free.
  EXPECT_EQ(m.FindColNum(7), 0);
  // Meeting a column taken from above cuts the span there.
  auto p = cell(1, 1);
  auto q = cell(1, 2);
  m.AddCell(10, *p);
  m.AddCell(10, *q);
  auto r = cell(3, 1);
  m.AddCell(11, *r);
  EXPECT_EQ(r->ColsSpanned, 1);
  EXPECT_EQ(m.FindColNum(11), 2);
  // A row with no free column takes nothing.
  auto full = cell(3, 1);
  m.AddCell(20, *full);
  auto none = cell(2, 4);
  m.AddCell(20, *none);
  EXPECT_EQ(none->ColsSpanned, 2);
  EXPECT_EQ(m.FindColNum(21), 0);
}

// ---------------------------------------------------------------- cells

TEST(TableCells, NowrapUnlessAPixelWidth) {
  struct Case {
    const char* html;
    char flag;
  } cases[] = {
      {"<table><tr><td nowrap>a b</table>", html::kBreakNo},
      {"<table><tr><td nowrap width=100>a b</table>", html::kBreakYes},
      {"<table><tr><td nowrap width=50%>a b</table>", html::kBreakNo},
      {"<table><tr><td>a b</table>", html::kBreakYes},
  };
  for (const Case& c : cases) {
    DocRoot doc(c.html);
    ThtmlTable* t = OnlyTable(doc);
    ASSERT_NE(t, nullptr) << c.html;
    auto* s = dynamic_cast<html::TSection*>(CellAt(*t, 0, 0)->Content->Section(0));
    ASSERT_NE(s, nullptr) << c.html;
    ASSERT_GE(s->BreakFlags.size(), 3u);
    EXPECT_EQ(s->BreakFlags[1], c.flag) << c.html;
  }
}

TEST(TableCells, RowGroupValuesReachTheRows) {
  DocRoot doc("<table><thead style=\"background-color:#ff0000\"><tr><td>h</thead><tr><td>b</table>");
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->RowList[0]->HasBackColor);
  EXPECT_EQ(plat::ColorToRGB(t->RowList[0]->BackColor), plat::ColorToRGB(plat::clRed));
  EXPECT_FALSE(t->RowList[1]->HasBackColor);
}

// After the table the reader is as before it: NOBR and list levels apply
// again, and the elements of the table are closed.
TEST(TableCells, ReaderStateRestored) {
  DocRoot doc("<nobr>x<table><tr><td>a b</table>y z</nobr>");
  html::TBlockCell& c = *doc.Body()->Content;
  ASSERT_GE(c.Count(), 3) << doc.Structure();
  auto* after = dynamic_cast<html::TSection*>(c.Section(2));
  ASSERT_NE(after, nullptr) << doc.Structure();
  ASSERT_GE(after->BreakFlags.size(), 2u);
  EXPECT_EQ(after->BreakFlags[1], html::kBreakNo);
  ThtmlTable* t = OnlyTable(doc);
  auto* inCell = dynamic_cast<html::TSection*>(CellAt(*t, 0, 0)->Content->Section(0));
  ASSERT_NE(inCell, nullptr);
  EXPECT_EQ(inCell->BreakFlags[1], html::kBreakYes);
}

// ---------------------------------------------------------------- nesting

TEST(TableNesting, EleventhTableIsNotMade) {
  std::string html;
  for (int i = 0; i < 11; ++i) html += "<table><tr><td>";
  html += "x";
  for (int i = 0; i < 11; ++i) html += "</table>";
  html += "<table><tr><td>y</table>";
  DocRoot doc(html);
  std::vector<ThtmlTable*> tables = FindTables(doc.root);
  ASSERT_EQ(tables.size(), 11u);
  // The tenth holds the eleventh's row as a row of its own.
  EXPECT_EQ(GridText(*tables[9]), "_ | x");
  EXPECT_EQ(GridText(*tables[10]), "y");
  // The last table is a top-level one.
  EXPECT_EQ(ContentText(*doc.Body()->Content), "[table] [table]");
}

TEST(TableNesting, ThousandsOfNestedTablesReadCleanly) {
  const int n = testing_support::kSanitizerBuild ? 2000 : 10000;
  for (const char* unit : {"<table>", "<table><tr><td>"}) {
    std::string html;
    html.reserve(static_cast<size_t>(n) * 16 + 8);
    for (int i = 0; i < n; ++i) html += unit;
    html += "end";
    DocRoot doc(html);
    std::vector<ThtmlTable*> tables = FindTables(doc.root);
    EXPECT_EQ(tables.size(), 10u) << unit;
    for (ThtmlTable* t : tables) t->PrepareGrid();
  }
}

// ---------------------------------------------------------------- failures

// A reading that fails inside a cell keeps the table as far as it was read.
TEST(TableFailure, PartialTableStaysInTheDocument) {
  struct Case {
    const char* html;
    std::vector<const char*> grids;  // outer tables first
    const char* groups;
  } cases[] = {
      {"<table><tr><td>a<td>b<meta name=x>c</table>", {"a b"}, "1"},
      {"<table><tfoot><tr><td>f<meta name=x>", {"f"}, "2"},
      {"<table><tr><td>a<table><tr><td>in<meta name=x></table>b</table>", {"a [table]", "in"}, "1"},
      {"<table><caption>c<meta name=x></caption><tr><td>a</table>", {""}, ""},
  };
  for (const Case& c : cases) {
    DocRoot doc;
    html::TMetaHandler meta = [](const std::string&, const std::string&, const std::string&) {
      throw std::runtime_error("stop");
    };
    doc.info = html::ParseDocument(c.html, doc.root, {}, meta, {}, {});
    std::vector<ThtmlTable*> tables = FindTables(doc.root);
    ASSERT_EQ(tables.size(), c.grids.size()) << c.html;
    for (size_t i = 0; i < tables.size(); ++i) EXPECT_EQ(GridText(*tables[i]), c.grids[i]) << c.html;
    EXPECT_EQ(RowGroups(*tables[0]), c.groups) << c.html;
    // The tables are in the body.
    EXPECT_NE(ContentText(*doc.Body()->Content).find("[table]"), std::string::npos) << c.html;
  }
}

// ---------------------------------------------------------------- size

TEST(TableSize, ManyCellsReadAndPrepare) {
  const int rows = testing_support::kSanitizerBuild ? 100 : 1000;
  const int columns = 20;
  std::string html = "<table>";
  for (int r = 0; r < rows; ++r) {
    html += "<tr>";
    for (int c = 0; c < columns; ++c) html += "<td>x";
  }
  html += "</table>";
  DocRoot doc(html);
  ThtmlTable* t = OnlyTable(doc);
  ASSERT_NE(t, nullptr);
  t->PrepareGrid();
  EXPECT_EQ(t->RowCount(), rows);
  EXPECT_EQ(t->ColumnCount, columns);
  size_t entries = 0;
  for (const auto& row : t->RowList) entries += row->Count();
  EXPECT_EQ(entries, static_cast<size_t>(rows) * columns);
}

}  // namespace
}  // namespace reader_test
