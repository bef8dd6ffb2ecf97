// The document background: colour first, tile places from the placement
// pair in 64 bits, tiles cut to the area, small pictures repeated into one
// tile per paint, thin pictures stretched; and the viewer's area for a
// scrolling and a fixed background.
#include "viewer/document_background.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "folio_fixture.h"
#include "ink_section.h"

using namespace html;

namespace {

constexpr plat::TColor kBack = plat::clYellow;
const uint32_t kBackPixel = plat::ColorToRGB(kBack);
constexpr uint32_t kOldPixel = 0x00FF00;  // on the canvas before the paint

int64_t FloorMod(int64_t a, int64_t b) { return ((a % b) + b) % b; }

// A picture whose pixel (i, j) has a colour of its own.
plat::TColor PicColor(int i, int j) { return plat::RGB(10 + 20 * i, 30 + 20 * j, 0xE0); }
std::unique_ptr<plat::TBitmap> Picture(int w, int h) {
  auto b = std::make_unique<plat::TBitmap>(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) b->SetPixel(i, j, PicColor(i % 12, j % 12));
  return b;
}

BackgroundPlacement Place(PlacementKind kind, int offset, bool repeat) {
  BackgroundPlacement p;
  p.Kind = kind;
  p.Offset = offset;
  p.Repeat = repeat;
  return p;
}

// A memory canvas as the paint panel makes one: a bitmap of the area with
// its origin at the area's corner, holding the old colour.
struct Memory {
  plat::TRect area;
  plat::TBitmap bitmap;
  explicit Memory(plat::TRect a) : area(a), bitmap(a.Width(), a.Height()) {
    bitmap.Canvas().FillRect({0, 0, a.Width(), a.Height()}, plat::RGB(0, 0xFF, 0));
    bitmap.Canvas().SetWindowOrg(a.Left, a.Top);
  }
  uint32_t At(int x, int y) const { return bitmap.GetPixel(x - area.Left, y - area.Top); }
};

// Counts the pixels of the area that differ from `want(x, y)` and reports the first few.
template <class Want>
int Mismatches(const Memory& m, Want want) {
  int n = 0;
  for (int y = m.area.Top; y < m.area.Bottom; ++y)
    for (int x = m.area.Left; x < m.area.Right; ++x)
      if (m.At(x, y) != want(x, y) && ++n <= 3)
        ADD_FAILURE() << "(" << x << "," << y << ") " << std::hex << m.At(x, y) << " want " << want(x, y);
  return n;
}

// The picture pixel a tile grid shows at canvas (x, y), or the background.
struct Grid {
  int64_t startX, startY;
  bool repeatX, repeatY;
  int w, h;
  uint32_t operator()(int x, int y) const {
    int64_t i = x - startX, j = y - startY;
    if (repeatX) i = FloorMod(i, w);
    if (repeatY) j = FloorMod(j, h);
    if (i < 0 || i >= w || j < 0 || j >= h) return kBackPixel;
    return plat::ColorToRGB(PicColor(int(i) % 12, int(j) % 12));
  }
};

}  // namespace

TEST(DocumentBackground, TilesStartWhereThePlacementPutsThem) {
  const plat::TRect area{1000, 2000, 1120, 2090};
  const int64_t huge = int64_t{2147483647} * (1000000000 - 4) / 100;
  struct Case {
    const char* what;
    BackgroundPlacement x, y;
    int64_t areaLeft, areaTop, areaWidth, areaHeight;
    int64_t startX, startY;  // worked out by hand from the rules
  } cases[] = {
      {"left top", Place(AtLeft, 0, true), Place(AtTop, 0, true), 1000, 2000, 500, 500, 1000, 2000},
      {"centre", Place(AtCenter, 0, false), Place(AtCenter, 0, false), 1000, 2000, 120, 90, 1058, 2044},
      {"right bottom", Place(AtRight, 0, false), Place(AtBottom, 0, false), 1000, 2000, 120, 90, 1116, 2087},
      {"per cent", Place(AtPercent, 25, true), Place(AtPercent, 50, false), 1000, 2000, 120, 90, 1029, 2043},
      // -30% of 116 is -34.8: the start is -35, not -34.
      {"negative per cent", Place(AtPercent, -30, true), Place(AtTop, 0, false), 1000, 2000, 120, 90, 965, 2000},
      // A tile starts at 1007; the one before it, at 1003, ... 999, covers the area's first columns.
      {"length after the edge", Place(AtLength, 7, true), Place(AtLength, 5, true), 1000, 2000, 120, 90, 1007, 2005},
      {"length before the edge", Place(AtLength, -9, true), Place(AtLength, -7, true), 1000, 2000, 120, 90, 991, 1993},
      // A document scrolled far beyond the int range.
      {"far scrolled", Place(AtLeft, 0, true), Place(AtTop, 0, true), 1000, 2000 - 3000000001LL, 120, 5000000000LL,
       1000, 2000 - 3000000001LL},
      {"far away, once", Place(AtLength, 2000000000, false), Place(AtTop, 0, false), 1000, 2000, 120, 90,
       1000 + 2000000000LL, 2000},
      {"huge per cent", Place(AtPercent, 2147483647, true), Place(AtTop, 0, true), -5, 2000, 1000000000, 90,
       huge - 5, 2000},
  };
  auto picture = Picture(4, 3);
  for (const Case& c : cases) {
    Memory m(area);
    TDocumentBackground bg;
    bg.Color = kBack;
    bg.Picture.Bitmap = picture.get();
    bg.Place[0] = c.x;
    bg.Place[1] = c.y;
    bg.AreaLeft = c.areaLeft;
    bg.AreaTop = c.areaTop;
    bg.AreaWidth = c.areaWidth;
    bg.AreaHeight = c.areaHeight;
    PaintBackgroundArea(m.bitmap.Canvas(), area, bg);
    EXPECT_EQ(Mismatches(m, Grid{c.startX, c.startY, c.x.Repeat, c.y.Repeat, 4, 3}), 0) << c.what;
  }
}

TEST(DocumentBackground, TheColourGoesUnderEveryTileAndAloneWithoutPixels) {
  const plat::TRect area{0, 0, 40, 30};
  // A picture without pixels, or none: the colour only.
  plat::TBitmap noColumns(0, 3), noRows(3, 0);
  const plat::TBitmap* none[] = {&noColumns, &noRows, nullptr};
  for (const plat::TBitmap* p : none) {
    Memory m(area);
    TDocumentBackground bg;
    bg.Color = kBack;
    bg.Picture.Bitmap = p;
    bg.AreaWidth = bg.AreaHeight = 100;
    TBackgroundPaintCount n = PaintBackgroundArea(m.bitmap.Canvas(), area, bg);
    EXPECT_EQ(Mismatches(m, [](int, int) { return kBackPixel; }), 0);
    EXPECT_EQ(n.Transfers, 0);
  }
  // A picture transparent on its left half (white mask) whose hidden pixels
  // are not black: the background colour shows there, neither what the
  // canvas held nor the hidden pixels (nor the two mixed).
  plat::TBitmap blue(4, 4), mask(4, 4, plat::TPixelFormat::pf1bit);
  blue.Canvas().FillRect({0, 0, 4, 4}, plat::clBlue);
  mask.Canvas().FillRect({2, 0, 4, 4}, plat::clBlack);
  Memory m(area);
  TDocumentBackground bg;
  bg.Color = kBack;
  bg.Picture.Bitmap = &blue;
  bg.Picture.Mask = &mask;
  bg.Place[0] = Place(AtLeft, 0, true);
  bg.Place[1] = Place(AtTop, 0, true);
  bg.AreaWidth = bg.AreaHeight = 100;
  PaintBackgroundArea(m.bitmap.Canvas(), area, bg);
  EXPECT_EQ(Mismatches(m, [](int x, int) { return x % 4 < 2 ? kBackPixel : plat::ColorToRGB(plat::clBlue); }), 0);
  // A tile that does not repeat: the colour around it.
  Memory once(area);
  auto picture = Picture(4, 3);
  bg.Picture = {picture.get(), nullptr, nullptr};
  bg.Place[0] = Place(AtLength, 10, false);
  bg.Place[1] = Place(AtLength, 20, false);
  PaintBackgroundArea(once.bitmap.Canvas(), area, bg);
  EXPECT_EQ(Mismatches(once, Grid{10, 20, false, false, 4, 3}), 0);
}

TEST(DocumentBackground, PictureKinds) {
  const plat::TRect area{-7, 3, 33, 23};
  TDocumentBackground bg;
  bg.Color = kBack;
  bg.Place[0] = Place(AtLeft, 0, true);
  bg.Place[1] = Place(AtTop, 0, true);
  bg.AreaWidth = bg.AreaHeight = 100;
  // A 1-bit picture: 0 black, 1 white.
  plat::TBitmap mono(3, 2, plat::TPixelFormat::pf1bit);
  mono.SetPixel(0, 0, plat::clBlack);
  mono.SetPixel(2, 1, plat::clBlack);
  {
    Memory m(area);
    bg.Picture = {&mono, nullptr, nullptr};
    PaintBackgroundArea(m.bitmap.Canvas(), area, bg);
    EXPECT_EQ(Mismatches(m, [](int x, int y) {
                const int64_t i = FloorMod(x, 3), j = FloorMod(y, 2);
                return (i == 0 && j == 0) || (i == 2 && j == 1) ? 0u : 0xFFFFFFu;
              }),
              0);
  }
  // An alpha picture: transparent where its alpha is 0, its colour where 255.
  plat::TArgbImage argb(2, 1);
  argb.SetPixel(1, 0, 255, 0, 0, 255);
  {
    Memory m(area);
    bg.Picture = {nullptr, nullptr, &argb};
    PaintBackgroundArea(m.bitmap.Canvas(), area, bg);
    EXPECT_EQ(Mismatches(m, [](int x, int) { return FloorMod(x, 2) == 1 ? plat::ColorToRGB(plat::clBlue) : kBackPixel; }),
              0);
  }
}

TEST(DocumentBackground, ASmallPictureIsRepeatedIntoOneTilePerPaint) {
  struct Case {
    int w, h;
    bool repeatX, repeatY;
    int tilesMade;
    int maxTransfers;
  } cases[] = {
      // 2 x 2 over 1000 x 600: one 256 x 256 tile, at most 5 x 4 transfers.
      {2, 2, true, true, 1, 20},
      {3, 5, true, true, 1, 20},      // 258 x 260
      {2, 300, true, true, 1, 5 * 3},  // repeated across only
      {300, 300, true, true, 0, 5 * 3},
      {2, 2, false, true, 1, 4},       // one column of tiles
      {2, 2, false, false, 0, 1},
  };
  const plat::TRect area{0, 0, 1000, 600};
  for (const Case& c : cases) {
    auto picture = Picture(c.w, c.h);
    Memory m(area);
    TDocumentBackground bg;
    bg.Color = kBack;
    bg.Picture.Bitmap = picture.get();
    bg.Place[0] = Place(AtLength, 37, c.repeatX);
    bg.Place[1] = Place(AtLength, 11, c.repeatY);
    bg.AreaWidth = 1000;
    bg.AreaHeight = 600;
    TBackgroundPaintCount n = PaintBackgroundArea(m.bitmap.Canvas(), area, bg);
    EXPECT_EQ(n.TilesMade, c.tilesMade) << c.w << "x" << c.h;
    EXPECT_LE(n.Transfers, c.maxTransfers) << c.w << "x" << c.h;
    EXPECT_GE(n.Transfers, 1);
    EXPECT_EQ(Mismatches(m, Grid{37, 11, c.repeatX, c.repeatY, c.w, c.h}), 0) << c.w << "x" << c.h;
  }
}

TEST(DocumentBackground, AOnePixelThinPictureIsStretchedAcrossTheArea) {
  const plat::TRect area{5, 5, 805, 405};
  struct Case {
    int w, h;
    int maxTransfers;
  } cases[] = {
      {1, 3, 3},    // one stretch per (repeated) tile down the area
      {3, 1, 5},    // and across it
      {1, 1, 1},    // one stretch over the whole area
      {1, 400, 2},
  };
  for (const Case& c : cases) {
    auto picture = Picture(c.w, c.h);
    Memory m(area);
    TDocumentBackground bg;
    bg.Color = kBack;
    bg.Picture.Bitmap = picture.get();
    bg.Place[0] = Place(AtLength, 2, true);
    bg.Place[1] = Place(AtLength, 4, true);
    bg.AreaWidth = 2000;
    bg.AreaHeight = 2000;
    TBackgroundPaintCount n = PaintBackgroundArea(m.bitmap.Canvas(), area, bg);
    EXPECT_LE(n.Transfers, c.maxTransfers) << c.w << "x" << c.h;
    EXPECT_EQ(Mismatches(m, Grid{2, 4, true, true, c.w, c.h}), 0) << c.w << "x" << c.h;
  }
  // Through its mask: a 1 x 2 picture whose second row is transparent.
  plat::TBitmap blue(1, 2), mask(1, 2, plat::TPixelFormat::pf1bit);
  blue.Canvas().FillRect({0, 0, 1, 2}, plat::clBlue);
  mask.SetPixel(0, 0, plat::clBlack);
  Memory m(area);
  TDocumentBackground bg;
  bg.Color = kBack;
  bg.Picture = {&blue, &mask, nullptr};
  bg.Place[0] = Place(AtLeft, 0, true);
  bg.Place[1] = Place(AtTop, 0, true);
  bg.AreaWidth = bg.AreaHeight = 2000;
  PaintBackgroundArea(m.bitmap.Canvas(), area, bg);
  EXPECT_EQ(Mismatches(m, [](int, int y) { return y % 2 == 0 ? plat::ColorToRGB(plat::clBlue) : kBackPixel; }), 0);
}

TEST(DocumentBackground, ATileReachingFarBeyondTheAreaKeepsItsPixels) {
  // A picture taller than the area, its top 1500 rows above it: the rows
  // the area shows are the picture's rows from 1500 on, whether the tile
  // repeats or not.
  const plat::TRect area{0, 1000, 300, 1100};
  plat::TBitmap tall(300, 2000);
  for (int j = 0; j < 2000; ++j) tall.Canvas().FillRect({0, j, 300, j + 1}, folio_test::InkColor(j));
  for (bool repeat : {false, true}) {
    Memory m(area);
    TDocumentBackground bg;
    bg.Color = kBack;
    bg.Picture.Bitmap = &tall;
    bg.Place[0] = Place(AtLeft, 0, repeat);
    bg.Place[1] = Place(AtLength, -500, repeat);
    bg.AreaWidth = 300;
    bg.AreaHeight = 5000;
    PaintBackgroundArea(m.bitmap.Canvas(), area, bg);
    EXPECT_EQ(Mismatches(m, [](int, int y) { return folio_test::InkPixel(y + 500); }), 0) << repeat;
  }
}

// ---------------------------------------------------------------- the viewer's background

namespace {

// A viewer whose document has a background picture.
class TPicturedFolio : public TFolio {
 public:
  using TFolio::TFolio;
  std::unique_ptr<plat::TBitmap> picture = Picture(4, 3);
  TPictureSource BackgroundPicture() const override { return {picture.get(), nullptr, nullptr}; }
};

struct PicturedViewer {
  plat::TForm form;
  TPicturedFolio folio{&form};
  explicit PicturedViewer(bool fixed) {
    folio.SetBorderStyle(THTMLBorderStyle::htNone);
    folio.SetScrollBars(TScrollStyle::ssNone);
    folio.SetDefBackground(kBack);
    folio.SetBounds(0, 0, 200, 150);
    folio.OnParseBegin = [](TFolio& f, std::string&) {
      f.SectionList().AddSection(std::make_unique<folio_test::TInkSection>(1000, 150, 190), 0);
    };
    folio.LoadHtml("");
    folio.SectionList().BackgroundPlace[0] = Place(AtLeft, 0, true);
    folio.SectionList().BackgroundPlace[1] = Place(AtTop, 0, true);
    folio.SectionList().BackgroundPlace[0].Fixed = folio.SectionList().BackgroundPlace[1].Fixed = fixed;
  }
  plat::TBitmap Paint() {
    plat::TBitmap b(150, 150);  // the background columns only
    folio.PaintTo(b.Canvas(), 0, 0);
    return b;
  }
};

int Mismatches(const plat::TBitmap& b, const Grid& g) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.GetPixel(x, y) != g(x, y) && ++n <= 3) ADD_FAILURE() << "(" << x << "," << y << ")";
  return n;
}

}  // namespace

TEST(DocumentBackground, TheViewersPictureScrollsWithTheDocumentUnlessFixed) {
  struct Case {
    bool fixed;
    int scroll;
    int64_t startY;  // where the first tile row lies in the panel
  } cases[] = {{false, 0, 0}, {false, 100, -100}, {false, 301, -301}, {true, 0, 0}, {true, 301, 0}};
  for (const Case& c : cases) {
    PicturedViewer v(c.fixed);
    v.folio.ScrollToY(c.scroll);
    ASSERT_EQ(v.folio.SectionList().ScrollTop, c.scroll);
    plat::TBitmap b = v.Paint();
    EXPECT_EQ(v.folio.BackgroundFixed(), c.fixed);
    EXPECT_EQ(Mismatches(b, Grid{0, c.startY, true, true, 4, 3}), 0) << c.fixed << " " << c.scroll;
  }
  // A picture at the document's bottom: placed by the document's height.
  PicturedViewer v(false);
  v.folio.SectionList().BackgroundPlace[1] = Place(AtBottom, 0, false);
  v.folio.ScrollToY(v.folio.DocumentHeight() - 150);
  plat::TBitmap b = v.Paint();
  EXPECT_EQ(Mismatches(b, Grid{0, 150 - 3, true, false, 4, 3}), 0);
}

TEST(DocumentBackground, WithoutImagesTheViewerPaintsTheColourOnly) {
  PicturedViewer v(true);
  v.Paint();
  ASSERT_TRUE(v.folio.BackgroundFixed());
  v.folio.SetViewImages(false);
  plat::TBitmap b = v.Paint();
  EXPECT_FALSE(v.folio.BackgroundFixed());
  EXPECT_EQ(Mismatches(b, Grid{-1000, -1000, false, false, 4, 3}), 0);  // no tile anywhere near
}
