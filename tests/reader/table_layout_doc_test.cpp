// Tables read from documents and laid out: column widths, row heights and
// places. The cells hold blocks of a given width and height, so that every
// expected value is worked out from the markup: cells have padding 1 and
// spacing 2 unless the table says otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/list_item.h"
#include "layout/table_block.h"
#include "platform/bitmap.h"
#include "tests/reader/table_fixture.h"

namespace reader_test {
namespace {

using Ints = std::vector<int>;

// A block of w x h pixels.
std::string Box(int w, int h) {
  return "<div style=\"width:" + std::to_string(w) + "px;height:" + std::to_string(h) + "px\"></div>";
}

struct LaidOutDoc : DocRoot {
  explicit LaidOutDoc(const std::string& html, int width = 800) : DocRoot(html) {
    int index = 0, maxWidth = 0;
    root.LayoutCell(page.Canvas(), 0, index, maxWidth, 600, 600, width);
    tables = FindTables(root);
  }
  html::ThtmlTable& Table(size_t i = 0) { return *tables.at(i); }
  // The first section of a cell's content: here the box it holds.
  html::TSectionBase& BoxIn(size_t table, size_t row, size_t col) {
    return *tables.at(table)->RowList[row]->Entry(col)->Content->Section(0);
  }
  plat::TBitmap page{10, 10};
  std::vector<html::ThtmlTable*> tables;
};

TEST(TableLayoutDocTest, ColumnsOfFixedBoxes) {
  LaidOutDoc d("<table><tr><td>" + Box(100, 10) + "<td>" + Box(50, 30) + "</table>");
  ASSERT_EQ(d.tables.size(), 1u);
  // 100 + 2 padding + 2 spacing and 50 + 4: the table is exactly its
  // minimum, 158 + 2.
  EXPECT_EQ(d.Table().ColWidths, (Ints{104, 54}));
  EXPECT_EQ(d.Table().TotalWidth, 160);
  // Row: 30 + 2 + 2; the table adds 2.
  EXPECT_EQ(d.Table().RowHeights, (Ints{34}));
  EXPECT_EQ(d.Table().TotalHeight, 36);
}

TEST(TableLayoutDocTest, TableWidthSharedEquallyWithoutSlack) {
  LaidOutDoc d("<table width=400><tr><td>" + Box(100, 10) + "<td>" + Box(50, 30) + "</table>");
  // W = 398; the columns have no slack: 240 more, 120 each.
  EXPECT_EQ(d.Table().ColWidths, (Ints{224, 174}));
  EXPECT_EQ(d.Table().TotalWidth, 400);
}

TEST(TableLayoutDocTest, PercentageCell) {
  LaidOutDoc d("<table width=400><tr><td width=25%>" + Box(50, 10) + "<td>" + Box(50, 10) + "</table>");
  // 398 x 25% = 99.5 -> 100; the other column takes the remaining 244.
  EXPECT_EQ(d.Table().ColWidths, (Ints{100, 298}));
}

TEST(TableLayoutDocTest, PixelCellWidth) {
  LaidOutDoc d("<table><tr><td width=120>" + Box(50, 10) + "<td>" + Box(50, 10) + "</table>");
  // The 120 pixel cell: 120 + 2 + 2 both ways; the other 54. Everything
  // fits at its maximum.
  EXPECT_EQ(d.Table().ColWidths, (Ints{124, 54}));
}

TEST(TableLayoutDocTest, RowAndTableHeights) {
  {
    LaidOutDoc d("<table><tr height=50><td>" + Box(10, 10) + "</table>");
    // The row's height goes to its cell: max(10 + 2, 50) + 2.
    EXPECT_EQ(d.Table().RowHeights, (Ints{52}));
  }
  {
    LaidOutDoc d("<table height=200><tr><td>" + Box(10, 10) + "<tr><td>" + Box(10, 10) + "</table>");
    // 198 for the rows: 14 each and 170 shared, 85 each.
    EXPECT_EQ(d.Table().RowHeights, (Ints{99, 99}));
    EXPECT_EQ(d.Table().TotalHeight, 200);
  }
  {
    LaidOutDoc d("<table><tr><td rowspan=2>" + Box(10, 100) + "<td>" + Box(10, 10) + "<tr><td>" + Box(10, 30) +
                 "</table>");
    // 14 and 34; the spanning cell needs 104: 56 more, 28 each.
    EXPECT_EQ(d.Table().RowHeights, (Ints{42, 62}));
  }
}

TEST(TableLayoutDocTest, VerticalAlignment) {
  const std::string tall = "<td>" + Box(10, 30);
  struct Case {
    std::string valign;
    int shift;
  } cases[] = {{"", 10}, {" valign=middle", 10}, {" valign=top", 0}, {" valign=bottom", 20}};
  for (const Case& c : cases) {
    LaidOutDoc d("<table><tr><td" + c.valign + ">" + Box(10, 10) + tall + "</table>");
    // Row 34; free in the short cell 34 - 10 - 4 = 20. Rows are middle
    // aligned unless the cell says otherwise.
    const int top = d.Table().ContentTop;
    EXPECT_EQ(d.BoxIn(0, 0, 0).ContentTop, top + 3 + c.shift) << c.valign;
  }
}

TEST(TableLayoutDocTest, NoWrapCellKeepsItsTextOnOneLine) {
  LaidOutDoc d("<table><tr><td nowrap>one two three four<td>one two three four</table>");
  const html::ThtmlTable& t = d.Table();
  EXPECT_EQ(t.ColMinWidths[0], t.ColMaxWidths[0]);
  EXPECT_LT(t.ColMinWidths[1], t.ColMaxWidths[1]);
}

TEST(TableLayoutDocTest, NestedTables) {
  LaidOutDoc d("<table><tr><td><table><tr><td>" + Box(50, 10) + "</table></table>");
  ASSERT_EQ(d.tables.size(), 2u);
  // Inner: 50 + 4 -> table 56; outer cell 56 + 4 -> table 62.
  EXPECT_EQ(d.Table(1).ColWidths, (Ints{54}));
  EXPECT_EQ(d.Table(0).ColWidths, (Ints{60}));
  // Inner row 14, table 16; outer row 20, table 22.
  EXPECT_EQ(d.Table(1).TotalHeight, 16);
  EXPECT_EQ(d.Table(0).TotalHeight, 22);
  // The inner table sits below the outer spacing and padding, middle
  // aligned in a row that fits it exactly.
  EXPECT_EQ(d.Table(1).ContentTop, d.Table(0).ContentTop + 3);
  EXPECT_EQ(d.root.TableNesting, 0);
  EXPECT_FALSE(d.root.PlacingCells);
}

TEST(TableLayoutDocTest, CaptionWiderThanTheTableCentresIt) {
  LaidOutDoc d("<table><caption>" + Box(300, 20) + "</caption><tr><td>" + Box(50, 10) + "</table>");
  html::ThtmlTable& t = d.Table();
  auto* block = dynamic_cast<html::TTableBlock*>(t.OwnerBlock);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->HasCaption);
  EXPECT_EQ(block->ContentWidth, 56);
  // (300 - 56) div 2.
  EXPECT_EQ(block->BoxValues[html::piMarginLeft], 122);
}

TEST(TableLayoutDocTest, ReceiptTable) {
  LaidOutDoc d(
      "<table cellspacing=0 cellpadding=3 width=300>"
      "<tr bgcolor=#203060><td>" + Box(100, 10) + "<td>" + Box(40, 10) + "</tr>"
      "<tr><td>" + Box(120, 10) + "<td align=right>" + Box(40, 10) + "</tr>"
      "<tr><td colspan=2>" + Box(60, 10) + "</tr></table>");
  html::ThtmlTable& t = d.Table();
  // Minima 126 and 46 (padding 6, no spacing); 300 given: 128 more, no
  // slack: 64 each.
  EXPECT_EQ(t.ColWidths, (Ints{190, 110}));
  EXPECT_EQ(t.RowHeights, (Ints{16, 16, 16}));
  EXPECT_EQ(t.RowList[2]->Entry(0)->BoxWidth, 300);
}

// A list item whose first content is a table: its first line is the
// table's bottom; the text inside the table does not answer for it.
TEST(TableLayoutDocTest, ListItemStartingWithATable) {
  LaidOutDoc d("<ul><li><table><tr><td>one<br>two<br>three</table>after</ul>");
  auto* list = dynamic_cast<html::TBlock*>(d.Body()->Content->Section(0));
  ASSERT_NE(list, nullptr);
  auto* item = dynamic_cast<html::TBlockLI*>(list->Content->Section(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->FirstLineY, d.Table().ContentBottom);
  EXPECT_EQ(d.root.FirstBaselineRequest, nullptr);
}

// Ten thousand columns, and a cell across a thousand of them: widths are
// worked out once per column and once per spanning cell.
TEST(TableLayoutDocTest, TenThousandColumns) {
  std::string doc = "<table cellspacing=0 cellpadding=0><tr>";
  for (int i = 0; i < 10000; ++i) doc += "<td>" + Box(3, 1);
  doc += "<tr><td colspan=1000>" + Box(5000, 1) + "</table>";
  LaidOutDoc d(doc);
  html::ThtmlTable& t = d.Table();
  ASSERT_EQ(t.ColumnCount, 10000);
  // The spanning cell's 5000 over the first thousand columns of 3: 5 each.
  EXPECT_EQ(t.ColWidths[0], 5);
  EXPECT_EQ(t.ColWidths[999], 5);
  EXPECT_EQ(t.ColWidths[1000], 3);
  EXPECT_EQ(t.TotalWidth, 5000 + 9000 * 3);
}

}  // namespace
}  // namespace reader_test
