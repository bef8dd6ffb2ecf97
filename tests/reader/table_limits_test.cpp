// Hostile tables read, laid out and painted whole: thousands of columns,
// tens of thousands of cells, spans of 2^31 - 1 and thousands of nested
// tables end in a picture that still shows what the document put where.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <memory>

#include "platform/bitmap.h"
#include "support/url_target.h"
#include "tests/reader/doc_picture.h"
#include "tests/reader/table_fixture.h"
#include "tests/sanitizer_build.h"

namespace {

using namespace reader_test;
using doc_picture::CountColor;
using testing_support::kSanitizerBuild;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr plat::TColor kRed = plat::clRed;
constexpr plat::TColor kGreen = plat::clLime;

struct LaidOut {
  DocRoot doc;
  plat::TBitmap window{kWidth, kHeight};
  int height = 0;

  explicit LaidOut(const std::string& html) : doc(html) {
    int index = 0, maxWidth = 0;
    height = doc.root.LayoutCell(window.Canvas(), 0, index, maxWidth, kHeight, kHeight, kWidth);
  }
  // The window's picture with document row `top` at its top.
  const plat::TBitmap& PaintAt(int top) {
    doc.root.ScrollTop = top;
    const plat::TRect clip{0, 0, kWidth, kHeight};
    window.Canvas().FillRect(clip, plat::clWhite);
    doc.root.PaintCell(window.Canvas(), clip, kHeight, 0, 0, 0, 0);
    return window;
  }
};

TEST(TableLimits, ThousandsOfColumns) {
  // Past the column limit in the full build: the cells beyond it go.
  const int columns = kSanitizerBuild ? 2000 : html::kMaxTableColumns + 5;
  const int kept = std::min(columns + 1, html::kMaxTableColumns);
  std::string html = "<table cellspacing=0><tr><td bgcolor=#ff0000>first";
  for (int i = 0; i < columns; ++i) html += "<td>x";
  LaidOut t(html + "</table>");
  auto tables = FindTables(*t.doc.Body()->Content);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0]->ColumnCount, kept);
  EXPECT_EQ(tables[0]->ColWidths.size(), static_cast<size_t>(kept));
  // Every column is at least as wide as its "x": the table runs far past
  // the window, and its first cell is still painted at the left.
  EXPECT_GT(tables[0]->TotalWidth, kept);
  EXPECT_GT(CountColor(t.PaintAt(0), {0, 0, 100, 60}, kRed), 20);
}

TEST(TableLimits, TensOfThousandsOfCells) {
  const int rows = kSanitizerBuild ? 100 : 400, columns = 50;
  std::string html = "<table cellspacing=1>";
  for (int r = 0; r < rows; ++r) {
    html += "<tr>";
    for (int c = 0; c < columns; ++c) html += (r == rows - 1 && c == 0) ? "<td bgcolor=#00ff00>end" : "<td>7";
  }
  LaidOut t(html + "</table>");
  auto tables = FindTables(*t.doc.Body()->Content);
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_EQ(tables[0]->RowCount(), rows);
  // Every row holds a line of text: the table is at least that tall.
  EXPECT_GE(t.height, rows * 10);
  // The last row is painted when the window shows the document's end.
  EXPECT_GT(CountColor(t.PaintAt(t.height - kHeight), {0, 0, kWidth, kHeight}, kGreen), 20);
  EXPECT_EQ(CountColor(t.PaintAt(0), {0, 0, kWidth, kHeight}, kGreen), 0);
}

TEST(TableLimits, SpansOfTheLargestNumber) {
  LaidOut t(
      "<table cellspacing=0><tr><td colspan=2147483647 rowspan=2147483647 bgcolor=#ff0000>a<td>b"
      "<tr><td>c<tr><td colspan=-5 rowspan=-1>d</table>");
  auto tables = FindTables(*t.doc.Body()->Content);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0]->RowCount(), 3);
  // The spans are cut to the grid: nothing is wider than the window.
  EXPECT_LE(tables[0]->TotalWidth, kWidth);
  EXPECT_GT(CountColor(t.PaintAt(0), {0, 0, kWidth, kHeight}, kRed), 20);
}

TEST(TableLimits, ThousandsOfNestedTables) {
  const int depth = kSanitizerBuild ? 2000 : 10000;
  std::string html;
  for (int i = 0; i < depth; ++i) html += "<table><tr><td>";
  LaidOut t(html + "<font color=#ff0000>deep</font>");
  // Tables nest ten deep; the deeper tables' rows and cells become rows
  // of the tenth, so the text ends up in its last row, at the bottom.
  const auto tables = FindTables(*t.doc.Body()->Content);
  ASSERT_EQ(tables.size(), 10u);
  EXPECT_EQ(tables[9]->RowCount(), depth - 9);
  EXPECT_GT(CountColor(t.PaintAt(std::max(0, t.height - kHeight)), {0, 0, kWidth, kHeight}, kRed), 5);
}

// Many small tables whose spans would each fill a grid of 999 columns by
// 65534 rows: placeholders beyond a few per real cell come from one
// allowance for the whole document, not one per table.
TEST(TableLimits, SpanningTablesShareOnePlaceholderAllowance) {
  std::string html;
  for (int i = 0; i < 100; ++i) {
    html += "<table><tr><td colspan=999 rowspan=65534>x<td>y";
    for (int r = 0; r < 20; ++r) html += "<tr>";
    html += "</table>";
  }
  LaidOut t(html);
  const auto tables = FindTables(*t.doc.Body()->Content);
  ASSERT_EQ(tables.size(), 100u);
  int64_t placeholders = 0, cells = 0;
  for (const html::ThtmlTable* table : tables)
    for (const auto& row : table->RowList)
      for (const auto& e : *row)
        if (e) ++(e->IsPlaceholder() ? placeholders : cells);
  EXPECT_EQ(cells, 200);
  EXPECT_LE(placeholders, html::kFreePlaceholders + 4 * cells);
  EXPECT_GT(placeholders, 0);
}

// Hit tests of a table of many rows look only at the rows near the point,
// and still find a cell that spans down to it from a row above.
TEST(TableLimits, HitTestsInALongTableFindSpanningCells) {
  std::string html = "<table cellspacing=0>";
  for (int r = 0; r < 200; ++r) {
    const std::string n = std::to_string(r);
    if (r == 51 || r == 52)
      html += "<tr><td title=s" + n + ">y";
    else
      html += "<tr><td title=r" + n + (r == 50 ? " rowspan=3" : "") + ">x" + n + "<td title=s" + n + ">y";
  }
  LaidOut t(html + "</table>");
  auto tables = FindTables(*t.doc.Body()->Content);
  ASSERT_EQ(tables.size(), 1u);
  html::ThtmlTable& table = *tables[0];
  ASSERT_EQ(table.RowCount(), 200);
  auto rowTop = [&](int row) {
    int64_t y = table.ContentTop;
    for (int i = 0; i < row; ++i) y += table.RowHeights[static_cast<size_t>(i)];
    return static_cast<int>(y);
  };
  auto titleAt = [&](int x, int y) {
    std::string title;
    html::TFormControlObj* control = nullptr;
    std::unique_ptr<html::TUrlTarget> target;
    const int flags = table.LinkAt(t.window.Canvas(), x, title, control, target, y);
    return (flags & html::kHitTitle) ? title : std::string("-");
  };
  const int secondColumn = table.PaintX + table.ColWidths[0] + 2;
  const struct {
    int row;
    int x;
    const char* title;
  } cases[] = {{0, 2, "r0"},    {49, 2, "r49"}, {50, 2, "r50"},   {51, 2, "r50"},
               {52, 2, "r50"},  {53, 2, "r53"}, {199, 2, "r199"}, {51, secondColumn, "s51"},
               {52, secondColumn, "s52"}};
  for (const auto& c : cases) {
    const int y = rowTop(c.row) + table.RowHeights[static_cast<size_t>(c.row)] / 2;
    t.PaintAt(std::max(0, y - kHeight / 2));  // cells keep where they were drawn
    EXPECT_EQ(titleAt(table.PaintX + c.x, y), c.title) << "row " << c.row;
  }
}

// Past the document's cell allowance the rest of each table's markup is
// passed over (tables inside it too); what follows the tables is read, and
// the next document has the whole allowance again.
TEST(TableLimits, CellsPastTheDocumentAllowanceArePassedOver) {
  const std::string html =
      "<table><tr><td>a<td>b<td>c<tr><td>d<td>e<td>f<table><tr><td>g</table>i</table>"
      "<p><font color=#ff0000>after</font><table><tr><td>h</table>";
  DocRoot doc;
  doc.root.CellAllowance = 5;
  doc.Read(html);
  auto tables = FindTables(*doc.Body()->Content);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(GridText(*tables[0]), "a b c | d e");
  EXPECT_EQ(tables[1]->RowCount(), 1);
  EXPECT_EQ(GridText(*tables[1]), "");
  plat::TBitmap window(kWidth, kHeight);
  int index = 0, maxWidth = 0;
  doc.root.LayoutCell(window.Canvas(), 0, index, maxWidth, kHeight, kHeight, kWidth);
  window.Canvas().FillRect({0, 0, kWidth, kHeight}, plat::clWhite);
  doc.root.PaintCell(window.Canvas(), {0, 0, kWidth, kHeight}, kHeight, 0, 0, 0, 0);
  EXPECT_GT(CountColor(window, {0, 0, kWidth, kHeight}, kRed), 5);

  doc.root.Reset();
  doc.root.SetDefaults("Times New Roman", "Courier New", 10, 5, 1, true, false, plat::clWhite, plat::clBlue,
                       plat::clPurple, plat::clBlue, plat::clBlack, 12);
  doc.Read(html);
  tables = FindTables(*doc.Body()->Content);
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(GridText(*tables[0]), "a b c | d e f [table] i");
}

}  // namespace
