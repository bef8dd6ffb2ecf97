#include "images/image_draw.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "images/gdiplus.h"
#include "images/gif_image.h"
#include "platform/argb_image.h"
#include "platform/canvas.h"
#include "platform/numeric.h"

namespace html {

namespace {

constexpr char kNotAnImage[] = "Not a TBitmap, TGifImage, TMetafile, or TGpImage";
// D and not S: keeps the destination where the source is black.
constexpr uint32_t DSna = 0x00220326;
// A thin picture is widened for tiling only as far as the result stays
// this small, so that a very long one-pixel strip cannot multiply its memory.
constexpr int64_t kMaxTileSourcePixels = int64_t{1} << 22;
// How far a thin picture is widened at most.
constexpr int kThinTileExtent = 100;

constexpr uint32_t kRgb = 0xFFFFFF;

// The 0x00RRGGBB value of a pixel; monochrome pixels are black or white.
uint32_t RgbAt(const plat::TBitmap& b, int x, int y) {
  return b.Monochrome() ? (b.Row1(y)[x] ? kRgb : 0) : b.Row32(y)[x] & kRgb;
}

// True where the mask shows the picture: a black (not white) mask pixel.
// Pixels the mask lacks count as white.
bool MaskShows(const plat::TBitmap& mask, int x, int y) {
  if (x >= mask.Width() || y >= mask.Height()) return false;
  return RgbAt(mask, x, y) != kRgb;
}

bool ColourDevice(const plat::TCanvas& canvas) {
  return !canvas.Target().Monochrome() &&
         (canvas.GetDeviceCaps(plat::BITSPIXEL) > 1 || canvas.GetDeviceCaps(plat::PLANES) > 1);
}

plat::TRect Box(int x, int y, int w, int h) {
  return {x, y, plat::ClampToInt(int64_t{x} + w), plat::ClampToInt(int64_t{y} + h)};
}

// A copy of a thin picture widened (or heightened) for tiling; any other
// picture copied as it is.
std::unique_ptr<plat::TBitmap> WidenThin(const plat::TBitmap& image, int w, int h) {
  const int iw = image.Width(), ih = image.Height();
  int ow = iw, oh = ih;
  // min(100, w) wide, and no wider than keeps the copy within
  // kMaxTileSourcePixels (at least 4 for the tallest bitmap, 2^20 high).
  auto extent = [](int want, int across) {
    const int most = int(std::clamp<int64_t>(kMaxTileSourcePixels / std::max(across, 1), 1, kThinTileExtent));
    return std::clamp(want, 1, most);
  };
  if (iw == 1) ow = extent(w, ih);
  if (ih == 1) oh = extent(h, iw);
  if (ow == iw && oh == ih) return std::make_unique<plat::TBitmap>(image);
  auto out = std::make_unique<plat::TBitmap>(ow, oh, image.PixelFormat());
  for (int y = 0; y < oh; ++y) {
    const int sy = ih == 1 ? 0 : y;
    for (int x = 0; x < ow; ++x) {
      const int sx = iw == 1 ? 0 : x;
      if (image.Monochrome())
        out->Row1(y)[x] = image.Row1(sy)[sx];
      else
        out->Row32(y)[x] = image.Row32(sy)[sx];
    }
  }
  return out;
}

}  // namespace

// ---- alpha images onto a canvas

void GpDrawNatural(plat::TCanvas& canvas, const TGpImage& image, int x, int y) {
  try {
    TGpGraphics(canvas).DrawScaled(image, x, y, image.Width(), image.Height());
  } catch (const std::exception&) {
  }
}

void GpDrawPart(plat::TCanvas& canvas, const TGpImage& image, int x, int y, int w, int h, int srcX, int srcY) {
  try {
    TGpGraphics(canvas).DrawPart(image, x, y, srcX, srcY, w, h);
  } catch (const std::exception&) {
  }
}

void GpDrawScaled(plat::TCanvas& canvas, const TGpImage& image, int x, int y, int w, int h) {
  try {
    TGpGraphics(canvas).DrawScaled(image, x, y, w, h);
  } catch (const std::exception&) {
  }
}

void GpDrawScaledPrint(plat::TCanvas& canvas, const TGpImage& image, int x, int y, int w, int h, double sx,
                       double sy) {
  try {
    TGpGraphics g(canvas);
    g.ScaleBy(sx, sy);
    g.DrawScaled(image, x, y, w, h);
  } catch (const std::exception&) {
  }
}

void GpDrawNaturalScaled(plat::TCanvas& canvas, const TGpImage& image, int x, int y, double sx, double sy) {
  try {
    TGpGraphics g(canvas);
    g.ScaleBy(sx, sy);
    g.DrawScaled(image, x, y, image.Width(), image.Height());
  } catch (const std::exception&) {
  }
}

void GpDrawOnColor(plat::TCanvas& canvas, const TGpImage& image, int x, int y, int w, int h, plat::TColor color) {
  plat::TBitmap flat(image.Width(), image.Height());
  flat.Canvas().FillRect({0, 0, image.Width(), image.Height()}, color);
  TGpGraphics(flat.Canvas()).DrawScaled(image, 0, 0, image.Width(), image.Height());
  canvas.StretchBlt(x, y, w, h, flat.Canvas(), 0, 0, image.Width(), image.Height(), plat::SRCCOPY);
}

// ---- sizes

int ImageWidth(const plat::TBitmap* image) {
  if (!image) throw EGDIPlus(kNotAnImage);
  return image->Width();
}

int ImageWidth(const TGpImage* image) {
  if (!image) throw EGDIPlus(kNotAnImage);
  return image->Width();
}

int ImageWidth(const TGIFImage* image) {
  if (!image) throw EGDIPlus(kNotAnImage);
  return image->Width;
}

int ImageHeight(const plat::TBitmap* image) {
  if (!image) throw EGDIPlus(kNotAnImage);
  return image->Height();
}

int ImageHeight(const TGpImage* image) {
  if (!image) throw EGDIPlus(kNotAnImage);
  return image->Height();
}

int ImageHeight(const TGIFImage* image) {
  if (!image) throw EGDIPlus(kNotAnImage);
  return image->Height;
}

// ---- bitmaps

std::unique_ptr<plat::TBitmap> TileSource(const plat::TBitmap& image, int w, int h) {
  try {
    return WidenThin(image, w, h);
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::unique_ptr<plat::TBitmap> TileSource(const TGpImage& image, int w, int h) {
  try {
    std::unique_ptr<plat::TBitmap> flat = image.ToBitmap();
    if (flat->Width() != 1 && flat->Height() != 1) return flat;
    return WidenThin(*flat, w, h);
  } catch (const std::exception&) {
    return nullptr;
  }
}

void DrawMaskedStretch(plat::TCanvas& canvas, const plat::TBitmap& image, const plat::TBitmap& mask, int x, int y,
                       int w, int h) {
  try {
    const int iw = image.Width(), ih = image.Height();
    if (iw == 0 || ih == 0 || w == 0 || h == 0 || !ColourDevice(canvas)) return;
    // A monochrome mask of exactly the picture's size (missing pixels white).
    plat::TBitmap monoMask(mask);
    monoMask.SetPixelFormat(plat::TPixelFormat::pf1bit);
    if (monoMask.Width() != iw || monoMask.Height() != ih) monoMask.SetSize(iw, ih);
    // The picture black where it is transparent, so that OR-ing it onto
    // the canvas changes nothing there. A new canvas turns the mask's
    // black into 0 and its white into white.
    plat::TBitmap picture(image);
    picture.SetPixelFormat(plat::TPixelFormat::pf32bit);
    picture.Canvas().BitBlt(0, 0, iw, ih, monoMask.Canvas(), 0, 0, DSna);

    plat::TCanvasStateSaver saved(canvas);
    canvas.SetBkColor(plat::clWhite);
    canvas.SetTextColor(plat::clBlack);
    // One stretch mode for both transfers: every canvas pixel reads the
    // mask and the picture at the same source pixel.
    canvas.SetStretchBltMode(plat::COLORONCOLOR);
    canvas.StretchBlt(x, y, w, h, monoMask.Canvas(), 0, 0, iw, ih, plat::SRCAND);
    canvas.StretchBlt(x, y, w, h, picture.Canvas(), 0, 0, iw, ih, plat::SRCPAINT);
  } catch (const std::exception&) {
  }
}

std::optional<plat::TRegion> MaskToRegion(const plat::TBitmap& bitmap, const plat::TRegionTransform& transform,
                                          plat::TColor color) {
  // A transform that is not finite maps nowhere (and could not be cast to
  // pixel coordinates).
  if (!std::isfinite(transform.eM11) || !std::isfinite(transform.eM22) || !std::isfinite(transform.eDx) ||
      !std::isfinite(transform.eDy))
    return std::nullopt;
  const uint32_t other = plat::ColorToPixel(color);
  // Every run is collected first and the region built in one pass: merging
  // block after block into a growing region would cost the square.
  std::vector<plat::TRect> runs;
  for (int y = 0; y < bitmap.Height(); ++y) {
    int x = 0;
    while (x < bitmap.Width()) {
      if (RgbAt(bitmap, x, y) == other) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < bitmap.Width() && RgbAt(bitmap, x, y) != other) ++x;
      runs.push_back({start, y, x, y + 1});
    }
  }
  if (runs.empty()) return std::nullopt;
  return plat::TRegion::FromRects(transform, runs);
}

// ---- printing

void PrintBitmap(plat::TCanvas& canvas, int x, int y, const plat::TBitmap& bitmap, int w, int h) {
  try {
    if (bitmap.Empty()) return;
    const plat::TArgbImage picture(bitmap);
    canvas.DrawArgb(picture, Box(x, y, w, h), {0, 0, bitmap.Width(), bitmap.Height()}, false);
  } catch (const std::exception&) {
  }
}

void PrintMaskedBand(plat::TCanvas& canvas, int x, int y, int bandH, int bandY, const plat::TBitmap& mask,
                     const plat::TBitmap& image, int w, int h) {
  try {
    const int iw = image.Width(), ih = image.Height();
    if (image.Empty() || bandH <= 0) return;
    // The band rows [first, last) that meet the picture; rows above or
    // below it print nothing and are never made.
    const int first = int(std::clamp<int64_t>(-int64_t{bandY}, 0, bandH));
    const int last = int(std::clamp<int64_t>(int64_t{ih} - bandY, 0, bandH));
    if (last <= first || !plat::IsPictureSizeAllowed(iw, last - first)) return;
    // Those rows as an alpha image, opaque where the mask shows the
    // picture: one transfer draws it, so mask and picture cannot come apart.
    plat::TArgbImage rows(iw, last - first);
    for (int row = first; row < last; ++row) {
      const int sy = bandY + row;
      uint32_t* out = rows.Row(row - first);
      for (int sx = 0; sx < iw; ++sx)
        if (MaskShows(mask, sx, sy)) out[sx] = 0xFF000000u | RgbAt(image, sx, sy);
    }
    // The whole band scaled onto (x, y, w, h): its rows outside the image
    // made are left alone, the rest sampled as if the band were whole.
    canvas.DrawArgb(rows, Box(x, y, w, h), {0, -first, iw, bandH - first}, false);
  } catch (const std::exception&) {
  }
}

}  // namespace html
