// The process-wide picture state: colour depth, palette, the built-in
// pictures and the delay marker.
#include "images/engine_pictures.h"

#include <gtest/gtest.h>

#include <utility>

namespace html {
namespace {

plat::TColor At(const plat::TBitmap& bitmap, int x, int y) { return static_cast<plat::TColor>(bitmap.GetPixel(x, y)); }

TEST(EngineState, TrueColourScreenHasNoPalette) {
  EXPECT_EQ(ScreenColorBits(), 24);
  EXPECT_EQ(CopyEnginePalette(), nullptr);
}

TEST(EngineState, DelayStreamIsOneEmptyObject) {
  EXPECT_TRUE(DelayStream().empty());
  EXPECT_EQ(&DelayStream(), &DelayStream());
}

TEST(BuiltInPictures, AreSixteenSquareAndMadeOnce) {
  for (const plat::TBitmap* picture : {&LoadingImage(), &ErrorImage(), &ErrorMask()}) {
    EXPECT_EQ(picture->Width(), 16);
    EXPECT_EQ(picture->Height(), 16);
  }
  EXPECT_FALSE(LoadingImage().Monochrome());
  EXPECT_FALSE(ErrorImage().Monochrome());
  EXPECT_TRUE(ErrorMask().Monochrome());
  EXPECT_EQ(&LoadingImage(), &LoadingImage());
  EXPECT_EQ(&ErrorImage(), &ErrorImage());
  EXPECT_EQ(&ErrorMask(), &ErrorMask());
}

TEST(BuiltInPictures, ErrorMaskIsOpaqueExceptTheRoundedCorners) {
  const plat::TBitmap& mask = ErrorMask();
  auto transparent = [&](int x, int y) { return mask.Row1(y)[x] == 0xFF; };
  // Opaque in the middle and along the straight edges.
  for (int i = 2; i < 14; ++i) {
    EXPECT_FALSE(transparent(i, 0)) << i;
    EXPECT_FALSE(transparent(i, 15)) << i;
    EXPECT_FALSE(transparent(0, i)) << i;
    EXPECT_FALSE(transparent(15, i)) << i;
    EXPECT_FALSE(transparent(i, i)) << i;
  }
  EXPECT_FALSE(transparent(8, 8));
  // Each corner pixel is cut away, and nothing beyond the corners.
  int cut = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) cut += transparent(x, y);
  for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) EXPECT_TRUE(transparent(x, y)) << x << "," << y;
  EXPECT_LE(cut, 4 * 4);
}

TEST(BuiltInPictures, ErrorImageShowsYellowGreyRimAndBlackMark) {
  const plat::TBitmap& picture = ErrorImage();
  // The rim along the middle of each side.
  EXPECT_EQ(At(picture, 8, 0), plat::clGray);
  EXPECT_EQ(At(picture, 8, 15), plat::clGray);
  EXPECT_EQ(At(picture, 0, 8), plat::clGray);
  EXPECT_EQ(At(picture, 15, 8), plat::clGray);
  // Yellow field to both sides of the mark.
  EXPECT_EQ(At(picture, 3, 5), plat::clYellow);
  EXPECT_EQ(At(picture, 12, 10), plat::clYellow);
  // The mark: a bar down the middle, a gap, then the dot.
  EXPECT_EQ(At(picture, 7, 4), plat::clBlack);
  EXPECT_EQ(At(picture, 8, 8), plat::clBlack);
  EXPECT_EQ(At(picture, 7, 10), plat::clYellow);
  EXPECT_EQ(At(picture, 8, 12), plat::clBlack);
  // Opaque pixels are the design's only colours.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      if (ErrorMask().Row1(y)[x] == 0xFF) continue;
      const plat::TColor c = At(picture, x, y);
      EXPECT_TRUE(c == plat::clYellow || c == plat::clGray || c == plat::clBlack) << x << "," << y;
    }
}

TEST(BuiltInPictures, LoadingImageIsABlueGlobeWithGreenLandOnGrey) {
  const plat::TBitmap& picture = LoadingImage();
  int blue = 0, green = 0, grey = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const plat::TColor c = At(picture, x, y);
      blue += c == plat::clBlue || c == plat::clNavy;
      green += c == plat::clGreen;
      grey += c == plat::clSilver;
    }
  EXPECT_EQ(At(picture, 0, 0), plat::clSilver);
  EXPECT_EQ(At(picture, 15, 15), plat::clSilver);
  EXPECT_GT(blue, green);
  EXPECT_GT(green, 10);
  EXPECT_GT(grey, 30);
  EXPECT_EQ(blue + green + grey, 256);
}

}  // namespace
}  // namespace html
