#pragma once
// Loading a GIF file or stream into an animated picture.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "images/gif_image.h"

namespace html {

// The picture of a GIF held in memory, or none when it cannot be read
// (nothing is reported; the caller shows its error picture). singleFrame
// tells whether it has one frame only, which callers turn into a plain
// bitmap from FirstFrameBitmap / FirstFrameMask. Inputs larger than
// TGif::kMaxInputSize (the strip's cap, 200,000,000 bytes) give none.
std::unique_ptr<TGIFImage> LoadGifFromStream(std::span<const uint8_t> bytes, bool& singleFrame);
// The same for a file, read in one call; a file that cannot be read, or
// above the size cap, gives none (a file above the cap is not read).
std::unique_ptr<TGIFImage> LoadGifFromFile(const std::string& fileName, bool& singleFrame);

}  // namespace html
