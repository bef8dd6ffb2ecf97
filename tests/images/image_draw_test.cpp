// Image drawing helpers: masked stretching, masks as regions, tile sources,
// printing transfers, drawing alpha images and image sizes, to exact pixels.
#include "images/image_draw.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "images/gdiplus.h"
#include "images/gif_image.h"
#include "platform/argb_image.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace html {
namespace {

using plat::TBitmap;
using plat::TColor;
using plat::TPixelFormat;

TColor At(const TBitmap& b, int x, int y) { return static_cast<TColor>(b.GetPixel(x, y)); }

// A 32-bit bitmap from colours row by row.
TBitmap Colours(int width, int height, const std::vector<TColor>& colours) {
  TBitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixel(x, y, colours[size_t(y * width + x)]);
  return b;
}

// A monochrome mask from a picture of its rows: '#' black (picture shows), '.' white.
TBitmap Mask(const std::vector<std::string>& rows) {
  TBitmap b(int(rows[0].size()), int(rows.size()), TPixelFormat::pf1bit);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      b.SetPixel(x, y, rows[size_t(y)][size_t(x)] == '#' ? plat::clBlack : plat::clWhite);
  return b;
}

// A background no picture colour uses, different at every pixel.
TColor Background(int x, int y) { return plat::RGB(7 * x + 1, 11 * y + 2, 3); }

TBitmap Backdrop(int width, int height) {
  TBitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixel(x, y, Background(x, y));
  return b;
}

// The source pixel an output pixel k of n shows when m source pixels are
// stretched: the one under its centre, (2k + 1) m / 2n.
int SourceOf(int k, int n, int m) { return (2 * k + 1) * m / (2 * n); }

constexpr TColor kRed = plat::clRed, kLime = plat::clLime, kBlue = plat::clBlue, kYellow = plat::clYellow,
                 kWhite = plat::clWhite, kBlack = plat::clBlack;

// ---- DrawMaskedStretch

TEST(DrawMaskedStretch, EnlargedTwoPixelsByHand) {
  // [red, blue] under [black, white] at 5 x 1 over green: columns 0, 1
  // read source 0 (shown), 2 to 4 source 1 (transparent).
  TBitmap target(7, 1);
  target.Canvas().FillRect({0, 0, 7, 1}, kLime);
  DrawMaskedStretch(target.Canvas(), Colours(2, 1, {kRed, kBlue}), Mask({"#."}), 1, 0, 5, 1);
  const TColor expected[7] = {kLime, kRed, kRed, kLime, kLime, kLime, kLime};
  for (int x = 0; x < 7; ++x) EXPECT_EQ(At(target, x, 0), expected[x]) << x;
}

TEST(DrawMaskedStretch, ShrunkPixelsByHand) {
  // Four pixels shrunk to two: output 0 reads source 1, output 1 source 3;
  // both are shown, whole, with nothing of the neighbours they stand for.
  TBitmap target(2, 1);
  target.Canvas().FillRect({0, 0, 2, 1}, kWhite);
  DrawMaskedStretch(target.Canvas(), Colours(4, 1, {kRed, kLime, kBlue, kYellow}), Mask({".#.#"}), 0, 0, 2, 1);
  EXPECT_EQ(At(target, 0, 0), kLime);
  EXPECT_EQ(At(target, 1, 0), kYellow);
}

struct StretchCase {
  int w, h;
  friend std::ostream& operator<<(std::ostream& out, const StretchCase& c) { return out << c.w << " x " << c.h; }
};

class MaskedStretchTest : public ::testing::TestWithParam<StretchCase> {};

// Every output pixel is the picture's sampled pixel where the mask's pixel
// at the same place is black, the untouched background where it is white,
// and nothing outside the rectangle changes.
TEST_P(MaskedStretchTest, MaskAndPictureAreSampledAlike) {
  const int iw = 5, ih = 4;
  std::vector<TColor> colours;
  for (int i = 0; i < iw * ih; ++i) colours.push_back(plat::RGB(40 * (i % iw) + 20, 50 * (i / iw) + 30, 200));
  const TBitmap picture = Colours(iw, ih, colours);
  const TBitmap mask = Mask({"#.##.", ".##..", "##.#.", "#...#"});
  const int w = GetParam().w, h = GetParam().h, left = 2, top = 3;
  const int tw = w + 5, th = h + 6;
  TBitmap target = Backdrop(tw, th);
  DrawMaskedStretch(target.Canvas(), picture, mask, left, top, w, h);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      TColor expected = Background(x, y);
      if (x >= left && x < left + w && y >= top && y < top + h) {
        const int sx = SourceOf(x - left, w, iw), sy = SourceOf(y - top, h, ih);
        if (mask.GetPixel(sx, sy) == 0) expected = colours[size_t(sy * iw + sx)];
      }
      ASSERT_EQ(At(target, x, y), expected) << "at " << x << ", " << y << " drawing " << w << " x " << h;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MaskedStretchTest,
                         ::testing::Values(StretchCase{5, 4}, StretchCase{7, 5}, StretchCase{13, 9}, StretchCase{3, 2},
                                           StretchCase{2, 3}, StretchCase{11, 1}, StretchCase{1, 7},
                                           StretchCase{16, 12}));

TEST(DrawMaskedStretch, NothingOnAMonochromeDevice) {
  const TBitmap picture = Colours(1, 1, {kRed});
  const TBitmap mask = Mask({"#"});
  TBitmap mono(4, 4, TPixelFormat::pf1bit);
  DrawMaskedStretch(mono.Canvas(), picture, mask, 0, 0, 4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(mono, x, y), kWhite);
  // A colour bitmap behind a canvas that says it is a one-bit printer.
  TBitmap colour(4, 4);
  plat::TDeviceCaps caps;
  caps.BitsPixel = 1;
  caps.Planes = 1;
  caps.IsPrinter = true;
  colour.Canvas().SetDeviceCaps(caps);
  DrawMaskedStretch(colour.Canvas(), picture, mask, 0, 0, 4, 4);
  EXPECT_EQ(At(colour, 1, 1), kWhite);
}

TEST(DrawMaskedStretch, RestoresTheCanvasState) {
  TBitmap target(3, 3);
  plat::TCanvas& c = target.Canvas();
  c.SetTextColor(kRed);
  c.SetBkColor(kBlue);
  c.SetStretchBltMode(plat::HALFTONE);
  DrawMaskedStretch(c, Colours(1, 1, {kLime}), Mask({"#"}), 0, 0, 2, 2);
  EXPECT_EQ(c.TextColor(), kRed);
  EXPECT_EQ(c.BkColor(), kBlue);
  EXPECT_EQ(c.StretchBltMode(), plat::HALFTONE);
  EXPECT_EQ(At(target, 1, 1), kLime);
  EXPECT_EQ(At(target, 2, 2), kWhite);
}

TEST(DrawMaskedStretch, ASmallerMaskLeavesTheRestTransparent) {
  TBitmap target(3, 1);
  target.Canvas().FillRect({0, 0, 3, 1}, kYellow);
  DrawMaskedStretch(target.Canvas(), Colours(3, 1, {kRed, kLime, kBlue}), Mask({"##"}), 0, 0, 3, 1);
  EXPECT_EQ(At(target, 0, 0), kRed);
  EXPECT_EQ(At(target, 1, 0), kLime);
  EXPECT_EQ(At(target, 2, 0), kYellow);
}

TEST(DrawMaskedStretch, A32BitMaskShowsWhereItIsNotWhite) {
  // Black and near-white both show the picture; only pure white hides it.
  TBitmap target(3, 1);
  target.Canvas().FillRect({0, 0, 3, 1}, kYellow);
  const TBitmap mask = Colours(3, 1, {kBlack, kWhite, plat::RGB(250, 250, 250)});
  DrawMaskedStretch(target.Canvas(), Colours(3, 1, {kRed, kLime, kBlue}), mask, 0, 0, 3, 1);
  EXPECT_EQ(At(target, 0, 0), kRed);
  EXPECT_EQ(At(target, 1, 0), kYellow);
  EXPECT_EQ(At(target, 2, 0), kBlue);
}

TEST(DrawMaskedStretch, ALargerMaskIsCutToThePicture) {
  // A 3 x 2 mask over a 2 x 1 picture: only its top-left 2 x 1 counts
  // ('#' then '.'), stretched with the picture to 4 x 2: columns 0, 1 show
  // red, 2, 3 keep the background (the mask's black pixels beyond the
  // picture draw nothing).
  TBitmap target(5, 3);
  target.Canvas().FillRect({0, 0, 5, 3}, kYellow);
  DrawMaskedStretch(target.Canvas(), Colours(2, 1, {kRed, kBlue}), Mask({"#.#", "###"}), 0, 0, 4, 2);
  const char* expected[3] = {"RRYYY", "RRYYY", "YYYYY"};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(target, x, y), expected[y][x] == 'R' ? kRed : kYellow) << x << ", " << y;
}

TEST(DrawMaskedStretch, KeepsTheCallersBitmapsAndHonoursTheOrigin) {
  const TBitmap picture = Colours(2, 1, {kRed, kBlue});
  const TBitmap mask = Mask({".#"});
  TBitmap target(4, 1);
  target.Canvas().SetWindowOrg(10, 0);
  DrawMaskedStretch(target.Canvas(), picture, mask, 10, 0, 2, 1);
  EXPECT_EQ(At(target, 0, 0), kWhite);
  EXPECT_EQ(At(target, 1, 0), kBlue);
  EXPECT_EQ(At(picture, 0, 0), kRed);  // the transparent pixel was not blacked in the caller's bitmap
}

// ---- MaskToRegion

TEST(MaskToRegion, CoversTheOtherColouredPixels) {
  const TBitmap mask = Mask({"#.##", "....", ".#.#"});
  const std::optional<plat::TRegion> rgn = MaskToRegion(mask, {}, kWhite);
  ASSERT_TRUE(rgn);
  for (int y = -1; y < 4; ++y)
    for (int x = -1; x < 5; ++x) {
      const bool black = x >= 0 && y >= 0 && x < 4 && y < 3 && mask.GetPixel(x, y) == 0;
      EXPECT_EQ(rgn->Contains(x, y), black) << x << ", " << y;
    }
  // The other way round: the white pixels.
  const std::optional<plat::TRegion> white = MaskToRegion(mask, {}, kBlack);
  ASSERT_TRUE(white);
  EXPECT_TRUE(white->Contains(1, 0));
  EXPECT_FALSE(white->Contains(0, 0));
}

TEST(MaskToRegion, AppliesTheTransform) {
  // Pixel (1, 0) of a colour bitmap, scaled by 2 and 3 and moved by (10, 20): (12, 20) .. (14, 23).
  const TBitmap b = Colours(3, 1, {kRed, kBlue, kRed});
  const std::optional<plat::TRegion> rgn = MaskToRegion(b, {2, 3, 10, 20}, kRed);
  ASSERT_TRUE(rgn);
  EXPECT_EQ(rgn->Box(), (plat::TRect{12, 20, 14, 23}));
  EXPECT_EQ(rgn->Rects().size(), 1u);
}

TEST(MaskToRegion, NoOtherPixelGivesNoRegion) {
  EXPECT_FALSE(MaskToRegion(Mask({"...", "..."}), {}, kWhite));
  EXPECT_FALSE(MaskToRegion(TBitmap(), {}, kWhite));
}

TEST(MaskToRegion, ATransformThatIsNotFiniteGivesNoRegion) {
  const TBitmap mask = Mask({"#"});
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (const plat::TRegionTransform& t : {plat::TRegionTransform{nan, 1, 0, 0}, plat::TRegionTransform{1, inf, 0, 0},
                                          plat::TRegionTransform{1, 1, -inf, 0}, plat::TRegionTransform{1, 1, 0, nan}})
    EXPECT_FALSE(MaskToRegion(mask, t, kWhite));
}

TEST(MaskToRegion, ManyRunsMakeOneRegion) {
  // A checkerboard of 100 x 50: 2500 runs.
  TBitmap board(100, 50, TPixelFormat::pf1bit);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) board.SetPixel(x, y, (x + y) % 2 ? kWhite : kBlack);
  const std::optional<plat::TRegion> rgn = MaskToRegion(board, {}, kWhite);
  ASSERT_TRUE(rgn);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(rgn->Contains(x, y), (x + y) % 2 == 0) << x << ", " << y;
}

// ---- TileSource

TEST(TileSource, AlwaysANewBitmapOfItsOwn) {
  TBitmap picture = Colours(2, 2, {kRed, kLime, kBlue, kYellow});
  std::unique_ptr<TBitmap> a = TileSource(picture, 50, 50);
  std::unique_ptr<TBitmap> b = TileSource(picture, 50, 50);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_NE(a.get(), &picture);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->Width(), 2);
  EXPECT_EQ(a->Height(), 2);
  EXPECT_EQ(At(*a, 1, 1), kYellow);
  // Changing the copy leaves the picture alone.
  a->SetPixel(0, 0, kWhite);
  EXPECT_EQ(At(picture, 0, 0), kRed);
  a.reset();
  EXPECT_EQ(At(*b, 0, 0), kRed);
}

struct ThinCase {
  int iw, ih, w, h;
  int ow, oh;
  friend std::ostream& operator<<(std::ostream& out, const ThinCase& c) {
    return out << c.iw << " x " << c.ih << " for " << c.w << " x " << c.h;
  }
};

class TileSourceThinTest : public ::testing::TestWithParam<ThinCase> {};

TEST_P(TileSourceThinTest, ThinPicturesAreWidened) {
  const ThinCase& c = GetParam();
  TBitmap picture(c.iw, c.ih);
  for (int y = 0; y < c.ih; ++y)
    for (int x = 0; x < c.iw; ++x) picture.SetPixel(x, y, plat::RGB(x * 10, y * 10, 99));
  std::unique_ptr<TBitmap> tile = TileSource(picture, c.w, c.h);
  ASSERT_TRUE(tile);
  ASSERT_EQ(tile->Width(), c.ow);
  ASSERT_EQ(tile->Height(), c.oh);
  // Each column of a one-pixel-wide picture repeats it (likewise rows).
  for (int y = 0; y < c.oh; ++y)
    for (int x = 0; x < c.ow; ++x)
      ASSERT_EQ(At(*tile, x, y), plat::RGB(c.iw == 1 ? 0 : x * 10, c.ih == 1 ? 0 : y * 10, 99)) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, TileSourceThinTest,
                         ::testing::Values(ThinCase{1, 5, 30, 40, 30, 5}, ThinCase{1, 5, 500, 40, 100, 5},
                                           ThinCase{6, 1, 30, 40, 6, 40}, ThinCase{6, 1, 30, 4000, 6, 100},
                                           ThinCase{1, 1, 7, 300, 7, 100}, ThinCase{1, 3, 0, 10, 1, 3},
                                           ThinCase{1, 3, -5, 10, 1, 3}, ThinCase{3, 3, 1, 1, 3, 3}));

TEST(TileSource, KeepsAMonochromePictureMonochrome) {
  const TBitmap mask = Mask({"#", ".", "#"});
  std::unique_ptr<TBitmap> tile = TileSource(mask, 4, 4);
  ASSERT_TRUE(tile);
  EXPECT_TRUE(tile->Monochrome());
  EXPECT_EQ(tile->Width(), 4);
  EXPECT_EQ(At(*tile, 3, 0), kBlack);
  EXPECT_EQ(At(*tile, 3, 1), kWhite);
}

TEST(TileSource, ALongStripIsWidenedOnlyWithinTheLimit) {
  // A copy holds at most 2^22 pixels: one pixel wide and 2^20 high gives
  // 4 wide (not 100, 400 MB); 100000 high gives 2^22 / 100000 = 41.
  TBitmap strip(1, 1 << 20);
  strip.SetPixel(0, (1 << 20) - 1, kRed);
  std::unique_ptr<TBitmap> tile = TileSource(strip, 100, 100);
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->Width(), 4);
  EXPECT_EQ(tile->Height(), 1 << 20);
  EXPECT_EQ(At(*tile, 3, (1 << 20) - 1), kRed);
  tile = TileSource(TBitmap(100000, 1), 100, 100);
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->Width(), 100000);
  EXPECT_EQ(tile->Height(), 41);
}

TEST(TileSource, AnAlphaImageIsFlattenedOntoWhite) {
  plat::TArgbImage pixels(1, 2);
  pixels.SetPixel(0, 0, 255, 0, 0, 255);
  TGpImage image(std::move(pixels));
  std::unique_ptr<TBitmap> tile = TileSource(image, 3, 9);
  ASSERT_TRUE(tile);
  ASSERT_EQ(tile->Width(), 3);
  ASSERT_EQ(tile->Height(), 2);
  EXPECT_EQ(At(*tile, 2, 0), kBlue);
  EXPECT_EQ(At(*tile, 2, 1), kWhite);
}

// ---- printing

TEST(PrintBitmap, StretchesWithoutTheCanvasColours) {
  TBitmap target(6, 6);
  target.Canvas().SetTextColor(kRed);  // would colour a monochrome source's black in a plain transfer
  target.Canvas().SetBkColor(kBlue);
  PrintBitmap(target.Canvas(), 1, 1, Mask({"#.", ".#"}), 4, 4);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      TColor expected = kWhite;
      if (x >= 1 && x < 5 && y >= 1 && y < 5) expected = ((x - 1) / 2 == (y - 1) / 2) ? kBlack : kWhite;
      EXPECT_EQ(At(target, x, y), expected) << x << ", " << y;
    }
}

TEST(PrintBitmap, OntoAMonochromeCanvasTakesTheNearestOfBlackAndWhite) {
  TBitmap mono(2, 1, TPixelFormat::pf1bit);
  PrintBitmap(mono.Canvas(), 0, 0, Colours(2, 1, {plat::RGB(20, 20, 20), plat::RGB(230, 230, 230)}), 2, 1);
  EXPECT_EQ(At(mono, 0, 0), kBlack);
  EXPECT_EQ(At(mono, 1, 0), kWhite);
}

TEST(PrintMaskedBand, PrintsTheBandsPixelsWhereTheMaskIsBlack) {
  // Rows 1 and 2 of a 2 x 4 picture scaled to 4 x 4: output rows 0, 1
  // read band row 0 (picture row 1), rows 2, 3 picture row 2; columns 0, 1
  // picture column 0 and 2, 3 column 1.
  const TBitmap picture = Colours(2, 4, {kRed, kRed, kLime, kBlue, kYellow, kRed, kBlue, kBlue});
  const TBitmap mask = Mask({"##", "#.", ".#", "##"});
  TBitmap target = Backdrop(5, 5);
  PrintMaskedBand(target.Canvas(), 0, 0, 2, 1, mask, picture, 4, 4);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      TColor expected = Background(x, y);
      if (x < 4 && y < 4) {
        const int sx = x / 2, sy = 1 + y / 2;
        if (mask.GetPixel(sx, sy) == 0) expected = At(picture, sx, sy);
      }
      EXPECT_EQ(At(target, x, y), expected) << x << ", " << y;
    }
}

TEST(PrintMaskedBand, ABandHangingAboveAndBelowThePicture) {
  // Rows -1 .. 2 of a 2 x 2 picture scaled to 4 x 8: each band row gives
  // two output rows and each column two output columns. Band rows -1 and
  // 2 lie outside the picture (output rows 0, 1 and 6, 7 untouched); row 0
  // is red, then (1, 0) hidden by its mask; row 1 blue, yellow.
  const TBitmap picture = Colours(2, 2, {kRed, kLime, kBlue, kYellow});
  const TBitmap mask = Mask({"#.", "##"});
  TBitmap target = Backdrop(5, 9);
  PrintMaskedBand(target.Canvas(), 0, 0, 4, -1, mask, picture, 4, 8);
  const char* expected[9] = {".....", ".....", "RR...", "RR...", "BBYY.", "BBYY.", ".....", ".....", "....."};
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 5; ++x) {
      const char c = expected[y][x];
      const TColor colour = c == 'R' ? kRed : c == 'B' ? kBlue : c == 'Y' ? kYellow : Background(x, y);
      EXPECT_EQ(At(target, x, y), colour) << x << ", " << y;
    }
}

TEST(PrintMaskedBand, NothingForAnEmptyBandOrPicture) {
  const TBitmap picture = Colours(1, 1, {kRed});
  const TBitmap mask = Mask({"#"});
  TBitmap target(2, 2);
  PrintMaskedBand(target.Canvas(), 0, 0, 0, 0, mask, picture, 2, 2);
  PrintMaskedBand(target.Canvas(), 0, 0, -3, 0, mask, picture, 2, 2);
  PrintMaskedBand(target.Canvas(), 0, 0, 1, 5, mask, picture, 2, 2);  // band below the picture
  PrintMaskedBand(target.Canvas(), 0, 0, 2, -2, mask, picture, 2, 2);  // band just above the picture
  PrintMaskedBand(target.Canvas(), 0, 0, 1, 0, mask, TBitmap(), 2, 2);
  PrintMaskedBand(target.Canvas(), 0, 0, 1 << 30, 0, mask, picture, 2, 2);  // band too tall to make
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(At(target, x, y), kWhite);
}

// ---- alpha images through the helpers

TGpImage TwoByOne() {
  plat::TArgbImage pixels(2, 1);
  pixels.SetPixel(1, 0, 255, 0, 0, 255);  // (0, 0) clear, (1, 0) opaque blue
  return TGpImage(std::move(pixels));
}

TEST(GpHelpers, DrawOnColorFlattensThenStretches) {
  TBitmap target(6, 1);
  target.Canvas().SetStretchBltMode(plat::COLORONCOLOR);
  GpDrawOnColor(target.Canvas(), TwoByOne(), 1, 0, 4, 1, kRed);
  const TColor expected[6] = {kWhite, kRed, kRed, kBlue, kBlue, kWhite};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(At(target, x, 0), expected[x]) << x;
}

TEST(GpHelpers, DrawOnColorBlendsPartialAlphaOverTheColour) {
  // Red at alpha 128 over RGB(0, 100, 200): red 255 * 128 / 255 = 128,
  // green 100 * 127 / 255 = 49.8, blue 200 * 127 / 255 = 99.6 (to the
  // nearest: 128, 50, 100), stretched from 1 x 1 to 2 x 1 at x = 1.
  plat::TArgbImage pixels(1, 1);
  pixels.SetPixel(0, 0, 128, 255, 0, 0);
  const TGpImage image(std::move(pixels));
  TBitmap target(4, 1);
  GpDrawOnColor(target.Canvas(), image, 1, 0, 2, 1, plat::RGB(0, 100, 200));
  for (int x = 1; x < 3; ++x) {
    const uint32_t p = target.GetPixel(x, 0);
    EXPECT_NEAR(plat::GetRValue(p), 128, 1) << x;
    EXPECT_NEAR(plat::GetGValue(p), 50, 1) << x;
    EXPECT_NEAR(plat::GetBValue(p), 100, 1) << x;
  }
  EXPECT_EQ(At(target, 0, 0), kWhite);
  EXPECT_EQ(At(target, 3, 0), kWhite);
}

TEST(GpHelpers, NaturalPartAndScaledDrawing) {
  const TGpImage image = TwoByOne();
  TBitmap target(8, 4);
  GpDrawNatural(target.Canvas(), image, 0, 0);
  EXPECT_EQ(At(target, 0, 0), kWhite);
  EXPECT_EQ(At(target, 1, 0), kBlue);
  GpDrawPart(target.Canvas(), image, 5, 0, 1, 1, 1, 0);
  EXPECT_EQ(At(target, 5, 0), kBlue);
  EXPECT_EQ(At(target, 6, 0), kWhite);
  GpDrawScaled(target.Canvas(), image, 0, 1, 4, 1);  // columns 2, 3 blue
  EXPECT_EQ(At(target, 1, 1), kWhite);
  EXPECT_EQ(At(target, 2, 1), kBlue);
  EXPECT_EQ(At(target, 3, 1), kBlue);
  // Scaled by a transform, not enlarged from a tiny picture: bilinear, so
  // only the outer columns (sampling at source -1/4 and 5/4, padded) are pure.
  GpDrawScaledPrint(target.Canvas(), image, 0, 1, 2, 1, 2, 2);  // (0, 2) .. (4, 4)
  EXPECT_EQ(At(target, 0, 3), kWhite);
  EXPECT_EQ(At(target, 3, 3), kBlue);
  EXPECT_EQ(At(target, 4, 3), kWhite);
  GpDrawNaturalScaled(target.Canvas(), image, 2, 0, 2, 2);  // (4, 0) .. (8, 2)
  EXPECT_EQ(At(target, 4, 1), kWhite);
  EXPECT_EQ(At(target, 7, 1), kBlue);
  EXPECT_NE(At(target, 6, 1), kWhite);
  // Hostile sizes raise nothing and draw their visible part: 2.1e9 wide
  // from -2e9, output k shows source column (2k + 1) * 2 / 4.2e9, the blue
  // one from k = 1.05e9 (x = -9.5e8): the whole target turns blue.
  GpDrawScaled(target.Canvas(), image, -2000000000, 0, 2100000000, 2100000000);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(At(target, x, y), kBlue) << x << ", " << y;
  // Scaled past the int range: clamped to 2^31 - 1 wide, whose visible
  // columns all show the clear pixel: nothing changes.
  GpDrawScaledPrint(target.Canvas(), image, 0, 0, 2, 2, 1e300, 1e300);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(At(target, x, y), kBlue) << x << ", " << y;
}

// ---- sizes

TEST(ImageSize, OfAnAnimatedGifIsItsLogicalScreen) {
  TGIFImage gif;
  gif.Width = 7;
  gif.Height = 3;
  EXPECT_EQ(ImageWidth(&gif), 7);
  EXPECT_EQ(ImageHeight(&gif), 3);
  const TGIFImage* noGif = nullptr;
  EXPECT_THROW(ImageWidth(noGif), EGDIPlus);
  EXPECT_THROW(ImageHeight(noGif), EGDIPlus);
}

TEST(ImageSize, OfBitmapsAndImagesAndNothingElse) {
  const TBitmap bitmap(3, 7);
  const TGpImage image = TwoByOne();
  EXPECT_EQ(ImageWidth(&bitmap), 3);
  EXPECT_EQ(ImageHeight(&bitmap), 7);
  EXPECT_EQ(ImageWidth(&image), 2);
  EXPECT_EQ(ImageHeight(&image), 1);
  const std::string message = "Not a TBitmap, TGifImage, TMetafile, or TGpImage";
  const TBitmap* noBitmap = nullptr;
  const TGpImage* noImage = nullptr;
  try {
    ImageWidth(noBitmap);
    ADD_FAILURE() << "no error";
  } catch (const EGDIPlus& e) {
    EXPECT_EQ(e.what(), message);
  }
  try {
    ImageHeight(noImage);
    ADD_FAILURE() << "no error";
  } catch (const EGDIPlus& e) {
    EXPECT_EQ(e.what(), message);
  }
}

}  // namespace
}  // namespace html
