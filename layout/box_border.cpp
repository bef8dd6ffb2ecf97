// The four sides of a border: mitred trapezoids filled as regions (or drawn
// as single lines when one pixel thick), halves and thirds for the 3-D and
// double styles, and stroked paths along the middle line for dashed and
// dotted sides.
#include "layout/box_border.h"

#include <algorithm>
#include <cstdlib>

#include "platform/numeric.h"
#include "platform/region.h"
#include "styles/colors.h"

namespace html {

namespace {

using plat::TCanvas;
using plat::TColor;
using plat::TPoint;
using plat::TRect;

// How far beyond the drawable rows a border is still drawn exactly; farther
// rows are folded onto this margin so that regions and paths stay small
// for boxes much taller than the canvas.
constexpr int kClampMargin = 200;

// The colour handed to the canvas: or-ed with the palette flag (which the
// canvas ignores on a true-colour surface); NoColor stays NoColor.
TColor Drawn(TColor c) {
  return c == plat::NoColor ? c : static_cast<TColor>(static_cast<uint32_t>(c) | PaletteFlag());
}

// Corners in side order: 0 (left, bottom), 1 (left, top), 2 (right, top),
// 3 (right, bottom); side i runs from corner i to corner i + 1.
using TCorners = std::array<TPoint, 4>;
TCorners Corners(const TRect& r) {
  return {{{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}}};
}

int Clamp64(int64_t v, int64_t lo, int64_t hi) { return static_cast<int>(std::clamp(v, lo, hi)); }

bool IsStroked(BorderKind k) { return k == BorderDashed || k == BorderDotted; }

class TBorderPainter {
 public:
  TBorderPainter(TCanvas& canvas, bool printing, const TRect& rows)
      : canvas_(canvas), printing_(printing), rows_(rows) {}

  // Side `side` of the band between rectangle corners `a` (outside) and
  // `b` (inside): the quadrilateral a[i], a[i+1], b[i+1], b[i].
  void FillSide(int side, const TCorners& a, const TCorners& b, TColor color) {
    const TPoint p[4] = {a[side], a[(side + 1) % 4], b[(side + 1) % 4], b[side]};
    const bool vertical = side == SideLeft || side == SideRight;
    const int64_t thickness =
        vertical ? std::llabs(int64_t{p[1].x} - p[2].x) : std::llabs(int64_t{p[1].y} - p[2].y);
    if (thickness == 1) {
      // One pixel: a line, which keeps the corners square and cheap.
      static constexpr int kScreen[4][4] = {{0, 1, 0, 3}, {0, 1, 1, 1}, {2, 0, 2, 1}, {1, 3, 3, 3}};
      static constexpr int kPrinter[4][4] = {{0, 1, 0, 3}, {0, 1, 2, 1}, {2, 0, 2, 2}, {1, 3, 3, 3}};
      const int* k = printing_ ? kPrinter[side] : kScreen[side];
      canvas_.Pen() = plat::TPen{};
      canvas_.Pen().Color = Drawn(color);
      canvas_.MoveTo(p[k[0]].x, p[k[1]].y);
      canvas_.LineTo(p[k[2]].x, p[k[3]].y);
      return;
    }
    if (thickness == 0 || color == plat::NoColor) return;
    plat::TRegion rgn = plat::TRegion::Polygon(p, 4, plat::ALTERNATE, rows_);
    if (!rgn.Empty()) canvas_.FillRgn(rgn, Drawn(color));
  }

 private:
  TCanvas& canvas_;
  bool printing_;
  TRect rows_;
};

// Drops a path left open or unstroked when a drawing call throws.
class TPathGuard {
 public:
  explicit TPathGuard(TCanvas& canvas) : canvas_(canvas) {}
  ~TPathGuard() {
    if (pending) canvas_.AbortPath();
  }
  TPathGuard(const TPathGuard&) = delete;
  TPathGuard& operator=(const TPathGuard&) = delete;
  bool pending = false;

 private:
  TCanvas& canvas_;
};

}  // namespace

TColor Darker(TColor color) {
  if (color == plat::NoColor) return color;
  uint32_t rgb = static_cast<uint32_t>(color);
  if (color < 0) rgb = plat::GetSysColor(static_cast<int>(rgb & 0xFFFFFF));
  // Three quarters, rounded half up: 3c / 4 is a whole number plus 0, 1/4,
  // 1/2 or 3/4, so adding 2 before the division rounds the halves up.
  auto dark = [](int c) { return (3 * c + 2) / 4; };
  return plat::RGB(dark(plat::GetRValue(rgb)), dark(plat::GetGValue(rgb)), dark(plat::GetBValue(rgb)));
}

void DrawBoxBorder(TCanvas& canvas, const TRect& outerBox, const TRect& innerBox, bool printing, TColor gapColor,
                   uint32_t styles, const std::array<TColor, 4>& colors) {
  // The canvas's drawable area stands for the clip rectangle: its clip
  // region when one is selected, otherwise the whole surface.
  const TRect clip = canvas.ClipBox();
  if (clip.IsEmpty() || outerBox.IsEmpty()) return;

  // The inner rectangle is kept inside the outer one, so that no width is
  // negative and no side crosses itself.
  TRect outer = outerBox;
  TRect inner;
  inner.Left = std::clamp(innerBox.Left, outer.Left, outer.Right);
  inner.Right = std::clamp(innerBox.Right, inner.Left, outer.Right);
  inner.Top = std::clamp(innerBox.Top, outer.Top, outer.Bottom);
  inner.Bottom = std::clamp(innerBox.Bottom, inner.Top, outer.Bottom);

  // A box wholly outside the clip draws nothing. Dashes may reach a
  // width beyond the outer rectangle at an open end.
  const int64_t reach = std::max({int64_t{inner.Left} - outer.Left, int64_t{inner.Top} - outer.Top,
                                  int64_t{outer.Right} - inner.Right, int64_t{outer.Bottom} - inner.Bottom});
  if (int64_t{outer.Bottom} + reach <= clip.Top || int64_t{outer.Top} - reach >= clip.Bottom ||
      int64_t{outer.Right} + reach <= clip.Left || int64_t{outer.Left} - reach >= clip.Right)
    return;

  // Rows far above or below the clip are folded onto a margin around it.
  // Every y is clamped into the same range, which keeps the order of all
  // four edges: no rectangle is inverted.
  const int64_t lo = int64_t{clip.Top} - kClampMargin, hi = int64_t{clip.Bottom} + kClampMargin;
  for (TRect* r : {&outer, &inner}) {
    r->Top = Clamp64(r->Top, lo, hi);
    r->Bottom = Clamp64(r->Bottom, lo, hi);
  }

  const int width[4] = {inner.Left - outer.Left, inner.Top - outer.Top, outer.Right - inner.Right,
                        outer.Bottom - inner.Bottom};
  BorderKind style[4];
  bool anyHalves = false, anyDouble = false, anyStroked = false;
  for (int i = 0; i < 4; ++i) {
    style[i] = BorderStyleOf(styles, i);
    anyHalves |= style[i] == BorderGroove || style[i] == BorderRidge || IsStroked(style[i]);
    anyDouble |= style[i] == BorderDouble;
    anyStroked |= IsStroked(style[i]);
  }

  const TCorners O = Corners(outer), I = Corners(inner);
  TCorners M{}, D{}, E{};
  if (anyHalves) {
    // Halfway between the edges, each sum halved toward zero.
    const TRect mid{static_cast<int>((int64_t{outer.Left} + inner.Left) / 2),
                    static_cast<int>((int64_t{outer.Top} + inner.Top) / 2),
                    static_cast<int>((int64_t{outer.Right} + inner.Right) / 2),
                    static_cast<int>((int64_t{outer.Bottom} + inner.Bottom) / 2)};
    M = Corners(mid);
  }
  if (anyDouble) {
    int third[4];
    for (int i = 0; i < 4; ++i) third[i] = width[i] / 3 + (width[i] % 3 == 2 ? 1 : 0);
    D = Corners({outer.Left + third[0], outer.Top + third[1], outer.Right - third[2], outer.Bottom - third[3]});
    E = Corners({inner.Left - third[0], inner.Top - third[1], inner.Right + third[2], inner.Bottom + third[3]});
  }

  // Pens, brushes and the pen position come back when this returns or throws.
  plat::TCanvasStateSaver saver(canvas);
  TPathGuard path(canvas);
  // Regions are built only for the rows that can be drawn (and a pixel
  // more, for the region's own edge rule).
  const TRect rows{clip.Left, clip.Top - 1, clip.Right, clip.Bottom + 1};
  TBorderPainter painter(canvas, printing, rows);

  if (gapColor != plat::NoColor && (anyDouble || anyStroked)) {
    // The gaps between dashes, dots and double lines show this colour.
    plat::TRegion ring(outer), hole(inner);
    ring.Combine(ring, hole, plat::RGN_DIFF);
    canvas.FillRgn(ring, Drawn(gapColor));
  }

  bool pathOpen = false;
  int runStart = 0;
  for (int i = 0; i < 4; ++i) {
    const TColor c = colors[static_cast<size_t>(i)];
    const bool leftOrTop = i == SideLeft || i == SideTop;
    switch (style[i]) {
      case BorderSolid: painter.FillSide(i, O, I, c); break;
      case BorderInset: painter.FillSide(i, O, I, leftOrTop ? Darker(c) : c); break;
      case BorderOutset: painter.FillSide(i, O, I, leftOrTop ? c : Darker(c)); break;
      case BorderGroove:
        painter.FillSide(i, O, M, leftOrTop ? Darker(c) : c);
        painter.FillSide(i, M, I, leftOrTop ? c : Darker(c));
        break;
      case BorderRidge:
        painter.FillSide(i, O, M, leftOrTop ? c : Darker(c));
        painter.FillSide(i, M, I, leftOrTop ? Darker(c) : c);
        break;
      case BorderDouble:
        painter.FillSide(i, O, D, c);
        painter.FillSide(i, E, I, c);
        break;
      case BorderDashed:
      case BorderDotted: {
        // A side of no width draws nothing (a geometric pen would still
        // paint a pixel-wide line).
        if (width[i] <= 0) break;
        if (!pathOpen) {
          canvas.BeginPath();
          path.pending = pathOpen = true;
          runStart = i;
          canvas.MoveTo(M[static_cast<size_t>(i)].x, M[static_cast<size_t>(i)].y);
        }
        const TPoint& to = M[static_cast<size_t>((i + 1) % 4)];
        canvas.LineTo(to.x, to.y);
        const bool goesOn = i < 3 && style[i + 1] == style[i] && colors[static_cast<size_t>(i + 1)] == c &&
                            width[i + 1] == width[i];
        if (goesOn) break;
        // Four like sides make one closed outline.
        if (runStart == 0 && i == 3) canvas.CloseFigure();
        canvas.EndPath();
        const uint32_t penStyle = style[i] == BorderDotted
                                      ? plat::PS_GEOMETRIC | plat::PS_DOT | plat::PS_JOIN_MITER
                                      : plat::PS_GEOMETRIC | plat::PS_DASH | plat::PS_ENDCAP_SQUARE |
                                            plat::PS_JOIN_MITER;
        canvas.Pen() = plat::ExtCreatePen(penStyle, width[i], Drawn(c));
        canvas.StrokePath();
        path.pending = pathOpen = false;
        break;
      }
      default: break;  // none, or an unknown code
    }
  }
}

}  // namespace html
