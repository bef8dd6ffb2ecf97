// The four sides of a border: mitred trapezoids filled (or drawn as single
// lines when one pixel thick), halves and thirds for the 3-D and double
// styles, and stroked paths along the middle line for dashed and dotted
// sides.
#include "layout/box_border.h"

#include <algorithm>
#include <numeric>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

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


// `v` limited to [lo, hi] as an int; NaN goes to lo.
int Limit(double v, int lo, int hi) {
  if (!(v > lo)) return lo;
  if (v >= hi) return hi;
  return static_cast<int>(v);
}

// The pixels of `area` whose centres (x + 0.5, y + 0.5) lie inside the
// quadrilateral p under the alternate rule, a centre on a left or top
// edge counting as inside and one on a right or bottom edge as outside:
// the pixels of a polygon region, found with the same arithmetic (edges
// stored top to bottom, crossings at row centres, spans from the rounded
// crossings), as rectangles. Rows whose crossings all lie on vertical
// edges repeat one another, so a side's straight middle is one rectangle
// and only its mitred ends take a rectangle a row.
void QuadRects(const TPoint (&p)[4], const TRect& area, std::vector<TRect>& out) {
  out.clear();
  struct TEdge {
    double x0, y0, x1, y1;
  };
  TEdge edges[4];
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    const TPoint& a = p[i];
    const TPoint& b = p[(i + 1) % 4];
    if (a.y == b.y) continue;
    if (a.y < b.y)
      edges[n++] = {double(a.x), double(a.y), double(b.x), double(b.y)};
    else
      edges[n++] = {double(b.x), double(b.y), double(a.x), double(a.y)};
  }
  if (n == 0 || area.IsEmpty()) return;
  double top = edges[0].y0, bottom = edges[0].y1;
  for (int i = 1; i < n; ++i) {
    top = std::min(top, edges[i].y0);
    bottom = std::max(bottom, edges[i].y1);
  }
  const int from = Limit(std::ceil(top - 0.5), area.Top, area.Bottom);
  const int to = Limit(std::ceil(bottom - 0.5), area.Top, area.Bottom);
  // The spans of the band last added, to be lengthened when rows repeat.
  size_t bandStart = 0;
  for (int y = from; y < to;) {
    const double cy = y + 0.5;
    double xs[4];
    int m = 0;
    bool straight = true;
    double next = std::numeric_limits<double>::infinity();  // where the active edges change
    for (int i = 0; i < n; ++i) {
      const TEdge& e = edges[i];
      if (e.y0 > cy) {
        next = std::min(next, e.y0);
      } else if (e.y1 > cy) {
        xs[m++] = e.x0 + (cy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
        straight &= e.x0 == e.x1;
        next = std::min(next, e.y1);
      }
    }
    for (int i = 1; i < m; ++i)  // at most four crossings
      for (int j = i; j > 0 && xs[j] < xs[j - 1]; --j) std::swap(xs[j], xs[j - 1]);
    // The rows up to the next change of edges have the same crossings
    // when these are all on vertical edges.
    const int end = straight ? Limit(std::ceil(next - 0.5), y + 1, to) : y + 1;
    TRect spans[2];
    int k = 0;
    for (int i = 0; i + 1 < m; i += 2) {
      const int a = Limit(std::ceil(xs[i] - 0.5), area.Left, area.Right);
      const int b = Limit(std::ceil(xs[i + 1] - 0.5), area.Left, area.Right);
      if (b > a) spans[k++] = {a, y, b, end};
    }
    bool repeats = k == int(out.size() - bandStart) && k > 0;
    for (int i = 0; repeats && i < k; ++i) {
      const TRect& prev = out[bandStart + size_t(i)];
      repeats = prev.Left == spans[i].Left && prev.Right == spans[i].Right && prev.Bottom == y;
    }
    if (repeats) {
      for (int i = 0; i < k; ++i) out[bandStart + size_t(i)].Bottom = end;
    } else {
      bandStart = out.size();
      out.insert(out.end(), spans, spans + k);
    }
    y = end;
  }
}

bool IsStroked(BorderKind k) { return k == BorderDashed || k == BorderDotted; }

// The length after which the dot and dash patterns of a box's stroked
// sides all repeat (their common multiple), or 0 without stroked sides.
int64_t DashPeriod(uint32_t styles, const TRect& outer, const TRect& inner) {
  const int64_t width[4] = {int64_t{inner.Left} - outer.Left, int64_t{inner.Top} - outer.Top,
                            int64_t{outer.Right} - inner.Right, int64_t{outer.Bottom} - inner.Bottom};
  int64_t period = 0;
  for (int i = 0; i < 4; ++i) {
    const BorderKind style = BorderStyleOf(styles, i);
    if (!IsStroked(style) || width[i] <= 0) continue;
    // The pen's pattern: a dot and a gap of the width, a dash of three and a gap of one.
    const int64_t w = std::min<int64_t>(width[i], int64_t{1} << 24);
    const int64_t p = style == BorderDotted ? 2 * w : 4 * w;
    // Far beyond any fold already; checked before the multiple is taken,
    // which is then at most 2^36 * 2^26 and cannot overflow.
    if (period > (int64_t{1} << 36)) return period;
    period = period == 0 ? p : std::lcm(period, p);
  }
  return period;
}

class TBorderPainter {
 public:
  TBorderPainter(TCanvas& canvas, bool printing, const TRect& area)
      : canvas_(canvas), printing_(printing), area_(area) {}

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
    QuadRects(p, area_, rects_);
    if (rects_.empty()) return;
    if (rects_.size() == 1)
      canvas_.FillRect(rects_[0], Drawn(color));
    else
      canvas_.FillRgn(plat::TRegion::FromRects(rects_), Drawn(color));
  }

 private:
  TCanvas& canvas_;
  bool printing_;
  TRect area_;
  std::vector<TRect> rects_;  // reused from side to side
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
  const int64_t lo = int64_t{clip.Top} - kClampMargin, hi = int64_t{clip.Bottom} + kClampMargin;
  if (const int64_t period = DashPeriod(styles, outer, inner); period == 0) {
    // Every y is clamped into the same range, which keeps the order of all
    // four edges: no rectangle is inverted.
    for (TRect* r : {&outer, &inner}) {
      r->Top = Clamp64(r->Top, lo, hi);
      r->Bottom = Clamp64(r->Bottom, lo, hi);
    }
  } else {
    // Dots and dashes run along the path from its start: the top and the
    // bottom side each move with both their edges, by whole periods of the
    // pattern, so that every dash within the clip stays where it is
    // whatever part of the box the clip shows. A side that reaches into
    // the margin stays.
    if (inner.Top < lo) {
      const int64_t shift = (lo - inner.Top) / period * period;
      outer.Top = static_cast<int>(outer.Top + shift);
      inner.Top = static_cast<int>(inner.Top + shift);
    }
    if (inner.Bottom > hi) {
      const int64_t shift = (inner.Bottom - hi) / period * period;
      outer.Bottom = static_cast<int>(outer.Bottom - shift);
      inner.Bottom = static_cast<int>(inner.Bottom - shift);
    }
  }

  // Widths in 64 bits: a box may span more than the int range across.
  // Columns are not folded like rows: the clip already bounds the work
  // (fills and lines visit only its pixels, dashes only its stretch of the
  // path), and folding would move the mitres of wide sides and the dash
  // pattern of the top and bottom sides of boxes wider than the clip.
  const int64_t width[4] = {int64_t{inner.Left} - outer.Left, int64_t{inner.Top} - outer.Top,
                            int64_t{outer.Right} - inner.Right, int64_t{outer.Bottom} - inner.Bottom};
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
    int64_t third[4];
    for (int i = 0; i < 4; ++i) third[i] = width[i] / 3 + (width[i] % 3 == 2 ? 1 : 0);
    // A third is at most its side's width, so each edge stays between the
    // outer and the inner one.
    D = Corners({static_cast<int>(outer.Left + third[0]), static_cast<int>(outer.Top + third[1]),
                 static_cast<int>(outer.Right - third[2]), static_cast<int>(outer.Bottom - third[3])});
    E = Corners({static_cast<int>(inner.Left - third[0]), static_cast<int>(inner.Top - third[1]),
                 static_cast<int>(inner.Right + third[2]), static_cast<int>(inner.Bottom + third[3])});
  }

  // Pens, brushes and the pen position come back when this returns or throws.
  plat::TCanvasStateSaver saver(canvas);
  TPathGuard path(canvas);
  // Sides are filled only over the drawable columns and rows (and a row
  // more above and below, as a region for them would be built).
  const TRect area{clip.Left, clip.Top - 1, clip.Right, clip.Bottom + 1};
  TBorderPainter painter(canvas, printing, area);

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
        canvas.Pen() = plat::ExtCreatePen(penStyle, plat::ClampToInt(width[i]), Drawn(c));
        canvas.StrokePath();
        path.pending = pathOpen = false;
        break;
      }
      default: break;  // none, or an unknown code
    }
  }
}

}  // namespace html
