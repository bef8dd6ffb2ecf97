#pragma once
// PNG pictures held in memory.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/argb_image.h"
#include "platform/bitmap.h"

namespace plat {

// A decoded PNG: exactly one of the two is set on success, neither on failure.
struct TDecodedPng {
  std::unique_ptr<TArgbImage> Argb;  // the picture has an alpha channel or a transparent colour (tRNS)
  std::unique_ptr<TBitmap> Bitmap;   // any other picture, 32-bit
};

// Decodes a PNG held in memory (every colour type and bit depth,
// interlaced or not). Invalid, truncated or too-large input (checked
// before allocating) answers an empty result; never throws for bad data.
TDecodedPng DecodePng(std::span<const uint8_t> bytes);

}  // namespace plat
