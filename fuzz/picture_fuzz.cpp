// Fuzz target: any bytes are handed to each picture decoder (BMP, PNG,
// JPEG, GIF) and to the format tests; each decoder looks at its own
// signature, so one input reaches one decoder past the first bytes. A
// result must be whole: a picture of a size a bitmap may have, for PNG
// exactly one kind of picture, and a GIF that draws its frames and copies.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "images/gif_image.h"
#include "images/gif_loader.h"
#include "images/image_formats.h"
#include "images/image_loading.h"
#include "platform/bitmap.h"
#include "platform/bmp_reader.h"
#include "platform/jpeg_reader.h"
#include "platform/png_reader.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckSize(int width, int height) { Check(width > 0 && height > 0 && plat::IsPictureSizeAllowed(width, height)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (auto bmp = plat::ReadBmp(bytes)) CheckSize(bmp->Width(), bmp->Height());
  const plat::TDecodedPng png = plat::DecodePng(bytes);
  Check(!(png.Argb && png.Bitmap));
  if (png.Argb) CheckSize(png.Argb->Width(), png.Argb->Height());
  if (png.Bitmap) CheckSize(png.Bitmap->Width(), png.Bitmap->Height());
  if (auto jpeg = plat::DecodeJpeg(bytes)) CheckSize(jpeg->Width(), jpeg->Height());
  (void)html::DetectImageFormat(bytes);
  plat::TColor key = 0;
  (void)html::FindPngKeyColor(bytes, key);
  bool singleFrame = false;
  if (auto gif = html::LoadGifFromStream(bytes, singleFrame)) {
    CheckSize(gif->Width, gif->Height);
    Check(gif->FrameCount >= 1 && singleFrame == (gif->FrameCount == 1));
    plat::TBitmap target(8, 8);
    for (int frame = 1; frame <= gif->FrameCount && frame <= 4; ++frame) {
      gif->SetCurrentFrame(frame);
      gif->DrawFrame(target.Canvas(), -1, 1, 5, 9);
    }
    const plat::TBitmap& first = gif->FirstFrameBitmap();
    Check(first.Width() == gif->Width && first.Height() == gif->Height);
    auto copy = html::TGIFImage::CreateCopy(*gif);
    gif.reset();
    copy->DrawFrame(target.Canvas(), 0, 0, 8, 8);
  }
  // The loading path the image cache uses: a mask, when one comes, has
  // the picture's size and is monochrome.
  for (html::TransparencyKind asked : {html::TransNone, html::TransCorner}) {
    html::TransparencyKind kind = asked;
    std::unique_ptr<plat::TBitmap> mask;
    if (auto bitmap = html::DecodeBitmapStream(bytes, kind, mask)) {
      CheckSize(bitmap->Width(), bitmap->Height());
      Check(!bitmap->Monochrome());
      if (mask) Check(mask->Monochrome() && mask->Width() == bitmap->Width() && mask->Height() == bitmap->Height());
    } else {
      Check(!mask);
    }
  }
  return 0;
}
