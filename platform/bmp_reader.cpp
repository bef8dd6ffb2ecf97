#include "platform/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>

#include "platform/errors.h"

namespace plat {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// One colour channel of a 16- or 32-bit pixel, given by its bit mask.
struct TChannel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;  // the largest value of the channel, 0 when it is absent

  // False for a mask whose bits are not one contiguous run.
  bool Set(uint32_t m) {
    mask = m;
    if (m == 0) return true;
    shift = std::countr_zero(m);
    max = m >> shift;
    return (max & (max + 1)) == 0;
  }
  // The channel scaled to 0..255, rounded.
  uint32_t Get(uint32_t pixel) const {
    if (max == 0) return 0;
    const uint64_t v = (pixel & mask) >> shift;
    return uint32_t((v * 255 + max / 2) / max);
  }
};

struct TLayout {
  int64_t width = 0;
  int64_t height = 0;  // always positive here
  bool topDown = false;
  int bits = 0;
  uint32_t compression = BI_RGB;
  std::array<TChannel, 3> channels;  // red, green, blue for 16 and 32 bits
  std::array<uint32_t, 256> palette{};  // pixels 0x00RRGGBB; entries past the table stay black
  int paletteCount = 0;
  size_t pixelOffset = 0;
};

uint32_t Pixel(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

// Reads and checks every header field; false for anything we do not take.
bool ReadLayout(std::span<const uint8_t> bytes, TLayout& out) {
  const size_t size = bytes.size();
  const uint8_t* d = bytes.data();
  if (size < kFileHeaderSize + 4 || d[0] != 'B' || d[1] != 'M') return false;
  const uint32_t offBits = Le32(d + 10);
  const uint32_t headerSize = Le32(d + 14);
  const bool core = headerSize == kCoreHeaderSize;
  // The known headers: core, info, info with masks (52, 56), V4 and V5.
  if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
    return false;
  if (size - kFileHeaderSize < headerSize) return false;
  const uint8_t* h = d + kFileHeaderSize;
  size_t tableStart = kFileHeaderSize + headerSize;
  uint32_t planes, clrUsed = 0;
  if (core) {
    out.width = Le16(h + 4);
    out.height = Le16(h + 6);
    planes = Le16(h + 8);
    out.bits = Le16(h + 10);
  } else {
    out.width = int32_t(Le32(h + 4));
    out.height = int32_t(Le32(h + 8));
    planes = Le16(h + 12);
    out.bits = Le16(h + 14);
    out.compression = Le32(h + 16);
    clrUsed = Le32(h + 32);
  }
  if (planes != 1) return false;
  if (out.height < 0) {
    out.topDown = true;
    out.height = -out.height;  // 64 bits: INT32_MIN is fine
  }
  if (out.width <= 0 || out.height <= 0 || !IsPictureSizeAllowed(out.width, out.height)) return false;

  switch (out.compression) {
    case BI_RGB:
      if (core ? (out.bits != 1 && out.bits != 4 && out.bits != 8 && out.bits != 24)
               : (out.bits != 1 && out.bits != 4 && out.bits != 8 && out.bits != 16 && out.bits != 24 &&
                  out.bits != 32))
        return false;
      break;
    case BI_RLE8:
    case BI_RLE4:
      if (out.bits != (out.compression == BI_RLE8 ? 8 : 4) || out.topDown) return false;
      break;
    case BI_BITFIELDS:
      if (out.bits != 16 && out.bits != 32) return false;
      break;
    default:
      return false;
  }

  if (out.bits == 16 || out.bits == 32) {
    uint32_t masks[3];
    if (out.compression == BI_BITFIELDS) {
      // Inside the larger headers; after the 40-byte one.
      const size_t at = kFileHeaderSize + kInfoHeaderSize;
      if (headerSize == kInfoHeaderSize) {
        if (size - tableStart < 12) return false;
        tableStart += 12;
      }
      for (int i = 0; i < 3; ++i) masks[i] = Le32(d + at + 4 * i);
      if (out.bits == 16 && ((masks[0] | masks[1] | masks[2]) >> 16) != 0) return false;
      if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2])) return false;
    } else if (out.bits == 16) {
      masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else {
      masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    }
    for (int i = 0; i < 3; ++i)
      if (!out.channels[i].Set(masks[i])) return false;
  }

  if (offBits < tableStart || offBits > size) return false;
  out.pixelOffset = offBits;

  if (out.bits <= 8) {
    const uint32_t full = 1u << out.bits;
    if (clrUsed > full) return false;
    const size_t entrySize = core ? 3 : 4;
    // A table may be shorter than the depth allows; it ends where the pixels begin.
    const size_t count = std::min<size_t>(clrUsed ? clrUsed : full, (offBits - tableStart) / entrySize);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = d + tableStart + i * entrySize;
      out.palette[i] = Pixel(e[2], e[1], e[0]);
    }
    out.paletteCount = int(count);
  }
  // Uncompressed pixels must all be there (64 bits: the row size times the height can pass 2^32).
  if (out.compression != BI_RLE8 && out.compression != BI_RLE4) {
    const uint64_t rowBytes = (uint64_t(out.width) * uint64_t(out.bits) + 31) / 32 * 4;
    if (rowBytes * uint64_t(out.height) > size - offBits) return false;
  }
  return true;
}

// Rows of uncompressed pixels, all present (checked with the headers).
void ReadRows(std::span<const uint8_t> bytes, const TLayout& l, TBitmap& bmp) {
  const size_t rowBytes = (size_t(l.width) * size_t(l.bits) + 31) / 32 * 4;
  const int w = int(l.width), h = int(l.height);
  for (int r = 0; r < h; ++r) {
    const uint8_t* src = bytes.data() + l.pixelOffset + size_t(r) * rowBytes;
    const int y = l.topDown ? r : h - 1 - r;
    if (bmp.Monochrome()) {
      uint8_t* out = bmp.Row1(y);
      for (int x = 0; x < w; ++x) out[x] = l.palette[(src[x >> 3] >> (7 - (x & 7))) & 1] ? 0xFF : 0;
      continue;
    }
    uint32_t* out = bmp.Row32(y);
    switch (l.bits) {
      case 1:
        for (int x = 0; x < w; ++x) out[x] = l.palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        for (int x = 0; x < w; ++x) out[x] = l.palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
        break;
      case 8:
        for (int x = 0; x < w; ++x) out[x] = l.palette[src[x]];
        break;
      case 16:
        for (int x = 0; x < w; ++x) {
          const uint32_t p = Le16(src + 2 * size_t(x));
          out[x] = Pixel(l.channels[0].Get(p), l.channels[1].Get(p), l.channels[2].Get(p));
        }
        break;
      case 24:
        for (int x = 0; x < w; ++x, src += 3) out[x] = Pixel(src[2], src[1], src[0]);
        break;
      case 32:
        for (int x = 0; x < w; ++x) {
          const uint32_t p = Le32(src + 4 * size_t(x));
          out[x] = Pixel(l.channels[0].Get(p), l.channels[1].Get(p), l.channels[2].Get(p));
        }
        break;
    }
  }
}

// RLE8 and RLE4 pixels (always bottom-up). Pixels the data skips (deltas,
// early ends of lines or of the bitmap) keep colour 0 of the table; runs
// past the right edge are clipped. False when the data ends before the
// end-of-bitmap mark or the last row. Without a bitmap the data is only
// checked, so a cut stream is refused before the bitmap is made.
bool ReadRle(std::span<const uint8_t> bytes, const TLayout& l, TBitmap* bmp) {
  const uint8_t* d = bytes.data() + l.pixelOffset;
  const size_t n = bytes.size() - l.pixelOffset;
  const int64_t w = l.width, h = l.height;
  const bool four = l.compression == BI_RLE4;
  if (bmp)
    for (int y = 0; y < h; ++y) std::fill_n(bmp->Row32(y), w, l.palette[0]);
  int64_t x = 0, y = 0;  // y counts rows from the bottom
  size_t pos = 0;
  auto put = [&](int64_t px, uint32_t index) {
    if (bmp && px < w) bmp->Row32(int(h - 1 - y))[px] = l.palette[index];
  };
  while (y < h) {
    if (n - pos < 2) return false;
    const uint8_t count = d[pos], value = d[pos + 1];
    pos += 2;
    if (count > 0) {  // a run of one colour (RLE4: two colours in turn)
      const int64_t end = std::min<int64_t>(x + count, w);
      for (int64_t i = 0; bmp && x + i < end; ++i) put(x + i, four ? ((i & 1) ? value & 0xF : value >> 4) : value);
      x = std::min<int64_t>(x + count, w);
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0, ++y;
        break;
      case 1:  // end of bitmap
        return true;
      case 2:  // delta: right and up
        if (n - pos < 2) return false;
        x = std::min<int64_t>(x + d[pos], w);
        y += d[pos + 1];
        pos += 2;
        break;
      default: {  // an absolute run of `value` pixels, padded to a 16-bit boundary
        const size_t dataBytes = four ? (size_t(value) + 1) / 2 : value;
        const size_t padded = (dataBytes + 1) & ~size_t{1};
        if (n - pos < padded) return false;
        for (int64_t i = 0; bmp && i < value && x + i < w; ++i)
          put(x + i, four ? ((i & 1) ? d[pos + size_t(i / 2)] & 0xF : d[pos + size_t(i / 2)] >> 4) : d[pos + size_t(i)]);
        x = std::min<int64_t>(x + value, w);
        pos += padded;
        break;
      }
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<TBitmap> ReadBmp(std::span<const uint8_t> bytes) {
  TLayout layout;
  if (!ReadLayout(bytes, layout)) return nullptr;
  const bool rle = layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
  if (rle && !ReadRle(bytes, layout, nullptr)) return nullptr;
  // Two table colours, black and white in either order: a monochrome picture.
  const bool mono = layout.bits == 1 && layout.paletteCount == 2 &&
                    ((layout.palette[0] == 0 && layout.palette[1] == 0xFFFFFF) ||
                     (layout.palette[0] == 0xFFFFFF && layout.palette[1] == 0));
  std::unique_ptr<TBitmap> bmp;
  try {
    bmp = std::make_unique<TBitmap>(int(layout.width), int(layout.height),
                                    mono ? TPixelFormat::pf1bit : TPixelFormat::pf32bit);
  } catch (const EOutOfResources&) {
    return nullptr;  // the sizes were checked: only memory can be short here
  }
  if (rle) {
    ReadRle(bytes, layout, bmp.get());  // checked above: it runs to the end
  } else {
    ReadRows(bytes, layout, *bmp);
  }
  return bmp;
}

}  // namespace plat
