// The document background: colour, tile places per axis, the repeated tile
// of a small picture, and the transfers of the tiles that meet the area.
#include "viewer/document_background.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/argb_image.h"
#include "platform/bitmap.h"
#include "viewer/folio.h"

namespace html {

namespace {

using plat::TBitmap;
using plat::TCanvas;
using plat::TRect;

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if (a % b != 0 && (a < 0) != (b < 0)) --q;
  return q;
}

int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Where the first picture of an axis lies from the start of an area of
// `area` pixels, for a picture of `size` pixels.
int64_t PlacementStart(const BackgroundPlacement& p, int64_t area, int64_t size) {
  switch (p.Kind) {
    case AtLeft:
    case AtTop: return 0;
    case AtCenter: return area / 2 - size / 2;
    case AtRight:
    case AtBottom: return area - size;
    case AtPercent: return FloorDiv(int64_t{p.Offset} * (area - size), 100);
    default: return p.Offset;
  }
}

// How one axis is covered: a tile of `period` pixels at `start` (canvas
// coordinates), again every period when `repeat`; or, when `stretch`, the
// one-pixel picture drawn across the whole area.
struct TAxis {
  int64_t start = 0;
  int64_t period = 0;
  bool repeat = false;
  bool stretch = false;
};

// A stretch of the canvas along one axis and the part of the tile drawn
// on it (as long, except for a stretched picture).
struct TSpan {
  int64_t at, len, from, fromLen;
};

// The tiles of an axis that meet [near, far), each cut to the margin
// around it so that canvas coordinates stay near the area.
void AxisSpans(const TAxis& a, int64_t near, int64_t far, std::vector<TSpan>& out) {
  if (near >= far) return;
  if (a.stretch) {
    out.push_back({near, far - near, 0, 1});
    return;
  }
  const int64_t lo = std::max<int64_t>(near - kTileClampMargin, INT_MIN);
  const int64_t hi = std::min<int64_t>(far + kTileClampMargin, INT_MAX);
  auto add = [&](int64_t at) {
    const int64_t s = std::max(at, lo), e = std::min(at + a.period, hi);
    if (s < e) out.push_back({s, e - s, s - at, e - s});
  };
  if (!a.repeat) {
    if (a.start < far && a.start + a.period > near) add(a.start);
    return;
  }
  // The last tile start at or before the near edge, then whole tiles on.
  for (int64_t at = near - FloorMod(near - a.start, a.period); at < far; at += a.period) add(at);
}

// The picture repeated nx times across and ny times down, in its own format.
std::unique_ptr<TBitmap> Repeated(const TBitmap& src, int nx, int ny) {
  const int w = src.Width(), h = src.Height();
  auto out = std::make_unique<TBitmap>(w * nx, h * ny, src.PixelFormat());
  for (int y = 0; y < h * ny; ++y) {
    if (src.Monochrome()) {
      const uint8_t* in = src.Row1(y % h);
      uint8_t* row = out->Row1(y);
      for (int k = 0; k < nx; ++k) std::memcpy(row + size_t(k) * size_t(w), in, size_t(w));
    } else {
      const uint32_t* in = src.Row32(y % h);
      uint32_t* row = out->Row32(y);
      for (int k = 0; k < nx; ++k) std::memcpy(row + size_t(k) * size_t(w), in, sizeof(uint32_t) * size_t(w));
    }
  }
  return out;
}

std::unique_ptr<plat::TArgbImage> Repeated(const plat::TArgbImage& src, int nx, int ny) {
  const int w = src.Width(), h = src.Height();
  auto out = std::make_unique<plat::TArgbImage>(w * nx, h * ny);
  for (int y = 0; y < h * ny; ++y) {
    const uint32_t* in = src.Row(y % h);
    uint32_t* row = out->Row(y);
    for (int k = 0; k < nx; ++k) std::memcpy(row + size_t(k) * size_t(w), in, sizeof(uint32_t) * size_t(w));
  }
  return out;
}

// How many copies of a picture of `size` pixels the tile holds along an
// axis: enough to reach kMinTileSide when the axis repeats a short picture.
int CopiesFor(const TAxis& a, int size) {
  if (!a.repeat || a.stretch || size >= kMinTileSide) return 1;
  return (kMinTileSide + size - 1) / size;
}

// The tile laid on the canvas: the picture itself, or the copy made for
// this paint (repeated, or with its mask brought to the picture's size).
struct TTile {
  const TBitmap* bitmap = nullptr;
  const TBitmap* mask = nullptr;
  const plat::TArgbImage* argb = nullptr;
  std::unique_ptr<TBitmap> ownBitmap, ownMask;
  std::unique_ptr<plat::TArgbImage> ownArgb;
};

// A picture's bitmap as a transfer source. Its canvas is made on first use
// (the one change Canvas() makes); the pixels are only read.
const TCanvas& SourceCanvas(const TBitmap& bitmap) { return const_cast<TBitmap&>(bitmap).Canvas(); }

}  // namespace

TBackgroundPaintCount PaintBackgroundArea(TCanvas& canvas, const TRect& area, const TDocumentBackground& bg) {
  TBackgroundPaintCount count;
  // Only what the canvas can show is visited.
  const TRect r = plat::IntersectRect(area, canvas.ClipBox());
  if (r.IsEmpty()) return count;
  // The colour goes first, under every tile: a picture with transparent
  // parts, or one that does not repeat, shows it around its pixels.
  canvas.FillRect(r, bg.Color);

  const TPictureSource& pic = bg.Picture;
  const int w = pic.Width(), h = pic.Height();
  if (pic.Empty() || w <= 0 || h <= 0) return count;

  // Areas as large as the int range and corners far beyond it keep every
  // product and sum below within 64 bits.
  constexpr int64_t kFar = int64_t{1} << 40;
  TAxis ax, ay;
  ax.repeat = bg.Place[0].Repeat;
  ay.repeat = bg.Place[1].Repeat;
  ax.stretch = ax.repeat && w == 1;
  ay.stretch = ay.repeat && h == 1;
  ax.start = std::clamp(bg.AreaLeft, -kFar, kFar) +
             PlacementStart(bg.Place[0], std::clamp<int64_t>(bg.AreaWidth, 0, INT_MAX), w);
  ay.start = std::clamp(bg.AreaTop, -kFar, kFar) +
             PlacementStart(bg.Place[1], std::clamp<int64_t>(bg.AreaHeight, 0, INT_MAX), h);

  TTile tile;
  tile.bitmap = pic.Bitmap;
  tile.mask = pic.Mask;
  tile.argb = pic.Argb;
  if (tile.argb) tile.bitmap = tile.mask = nullptr;
  if (tile.mask && (tile.mask->Width() != w || tile.mask->Height() != h)) {
    // A mask of another size keeps what is below where it has no pixel.
    tile.ownMask = std::make_unique<TBitmap>(*tile.mask);
    tile.ownMask->SetPixelFormat(plat::TPixelFormat::pf1bit);
    tile.ownMask->SetSize(w, h);
    tile.mask = tile.ownMask.get();
  }

  int nx = CopiesFor(ax, w), ny = CopiesFor(ay, h);
  while (int64_t{nx} * w * ny * h > kMaxRepeatedTilePixels && (nx > 1 || ny > 1)) {
    if (nx >= ny)
      nx = std::max(1, nx / 2);
    else
      ny = std::max(1, ny / 2);
  }
  if (nx > 1 || ny > 1) {
    // Once a paint: every tile below is laid from this one copy.
    if (tile.argb) {
      tile.ownArgb = Repeated(*tile.argb, nx, ny);
      tile.argb = tile.ownArgb.get();
    } else {
      tile.ownBitmap = Repeated(*tile.bitmap, nx, ny);
      tile.bitmap = tile.ownBitmap.get();
      if (tile.mask) {
        tile.ownMask = Repeated(*tile.mask, nx, ny);
        tile.mask = tile.ownMask.get();
      }
    }
    ++count.TilesMade;
  }
  ax.period = int64_t{w} * nx;
  ay.period = int64_t{h} * ny;

  std::vector<TSpan> xs, ys;
  AxisSpans(ax, r.Left, r.Right, xs);
  AxisSpans(ay, r.Top, r.Bottom, ys);
  if (xs.empty() || ys.empty()) return count;

  plat::TCanvasStateSaver saver(canvas);
  // A 1-bit picture or mask: 0 bits black, 1 bits white.
  canvas.SetTextColor(plat::clBlack);
  canvas.SetBkColor(plat::clWhite);
  canvas.SetStretchBltMode(plat::COLORONCOLOR);
  const TCanvas* src = tile.bitmap ? &SourceCanvas(*tile.bitmap) : nullptr;
  const TCanvas* mask = tile.mask ? &SourceCanvas(*tile.mask) : nullptr;
  // Every span lies within the margin around the area: int coordinates.
  for (const TSpan& sy : ys) {
    for (const TSpan& sx : xs) {
      const int x = int(sx.at), y = int(sy.at), dw = int(sx.len), dh = int(sy.len);
      const int fx = int(sx.from), fy = int(sy.from), fw = int(sx.fromLen), fh = int(sy.fromLen);
      ++count.Transfers;
      if (tile.argb) {
        canvas.DrawArgb(*tile.argb, {x, y, x + dw, y + dh}, {fx, fy, fx + fw, fy + fh}, false);
        continue;
      }
      auto transfer = [&](const TCanvas& from, uint32_t rop) {
        if (fw == dw && fh == dh)
          canvas.BitBlt(x, y, dw, dh, from, fx, fy, rop);
        else
          canvas.StretchBlt(x, y, dw, dh, from, fx, fy, fw, fh, rop);
      };
      if (!mask) {
        transfer(*src, plat::SRCCOPY);
      } else {
        // Where the mask is black the picture shows; where it is white the
        // canvas stays as it was (exclusive or, and, exclusive or again).
        transfer(*src, plat::SRCINVERT);
        transfer(*mask, plat::SRCAND);
        transfer(*src, plat::SRCINVERT);
      }
    }
  }
  return count;
}

TPictureSource TFolio::BackgroundPicture() const {
  TImageObject* picture = sectionList_->BackgroundImage;
  if (!picture) return {};
  if (const plat::TBitmap* bitmap = picture->Bitmap()) return {bitmap, sectionList_->BackgroundMask, nullptr};
  if (const TGpImage* image = picture->Gp()) return {nullptr, nullptr, &image->Picture()};
  // An animated picture tiles with its first frame.
  if (TGIFImage* gif = picture->Gif()) return {&gif->FirstFrameBitmap(), gif->FirstFrameMask(), nullptr};
  return {};
}

void TFolio::PaintDocumentBackground(TCanvas& canvas, const TRect& area) {
  // A printed document has its own background handling.
  if (sectionList_->IsPrinting) return;
  TDocumentBackground bg;
  bg.Color = paintPanel_->Color();
  const TPictureSource picture = sectionList_->ImagesEnabled ? BackgroundPicture() : TPictureSource{};
  backgroundFixed_ = false;
  if (!picture.Empty()) {
    bg.Picture = picture;
    bg.Place[0] = sectionList_->BackgroundPlace[0];
    bg.Place[1] = sectionList_->BackgroundPlace[1];
    backgroundFixed_ = bg.Place[0].Fixed || bg.Place[1].Fixed;
    if (backgroundFixed_) {
      // Placed in the panel: it stays while the document scrolls.
      bg.AreaWidth = paintPanel_->ClientWidth();
      bg.AreaHeight = paintPanel_->ClientHeight();
    } else {
      // Placed in the document: the area moves with the scroll positions.
      bg.AreaLeft = -int64_t{hScrollBar_->Position32()};
      bg.AreaTop = -int64_t{sectionList_->ScrollTop};
      bg.AreaWidth = hScrollBar_->Max32();
      bg.AreaHeight = std::max(documentHeight_, paintPanel_->ClientHeight());
    }
  }
  PaintBackgroundArea(canvas, area, bg);
}

}  // namespace html
