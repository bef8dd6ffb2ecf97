// Composing the images of a GIF into one strip of frames and its mask.
#include <array>
#include <cstring>

#include "images/gif_decoder.h"
#include "images/graphic_error.h"

namespace html {

namespace {

// 0x00BBGGRR as the bitmap stores it (0x00RRGGBB).
uint32_t PixelOf(uint32_t color) {
  return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

}  // namespace

bool TGif::StripFits(int64_t width, int64_t height, int64_t frames, int64_t limit) {
  if (width <= 0 || height <= 0 || frames <= 0 || width > 0xFFFF || height > 0xFFFF) return false;
  // The bitmap layer must be able to hold what the limit lets through;
  // checked first, it also keeps the products below far from overflow.
  if (frames > plat::kMaxBitmapSide || !plat::IsPictureSizeAllowed(width * frames, height)) return false;
  // The frames' 24-bit rows, padded to 4 bytes, and the file headers.
  const int64_t rowSize = (width * 3 * frames + 3) / 4 * 4;
  return rowSize * height + 54 <= limit;
}

std::unique_ptr<plat::TBitmap> TGif::BuildStrip(std::unique_ptr<plat::TBitmap>& mask) const {
  mask.reset();
  const int w = ScreenWidth(), h = ScreenHeight(), n = ImageCount();
  const bool transparent = HasTransparency();
  if (!StripFits(w, h, n, transparent ? kMaskedStripLimit : kStripLimit))
    throw EInvalidGraphicOperation("TGif: Animated GIF too large");
  // A frame whose reading stopped before it had pixels cannot be drawn;
  // leaving it out would make the frame count and the strip disagree, so
  // the whole GIF fails with the reason reading stopped.
  for (const GifImageRec& im : Images)
    if (!im.HasPixels)
      throw EInvalidGraphicOperation(endError_.empty() ? "TGif: Unexpected end of file" : endError_);

  auto strip = std::make_unique<plat::TBitmap>(w * n, h);
  for (int y = 0; y < h; ++y) std::memset(strip->Row32(y), 0, size_t(w) * size_t(n) * 4);
  std::unique_ptr<plat::TBitmap> m;
  if (transparent) m = std::make_unique<plat::TBitmap>(w * n, h, plat::TPixelFormat::pf1bit);  // all white

  std::array<uint32_t, 256> colors{};
  int colorsOf = -1;  // the table `colors` holds
  for (int k = 0; k < n; ++k) {
    const GifImageRec& im = Images[size_t(k)];
    if (im.ColorTable != colorsOf) {
      const GifColorTable& table = ColorTables[size_t(im.ColorTable)];
      colors.fill(0);  // indices past the table's colours draw black
      for (size_t i = 0; i < table.Colors.size() && i < colors.size(); ++i) colors[i] = PixelOf(table.Colors[i]);
      colorsOf = im.ColorTable;
    }
    const int trans = TransparentIndex(k);
    // An image wholly off the screen (its left or top past the edge) has
    // nothing to draw or dispose: no row position is formed for it, since
    // its left would lie past the end of the strip's row.
    const bool onScreen = im.PixelsWidth > 0 && im.PixelsHeight > 0;
    const int x0 = k * w + im.Left;
    for (int r = 0; onScreen && r < im.PixelsHeight; ++r) {
      const uint8_t* src = im.Pixels.data() + size_t(r) * size_t(im.PixelsWidth);
      uint32_t* dst = strip->Row32(im.Top + r) + x0;
      uint8_t* mdst = m ? m->Row1(im.Top + r) + x0 : nullptr;
      for (int c = 0; c < im.PixelsWidth; ++c) {
        const uint8_t p = src[c];
        if (p != trans) {
          dst[c] = colors[p];
          if (mdst) mdst[c] = 0;
        } else if (k == 0) {
          dst[c] = 0;  // the mask stays white there
        }
      }
    }
    if (k + 1 == n) break;
    // The next frame starts from this one.
    for (int y = 0; y < h; ++y) {
      std::memcpy(strip->Row32(y) + (k + 1) * w, strip->Row32(y) + k * w, size_t(w) * 4);
      if (m) std::memcpy(m->Row1(y) + (k + 1) * w, m->Row1(y) + k * w, size_t(w));
    }
    // Disposal to background or to previous clears the area the frame
    // covered in the next one; without a mask it has no effect.
    const int disposal = FrameDisposal(k);
    if (m && onScreen && (disposal == 2 || disposal == 3))
      for (int r = 0; r < im.PixelsHeight; ++r)
        std::memset(m->Row1(im.Top + r) + (k + 1) * w + im.Left, 0xFF, size_t(im.PixelsWidth));
  }
  mask = std::move(m);
  return strip;
}

}  // namespace html
