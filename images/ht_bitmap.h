#pragma once
// A bitmap that carries its own transparency mask and honours it when drawn.
#include <memory>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/geometry.h"

namespace html {

class ThtBitmap : public plat::TBitmap {
 public:
  ThtBitmap() = default;
  explicit ThtBitmap(plat::TBitmap&& picture) : plat::TBitmap(std::move(picture)) {}

  // Draws the whole bitmap stretched onto `dest`.
  void Draw(plat::TCanvas& canvas, const plat::TRect& dest);

  std::unique_ptr<plat::TBitmap> Mask;  // white where transparent
  bool HasMask = false;
};

// Draws the `source` part of the bitmap stretched onto `dest`: a masked
// stretch copy when it has a mask (the destination shows through where
// the mask is white), else a stretch copy with the canvas's copy mode.
void DrawStripPart(ThtBitmap& bitmap, plat::TCanvas& canvas, const plat::TRect& dest, const plat::TRect& source,
                   uint32_t copyMode = plat::SRCCOPY);

}  // namespace html
