// Picture format recognition, PNG key colours and colour masks.
#include "images/image_formats.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <fstream>
#include <initializer_list>

namespace html {

namespace {

// True only when the span holds every prefix byte in order; a span shorter than the prefix never
// matches, so callers need not check its length.
bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Most significant byte first, as PNG stores chunk lengths; the caller must make sure four bytes
// are there.
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool IsChunk(const uint8_t* type, const char (&name)[5]) { return std::memcmp(type, name, 4) == 0; }

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kPngColourTruecolour = 2;
constexpr int kPngColourPalette = 3;
constexpr size_t kMaxPaletteEntries = 256;

}  // namespace

// Only the leading bytes are examined: "GIF8" followed by '9' is GIF89, and any other byte, or
// none, after it is GIF87.
ImageFormat DetectImageFormat(std::span<const uint8_t> bytes) {
  if (StartsWith(bytes, {'G', 'I', 'F', '8'})) return bytes.size() > 4 && bytes[4] == '9' ? FormatGif89 : FormatGif87;
  if (StartsWith(bytes, {'B', 'M'})) return FormatBmp;
  if (StartsWith(bytes, {0x89, 'P', 'N', 'G'})) return FormatPng;
  if (StartsWith(bytes, {0xFF, 0xD8})) return FormatJpeg;
  return FormatUnknown;
}

ImageFormat DetectFileFormat(const std::string& fileName) {
  // Ten bytes are enough both for the tests and to tell that the file is
  // longer than 9 bytes.
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return FormatUnknown;
  std::array<uint8_t, 10> head{};
  file.read(reinterpret_cast<char*>(head.data()), head.size());
  // A file that cannot be opened or has fewer than ten bytes is unknown, even when its first bytes
  // would match.
  if (file.gcount() != static_cast<std::streamsize>(head.size())) return FormatUnknown;
  return DetectImageFormat(head);
}

bool FindPngKeyColor(std::span<const uint8_t> bytes, plat::TColor& colour) {
  if (bytes.size() < sizeof(kPngSignature) || std::memcmp(bytes.data(), kPngSignature, sizeof(kPngSignature)) != 0)
    return false;
  int colourType = -1;
  std::span<const uint8_t> palette;  // 3 bytes an entry
  uint64_t pos = sizeof(kPngSignature);
  const uint64_t size = bytes.size();
  // Each chunk needs 8 bytes for its length and type; a shorter tail ends the walk with false.
  while (pos + 8 <= size) {
    const uint64_t length = BigEndian32(&bytes[pos]);
    const uint8_t* type = &bytes[pos + 4];
    const uint64_t dataStart = pos + 8;
    // A key colour only counts when it appears before the image data.
    if (IsChunk(type, "IDAT")) return false;
    // Written as a subtraction so that pos + length cannot overflow; the loop condition keeps
    // dataStart within size.
    if (length > size - dataStart) return false;  // runs past the end
    const std::span<const uint8_t> data = bytes.subspan(dataStart, length);
    if (IsChunk(type, "IHDR")) {
      if (data.size() < 10) return false;
      colourType = data[9];
      // Other colour types stop at once; truecolour passes here but fails at its tRNS.
      if (colourType != kPngColourTruecolour && colourType != kPngColourPalette) return false;
    } else if (IsChunk(type, "PLTE")) {
      // Whole entries only, at most 256: a PLTE of 770 bytes keeps 768 bytes.
      palette = data.first(std::min(data.size() / 3, kMaxPaletteEntries) * 3);
    } else if (IsChunk(type, "tRNS")) {
      if (colourType != kPngColourPalette) return false;
      // Alpha bytes for indices beyond the palette name no colour.
      const size_t count = std::min(data.size(), palette.size() / 3);
      for (size_t i = 0; i < count; ++i) {
        if (data[i] == 0) {
          colour = plat::RGB(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
          return true;
        }
      }
      return false;
    }
    // The 4 check bytes are skipped, not verified; a final chunk lacking them pushes pos past size
    // and the loop ends.
    pos = dataStart + length + 4;  // data and check value
  }
  return false;
}

std::unique_ptr<plat::TBitmap> MakeMask(const plat::TBitmap& bitmap, bool useColour, plat::TColor colour) {
  if (bitmap.Empty()) return nullptr;
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  const bool mono = bitmap.Monochrome();
  // Compared as 0x00RRGGBB pixel values; monochrome pixels are black or white.
  auto pixelAt = [&](int x, int y) -> uint32_t {
    if (mono) return bitmap.Row1(y)[x] ? 0xFFFFFFu : 0u;
    return bitmap.Row32(y)[x] & 0xFFFFFFu;
  };
  // Without a colour, the key is the bottom-left pixel, so every pixel matching that corner turns
  // white (transparent) in the mask.
  const uint32_t key = useColour ? plat::ColorToPixel(colour) : pixelAt(0, height - 1);
  try {
    auto mask = std::make_unique<plat::TBitmap>(width, height, plat::TPixelFormat::pf1bit);
    for (int y = 0; y < height; ++y) {
      uint8_t* out = mask->Row1(y);
      for (int x = 0; x < width; ++x) out[x] = pixelAt(x, y) == key ? 0xFF : 0;
    }
    return mask;
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace html
