#pragma once
// BMP pictures held in memory.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/bitmap.h"

namespace plat {

// Reads a BMP file image held in memory (file header "BM", info header,
// colour table, pixels): 1, 4, 8, 16, 24 and 32 bits, RLE4 and RLE8,
// bottom-up and top-down. A 1-bit picture whose two colours are black and
// white comes back monochrome (pf1bit), anything else as a 32-bit bitmap.
// Answers nullptr for anything invalid, truncated, unsupported or larger than
// a bitmap may be; every size in the headers is checked before anything is
// allocated. Never throws for bad data (only std::bad_alloc).
std::unique_ptr<TBitmap> ReadBmp(std::span<const uint8_t> bytes);

}  // namespace plat
