// Whole documents with tables, read, laid out and painted by the viewer,
// held against pictures worked out from the table rules and the fonts'
// metrics: each column is as wide as its widest text plus the cell's
// paddings, borders and the cell spacing; each row as high as its line
// plus the same vertically; a cell's box starts one cell spacing into its
// column and row; a bordered table has a raised frame round it and a sunken
// one-pixel frame round every cell with content.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "layout/table.h"
#include "platform/png.h"
#include "tests/reader/doc_fixture.h"
#include "tests/reader/doc_picture.h"

using namespace doc_picture;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 220;

enum class Align { Left, Center, Right };

struct CellText {
  std::u16string text;  // empty: an empty cell
  int span = 1;
  Align align = Align::Left;
  plat::TColor fill = plat::NoColor;
  bool bold = false;
  // Instead of text: content of this size that `nested` draws with its
  // top left corner at the given point.
  int boxW = 0, boxH = 0;
  std::function<void(plat::TBitmap&, int, int)> nested{};
};
using Row = std::vector<CellText>;

// The table's markup settings.
struct Frame {
  int border = 0;   // BORDER
  int spacing = 2;  // CELLSPACING (-1: collapse)
  int padding = 1;  // CELLPADDING
  // Every cell styled "border: 1px solid" in this colour (NoColor: none).
  plat::TColor cellBorderColor = plat::NoColor;
};

// The 3-D colours on a white document: silver for light, the button
// shadow for dark.
const plat::TColor kLight = plat::clSilver;
const plat::TColor kDark = plat::clBtnShadow;

void FillRect(plat::TBitmap& b, int l, int t, int r, int bt, plat::TColor c) { b.Canvas().FillRect({l, t, r, bt}, c); }
// A one-pixel frame, right and bottom exclusive: `first` on the top row and
// left column, `second` on the bottom row and right column.
void Frame1(plat::TBitmap& b, int l, int t, int r, int bt, plat::TColor first, plat::TColor second) {
  FillRect(b, l, t, r, t + 1, first);
  FillRect(b, l, t, l + 1, bt, first);
  FillRect(b, l, bt - 1, r, bt, second);
  FillRect(b, r - 1, t + 1, r, bt, second);
}

struct Expected {
  plat::TBitmap picture;
  int tableRight = 0, tableBottom = 0;  // of the table block's border box
};

// The picture of a table of text cells with its block's top left corner at
// (left, top): columns at their widest text, no wrapping, single lines.
Expected PictureOfTable(const std::vector<Row>& rows, const Frame& f, int left0 = kBodyLeft, int top0 = kBodyTop,
                        plat::TColor tableFill = plat::NoColor) {
  const int g = f.spacing;
  const bool styled = f.cellBorderColor != plat::NoColor;
  const int cellBorder = f.border > 0 || styled ? 1 : 0;
  const int extra = 2 * f.padding + 2 * cellBorder;  // HorzExtra, VertExtra
  const plat::TFont plain = Serif(12), bold = Serif(12, true);
  auto fontOf = [&](const CellText& c) { return c.bold ? bold : plain; };
  size_t cols = 0;
  for (const Row& r : rows) {
    size_t n = 0;
    for (const CellText& c : r) n += static_cast<size_t>(c.span);
    cols = std::max(cols, n);
  }
  // Column widths from the single-column cells (the spanning ones here are
  // narrower than their columns).
  std::vector<int> colW(cols, 0);
  for (const Row& r : rows) {
    size_t c = 0;
    for (const CellText& cell : r) {
      const int w = cell.nested ? cell.boxW : WidthOf(fontOf(cell), cell.text);
      if (cell.span == 1) colW[c] = std::max(colW[c], w + extra + g);
      c += static_cast<size_t>(cell.span);
    }
  }
  auto contentHeight = [&](const CellText& cell) {
    return cell.nested ? cell.boxH : cell.text.empty() ? 0 : MetricsOf(fontOf(cell)).height;
  };
  std::vector<int> rowH, rowContent;
  for (const Row& r : rows) {
    int h = 0;
    for (const CellText& cell : r) h = std::max(h, contentHeight(cell));
    rowContent.push_back(h);
    rowH.push_back(h + extra + g);
  }
  int totalW = g, totalH = g;
  for (int w : colW) totalW += w;
  for (int h : rowH) totalH += h;

  Expected e{Page(kWidth, kHeight)};
  plat::TBitmap& b = e.picture;
  // The table block: a frame BORDER wide round the table.
  const int fw = f.border;
  const int x0 = left0 + fw, y0 = top0 + fw;
  e.tableRight = x0 + totalW + fw;
  e.tableBottom = y0 + totalH + fw;
  // The table block's own background fills its padding box: the table.
  if (tableFill != plat::NoColor) FillRect(b, x0, y0, x0 + totalW, y0 + totalH, tableFill);
  int y = y0;
  for (size_t ri = 0; ri < rows.size(); ++ri) {
    int x = x0;
    size_t c = 0;
    for (const CellText& cell : rows[ri]) {
      int bw = 0;
      for (int k = 0; k < cell.span; ++k) bw += colW[c + static_cast<size_t>(k)];
      const int bh = rowH[ri];
      const int left = x + g, top = y + g, right = x + bw, bottom = g >= 0 ? y + bh : y + g + bh;
      // The padding box, and the colour under it (in a bordered table from
      // a pixel left of it and above it).
      const int pl = left + cellBorder, pt = top + cellBorder, pr = right - cellBorder, pb = bottom - cellBorder;
      // A styled border: the colour reaches a pixel under the right and
      // bottom borders instead.
      if (cell.fill != plat::NoColor && styled) FillRect(b, pl, pt, pr + 1, pb + 1, cell.fill);
      if (cell.fill != plat::NoColor && !styled) FillRect(b, pl - cellBorder, pt - cellBorder, pr, pb, cell.fill);
      if (!cell.text.empty() || cell.nested) {
        // Cells are middle-aligned: the content moves down by half of
        // what its row leaves free.
        const int shift = (rowContent[ri] - contentHeight(cell)) / 2;
        const int cx = left + cellBorder + f.padding, cy = pt + f.padding + shift, cw = bw - extra - g;
        if (cell.nested) {
          cell.nested(b, cx, cy);
        } else {
          const plat::TFont font = fontOf(cell);
          const int tw = WidthOf(font, cell.text);
          const int tx =
              cell.align == Align::Left ? cx : cell.align == Align::Right ? cx + cw - tw : cx + (cw - tw) / 2;
          DrawText(b, font, kInk, tx, cy + MetricsOf(font).baseline, cell.text);
        }
        if (f.border > 0 && !styled) Frame1(b, left, top, x + bw, y + bh, kDark, kLight);
      }
      // A styled cell draws its border, content or not: one line round the box.
      if (styled) Frame1(b, left, top, x + bw, y + bh, f.cellBorderColor, f.cellBorderColor);
      x += bw;
      c += static_cast<size_t>(cell.span);
    }
    y += rowH[ri];
  }
  // The block's frame goes on last, over cells that reach under it.
  if (fw == 1) Frame1(b, left0, top0, e.tableRight, e.tableBottom, kLight, kDark);
  return e;
}

std::string Markup(const std::vector<Row>& rows, const Frame& f, const std::string& extraTableAttrs = "") {
  std::string s = "<table border=" + std::to_string(f.border) + " cellspacing=" + std::to_string(f.spacing) +
                  " cellpadding=" + std::to_string(f.padding) + extraTableAttrs + ">";
  auto utf8 = [](const std::u16string& t) { return std::string(t.begin(), t.end()); };
  for (const Row& r : rows) {
    s += "<tr>";
    for (const CellText& c : r) {
      s += c.bold ? "<th" : "<td";
      if (c.span > 1) s += " colspan=" + std::to_string(c.span);
      if (c.align == Align::Right) s += " align=right";
      if (c.align == Align::Left && c.bold) s += " align=left";
      if (c.fill == plat::clYellow) s += " bgcolor=yellow";
      if (c.fill == plat::clAqua) s += " bgcolor=aqua";
      s += ">" + utf8(c.text);
    }
  }
  return s + "</table>";
}

void Save(const plat::TBitmap& b, const std::string& name) { plat::WritePng(b, "/tmp/" + name + ".png"); }

// The till's receipt: a coloured header row, amounts on the right, a total
// spanning both columns.
std::vector<Row> Receipt() {
  return {
      {{u"Item", 1, Align::Center, plat::clYellow, true}, {u"Amount", 1, Align::Center, plat::clYellow, true}},
      {{u"Coffee"}, {u"2.50", 1, Align::Right}},
      {{u"Cake"}, {u"13.00", 1, Align::Right}},
      {{u"Total 15.50", 2, Align::Right, plat::clAqua}},
  };
}

TEST(TablePixels, ReceiptInABorderedTable) {
  const Frame f{1, 2, 1};
  Snapshot snap(kWidth, kHeight);
  const plat::TBitmap got = snap.Paint(Markup(Receipt(), f));
  const Expected want = PictureOfTable(Receipt(), f);
  Save(got, "table_receipt_got");
  Save(want.picture, "table_receipt_want");
  EXPECT_EQ(FirstDifference(got, want.picture), "");
}

TEST(TablePixels, BorderSpacingAndPaddingCombinations) {
  // With and without BORDER, spacing -1 (collapsed), 0, 2 and 5, padding 0
  // and 3: cells without frames, frames overlapping, side by side and apart.
  const std::vector<Row> rows = {
      {{u"North", 1, Align::Left, plat::clAqua}, {u"South"}},
      {{u"East"}, {u"", 1, Align::Left, plat::clYellow}},
  };
  for (int border : {0, 1})
    for (int spacing : {-1, 0, 2, 5})
      for (int padding : {0, 3}) {
        const Frame f{border, spacing, padding};
        Snapshot snap(kWidth, kHeight);
        const plat::TBitmap got = snap.Paint(Markup(rows, f));
        const Expected want = PictureOfTable(rows, f);
        const std::string diff = FirstDifference(got, want.picture);
        EXPECT_EQ(diff, "") << "border " << border << " spacing " << spacing << " padding " << padding;
        if (!diff.empty()) {
          Save(got, "table_combo_got");
          Save(want.picture, "table_combo_want");
        }
      }
}

TEST(TablePixels, BorderCollapseStyleIsSpacingMinusOne) {
  // "border-collapse: collapse" overrides CELLSPACING: the picture of
  // spacing -1.
  const std::vector<Row> rows = {
      {{u"Tea", 1, Align::Left, plat::clYellow}, {u"1.80", 1, Align::Right}},
      {{u"Scone"}, {u"2.20", 1, Align::Right, plat::clAqua}},
  };
  Snapshot snap(kWidth, kHeight);
  const plat::TBitmap got = snap.Paint(Markup(rows, {1, 4, 1}, " style=\"border-collapse: collapse\""));
  const Expected want = PictureOfTable(rows, {1, -1, 1});
  Save(got, "table_collapse_got");
  EXPECT_EQ(FirstDifference(got, want.picture), "");
}

TEST(TablePixels, CellRowAndTableColours) {
  // A cell's own colour, else its row's, else the table's; the table's
  // colour also fills the spacing between the cells.
  const Frame f{0, 3, 2};
  const std::vector<Row> rows = {
      {{u"Milk", 1, Align::Left, plat::clYellow}, {u"0.90", 1, Align::Left, plat::clLime}},
      {{u"Bread", 1, Align::Left, plat::clAqua}, {u"1.10", 1, Align::Left, plat::clAqua}},
  };
  Snapshot snap(kWidth, kHeight);
  const plat::TBitmap got = snap.Paint(
      "<table bgcolor=aqua cellspacing=3 cellpadding=2><tr bgcolor=yellow><td>Milk<td bgcolor=lime>0.90"
      "<tr><td>Bread<td>1.10</table>");
  const Expected want = PictureOfTable(rows, f, kBodyLeft, kBodyTop, plat::clAqua);
  Save(got, "table_colours_got");
  EXPECT_EQ(FirstDifference(got, want.picture), "");
}

TEST(TablePixels, TableInsideATableCell) {
  // The inner table is laid out and painted inside the outer cell's
  // content box; its own frame and cell frames are drawn in place.
  const Frame f{1, 2, 1};
  const std::vector<Row> inner = {{{u"In"}}};
  // The inner table alone gives its block's size.
  const Expected alone = PictureOfTable(inner, f, 0, 0);
  const int iw = alone.tableRight, ih = alone.tableBottom;
  CellText nested;
  nested.boxW = iw;
  nested.boxH = ih;
  nested.nested = [&](plat::TBitmap& b, int x, int y) {
    Expected in = PictureOfTable(inner, f, x, y);
    // Copy the inner table's pixels (its box) into the outer picture.
    b.Canvas().BitBlt(x, y, iw, ih, in.picture.Canvas(), x, y, plat::SRCCOPY);
  };
  const std::vector<Row> outer = {{nested, {u"Out"}}};
  Snapshot snap(kWidth, kHeight);
  const plat::TBitmap got = snap.Paint(
      "<table border=1 cellspacing=2 cellpadding=1><tr><td><table border=1 cellspacing=2 cellpadding=1>"
      "<tr><td>In</table><td>Out</table>");
  const Expected want = PictureOfTable(outer, f);
  Save(got, "table_nested_got");
  Save(want.picture, "table_nested_want");
  EXPECT_EQ(FirstDifference(got, want.picture), "");
}

TEST(TablePixels, CellsWithTheirOwnBorderStyle) {
  // Cells with "border: 1px solid red" draw their own border, empty or
  // not, instead of the table's 3-D cell frame.
  const std::vector<Row> rows = {
      {{u"Soup", 1, Align::Left, plat::clYellow}, {u"4.20", 1, Align::Right}},
      {{u"Salad"}, {u"", 1, Align::Left, plat::clAqua}},
  };
  for (int border : {0, 1}) {
    Frame f{border, 2, 1, plat::clRed};
    std::string html = Markup(rows, f);
    // Style every cell.
    for (const char* tag : {"<td", "<th"})
      for (size_t at = html.find(tag); at != std::string::npos; at = html.find(tag, at + 1))
        html.insert(at + 3, " style=\"border: 1px solid red\"");
    Snapshot snap(kWidth, kHeight);
    const plat::TBitmap got = snap.Paint(html);
    const Expected want = PictureOfTable(rows, f);
    Save(got, "table_styled_got");
    EXPECT_EQ(FirstDifference(got, want.picture), "") << border;
  }
}

TEST(TablePixels, TableBesideAFloatStartsRightOfIt) {
  // A table that does not float is fitted between the floats at its top:
  // it is painted shifted right of a left float.
  const std::vector<Row> rows = Receipt();
  const Frame f{1, 2, 1};
  Snapshot snap(kWidth, kHeight);
  const plat::TBitmap got = snap.Paint(
      "<div style=\"float: left; width: 40px; height: 30px; background-color: red\"></div>" + Markup(rows, f));
  Expected want = PictureOfTable(rows, f, kBodyLeft + 40);
  FillRect(want.picture, kBodyLeft, kBodyTop, kBodyLeft + 40, kBodyTop + 30, plat::clRed);
  Save(got, "table_float_got");
  EXPECT_EQ(FirstDifference(got, want.picture), "");
}

// ---- printed page by page

TEST(TablePrinting, HeaderRowsRepeatOnEveryPageOfTheCopy) {
  // A header row and twelve body rows, each in a colour of its own, printed
  // on pages 100 pixels high from the printing copy of the document. The
  // print loop does what a print driver does with the part record the
  // table publishes: the header's band at the top of the next page, the
  // body below it from where the last page ended.
  constexpr int kPageW = 300, kPageH = 100, kBodyRows = 12;
  auto rowColour = [](int k) { return plat::RGB(40 + 16 * k, 200 - 8 * k, 90); };
  char buf[16];
  std::string html = "<table cellspacing=2 cellpadding=1><thead><tr bgcolor=yellow><th>Item<th>Amount</thead><tbody>";
  for (int k = 0; k < kBodyRows; ++k) {
    const uint32_t c = static_cast<uint32_t>(rowColour(k));
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c));
    html += std::string("<tr bgcolor=\"") + buf + "\"><td>Item " + std::to_string(k) + "<td>" + std::to_string(k) +
            ".00";
  }
  html += "</tbody></table>";
  reader_test::DocRoot doc(html);
  plat::TBitmap page(kPageW, kPageH);
  int index = 0, width = 0;
  doc.root.LayoutCell(page.Canvas(), 0, index, width, kPageH, kPageH, kPageW);

  html::TSectionList copy(nullptr, nullptr);
  copy.IsPrintCopy = true;
  copy.PrintTableBackground = true;
  copy.CloneSectionsFrom(doc.root);
  index = width = 0;
  const int height = copy.LayoutCell(page.Canvas(), 0, index, width, kPageH, kPageH, kPageW);
  copy.IsPrinting = true;

  // The cells' box heights: the header's bold line and the body's plain
  // one, each with the cell's paddings.
  const int headH = MetricsOf(Serif(12, true)).height + 2;
  const int rowH = MetricsOf(Serif(12)).height + 2;
  std::vector<int> seen(kBodyRows, 0);
  int next = 0, pages = 0;
  for (; pages < 30 && next < height; ++pages) {
    page.Canvas().FillRect({0, 0, kPageW, kPageH}, kPage);
    html::TTablePartRec* part = copy.CurrentTablePart;
    int bodyTop = 0;
    if (part && part->Stage == html::StageHead) {
      const int extent = part->Extent;
      copy.ScrollTop = part->StartY;
      {
        plat::TClipRegionSaver keep(page.Canvas());
        page.Canvas().IntersectClipRect(0, 0, kPageW, extent);
        copy.PaintCell(page.Canvas(), {0, 0, kPageW, extent}, 6000, 0, 0, 0, 0);
      }
      bodyTop = extent;
      // The header at the top of every later page, its cells from the
      // spacing down.
      EXPECT_EQ(InkIn(page, {0, 0, kPageW, bodyTop}).Top, 2) << "page " << pages + 1;
      EXPECT_EQ(CountColor(page, {0, 0, kPageW, 2}, plat::clYellow), 0);
      EXPECT_EQ(InkIn(page, {0, 0, kPageW, bodyTop}, plat::clYellow).Bottom, 2 + headH) << "page " << pages + 1;
    }
    copy.ScrollTop = next - bodyTop;
    {
      plat::TClipRegionSaver keep(page.Canvas());
      page.Canvas().IntersectClipRect(0, bodyTop, kPageW, kPageH);
      copy.PaintCell(page.Canvas(), {0, bodyTop, kPageW, kPageH}, 6000, 0, 0, 0, 0);
    }
    plat::WritePng(page, "/tmp/table_doc_page" + std::to_string(pages + 1) + ".png");
    // Every body row on the page is whole: its colour fills its cells'
    // boxes' full height.
    for (int k = 0; k < kBodyRows; ++k) {
      const plat::TRect r = [&] {
        plat::TRect e{kPageW, kPageH, 0, 0};
        const uint32_t want = plat::ColorToRGB(rowColour(k));
        for (int y = 0; y < kPageH; ++y)
          for (int x = 0; x < kPageW; ++x)
            if (page.GetPixel(x, y) == want) {
              e.Left = std::min(e.Left, x);
              e.Top = std::min(e.Top, y);
              e.Right = std::max(e.Right, x + 1);
              e.Bottom = std::max(e.Bottom, y + 1);
            }
        return e;
      }();
      if (r.IsEmpty()) continue;
      ++seen[k];
      EXPECT_EQ(r.Bottom - r.Top, rowH) << "row " << k << " page " << pages + 1;
    }
    next = copy.PageLimitY;
  }
  EXPECT_LT(pages, 30);
  for (int k = 0; k < kBodyRows; ++k) EXPECT_EQ(seen[k], 1) << "row " << k;
  EXPECT_EQ(copy.TablePrinting, nullptr);
  EXPECT_GE(pages, 3);
}

}  // namespace
