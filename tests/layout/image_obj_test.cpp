// Image objects with pictures they are given: the picture's state and
// pixels, sizing (given sizes, percentages, placeholder boxes, the link
// border), drawing the picture (stretched, through the mask it is given,
// with alpha, placeholders at their natural size, printing copies), and
// painting in a line of text: the place by alignment, DrawX and DrawY,
// the placeholder's frame and text, the border and the focus rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "images/engine_pictures.h"
#include "images/gdiplus.h"
#include "images/gif_builder.h"
#include "images/gif_loader.h"
#include "images/image_object.h"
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
  EXPECT_TRUE(obj.Pixels().Empty());
  obj.BorderSize = 2;
  obj.SetPicture(Picture(4, 3));
  EXPECT_EQ(obj.PictureState(), TPictureState::Ready);
  EXPECT_EQ(obj.Pixels().Width(), 4);
  EXPECT_EQ(obj.PictureWidth, 4);
  EXPECT_EQ(obj.PictureHeight, 3);
  EXPECT_EQ(obj.OuterWidth, 8);
  EXPECT_EQ(obj.OuterHeight, 7);
  obj.SetFailed();
  EXPECT_EQ(obj.PictureState(), TPictureState::Failed);
  EXPECT_TRUE(obj.Pixels().Empty());
  obj.SetPicture(std::make_unique<plat::TArgbImage>(5, 6));
  EXPECT_TRUE(obj.Pixels().Argb);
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
  const TPictureSource pic = obj.Pixels();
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


// ---- sizing

// SizeObject on a picture of picW x picH: the rules of given sizes and
// percentages, every scaling rounded half away from zero.
struct SizeCase {
  const char* name;
  int picW, picH;
  int specW, specH;
  bool wPct, hPct;
  int border;
  int availW, availH;
  int w, h;            // PictureWidth, PictureHeight by the rule
  bool known;          // SizeKnown afterwards
};

class ImageSizing : public ImageObjTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ImageSizing, PictureAndOuterSize) {
  const SizeCase& c = GetParam();
  TImageObj obj(&root, "");
  obj.SetPicture(std::make_unique<TBitmap>(c.picW, c.picH));
  obj.BorderSize = c.border;
  obj.SpecWidth = c.specW;
  obj.SpecHeight = c.specH;
  obj.WidthIsPercent = c.wPct;
  obj.HeightIsPercent = c.hPct;
  obj.SizeKnown = false;
  obj.SizeObject(&root, Canvas(), nullptr, c.availW, c.availH);
  EXPECT_EQ(obj.PictureWidth, c.w);
  EXPECT_EQ(obj.PictureHeight, c.h);
  EXPECT_EQ(obj.OuterWidth, std::min<int64_t>(INT32_MAX, int64_t{c.w} + 2 * c.border));
  EXPECT_EQ(obj.OuterHeight, std::min<int64_t>(INT32_MAX, int64_t{c.h} + 2 * c.border));
  EXPECT_EQ(obj.SizeKnown, c.known);
}

INSTANTIATE_TEST_SUITE_P(
    Image, ImageSizing,
    ::testing::Values(
        SizeCase{"HalfOfTheColumn", 100, 50, 50, -1, true, false, 0, 400, 0, 200, 100, false},
        SizeCase{"OnlyHeight", 60, 20, -1, 30, false, false, 0, 400, 0, 90, 30, true},
        SizeCase{"OnlyWidth", 60, 20, 30, -1, false, false, 0, 400, 0, 30, 10, true},
        SizeCase{"BothGiven", 60, 20, 7, 9, false, false, 0, 400, 0, 7, 9, true},
        SizeCase{"Neither", 60, 20, -1, -1, false, false, 0, 400, 0, 60, 20, true},
        SizeCase{"RoundsHalfUp", 3, 2, -1, 25, false, false, 0, 400, 0, 38, 25, true},  // 37.5
        // (400 - 4) * 50% = 198; 198 * 50 / 100 = 99
        SizeCase{"PercentInsideTheBorder", 100, 50, 50, -1, true, false, 2, 400, 0, 198, 99, false},
        SizeCase{"BothPercent", 100, 50, 50, 25, true, true, 0, 400, 200, 200, 50, false},
        SizeCase{"PercentWidthPixelHeight", 100, 50, 50, 30, true, false, 0, 400, 0, 200, 30, false},
        SizeCase{"PercentHeightPixelWidth", 100, 50, 80, 50, false, true, 0, 400, 200, 80, 100, false},
        SizeCase{"PercentHeightOnly", 60, 20, -1, 50, false, true, 0, 400, 200, 300, 100, false},
        // No available height: 0, never a negative (mirrored) picture, also
        // when the border alone is more than the height.
        SizeCase{"PercentHeightWithoutHeight", 60, 20, -1, 50, false, true, 0, 400, 0, 0, 0, false},
        SizeCase{"PercentHeightWithoutRoomForTheBorder", 60, 20, -1, 50, false, true, 3, 400, 0, 0, 0, false},
        SizeCase{"PercentWidthWithoutRoomForTheBorder", 60, 20, 50, -1, true, false, 3, 4, 0, 0, 0, false},
        // A picture of no height scales nothing: 0, not a division by 0.
        SizeCase{"NoHeightToScaleBy", 5, 0, -1, 10, false, false, 0, 400, 0, 0, 10, true},
        // 2e9 * 1000 does not fit: the largest size, not a wrapped one.
        SizeCase{"HugeWidthSaturates", 1, 1000, 2000000000, -1, false, false, 5, 400, 0, 2000000000, INT32_MAX,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageObjTest, PercentagesAreWorkedOutAtEveryLayout) {
  TImageObj obj(&root, "");
  obj.SetPicture(Picture(100, 50));
  obj.SpecWidth = 50;
  obj.WidthIsPercent = true;
  obj.SizeObject(&root, Canvas(), nullptr, 400, 0);
  EXPECT_EQ(obj.PictureWidth, 200);
  obj.SizeObject(&root, Canvas(), nullptr, 200, 0);
  EXPECT_EQ(obj.PictureWidth, 100);
  EXPECT_EQ(obj.PictureHeight, 50);
  // A size once known is kept.
  obj.WidthIsPercent = false;
  obj.SpecWidth = 10;
  obj.SizeObject(&root, Canvas(), nullptr, 400, 0);
  EXPECT_EQ(obj.PictureWidth, 100);
}

// A picture in a link gets a border of at least 1 pixel, unless borders
// are off (BORDER 0, a style sheet's border, backgrounds and markers).
TEST_F(ImageObjTest, LinkBorder) {
  struct Case {
    const char* name;
    bool noBorder;
    int border;
    const char* url;
    int expected;
  } cases[] = {{"InALink", false, 0, "next.html", 1},  {"WiderKept", false, 3, "next.html", 3},
               {"NoLink", false, 0, "", 0},            {"BordersOff", true, 0, "next.html", 0}};
  for (const Case& c : cases) {
    TFontObj run(nullptr, 0, nullptr);
    run.Link.Url = c.url;
    TImageObj obj(&root, "");
    obj.SetPicture(Picture(4, 3));
    obj.NoBorder = c.noBorder;
    obj.BorderSize = c.border;
    obj.SizeObject(&root, Canvas(), &run, 100, 0);
    EXPECT_EQ(obj.BorderSize, c.expected) << c.name;
    EXPECT_EQ(obj.OuterWidth, 4 + 2 * c.expected) << c.name;
    EXPECT_EQ(obj.OuterHeight, 3 + 2 * c.expected) << c.name;
  }
  // Without a run there is no link.
  TImageObj obj(&root, "");
  obj.SetPicture(Picture(4, 3));
  obj.NoBorder = false;
  obj.SizeObject(&root, Canvas(), nullptr, 100, 0);
  EXPECT_EQ(obj.BorderSize, 0);
}

// The box of an image without its picture (the error picture stands in):
// at least 24 x 24, or the given size, or the alternative text's box.
TEST_F(ImageObjTest, PlaceholderBoxes) {
  // The text's box in Arial at 8 points: the text and the empty line after
  // its line end.
  plat::TBitmap measure(1, 1);
  plat::TCanvas& m = measure.Canvas();
  m.Font().Name = "Arial";
  m.Font().SetSize(8);
  const int lineH = m.TextHeight(u"M");
  ASSERT_GT(lineH, 8);
  const int missingW = m.TextWidth(u"Missing picture");
  const int twoW = std::max(m.TextWidth(u"One"), m.TextWidth(u"Two words"));
  struct Case {
    const char* name;
    std::u16string alt;
    int specW, specH;
    int w, h;
  } cases[] = {
      {"Bare", u"", -1, -1, 24, 24},
      {"Given", u"", 10, 10, 10, 10},
      {"GivenAndText", u"Missing picture", 30, 12, 30, 12},
      // One given length scales the 16 x 16 error picture.
      {"OnlyWidth", u"", 40, -1, 40, 40},
      {"Text", u"Missing picture", -1, -1, missingW + 26, std::max(24, 2 * lineH)},
      {"TwoLines", u"One\r\nTwo words", -1, -1, twoW + 26, std::max(24, 3 * lineH)},
  };
  for (const Case& c : cases) {
    TImageObj obj(&root, "");
    obj.SetFailed();
    obj.AltTextW = c.alt;
    obj.SpecWidth = c.specW;
    obj.SpecHeight = c.specH;
    obj.SizeObject(&root, Canvas(), nullptr, 400, 0);
    EXPECT_EQ(obj.PictureState(), TPictureState::Failed) << c.name;
    EXPECT_EQ(obj.ClientWidth, c.w) << c.name;
    EXPECT_EQ(obj.ClientHeight, c.h) << c.name;
    EXPECT_EQ(obj.OuterWidth, c.w) << c.name;
    EXPECT_EQ(obj.OuterHeight, c.h) << c.name;
    // Measured again once the picture arrives.
    EXPECT_EQ(obj.SizeKnown, c.specW >= 0 && c.specH >= 0) << c.name;
  }
  // With a border the box grows by it.
  TImageObj framed(&root, "");
  framed.SetFailed();
  framed.BorderSize = 2;
  framed.SizeObject(&root, Canvas(), nullptr, 400, 0);
  EXPECT_EQ(framed.OuterWidth, 28);
  EXPECT_EQ(framed.OuterHeight, 28);
}

TEST_F(ImageObjTest, ImagesOffSizeByTheLoadingPicture) {
  root.ImagesEnabled = false;
  TImageObj obj(&root, "never-fetched.png");
  obj.SizeObject(&root, Canvas(), nullptr, 400, 0);
  EXPECT_EQ(obj.PictureState(), TPictureState::NotFetched);
  EXPECT_EQ(obj.PictureWidth, 16);
  EXPECT_EQ(obj.OuterWidth, 24);
  EXPECT_EQ(obj.OuterHeight, 24);
  EXPECT_FALSE(obj.SizeKnown);
}

// ---- drawing the picture

// A mask that hides (white) the picture pixels listed.
std::unique_ptr<TBitmap> MaskHiding(int w, int h, std::initializer_list<std::pair<int, int>> hidden) {
  auto mask = std::make_unique<TBitmap>(w, h, plat::TPixelFormat::pf1bit);
  mask->Canvas().FillRect({0, 0, w, h}, plat::clBlack);
  for (auto [x, y] : hidden) mask->SetPixel(x, y, plat::clWhite);
  return mask;
}

// DrawPicture draws through the mask it is given, not the object's own,
// on screen and in a printing copy alike.
TEST_F(ImageObjTest, DrawPictureUsesTheMaskItIsGiven) {
  for (const bool printCopy : {false, true}) {
    SetUp();
    root.IsPrintCopy = printCopy;
    TImageObj obj(&root, "");
    obj.SetPicture(Picture(4, 3), MaskHiding(4, 3, {{0, 0}}));
    const auto given = MaskHiding(4, 3, {{2, 1}, {3, 2}});
    obj.DrawPicture(Canvas(), 3, 4, given.get(), obj.Picture);
    EXPECT_EQ(Compare(PictureAt(3, 4, 4, 3, [](int x, int y) {
      return (x == 2 && y == 1) || (x == 3 && y == 2) ? kBase : Pic(x, y);
    })),
              "")
        << printCopy;
  }
}

// Without transparency a mask is not used: the picture is stretched whole.
TEST_F(ImageObjTest, AMaskWithoutTransparencyIsNotUsed) {
  TImageObj obj(&root, "");
  obj.SetPicture(Picture(4, 3), MaskHiding(4, 3, {{0, 0}}));
  obj.Transparency = TransNone;
  obj.DrawPicture(Canvas(), 3, 4);
  EXPECT_EQ(Compare(PictureAt(3, 4, 4, 3)), "");
}

// The error and loading pictures keep their natural 16 x 16 whatever the
// picture size: the error picture through the mask it is given, the
// loading picture copied whole.
TEST_F(ImageObjTest, PlaceholderPicturesAtTheirNaturalSize) {
  TImageObj obj(&root, "");
  obj.PictureWidth = 40;
  obj.PictureHeight = 50;
  obj.DrawPicture(Canvas(), 2, 6, &ErrorMask(), ErrorImageObject());
  EXPECT_EQ(Compare([](int x, int y) {
    const int ix = x - 2, iy = y - 6;
    if (ix < 0 || ix >= 16 || iy < 0 || iy >= 16 || ErrorMask().GetPixel(ix, iy) != 0) return kBase;
    return TColor(ErrorImage().GetPixel(ix, iy));
  }),
            "");
  SetUp();
  obj.DrawPicture(Canvas(), 2, 6, nullptr, LoadingImageObject());
  EXPECT_EQ(Compare([](int x, int y) {
    const int ix = x - 2, iy = y - 6;
    return ix >= 0 && ix < 16 && iy >= 0 && iy < 16 ? TColor(LoadingImage().GetPixel(ix, iy)) : kBase;
  }),
            "");
}

// A two-frame GIF whose frames are one colour each: red, then blue.
std::unique_ptr<TImageObject> TwoFrameGif() {
  giftest::TGifBuilder b;
  b.Header(2, 2, {0x000000, 0xFF0000, 0x0000FF, 0xFFFFFF});
  for (uint8_t c : {1, 2}) {
    b.Control(0, 10);
    b.Image(0, 0, 2, 2, {c, c, c, c});
  }
  b.Trailer();
  bool single = true;
  auto gif = LoadGifFromStream(b.Bytes, single);
  return gif ? std::make_unique<TImageObject>(std::move(gif)) : nullptr;
}

// On screen a GIF shows its current frame and is marked painted (the
// animation steps only painted GIFs); a printing copy prints frame 1 and
// leaves the flag alone.
TEST_F(ImageObjTest, GifsDrawTheirFrame) {
  for (const bool printCopy : {false, true}) {
    SetUp();
    auto picture = TwoFrameGif();
    ASSERT_TRUE(picture && picture->Gif());
    TGIFImage& gif = *picture->Gif();
    gif.SetCurrentFrame(2);
    root.IsPrintCopy = printCopy;
    TImageObj obj(&root, "");
    obj.PictureWidth = 4;
    obj.PictureHeight = 6;
    obj.DrawPicture(Canvas(), 3, 5, nullptr, picture.get());
    EXPECT_EQ(gif.Painted, !printCopy);
    const TColor shown = printCopy ? plat::clRed : plat::clBlue;
    EXPECT_EQ(Compare(PictureAt(3, 5, 4, 6, [&](int, int) { return shown; })), "") << printCopy;
  }
}

// ---- painting placeholders

// The 3-D colours of a sunken frame on the default (button face) ground:
// dark above and left, light below and right.
TColor FrameAt(int x, int y, int left, int top, int right, int bottom, TColor inside) {
  const TColor dark = plat::ColorToRGB(plat::clBtnShadow), light = plat::ColorToRGB(plat::clBtnHighlight);
  if (x < left || x >= right || y < top || y >= bottom) return kBase;
  if (y == bottom - 1 || (x == right - 1 && y > top)) return light;
  if (y == top || x == left) return dark;
  return inside;
}

// The error picture at (px, py) through its mask, else `under`.
TColor ErrorPictureAt(int x, int y, int px, int py, TColor under) {
  const int ix = x - px, iy = y - py;
  if (ix < 0 || ix >= 16 || iy < 0 || iy >= 16 || ErrorMask().GetPixel(ix, iy) != 0) return under;
  return TColor(ErrorImage().GetPixel(ix, iy));
}

TEST_F(ImageObjTest, MissingPictureShowsTheErrorPictureInASunkenBox) {
  TImageObj obj(&root, "");
  obj.SetFailed();
  obj.SizeObject(&root, Canvas(), nullptr, 400, 0);  // 24 x 24
  obj.ObjectAlign = AlignTop;
  obj.Draw(Canvas(), 3, nullptr, 100, 80);  // box at (3, 30)
  EXPECT_EQ(obj.DrawX, 3);
  EXPECT_EQ(obj.DrawY, 30 + 50);
  EXPECT_EQ(Compare([](int x, int y) {
    return FrameAt(x, y, 3, 30, 27, 54, ErrorPictureAt(x, y, 7, 34, kBase));
  }),
            "");
}

TEST_F(ImageObjTest, ImagesOffShowTheLoadingPicture) {
  TImageObj obj(&root, "");
  obj.SetPicture(Picture(4, 3));
  root.ImagesEnabled = false;
  obj.SizeKnown = false;
  obj.SizeObject(&root, Canvas(), nullptr, 400, 0);
  obj.ObjectAlign = AlignTop;
  obj.Draw(Canvas(), 3, nullptr, 100, 80);
  EXPECT_EQ(Compare([](int x, int y) {
    const int ix = x - 7, iy = y - 34;
    const TColor inside =
        ix >= 0 && ix < 16 && iy >= 0 && iy < 16 ? TColor(LoadingImage().GetPixel(ix, iy)) : kBase;
    return FrameAt(x, y, 3, 30, 27, 54, inside);
  }),
            "");
}

// A box smaller than 24 x 24 shows only its frame.
TEST_F(ImageObjTest, SmallPlaceholderShowsOnlyItsFrame) {
  TImageObj obj(&root, "");
  obj.SetFailed();
  obj.SpecWidth = obj.SpecHeight = 10;
  obj.SizeObject(&root, Canvas(), nullptr, 400, 0);
  obj.ObjectAlign = AlignTop;
  obj.Draw(Canvas(), 3, nullptr, 100, 80);
  EXPECT_EQ(Compare([](int x, int y) { return FrameAt(x, y, 3, 30, 13, 40, kBase); }), "");
}

// In a link: the border in the run's colour instead of the sunken frame,
// the error picture 4 pixels inside the border.
TEST_F(ImageObjTest, PlaceholderInALinkGetsTheBorder) {
  TFontObj run(nullptr, 0, nullptr);
  run.Link.Url = "next.html";
  run.RunFont->Color = plat::clRed;
  TImageObj obj(&root, "");
  obj.NoBorder = false;
  obj.SetFailed();
  obj.SizeObject(&root, Canvas(), &run, 400, 0);  // 26 x 26
  ASSERT_EQ(obj.OuterWidth, 26);
  obj.ObjectAlign = AlignTop;
  obj.Draw(Canvas(), 2, &run, 100, 80);  // box at (2, 30)
  EXPECT_EQ(obj.DrawX, 3);
  EXPECT_EQ(obj.DrawY, 31 + 50);
  EXPECT_EQ(Compare([](int x, int y) {
    const bool inBox = x >= 2 && x < 28 && y >= 30 && y < 56;
    const bool edge = inBox && (x == 2 || x == 27 || y == 30 || y == 55);
    return edge ? plat::clRed : ErrorPictureAt(x, y, 7, 35, kBase);
  }),
            "");
}

// The alternative text is written in the run's colour right of the
// picture, inside the box; nothing of it outside.
TEST_F(ImageObjTest, PlaceholderWritesItsAlternativeText) {
  for (const bool framed : {false, true}) {
    TBitmap page(200, 60);
    page.Canvas().FillRect({0, 0, 200, 60}, kBase);
    TFontObj run(nullptr, 0, nullptr);
    run.RunFont->Color = plat::clRed;
    if (framed) run.Link.Url = "next.html";
    TImageObj obj(&root, "");
    obj.NoBorder = false;
    obj.SetFailed();
    obj.AltTextW = u"Gone";
    obj.SizeObject(&root, page.Canvas(), &run, 400, 0);
    obj.ObjectAlign = AlignTop;
    obj.Draw(page.Canvas(), 10, &run, 60, 55);  // box at (10, 5)
    const int b = framed ? 1 : 0;
    // The text's rectangle: 24 right of the box's inside, 4 down, to 2
    // before its right and 1 above its bottom.
    const int tl = 10 + b + 24, tt = 5 + b + 4, tr = 10 + b + obj.ClientWidth - 2,
              tb = 5 + b + obj.ClientHeight - 1;
    // Text pixels are red over the yellow ground (red above green), or red.
    int ink = 0, notRed = 0, stray = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x) {
        const uint32_t c = page.GetPixel(x, y);
        const bool inText = x >= tl && x < tr && y >= tt && y < tb;
        const bool inBox = x >= 10 && x < 10 + obj.OuterWidth && y >= 5 && y < 5 + obj.OuterHeight;
        if (inText && TColor(c) != kBase) {
          ++ink;
          if (plat::GetRValue(c) <= plat::GetGValue(c)) ++notRed;
        }
        if (!inBox && TColor(c) != kBase) ++stray;
      }
    EXPECT_GT(ink, 5) << framed;
    EXPECT_EQ(notRed, 0) << framed;
    EXPECT_EQ(stray, 0) << framed;
  }
}

// ---- the picture for tiling and copying

TEST_F(ImageObjTest, PictureBitmapByKind) {
  TImageObj none(&root, "");
  EXPECT_EQ(none.PictureBitmap(), nullptr);
  TImageObj failed(&root, "");
  failed.SetFailed();
  EXPECT_EQ(failed.PictureBitmap(), nullptr);

  // A bitmap: a copy, made once.
  TImageObj bitmap(&root, "");
  bitmap.SetPicture(Picture(4, 3));
  const TBitmap* copy = bitmap.PictureBitmap();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, bitmap.Picture->Bitmap());
  EXPECT_EQ(copy, bitmap.PictureBitmap());
  EXPECT_EQ(copy, bitmap.BitmapCopy.get());
  EXPECT_EQ(TColor(copy->GetPixel(3, 2)), Pic(3, 2));

  // An alpha image that is no bitmap of the alpha layer: none.
  TImageObj alpha(&root, "");
  alpha.SetPicture(std::make_unique<plat::TArgbImage>(2, 2));
  EXPECT_EQ(alpha.PictureBitmap(), nullptr);

  // An alpha bitmap: flattened onto white.
  auto gp = std::make_unique<TGpBitmap>(2, 1);
  gp->SetPixel(0, 0, plat::TArgb{255, 0, 0, 255});
  TImageObject gpPicture(std::move(gp));
  TImageObj gpObj(&root, "");
  gpObj.Picture = &gpPicture;
  const TBitmap* flat = gpObj.PictureBitmap();
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(TColor(flat->GetPixel(0, 0)), plat::clBlue);
  EXPECT_EQ(TColor(flat->GetPixel(1, 0)), plat::clWhite);
  gpObj.Picture = nullptr;

  // A GIF: its first frame, whatever frame shows.
  auto gif = TwoFrameGif();
  ASSERT_TRUE(gif);
  gif->Gif()->SetCurrentFrame(2);
  TImageObj gifObj(&root, "");
  gifObj.Picture = gif.get();
  const TBitmap* first = gifObj.PictureBitmap();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TColor(first->GetPixel(1, 1)), plat::clRed);
  EXPECT_EQ(gifObj.Pixels().Bitmap, first);
  gifObj.Picture = nullptr;
}

// The printing copy's clone: the layout fields, and the picture and mask
// shared with the source, which keeps them.
TEST_F(ImageObjTest, CreateCloneSharesThePicture) {
  TImageObj source(&root, "a.png");
  source.SetPicture(Picture(4, 3), MaskHiding(4, 3, {{1, 1}}));
  source.AltTextW = u"alt";
  source.AltText = "alt";
  source.BorderSize = 2;
  source.NoBorder = false;
  source.ObjectAlign = AlignLeft;
  source.FloatX = 17;
  source.HSpaceLeft = 1;
  source.HSpaceRight = 2;
  source.VSpaceTop = 3;
  source.VSpaceBottom = 4;
  source.CharPos = 9;
  source.PictureWidth = 8;
  source.PictureHeight = 6;
  source.OuterWidth = 12;
  source.OuterHeight = 10;
  source.SpecWidth = 50;
  source.WidthIsPercent = true;
  source.SpecHeight = 6;
  source.IsMap = true;
  TSectionList printRoot(nullptr, nullptr);
  printRoot.IsPrintCopy = true;
  {
    auto clone = TImageObj::CreateClone(&printRoot, source);
    EXPECT_EQ(clone->Document, &printRoot);
    EXPECT_EQ(clone->Picture, source.Picture);
    EXPECT_EQ(clone->Mask, source.Mask);
    EXPECT_EQ(clone->Transparency, TransMask);
    EXPECT_EQ(clone->PictureState(), TPictureState::Ready);
    EXPECT_EQ(clone->AltTextW, u"alt");
    EXPECT_EQ(clone->AltText, "alt");
    EXPECT_EQ(clone->BorderSize, 2);
    EXPECT_FALSE(clone->NoBorder);
    EXPECT_EQ(clone->ObjectAlign, AlignLeft);
    EXPECT_EQ(clone->FloatX, 17);
    EXPECT_EQ(clone->HSpaceLeft, 1);
    EXPECT_EQ(clone->HSpaceRight, 2);
    EXPECT_EQ(clone->VSpaceTop, 3);
    EXPECT_EQ(clone->VSpaceBottom, 4);
    EXPECT_EQ(clone->CharPos, 9);
    EXPECT_EQ(clone->PictureWidth, 8);
    EXPECT_EQ(clone->PictureHeight, 6);
    EXPECT_EQ(clone->OuterWidth, 12);
    EXPECT_EQ(clone->OuterHeight, 10);
    EXPECT_EQ(clone->SpecWidth, 50);
    EXPECT_TRUE(clone->WidthIsPercent);
    EXPECT_EQ(clone->SpecHeight, 6);
    EXPECT_TRUE(clone->IsMap);
    EXPECT_TRUE(clone->SizeKnown);
    // Nothing else: no name to fetch or give back, no picture of its own.
    EXPECT_EQ(clone->Source, "");
    EXPECT_EQ(clone->OrigPicture, nullptr);
    // It draws the shared picture through the shared mask.
    clone->DrawPicture(Canvas(), 3, 4);
  }
  // The clone is gone; the source still has its picture.
  ASSERT_EQ(source.PictureState(), TPictureState::Ready);
  EXPECT_EQ(source.Pixels().Width(), 4);
  EXPECT_EQ(Compare(PictureAt(3, 4, 8, 6, [](int x, int y) {
    return x / 2 == 1 && y / 2 == 1 ? kBase : Pic(x / 2, y / 2);
  })),
            "");
}

}  // namespace
}  // namespace html
