#pragma once
// The image object layer the engine draws PNG pictures with: images held as
// alpha images (plat::TArgbImage) and a graphics object that draws them onto
// a canvas or into another image, 1:1 in device pixels. Pictures are
// decoded from memory; nothing is written to disk.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/argb_image.h"
#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace plat {
class TCanvas;
}

namespace html {

// The error this layer raises (and the image size helpers); only a message.
class EGDIPlus : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- start and stop

// Counts one more user of the layer; the first one starts it. Our layer
// always starts, so GdiPlusReady() is true from then on.
void GdiPlusAcquire();
// Counts one user less; the last one stops the layer (GdiPlusReady() false).
// More releases than acquisitions are ignored.
void GdiPlusRelease();
// True while the layer is started.
bool GdiPlusReady();
// The number of users (for tests).
int GdiPlusUsers();

// Holds one use of the layer for its lifetime.
class TGdiPlusUse {
 public:
  TGdiPlusUse() { GdiPlusAcquire(); }
  ~TGdiPlusUse() { GdiPlusRelease(); }
  TGdiPlusUse(const TGdiPlusUse&) = delete;
  TGdiPlusUse& operator=(const TGdiPlusUse&) = delete;
};

// ---- images

// A picture with alpha. A picture decoded without alpha is opaque.
class TGpImage {
 public:
  // Loads a PNG file. Raises EGDIPlus "Image file %s not found." when the
  // file does not exist and "Can't load image file %s." when it is larger
  // than kMaxImageFileBytes or cannot be read or decoded.
  explicit TGpImage(const std::string& fileName);
  // Decodes a PNG held in memory; `name` (the picture's name) is only for
  // the message "Can't load image file %s." raised when decoding fails.
  TGpImage(std::span<const uint8_t> bytes, const std::string& name);
  // Takes a picture already decoded; an empty one raises "Can't create bitmap".
  explicit TGpImage(plat::TArgbImage picture);
  virtual ~TGpImage() = default;
  TGpImage(const TGpImage&) = delete;
  TGpImage& operator=(const TGpImage&) = delete;

  int Width() const { return picture_.Width(); }
  int Height() const { return picture_.Height(); }
  // A new bitmap of the image's size: white, with the image drawn over it.
  std::unique_ptr<plat::TBitmap> ToBitmap() const;

  const plat::TArgbImage& Picture() const { return picture_; }
  plat::TArgbImage& Picture() { return picture_; }

 private:
  plat::TArgbImage picture_;
};

// An image with pixel access.
class TGpBitmap : public TGpImage {
 public:
  // Fully transparent; a size the platform refuses (or not positive)
  // raises EGDIPlus "Can't create bitmap".
  TGpBitmap(int width, int height);
  explicit TGpBitmap(const std::string& fileName) : TGpImage(fileName) {}
  TGpBitmap(std::span<const uint8_t> bytes, const std::string& name) : TGpImage(bytes, name) {}
  explicit TGpBitmap(plat::TArgbImage picture) : TGpImage(std::move(picture)) {}

  // Straight-alpha colours; outside the bitmap GetPixel answers all zero
  // and SetPixel does nothing.
  plat::TArgb GetPixel(int x, int y) const { return Picture().GetPixel(x, y); }
  void SetPixel(int x, int y, plat::TArgb color) { Picture().SetPixel(x, y, color.a, color.r, color.g, color.b); }
};

// ---- drawing

// Draws images source-over onto a canvas (its window origin and clip
// region apply) or into an image. Coordinates are device pixels, scaled
// only by ScaleBy.
class TGpGraphics {
 public:
  explicit TGpGraphics(plat::TCanvas& canvas) : canvas_(&canvas) {}
  explicit TGpGraphics(TGpImage& image) : image_(&image.Picture()) {}
  TGpGraphics(const TGpGraphics&) = delete;
  TGpGraphics& operator=(const TGpGraphics&) = delete;

  // The image at its own size.
  void DrawAt(const TGpImage& image, int x, int y);
  // The image scaled to (x, y, w, h): nearest neighbour when it is enlarged
  // from 10 pixels or less in a dimension (the small-image path, so that a
  // tiny picture stays crisp), bilinear otherwise.
  void DrawScaled(const TGpImage& image, int x, int y, int w, int h);
  // The part (srcX, srcY, srcW, srcH) of the image unscaled at (x, y).
  void DrawPart(const TGpImage& image, int x, int y, int srcX, int srcY, int srcW, int srcH);
  // The part (srcX, srcY, srcW, srcH) scaled onto (dstX, dstY, dstW, dstH), bilinear.
  void DrawRectRect(const TGpImage& image, int dstX, int dstY, int dstW, int dstH, int srcX, int srcY, int srcW,
                    int srcH);
  // Fills the whole drawable area with the colour (replacing what is there).
  void Clear(plat::TArgb color);
  // Scales everything drawn afterwards (multiplying any earlier scale).
  void ScaleBy(double sx, double sy);

 private:
  // Draws `src` of the image onto the world rectangle `dst`.
  void Draw(const TGpImage& image, int64_t x, int64_t y, int64_t w, int64_t h, const plat::TRect& src,
            bool bilinear);
  // Draw for a destination (device rectangle left, top, right, bottom)
  // wider or taller than a bitmap may be: only its part within the
  // drawable area is sampled, a band of rows at a time.
  void DrawVisiblePart(const TGpImage& image, int64_t left, int64_t top, int64_t right, int64_t bottom,
                       const plat::TRect& src, bool bilinear);

  plat::TCanvas* canvas_ = nullptr;
  plat::TArgbImage* image_ = nullptr;
  double scaleX_ = 1, scaleY_ = 1;
};

// Largest image file we read: 2^28 bytes (256 MB), one byte for each pixel
// of the largest picture a bitmap may hold (plat::kMaxBitmapPixels); a PNG
// of any picture we could hold, compressed at all, is far smaller.
constexpr uintmax_t kMaxImageFileBytes = uintmax_t{1} << 28;

// Largest side of an image that the small-image path enlarges.
constexpr int kSmallImageSide = 10;

}  // namespace html
