#pragma once
// Picture files written byte by byte for the tests: BMP (24 and 1 bits per
// pixel) and palette PNG (stored, uncompressed deflate blocks), and writing
// bytes to a file. Colours are 0xRRGGBB, as a bitmap row holds them.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/png_chunks.h"

namespace picbytes {

using TBytes = std::vector<uint8_t>;
// The colour of pixel (x, y), y = 0 the top row.
using TPixels = std::function<uint32_t(int x, int y)>;

inline void PutLe16(TBytes& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
inline void PutLe32(TBytes& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

// File header and 40-byte info header; the colour table and pixels follow.
inline TBytes BmpHeaders(int width, int height, int bits, uint32_t tableEntries, uint32_t pixelBytes) {
  const uint32_t offset = 14 + 40 + 4 * tableEntries;
  TBytes b = {'B', 'M'};
  PutLe32(b, offset + pixelBytes);
  PutLe32(b, 0);
  PutLe32(b, offset);
  PutLe32(b, 40);
  PutLe32(b, uint32_t(width));
  PutLe32(b, uint32_t(height));  // positive: bottom-up
  PutLe16(b, 1);
  PutLe16(b, uint32_t(bits));
  PutLe32(b, 0);  // no compression
  PutLe32(b, pixelBytes);
  PutLe32(b, 2835);
  PutLe32(b, 2835);
  PutLe32(b, tableEntries);
  PutLe32(b, 0);
  return b;
}

// A 24-bit bottom-up BMP.
inline TBytes Bmp24(int width, int height, const TPixels& pixel) {
  const uint32_t rowBytes = (uint32_t(width) * 3 + 3) / 4 * 4;
  TBytes b = BmpHeaders(width, height, 24, 0, rowBytes * uint32_t(height));
  for (int y = height - 1; y >= 0; --y) {
    const size_t start = b.size();
    for (int x = 0; x < width; ++x) {
      const uint32_t c = pixel(x, y);
      b.insert(b.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
    }
    b.resize(start + rowBytes, 0);
  }
  return b;
}

// A 1-bit bottom-up BMP whose table is black (0) and white (1).
inline TBytes Bmp1(int width, int height, const std::function<bool(int x, int y)>& white) {
  const uint32_t rowBytes = (uint32_t(width) + 31) / 32 * 4;
  TBytes b = BmpHeaders(width, height, 1, 2, rowBytes * uint32_t(height));
  b.insert(b.end(), {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0});
  for (int y = height - 1; y >= 0; --y) {
    TBytes row(rowBytes, 0);
    for (int x = 0; x < width; ++x)
      if (white(x, y)) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// A zlib stream of stored deflate blocks holding `raw`.
inline TBytes ZlibStored(const TBytes& raw) {
  TBytes z = {0x78, 0x01};
  size_t pos = 0;
  do {
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    z.push_back(pos + n == raw.size() ? 1 : 0);
    PutLe16(z, uint32_t(n));
    PutLe16(z, uint32_t(~n & 0xFFFF));
    z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1, s = 0;
  for (uint8_t v : raw) a = (a + v) % 65521, s = (s + a) % 65521;
  png_chunks::PutBe32(z, s << 16 | a);
  return z;
}

// An 8-bit palette PNG: `indices` row by row, the palette as 0xRRGGBB, and
// a tRNS chunk with `alpha` when it is not empty.
inline TBytes PalettePng(int width, int height, const TBytes& indices, const std::vector<uint32_t>& palette,
                         const TBytes& alpha) {
  TBytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  TBytes ihdr;
  png_chunks::PutBe32(ihdr, uint32_t(width));
  png_chunks::PutBe32(ihdr, uint32_t(height));
  ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});
  png_chunks::Chunk(png, "IHDR", ihdr);
  TBytes plte;
  for (uint32_t c : palette) plte.insert(plte.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  png_chunks::Chunk(png, "PLTE", plte);
  if (!alpha.empty()) png_chunks::Chunk(png, "tRNS", alpha);
  TBytes raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), indices.begin() + long(y) * width, indices.begin() + long(y + 1) * width);
  }
  png_chunks::Chunk(png, "IDAT", ZlibStored(raw));
  png_chunks::Chunk(png, "IEND", {});
  return png;
}

inline void WriteFile(const std::string& path, const TBytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace picbytes
