// Table painting on hand-built tables: the grid's geometry (columns,
// row heights, cell boxes) is set as layout leaves it, and the painted
// pixels are checked against pictures worked out from the cell box rules:
// a cell's box starts one cell spacing right of its column and below its
// row and ends at the column's and row's end; a bordered table's cells have
// one-pixel borders, a sunken frame over them when they have content, and
// background colour reaching under the frame's left and top lines.
#include <memory>
#include <stdexcept>
#include <vector>

#include "layout/table.h"
#include "layout/table_block.h"
#include "platform/png.h"
#include "tests/layout/block_fixture.h"
#include "tests/layout/pixel_compare.h"

namespace html::testing {
namespace {

// A section that fills a large rectangle from where the cell paints it,
// whatever the clip: what shows of it is what the cell's clip lets through.
class TInkSection : public TSectionBase {
 public:
  TInkSection(TSectionList* document, plat::TColor color, int width, int height)
      : TSectionBase(document), color_(color), width_(width), height_(height) {}
  int PaintSection(plat::TCanvas& canvas, const plat::TRect&, IndentManager*, int x, int, int) override {
    ++Paints;
    const int top = PaintTop - Document->ScrollTop;
    canvas.FillRect({x - ShiftLeft, top, x + width_, top + height_}, color_);
    if (ThrowStd) throw std::runtime_error("paint failed");
    if (ThrowOther) throw 42;
    return 0;
  }
  int PaintTop = 0;    // document y
  int ShiftLeft = 0;  // how far left of the content's x the ink starts
  int Paints = 0;
  bool ThrowStd = false;
  bool ThrowOther = false;

 private:
  plat::TColor color_;
  int width_, height_;
};

// An expected picture, drawn rectangle by rectangle in painting order.
struct Picture {
  Picture(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h, plat::clWhite) {}
  void Fill(int l, int t, int r, int b, plat::TColor c) {
    for (int y = std::max(t, 0); y < std::min(b, height); ++y)
      for (int x = std::max(l, 0); x < std::min(r, width); ++x) px[static_cast<size_t>(y) * width + x] = c;
  }
  // A one-pixel frame: `first` on the top row and left column, `second`
  // on the bottom row and right column (below the top row).
  void Frame(int l, int t, int r, int b, plat::TColor first, plat::TColor second) {
    Fill(l, t, r, t + 1, first);
    Fill(l, t, l + 1, b, first);
    Fill(l, b - 1, r, b, second);
    Fill(r - 1, t + 1, r, b, second);
  }
  plat::TColor At(int x, int y) const { return plat::ColorToRGB(px[static_cast<size_t>(y) * width + x]); }
  int width, height;
  std::vector<plat::TColor> px;
};

class TablePaint : public BlockFixture {
 protected:
  static constexpr int kLeft = 5;  // the x the table is painted at
  static constexpr int kTop = 10;  // the table's document top

  // A grid of rows x cols cells; every column colWidth wide and every row
  // rowHeight high, spacing included, as layout would leave them.
  ThtmlTable& Grid(int rows, int cols, int colWidth, int rowHeight, int gap, int frame, int pad = 1) {
    table = std::make_unique<ThtmlTable>(&root, stack.Top(), nullptr);
    ThtmlTable& t = *table;
    t.CellGap = gap;
    t.FrameWidth = frame;
    t.CellPad = pad;
    t.ColumnCount = cols;
    t.ColWidths.assign(static_cast<size_t>(cols), colWidth);
    t.RowHeights.assign(static_cast<size_t>(rows), rowHeight);
    for (int r = 0; r < rows; ++r) {
      auto row = std::make_unique<TCellList>(nullptr, stack.Top());
      row->RowHeight = rowHeight;
      row->SpannedHeight = rowHeight;
      for (int c = 0; c < cols; ++c) {
        auto cell = std::make_unique<TCellObj>(&root, nullptr, nullptr, AlignTop);
        for (int& p : cell->Paddings) p = pad;
        for (int& b : cell->BorderWidths) b = frame > 0 ? 1 : 0;
        cell->HorzExtra = 2 * pad + 2 * cell->BorderWidths[0];
        cell->VertExtra = cell->HorzExtra;
        cell->BoxWidth = colWidth;
        cell->BoxHeight = rowHeight;
        row->AddCell(std::move(cell));
      }
      t.RowList.Add(std::move(row));
    }
    t.Prepared = true;
    t.TotalWidth = cols * colWidth + gap;
    t.TotalHeight = rows * rowHeight + gap;
    t.ContentTop = t.TopY = t.DrawTop = kTop;
    t.SectionHeight = t.NaturalHeight = t.TotalHeight;
    return t;
  }
  TCellObj& Cell(int r, int c) { return *table->RowList.Items(r)->Items(c); }
  static void Colour(TCellObj& cell, plat::TColor c) {
    cell.Content->HasBackColor = true;
    cell.Content->BackColor = c;
  }
  // Content for a cell: a section that paints nothing.
  TProbeSection& Give(TCellObj& cell) {
    auto s = std::make_unique<TProbeSection>(&root, 0);
    TProbeSection& ref = *s;
    cell.Content->AddSection(std::move(s), 0);
    return ref;
  }
  TInkSection& Ink(TCellObj& cell, plat::TColor c, int w, int h, int paintTop) {
    auto s = std::make_unique<TInkSection>(&root, c, w, h);
    TInkSection& ref = *s;
    ref.PaintTop = paintTop;
    cell.Content->AddSection(std::move(s), 0);
    return ref;
  }

  // Paints the table alone on a white page.
  void PaintTable(plat::TRect clip = {0, 0, kPageWidth, kPageHeight}) {
    page.Canvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite);
    table->PaintSection(page.Canvas(), clip, nullptr, kLeft, 0, 0);
  }
  std::string Compare(const Picture& p) {
    return ComparePixels(page, [&](int x, int y) { return p.At(x, y); });
  }
  void Save(const char* name) { plat::WritePng(page, std::string("/tmp/") + name + ".png"); }

  // Cell box of (r, c) in page coordinates for a uniform grid (spacing >= 0).
  struct Box {
    int l, t, r, b;
  };
  Box BoxOf(int r, int c, int colWidth, int rowHeight, int gap) const {
    const int x = kLeft + c * colWidth, y = kTop + r * rowHeight - root.ScrollTop;
    return {x + gap, y + gap, x + colWidth, gap >= 0 ? y + rowHeight : y + gap + rowHeight};
  }

  std::unique_ptr<ThtmlTable> table;
};

TEST_F(TablePaint, CellColoursFillTheirBoxesInATableWithoutBorder) {
  Grid(2, 3, 30, 20, 2, 0);
  const plat::TColor colours[2][3] = {{plat::clRed, plat::clLime, plat::NoColor},
                                      {plat::clBlue, plat::NoColor, plat::clYellow}};
  Picture want(kPageWidth, kPageHeight);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      if (colours[r][c] == plat::NoColor) continue;
      Colour(Cell(r, c), colours[r][c]);
      // No border and no frame: the colour fills the box exactly.
      const Box b = BoxOf(r, c, 30, 20, 2);
      want.Fill(b.l, b.t, b.r, b.b, colours[r][c]);
    }
  PaintTable();
  EXPECT_EQ(Compare(want), "");
  // Where the table and each cell were drawn, for hit-testing: the cell's
  // box on the canvas and its row's top.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      const Box b = BoxOf(r, c, 30, 20, 2);
      EXPECT_EQ(Cell(r, c).Content->CellRect, (plat::TRect{b.l, b.t, b.r, b.b}));
      EXPECT_EQ(Cell(r, c).Content->DrawTop, kTop + 20 * r);
    }
  EXPECT_EQ(table->PaintX, kLeft);
  EXPECT_EQ(table->PaintY, kTop);
  EXPECT_EQ(root.TableNesting, 0);
}

TEST_F(TablePaint, BorderedTableFramesCellsWithContentOnly) {
  // Cell (0, 0) coloured with content, (0, 1) coloured and empty, (0, 2)
  // plain with content; on a white document the frame's light side is
  // silver, its dark side the button shadow.
  struct Case {
    plat::TColor light, dark;  // the table's; the defaults use the 3-D colours
    plat::TColor drawnLight, drawnDark;
  } cases[] = {
      {plat::clBtnHighlight, plat::clBtnShadow, plat::clSilver, plat::clBtnShadow},
      {plat::clRed, plat::clBlue, plat::clRed, plat::clBlue},
  };
  root.Background = plat::clWhite;
  for (const Case& k : cases) {
    Grid(1, 3, 30, 20, 2, 1);
    table->LightColor = k.light;
    table->DarkColor = k.dark;
    Colour(Cell(0, 0), plat::clLime);
    Give(Cell(0, 0));
    Colour(Cell(0, 1), plat::clLime);
    Give(Cell(0, 2));
    Picture want(kPageWidth, kPageHeight);
    for (int c = 0; c < 3; ++c) {
      const Box b = BoxOf(0, c, 30, 20, 2);
      // The padding box is the box less one pixel of border all round; the
      // colour starts a pixel earlier on the left and top.
      if (c < 2) want.Fill(b.l, b.t, b.r - 1, b.b - 1, plat::clLime);
      // A sunken frame: dark on the top and left, light on the bottom and right.
      if (c != 1) want.Frame(b.l, b.t, b.r, b.b, k.drawnDark, k.drawnLight);
    }
    PaintTable();
    EXPECT_EQ(Compare(want), "") << std::hex << k.light;
  }
  Save("table_paint_frames");
}

TEST_F(TablePaint, CollapsedSpacingOverlapsNeighbouringFrames) {
  // Spacing -1: each box starts a pixel left of its column and above its
  // row, so a cell's frame lies on its left neighbour's last column.
  Grid(2, 3, 20, 16, -1, 1);
  table->LightColor = plat::clRed;
  table->DarkColor = plat::clBlue;
  Picture want(kPageWidth, kPageHeight);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      Give(Cell(r, c));
      const int x = kLeft + c * 20, y = kTop + r * 16;
      // Frames go from (x - 1, y - 1) to the column's and row's last pixel.
      want.Frame(x - 1, y - 1, x + 20, y + 16, plat::clBlue, plat::clRed);
    }
  PaintTable();
  EXPECT_EQ(Compare(want), "");
  // The shared column: the right cell's dark left side lies over the left
  // cell's light right side.
  EXPECT_EQ(Pixel(kLeft + 19, kTop + 5), Rgb(plat::clBlue));
  EXPECT_EQ(Pixel(kLeft + 59, kTop + 5), Rgb(plat::clRed));
}

TEST_F(TablePaint, CellBorderStylesAndTheWidenedFill) {
  // A cell with a border style: a 1-pixel solid border of one colour is one
  // line round the box; wider borders are drawn between box and padding
  // box; the colour reaches one pixel under the right and bottom borders.
  struct Case {
    int width;
  } cases[] = {{1}, {3}};
  for (const Case& k : cases) {
    Grid(1, 1, 40, 30, 2, 0);
    TCellObj& cell = Cell(0, 0);
    cell.BorderStyleKind = BorderSolid;
    for (int& w : cell.BorderWidths) w = k.width;
    for (int p : {piBorderTopWidth, piBorderRightWidth, piBorderBottomWidth, piBorderLeftWidth})
      cell.BoxValues[p] = k.width;
    for (int p : {piBorderTopStyle, piBorderRightStyle, piBorderBottomStyle, piBorderLeftStyle})
      cell.BoxValues[p] = BorderSolid;
    for (int p : {piBorderTopColor, piBorderRightColor, piBorderBottomColor, piBorderLeftColor})
      cell.BoxValues[p] = plat::clNavy;
    cell.BoxValues[piBackgroundColor] = plat::NoColor;
    Colour(cell, plat::clYellow);
    const Box b = BoxOf(0, 0, 40, 30, 2);
    Picture want(kPageWidth, kPageHeight);
    want.Fill(b.l, b.t, b.r, b.b, plat::clNavy);
    want.Fill(b.l + k.width, b.t + k.width, b.r - k.width, b.b - k.width, plat::clYellow);
    PaintTable();
    EXPECT_EQ(Compare(want), "") << k.width;
  }
}

TEST_F(TablePaint, ContentIsClippedToTheCellBoxAndTheClipIsRestored) {
  Grid(1, 2, 30, 20, 2, 0, 3);
  // Content taller and wider than its cell, painted from the content's place.
  TInkSection& ink = Ink(Cell(0, 0), plat::clRed, 100, 100, kTop + 2 + 3);
  Give(Cell(0, 1));
  // The canvas clips already: the content is clipped to both.
  page.Canvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite);
  {
    plat::TClipRegionSaver keep(page.Canvas());
    page.Canvas().IntersectClipRect(0, 0, kPageWidth, kTop + 15);
    table->PaintSection(page.Canvas(), {0, 0, kPageWidth, kPageHeight}, nullptr, kLeft, 0, 0);
    plat::TRegion after;
    ASSERT_TRUE(page.Canvas().GetClipRgn(after));
    EXPECT_EQ(after.Box(), (plat::TRect{0, 0, kPageWidth, kTop + 15}));
  }
  const Box b = BoxOf(0, 0, 30, 20, 2);
  EXPECT_EQ(ink.Paints, 1);
  EXPECT_EQ(Extent(plat::clRed), (plat::TRect{b.l + 3, b.t + 3 - 0, b.r, kTop + 15}));
  // Without a clip region before, there is none after.
  PaintTable();
  EXPECT_FALSE(page.Canvas().HasClipRgn());
  EXPECT_EQ(Extent(plat::clRed), (plat::TRect{b.l + 3, b.t + 3, b.r, b.b}));
}

TEST_F(TablePaint, PrintedContentIsClippedAPixelWider) {
  // On a printer page the clip reaches a pixel further left, up and right.
  Grid(1, 1, 30, 20, 2, 0, 3);
  TInkSection& ink = Ink(Cell(0, 0), plat::clRed, 100, 100, kTop - 10);
  ink.ShiftLeft = 20;
  root.IsPrinting = true;
  root.PageLimitY = 1000;
  PaintTable();
  root.IsPrinting = false;
  const Box b = BoxOf(0, 0, 30, 20, 2);
  EXPECT_EQ(Extent(plat::clRed), (plat::TRect{b.l - 1, b.t - 1, b.r + 1, b.b}));
  PaintTable();
  EXPECT_EQ(Extent(plat::clRed), (plat::TRect{b.l, b.t, b.r, b.b}));
}

TEST_F(TablePaint, AFailingCellLeavesTheClipAndTheNestingAsTheyWere) {
  Grid(1, 2, 30, 20, 2, 0);
  TInkSection& bad = Ink(Cell(0, 0), plat::clRed, 100, 100, kTop);
  TInkSection& good = Ink(Cell(0, 1), plat::clLime, 100, 100, kTop);
  // A failure the cell swallows: the next cell still paints.
  bad.ThrowStd = true;
  PaintTable();
  EXPECT_FALSE(page.Canvas().HasClipRgn());
  EXPECT_EQ(good.Paints, 1);
  EXPECT_NE(Extent(plat::clLime), plat::TRect{});
  // One that passes through the table: clip and nesting are given back.
  bad.ThrowStd = false;
  bad.ThrowOther = true;
  EXPECT_ANY_THROW(PaintTable());
  EXPECT_FALSE(page.Canvas().HasClipRgn());
  EXPECT_EQ(root.TableNesting, 0);
}

TEST_F(TablePaint, PaintingInStripsGivesTheWholePicture) {
  // The viewer repaints what scrolls into view in strips; every strip,
  // even one that shows only a frame line or a border row of a cell
  // (an empty visible band), paints what the whole paint does there.
  root.Background = plat::clWhite;
  Grid(3, 3, 30, 20, 2, 1);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      if ((r + c) % 2 == 0 || c == 1) Colour(Cell(r, c), plat::clAqua);
      if (c != 1) Give(Cell(r, c));
    }
  Cell(1, 1).BorderStyleKind = BorderSolid;
  for (int& w : Cell(1, 1).BorderWidths) w = 4;
  for (int p : {piBorderTopWidth, piBorderRightWidth, piBorderBottomWidth, piBorderLeftWidth})
    Cell(1, 1).BoxValues[p] = 4;
  for (int p : {piBorderTopStyle, piBorderRightStyle, piBorderBottomStyle, piBorderLeftStyle})
    Cell(1, 1).BoxValues[p] = BorderSolid;
  PaintTable();
  const plat::TBitmap whole = page;
  for (int strip : {1, 2, 3}) {
    page.Canvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite);
    for (int y = 0; y < kPageHeight; y += strip) {
      plat::TClipRegionSaver keep(page.Canvas());
      page.Canvas().IntersectClipRect(0, y, kPageWidth, y + strip);
      table->PaintSection(page.Canvas(), {0, y, kPageWidth, y + strip}, nullptr, kLeft, 0, 0);
    }
    EXPECT_EQ(ComparePixels(page, [&](int x, int y) { return static_cast<plat::TColor>(whole.GetPixel(x, y)); }),
              "")
        << strip;
  }
}

TEST_F(TablePaint, BackgroundPictureIsTiledFromThePaddingBox) {
  // A 2 x 2 picture, red and blue on the diagonal; it repeats from the
  // padding box's top left corner, under the cell's colour.
  Grid(1, 1, 40, 30, 2, 0, 2);
  TCellObj& cell = Cell(0, 0);
  auto bmp = std::make_unique<plat::TBitmap>(2, 2);
  bmp->SetPixel(0, 0, plat::clRed);
  bmp->SetPixel(1, 1, plat::clRed);
  bmp->SetPixel(1, 0, plat::clBlue);
  bmp->SetPixel(0, 1, plat::clBlue);
  cell.BackImage = std::make_unique<TImageObj>(&root, "tile.bmp");
  cell.BackImage->SetPicture(std::move(bmp));
  cell.BackImagePending = true;
  Colour(cell, plat::clLime);
  PaintTable();
  EXPECT_FALSE(cell.BackImagePending);
  const Box b = BoxOf(0, 0, 40, 30, 2);
  Picture want(kPageWidth, kPageHeight);
  for (int y = b.t; y < b.b; ++y)
    for (int x = b.l; x < b.r; ++x)
      want.Fill(x, y, x + 1, y + 1, (x - b.l + y - b.t) % 2 == 0 ? plat::clRed : plat::clBlue);
  EXPECT_EQ(Compare(want), "");
  // Images off: the colour alone.
  root.ImagesEnabled = false;
  PaintTable();
  EXPECT_EQ(Extent(plat::clLime), (plat::TRect{b.l, b.t, b.r, b.b}));
  root.ImagesEnabled = true;
}

TEST_F(TablePaint, PicturesStillLoadingWaitAndFailedOnesAreDropped) {
  Grid(1, 1, 40, 30, 2, 0);
  TCellObj& cell = Cell(0, 0);
  cell.BackImage = std::make_unique<TImageObj>(&root, "never.bmp");
  cell.BackImagePending = true;
  Colour(cell, plat::clLime);
  PaintTable();
  // Not fetched yet: still waiting, the colour shows.
  EXPECT_TRUE(cell.BackImagePending);
  EXPECT_NE(cell.BackImage, nullptr);
  EXPECT_EQ(Extent(plat::clLime), (plat::TRect{kLeft + 2, kTop + 2, kLeft + 40, kTop + 30}));
  cell.BackImage->SetFailed();
  PaintTable();
  EXPECT_FALSE(cell.BackImagePending);
  EXPECT_EQ(cell.BackImage, nullptr);
  EXPECT_EQ(Extent(plat::clLime), (plat::TRect{kLeft + 2, kTop + 2, kLeft + 40, kTop + 30}));
}

TEST_F(TablePaint, PrintingCopyComposesNoBitmapForAnEmptyBand) {
  // A printing copy composes colour and picture in a scratch bitmap the
  // size of the visible band; a clip that shows only the cell's bottom
  // border leaves no band (the band starts 2 rows above the clip), and
  // nothing is composed or painted.
  root.IsPrintCopy = true;
  Grid(1, 1, 40, 30, 2, 0);
  TCellObj& cell = Cell(0, 0);
  cell.BorderStyleKind = BorderSolid;
  for (int& w : cell.BorderWidths) w = 4;
  cell.BoxValues[piBorderBottomWidth] = 4;
  cell.BoxValues[piBorderBottomStyle] = BorderSolid;
  cell.BoxValues[piBorderBottomColor] = plat::clNavy;
  auto bmp = std::make_unique<plat::TBitmap>(1, 1);
  bmp->SetPixel(0, 0, plat::clRed);
  cell.BackImage = std::make_unique<TImageObj>(&root, "tile.bmp");
  cell.BackImage->SetPicture(std::move(bmp));
  cell.BackImagePending = true;
  Colour(cell, plat::clLime);
  const Box b = BoxOf(0, 0, 40, 30, 2);
  for (int clipTop : {b.b - 2, b.b - 1, b.b}) {
    PaintTable({0, clipTop, kPageWidth, b.b});
    EXPECT_EQ(CountColour(plat::clRed, 0, 0, kPageWidth, kPageHeight), 0) << clipTop;
    EXPECT_EQ(CountColour(plat::clLime, 0, 0, kPageWidth, kPageHeight), 0) << clipTop;
    EXPECT_GT(CountColour(plat::clNavy, 0, 0, kPageWidth, kPageHeight), 0) << clipTop;
    EXPECT_EQ(cell.Tiles.ComposeBitmap, nullptr);
  }
  // With rows of the padding box in view, they show the picture, from 2
  // rows above the clip.
  PaintTable({0, b.b - 6, kPageWidth, b.b});
  EXPECT_EQ(CountColour(plat::clRed, 0, 0, kPageWidth, kPageHeight), (b.r - 4 - (b.l + 4)) * 4);
}

TEST_F(TablePaint, OnlyRowsMeetingTheClipArePainted) {
  // A tall table: rows outside the clip are passed by, found by search;
  // a cell spanning down into the clip is painted from its own row.
  constexpr int kRows = 2000;
  Grid(kRows, 1, 30, 10, 0, 0);
  std::vector<TCountingSection*> probes;
  for (int r = 0; r < kRows; ++r) {
    auto s = std::make_unique<TCountingSection>(&root, 0);
    probes.push_back(s.get());
    Cell(r, 0).Content->AddSection(std::move(s), 0);
  }
  // Row 900 spans 15 rows.
  Cell(900, 0).RowsSpanned = 15;
  Cell(900, 0).BoxHeight = 150;
  table->RowList.Items(900)->SpannedHeight = 150;
  for (int scroll : {0, 9000, 9050, 19900}) {
    for (auto* p : probes) p->Paints = 0;
    root.ScrollTop = scroll;
    PaintTable({0, 0, kPageWidth, 100});
    // Row r lies at document y kTop + 10r; it is painted when its cells
    // reach the clip's top and it starts above the clip's bottom.
    for (int r = 0; r < kRows; ++r) {
      const int y = kTop + 10 * r - scroll;
      const int reach = r == 900 ? 150 : 10;
      const int want = (y + reach >= 0 && y < 100) ? 1 : 0;
      ASSERT_EQ(probes[r]->Paints, want) << "scroll " << scroll << " row " << r;
    }
  }
  // Laid out again with other heights: the search follows.
  for (int r = 0; r < kRows; ++r) {
    table->RowHeights[r] = 20;
    table->RowList.Items(r)->RowHeight = 20;
    table->RowList.Items(r)->SpannedHeight = 20;
  }
  for (auto* p : probes) p->Paints = 0;
  root.ScrollTop = 20 * 500;
  PaintTable({0, 0, kPageWidth, 100});
  for (int r = 0; r < kRows; ++r) {
    const int y = kTop + 20 * r - root.ScrollTop;
    ASSERT_EQ(probes[r]->Paints, (y + 20 >= 0 && y < 100) ? 1 : 0) << r;
  }
  root.ScrollTop = 0;
}

TEST_F(TablePaint, OnlyCellsBesideTheDrawableAreaAreLeftOut) {
  // A row of a thousand columns on a page 300 pixels wide: the cells wholly
  // right of the page paint nothing, though each still records where its
  // row was drawn.
  constexpr int kCols = 1000;
  Grid(1, kCols, 30, 20, 2, 1);
  std::vector<TCountingSection*> probes;
  for (int c = 0; c < kCols; ++c) {
    auto s = std::make_unique<TCountingSection>(&root, 0);
    probes.push_back(s.get());
    Cell(0, c).Content->AddSection(std::move(s), 0);
  }
  PaintTable();
  for (int c = 0; c < kCols; ++c) {
    // Column c's box is [kLeft + 30c + 2, kLeft + 30c + 30).
    const bool shows = kLeft + 30 * c + 2 < kPageWidth;
    ASSERT_EQ(probes[c]->Paints, shows ? 1 : 0) << c;
    ASSERT_EQ(Cell(0, c).Content->DrawTop, kTop) << c;
  }
}

TEST_F(TablePaint, HostileSizesPaintWithoutOverflow) {
  // Sizes at the ends of the int range (a document can ask for anything
  // that layout then clamps): the sums are taken wide and clamped, nothing
  // wraps (the sanitizer build checks), and the visible part is painted.
  struct Case {
    int boxWidth, boxHeight, gap, border, shift, scroll;
  } cases[] = {
      {INT32_MAX, INT32_MAX, 40, 0, INT32_MAX, 0},
      {INT32_MAX, INT32_MAX, -1, 1, INT32_MIN, INT32_MAX},
      {INT32_MIN, INT32_MIN, -1, 1, 0, INT32_MIN},
      {100, 100, 2, INT32_MAX, 0, 0},
  };
  for (const Case& k : cases) {
    Grid(2, 2, 30, 20, k.gap, 1);
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) {
        TCellObj& cell = Cell(r, c);
        cell.BoxWidth = k.boxWidth;
        cell.BoxHeight = k.boxHeight;
        cell.ContentShift = k.shift;
        for (int& w : cell.BorderWidths) w = k.border;
        Colour(cell, plat::clLime);
        Give(cell);
      }
    table->RowList.Items(0)->RowHeight = INT32_MAX;
    table->RowList.Items(0)->SpannedHeight = INT32_MAX;
    table->ColWidths[0] = INT32_MAX;
    table->TotalHeight = INT32_MAX;
    root.ScrollTop = k.scroll;
    PaintTable();
    EXPECT_EQ(root.TableNesting, 0);
    // Printed as well, page rules and all.
    root.IsPrinting = true;
    root.PageLimitY = INT32_MAX;
    PaintTable();
    root.IsPrinting = false;
  }
  root.ScrollTop = 0;
}

TEST_F(TablePaint, TableBlockFrameIsRaisedJustOutsideThePaddingBox) {
  root.Background = plat::clWhite;
  struct Case {
    int width;
    plat::TColor light, dark, drawnLight, drawnDark;
  } cases[] = {
      {1, plat::clBtnHighlight, plat::clBtnShadow, plat::clSilver, plat::clBtnShadow},
      {3, plat::clRed, plat::clBlue, plat::clRed, plat::clBlue},
  };
  for (const Case& k : cases) {
    Grid(1, 1, 30, 20, 2, k.width);
    table->LightColor = k.light;
    table->DarkColor = k.dark;
    TTableBlock block(&root, nullptr, &root, table.get(), Open("table"));
    Close();
    block.DrawsFrame = true;
    page.Canvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite);
    const plat::TRect padding{20, 20, 60, 50};
    block.PaintBorder(page.Canvas(), {0, 0, 0, 0}, padding);
    const int w = k.width;
    for (int y = 20 - w - 1; y < 50 + w + 1; ++y)
      for (int x = 20 - w - 1; x < 60 + w + 1; ++x) {
        const bool inPadding = x >= 20 && x < 60 && y >= 20 && y < 50;
        const bool inFrame = x >= 20 - w && x < 60 + w && y >= 20 - w && y < 50 + w && !inPadding;
        if (!inFrame) {
          ASSERT_EQ(Pixel(x, y), Rgb(plat::clWhite)) << x << "," << y;
          continue;
        }
        // Raised: light on the top and left, dark on the bottom and right;
        // where sides meet, the side whose edge is nearer wins.
        const int dl = x - (20 - w), dt = y - (20 - w), dr = 60 + w - 1 - x, db = 50 + w - 1 - y;
        const bool lightSide = std::min(dl, dt) < std::min(dr, db);
        if (w == 1) {
          // One-pixel frame: the top row and left column light, the rest dark.
          const bool light = dt == 0 || (dl == 0 && db != 0);
          ASSERT_EQ(Pixel(x, y), Rgb(plat::ColorToRGB(light ? k.drawnLight : k.drawnDark))) << x << "," << y;
        } else if (std::min(dl, dt) != std::min(dr, db)) {
          ASSERT_EQ(Pixel(x, y), Rgb(plat::ColorToRGB(lightSide ? k.drawnLight : k.drawnDark))) << x << "," << y;
        }
      }
  }
}

TEST_F(TablePaint, TableBlockWithoutFrameDrawsTheBlockBorder) {
  Grid(1, 1, 30, 20, 2, 2);
  TTableBlock block(&root, nullptr, &root, table.get(), Open("table"));
  Close();
  block.DrawsFrame = false;
  block.BorderStyleCode = BorderNone;
  page.Canvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite);
  block.PaintBorder(page.Canvas(), {10, 10, 70, 60}, {12, 12, 68, 58});
  EXPECT_EQ(CountColour(plat::clWhite, 0, 0, kPageWidth, kPageHeight), kPageWidth * kPageHeight);
}

// ---------------------------------------------------------------- printing

class TablePrint : public TablePaint {
 protected:
  static constexpr int kRowH = 30;
  static constexpr int kPageH = 100;

  static plat::TColor RowColour(int r) { return plat::RGB(10 + 20 * r, 100, 250 - 20 * r); }

  // A header row, ten body rows of 30 pixels and the footer rows; each
  // row's one cell in a colour of its own, with content.
  void HeadedTable(int headRows = 1, int footRows = 0) {
    const int rows = headRows + 10 + footRows;
    Grid(rows, 1, 40, kRowH, 2, 0);
    for (int r = 0; r < rows; ++r) {
      Colour(Cell(r, 0), RowColour(r));
      Give(Cell(r, 0));
      table->RowList.Items(r)->RowGroup = r < headRows ? 0 : r >= headRows + 10 ? 2 : 1;
    }
    table->HeadRowsCount = headRows;
    table->HeadRowsHeight = headRows * kRowH;
    table->FootFirstRow = footRows > 0 ? headRows + 10 : -1;
    table->FootRowsHeight = footRows * kRowH;
    table->FootTop = (headRows + 10) * kRowH;
    table->RepeatsParts = true;
    table->PagePart = std::make_unique<TTablePartRec>();
    root.IsPrinting = true;
  }
  void TearDown() override { root.IsPrinting = false; }

  // One paint of a page band: the document from doc y `scroll` shown from
  // page row `clipTop` to `clipBottom`; the page ends at `limit`.
  void PaintBand(int scroll, int clipTop, int clipBottom, int limit) {
    root.ScrollTop = scroll;
    root.PageLimitY = limit;
    root.TableNesting = 0;
    plat::TClipRegionSaver keep(page.Canvas());
    page.Canvas().IntersectClipRect(0, clipTop, kPageWidth, clipBottom);
    table->PaintSection(page.Canvas(), {0, clipTop, kPageWidth, clipBottom}, nullptr, kLeft, 0, 0);
  }
  void NewPage() { page.Canvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite); }
  // The rows whose colour shows on the page.
  std::vector<int> Shown() const {
    std::vector<int> rows;
    for (int r = 0; r < table->RowCount(); ++r)
      if (CountColour(RowColour(r), 0, 0, kPageWidth, kPageHeight) > 0) rows.push_back(r);
    return rows;
  }

  // Prints pages as a print driver does: when the table published a part
  // record asking for its header, the header rows' band goes to the top of
  // the page; the body continues below it from the last page's end.
  std::vector<std::vector<int>> PrintPages(std::vector<plat::TBitmap>* bitmaps = nullptr, int maxPages = 20) {
    std::vector<std::vector<int>> pages;
    int next = 0;  // doc y at the top of the next page
    root.CurrentTablePart = nullptr;
    for (int n = 0; n < maxPages; ++n) {
      NewPage();
      TTablePartRec* part = root.CurrentTablePart;
      int bodyTop = 0;  // page row where the body starts
      if (part && part->Stage == StageHead) {
        const int extent = part->Extent;
        PaintBand(part->StartY, 0, extent, part->StartY + extent);
        bodyTop = extent;
      }
      const int scroll = next - bodyTop;
      PaintBand(scroll, bodyTop, kPageH, scroll + kPageH);
      pages.push_back(Shown());
      if (bitmaps) bitmaps->push_back(page);
      next = root.PageLimitY;
      if (next >= kTop + table->TotalHeight) break;
    }
    return pages;
  }
};

TEST_F(TablePrint, HeaderRepeatsOnEveryPageAndNoRowIsCut) {
  HeadedTable();
  std::vector<plat::TBitmap> bitmaps;
  const auto pages = PrintPages(&bitmaps);
  // Page 1 holds the header and the rows that fit above the page's end
  // less the spacing and 5 pixels; each later page the header and two rows
  // of 30 pixels (below a 30 pixel header on a 100 pixel page, a third
  // would straddle the page's end).
  const std::vector<std::vector<int>> want = {{0, 1}, {0, 2, 3}, {0, 4, 5}, {0, 6, 7}, {0, 8, 9}, {0, 10}};
  EXPECT_EQ(pages, want);
  // The table is done: no table is being printed any more, and its record
  // is whole again.
  EXPECT_EQ(root.TablePrinting, nullptr);
  EXPECT_EQ(table->PagePart->Stage, StageWhole);
  // On page 2 the header's cell box lies at the page's top below the cell
  // spacing; the body continues from page 1's end (the middle of the
  // spacing above row 2, at 71) right under the header's 30 pixels.
  ASSERT_GE(bitmaps.size(), 2u);
  page = bitmaps[1];
  EXPECT_EQ(Extent(RowColour(0)), (plat::TRect{kLeft + 2, 2, kLeft + 40, 30}));
  EXPECT_EQ(Extent(RowColour(2)), (plat::TRect{kLeft + 2, 30 + 72 - 71, kLeft + 40, 30 + 100 - 71}));
  EXPECT_EQ(Extent(RowColour(3)), (plat::TRect{kLeft + 2, 30 + 102 - 71, kLeft + 40, 30 + 130 - 71}));
  for (size_t i = 0; i < bitmaps.size(); ++i)
    plat::WritePng(bitmaps[i], "/tmp/table_print_page" + std::to_string(i + 1) + ".png");
}

TEST_F(TablePrint, FooterRowsCloseEachPage) {
  HeadedTable(1, 1);
  // Page 1, 150 pixels: the body stops above room for the footer, the
  // spacing and 5 pixels (at 113); the page then ends in the middle of the
  // spacing above the first row that did not fit.
  NewPage();
  PaintBand(0, 0, 150, 150);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(table->BreakY, kTop + 3 * kRowH + 1);
  TTablePartRec* part = root.CurrentTablePart;
  ASSERT_EQ(part, table->PagePart.get());
  EXPECT_EQ(part->Stage, StageFoot);
  EXPECT_EQ(part->StartY, kTop + table->FootTop);
  EXPECT_EQ(part->Extent, std::max(2 * 2, 2 + 1) + kRowH);
  // The footer is printed from its own place; the header starts the next page.
  NewPage();
  PaintBand(part->StartY, 0, part->Extent, part->StartY + part->Extent);
  EXPECT_EQ(Shown(), (std::vector<int>{11}));
  EXPECT_EQ(part->Stage, StageHead);
  EXPECT_EQ(part->StartY, kTop);
  EXPECT_EQ(part->Extent, kRowH);
}

TEST_F(TablePrint, BodyFirstStageThatFinishesClearsTablePrinting) {
  HeadedTable();
  table->PagePart->Stage = StageBodyFirst;
  root.TablePrinting = table.get();
  NewPage();
  PaintBand(0, 0, 1000, 1000);
  EXPECT_EQ(table->PagePart->Stage, StageWhole);
  // Other tables may be output page by page again.
  EXPECT_EQ(root.TablePrinting, nullptr);
  EXPECT_FALSE(Shown().empty());
}

TEST_F(TablePrint, TableLowOnALongPageStartsTheNextOne) {
  // The header, the first body row and the footer (60 pixels) fit a page
  // of 100 but not the 50 left below the table's top: the page ends in the
  // middle of the spacing above the table, far down the document.
  HeadedTable();
  table->ContentTop = 5000;
  NewPage();
  PaintBand(4950, 0, kPageH, 5050);
  EXPECT_EQ(Shown(), std::vector<int>{});
  EXPECT_EQ(root.PageLimitY, 5000 + 1);
  EXPECT_TRUE(root.PageBreakPending);
  EXPECT_EQ(root.TablePrinting, table.get());
}

TEST_F(TablePrint, RowsAtThePageTopAreAlwaysPrinted) {
  // A table without repeated rows printed page by page: short rows that
  // reach past the page's end start the next page, but a row at the very
  // top of a page, or one taller than a page, is printed where it is, so
  // every page moves on.
  struct Case {
    int rowHeight, pageHeight;
  } cases[] = {{60, 50}, {40, 30}, {30, 100}, {90, 100}};
  for (const Case& k : cases) {
    Grid(12, 1, 40, k.rowHeight, 2, 0);
    root.IsPrinting = true;
    root.CurrentTablePart = nullptr;
    std::vector<int> seen(12, 0);
    int next = 0, pagesPrinted = 0;
    for (; pagesPrinted < 100 && next < kTop + table->TotalHeight; ++pagesPrinted) {
      std::vector<TCountingSection*> counters;
      for (int r = 0; r < 12; ++r) {
        if (Cell(r, 0).Content->Count() == 0) {
          auto s = std::make_unique<TCountingSection>(&root, 0);
          Cell(r, 0).Content->AddSection(std::move(s), 0);
        }
        counters.push_back(static_cast<TCountingSection*>(Cell(r, 0).Content->Section(0)));
        counters.back()->Paints = 0;
      }
      root.ScrollTop = next;
      root.PageLimitY = next + k.pageHeight;
      root.TableNesting = 0;
      table->PaintSection(page.Canvas(), {0, 0, kPageWidth, k.pageHeight}, nullptr, kLeft, 0, 0);
      ASSERT_GT(root.PageLimitY, next) << k.rowHeight << "/" << k.pageHeight;
      for (int r = 0; r < 12; ++r) seen[r] += counters[r]->Paints > 0;
      next = root.PageLimitY;
    }
    EXPECT_LT(pagesPrinted, 100) << k.rowHeight << "/" << k.pageHeight;
    for (int r = 0; r < 12; ++r) EXPECT_GE(seen[r], 1) << "row " << r << " " << k.rowHeight << "/" << k.pageHeight;
  }
}

TEST_F(TablePrint, PageRulesOfRows) {
  // One row with page-break flags among six rows of 30 on a page ending at
  // document y 200 (the table's top is 10, row r starts at 10 + 30r).
  struct Case {
    int row;
    bool before, after, avoid;
    int spanned;   // of that row (30 when 0)
    int scroll;    // document y at the page's top
    int limit;     // PageLimitY after the paint
    bool painted;  // that row
  } cases[] = {
      // Before: the page ends in the middle of the spacing above the row.
      {3, true, false, false, 0, 0, kTop + 90 + 1, false},
      // Before, at the page's top: printed.
      {0, true, false, false, 0, kTop, 200, true},
      // After: the page ends in the spacing below the row.
      {2, false, true, false, 0, 0, kTop + 90 + 1, true},
      // Avoid break inside, spanning past the page's end: the row's top.
      {5, false, false, true, 60, 0, kTop + 150, false},
      // ... but not when its span would not fit any page.
      {5, false, false, true, 250, 0, 200, true},
  };
  for (const Case& k : cases) {
    Grid(6, 1, 40, 30, 2, 0);
    for (int r = 0; r < 6; ++r) Give(Cell(r, 0));
    auto s = std::make_unique<TCountingSection>(&root, 0);
    TCountingSection& probe = *s;
    Cell(k.row, 0).Content->AddSection(std::move(s), 0);
    TCellList& row = *table->RowList.Items(k.row);
    row.PageBreakBefore = k.before;
    row.PageBreakAfter = k.after;
    row.AvoidBreakInside = k.avoid;
    if (k.spanned) row.SpannedHeight = k.spanned;
    root.IsPrinting = true;
    root.ScrollTop = k.scroll;
    root.PageLimitY = 200;
    root.PageBreakPending = false;
    root.TableNesting = 0;
    table->PaintSection(page.Canvas(), {0, 0, kPageWidth, 200 - k.scroll}, nullptr, kLeft, 0, 0);
    EXPECT_EQ(root.PageLimitY, k.limit) << k.row;
    EXPECT_EQ(probe.Paints > 0, k.painted) << k.row;
    EXPECT_EQ(root.PageBreakPending, k.limit != 200) << k.row;
  }
}

// A row that avoids breaks but whose cells span more than a page cannot
// move whole; when the row itself straddles the page's end it still moves
// to the next page, as any row does.
TEST_F(TablePrint, AnAvoidBreakRowTooTallToMoveWholeStillDoesNotStraddle) {
  Grid(6, 1, 40, 30, 2, 0);
  for (int r = 0; r < 6; ++r) Give(Cell(r, 0));
  auto s = std::make_unique<TCountingSection>(&root, 0);
  TCountingSection& probe = *s;
  Cell(5, 0).Content->AddSection(std::move(s), 0);
  TCellList& row = *table->RowList.Items(5);
  row.AvoidBreakInside = true;
  row.SpannedHeight = 250;
  root.IsPrinting = true;
  root.ScrollTop = 0;
  root.PageLimitY = kTop + 150 + 20;  // row 5 runs from kTop + 150 to kTop + 180
  root.PageBreakPending = false;
  root.TableNesting = 0;
  table->PaintSection(page.Canvas(), {0, 0, kPageWidth, kTop + 170}, nullptr, kLeft, 0, 0);
  EXPECT_EQ(root.PageLimitY, kTop + 150 + 1);
  EXPECT_TRUE(root.PageBreakPending);
  EXPECT_EQ(probe.Paints, 0);
}

}  // namespace
}  // namespace html::testing
