// Fuzz target: any bytes are handed to each picture decoder (BMP, PNG,
// JPEG); each looks at its own signature, so one input reaches one decoder
// past the first bytes. A result must be whole: a picture of a size a
// bitmap may have, and for PNG exactly one kind of picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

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
  return 0;
}
