#pragma once
// What fetching a picture answers: a bitmap, an alpha image or an animated
// GIF, owned by whoever holds the object (the image cache, or an image
// object for its own copy of a GIF).
#include <cstdint>
#include <memory>
#include <vector>

#include "images/gdiplus.h"
#include "images/gif_image.h"
#include "platform/bitmap.h"

namespace html {

// The transparency asked for and answered with every fetch.
enum TransparencyKind : uint8_t {
  TransNone = 0,      // no mask wanted, or none
  TransCorner = 1,    // asked: a mask from the lower-left pixel's colour; answered: such a mask was made
  TransMask = 2,      // the picture brought its own mask (GIF transparency, an application's colour)
  TransKeyColor = 3,  // a palette PNG's transparent colour
};

// The bytes an application hands over for an image request; it keeps them.
using TMemoryStream = std::vector<uint8_t>;

class TImageObject {
 public:
  explicit TImageObject(std::unique_ptr<plat::TBitmap> bitmap) : bitmap_(std::move(bitmap)) {}
  explicit TImageObject(std::unique_ptr<TGpImage> image) : gp_(std::move(image)) {}
  explicit TImageObject(std::unique_ptr<TGIFImage> gif) : gif_(std::move(gif)) {}
  TImageObject(const TImageObject&) = delete;
  TImageObject& operator=(const TImageObject&) = delete;

  // Exactly one of the three is set (all none only for an object made
  // from a null pointer).
  plat::TBitmap* Bitmap() const { return bitmap_.get(); }
  TGpImage* Gp() const { return gp_.get(); }
  TGIFImage* Gif() const { return gif_.get(); }

  // The natural size (a GIF's logical screen); 0 without a picture.
  int Width() const;
  int Height() const;

 private:
  std::unique_ptr<plat::TBitmap> bitmap_;
  std::unique_ptr<TGpImage> gp_;
  std::unique_ptr<TGIFImage> gif_;
};

// The process's placeholder pictures as image objects, so that an image
// object's picture can point at them: the same pixels as LoadingImage()
// and ErrorImage(); never freed.
TImageObject* LoadingImageObject();
TImageObject* ErrorImageObject();

}  // namespace html
