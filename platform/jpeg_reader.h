#pragma once
// JPEG pictures held in memory.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/bitmap.h"

namespace plat {

// Decodes a JPEG held in memory (baseline and progressive, greyscale,
// RGB/YCbCr and CMYK) straight into the rows of a 32-bit bitmap. nullptr for
// invalid, truncated or too-large input; never throws for bad data.
std::unique_ptr<TBitmap> DecodeJpeg(std::span<const uint8_t> bytes);

}  // namespace plat
