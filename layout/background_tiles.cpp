// Background tiles: the placement of the first picture, one tile holding
// copies of the picture (or the part of it the area shows), and painting
// that lays the tile over the visible part of the padding box.
#include "layout/background_tiles.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "styles/colors.h"

namespace html {

namespace {

using plat::TBitmap;
using plat::TCanvas;
using plat::TColor;
using plat::TRect;

TColor Drawn(TColor c) {
  return c == plat::NoColor ? c : static_cast<TColor>(static_cast<uint32_t>(c) | PaletteFlag());
}

// Where the first picture of an axis starts in an area of `area` pixels,
// for a picture of `size` (> 0) pixels. A position more than the picture's
// size outside the area is brought back so that the picture just leaves
// it; a repeating axis then moves back by whole pictures to at or before
// the area's start.
int64_t StartOf(const BackgroundPlacement& p, int64_t area, int64_t size) {
  int64_t x;
  switch (p.Kind) {
    case AtLeft:
    case AtTop: x = 0; break;
    case AtCenter: x = area / 2 - size / 2; break;
    case AtRight:
    case AtBottom: x = area - size; break;
    case AtPercent: x = (area - size) * p.Offset / 100; break;
    default: x = p.Offset; break;
  }
  x = std::min(std::max(x, -size), area);
  if (p.Repeat && x > 0) x -= (x + size - 1) / size * size;
  return x;
}

// How many copies of the picture a repeating tile holds along an axis: as
// many as fit in kTileSpan pixels (at least one). A picture one pixel long
// thus becomes min(kTileSpan, area - start + 1) pixels.
int64_t CopiesOf(bool repeat, int64_t area, int64_t start, int64_t size) {
  if (!repeat) return 1;
  return std::max<int64_t>(1, std::min<int64_t>(kTileSpan, area - start + 1) / size);
}

// How the tile covers one axis of the area: its first pixel lies at `at`,
// it is `len` pixels long, and its pixel c is picture pixel
// (from + c) mod size; `repeat` lays it again every `len` pixels to the
// area's end.
struct TAxisPlan {
  int64_t at, from, len;
  bool repeat;
};

// The tile never holds more than the area shows: a single picture is cut
// to the part inside the area, and a repeating one whose copies would
// reach past the area becomes one tile exactly the area's length (a large
// sprite in a small box costs the box's pixels, not the sprite's).
TAxisPlan PlanAxis(bool repeat, int64_t area, int64_t start, int64_t size, int64_t copies) {
  if (!repeat) {
    const int64_t a0 = std::max<int64_t>(0, start), a1 = std::min(area, start + size);
    return {a0, a0 - start, a1 - a0, false};
  }
  const int64_t period = copies * size;
  // start lies in [-size, 0]: the area's first pixel is picture pixel -start.
  if (area < period) return {0, -start % size, area, false};
  return {start, 0, period, true};
}

// Calls run(tileOffset, pictureOffset, length) for the stretches of one
// tile row that copy a picture row unbroken.
template <class Run>
void ForRuns(const TAxisPlan& p, int64_t size, Run&& run) {
  int64_t s = p.from % size;
  for (int64_t c = 0; c < p.len;) {
    const int64_t n = std::min(size - s, p.len - c);
    run(c, s, n);
    c += n;
    s = 0;
  }
}

// The tile from a bitmap (a 1-bit picture becomes black and white).
std::unique_ptr<TBitmap> BitmapTile(const TBitmap& src, const TAxisPlan& px, const TAxisPlan& py) {
  const int iw = src.Width(), ih = src.Height();
  auto tile = std::make_unique<TBitmap>(int(px.len), int(py.len));
  for (int y = 0; y < py.len; ++y) {
    uint32_t* out = tile->Row32(y);
    const int sy = int((py.from + y) % ih);
    if (src.Monochrome()) {
      const uint8_t* in = src.Row1(sy);
      ForRuns(px, iw, [&](int64_t c, int64_t s, int64_t n) {
        for (int64_t k = 0; k < n; ++k) out[c + k] = in[s + k] ? 0xFFFFFF : 0;
      });
    } else {
      const uint32_t* in = src.Row32(sy);
      ForRuns(px, iw, [&](int64_t c, int64_t s, int64_t n) {
        std::memcpy(out + c, in + s, sizeof(uint32_t) * size_t(n));
      });
    }
  }
  return tile;
}

// The tile's mask: the source mask laid like the picture. A mask smaller
// than the picture keeps what is below where it has no pixel; a 32-bit one
// counts white as white.
std::unique_ptr<TBitmap> MaskTile(const TBitmap& mask, int iw, int ih, const TAxisPlan& px,
                                  const TAxisPlan& py) {
  auto tile = std::make_unique<TBitmap>(int(px.len), int(py.len), plat::TPixelFormat::pf1bit);
  const int64_t mw = std::min(iw, mask.Width()), mh = std::min(ih, mask.Height());
  for (int y = 0; y < py.len; ++y) {
    uint8_t* out = tile->Row1(y);
    const int sy = int((py.from + y) % ih);
    if (sy >= mh) continue;  // white already
    ForRuns(px, iw, [&](int64_t c, int64_t s, int64_t n) {
      for (int64_t k = 0; k < n && s + k < mw; ++k) {
        const int sx = int(s + k);
        out[c + k] = mask.Monochrome() ? mask.Row1(sy)[sx]
                                       : ((mask.Row32(sy)[sx] & 0xFFFFFF) == 0xFFFFFF ? 0xFF : 0);
      }
    });
  }
  return tile;
}

std::unique_ptr<plat::TArgbImage> ArgbTile(const plat::TArgbImage& src, const TAxisPlan& px,
                                           const TAxisPlan& py) {
  const int iw = src.Width(), ih = src.Height();
  auto tile = std::make_unique<plat::TArgbImage>(int(px.len), int(py.len));
  for (int y = 0; y < py.len; ++y) {
    uint32_t* out = tile->Row(y);
    const uint32_t* in = src.Row(int((py.from + y) % ih));
    ForRuns(px, iw, [&](int64_t c, int64_t s, int64_t n) {
      std::memcpy(out + c, in + s, sizeof(uint32_t) * size_t(n));
    });
  }
  return tile;
}

// One run of a tile along an axis: area coordinate, offset in the tile, length.
struct TSpan {
  int64_t at, from, len;
};

// The runs of tiles within [a0, a1) of the area: tiles start at `start`
// and, when `repeat`, every `cell` pixels after it.
void Spans(int64_t start, bool repeat, int64_t cell, int64_t a0, int64_t a1, std::vector<TSpan>& out) {
  out.clear();
  if (a0 >= a1 || cell <= 0) return;
  int64_t k = repeat && a0 > start ? (a0 - start) / cell : 0;
  for (;; ++k) {
    const int64_t p = start + k * cell;
    if (p >= a1) break;
    const int64_t s = std::max(p, a0), e = std::min(p + cell, a1);
    if (s < e) out.push_back({s, s - p, e - s});
    if (!repeat) break;
  }
}

// Lays the tiles over `vis` (canvas coordinates, inside the padding box).
void PaintTiles(TCanvas& dst, const TRect& pad, const TRect& vis, TBackgroundTiles& t) {
  const int64_t ax0 = std::max<int64_t>(0, int64_t{vis.Left} - pad.Left);
  const int64_t ax1 = std::min<int64_t>(t.AreaWidth, int64_t{vis.Right} - pad.Left);
  const int64_t ay0 = std::max<int64_t>(0, int64_t{vis.Top} - pad.Top);
  const int64_t ay1 = std::min<int64_t>(t.AreaHeight, int64_t{vis.Bottom} - pad.Top);
  const int cw = t.TileArgb ? t.TileArgb->Width() : t.TileImage->Width();
  const int ch = t.TileArgb ? t.TileArgb->Height() : t.TileImage->Height();
  std::vector<TSpan> xs, ys;
  Spans(t.StartX, t.RepeatX, cw, ax0, ax1, xs);
  Spans(t.StartY, t.RepeatY, ch, ay0, ay1, ys);
  if (xs.empty() || ys.empty()) return;

  // The spans lie inside the visible part, so canvas coordinates fit.
  auto each = [&](auto&& draw) {
    for (const TSpan& sy : ys)
      for (const TSpan& sx : xs)
        draw(int(pad.Left + sx.at), int(pad.Top + sy.at), int(sx.len), int(sy.len), int(sx.from), int(sy.from));
  };
  if (t.TileArgb) {
    each([&](int x, int y, int w, int h, int fx, int fy) {
      dst.DrawArgb(*t.TileArgb, {x, y, x + w, y + h}, {fx, fy, fx + w, fy + h}, false);
    });
  } else if (!t.TileMask) {
    const TCanvas& tile = t.TileImage->Canvas();
    each([&](int x, int y, int w, int h, int fx, int fy) { dst.BitBlt(x, y, w, h, tile, fx, fy, plat::SRCCOPY); });
  } else {
    // Through the mask: where it is black the tile shows, where white the
    // canvas stays (exclusive or, and with the mask, exclusive or again).
    plat::TCanvasStateSaver saver(dst);
    dst.SetTextColor(plat::clBlack);  // a mask's 0 bits
    dst.SetBkColor(plat::clWhite);    // and its 1 bits
    const TCanvas& tile = t.TileImage->Canvas();
    const TCanvas& mask = t.TileMask->Canvas();
    each([&](int x, int y, int w, int h, int fx, int fy) {
      dst.BitBlt(x, y, w, h, tile, fx, fy, plat::SRCINVERT);
      dst.BitBlt(x, y, w, h, mask, fx, fy, plat::SRCAND);
      dst.BitBlt(x, y, w, h, tile, fx, fy, plat::SRCINVERT);
    });
  }
}

// Releases the printing scratch when painting ends, also on exceptions:
// a page-sized bitmap per box must not outlive the paint.
struct TScratchRelease {
  std::unique_ptr<TBitmap>& scratch;
  ~TScratchRelease() { scratch.reset(); }
};

}  // namespace

void TileBackground(const TPictureSource& picture, const BackgroundPlacement (&placement)[2], int areaWidth,
                    int areaHeight, TBackgroundTiles& tiles) {
  tiles.Drop();
  const int64_t iw = picture.Width(), ih = picture.Height();
  // Nothing to lay: a picture or an area without pixels.
  if (picture.Empty() || iw <= 0 || ih <= 0 || areaWidth <= 0 || areaHeight <= 0) return;

  const bool repeatX = placement[0].Repeat, repeatY = placement[1].Repeat;
  const int64_t x = StartOf(placement[0], areaWidth, iw);
  const int64_t y = StartOf(placement[1], areaHeight, ih);
  // A single picture wholly outside the area shows nothing.
  if ((!repeatX && (x >= areaWidth || x + iw <= 0)) || (!repeatY && (y >= areaHeight || y + ih <= 0))) return;

  // Copies along the repeating axes, fewer when the tile would be too big.
  int64_t kx = CopiesOf(repeatX, areaWidth, x, iw), ky = CopiesOf(repeatY, areaHeight, y, ih);
  TAxisPlan px = PlanAxis(repeatX, areaWidth, x, iw, kx), py = PlanAxis(repeatY, areaHeight, y, ih, ky);
  while (px.len * py.len > kMaxTilePixels && (kx > 1 || ky > 1)) {
    if (kx >= ky)
      kx = std::max<int64_t>(1, kx / 2);
    else
      ky = std::max<int64_t>(1, ky / 2);
    px = PlanAxis(repeatX, areaWidth, x, iw, kx);
    py = PlanAxis(repeatY, areaHeight, y, ih, ky);
  }

  if (picture.Argb) {
    tiles.TileArgb = ArgbTile(*picture.Argb, px, py);
  } else {
    tiles.TileImage = BitmapTile(*picture.Bitmap, px, py);
    if (picture.Mask) tiles.TileMask = MaskTile(*picture.Mask, int(iw), int(ih), px, py);
  }
  tiles.TileOpaque = !picture.Mask && repeatX && repeatY;
  tiles.AreaWidth = areaWidth;
  tiles.AreaHeight = areaHeight;
  tiles.StartX = int(px.at);
  tiles.StartY = int(py.at);
  tiles.RepeatX = px.repeat;
  tiles.RepeatY = py.repeat;
  tiles.PictureWidth = int(iw);
  tiles.PictureHeight = int(ih);
}

void PaintBackground(TCanvas& canvas, const TRect& paddingBox, const TRect& clipRect, TColor backColor,
                     TBackgroundTiles* tiles, bool printing, bool printBackgrounds, bool showImages) {
  const bool paintColor = backColor != plat::NoColor && (!printing || printBackgrounds);
  const bool paintTiles = tiles && !tiles->Empty() && showImages;
  if (!paintColor && !paintTiles) return;

  // The visible part: the padding box's rows from a little above the clip
  // rectangle to its bottom, limited to what the canvas can draw (so that
  // work and scratch follow the canvas, not the box).
  const TRect box = canvas.ClipBox();
  const int64_t top = std::max<int64_t>({paddingBox.Top, int64_t{clipRect.Top} - 2, box.Top});
  const int64_t bottom = std::min<int64_t>({paddingBox.Bottom, clipRect.Bottom, box.Bottom});
  const int64_t left = std::max(paddingBox.Left, box.Left), right = std::min(paddingBox.Right, box.Right);
  if (top >= bottom || left >= right) return;
  const TRect vis{int(left), int(top), int(right), int(bottom)};

  auto paint = [&](TCanvas& dst) {
    if (paintColor) dst.FillRect(vis, Drawn(backColor));
    if (paintTiles) PaintTiles(dst, paddingBox, vis, *tiles);
  };
  if (!printing) {
    paint(canvas);
    return;
  }
  // A printing copy composes colour and tiles in the scratch bitmap (its
  // origin set so that it takes the canvas's coordinates) and sends the
  // result to the canvas in one transfer.
  std::unique_ptr<TBitmap> own;
  std::unique_ptr<TBitmap>& scratch = tiles ? tiles->ComposeBitmap : own;
  TScratchRelease release{scratch};
  const int w = vis.Width(), h = vis.Height();
  scratch = std::make_unique<TBitmap>(std::max(w, 2), std::max(h, 2));
  TCanvas& sc = scratch->Canvas();
  sc.SetWindowOrg(vis.Left, vis.Top);
  sc.BitBlt(vis.Left, vis.Top, w, h, canvas, vis.Left, vis.Top, plat::SRCCOPY);
  paint(sc);
  canvas.BitBlt(vis.Left, vis.Top, w, h, sc, vis.Left, vis.Top, plat::SRCCOPY);
}

}  // namespace html
