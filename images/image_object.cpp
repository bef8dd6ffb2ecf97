// Picture objects and the placeholders as picture objects.
#include "images/image_object.h"

#include "images/engine_pictures.h"
#include "images/image_draw.h"

namespace html {

// Checks the bitmap first, then the alpha image, then the GIF, and answers 0 when none is set.
int TImageObject::Width() const {
  if (bitmap_) return ImageWidth(bitmap_.get());
  if (gp_) return ImageWidth(gp_.get());
  return gif_ ? ImageWidth(gif_.get()) : 0;
}

// Checks the holders in the same order as Width.
int TImageObject::Height() const {
  if (bitmap_) return ImageHeight(bitmap_.get());
  if (gp_) return ImageHeight(gp_.get());
  return gif_ ? ImageHeight(gif_.get()) : 0;
}

// The function-local static is made on the first call only, and that object is never deleted, so
// the pointer stays valid until the process ends.
TImageObject* LoadingImageObject() {
  static TImageObject* const picture = new TImageObject(std::make_unique<plat::TBitmap>(LoadingImage()));
  return picture;
}

// Made once, like LoadingImageObject.
TImageObject* ErrorImageObject() {
  static TImageObject* const picture = new TImageObject(std::make_unique<plat::TBitmap>(ErrorImage()));
  return picture;
}

}  // namespace html
