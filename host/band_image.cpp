#include "host/band_image.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/canvas.h"

namespace host {

TBandImage::TBandImage(plat::TControl* parent) : plat::TControl(parent) {}

void TBandImage::SetPicture(plat::TBitmap rows, int top) {
  picture_ = std::move(rows);
  pictureTop_ = std::max(top, 0);
  Invalidate();
}

void TBandImage::Paint(plat::TCanvas& canvas) {
  // Copied at natural size inside the control, as a picture control copies
  // its picture (black on white between formats); the canvas clips.
  const int64_t rows = std::min<int64_t>(picture_.Height(), int64_t{Height()} - pictureTop_);
  const int columns = std::min(picture_.Width(), Width());
  if (picture_.Empty() || rows <= 0 || columns <= 0) return;
  canvas.SetTextColor(plat::clBlack);
  canvas.SetBkColor(plat::clWhite);
  canvas.BitBlt(0, pictureTop_, columns, static_cast<int>(rows), picture_.Canvas(), 0, 0, plat::SRCCOPY);
}

}  // namespace host
