#pragma once
// GIF files written byte by byte for the tests, with a small LZW encoder.
// Colours are given as 0xRRGGBB, which is also how a strip pixel reads.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace giftest {

// The rows of an image in the order an interlaced file stores them.
inline std::vector<int> InterlaceOrder(int height) {
  std::vector<int> rows;
  const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
  for (int p = 0; p < 4; ++p)
    for (int y = start[p]; y < height; y += step[p]) rows.push_back(y);
  return rows;
}

// The codes of a plain LZW encoder: a clear code first, a clear code
// whenever the table is full, the end code last.
inline std::vector<int> LzwCodes(const std::vector<uint8_t>& pixels, int minCodeSize) {
  const int clear = 1 << minCodeSize, end = clear + 1;
  std::vector<int> codes{clear};
  std::map<std::pair<int, int>, int> dict;
  int next = end + 1;
  if (!pixels.empty()) {
    int w = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
      const int k = pixels[i];
      auto it = dict.find({w, k});
      if (it != dict.end()) {
        w = it->second;
        continue;
      }
      codes.push_back(w);
      if (next < 4096) {
        dict[{w, k}] = next++;
      } else {
        codes.push_back(clear);
        dict.clear();
        next = end + 1;
      }
      w = k;
    }
    codes.push_back(w);
  }
  codes.push_back(end);
  return codes;
}

// Packs codes low bit first with the widths a decoder reads them at: the
// width grows once the decoder's table reaches the next power of two.
inline std::vector<uint8_t> PackCodes(const std::vector<int>& codes, int minCodeSize) {
  const int clear = 1 << minCodeSize, end = clear + 1;
  std::vector<uint8_t> out;
  uint32_t buffer = 0;
  int bits = 0, size = minCodeSize + 1, next = 0;
  bool firstAfterClear = true;
  for (int code : codes) {
    buffer |= uint32_t(code) << bits;
    bits += size;
    while (bits >= 8) {
      out.push_back(uint8_t(buffer));
      buffer >>= 8;
      bits -= 8;
    }
    if (code == clear) {
      size = minCodeSize + 1;
      next = end + 1;
      firstAfterClear = true;
      continue;
    }
    if (code == end) break;
    if (!firstAfterClear && next < 4096) ++next;
    firstAfterClear = false;
    if (next >= (1 << size) && size < 12) ++size;
  }
  if (bits > 0) out.push_back(uint8_t(buffer));
  return out;
}

inline std::vector<uint8_t> LzwEncode(const std::vector<uint8_t>& pixels, int minCodeSize) {
  return PackCodes(LzwCodes(pixels, minCodeSize), minCodeSize);
}

struct TImageOptions {
  std::vector<uint32_t> LocalTable;  // empty: the global table
  bool Interlaced = false;
  int MinCodeSize = 2;
  // Replaces the encoded data when set (for damaged streams).
  std::vector<uint8_t> Data;
  bool HasData = false;
};

class TGifBuilder {
 public:
  std::vector<uint8_t> Bytes;

  TGifBuilder& Header(int width, int height, const std::vector<uint32_t>& global, const std::string& version = "GIF89a") {
    Raw(version);
    Word(width);
    Word(height);
    Bytes.push_back(global.empty() ? 0 : uint8_t(0x80 | 0x70 | TableBits(global)));
    Bytes.push_back(0);  // background index
    Bytes.push_back(0);  // aspect ratio
    Table(global);
    return *this;
  }

  // Graphic control: transparent < 0 for none.
  TGifBuilder& Control(int disposal, int delay, int transparent = -1) {
    Bytes.insert(Bytes.end(), {0x21, 0xF9, 4});
    Bytes.push_back(uint8_t((disposal & 7) << 2 | (transparent >= 0 ? 1 : 0)));
    Word(delay);
    Bytes.push_back(uint8_t(transparent >= 0 ? transparent : 0));
    Bytes.push_back(0);
    return *this;
  }

  TGifBuilder& Netscape(int loops, int firstBlockSize = 3) {
    Bytes.insert(Bytes.end(), {0x21, 0xFF, 11});
    Raw("NETSCAPE2.0");
    Bytes.push_back(uint8_t(firstBlockSize));
    Bytes.push_back(1);
    Word(loops);
    for (int i = 3; i < firstBlockSize; ++i) Bytes.push_back(0);
    Bytes.push_back(0);
    return *this;
  }

  TGifBuilder& Comment(const std::string& text) {
    Bytes.insert(Bytes.end(), {0x21, 0xFE});
    SubBlocks(std::vector<uint8_t>(text.begin(), text.end()));
    return *this;
  }

  // `pixels` row by row in natural order; interlacing reorders the rows
  // before encoding. With HasData the data is written as given.
  TGifBuilder& Image(int left, int top, int width, int height, const std::vector<uint8_t>& pixels,
                     const TImageOptions& o = {}) {
    Bytes.push_back(0x2C);
    Word(left);
    Word(top);
    Word(width);
    Word(height);
    uint8_t packed = o.Interlaced ? 0x40 : 0;
    if (!o.LocalTable.empty()) packed |= uint8_t(0x80 | TableBits(o.LocalTable));
    Bytes.push_back(packed);
    Table(o.LocalTable);
    Bytes.push_back(uint8_t(o.MinCodeSize));
    if (o.HasData) {
      SubBlocks(o.Data);  // given as stored: no reordering, whatever `pixels` holds
      return *this;
    }
    std::vector<uint8_t> ordered = pixels;
    if (o.Interlaced && width > 0) {
      ordered.clear();
      for (int y : InterlaceOrder(height))
        ordered.insert(ordered.end(), pixels.begin() + y * width, pixels.begin() + (y + 1) * width);
    }
    SubBlocks(LzwEncode(ordered, o.MinCodeSize));
    return *this;
  }

  TGifBuilder& Trailer() {
    Bytes.push_back(0x3B);
    return *this;
  }

  TGifBuilder& Raw(const std::string& s) {
    Bytes.insert(Bytes.end(), s.begin(), s.end());
    return *this;
  }
  TGifBuilder& Word(int v) {
    Bytes.push_back(uint8_t(v));
    Bytes.push_back(uint8_t(v >> 8));
    return *this;
  }
  TGifBuilder& SubBlocks(const std::vector<uint8_t>& data) {
    for (size_t i = 0; i < data.size(); i += 255) {
      const size_t n = std::min<size_t>(255, data.size() - i);
      Bytes.push_back(uint8_t(n));
      Bytes.insert(Bytes.end(), data.begin() + long(i), data.begin() + long(i + n));
    }
    Bytes.push_back(0);
    return *this;
  }

 private:
  // The size field of a table: 2^(bits + 1) entries hold it.
  static int TableBits(const std::vector<uint32_t>& t) {
    int bits = 0;
    while ((2u << bits) < t.size()) ++bits;
    return bits;
  }
  void Table(const std::vector<uint32_t>& t) {
    if (t.empty()) return;
    const size_t n = size_t(2) << TableBits(t);
    for (size_t i = 0; i < n; ++i) {
      const uint32_t c = i < t.size() ? t[i] : 0;
      Bytes.push_back(uint8_t(c >> 16));
      Bytes.push_back(uint8_t(c >> 8));
      Bytes.push_back(uint8_t(c));
    }
  }
};

}  // namespace giftest
