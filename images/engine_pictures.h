#pragma once
// Process-wide picture state: the screen's colour depth as images see it,
// the palette of palette screens, the built-in loading and error pictures,
// and the marker stream that says "the picture comes later".
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bitmap.h"
#include "platform/color.h"

namespace html {

// The screen's bits per pixel normalised to 4, 8 or 24. Our canvas is
// always 32-bit, so 24.
constexpr int ScreenColorBits() { return 24; }

// The palette pictures are reduced to on 8-bit screens.
using TEnginePalette = std::vector<plat::TColor>;
// A copy of the engine palette; none above 8 bits per pixel, so always none here.
std::unique_ptr<TEnginePalette> CopyEnginePalette();

// Built-in 16 x 16 pictures, made on first use and kept for the process.
// Shown where a picture is not loaded yet or pictures are switched off.
const plat::TBitmap& LoadingImage();
// Shown where a picture could not be loaded, drawn through ErrorMask.
const plat::TBitmap& ErrorImage();
// ErrorImage's monochrome mask: opaque (black) except the rounded corners.
const plat::TBitmap& ErrorMask();

// An empty stream whose only use is its identity: an image request handler
// that answers this very object says the picture will be supplied later.
const std::vector<uint8_t>& DelayStream();

}  // namespace html
