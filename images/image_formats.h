#pragma once
// Recognising pictures by their first bytes, the transparent colour of a
// palette PNG, and transparency masks made from a colour.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/bitmap.h"
#include "platform/color.h"

namespace html {

enum ImageFormat : uint8_t {
  FormatUnknown = 0,
  FormatBmp = 1,
  FormatGif87 = 2,
  FormatGif89 = 3,
  FormatPng = 4,
  FormatJpeg = 5,
};

// The format the bytes start with; looks only at the bytes given, so a
// stream of 0 to 4 bytes is safe (it is simply too short for most tests).
ImageFormat DetectImageFormat(std::span<const uint8_t> bytes);

// The format of a file: FormatUnknown unless it exists and is longer than
// 9 bytes. Only the first bytes are read.
ImageFormat DetectFileFormat(const std::string& fileName);

// Walks the chunks of a PNG held in memory up to its first IDAT: for a
// palette picture whose tRNS chunk gives some palette index alpha 0, answers
// true with the first such index's colour. Every chunk length is checked
// against the bytes; a chunk running past the end stops the walk.
bool FindPngKeyColor(std::span<const uint8_t> bytes, plat::TColor& colour);

// A monochrome mask of the bitmap's size: white (transparent) where the
// pixel equals `colour` (or, without useColour, the colour of the lower-left
// pixel), black elsewhere. None for an empty bitmap or when it cannot be made.
std::unique_ptr<plat::TBitmap> MakeMask(const plat::TBitmap& bitmap, bool useColour, plat::TColor colour);

}  // namespace html
