// Drawing a bitmap through its mask.
#include "images/ht_bitmap.h"

namespace html {

void DrawStripPart(ThtBitmap& bitmap, plat::TCanvas& canvas, const plat::TRect& dest, const plat::TRect& source,
                   uint32_t copyMode) {
  const int x = dest.Left, y = dest.Top, w = dest.Width(), h = dest.Height();
  const int sx = source.Left, sy = source.Top, sw = source.Width(), sh = source.Height();
  const bool lowColor = canvas.GetDeviceCaps(plat::BITSPIXEL) * canvas.GetDeviceCaps(plat::PLANES) <= 8;
  if (!bitmap.Monochrome()) canvas.SetStretchBltMode(lowColor ? plat::HALFTONE : plat::COLORONCOLOR);
  if (!bitmap.HasMask || !bitmap.Mask) {
    canvas.StretchBlt(x, y, w, h, bitmap.Canvas(), sx, sy, sw, sh, copyMode);
    return;
  }
  // Masked copy: D ^ S, then AND the mask (white keeps, black clears),
  // then ^ S again: the destination stays where the mask is white and the
  // picture shows where it is black. Picture and mask are sampled by the
  // same nearest-pixel rule, so their edges agree at any scale.
  plat::TCanvasStateSaver saved(canvas);
  canvas.SetStretchBltMode(plat::COLORONCOLOR);
  canvas.SetTextColor(plat::clBlack);
  canvas.SetBkColor(plat::clWhite);
  canvas.StretchBlt(x, y, w, h, bitmap.Canvas(), sx, sy, sw, sh, plat::SRCINVERT);
  canvas.StretchBlt(x, y, w, h, bitmap.Mask->Canvas(), sx, sy, sw, sh, plat::SRCAND);
  canvas.StretchBlt(x, y, w, h, bitmap.Canvas(), sx, sy, sw, sh, plat::SRCINVERT);
}

void ThtBitmap::Draw(plat::TCanvas& canvas, const plat::TRect& dest) {
  DrawStripPart(*this, canvas, dest, {0, 0, Width(), Height()});
}

}  // namespace html
