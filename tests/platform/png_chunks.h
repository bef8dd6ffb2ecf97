#pragma once
// PNG chunk streams made byte by byte, for files an encoder will not write.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace png_chunks {

using TBytes = std::vector<uint8_t>;

inline uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// Big-endian, as every number in a PNG file.
inline void PutBe32(TBytes& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// Length, type, data and check value.
inline void Chunk(TBytes& out, const char* type, const TBytes& data) {
  PutBe32(out, uint32_t(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace png_chunks
