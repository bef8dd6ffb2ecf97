// Background tiles painted on small bitmaps: placement and repetition,
// far-off positions, thin pictures, masks, alpha pictures, huge boxes in
// bounded memory, large sprites in small boxes, empty pictures, visible
// rows and printing.
//
// The rule the expectations follow: the first picture's corner (sx, sy)
// in the padding box is worked out by hand for each case; a padding-box
// pixel (ax, ay) then shows picture pixel (ax - sx, ay - sy), taken
// modulo the picture's size on a repeating axis and shown only inside the
// picture on the other.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "layout/background_tiles.h"
#include "platform/argb_image.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "styles/colors.h"
#include "tests/layout/pixel_compare.h"

namespace html {
namespace {

using plat::TBitmap;
using plat::TColor;
using plat::TRect;

// Every Canvas starts filled with this colour. Expected returns it outside the padding box, and
// tests pass it as `under` when no background colour is painted, so any pixel PaintBackground
// leaves alone compares equal to it.
constexpr TColor kBase = plat::RGB(250, 250, 10);  // the canvas before painting
// Its blue of 240, like kBase's blue of 10, differs from the 0x80 blue of every Pic pixel, so a
// comparison can tell picture, background colour and untouched canvas apart.
constexpr TColor kBack = plat::RGB(20, 30, 240);   // a background colour

// Picture pixels: each one different.
TColor Pic(int x, int y) { return plat::RGB(1 + 6 * x, 1 + 6 * y, 0x80); }

// Picture pixels get red 1 + 6x and green 1 + 6y, so each one is distinct while x and y stay at or
// below 42 (1 + 6 * 42 = 253). That covers every picture built here.
std::unique_ptr<TBitmap> Picture(int w, int h) {
  auto b = std::make_unique<TBitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, Pic(x, y));
  return b;
}

// A 1-bit mask of w x h, white (transparent) where `clear` says.
std::unique_ptr<TBitmap> Mask(int w, int h, const std::function<bool(int, int)>& clear) {
  // A 1-bit bitmap is used so the mask has the same format as the masks TileBackground is given.
  // Black pixels show the picture and white pixels keep what is below.
  auto m = std::make_unique<TBitmap>(w, h, plat::TPixelFormat::pf1bit);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m->SetPixel(x, y, clear(x, y) ? plat::clWhite : plat::clBlack);
  return m;
}

// One axis of a placement as the cases write it. The offset is in pixels for AtLength and in
// percent for AtPercent, as the Percent cases work out.
struct Axis {
  PlacementKind kind;
  int offset;
  bool repeat;
};
// Builds the two-entry array TileBackground takes, x first and y second. Fixed is always false
// here.
struct Placement {
  BackgroundPlacement p[2];
  Placement(Axis x, Axis y) {
    p[0] = {.Offset = x.offset, .Kind = x.kind, .Repeat = x.repeat, .Fixed = false};
    p[1] = {.Offset = y.offset, .Kind = y.kind, .Repeat = y.repeat, .Fixed = false};
  }
};

// Modulo rounded toward negative infinity, so that corners left of or above the box still map to a
// picture pixel. For example, FloorMod(-1, 4) is (-1 + 4) % 4 = 3, where C++ % alone would give
// -1.
int FloorMod(int64_t a, int m) { return int(((a % m) + m) % m); }

// The bitmap is pre-filled with kBase, so painting only ever changes pixels away from kBase.
struct Canvas {
  TBitmap bitmap;
  Canvas(int w, int h) : bitmap(w, h) { bitmap.Canvas().FillRect({0, 0, w, h}, kBase); }
  plat::TCanvas& C() { return bitmap.Canvas(); }
  TColor At(int x, int y) const { return static_cast<TColor>(bitmap.GetPixel(x, y)); }
  // The tests treat an empty string as a match. Any other result describes where the bitmap and
  // `expected` differ.
  std::string Compare(const std::function<TColor(int, int)>& expected) const {
    return testing::ComparePixels(bitmap, expected);
  }
};

// What a padding box at `pad` shows at canvas (x, y) for a picture of
// iw x ih whose first corner is at (sx, sy); `under` where it shows none.
TColor Expected(int x, int y, const TRect& pad, int64_t sx, int64_t sy, bool rx, bool ry, int iw, int ih,
                TColor under, const std::function<TColor(int, int)>& pic = Pic) {
  // PaintBackground is expected to touch nothing outside the padding box, whatever the clip.
  if (!pad.Contains(x, y)) return kBase;
  // The arithmetic is done in 64 bits because corners such as the sprite's -2995, or far-off
  // offsets, must not overflow when taken from canvas coordinates. ix and iy are then the picture
  // pixel before any wrapping.
  int64_t ix = int64_t{x} - pad.Left - sx, iy = int64_t{y} - pad.Top - sy;
  // On a repeating axis the pixel is wrapped into the picture. For example, ix = -1 with iw = 4
  // gives column 3.
  if (rx) ix = FloorMod(ix, iw);
  if (ry) iy = FloorMod(iy, ih);
  // On an axis that does not repeat, a pixel past the picture's edge shows whatever is under the
  // picture.
  if (ix < 0 || ix >= iw || iy < 0 || iy >= ih) return under;
  return pic(int(ix), int(iy));
}

// Placement and repetition of a 4 x 3 picture in a 20 x 16 padding box at (5, 5).
struct PlaceCase {
  const char* name;
  Axis x, y;
  // The corner is relative to the padding box's top-left, not to the canvas.
  int sx, sy;  // the first corner, by hand
};

class Placements : public ::testing::TestWithParam<PlaceCase> {};

// Each case tiles a 4 x 3 picture for a 20 x 16 area and paints it into a padding box of that size
// inside a canvas with a 5-pixel margin. Every canvas pixel is then checked against the
// hand-worked corner.
TEST_P(Placements, FirstPictureWhereTheRulesPutIt) {
  const PlaceCase& c = GetParam();
  auto pic = Picture(4, 3);
  const TRect pad{5, 5, 25, 21};
  TBackgroundTiles tiles;
  // TPictureSource holds a bitmap, a mask and an alpha picture, in that order, as the other tests
  // fill it.
  TileBackground({pic.get(), nullptr, nullptr}, Placement(c.x, c.y).p, 20, 16, tiles);
  Canvas cv(30, 26);
  // With NoColor nothing is painted under the picture, so uncovered box pixels stay kBase. The
  // last three flags are: not printing, no background printing, images shown.
  PaintBackground(cv.C(), pad, {0, 0, 30, 26}, plat::NoColor, &tiles, false, false, true);
  EXPECT_EQ(cv.Compare([&](int x, int y) {
    return Expected(x, y, pad, c.sx, c.sy, c.x.repeat, c.y.repeat, 4, 3, kBase);
  }),
            "");
  // A tile counts as opaque only when both axes repeat, because only then is every box pixel
  // covered.
  EXPECT_EQ(tiles.TileOpaque, c.x.repeat && c.y.repeat);
}

// Each case's note derives its corner. Offsets far outside are first clamped to just outside the
// box. Repeating axes then step back by whole pictures until the corner is at or left of (above)
// the box's edge.
INSTANTIATE_TEST_SUITE_P(
    Tiles, Placements,
    ::testing::Values(
        PlaceCase{"LeftTop", {AtLeft, 0, false}, {AtTop, 0, false}, 0, 0},
        // 20 div 2 - 4 div 2, 16 div 2 - 3 div 2
        PlaceCase{"CenterCenter", {AtCenter, 0, false}, {AtCenter, 0, false}, 8, 7},
        // 20 - 4, 16 - 3
        PlaceCase{"RightBottom", {AtRight, 0, false}, {AtBottom, 0, false}, 16, 13},
        // 16 * 50 / 100, 13 * 50 / 100 = 6.5 truncated
        PlaceCase{"Percent50", {AtPercent, 50, false}, {AtPercent, 50, false}, 8, 6},
        PlaceCase{"Percent25And100", {AtPercent, 25, false}, {AtPercent, 100, false}, 4, 13},
        PlaceCase{"Length", {AtLength, 3, false}, {AtLength, 2, false}, 3, 2},
        PlaceCase{"NegativeLength", {AtLength, -2, false}, {AtLength, -1, false}, -2, -1},
        // Far outside: brought back to just outside (20, then -4): nothing shows.
        PlaceCase{"FarRight", {AtLength, 100000, false}, {AtTop, 0, false}, 20, 0},
        PlaceCase{"FarLeft", {AtLength, -100000, false}, {AtTop, 0, false}, -4, 0},
        PlaceCase{"FarPercent", {AtPercent, -1000, false}, {AtPercent, 1000, false}, -4, 16},
        // Repeats move back by whole pictures: 3 - 4, 2 - 3.
        PlaceCase{"RepeatBoth", {AtLength, 3, true}, {AtLength, 2, true}, -1, -1},
        PlaceCase{"RepeatX", {AtLength, 3, true}, {AtLength, 2, false}, -1, 2},
        PlaceCase{"RepeatY", {AtLength, 3, false}, {AtLength, 2, true}, 3, -1},
        // 16 - 4 * 4 = 0; 13 - 5 * 3 = -2
        PlaceCase{"RepeatRightBottom", {AtRight, 0, true}, {AtBottom, 0, true}, 0, -2},
        // Clamped to 20 first, then back to 0 (unclamped, 100001 would give -3).
        PlaceCase{"RepeatFarRight", {AtLength, 100001, true}, {AtTop, 0, false}, 0, 0},
        // Clamped to -4 (unclamped, -6 would show picture column 2 first).
        PlaceCase{"RepeatFarLeft", {AtLength, -6, true}, {AtTop, 0, false}, -4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An offset of 3 on a 10-wide repeating picture steps back one width, so StartX is 3 - 10 = -7.
// Canvas column 0 then shows picture column 7, and column 39 shows (39 + 7) % 10 = 6.
TEST(RepeatX, ARowWithAPositivePositionStartsLeftOfTheBox) {
  auto pic = Picture(10, 3);
  TBackgroundTiles tiles;
  TileBackground({pic.get(), nullptr, nullptr}, Placement({AtLength, 3, true}, {AtTop, 0, false}).p, 40, 10,
                 tiles);
  EXPECT_EQ(tiles.StartX, -7);
  Canvas cv(40, 10);
  PaintBackground(cv.C(), {0, 0, 40, 10}, {0, 0, 40, 10}, plat::NoColor, &tiles, false, false, true);
  EXPECT_EQ(cv.At(0, 0), Pic(7, 0));  // the row reaches the box's left edge
  EXPECT_EQ(cv.At(2, 1), Pic(9, 1));
  EXPECT_EQ(cv.At(3, 2), Pic(0, 2));
  EXPECT_EQ(cv.At(39, 0), Pic(6, 0));
  // Row 3 is past the 3-row picture, and y does not repeat.
  EXPECT_EQ(cv.At(0, 3), kBase);
}

// A picture 1 pixel wide (or high) is stretched along its repeating thin axis.
TEST(ThinPicture, OneByFortyRepeatXInThreeHundredIsAHundredByForty) {
  auto pic = Picture(1, 40);
  const TRect pad{5, 5, 305, 45};
  TBackgroundTiles tiles;
  TileBackground({pic.get(), nullptr, nullptr}, Placement({AtLeft, 0, true}, {AtTop, 0, false}).p, 300, 40, tiles);
  ASSERT_TRUE(tiles.TileImage);
  // A 1-pixel-wide picture repeating across is copied 100 times into the tile.
  EXPECT_EQ(tiles.TileImage->Width(), 100);  // min(100, 300 - 0 + 1)
  EXPECT_EQ(tiles.TileImage->Height(), 40);
  EXPECT_FALSE(tiles.TileMask);
  Canvas cv(310, 50);
  PaintBackground(cv.C(), pad, {0, 0, 310, 50}, plat::NoColor, &tiles, false, false, true);
  EXPECT_EQ(cv.Compare([&](int x, int y) { return Expected(x, y, pad, 0, 0, true, false, 1, 40, kBase); }), "");
}

TEST(ThinPicture, WithoutRepeatItStaysOnePixelWide) {
  auto pic = Picture(1, 40);
  const TRect pad{5, 5, 305, 45};
  TBackgroundTiles tiles;
  TileBackground({pic.get(), nullptr, nullptr}, Placement({AtCenter, 0, false}, {AtTop, 0, false}).p, 300, 40,
                 tiles);
  ASSERT_TRUE(tiles.TileImage);
  // Without repetition there is nothing to stretch, so the tile keeps the picture's width.
  EXPECT_EQ(tiles.TileImage->Width(), 1);
  Canvas cv(310, 50);
  PaintBackground(cv.C(), pad, {0, 0, 310, 50}, plat::NoColor, &tiles, false, false, true);
  // 300 div 2 - 1 div 2 = 150
  EXPECT_EQ(cv.Compare([&](int x, int y) { return Expected(x, y, pad, 150, 0, false, false, 1, 40, kBase); }),
            "");
}

TEST(ThinPicture, StretchFollowsTheAreaAndTheAxis) {
  struct Case {
    int iw, ih;
    bool rx, ry;
    int w, h;
    int tw, th;  // the tile, by hand
  };
  // A thin repeating axis grows to 100 pixels, or only to the area's width when that is smaller
  // (30 here). A wider picture grows by whole copies only: 3 wide gives 33 copies, or 99. An axis
  // that does not repeat keeps the picture's size.
  const Case cases[] = {
      // min(100, 30 + 1) copies would reach past the area: one tile of 30
      {1, 40, true, false, 30, 40, 30, 40},
      {40, 1, false, true, 40, 300, 40, 100},
      {1, 1, true, true, 300, 300, 100, 100},
      {1, 1, true, false, 300, 300, 100, 1},
      {3, 40, true, false, 300, 40, 99, 40},   // whole copies only: 33 x 3
  };
  // Every case paints the whole area from the canvas origin, so the expected corner is (0, 0).
  for (const Case& c : cases) {
    auto pic = Picture(c.iw, c.ih);
    TBackgroundTiles tiles;
    TileBackground({pic.get(), nullptr, nullptr}, Placement({AtLeft, 0, c.rx}, {AtTop, 0, c.ry}).p, c.w, c.h,
                   tiles);
    ASSERT_TRUE(tiles.TileImage);
    EXPECT_EQ(tiles.TileImage->Width(), c.tw) << c.iw << "x" << c.ih;
    EXPECT_EQ(tiles.TileImage->Height(), c.th) << c.iw << "x" << c.ih;
    const TRect pad{0, 0, c.w, c.h};
    Canvas cv(c.w, c.h);
    PaintBackground(cv.C(), pad, pad, plat::NoColor, &tiles, false, false, true);
    EXPECT_EQ(cv.Compare([&](int x, int y) { return Expected(x, y, pad, 0, 0, c.rx, c.ry, c.iw, c.ih, kBase); }),
              "")
        << c.iw << "x" << c.ih;
  }
}

TEST(ThinPicture, MaskIsStretchedAlike) {
  auto pic = Picture(1, 40);
  auto mask = Mask(1, 40, [](int, int y) { return y % 2 == 1; });
  TBackgroundTiles tiles;
  TileBackground({pic.get(), mask.get(), nullptr}, Placement({AtLeft, 0, true}, {AtTop, 0, false}).p, 300, 40,
                 tiles);
  ASSERT_TRUE(tiles.TileMask);
  EXPECT_EQ(tiles.TileMask->Width(), 100);
  EXPECT_EQ(tiles.TileMask->Height(), 40);
  // The stretched mask stays 1-bit, like the mask it was made from.
  EXPECT_TRUE(tiles.TileMask->Monochrome());
  // The tile is not opaque, both because y does not repeat and because a mask is present.
  EXPECT_FALSE(tiles.TileOpaque);
  const TRect pad{0, 0, 300, 40};
  Canvas cv(300, 40);
  PaintBackground(cv.C(), pad, pad, plat::NoColor, &tiles, false, false, true);
  EXPECT_EQ(cv.Compare([&](int x, int y) {
    // Odd rows are cleared by the mask, and no colour is painted, so they keep kBase.
    return y % 2 ? kBase : Expected(x, y, pad, 0, 0, true, false, 1, 40, kBase);
  }),
            "");
}

// An alpha picture 1 pixel wide: stretched, and still drawn with its alpha.
TEST(ThinPicture, AlphaKeepsItsTransparency) {
  // Only even rows are set, at alpha 255. The rows never set are expected to be transparent and to
  // show kBack.
  auto pic = std::make_unique<plat::TArgbImage>(1, 40);
  for (int y = 0; y < 40; ++y) {
    const TColor c = Pic(0, y);
    if (y % 2 == 0) pic->SetPixel(0, y, 255, uint8_t(plat::GetRValue(c)), uint8_t(plat::GetGValue(c)),
                                  uint8_t(plat::GetBValue(c)));
  }
  TBackgroundTiles tiles;
  TileBackground({nullptr, nullptr, pic.get()}, Placement({AtLeft, 0, true}, {AtTop, 0, false}).p, 300, 40, tiles);
  ASSERT_TRUE(tiles.TileArgb);
  // An alpha source yields only TileArgb. No bitmap tile is made for it.
  EXPECT_FALSE(tiles.TileImage);
  EXPECT_EQ(tiles.TileArgb->Width(), 100);
  EXPECT_EQ(tiles.TileArgb->Height(), 40);
  const TRect pad{0, 0, 300, 40};
  Canvas cv(300, 40);
  PaintBackground(cv.C(), pad, pad, kBack, &tiles, false, false, true);
  // Transparent rows show the background colour, opaque rows the picture.
  EXPECT_EQ(cv.Compare([&](int x, int y) {
    return y % 2 ? kBack : Expected(x, y, pad, 0, 0, true, false, 1, 40, kBack);
  }),
            "");
}

// Red at alpha 128 over blue gives red 128. Blue is 255 * (255 - 128) / 255 = 127, and green stays
// 0.
TEST(AlphaPicture, HalfTransparentBlendsWithTheColourBelow) {
  // Red at alpha 128 over blue: red 128, blue 255 * 127 / 255 = 127
  // (premultiplied source over; a unit of rounding either way allowed).
  plat::TArgbImage pic(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) pic.SetPixel(x, y, 128, 255, 0, 0);
  TBackgroundTiles tiles;
  // Both axes repeat, so every pixel of the 10 x 10 box shows the blended colour.
  TileBackground({nullptr, nullptr, &pic}, Placement({AtLeft, 0, true}, {AtTop, 0, true}).p, 10, 10, tiles);
  Canvas cv(10, 10);
  PaintBackground(cv.C(), {0, 0, 10, 10}, {0, 0, 10, 10}, plat::clBlue, &tiles, false, false, true);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const uint32_t p = uint32_t(cv.At(x, y));
      EXPECT_NEAR(plat::GetRValue(p), 128, 1);
      EXPECT_EQ(plat::GetGValue(p), 0);
      EXPECT_NEAR(plat::GetBValue(p), 127, 1);
    }
  }
}

// Masks: black shows the picture, white keeps what is below.
TEST(Masks, TransparentPixelsKeepWhatWasBelow) {
  auto pic = Picture(4, 3);
  auto mask = Mask(4, 3, [](int x, int y) { return (x == 1 && y == 1) || (x == 2 && y == 0); });
  // This copy of the mask's clear pixels is indexed in picture coordinates, to check the painted
  // result.
  auto clear = [](int64_t ix, int64_t iy) { return (ix == 1 && iy == 1) || (ix == 2 && iy == 0); };
  const TRect pad{5, 5, 25, 21};
  // The test runs once without a background colour and once with one. A cleared pixel then shows
  // kBase or kBack.
  for (TColor back : {plat::NoColor, kBack}) {
    TBackgroundTiles tiles;
    TileBackground({pic.get(), mask.get(), nullptr}, Placement({AtLength, 3, true}, {AtLength, 2, true}).p, 20, 16,
                   tiles);
    EXPECT_FALSE(tiles.TileOpaque);
    Canvas cv(30, 26);
    PaintBackground(cv.C(), pad, {0, 0, 30, 26}, back, &tiles, false, false, true);
    const TColor under = back == plat::NoColor ? kBase : back;
    EXPECT_EQ(cv.Compare([&](int x, int y) {
      if (!pad.Contains(x, y)) return kBase;
      // Offsets 3 and 2 on repeating axes step back to -1 and -1. Box pixel x - 5 therefore shows
      // picture column x - 5 + 1, wrapped.
      const int ix = FloorMod(x - 5 + 1, 4), iy = FloorMod(y - 5 + 1, 3);
      return clear(ix, iy) ? under : Pic(ix, iy);
    }),
              "");
  }
}

// The first tiling puts the picture at the box's corner and the second at (10, 8). If the mask's
// pixels from the first tiling stayed, picture pixels would also show around (0, 0).
TEST(Masks, RetilingTheSameBoxStartsFromAClearMask) {
  // The first placement's pixels must not stay in the mask of the second.
  auto pic = Picture(4, 3);
  // Picture column 0 is clear.
  auto mask = Mask(4, 3, [](int x, int) { return x == 0; });
  TBackgroundTiles tiles;
  TileBackground({pic.get(), mask.get(), nullptr}, Placement({AtLeft, 0, false}, {AtTop, 0, false}).p, 20, 16,
                 tiles);
  TileBackground({pic.get(), mask.get(), nullptr}, Placement({AtLength, 10, false}, {AtLength, 8, false}).p, 20,
                 16, tiles);
  const TRect pad{0, 0, 20, 16};
  Canvas cv(20, 16);
  PaintBackground(cv.C(), pad, pad, plat::NoColor, &tiles, false, false, true);
  EXPECT_EQ(cv.Compare([&](int x, int y) {
    const TColor e = Expected(x, y, pad, 10, 8, false, false, 4, 3, kBase);
    // Column 10 shows picture column 0, which the mask clears. At other rows of that column e is
    // already kBase, because the picture does not reach them.
    return x == 10 ? kBase : e;
  }),
            "");
}

TEST(Masks, AnOpaquePictureThatDoesNotRepeatCoversOnlyItself) {
  auto pic = Picture(4, 3);
  TBackgroundTiles tiles;
  TileBackground({pic.get(), nullptr, nullptr}, Placement({AtLength, 6, false}, {AtLength, 4, true}).p, 20, 16,
                 tiles);
  EXPECT_FALSE(tiles.TileOpaque);
  const TRect pad{0, 0, 20, 16};
  Canvas cv(20, 16);
  PaintBackground(cv.C(), pad, pad, plat::NoColor, &tiles, false, false, true);
  // 4 moved back to 4 - 6 = -2 on the repeating axis.
  EXPECT_EQ(cv.Compare([&](int x, int y) { return Expected(x, y, pad, 6, -2, false, true, 4, 3, kBase); }), "");
}

// Huge boxes: the tile stays small and only the canvas's rows are painted.
TEST(HugeBox, AMillionPixelsHighPaintsTheVisibleRows) {
  // This box is 40 wide and a million pixels high. The tile must stay small and the paint must
  // cover only the canvas's 40 rows.
  auto pic = Picture(4, 3);
  TBackgroundTiles tiles;
  TileBackground({pic.get(), nullptr, nullptr}, Placement({AtLeft, 0, true}, {AtTop, 0, true}).p, 40, 1000000,
                 tiles);
  ASSERT_TRUE(tiles.TileImage);
  // 10 copies across (40 + 1 = 41 pixels asked for), 33 down (100 pixels).
  EXPECT_EQ(tiles.TileImage->Width(), 40);
  // 33 copies of 3 rows, the most that fit in 100 pixels.
  EXPECT_EQ(tiles.TileImage->Height(), 99);
  Canvas cv(40, 40);
  // The box is centred on the canvas, so canvas row 0 is padding row 500000, and 500000 % 3 = 2.
  const TRect pad{0, -500000, 40, 500000};
  PaintBackground(cv.C(), pad, {0, 0, 40, 40}, kBack, &tiles, false, false, true);
  // Canvas row y is padding row y + 500000; 500000 = 3 * 166666 + 2.
  EXPECT_EQ(cv.Compare([](int x, int y) { return Pic(x % 4, (y + 2) % 3); }), "");
  // Painting this opaque tile leaves no composition bitmap behind.
  EXPECT_FALSE(tiles.ComposeBitmap);
}

TEST(HugeBox, HundredThousandSquareThroughAMask) {
  auto pic = Picture(4, 3);
  auto mask = Mask(4, 3, [](int x, int y) { return x == 1 && y == 1; });
  TBackgroundTiles tiles;
  TileBackground({pic.get(), mask.get(), nullptr}, Placement({AtLeft, 0, true}, {AtTop, 0, true}).p, 100000,
                 100000, tiles);
  ASSERT_TRUE(tiles.TileImage && tiles.TileMask);
  // The box holds ten billion pixels, but the tile stays within 100 x 100.
  EXPECT_LE(int64_t{tiles.TileImage->Width()} * tiles.TileImage->Height(), 100 * 100);
  // The mask is tiled to the same width as the picture, so each pixel of the picture keeps its own
  // mask pixel.
  EXPECT_EQ(tiles.TileMask->Width(), tiles.TileImage->Width());
  Canvas cv(40, 40);
  // Canvas (0, 0) is padding pixel (50000, 50000). That is picture column 50000 % 4 = 0 and row
  // 50000 % 3 = 2.
  PaintBackground(cv.C(), {-50000, -50000, 50000, 50000}, {0, 0, 40, 40}, plat::NoColor, &tiles, false, false, true);
  // 50000 = 4 * 12500 = 3 * 16666 + 2.
  EXPECT_EQ(cv.Compare([](int x, int y) {
    const int ix = x % 4, iy = (y + 2) % 3;
    return ix == 1 && iy == 1 ? kBase : Pic(ix, iy);
  }),
            "");
}

TEST(HugeBox, AlphaPictureOverAHugeBox) {
  plat::TArgbImage pic(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      if (x != 2) pic.SetPixel(x, y, 255, uint8_t(1 + 6 * x), uint8_t(1 + 6 * y), 0x80);
  TBackgroundTiles tiles;
  TileBackground({nullptr, nullptr, &pic}, Placement({AtLeft, 0, true}, {AtTop, 0, true}).p, 100000, 1000000,
                 tiles);
  ASSERT_TRUE(tiles.TileArgb);
  EXPECT_LE(int64_t{tiles.TileArgb->Width()} * tiles.TileArgb->Height(), 100 * 100);
  Canvas cv(40, 40);
  // Canvas (0, 0) is padding pixel (50000, 500000). That gives column offset 0 and row offset
  // 500000 % 3 = 2.
  PaintBackground(cv.C(), {-50000, -500000, 50000, 500000}, {0, 0, 40, 40}, kBack, &tiles, false, false, true);
  EXPECT_EQ(cv.Compare([](int x, int y) { return x % 4 == 2 ? kBack : Pic(x % 4, (y + 2) % 3); }), "");
}

// A large sprite behind a small box: the tile holds what the box shows,
// never the whole picture, and the box shows the picture's pixels at the
// offset given. Bitmap, bitmap with mask, and alpha picture alike.
constexpr int kSpriteW = 1000, kSpriteH = 3000;
// Colours are mixed from x and y and masked to 24 bits, so neighbouring pixels differ.
TColor SpritePixel(int x, int y) { return TColor((uint32_t(x) * 7 + uint32_t(y) * 1009) & 0xFFFFFF); }
// Every fifth diagonal is clear. The mask and the alpha picture both follow this rule, so all
// three kinds hide the same pixels.
bool SpriteClear(int x, int y) { return (x + y) % 5 == 0; }

struct SpriteCase {
  const char* name;
  Axis x, y;
  int64_t sx, sy;  // the first corner, by hand
  // These are only the box pixels that the picture reaches, never the 1000 x 3000 picture.
  int tw, th;      // the tile: the columns and rows of the 16 x 16 box that show the picture
};

class Sprite : public ::testing::TestWithParam<SpriteCase> {
 protected:
  // The three 1000 x 3000 pictures are built once for the whole suite and shared by every case and
  // every kind.
  static void SetUpTestSuite() {
    bitmap_ = std::make_unique<TBitmap>(kSpriteW, kSpriteH);
    mask_ = Mask(kSpriteW, kSpriteH, SpriteClear);
    argb_ = std::make_unique<plat::TArgbImage>(kSpriteW, kSpriteH);
    for (int y = 0; y < kSpriteH; ++y)
      for (int x = 0; x < kSpriteW; ++x) {
        const TColor c = SpritePixel(x, y);
        bitmap_->SetPixel(x, y, c);
        // The alpha picture sets only the pixels the mask leaves black. Its unset pixels stand for
        // the mask's clear ones.
        if (!SpriteClear(x, y))
          argb_->SetPixel(x, y, 255, uint8_t(plat::GetRValue(c)), uint8_t(plat::GetGValue(c)),
                          uint8_t(plat::GetBValue(c)));
      }
  }
  // The static pictures are freed once the suite ends.
  static void TearDownTestSuite() {
    bitmap_.reset();
    mask_.reset();
    argb_.reset();
  }
  static std::unique_ptr<TBitmap> bitmap_, mask_;
  static std::unique_ptr<plat::TArgbImage> argb_;
};
std::unique_ptr<TBitmap> Sprite::bitmap_, Sprite::mask_;
std::unique_ptr<plat::TArgbImage> Sprite::argb_;

TEST_P(Sprite, TheTileIsTheBoxNotThePicture) {
  const SpriteCase& c = GetParam();
  const TRect pad{2, 2, 18, 18};
  enum Kind { Opaque, Masked, Alpha };
  for (Kind kind : {Opaque, Masked, Alpha}) {
    // The same sprite is used as a plain bitmap, a bitmap with its mask, and an alpha picture.
    const TPictureSource src = kind == Alpha    ? TPictureSource{nullptr, nullptr, argb_.get()}
                               : kind == Masked ? TPictureSource{bitmap_.get(), mask_.get(), nullptr}
                                                : TPictureSource{bitmap_.get(), nullptr, nullptr};
    TBackgroundTiles tiles;
    TileBackground(src, Placement(c.x, c.y).p, 16, 16, tiles);
    // An alpha source is tiled into TileArgb and the others into TileImage.
    const int w = kind == Alpha ? tiles.TileArgb->Width() : tiles.TileImage->Width();
    const int h = kind == Alpha ? tiles.TileArgb->Height() : tiles.TileImage->Height();
    EXPECT_EQ(w, c.tw) << kind;
    EXPECT_EQ(h, c.th) << kind;
    if (kind == Masked) {
      ASSERT_TRUE(tiles.TileMask);
      EXPECT_EQ(tiles.TileMask->Width(), c.tw);
      EXPECT_EQ(tiles.TileMask->Height(), c.th);
    }
    Canvas cv(20, 20);
    PaintBackground(cv.C(), pad, {0, 0, 20, 20}, kBack, &tiles, false, false, true);
    EXPECT_EQ(cv.Compare([&](int x, int y) {
      const TColor e = Expected(x, y, pad, c.sx, c.sy, c.x.repeat, c.y.repeat, kSpriteW, kSpriteH, kBack,
                                SpritePixel);
      // kBase means outside the box, and kBack means past the picture on an axis that does not
      // repeat. Neither can be masked, and an opaque picture hides nothing.
      if (kind == Opaque || e == kBase || e == kBack) return e;
      // Here the pixel lies inside the picture, so these coordinates find whether the mask or the
      // alpha picture clears it.
      const int ix = FloorMod(int64_t{x} - pad.Left - c.sx, kSpriteW);
      const int iy = FloorMod(int64_t{y} - pad.Top - c.sy, kSpriteH);
      return SpriteClear(ix, iy) ? kBack : e;
    }),
              "")
        << kind;
  }
}

// In RepeatWrapsInTheBox, y = 5 steps back one height to 5 - 3000 = -2995, so box rows 0 to 4 show
// picture rows 2995 to 2999. In PartlyInside, the picture starts at box column 10 and ends after
// box row 9. RepeatXOnly shows only the picture's last 5 rows.
INSTANTIATE_TEST_SUITE_P(
    Tiles, Sprite,
    ::testing::Values(
        // background-position: -32px -64px, no-repeat
        SpriteCase{"Offset", {AtLength, -32, false}, {AtLength, -64, false}, -32, -64, 16, 16},
        SpriteCase{"OffsetRepeat", {AtLength, -32, true}, {AtLength, -64, true}, -32, -64, 16, 16},
        // 5 - 3000: the box shows the last 5 rows, then the first 11 again.
        SpriteCase{"RepeatWrapsInTheBox", {AtLength, -995, true}, {AtLength, 5, true}, -995, -2995, 16, 16},
        // Columns 10..15 and the picture's last 10 rows.
        SpriteCase{"PartlyInside", {AtLength, 10, false}, {AtLength, -2990, false}, 10, -2990, 6, 10},
        // 16 - 1000, 16 - 3000
        SpriteCase{"RightBottom", {AtRight, 0, false}, {AtBottom, 0, false}, -984, -2984, 16, 16},
        // 8 - 500, 8 - 1500
        SpriteCase{"Center", {AtCenter, 0, false}, {AtCenter, 0, false}, -492, -1492, 16, 16},
        SpriteCase{"RepeatXOnly", {AtLength, -40, true}, {AtLength, -2995, false}, -40, -2995, 16, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmptyPicture, ZeroWidthOrHeightPaintsNothing) {
  TBitmap wide0(0, 5), high0(5, 0);
  plat::TArgbImage argb0(5, 0);
  const TPictureSource sources[] = {
      {&wide0, nullptr, nullptr}, {&high0, nullptr, nullptr}, {nullptr, nullptr, &argb0}, {}};
  for (const TPictureSource& src : sources) {
    TBackgroundTiles tiles;
    TileBackground(src, Placement({AtLeft, 0, true}, {AtTop, 0, true}).p, 20, 20, tiles);
    // No tile is built, so the paint below has nothing but the colour to draw.
    EXPECT_TRUE(tiles.Empty());
    Canvas cv(20, 20);
    PaintBackground(cv.C(), {0, 0, 20, 20}, {0, 0, 20, 20}, kBack, &tiles, false, false, true);
    EXPECT_EQ(cv.Compare([](int, int) { return kBack; }), "");
  }
}

TEST(EmptyPicture, AnAreaWithoutPixelsHasNoTiles) {
  auto pic = Picture(4, 3);
  // A zero or negative area width or height yields no tiles, even though the picture itself is
  // fine.
  for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-5, 10}}) {
    TBackgroundTiles tiles;
    TileBackground({pic.get(), nullptr, nullptr}, Placement({AtLeft, 0, true}, {AtTop, 0, true}).p, w, h, tiles);
    EXPECT_TRUE(tiles.Empty());
  }
}

// The clip covers rows 10 to 19, but painting is expected to start at row 8. This holds both for a
// colour alone and for tiles.
TEST(PaintBackground, VisibleRowsStartTwoAboveTheClip) {
  auto pic = Picture(4, 3);
  TBackgroundTiles tiles;
  TileBackground({pic.get(), nullptr, nullptr}, Placement({AtLeft, 0, true}, {AtTop, 0, true}).p, 20, 30, tiles);
  const TRect pad{0, 0, 20, 30};
  Canvas colour(20, 30), tiled(20, 30);
  // Passing nullptr tiles paints the colour alone.
  PaintBackground(colour.C(), pad, {0, 10, 20, 20}, kBack, nullptr, false, false, true);
  PaintBackground(tiled.C(), pad, {0, 10, 20, 20}, plat::NoColor, &tiles, false, false, true);
  EXPECT_EQ(colour.Compare([](int, int y) { return y >= 8 && y < 20 ? kBack : kBase; }), "");
  EXPECT_EQ(tiled.Compare([](int x, int y) { return y >= 8 && y < 20 ? Pic(x % 4, y % 3) : kBase; }), "");
}

// With the last flag false, the tiles are ignored and only the colour is painted.
TEST(PaintBackground, ImagesOffPaintsOnlyTheColour) {
  auto pic = Picture(4, 3);
  TBackgroundTiles tiles;
  TileBackground({pic.get(), nullptr, nullptr}, Placement({AtLeft, 0, true}, {AtTop, 0, true}).p, 20, 20, tiles);
  Canvas cv(20, 20);
  PaintBackground(cv.C(), {0, 0, 20, 20}, {0, 0, 20, 20}, kBack, &tiles, false, false, false);
  EXPECT_EQ(cv.Compare([](int, int) { return kBack; }), "");
}

TEST(PaintBackground, PrintingComposesTheSamePixels) {
  auto pic = Picture(4, 3);
  auto mask = Mask(4, 3, [](int x, int y) { return x == y; });
  TBackgroundTiles tiles;
  TileBackground({pic.get(), mask.get(), nullptr}, Placement({AtLength, 2, true}, {AtCenter, 0, false}).p, 16, 12,
                 tiles);
  const TRect pad{2, 3, 18, 15};
  Canvas screen(20, 18), printed(20, 18), noColour(20, 18);
  PaintBackground(screen.C(), pad, {0, 0, 20, 18}, kBack, &tiles, false, false, true);
  // Printing with background printing must give the same pixels as the screen paint.
  PaintBackground(printed.C(), pad, {0, 0, 20, 18}, kBack, &tiles, true, true, true);
  // The composition bitmap used while painting is gone once PaintBackground returns.
  EXPECT_FALSE(tiles.ComposeBitmap);  // the scratch does not outlive the paint
  EXPECT_EQ(printed.Compare([&](int x, int y) { return screen.At(x, y); }), "");
  // Without background printing the colour is left out, the tiles are not.
  PaintBackground(noColour.C(), pad, {0, 0, 20, 18}, kBack, &tiles, true, false, true);
  // 2 - 4 = -2 across; 12 div 2 - 3 div 2 = 5 down.
  EXPECT_EQ(noColour.Compare([&](int x, int y) {
    const TColor e = Expected(x, y, pad, -2, 5, true, false, 4, 3, kBase);
    // Repeating x starts at -2, so the column is x - pad.Left + 2 wrapped. The y axis does not
    // repeat, so its row needs no wrapping. The mask clears the pixels where column equals row.
    const int ix = FloorMod(x - pad.Left + 2, 4), iy = y - pad.Top - 5;
    return pad.Contains(x, y) && ix == iy ? kBase : e;
  }),
            "");
}

TEST(PaintBackground, ColourWithThePaletteFlagIsItsRgb) {
  struct FlagScope {
    // The flag is set only for this test's scope. The destructor puts it back to 0 so later tests
    // run without it.
    FlagScope() { SetPaletteFlag(plat::kPaletteRelativeFlag); }
    ~FlagScope() { SetPaletteFlag(0); }
  } flag;
  Canvas cv(10, 10);
  // The colour carries the palette-relative bit on top of kBack's RGB, and it is expected to paint
  // as plain kBack.
  PaintBackground(cv.C(), {2, 2, 8, 8}, {0, 0, 10, 10}, TColor(uint32_t(kBack) | plat::kPaletteRelativeFlag),
                  nullptr, false, false, true);
  EXPECT_EQ(cv.Compare([](int x, int y) { return x >= 2 && x < 8 && y >= 2 && y < 8 ? kBack : kBase; }), "");
}

TEST(PaintBackground, CanvasClipAndOriginAreHonoured) {
  auto pic = Picture(4, 3);
  TBackgroundTiles tiles;
  TileBackground({pic.get(), nullptr, nullptr}, Placement({AtLeft, 0, true}, {AtTop, 0, true}).p, 100, 100, tiles);
  Canvas cv(20, 20);
  // With the window origin at (30, 40), logical coordinates are 30 and 40 more than the bitmap's
  // pixels.
  cv.C().SetWindowOrg(30, 40);  // logical (30, 40) is pixel (0, 0)
  // The clip is in logical coordinates, so it keeps pixel rows 5 to 14 across the whole 20-pixel
  // width.
  cv.C().IntersectClipRect(30, 45, 50, 55);
  PaintBackground(cv.C(), {0, 0, 100, 100}, {0, 0, 100, 100}, plat::NoColor, &tiles, false, false, true);
  EXPECT_EQ(cv.Compare([](int x, int y) {
    // Pixel (x, y) is logical (x + 30, y + 40), and the tiling starts at logical (0, 0).
    return y >= 5 && y < 15 ? Pic((x + 30) % 4, (y + 40) % 3) : kBase;
  }),
            "");
}

}  // namespace
}  // namespace html
