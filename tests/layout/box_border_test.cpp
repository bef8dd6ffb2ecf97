// Box borders painted on small bitmaps: the eight styles at widths 1, 2
// and 5 with their colour rules, gap colours, dashed and dotted paths,
// darker colours, the palette flag, the clamp of huge boxes, boxes wider
// than the int range, and the filled sides against polygon regions.
//
// Geometry used for the expectations: a pixel belongs to a filled shape
// when its centre (x + 0.5, y + 0.5) lies inside, a centre on a left or
// top edge counting as inside and one on a right or bottom edge as
// outside. Lines omit their end point. Path points are pixel centres.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "layout/box_border.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "styles/colors.h"
#include "tests/layout/pixel_compare.h"

namespace html {
namespace {

using plat::TColor;
using plat::TRect;

constexpr TColor kWhite = plat::clWhite;
constexpr TColor kLeft = plat::RGB(200, 0, 0);
constexpr TColor kTop = plat::RGB(0, 160, 0);
constexpr TColor kRight = plat::RGB(0, 0, 200);
constexpr TColor kBottom = plat::RGB(120, 120, 0);
constexpr TColor kGap = plat::RGB(0, 150, 150);
const std::array<TColor, 4> kSideColors = {kLeft, kTop, kRight, kBottom};

uint32_t Styles(BorderKind k) { return PackBorderStyles(k, k, k, k); }

// A white bitmap and its canvas.
struct Surface {
  plat::TBitmap bitmap;
  explicit Surface(int w, int h) : bitmap(w, h) {}
  plat::TCanvas& Canvas() { return bitmap.Canvas(); }
  TColor At(int x, int y) const { return static_cast<TColor>(bitmap.GetPixel(x, y)); }
  // Every pixel against `expected(x, y)`; answers the first mismatch.
  std::string Compare(const std::function<TColor(int, int)>& expected) const {
    return testing::ComparePixels(bitmap, expected);
  }
};

// A square border box at (o, o) of side s with all four widths w.
struct Box {
  int o, s, w;
  TRect Outer() const { return {o, o, o + s, o + s}; }
  TRect Inner() const { return {o + w, o + w, o + s - w, o + s - w}; }
};

// The side a pixel of a square border of width w > 1 belongs to, by the
// mitred trapezoids and the edge rule: -1 for none. (cx, cy) is the
// pixel's centre relative to the outer corner.
int TrapezoidSide(double cx, double cy, int s, int w) {
  if (cx < 0 || cy < 0 || cx >= s || cy >= s) return -1;
  if (cy < w && cx >= cy && cx < s - cy) return SideTop;
  if (cx >= s - w && cx < s && cx >= s - cy && cx >= cy && cy < s) return SideRight;
  if (cy >= s - w && cy < s && cx >= s - cy && cx < cy) return SideBottom;
  if (cx < w && cx >= 0 && cx < cy && cx < s - cy) return SideLeft;
  return -1;
}

// The side a pixel of a 1-pixel border belongs to: the four lines on
// screen run left (left, top .. inner bottom - 1), top (whole top row),
// right (whole right column), bottom (left .. inner right - 1); later
// sides cover earlier ones.
int LineSide(int x, int y, const Box& b, bool printing) {
  const int l = b.o, t = b.o, r = b.o + b.s - 1, bo = b.o + b.s - 1;
  int side = -1;
  if (x == l && y >= t && y < bo) side = SideLeft;
  if (y == t && x >= l && x < (printing ? r : r + 1)) side = SideTop;
  if (x == r && y >= t && y < (printing ? bo : bo + 1)) side = SideRight;
  if (y == bo && x >= l && x < r) side = SideBottom;
  return side;
}

TEST(Darker, ThreeQuartersRoundedHalfUp) {
  struct Case {
    TColor in, out;
  };
  const Case cases[] = {
      {0x808080, 0x606060},                  // 96 exactly
      {0x0000FF, 0x0000BF},                  // 191.25 -> 191
      {0x000002, 0x000002},                  // 1.5 -> 2
      {0x000006, 0x000005},                  // 4.5 -> 5 (up, not to even)
      {0x00000E, 0x00000B},                  // 10.5 -> 11
      {0x000001, 0x000001},                  // 0.75 -> 1
      {0x030201, 0x020201},                  // 2.25, 1.5, 0.75
      {0x02808080, 0x606060},                // the palette flag plays no part
      {plat::clBtnShadow, 0x787878},         // system colour A0A0A0 first looked up
      {plat::clWhite, plat::RGB(191, 191, 191)},
      {plat::NoColor, plat::NoColor},        // nothing stays nothing
  };
  for (const Case& c : cases) EXPECT_EQ(Darker(c.in), c.out) << std::hex << c.in;
}

// Solid, inset and outset: the same trapezoids, with their colour rules.
struct FillCase {
  BorderKind kind;
  std::array<TColor, 4> colors;  // expected colour of each side
};

class FilledStyles : public ::testing::TestWithParam<int> {};

TEST_P(FilledStyles, TrapezoidsOrLinesInTheirColours) {
  const int w = GetParam();
  const TColor grey = 0x808080, dark = 0x606060;
  const FillCase cases[] = {
      {BorderSolid, {kLeft, kTop, kRight, kBottom}},
      {BorderInset, {dark, dark, grey, grey}},
      {BorderOutset, {grey, grey, dark, dark}},
  };
  for (const FillCase& c : cases) {
    const bool solid = c.kind == BorderSolid;
    const std::array<TColor, 4> given = solid ? kSideColors : std::array<TColor, 4>{grey, grey, grey, grey};
    const Box b{2, 4 * w + 6, w};
    Surface s(b.s + 4, b.s + 4);
    DrawBoxBorder(s.Canvas(), b.Outer(), b.Inner(), false, kGap, Styles(c.kind), given);
    const std::string diff = s.Compare([&](int x, int y) {
      const int side = w == 1 ? LineSide(x, y, b, false) : TrapezoidSide(x - b.o + 0.5, y - b.o + 0.5, b.s, w);
      return side < 0 ? kWhite : c.colors[size_t(side)];
    });
    EXPECT_EQ(diff, "") << "style " << int(c.kind) << " width " << w;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, FilledStyles, ::testing::Values(1, 2, 5));

TEST(SolidBorder, WidthTwoMeetsDiagonallyAtTheCorners) {
  // Hand-drawn: outer (2,2)-(14,14), inner (4,4)-(12,12).
  Surface s(16, 16);
  DrawBoxBorder(s.Canvas(), {2, 2, 14, 14}, {4, 4, 12, 12}, false, plat::NoColor, Styles(BorderSolid), kSideColors);
  EXPECT_EQ(s.At(2, 2), kTop);
  EXPECT_EQ(s.At(3, 3), kTop);
  EXPECT_EQ(s.At(2, 3), kLeft);
  EXPECT_EQ(s.At(13, 2), kRight);
  EXPECT_EQ(s.At(12, 2), kTop);
  EXPECT_EQ(s.At(12, 3), kRight);
  EXPECT_EQ(s.At(13, 13), kRight);
  EXPECT_EQ(s.At(12, 12), kRight);
  EXPECT_EQ(s.At(12, 13), kBottom);
  EXPECT_EQ(s.At(2, 13), kBottom);
  EXPECT_EQ(s.At(2, 12), kLeft);
  EXPECT_EQ(s.At(3, 12), kBottom);
  EXPECT_EQ(s.At(4, 4), kWhite);
  EXPECT_EQ(s.At(1, 1), kWhite);
}

TEST(SolidBorder, OnePixelLinesWhenPrintingLeaveTheLastCornerToNoSide) {
  // Printing ends the top line at the inner right and the right line at
  // the inner bottom.
  const Box b{2, 10, 1};
  Surface s(14, 14);
  DrawBoxBorder(s.Canvas(), b.Outer(), b.Inner(), true, plat::NoColor, Styles(BorderSolid), kSideColors);
  EXPECT_EQ(s.Compare([&](int x, int y) {
    const int side = LineSide(x, y, b, true);
    return side < 0 ? kWhite : kSideColors[size_t(side)];
  }),
            "");
  EXPECT_EQ(s.At(11, 11), kWhite);
}

TEST(SolidBorder, SidesOfDifferentWidthsAndNoneSides) {
  // Left 3, top 0, right 1, bottom 2; the top is "none" anyway.
  Surface s(20, 20);
  DrawBoxBorder(s.Canvas(), {2, 2, 18, 18}, {5, 2, 17, 16}, false, plat::NoColor,
                PackBorderStyles(BorderSolid, BorderNone, BorderSolid, BorderSolid), kSideColors);
  EXPECT_EQ(s.At(2, 10), kLeft);
  EXPECT_EQ(s.At(4, 10), kLeft);
  EXPECT_EQ(s.At(5, 10), kWhite);
  EXPECT_EQ(s.At(10, 2), kWhite);  // no top
  EXPECT_EQ(s.At(17, 10), kRight);  // a 1-pixel side is a line
  EXPECT_EQ(s.At(17, 2), kRight);
  EXPECT_EQ(s.At(16, 10), kWhite);
  EXPECT_EQ(s.At(10, 16), kBottom);
  EXPECT_EQ(s.At(10, 17), kBottom);
  EXPECT_EQ(s.At(10, 15), kWhite);
}

// Groove and ridge: halves split at the middle rectangle (edges halfway,
// truncated). Probed in the middle of each side.
TEST(GrooveRidge, HalvesDarkerByTheirRules) {
  const TColor c = 0x808080, d = 0x606060;
  struct Case {
    int w;
    BorderKind kind;
    // Columns of the left side from the outside in, and the colour of each.
    std::vector<TColor> left, right;  // right: from the inside out
  };
  const Case cases[] = {
      // Width 1: on the left and top the middle is the outer edge (2 + 3
      // halved), so the pixel is the inner half; on the right and bottom it
      // is the inner edge (22 + 21 halved), so the pixel is the outer half.
      // Either way the darker half is the one drawn for ridge only.
      {1, BorderGroove, {c}, {c}},
      {1, BorderRidge, {d}, {d}},
      // Width 2: middle at outer + 1: one pixel each.
      {2, BorderGroove, {d, c}, {d, c}},
      {2, BorderRidge, {c, d}, {c, d}},
      // Width 5 at outer 2, inner 7: middle 4 on the left (2 outer, 3 inner);
      // right outer 22, inner 17: middle 19 (2 inner pixels, 3 outer).
      {5, BorderGroove, {d, d, c, c, c}, {d, d, c, c, c}},
      {5, BorderRidge, {c, c, d, d, d}, {c, c, d, d, d}},
  };
  for (const Case& k : cases) {
    const Box b{2, 20, k.w};
    Surface s(24, 24);
    DrawBoxBorder(s.Canvas(), b.Outer(), b.Inner(), false, kGap, Styles(k.kind), {c, c, c, c});
    const int mid = 12, right = b.o + b.s - k.w, bottom = right;
    for (int i = 0; i < k.w; ++i) {
      SCOPED_TRACE("width " + std::to_string(k.w) + " style " + std::to_string(int(k.kind)) + " i " +
                   std::to_string(i));
      EXPECT_EQ(s.At(b.o + i, mid), k.left[size_t(i)]);       // left, outside in
      EXPECT_EQ(s.At(mid, b.o + i), k.left[size_t(i)]);       // top like left
      EXPECT_EQ(s.At(right + i, mid), k.right[size_t(i)]);    // right, inside out
      EXPECT_EQ(s.At(mid, bottom + i), k.right[size_t(i)]);   // bottom like right
    }
    EXPECT_EQ(s.At(b.o + k.w, mid), kWhite);
    EXPECT_EQ(s.At(b.o - 1, mid), kWhite);
  }
}

// Double: outer and inner thirds (width div 3, + 1 when mod 3 is 2) in the
// side colour, the middle in the gap colour or left alone.
TEST(DoubleBorder, ThirdsAndGapColour) {
  const TColor c = kLeft;
  struct Case {
    int w;
    TColor gap;
    std::vector<TColor> across;  // the left side from the outside in
  };
  const Case cases[] = {
      {1, kGap, {kGap}},                        // thirds of 0: only the gap colour
      {1, plat::NoColor, {kWhite}},             // and without one, nothing
      {2, kGap, {c, c}},                        // 1, 0, 1
      {3, kGap, {c, kGap, c}},                  // 1, 1, 1
      {4, kGap, {c, kGap, kGap, c}},            // 1, 2, 1
      {5, kGap, {c, c, kGap, c, c}},            // 2, 1, 2
      {5, plat::NoColor, {c, c, kWhite, c, c}},
  };
  for (const Case& k : cases) {
    const Box b{2, 20, k.w};
    Surface s(24, 24);
    DrawBoxBorder(s.Canvas(), b.Outer(), b.Inner(), false, k.gap, Styles(BorderDouble), {c, c, c, c});
    for (int i = 0; i < k.w; ++i) {
      SCOPED_TRACE("width " + std::to_string(k.w) + " i " + std::to_string(i));
      EXPECT_EQ(s.At(b.o + i, 12), k.across[size_t(i)]);                  // left
      EXPECT_EQ(s.At(12, b.o + i), k.across[size_t(i)]);                  // top
      EXPECT_EQ(s.At(b.o + b.s - 1 - i, 12), k.across[size_t(i)]);        // right
      EXPECT_EQ(s.At(12, b.o + b.s - 1 - i), k.across[size_t(i)]);        // bottom
    }
    EXPECT_EQ(s.At(12, 12), kWhite);
  }
}

TEST(GapColour, OnlyForDashedDottedAndDoubleSides) {
  const Box b{2, 12, 2};
  for (BorderKind k : {BorderSolid, BorderInset, BorderOutset, BorderGroove, BorderRidge}) {
    Surface s(16, 16);
    DrawBoxBorder(s.Canvas(), b.Outer(), b.Inner(), false, kGap, Styles(k), kSideColors);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_NE(s.At(x, y), kGap) << int(k) << " at " << x << "," << y;
  }
  // One double side is enough to fill the whole band.
  Surface s(16, 16);
  DrawBoxBorder(s.Canvas(), b.Outer(), b.Inner(), false, kGap,
                PackBorderStyles(BorderSolid, BorderSolid, BorderSolid, BorderDouble), kSideColors);
  EXPECT_EQ(s.At(6, 13), kBottom);  // the double bottom's outer third
  EXPECT_EQ(s.At(6, 12), kBottom);  // and its inner third (1, 0, 1)
  EXPECT_EQ(s.At(6, 2), kTop);
  EXPECT_EQ(s.At(6, 6), kWhite);
}

// Dashed and dotted sides of width 1 around outer (1,1)-(11,11): the
// middle line M0 (1,10), M1 (1,1), M2 (10,1), M3 (10,10), each side 9
// long. d is the distance along the path from its start.
struct PathPixel {
  int x, y;
};
PathPixel AlongClosedPath(int d) {
  if (d <= 9) return {1, 10 - d};
  if (d <= 18) return {1 + (d - 9), 1};
  if (d <= 27) return {10, 1 + (d - 18)};
  return {10 - (d - 27), 10};
}

TEST(DottedBorder, FourLikeSidesMakeOneClosedOutline) {
  // Dots of width 1 are discs of one pixel every 2 pixels from the path's
  // start; one closed path keeps that rhythm all the way round (36 long).
  Surface s(12, 12);
  DrawBoxBorder(s.Canvas(), {1, 1, 11, 11}, {2, 2, 10, 10}, false, kGap, Styles(BorderDotted),
                {kLeft, kLeft, kLeft, kLeft});
  for (int d = 0; d < 36; ++d) {
    const PathPixel p = AlongClosedPath(d);
    EXPECT_EQ(s.At(p.x, p.y), d % 2 == 0 ? kLeft : kGap) << "d " << d;
  }
  EXPECT_EQ(s.At(0, 0), kWhite);
  EXPECT_EQ(s.At(5, 5), kWhite);
}

TEST(DottedBorder, ADifferentBottomColourEndsThePath) {
  // The first path runs M0..M3 (d 0..27); the bottom starts anew at M3,
  // so its dots fall at x = 10, 8, 6, 4, 2, and (1,10) keeps the first
  // path's dot.
  Surface s(12, 12);
  DrawBoxBorder(s.Canvas(), {1, 1, 11, 11}, {2, 2, 10, 10}, false, kGap, Styles(BorderDotted),
                {kLeft, kLeft, kLeft, kBottom});
  for (int d = 0; d < 27; ++d) {
    const PathPixel p = AlongClosedPath(d);
    EXPECT_EQ(s.At(p.x, p.y), d % 2 == 0 ? kLeft : kGap) << "d " << d;
  }
  for (int x = 2; x <= 10; ++x) EXPECT_EQ(s.At(x, 10), x % 2 == 0 ? kBottom : kGap) << "x " << x;
  EXPECT_EQ(s.At(1, 10), kLeft);
}

TEST(DashedBorder, DashesOfThreeAndGapsOfOneAlongTheMiddleLine) {
  // Width 1: dashes 3 long (square caps included), gaps 1: ink where
  // d mod 4 is 0, 1 or 2, round the closed path.
  Surface s(12, 12);
  DrawBoxBorder(s.Canvas(), {1, 1, 11, 11}, {2, 2, 10, 10}, false, kGap, Styles(BorderDashed),
                {kTop, kTop, kTop, kTop});
  for (int d = 0; d < 36; ++d) {
    const PathPixel p = AlongClosedPath(d);
    EXPECT_EQ(s.At(p.x, p.y), d % 4 != 3 ? kTop : kGap) << "d " << d;
  }
}

TEST(DashedBorder, WithoutGapColourTheGapsKeepWhatWasThere) {
  Surface s(12, 12);
  DrawBoxBorder(s.Canvas(), {1, 1, 11, 11}, {2, 2, 10, 10}, false, plat::NoColor, Styles(BorderDashed),
                {kTop, kTop, kTop, kTop});
  EXPECT_EQ(s.At(1, 10), kTop);  // d 0
  EXPECT_EQ(s.At(1, 7), kWhite);  // d 3
}

// Wider dashed and dotted sides: ink only in the band, in the side's
// colour, along each middle line, the rest of the band in the gap colour.
class WideStroked : public ::testing::TestWithParam<std::tuple<BorderKind, int>> {};

TEST_P(WideStroked, InkAlongTheMiddleLineGapColourBetween) {
  const auto [kind, w] = GetParam();
  const Box b{3, 12 * w + 10, w};
  Surface s(b.s + 6, b.s + 6);
  DrawBoxBorder(s.Canvas(), b.Outer(), b.Inner(), false, kGap, Styles(kind), kSideColors);
  const TRect outer = b.Outer(), inner = b.Inner();
  // Middle lines: left x = (o + o + w) / 2 and so on.
  const int ml = (2 * b.o + w) / 2, mr = (outer.Right + inner.Right) / 2;
  const int mt = ml, mb = mr;
  int ink[4] = {}, gap[4] = {};
  for (int y = 0; y < s.bitmap.Height(); ++y) {
    for (int x = 0; x < s.bitmap.Width(); ++x) {
      const TColor p = s.At(x, y);
      const bool inBand = outer.Contains(x, y) && !inner.Contains(x, y);
      if (!inBand) {
        ASSERT_EQ(p, kWhite) << x << "," << y;
        continue;
      }
      ASSERT_TRUE(p == kGap || p == kLeft || p == kTop || p == kRight || p == kBottom) << x << "," << y;
      // Tally the middle lines away from the corners.
      const bool alongX = x >= inner.Left && x < inner.Right, alongY = y >= inner.Top && y < inner.Bottom;
      int side = -1;
      if (x == ml && alongY) side = SideLeft;
      if (y == mt && alongX) side = SideTop;
      if (x == mr && alongY) side = SideRight;
      if (y == mb && alongX) side = SideBottom;
      if (side < 0) continue;
      if (p == kGap)
        ++gap[side];
      else {
        EXPECT_EQ(p, kSideColors[size_t(side)]) << x << "," << y;
        ++ink[side];
      }
    }
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_GT(ink[i], 0) << "side " << i;
    EXPECT_GT(gap[i], 0) << "side " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, WideStroked,
                         ::testing::Combine(::testing::Values(BorderDashed, BorderDotted), ::testing::Values(2, 5)));

TEST(StrokedBorder, ASideOfNoWidthDrawsNothing) {
  // Dotted everywhere, but the top has no width: no pixel-wide line there.
  Surface s(16, 16);
  DrawBoxBorder(s.Canvas(), {2, 2, 14, 14}, {4, 2, 12, 12}, false, plat::NoColor, Styles(BorderDotted),
                kSideColors);
  for (int x = 0; x < 16; ++x) EXPECT_NE(s.At(x, 2), kTop) << x;
  EXPECT_EQ(s.At(2, 12), kLeft);  // the left side still has its first dot
}

TEST(PaletteFlag, ColoursOrEdWithTheFlagDrawAsTheirRgb) {
  // Colours read from hexadecimal text carry the flag already; drawing
  // adds it again. Every pixel must still be one of the plain colours.
  struct FlagScope {
    FlagScope() { SetPaletteFlag(plat::kPaletteRelativeFlag); }
    ~FlagScope() { SetPaletteFlag(0); }
  } flag;
  auto flagged = [](TColor c) { return TColor(uint32_t(c) | plat::kPaletteRelativeFlag); };
  const std::array<TColor, 4> given = {flagged(kLeft), flagged(kTop), flagged(kRight), flagged(kBottom)};
  for (BorderKind k : {BorderSolid, BorderInset, BorderGroove, BorderDouble, BorderDotted, BorderDashed}) {
    for (int w : {1, 3}) {
      Surface s(16, 16);
      DrawBoxBorder(s.Canvas(), {2, 2, 14, 14}, {2 + w, 2 + w, 14 - w, 14 - w}, false, flagged(kGap), Styles(k),
                    given);
      int left = 0;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          const TColor p = s.At(x, y);
          bool known = p == kWhite || p == kGap;
          for (TColor c : kSideColors) known |= p == c || p == Darker(c);
          ASSERT_TRUE(known) << int(k) << " width " << w << " at " << x << "," << y << ": " << std::hex << p;
          left += x == 2 && (p == kLeft || p == Darker(kLeft));
        }
      }
      // (A double side one pixel wide has thirds of 0: only its gap shows.)
      if (k != BorderDouble || w != 1) {
        EXPECT_GT(left, 0) << int(k) << " width " << w;
      }
    }
  }
  Surface s(16, 16);
  DrawBoxBorder(s.Canvas(), {2, 2, 14, 14}, {5, 5, 11, 11}, false, flagged(kGap), Styles(BorderDouble), given);
  EXPECT_EQ(s.At(2, 8), kLeft);
  EXPECT_EQ(s.At(3, 8), kGap);
  DrawBoxBorder(s.Canvas(), {2, 2, 14, 14}, {5, 5, 11, 11}, false, flagged(kGap), Styles(BorderInset), given);
  EXPECT_EQ(s.At(3, 8), Darker(kLeft));
}

TEST(BoxBorder, CanvasStateComesBack) {
  Surface s(16, 16);
  plat::TCanvas& c = s.Canvas();
  c.Pen().Color = plat::clFuchsia;
  c.Pen().Width = 3;
  c.Brush().Color = plat::clAqua;
  c.MoveTo(7, 9);
  DrawBoxBorder(c, {2, 2, 14, 14}, {3, 3, 13, 13}, false, kGap, Styles(BorderSolid), kSideColors);
  DrawBoxBorder(c, {2, 2, 14, 14}, {4, 4, 12, 12}, false, kGap, Styles(BorderDashed), kSideColors);
  EXPECT_EQ(c.Pen().Color, plat::clFuchsia);
  EXPECT_EQ(c.Pen().Width, 3);
  EXPECT_FALSE(c.Pen().Geometric);
  EXPECT_EQ(c.Brush().Color, plat::clAqua);
  EXPECT_EQ(c.PenPos(), (plat::TPoint{7, 9}));
  EXPECT_FALSE(c.InPath());
}

// The clamp follows the canvas's drawable area: a canvas showing logical
// rows 10000..10019 (window origin) and boxes far taller than it.
struct ScrolledSurface : Surface {
  ScrolledSurface() : Surface(20, 20) { Canvas().SetWindowOrg(0, 10000); }
  TColor AtLogical(int x, int y) const { return At(x, y - 10000); }
};

TEST(BorderClamp, HugeBoxBelowTheAbsoluteLimitsStillDraws) {
  // Rows 10000 and more: an absolute clamp to 5000 would draw nothing.
  ScrolledSurface s;
  DrawBoxBorder(s.Canvas(), {2, 9000, 18, 2000000}, {4, 9002, 16, 1999998}, false, plat::NoColor,
                Styles(BorderSolid), kSideColors);
  for (int y = 10000; y < 10020; ++y) {
    EXPECT_EQ(s.AtLogical(2, y), kLeft) << y;
    EXPECT_EQ(s.AtLogical(3, y), kLeft) << y;
    EXPECT_EQ(s.AtLogical(4, y), kWhite) << y;
    EXPECT_EQ(s.AtLogical(16, y), kRight) << y;
    EXPECT_EQ(s.AtLogical(17, y), kRight) << y;
  }
}

TEST(BorderClamp, CornersNearTheVisibleRowsStayExact) {
  // The top edge is on screen, the bottom a million rows below it.
  ScrolledSurface s;
  DrawBoxBorder(s.Canvas(), {2, 10005, 18, 1010005}, {4, 10007, 16, 1010003}, false, plat::NoColor,
                Styles(BorderSolid), kSideColors);
  EXPECT_EQ(s.AtLogical(2, 10005), kTop);
  EXPECT_EQ(s.AtLogical(3, 10006), kTop);
  EXPECT_EQ(s.AtLogical(2, 10006), kLeft);
  EXPECT_EQ(s.AtLogical(17, 10005), kRight);
  EXPECT_EQ(s.AtLogical(16, 10005), kTop);
  EXPECT_EQ(s.AtLogical(2, 10019), kLeft);
  EXPECT_EQ(s.AtLogical(10, 10004), kWhite);
}

TEST(BorderClamp, BoxesOutsideTheClipAreSkippedNeverInverted) {
  // Rows 4990..5009 on screen. A box at 6000..7000 lies below them: an
  // absolute clamp of bottoms to 5000 would turn it upside down and paint
  // rows 5000..6000.
  Surface s(20, 20);
  s.Canvas().SetWindowOrg(0, 4990);
  DrawBoxBorder(s.Canvas(), {2, 6000, 18, 7000}, {4, 6002, 16, 6998}, false, kGap, Styles(BorderSolid),
                kSideColors);
  DrawBoxBorder(s.Canvas(), {2, 6000, 18, 7000}, {4, 6002, 16, 6998}, false, kGap, Styles(BorderDouble),
                kSideColors);
  DrawBoxBorder(s.Canvas(), {2, -7000, 18, 4000}, {4, -6998, 16, 3998}, false, kGap, Styles(BorderDotted),
                kSideColors);
  EXPECT_EQ(s.Compare([](int, int) { return kWhite; }), "");
}

TEST(BorderClamp, ClipRegionNarrowsTheDrawableRows) {
  // The clip keeps rows 0..9; a box from row 300 down lies outside it.
  Surface s(20, 400);
  s.Canvas().IntersectClipRect(0, 0, 20, 10);
  DrawBoxBorder(s.Canvas(), {2, 300, 18, 390}, {4, 302, 16, 388}, false, kGap, Styles(BorderSolid), kSideColors);
  s.Canvas().SelectClipRgn(nullptr);
  EXPECT_EQ(s.Compare([](int, int) { return kWhite; }), "");
  // A box that reaches into the clip draws there only.
  s.Canvas().IntersectClipRect(0, 0, 20, 10);
  DrawBoxBorder(s.Canvas(), {2, 5, 18, 390}, {4, 7, 16, 388}, false, kGap, Styles(BorderSolid), kSideColors);
  EXPECT_EQ(s.At(2, 9), kLeft);
  EXPECT_EQ(s.At(2, 10), kWhite);
}

TEST(BoxBorder, InnerOutsideOuterIsKeptInside) {
  // An inner rectangle wider than the outer one: no negative widths, no
  // crossed shapes; the right side has no width.
  Surface s(20, 20);
  DrawBoxBorder(s.Canvas(), {2, 2, 12, 12}, {4, 4, 30, 10}, false, kGap, Styles(BorderSolid), kSideColors);
  for (int y = 0; y < 20; ++y) {
    EXPECT_EQ(s.At(12, y), kWhite) << y;
    for (int x = 13; x < 20; ++x) ASSERT_EQ(s.At(x, y), kWhite);
  }
  EXPECT_EQ(s.At(2, 7), kLeft);
}

// The filled styles against the rule they follow, worked out with a
// polygon region per side: rows folded to 200 around the clip; halves at
// the truncated mean of the edges, thirds of width div 3 (plus 1 for a
// remainder of 2); each side's quadrilateral O[i], O[i+1], I[i+1], I[i]
// filled as a polygon region (alternate rule), or, one pixel thick, drawn
// as the screen's line from (P[a].x, P[b].y) to (P[c].x, P[d].y).
using Corners4 = std::array<plat::TPoint, 4>;
Corners4 CornersOf(const TRect& r) {
  return {{{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}}};
}

void ReferenceSide(plat::TCanvas& c, int side, const Corners4& a, const Corners4& b, TColor color) {
  const plat::TPoint p[4] = {a[size_t(side)], a[size_t((side + 1) % 4)], b[size_t((side + 1) % 4)],
                             b[size_t(side)]};
  const bool vertical = side == SideLeft || side == SideRight;
  const int64_t thick = vertical ? std::llabs(int64_t{p[1].x} - p[2].x) : std::llabs(int64_t{p[1].y} - p[2].y);
  if (thick == 1) {
    static constexpr int kLine[4][4] = {{0, 1, 0, 3}, {0, 1, 1, 1}, {2, 0, 2, 1}, {1, 3, 3, 3}};
    const int* k = kLine[side];
    c.Pen() = plat::TPen{};
    c.Pen().Color = color;
    c.MoveTo(p[k[0]].x, p[k[1]].y);
    c.LineTo(p[k[2]].x, p[k[3]].y);
  } else if (thick > 0) {
    c.FillRgn(plat::TRegion::Polygon(p, 4, plat::ALTERNATE), color);
  }
}

void ReferenceBorder(plat::TCanvas& c, TRect outer, TRect inner, uint32_t styles,
                     const std::array<TColor, 4>& colors) {
  const TRect clip = c.ClipBox();
  for (TRect* r : {&outer, &inner}) {
    r->Top = std::clamp(r->Top, clip.Top - 200, clip.Bottom + 200);
    r->Bottom = std::clamp(r->Bottom, clip.Top - 200, clip.Bottom + 200);
  }
  const int w[4] = {inner.Left - outer.Left, inner.Top - outer.Top, outer.Right - inner.Right,
                    outer.Bottom - inner.Bottom};
  int t[4];
  for (int i = 0; i < 4; ++i) t[i] = w[i] / 3 + (w[i] % 3 == 2 ? 1 : 0);
  const Corners4 O = CornersOf(outer), I = CornersOf(inner);
  const Corners4 M = CornersOf({(outer.Left + inner.Left) / 2, (outer.Top + inner.Top) / 2,
                                (outer.Right + inner.Right) / 2, (outer.Bottom + inner.Bottom) / 2});
  const Corners4 D = CornersOf({outer.Left + t[0], outer.Top + t[1], outer.Right - t[2], outer.Bottom - t[3]});
  const Corners4 E = CornersOf({inner.Left - t[0], inner.Top - t[1], inner.Right + t[2], inner.Bottom + t[3]});
  plat::TCanvasStateSaver saver(c);
  for (int i = 0; i < 4; ++i) {
    const TColor col = colors[size_t(i)], dark = Darker(col);
    const bool lt = i == SideLeft || i == SideTop;
    switch (BorderStyleOf(styles, i)) {
      case BorderSolid: ReferenceSide(c, i, O, I, col); break;
      case BorderInset: ReferenceSide(c, i, O, I, lt ? dark : col); break;
      case BorderOutset: ReferenceSide(c, i, O, I, lt ? col : dark); break;
      case BorderGroove:
        ReferenceSide(c, i, O, M, lt ? dark : col);
        ReferenceSide(c, i, M, I, lt ? col : dark);
        break;
      case BorderRidge:
        ReferenceSide(c, i, O, M, lt ? col : dark);
        ReferenceSide(c, i, M, I, lt ? dark : col);
        break;
      case BorderDouble:
        ReferenceSide(c, i, O, D, col);
        ReferenceSide(c, i, E, I, col);
        break;
      default: break;
    }
  }
}

struct FilledCase {
  TRect outer, inner;
  uint32_t styles;
};

std::vector<FilledCase> FilledCases() {
  const BorderKind kinds[] = {BorderSolid, BorderInset, BorderOutset, BorderGroove, BorderRidge, BorderDouble};
  std::vector<FilledCase> cases = {
      {{2, 2, 40, 30}, {4, 4, 38, 28}, Styles(BorderSolid)},
      // Uneven widths: mitres at other angles than 45 degrees.
      {{3, 1, 50, 44}, {6, 8, 45, 42}, Styles(BorderSolid)},
      {{3, 1, 50, 44}, {6, 8, 45, 42}, Styles(BorderGroove)},
      {{3, 1, 50, 44}, {6, 8, 45, 42}, Styles(BorderDouble)},
      {{1, 2, 58, 47}, {10, 6, 57, 34}, PackBorderStyles(BorderSolid, BorderRidge, BorderSolid, BorderDouble)},
      // The inner rectangle shrunk to a point: the sides are triangles.
      {{5, 5, 25, 20}, {12, 12, 12, 12}, Styles(BorderSolid)},
      {{5, 5, 25, 20}, {12, 12, 12, 12}, Styles(BorderRidge)},
      // A side of no width, and a box partly off the canvas.
      {{4, 4, 30, 30}, {4, 9, 24, 30}, Styles(BorderOutset)},
      {{-10, -7, 30, 70}, {-4, -1, 27, 66}, Styles(BorderInset)},
      // Taller than the fold: its rows are folded, the same in both.
      {{3, -1000, 50, 3000}, {8, -990, 44, 2990}, Styles(BorderSolid)},
      {{3, -1000, 50, 3000}, {20, -990, 44, 2990}, Styles(BorderGroove)},
  };
  // And boxes of every size, width and style from a fixed sequence.
  uint32_t seed = 12345;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % uint32_t(n));
  };
  for (int k = 0; k < 300; ++k) {
    const int l = next(60) - 20, t = next(60) - 20, w = 1 + next(60), h = 1 + next(60);
    const TRect outer{l, t, l + w, t + h};
    const TRect inner{l + next(14), t + next(14), l + w - next(14), t + h - next(14)};
    if (inner.Left > inner.Right || inner.Top > inner.Bottom || inner.Right > outer.Right ||
        inner.Bottom > outer.Bottom)
      continue;
    cases.push_back({outer, inner, PackBorderStyles(kinds[next(6)], kinds[next(6)], kinds[next(6)], kinds[next(6)])});
  }
  return cases;
}

TEST(FilledSides, SamePixelsAsPolygonRegions) {
  const std::array<TColor, 4> colors = {kLeft, kTop, kRight, kBottom};
  int compared = 0;
  for (const FilledCase& c : FilledCases()) {
    // Plain, scrolled (window origin) and clipped to a region.
    for (int view = 0; view < 3; ++view) {
      Surface drawn(60, 50), expected(60, 50);
      for (Surface* s : {&drawn, &expected}) {
        if (view == 1) s->Canvas().SetWindowOrg(-7, 11);
        if (view == 2) {
          s->Canvas().IntersectClipRect(3, 5, 50, 40);
          s->Canvas().ExcludeClipRect(10, 10, 20, 20);
        }
      }
      DrawBoxBorder(drawn.Canvas(), c.outer, c.inner, false, plat::NoColor, c.styles, colors);
      ReferenceBorder(expected.Canvas(), c.outer, c.inner, c.styles, colors);
      EXPECT_EQ(drawn.Compare([&](int x, int y) { return expected.At(x, y); }), "")
          << "outer " << c.outer.Left << "," << c.outer.Top << "," << c.outer.Right << "," << c.outer.Bottom
          << " inner " << c.inner.Left << "," << c.inner.Top << "," << c.inner.Right << "," << c.inner.Bottom
          << " styles " << std::hex << c.styles << std::dec << " view " << view;
      ++compared;
    }
  }
  EXPECT_GT(compared, 300);
}

// Boxes wider than the int range: widths are taken in 64 bits (the left
// side below is 3999999990 pixels wide). The canvas shows columns -10..9.
TEST(BorderClamp, BoxesWiderThanTheIntRange) {
  const TRect outer{-2000000000, 0, 2000000000, 50}, inner{1999999990, 5, 1999999995, 45};
  struct Case {
    BorderKind kind;
    TColor left8, right8;  // the left side's pixels at columns -8 and 8, by hand
  };
  // Groove: the middle is at (-2000000000 + 1999999990) / 2 = -5, the outer
  // half darker on the left. Double: thirds of 1333333330 leave the middle
  // (-666666670 .. 666666660) to the gap colour.
  const Case cases[] = {
      {BorderSolid, kLeft, kLeft},
      {BorderInset, Darker(kLeft), Darker(kLeft)},
      {BorderGroove, Darker(kLeft), kLeft},
      {BorderRidge, kLeft, Darker(kLeft)},
      {BorderDouble, kGap, kGap},
  };
  for (const Case& c : cases) {
    Surface s(20, 60);
    s.Canvas().SetWindowOrg(-10, 0);
    DrawBoxBorder(s.Canvas(), outer, inner, false, kGap, Styles(c.kind), kSideColors);
    for (int y = 10; y < 40; ++y) {
      EXPECT_EQ(s.At(2, y), c.left8) << c.kind << " row " << y;
      EXPECT_EQ(s.At(18, y), c.right8) << c.kind << " row " << y;
    }
    EXPECT_EQ(s.At(10, 55), kWhite) << c.kind;  // below the box
  }
  // Dashed and dotted sides of such widths (their pens reach out as wide
  // as they are), and the int range's very ends: drawn without overflow.
  for (BorderKind k : {BorderDashed, BorderDotted}) {
    Surface s(20, 60);
    s.Canvas().SetWindowOrg(-10, 0);
    DrawBoxBorder(s.Canvas(), outer, inner, false, kGap, Styles(k), kSideColors);
  }
  for (BorderKind k : {BorderSolid, BorderDouble, BorderGroove, BorderDashed}) {
    Surface s(20, 60);
    DrawBoxBorder(s.Canvas(), {INT32_MIN, -5, INT32_MAX, 50}, {INT32_MAX - 3, 0, INT32_MAX - 1, 48}, false, kGap,
                  Styles(k), kSideColors);
    DrawBoxBorder(s.Canvas(), {INT32_MIN, -5, INT32_MAX, 50}, {INT32_MIN + 1, 0, INT32_MIN + 2, 48}, false, kGap,
                  Styles(k), kSideColors);
  }
}

// Columns are not folded: a box reaching far left of the clip paints the
// clip's columns as a canvas showing the whole box does (the mitre of its
// 3030-pixel left side crosses the clip; the dashes of the top side and
// the dots of the bottom one keep their places).
TEST(BorderClamp, ColumnsFarOutsideTheClipDrawAsOnAWideCanvas) {
  const TRect outer{-3000, 5, 90, 45}, inner{30, 11, 84, 39};
  for (uint32_t styles : {Styles(BorderSolid), Styles(BorderGroove), Styles(BorderDouble),
                          PackBorderStyles(BorderSolid, BorderDashed, BorderSolid, BorderDotted),
                          Styles(BorderDashed)}) {
    Surface narrow(100, 50), wide(3200, 50);
    wide.Canvas().SetWindowOrg(-3100, 0);
    DrawBoxBorder(narrow.Canvas(), outer, inner, false, kGap, styles, kSideColors);
    DrawBoxBorder(wide.Canvas(), outer, inner, false, kGap, styles, kSideColors);
    EXPECT_EQ(narrow.Compare([&](int x, int y) { return wide.At(x + 3100, y); }), "") << std::hex << styles;
  }
}

// Dots and dashes of a box far taller than the clip are where a paint of
// the whole box puts them, wherever the clip shows the box: bands at
// several offsets against one paint of everything.
TEST(BorderClamp, DotsAndDashesDoNotMoveWithTheClip) {
  struct Case {
    BorderKind kind;
    int width;
  } cases[] = {{BorderDotted, 3}, {BorderDashed, 3}, {BorderDotted, 1}, {BorderDashed, 5}};
  constexpr int kW = 60, kH = 3000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const TRect outer{5, 5, 55, kH - 5}, inner{5 + c.width, 5 + c.width, 55 - c.width, kH - 5 - c.width};
    Surface whole(kW, kH);
    whole.Canvas().FillRect({0, 0, kW, kH}, kWhite);
    DrawBoxBorder(whole.Canvas(), outer, inner, false, plat::NoColor, Styles(c.kind), kSideColors);
    for (int top : {0, 390, 1201, 1777, 2699}) {
      constexpr int kBand = 301;
      Surface band(kW, kBand);
      band.Canvas().FillRect({0, 0, kW, kBand}, kWhite);
      // The band shows rows top .. top + kBand of the whole picture.
      band.Canvas().SetWindowOrg(0, top);
      DrawBoxBorder(band.Canvas(), outer, inner, false, plat::NoColor, Styles(c.kind), kSideColors);
      for (int y = 0; y < kBand && top + y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          ASSERT_EQ(band.At(x, y), whole.At(x, top + y)) << "row " << top + y << " column " << x << " band at " << top;
    }
  }
}

// Dashed sides of large coprime widths (2^19 - 1, 2^19 + 1, 2^24 - 3):
// the first two patterns repeat just short of 2^40 pixels, and with the
// third their common multiple would pass 64 bits and wrap. The period is
// then left far beyond any fold: the box draws with its rows unfolded.
TEST(BorderClamp, DashPatternsOfHugeCoprimeWidthsStillDraw) {
  ScrolledSurface s;
  const TRect outer{-524287, -524289, 20 + 16777213, 40000000};
  const TRect inner{0, 0, 20, 40000000 - 1};
  DrawBoxBorder(s.Canvas(), outer, inner, false, plat::NoColor, Styles(BorderDashed), kSideColors);
  // The window shows rows of the content, beside the left side.
  EXPECT_EQ(s.AtLogical(10, 10010), kWhite);
}

}  // namespace
}  // namespace html
