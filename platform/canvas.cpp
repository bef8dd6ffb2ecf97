// Canvas state, clipping and the fill operations every primitive ends in.
#include "platform/canvas.h"

#include <algorithm>
#include <utility>

#include <pixman.h>

namespace plat {

namespace {

// Pixel value of one colour on a surface of the given format.
uint32_t SurfaceValue(const TBitmap& b, uint32_t rgb) {
  // Monochrome surfaces take the byte MonoByteFor gives; other surfaces get the three channels
  // repacked with red in bits 16-23 and the top byte zero.
  if (b.Monochrome()) return MonoByteFor(rgb);
  return (GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb);
}

// `mask` keeps each result within the surface's bits, so on 32-bit rows the top byte stays zero
// after a bitwise not. Example: pmNot on 0x00123456 gives 0xFFEDCBA9 & 0xFFFFFF = 0x00EDCBA9.
// pmWhite fills with the mask itself: 0xFF per monochrome byte, 0xFFFFFF per 32-bit pixel.
template <typename T>
void ApplyMode(T* p, int n, T value, T mask, TPenMode mode) {
  switch (mode) {
    case TPenMode::pmCopy: std::fill(p, p + n, value); break;
    case TPenMode::pmNot: for (int i = 0; i < n; ++i) p[i] = T(~p[i] & mask); break;
    case TPenMode::pmXor: for (int i = 0; i < n; ++i) p[i] = T((p[i] ^ value) & mask); break;
    case TPenMode::pmNotXor: for (int i = 0; i < n; ++i) p[i] = T(~(p[i] ^ value) & mask); break;
    case TPenMode::pmMask: for (int i = 0; i < n; ++i) p[i] = T(p[i] & value); break;
    case TPenMode::pmMerge: for (int i = 0; i < n; ++i) p[i] = T((p[i] | value) & mask); break;
    case TPenMode::pmBlack: std::fill(p, p + n, T(0)); break;
    case TPenMode::pmWhite: std::fill(p, p + n, mask); break;
  }
}

}  // namespace

// `style` is read as three fields: the low four bits give the line style, bits 8-11 the end cap
// and bits 12-15 the join. Unknown values fall back to solid, round and round. A width below 1
// becomes 1.
TPen ExtCreatePen(uint32_t style, int width, TColor color) {
  TPen pen;
  pen.Color = color;
  pen.Geometric = (style & PS_GEOMETRIC) != 0;
  pen.Width = std::max(width, 1);
  switch (style & 0xF) {
    case PS_DASH: pen.Style = TPenStyle::psDash; break;
    case PS_DOT: pen.Style = TPenStyle::psDot; break;
    case PS_DASHDOT: pen.Style = TPenStyle::psDashDot; break;
    case PS_DASHDOTDOT: pen.Style = TPenStyle::psDashDotDot; break;
    case PS_NULL: pen.Style = TPenStyle::psClear; break;
    case PS_INSIDEFRAME: pen.Style = TPenStyle::psInsideFrame; break;
    default: pen.Style = TPenStyle::psSolid; break;
  }
  switch (style & 0xF00) {
    case PS_ENDCAP_SQUARE: pen.EndCap = TEndCap::Square; break;
    case PS_ENDCAP_FLAT: pen.EndCap = TEndCap::Flat; break;
    default: pen.EndCap = TEndCap::Round; break;
  }
  switch (style & 0xF000) {
    case PS_JOIN_BEVEL: pen.Join = TLineJoin::Bevel; break;
    case PS_JOIN_MITER: pen.Join = TLineJoin::Mitre; break;
    default: pen.Join = TLineJoin::Round; break;
  }
  return pen;
}

// Only a pointer to the bitmap is kept, so the bitmap must outlive the canvas.
TCanvas::TCanvas(TBitmap& target) : target_(&target) {}

// Any index not listed answers 0.
int TCanvas::GetDeviceCaps(int index) const {
  switch (index) {
    case BITSPIXEL: return caps_.BitsPixel;
    case PLANES: return caps_.Planes;
    case NUMCOLORS: return caps_.NumColors;
    case LOGPIXELSX: return caps_.LogPixelsX;
    case LOGPIXELSY: return caps_.LogPixelsY;
    default: return 0;
  }
}

// Each setter stores the new value and answers the previous one, so a caller can put it back.
TColor TCanvas::SetTextColor(TColor c) { return std::exchange(s_.TextColor, c); }
TColor TCanvas::SetBkColor(TColor c) { return std::exchange(s_.BkColor, c); }
TBkMode TCanvas::SetBkMode(TBkMode m) { return std::exchange(s_.BkMode, m); }
TStretchMode TCanvas::SetStretchBltMode(TStretchMode m) { return std::exchange(s_.StretchMode, m); }
TPolyFillMode TCanvas::SetPolyFillMode(TPolyFillMode m) { return std::exchange(s_.PolyFillMode, m); }

TPoint TCanvas::SetWindowOrg(int x, int y) { return std::exchange(s_.WindowOrg, TPoint{x, y}); }

// The answer is the new depth (1 after the first save), which RestoreDC accepts as a level.
int TCanvas::SaveDC() {
  saved_.push_back(s_);
  return static_cast<int>(saved_.size());
}

// A negative level counts back from the newest save. Example: with three saves, -1 becomes 3,
// which restores the third and leaves two saves. Restoring level k also discards saves k+1 to n.
// Level 0, or one out of range, fails and leaves the state unchanged.
bool TCanvas::RestoreDC(int level) {
  int n = static_cast<int>(saved_.size());
  if (level < 0) level = n + 1 + level;
  if (level < 1 || level > n) return false;
  s_ = std::move(saved_[static_cast<size_t>(level - 1)]);
  saved_.resize(static_cast<size_t>(level - 1));
  return true;
}

// The region is copied into the state; null removes clipping.
void TCanvas::SelectClipRgn(const TRegion* rgn) {
  if (rgn)
    s_.ClipRgn = *rgn;
  else
    s_.ClipRgn.reset();
}

bool TCanvas::GetClipRgn(TRegion& out) const {
  if (!s_.ClipRgn) return false;
  out = *s_.ClipRgn;
  return true;
}

// With no clip yet, the device rectangle becomes the clip as it is, without being cut to the
// surface.
TRegionKind TCanvas::IntersectClipRect(int left, int top, int right, int bottom) {
  TPoint a = ToDevice(left, top), b = ToDevice(right, bottom);
  TRegion r(TRect{a.x, a.y, b.x, b.y});
  if (!s_.ClipRgn) {
    s_.ClipRgn = std::move(r);
  } else {
    s_.ClipRgn->Combine(*s_.ClipRgn, r, RGN_AND);
  }
  return s_.ClipRgn->Kind();
}

// Subtracting needs a region to start from, so a missing clip first becomes the whole surface.
TRegionKind TCanvas::ExcludeClipRect(int left, int top, int right, int bottom) {
  TPoint a = ToDevice(left, top), b = ToDevice(right, bottom);
  if (!s_.ClipRgn) s_.ClipRgn = TRegion(TRect{0, 0, target_->Width(), target_->Height()});
  s_.ClipRgn->Combine(*s_.ClipRgn, TRegion(TRect{a.x, a.y, b.x, b.y}), RGN_DIFF);
  return s_.ClipRgn->Kind();
}

// The surface bounds cut by the clip. Every fill passes through this, so no pixel outside the
// surface or the clip is touched.
TRegion TCanvas::DrawableRegion() const {
  TRegion area(TRect{0, 0, target_->Width(), target_->Height()});
  if (s_.ClipRgn) area.Combine(area, *s_.ClipRgn, RGN_AND);
  return area;
}

// Offset clamps: a box beyond the int range in logical units stops at its ends.
TRect TCanvas::ClipBox() const { return DrawableRegion().Box().Offset(s_.WindowOrg.x, s_.WindowOrg.y); }

// Reading ignores the clip region.
uint32_t TCanvas::GetPixel(int x, int y) const {
  TPoint d = ToDevice(x, y);
  return target_->GetPixel(d.x, d.y);
}

// Only the clip is tested here; points off the surface are left to the bitmap.
void TCanvas::SetPixel(int x, int y, TColor c) {
  TPoint d = ToDevice(x, y);
  if (s_.ClipRgn && !s_.ClipRgn->Contains(d.x, d.y)) return;
  target_->SetPixel(d.x, d.y, c);
}

// `rgn` is in device pixels. After the cut to the drawable area, every row and column is on the
// surface. The top byte of `rgb` is dropped before conversion.
void TCanvas::FillDeviceRegion(const TRegion& rgn, uint32_t rgb, TPenMode mode) {
  TBitmap& b = *target_;
  if (b.Empty()) return;
  TRegion area = DrawableRegion();
  area.Combine(area, rgn, RGN_AND);
  uint32_t value = SurfaceValue(b, rgb & 0xFFFFFF);
  for (const TRect& r : area.Rects()) {
    for (int y = r.Top; y < r.Bottom; ++y) {
      // Monochrome rows hold one byte per pixel, so `r.Left` indexes them directly.
      if (b.Monochrome())
        ApplyMode<uint8_t>(b.Row1(y) + r.Left, r.Width(), uint8_t(value), uint8_t(0xFF), mode);
      else
        ApplyMode<uint32_t>(b.Row32(y) + r.Left, r.Width(), value, 0xFFFFFFu, mode);
    }
  }
}

// Both corners are moved to device units, so the rectangle keeps its size and only shifts by the
// window origin.
void TCanvas::FillRect(const TRect& r, TColor color) {
  if (color == NoColor || r.IsEmpty()) return;
  TPoint a = ToDevice(r.Left, r.Top), b = ToDevice(r.Right, r.Bottom);
  FillDeviceRegion(TRegion(TRect{a.x, a.y, b.x, b.y}), ColorToRGB(color));
}

void TCanvas::FillRect(const TRect& r) {
  if (s_.Brush.Style == TBrushStyle::bsClear) return;
  FillRect(r, s_.Brush.Color);
}

// The border is the rectangle minus its one-pixel inset. Example: 10 by 10 gives 100 - 64 = 36
// pixels. With a side of 2 or less the inset is empty, so the whole rectangle is filled.
void TCanvas::FrameRect(const TRect& r) {
  if (r.IsEmpty() || s_.Brush.Style == TBrushStyle::bsClear || s_.Brush.Color == NoColor) return;
  TRegion outer(r), inner(TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
  outer.Combine(outer, inner, RGN_DIFF);
  FillRgn(outer, s_.Brush.Color);
}

// Pixels whose device x + y is even are XORed with white. Drawing the same rectangle again
// restores them.
void TCanvas::DrawFocusRect(const TRect& r) {
  if (r.IsEmpty()) return;
  // Every other pixel of the frame, the pattern anchored at the device
  // origin; only the part within reach of the surface is walked.
  // Device corners in 64 bits: they may lie beyond the int range.
  const int64_t ax = int64_t{r.Left} - s_.WindowOrg.x, ay = int64_t{r.Top} - s_.WindowOrg.y;
  const int64_t bx = int64_t{r.Right} - s_.WindowOrg.x, by = int64_t{r.Bottom} - s_.WindowOrg.y;
  const TRect reach = DrawableRegion().Box();
  std::vector<TRect> dots;
  auto add = [&](int64_t x, int64_t y) {
    if (((x + y) & 1) == 0 && x >= reach.Left && x < reach.Right && y >= reach.Top && y < reach.Bottom)
      dots.push_back({int(x), int(y), int(x) + 1, int(y) + 1});
  };
  // The walk is clamped to the drawable box, so a huge rectangle costs only the visible pixels.
  // The side loop skips the top and bottom rows, which the first loop draws.
  const int64_t x0 = std::max<int64_t>(ax, reach.Left), x1 = std::min<int64_t>(bx, reach.Right);
  const int64_t y0 = std::max<int64_t>(ay + 1, reach.Top), y1 = std::min<int64_t>(by - 1, reach.Bottom);
  for (int64_t x = x0; x < x1; ++x) {
    add(x, ay);
    // A one-pixel-tall rectangle has its bottom row equal to its top, which is then added only
    // once.
    if (by - 1 > ay) add(x, by - 1);
  }
  for (int64_t y = y0; y < y1; ++y) {
    add(ax, y);
    if (bx - 1 > ax) add(bx - 1, y);
  }
  FillDeviceRegion(TRegion::FromRects(dots), 0xFFFFFF, TPenMode::pmXor);
}

// The sums are made in 64 bits and clamped to int only after the extent is added. Any raster
// operation not listed draws nothing.
void TCanvas::PatBlt(int x, int y, int width, int height, uint32_t rop) {
  // Extents as BitBlt lays them; device coordinates may lie beyond the int range.
  const int64_t x0 = ExtentStart(int64_t{x} - s_.WindowOrg.x, width);
  const int64_t y0 = ExtentStart(int64_t{y} - s_.WindowOrg.y, height);
  const TRegion dev(TRect{ClampToInt(x0), ClampToInt(y0), ClampToInt(x0 + ExtentLength(width)),
                          ClampToInt(y0 + ExtentLength(height))});
  uint32_t brush = ColorToRGB(s_.Brush.Color);
  switch (rop) {
    case PATCOPY:
      if (s_.Brush.Style != TBrushStyle::bsClear) FillDeviceRegion(dev, brush);
      break;
    case PATINVERT:
      if (s_.Brush.Style != TBrushStyle::bsClear) FillDeviceRegion(dev, brush, TPenMode::pmXor);
      break;
    // These three ignore the brush, so they also draw with a clear brush.
    case DSTINVERT: FillDeviceRegion(dev, 0, TPenMode::pmNot); break;
    case BLACKNESS: FillDeviceRegion(dev, 0, TPenMode::pmBlack); break;
    case WHITENESS: FillDeviceRegion(dev, 0, TPenMode::pmWhite); break;
    default: break;
  }
}

// `rgn` is in logical units. The drawable box is shifted into logical units to cut it, then each
// rectangle is moved back. Example: window origin (10, 5) turns logical (10, 5, 20, 15) into
// device (0, 0, 10, 10).
void TCanvas::FillRgn(const TRegion& rgn, TColor color) {
  if (color == NoColor) return;
  // Only the part over the drawable area can show. It is moved to device
  // units a rectangle at a time in 64 bits: -WindowOrg may not fit in an int.
  const TRect box = DrawableRegion().Box();
  if (box.IsEmpty()) return;
  const int64_t ox = s_.WindowOrg.x, oy = s_.WindowOrg.y;
  TRegion part(box.Offset(s_.WindowOrg.x, s_.WindowOrg.y));
  part.Combine(part, rgn, RGN_AND);
  std::vector<TRect> rects = part.Rects();
  for (TRect& r : rects)
    r = {ClampToInt(r.Left - ox), ClampToInt(r.Top - oy), ClampToInt(r.Right - ox), ClampToInt(r.Bottom - oy)};
  FillDeviceRegion(TRegion::FromRects(rects), ColorToRGB(color));
}

void TCanvas::FillRgn(const TRegion& rgn) {
  if (s_.Brush.Style == TBrushStyle::bsClear) return;
  FillRgn(rgn, s_.Brush.Color);
}

}  // namespace plat
