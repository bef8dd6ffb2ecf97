// The image object layer: starting and stopping, loading PNG pictures from
// bytes and files, and drawing them to exact pixels.
#include "tests/scratch_dir.h"
#include "images/gdiplus.h"

#include <gtest/gtest.h>
#include <png.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/argb_image.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace html {
namespace {

using plat::TArgb;
using plat::TBitmap;
using plat::TColor;

// A PNG made by the library's encoder: `pixels` holds R, G, B (and A when
// `alpha`) bytes, row after row.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& pixels, bool alpha) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
  std::vector<uint8_t> bytes(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
  bytes.resize(size);
  return bytes;
}

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EGDIPlus& e) {
    return e.what();
  }
  return "(no EGDIPlus)";
}

TColor At(const TBitmap& b, int x, int y) { return static_cast<TColor>(b.GetPixel(x, y)); }

// A picture of straight colours given row by row.
plat::TArgbImage Pixels(int width, int height, const std::vector<TArgb>& pixels) {
  plat::TArgbImage b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const TArgb& p = pixels[size_t(y * width + x)];
      b.SetPixel(x, y, p.a, p.r, p.g, p.b);
    }
  return b;
}

constexpr TArgb kRed{255, 255, 0, 0};
constexpr TArgb kGreen{255, 0, 255, 0};
constexpr TArgb kBlue{255, 0, 0, 255};
constexpr TArgb kBlack{255, 0, 0, 0};
constexpr TArgb kClear{0, 0, 0, 0};

// ---- start and stop

TEST(GdiPlus, StartsWithTheFirstUserAndStopsWithTheLast) {
  ASSERT_EQ(GdiPlusUsers(), 0);
  EXPECT_FALSE(GdiPlusReady());
  {
    TGdiPlusUse first;
    EXPECT_TRUE(GdiPlusReady());
    EXPECT_EQ(GdiPlusUsers(), 1);
    {
      TGdiPlusUse second;
      EXPECT_EQ(GdiPlusUsers(), 2);
    }
    EXPECT_TRUE(GdiPlusReady());
    EXPECT_EQ(GdiPlusUsers(), 1);
  }
  EXPECT_FALSE(GdiPlusReady());
  GdiPlusRelease();  // one too many: ignored
  EXPECT_EQ(GdiPlusUsers(), 0);
  {
    TGdiPlusUse again;
    EXPECT_TRUE(GdiPlusReady());
  }
  EXPECT_FALSE(GdiPlusReady());
}

// ---- loading

TEST(GpImageLoad, PngWithAlphaKeepsItsPixels) {
  // Row 0: opaque red, transparent; row 1: opaque blue, half-transparent white.
  const std::vector<uint8_t> rgba{255, 0, 0, 255, 9, 9, 9, 0, 0, 0, 255, 255, 255, 255, 255, 128};
  TGpImage image(EncodePng(2, 2, rgba, true), "a.png");
  ASSERT_EQ(image.Width(), 2);
  ASSERT_EQ(image.Height(), 2);
  EXPECT_EQ(image.Picture().GetPixel(0, 0), kRed);
  EXPECT_EQ(image.Picture().GetPixel(1, 0), kClear);
  EXPECT_EQ(image.Picture().GetPixel(0, 1), kBlue);
  EXPECT_EQ(image.Picture().GetPixel(1, 1), (TArgb{128, 255, 255, 255}));
}

TEST(GpImageLoad, PngWithoutAlphaIsOpaque) {
  const std::vector<uint8_t> rgb{10, 20, 30, 200, 100, 50};
  TGpImage image(EncodePng(2, 1, rgb, false), "b.png");
  EXPECT_EQ(image.Picture().GetPixel(0, 0), (TArgb{255, 10, 20, 30}));
  EXPECT_EQ(image.Picture().GetPixel(1, 0), (TArgb{255, 200, 100, 50}));
}

TEST(GpImageLoad, UndecodableBytesRaiseTheLoadMessage) {
  std::vector<uint8_t> png = EncodePng(4, 4, std::vector<uint8_t>(64, 7), true);
  const std::vector<std::vector<uint8_t>> bad{
      {},
      {0x89, 'P', 'N', 'G'},
      std::vector<uint8_t>(png.begin(), png.begin() + std::ssize(png) / 2),  // truncated
      std::vector<uint8_t>(100, 0xAB),
  };
  for (const auto& bytes : bad)
    EXPECT_EQ(MessageOf([&] { TGpImage image(bytes, "pic.png"); }), "Can't load image file pic.png.");
}

class GpImageFileTest : public ::testing::Test {
 protected:
  // A folder of this run's own, so that runs side by side never meet.
  void SetUp() override {
    ASSERT_TRUE(scratch_.Made());
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    return path;
  }
  testing_support::TScratchDir scratch_{"gdiplus_test"};
  const std::filesystem::path& dir_ = scratch_.Path();
};

TEST_F(GpImageFileTest, LoadsAFileAndLeavesItInPlace) {
  const std::string path = Write("ok.png", EncodePng(1, 1, {1, 2, 3, 255}, true));
  TGpBitmap bitmap(path);
  EXPECT_EQ(bitmap.GetPixel(0, 0), (TArgb{255, 1, 2, 3}));
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(GpImageFileTest, MissingAndCorruptFilesRaiseTheirMessages) {
  const std::string missing = (dir_ / "none.png").string();
  EXPECT_EQ(MessageOf([&] { TGpImage image(missing); }), "Image file " + missing + " not found.");
  const std::string corrupt = Write("bad.png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0});
  EXPECT_EQ(MessageOf([&] { TGpImage image(corrupt); }), "Can't load image file " + corrupt + ".");
  EXPECT_EQ(MessageOf([&] { TGpImage image(dir_.string()); }), "Image file " + dir_.string() + " not found.");
}

TEST_F(GpImageFileTest, AFileAboveTheSizeLimitIsNotRead) {
  // A valid picture padded (sparsely) past the limit: refused by its size.
  const std::string path = Write("big.png", EncodePng(1, 1, {1, 2, 3, 255}, true));
  std::filesystem::resize_file(path, kMaxImageFileBytes + 1);
  EXPECT_EQ(MessageOf([&] { TGpImage image(path); }), "Can't load image file " + path + ".");
}

TEST(GpBitmap, RefusedSizesRaiseCantCreateBitmap) {
  for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {-1, 3}, {1 << 21, 1}, {1 << 15, 1 << 15}})
    EXPECT_EQ(MessageOf([&] { TGpBitmap b(w, h); }), "Can't create bitmap") << w << " x " << h;
  EXPECT_EQ(MessageOf([&] { TGpImage image{plat::TArgbImage()}; }), "Can't create bitmap");
}

TEST(GpBitmap, PixelsStartClearAndOutsideIsIgnored) {
  TGpBitmap b(2, 2);
  EXPECT_EQ(b.GetPixel(1, 1), kClear);
  b.SetPixel(1, 0, kGreen);
  b.SetPixel(2, 0, kRed);
  b.SetPixel(-1, 0, kRed);
  EXPECT_EQ(b.GetPixel(1, 0), kGreen);
  EXPECT_EQ(b.GetPixel(2, 0), kClear);
  EXPECT_EQ(b.GetPixel(0, 0), kClear);
}

// ---- drawing

class GpDrawTest : public ::testing::Test {
 protected:
  TBitmap target_{12, 12};  // white
  // Every pixel outside `drawn` still white.
  void ExpectWhiteOutside(const plat::TRect& drawn) {
    for (int y = 0; y < target_.Height(); ++y)
      for (int x = 0; x < target_.Width(); ++x)
        if (!drawn.Contains(x, y)) {
          ASSERT_EQ(At(target_, x, y), plat::clWhite) << x << ", " << y;
        }
  }
};

TEST_F(GpDrawTest, OnePixelEnlargedIsAUniformSquare) {
  TGpImage dot(Pixels(1, 1, {kRed}));
  TBitmap big(30, 30);
  TGpGraphics(big.Canvas()).DrawScaled(dot, 5, 5, 20, 20);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
      ASSERT_EQ(At(big, x, y), (x >= 5 && x < 25 && y >= 5 && y < 25) ? plat::clRed : plat::clWhite) << x << ", " << y;
}

TEST_F(GpDrawTest, SmallImageEnlargesByNearestNeighbour) {
  // 2 x 2 drawn at 5 x 5: output pixel k reads source (2k + 1) * 2 / 10,
  // so columns and rows 0, 1 show source 0 and 2, 3, 4 source 1.
  TGpImage image(Pixels(2, 2, {kRed, kGreen, kBlue, kBlack}));
  TGpGraphics(target_.Canvas()).DrawScaled(image, 1, 1, 5, 5);
  const TColor expected[2][2] = {{plat::clRed, plat::clLime}, {plat::clBlue, plat::clBlack}};
  const int source[5] = {0, 0, 1, 1, 1};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(target_, 1 + x, 1 + y), expected[source[y]][source[x]]) << x << ", " << y;
  ExpectWhiteOutside({1, 1, 6, 6});
}

TEST_F(GpDrawTest, LargerImagesEnlargeBilinearly) {
  // 12 x 1 of black then white halves, drawn at 24 wide: the output pixel
  // at the seam, 11, has its centre 11.5 at source 11.5 / 2 = 5.75, that is
  // 5.25 pixel centres in: a quarter of column 6 (white) to three quarters
  // of column 5 (black), 255 / 4 = 63.75.
  std::vector<TArgb> row(12, kBlack);
  for (int x = 6; x < 12; ++x) row[size_t(x)] = TArgb{255, 255, 255, 255};
  TGpImage image(Pixels(12, 1, row));
  TBitmap wide(24, 1);
  TGpGraphics(wide.Canvas()).DrawScaled(image, 0, 0, 24, 1);
  EXPECT_NEAR(plat::GetRValue(wide.GetPixel(11, 0)), 64, 1);
  EXPECT_EQ(At(wide, 0, 0), plat::clBlack);
  EXPECT_EQ(At(wide, 23, 0), plat::clWhite);
}

// Which way DrawScaled enlarges: nearest when a side of 10 pixels or less
// grows, bilinear otherwise.
struct PathCase {
  int iw, ih, w, h;
  bool nearest;
  friend std::ostream& operator<<(std::ostream& out, const PathCase& c) {
    return out << c.iw << " x " << c.ih << " -> " << c.w << " x " << c.h;
  }
};

class SmallImageRuleTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SmallImageRuleTest, ChoosesTheSampling) {
  // Columns alternately black and white (even black), rows alike.
  const PathCase& c = GetParam();
  std::vector<TArgb> pixels;
  for (int y = 0; y < c.ih; ++y)
    for (int x = 0; x < c.iw; ++x) pixels.push_back(x % 2 ? TArgb{255, 255, 255, 255} : kBlack);
  TGpImage image(Pixels(c.iw, c.ih, pixels));
  TBitmap out(c.w, c.h);
  TGpGraphics(out.Canvas()).DrawScaled(image, 0, 0, c.w, c.h);
  if (c.nearest) {
    // Output column k shows source column (2k + 1) iw / 2w, pure.
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        ASSERT_EQ(At(out, x, y), ((2 * x + 1) * c.iw / (2 * c.w)) % 2 ? plat::clWhite : plat::clBlack)
            << x << ", " << y;
  } else {
    // Column 1 (centre 1.5 at source 0.75, 0.25 past column 0's centre):
    // a quarter white, 63.75.
    EXPECT_NEAR(plat::GetRValue(out.GetPixel(1, c.h / 2)), 64, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, SmallImageRuleTest,
                         ::testing::Values(PathCase{10, 10, 20, 20, true},  // both sides 10: nearest
                                           PathCase{11, 11, 22, 22, false},  // both above 10: bilinear
                                           PathCase{12, 1, 24, 2, true},     // one pixel high, growing
                                           PathCase{10, 100, 20, 50, true},  // 10 wide growing, height shrinking
                                           PathCase{12, 1, 24, 1, false}));  // the short side does not grow

TEST_F(GpDrawTest, AlphaBlendsOverTheCanvas) {
  // Red at alpha 128 over white: 128 + 255 * 127 / 255 = 255 red,
  // 255 * 127 / 255 = 127 green and blue. A clear pixel changes nothing.
  TGpImage image(Pixels(2, 1, {TArgb{128, 255, 0, 0}, kClear}));
  TGpGraphics(target_.Canvas()).DrawAt(image, 3, 4);
  EXPECT_EQ(At(target_, 3, 4), plat::RGB(255, 127, 127));
  ExpectWhiteOutside({3, 4, 4, 5});
}

TEST_F(GpDrawTest, DrawAtAndDrawPartAreOneToOne) {
  TGpImage image(Pixels(3, 2, {kRed, kGreen, kBlue, kBlack, kRed, kGreen}));
  TGpGraphics g(target_.Canvas());
  g.DrawAt(image, 0, 0);
  EXPECT_EQ(At(target_, 0, 0), plat::clRed);
  EXPECT_EQ(At(target_, 2, 0), plat::clBlue);
  EXPECT_EQ(At(target_, 1, 1), plat::clRed);
  // The part (1, 0, 2, 2) at (8, 8).
  g.DrawPart(image, 8, 8, 1, 0, 2, 2);
  EXPECT_EQ(At(target_, 8, 8), plat::clLime);
  EXPECT_EQ(At(target_, 9, 8), plat::clBlue);
  EXPECT_EQ(At(target_, 8, 9), plat::clRed);
  EXPECT_EQ(At(target_, 9, 9), plat::clLime);
  EXPECT_EQ(At(target_, 10, 8), plat::clWhite);
  EXPECT_EQ(At(target_, 7, 8), plat::clWhite);
}

TEST_F(GpDrawTest, WindowOriginAndClipApply) {
  TGpImage dot(Pixels(1, 1, {kBlue}));
  plat::TCanvas& c = target_.Canvas();
  c.SetWindowOrg(2, 2);
  c.IntersectClipRect(0, 0, 6, 6);  // logical: device 0..4
  TGpGraphics(c).DrawScaled(dot, 2, 2, 8, 8);  // device 0..8, clipped to 0..4
  ExpectWhiteOutside({0, 0, 4, 4});
  EXPECT_EQ(At(target_, 0, 0), plat::clBlue);
  EXPECT_EQ(At(target_, 3, 3), plat::clBlue);
}

TEST_F(GpDrawTest, ScaleByScalesTheDestination) {
  TGpImage dot(Pixels(1, 1, {kGreen}));
  TGpGraphics g(target_.Canvas());
  g.ScaleBy(2, 1.5);
  g.DrawScaled(dot, 1, 2, 2, 2);  // (2, 3) .. (6, 6)
  for (int y = 3; y < 6; ++y)
    for (int x = 2; x < 6; ++x) EXPECT_EQ(At(target_, x, y), plat::clLime) << x << ", " << y;
  ExpectWhiteOutside({2, 3, 6, 6});
}

TEST_F(GpDrawTest, NothingForEmptyDestinations) {
  TGpImage dot(Pixels(1, 1, {kRed}));
  TGpGraphics g(target_.Canvas());
  g.DrawScaled(dot, 0, 0, 0, 5);
  g.DrawScaled(dot, 0, 0, -5, 5);
  g.DrawRectRect(dot, 0, 0, 5, 5, 3, 3, 1, 1);  // source outside the image
  ExpectWhiteOutside({0, 0, 0, 0});
}

TEST_F(GpDrawTest, HugeDestinationsDrawTheirVisiblePart) {
  // A red dot two billion pixels wide and 5 high covers rows 0 .. 4.
  TGpGraphics g(target_.Canvas());
  g.DrawScaled(TGpImage(Pixels(1, 1, {kRed})), -1000000000, 0, 2000000000, 5);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(At(target_, x, 4), plat::clRed) << x;
  ExpectWhiteOutside({0, 0, 12, 5});
  // Red then green, 2e9 wide from -1e9 + 6: output k shows source
  // (2k + 1) * 2 / 4e9, green from k = 1e9, which is x = 6.
  g.DrawScaled(TGpImage(Pixels(2, 1, {kRed, kGreen})), -1000000000 + 6, 6, 2000000000, 2000000000);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(At(target_, x, 8), x < 6 ? plat::clRed : plat::clLime) << x;
  EXPECT_EQ(At(target_, 0, 5), plat::clWhite);
}

TEST(GpDrawHuge, BilinearSamplesTheVisiblePart) {
  // 12 x 1 of black then white halves, 2^18 times as wide (over 2^20):
  // output k has its centre at source (k + 1/2) / 2^18; k = 1507328 lies at
  // 5.75 + 2^-19, a quarter of the way from column 5 (black) to column 6
  // (white), as do its neighbours to within 2^-15: 63.75.
  std::vector<TArgb> row(12, kBlack);
  for (int x = 6; x < 12; ++x) row[size_t(x)] = TArgb{255, 255, 255, 255};
  TGpImage image(Pixels(12, 1, row));
  TBitmap target(12, 2);
  TGpGraphics(target.Canvas()).DrawScaled(image, -1507328 + 3, 0, 12 << 18, 1);
  for (int x = 0; x < 12; ++x) {
    EXPECT_NEAR(plat::GetRValue(target.GetPixel(x, 0)), 64, 1) << x;
    EXPECT_EQ(At(target, x, 1), plat::clWhite) << x;
  }
}

TEST(GpDrawHuge, IntoAnImage) {
  TGpBitmap canvas(3, 3);
  TGpGraphics(canvas).DrawScaled(TGpImage(Pixels(1, 1, {kRed})), -1000000000, -1000000000, 2000000000, 2000000000);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.GetPixel(x, y), kRed) << x << ", " << y;
}

TEST(GpGraphicsOnImage, DrawsIntoAnImageAndClearsIt) {
  TGpBitmap canvas(3, 3);
  TGpGraphics g(canvas);
  g.Clear(TArgb{255, 10, 20, 30});
  EXPECT_EQ(canvas.GetPixel(2, 2), (TArgb{255, 10, 20, 30}));
  TGpImage dot(Pixels(1, 1, {kRed}));
  g.DrawScaled(dot, 1, 1, 2, 2);
  EXPECT_EQ(canvas.GetPixel(0, 0), (TArgb{255, 10, 20, 30}));
  EXPECT_EQ(canvas.GetPixel(1, 1), kRed);
  EXPECT_EQ(canvas.GetPixel(2, 2), kRed);
  g.Clear(kClear);
  EXPECT_EQ(canvas.GetPixel(1, 1), kClear);
}

TEST(GpImageToBitmap, FlattensOntoWhite) {
  TGpImage image(Pixels(3, 1, {kBlue, kClear, TArgb{128, 255, 0, 0}}));
  std::unique_ptr<TBitmap> bitmap = image.ToBitmap();
  ASSERT_EQ(bitmap->Width(), 3);
  ASSERT_EQ(bitmap->Height(), 1);
  EXPECT_FALSE(bitmap->Monochrome());
  EXPECT_EQ(At(*bitmap, 0, 0), plat::clBlue);
  EXPECT_EQ(At(*bitmap, 1, 0), plat::clWhite);
  EXPECT_EQ(At(*bitmap, 2, 0), plat::RGB(255, 127, 127));
}

}  // namespace
}  // namespace html
