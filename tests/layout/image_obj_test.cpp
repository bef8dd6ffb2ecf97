// Image objects: the picture they are given, drawing it (stretched,
// through a mask, with alpha), and painting in a line of text: the place
// by alignment, DrawX and DrawY, the border and the focus rectangle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "layout/font_obj.h"
#include "layout/form_control_obj.h"
#include "layout/image_obj.h"
#include "layout/section_list.h"
#include "platform/argb_image.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "tests/layout/pixel_compare.h"

namespace html {
namespace {

using plat::TBitmap;
using plat::TColor;

constexpr TColor kBase = plat::RGB(250, 250, 10);

TColor Pic(int x, int y) { return plat::RGB(1 + 6 * x, 1 + 6 * y, 0x80); }

std::unique_ptr<TBitmap> Picture(int w, int h) {
  auto b = std::make_unique<TBitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, Pic(x, y));
  return b;
}

class ImageObjTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bitmap.Canvas().FillRect({0, 0, bitmap.Width(), bitmap.Height()}, kBase);
    root.ScrollTop = 50;
  }
  plat::TCanvas& Canvas() { return bitmap.Canvas(); }
  TColor At(int x, int y) const { return static_cast<TColor>(bitmap.GetPixel(x, y)); }
  std::string Compare(const std::function<TColor(int, int)>& expected) const {
    return testing::ComparePixels(bitmap, expected);
  }
  // The picture pic drawn with its corner at (px, py), w x h, nothing else.
  std::function<TColor(int, int)> PictureAt(int px, int py, int w, int h,
                                            const std::function<TColor(int, int)>& pic = Pic) {
    return [=](int x, int y) {
      return x >= px && x < px + w && y >= py && y < py + h ? pic(x - px, y - py) : kBase;
    };
  }

  TBitmap bitmap{30, 80};
  TSectionList root{nullptr, nullptr};
};

TEST_F(ImageObjTest, SetPictureMakesItReadyAtItsNaturalSize) {
  TImageObj obj(&root, "a.png");
  EXPECT_EQ(obj.PictureState(), TPictureState::NotFetched);
  EXPECT_TRUE(obj.Picture().Empty());
  obj.BorderSize = 2;
  obj.SetPicture(Picture(4, 3));
  EXPECT_EQ(obj.PictureState(), TPictureState::Ready);
  EXPECT_EQ(obj.Picture().Width(), 4);
  EXPECT_EQ(obj.PictureWidth, 4);
  EXPECT_EQ(obj.PictureHeight, 3);
  EXPECT_EQ(obj.OuterWidth, 8);
  EXPECT_EQ(obj.OuterHeight, 7);
  obj.SetFailed();
  EXPECT_EQ(obj.PictureState(), TPictureState::Failed);
  EXPECT_TRUE(obj.Picture().Empty());
  obj.SetPicture(std::make_unique<plat::TArgbImage>(5, 6));
  EXPECT_TRUE(obj.Picture().Argb);
  EXPECT_EQ(obj.OuterHeight, 10);
  obj.SetPicture(std::unique_ptr<TBitmap>());
  EXPECT_EQ(obj.PictureState(), TPictureState::Failed);
}

TEST_F(ImageObjTest, AMaskIsMadeOneBitAndThePicturesSize) {
  // A 32-bit 2 x 2 mask, white at (0, 0): the added pixels keep what is below.
  auto mask = std::make_unique<TBitmap>(2, 2);
  mask->Canvas().FillRect({0, 0, 2, 2}, plat::clBlack);
  mask->SetPixel(0, 0, plat::clWhite);
  TImageObj obj(&root, "");
  obj.SetPicture(Picture(4, 3), std::move(mask));
  const TPictureSource pic = obj.Picture();
  ASSERT_TRUE(pic.Mask);
  EXPECT_TRUE(pic.Mask->Monochrome());
  EXPECT_EQ(pic.Mask->Width(), 4);
  EXPECT_EQ(pic.Mask->Height(), 3);
  obj.DrawPicture(Canvas(), 3, 4);
  EXPECT_EQ(Compare([&](int x, int y) {
    const int ix = x - 3, iy = y - 4;
    const bool shown = ix >= 0 && ix < 2 && iy >= 0 && iy < 2 && !(ix == 0 && iy == 0);
    return shown ? Pic(ix, iy) : kBase;
  }),
            "");
}

TEST_F(ImageObjTest, DrawPictureStretchesToThePictureSize) {
  TImageObj obj(&root, "");
  obj.SetPicture(Picture(4, 3));
  obj.PictureWidth = 8;
  obj.PictureHeight = 6;
  obj.DrawPicture(Canvas(), 2, 5);
  // Each picture pixel twice across and twice down.
  EXPECT_EQ(Compare(PictureAt(2, 5, 8, 6, [](int x, int y) { return Pic(x / 2, y / 2); })), "");
}

TEST_F(ImageObjTest, DrawPictureThroughTheMask) {
  auto mask = std::make_unique<TBitmap>(4, 3, plat::TPixelFormat::pf1bit);
  mask->Canvas().FillRect({0, 0, 4, 3}, plat::clBlack);
  mask->SetPixel(1, 1, plat::clWhite);
  mask->SetPixel(3, 0, plat::clWhite);
  TImageObj obj(&root, "");
  obj.SetPicture(Picture(4, 3), std::move(mask));
  obj.PictureWidth = 8;
  obj.PictureHeight = 6;
  obj.DrawPicture(Canvas(), 2, 5);
  EXPECT_EQ(Compare(PictureAt(2, 5, 8, 6, [](int x, int y) {
    const int ix = x / 2, iy = y / 2;
    return (ix == 1 && iy == 1) || (ix == 3 && iy == 0) ? kBase : Pic(ix, iy);
  })),
            "");
}

TEST_F(ImageObjTest, DrawPictureWithAlpha) {
  auto argb = std::make_unique<plat::TArgbImage>(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; x += 2) argb->SetPixel(x, y, 255, uint8_t(1 + 6 * x), uint8_t(1 + 6 * y), 0x80);
  TImageObj obj(&root, "");
  obj.SetPicture(std::move(argb));
  obj.DrawPicture(Canvas(), 2, 5);
  EXPECT_EQ(Compare(PictureAt(2, 5, 4, 3, [](int x, int y) { return x % 2 ? kBase : Pic(x, y); })), "");
}

// Printing: an alpha picture is flattened onto white unless the document
// prints backgrounds or the image is in a positioned block; on screen it
// keeps its alpha. The picture's even columns are opaque, odd ones clear,
// and (2, 0) is red at alpha 128.
TEST_F(ImageObjTest, PrintingFlattensAnAlphaPictureOntoWhite) {
  struct Case {
    const char* name;
    bool printing, printBackground, positioned;
    bool onWhite;  // by the rule
  };
  const Case cases[] = {
      {"Screen", false, false, false, false},
      {"Printing", true, false, false, true},
      {"PrintingBackgrounds", true, true, false, false},
      {"PrintingPositioned", true, false, true, false},
      {"ScreenPositioned", false, false, true, false},
  };
  for (const Case& c : cases) {
    SetUp();
    auto argb = std::make_unique<plat::TArgbImage>(4, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; x += 2) argb->SetPixel(x, y, 255, uint8_t(1 + 6 * x), uint8_t(1 + 6 * y), 0x80);
    argb->SetPixel(2, 0, 128, 255, 0, 0);
    root.IsPrinting = c.printing;
    root.PrintBackground = c.printBackground;
    TImageObj obj(&root, "");
    obj.InPositionedBlock = c.positioned;
    obj.SetPicture(std::move(argb));
    obj.DrawPicture(Canvas(), 2, 5);
    const TColor under = c.onWhite ? plat::clWhite : kBase;
    EXPECT_EQ(Compare([&](int x, int y) {
      if (x == 4 && y == 5) return At(x, y);  // the half-transparent pixel, below
      return PictureAt(2, 5, 4, 3, [&](int px, int py) { return px % 2 ? under : Pic(px, py); })(x, y);
    }),
              "")
        << c.name;
    // Red at alpha 128 over white: red 255, green and blue 127; over the
    // yellow base (250, 250, 10): red 128 + 250 * 127 / 255 = 252, green
    // 125, blue 5 (a unit of rounding either way).
    const uint32_t p = uint32_t(At(4, 5));
    EXPECT_NEAR(plat::GetRValue(p), c.onWhite ? 255 : 252, 1) << c.name;
    EXPECT_NEAR(plat::GetGValue(p), c.onWhite ? 127 : 125, 1) << c.name;
    EXPECT_NEAR(plat::GetBValue(p), c.onWhite ? 127 : 5, 1) << c.name;
  }
}

TEST_F(ImageObjTest, PrintingOnWhiteStaysInTheClipAndCostsOnlyWhatShows) {
  // A clear picture stretched to a million pixels square: only the canvas's
  // clip turns white, the rest of the canvas is left alone.
  root.IsPrinting = true;
  TImageObj obj(&root, "");
  obj.SetPicture(std::make_unique<plat::TArgbImage>(4, 3));  // fully transparent
  obj.PictureWidth = 1000000;
  obj.PictureHeight = 1000000;
  plat::TClipRegionSaver clip(Canvas());
  Canvas().IntersectClipRect(5, 10, 20, 30);
  obj.DrawPicture(Canvas(), 2, 5);
  EXPECT_EQ(Compare([](int x, int y) { return x >= 5 && x < 20 && y >= 10 && y < 30 ? plat::clWhite : kBase; }),
            "");
}

TEST_F(ImageObjTest, NothingToDraw) {
  TImageObj obj(&root, "");
  obj.DrawPicture(Canvas(), 2, 5);  // no picture yet
  obj.SetPicture(Picture(4, 3));
  obj.PictureWidth = 0;
  obj.DrawPicture(Canvas(), 2, 5);
  obj.PictureWidth = 4;
  obj.PictureHeight = -3;
  obj.DrawPicture(Canvas(), 2, 5);
  obj.SetPicture(std::make_unique<TBitmap>(0, 0));
  obj.DrawPicture(Canvas(), 2, 5);
  EXPECT_EQ(Compare([](int, int) { return kBase; }), "");
}

// Draw at x 5 on a line with baseline 100 and text top 80 (document y),
// scrolled by 50: baseline 50 and text top 30 on the canvas. Picture 4 x 3,
// no border, spacing 2 above and below; the run's descent 4, text height 15.
struct AlignCase {
  const char* name;
  AlignKind align;
  int vTop, vBottom;
  bool withRun;
  int top;  // the box's top on the canvas, by hand
};

class DrawAlignment : public ImageObjTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(DrawAlignment, BoxTopByTheAlignment) {
  const AlignCase& c = GetParam();
  TFontObj run(nullptr, 0, nullptr);
  run.Descent = 4;
  run.TextHeight = 15;
  TImageObj obj(&root, "");
  obj.SetPicture(Picture(4, 3));
  obj.ObjectAlign = c.align;
  obj.VSpaceTop = c.vTop;
  obj.VSpaceBottom = c.vBottom;
  obj.Draw(Canvas(), 5, c.withRun ? &run : nullptr, 100, 80);
  EXPECT_EQ(obj.DrawX, 5);
  EXPECT_EQ(obj.DrawY, c.top + 50);  // document coordinates
  EXPECT_EQ(Compare(PictureAt(5, c.top, 4, 3)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Image, DrawAlignment,
    ::testing::Values(
        AlignCase{"Top", AlignTop, 2, 2, true, 32},      // 30 + 2
        AlignCase{"Left", AlignLeft, 2, 2, true, 32},
        AlignCase{"Right", AlignRight, 2, 2, true, 32},
        // 50 + 4 - 15 div 2 - (3 + 2 - 2) div 2 = 50 + 4 - 7 - 1
        AlignCase{"Middle", AlignMiddle, 2, 2, true, 46},
        // (3 + 0 - 10) div 2 = -3, truncated toward zero: 50 + 4 - 7 + 3
        AlignCase{"MiddleNegativeHalf", AlignMiddle, 10, 0, true, 50},
        // Without a run: no descent, no text height: 50 - 1
        AlignCase{"MiddleWithoutRun", AlignMiddle, 2, 2, false, 49},
        AlignCase{"Baseline", AlignBaseline, 2, 2, true, 45},  // 50 - 3 - 2
        AlignCase{"Bottom", AlignBottom, 2, 2, true, 45},
        AlignCase{"Sub", AlignSub, 2, 2, true, 45}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageObjTest, BorderInTheRunsColourAroundThePicture) {
  TFontObj run(nullptr, 0, nullptr);
  run.RunFont->Color = plat::clRed;
  TImageObj obj(&root, "");
  obj.BorderSize = 2;
  obj.SetPicture(Picture(4, 3));  // outer 8 x 7
  obj.VSpaceBottom = 2;
  obj.Draw(Canvas(), 5, &run, 100, 80);
  // Box top 50 - 7 - 2 = 41; the picture 2 in from (5, 41).
  EXPECT_EQ(obj.DrawX, 7);
  EXPECT_EQ(obj.DrawY, 43 + 50);
  EXPECT_EQ(Compare([&](int x, int y) {
    const bool inBox = x >= 5 && x < 13 && y >= 41 && y < 48;
    const bool inPicture = x >= 7 && x < 11 && y >= 43 && y < 46;
    return inPicture ? Pic(x - 7, y - 43) : inBox ? plat::clRed : kBase;
  }),
            "");
}

// The focus rectangle inverts every other pixel of the box's edge (those
// whose x + y is even).
TColor Focused(int x, int y, int left, int top, int w, int h, TColor under) {
  const bool edge = (y == top || y == top + h - 1) ? x >= left && x < left + w
                                                    : (x == left || x == left + w - 1) && y > top && y < top + h - 1;
  return edge && (x + y) % 2 == 0 ? TColor(uint32_t(under) ^ 0xFFFFFF) : under;
}

TEST_F(ImageObjTest, FocusedLinkRunDrawsTheFocusRectangle) {
  TFontObj run(nullptr, 0, nullptr);
  run.Focused = true;
  TImageObj obj(&root, "");
  obj.SetPicture(Picture(4, 3));
  obj.ObjectAlign = AlignTop;
  obj.Draw(Canvas(), 5, &run, 100, 80);  // box at (5, 30)
  const auto picture = PictureAt(5, 30, 4, 3);
  EXPECT_EQ(Compare([&](int x, int y) { return Focused(x, y, 5, 30, 4, 3, picture(x, y)); }), "");
  EXPECT_EQ(Canvas().TextColor(), plat::clBlack);  // restored (it was the default)
}

TEST_F(ImageObjTest, FocusedImageButtonDrawsTheFocusRectangle) {
  TFormControlObj control;
  control.Focused = true;
  TImageObj obj(&root, "");
  obj.SetPicture(Picture(4, 3));
  obj.FormControl = &control;
  obj.ObjectAlign = AlignTop;
  obj.Draw(Canvas(), 6, nullptr, 100, 80);
  const auto picture = PictureAt(6, 30, 4, 3);
  EXPECT_EQ(Compare([&](int x, int y) { return Focused(x, y, 6, 30, 4, 3, picture(x, y)); }), "");
}

TEST_F(ImageObjTest, APrintingCopyDrawsNoFocusRectangle) {
  root.IsPrintCopy = true;
  TFontObj run(nullptr, 0, nullptr);
  run.Focused = true;
  TImageObj obj(&root, "");
  obj.SetPicture(Picture(4, 3));
  obj.ObjectAlign = AlignTop;
  obj.Draw(Canvas(), 5, &run, 100, 80);
  EXPECT_EQ(Compare(PictureAt(5, 30, 4, 3)), "");
}

TEST_F(ImageObjTest, ImagesOffOrNoPictureStillRecordThePlace) {
  TImageObj failed(&root, "");
  failed.SetFailed();
  failed.OuterHeight = 10;
  failed.Draw(Canvas(), 5, nullptr, 100, 80);
  EXPECT_EQ(failed.DrawY, 50 - 10 + 50);
  root.ImagesEnabled = false;
  TImageObj obj(&root, "");
  obj.SetPicture(Picture(4, 3));
  obj.Draw(Canvas(), 5, nullptr, 100, 80);
  EXPECT_EQ(obj.DrawY, 47 + 50);
  EXPECT_EQ(Compare([](int, int) { return kBase; }), "");
}

TEST_F(ImageObjTest, CanvasStateComesBack) {
  plat::TCanvas& c = Canvas();
  c.Pen().Color = plat::clFuchsia;
  c.Brush().Style = plat::TBrushStyle::bsSolid;
  c.SetTextColor(plat::clGreen);
  TFontObj run(nullptr, 0, nullptr);
  run.Focused = true;
  TImageObj obj(&root, "");
  obj.BorderSize = 1;
  obj.SetPicture(Picture(4, 3));
  obj.Draw(c, 5, &run, 100, 80);
  EXPECT_EQ(c.Pen().Color, plat::clFuchsia);
  EXPECT_EQ(c.Pen().Style, plat::TPenStyle::psSolid);
  EXPECT_EQ(c.Brush().Style, plat::TBrushStyle::bsSolid);
  EXPECT_EQ(c.TextColor(), plat::clGreen);
}

TEST_F(ImageObjTest, HugeCoordinatesDoNotOverflow) {
  TImageObj obj(&root, "");
  obj.SetPicture(Picture(4, 3));
  obj.BorderSize = 10;
  obj.OuterHeight = 2000000000;
  obj.VSpaceBottom = 2000000000;
  root.ScrollTop = -2000000000;
  obj.Draw(Canvas(), 2147483640, nullptr, 2147483647, -2147483647);
  obj.ObjectAlign = AlignMiddle;
  obj.Draw(Canvas(), -2147483647, nullptr, -2147483647, 2147483647);
  EXPECT_EQ(Compare([](int, int) { return kBase; }), "");
}

}  // namespace
}  // namespace html
