#include "platform/png_reader.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/errors.h"

namespace plat {

namespace {

constexpr size_t kSignatureSize = 8;
// Deflate expands at most about 1032 times; a little more for the stream's own framing.
constexpr uint64_t kMaxInflateRatio = 1100;
// Ancillary chunks (profiles, texts) larger than this are refused by libpng.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool IsType(const uint8_t* p, const char* type) { return std::memcmp(p, type, 4) == 0; }

// Walks the chunks up to the end of the image data, before libpng sees
// anything, and refuses what must not reach the decoder or the allocator:
// a missing or oversized header, a palette of more than 256 entries, a
// transparency table longer than the palette, and image data too short to
// inflate to the picture it claims (a tiny file must not make us allocate
// a huge bitmap only to find the data missing).
bool ScanChunks(std::span<const uint8_t> bytes) {
  const uint8_t* d = bytes.data();
  const size_t size = bytes.size();
  if (size < kSignatureSize + 8 + 13 || png_sig_cmp(d, 0, kSignatureSize) != 0) return false;
  if (Be32(d + 8) != 13 || !IsType(d + 12, "IHDR")) return false;
  const uint8_t* ihdr = d + 16;
  const uint32_t width = Be32(ihdr), height = Be32(ihdr + 4);
  const int bitDepth = ihdr[8], colourType = ihdr[9];
  if (width == 0 || height == 0 || !IsPictureSizeAllowed(width, height)) return false;
  int channels;
  switch (colourType) {
    case 0: case 3: channels = 1; break;
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return false;
  }
  int64_t paletteEntries = -1;
  uint64_t imageBytes = 0;
  bool inImage = false;
  size_t pos = kSignatureSize;
  while (size - pos >= 8) {
    const uint32_t length = Be32(d + pos);
    const uint8_t* type = d + pos + 4;
    if (length > 0x7FFFFFFFu) return false;
    const size_t available = size - pos - 8;
    if (IsType(type, "IDAT")) {
      inImage = true;
      imageBytes += std::min<size_t>(length, available);
    } else if (inImage) {
      break;
    } else if (IsType(type, "PLTE")) {
      if (length > 3 * 256 || length % 3 != 0) return false;
      paletteEntries = length / 3;
    } else if (IsType(type, "tRNS") && colourType == 3) {
      if (paletteEntries < 0 || length > paletteEntries) return false;
    }
    if (available < size_t(length) + 4) break;  // cut short: libpng reports it
    pos += 8 + size_t(length) + 4;
  }
  // The rows hold at least width x height x bits of pixel data.
  const uint64_t leastRaw = uint64_t(width) * height * uint64_t(channels * bitDepth) / 8;
  return leastRaw <= (imageBytes + 16) * kMaxInflateRatio;
}

struct TSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadFromSpan(png_structp png, png_bytep out, size_t n) {
  auto* src = static_cast<TSource*>(png_get_io_ptr(png));
  if (n > src->size - src->pos) png_error(png, "truncated");
  std::memcpy(out, src->data + src->pos, n);
  src->pos += n;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// The two functions below hold the setjmp: only plain values live in their
// frames, so the longjmp of a libpng error skips no destructor.

// Reads the chunks before the image and sets the output: B, G, R, A (the
// alpha image's 0xAARRGGBB words, still straight) when the picture has
// alpha or a transparent colour, else B, G, R, 0 (the bitmap's own
// 0x00RRGGBB words).
bool ReadHeader(png_structp png, png_infop info, bool* alpha) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const int colourType = png_get_color_type(png, info);
  *alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);  // palette to RGB, 1, 2 and 4-bit grey to 8 bits, tRNS to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (!*alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

bool ReadImage(png_structp png, png_bytep* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);  // a file cut after its image data is still cut
  return true;
}

struct TPngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  TPngReader() {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png) info = png_create_info_struct(png);
  }
  ~TPngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
  TPngReader(const TPngReader&) = delete;
  TPngReader& operator=(const TPngReader&) = delete;
};

}  // namespace

TDecodedPng DecodePng(std::span<const uint8_t> bytes) {
  if (!ScanChunks(bytes)) return {};
  TPngReader reader;
  if (!reader.info) return {};
  png_structp png = reader.png;
  TSource source{bytes.data(), bytes.size(), 0};
  png_set_read_fn(png, &source, ReadFromSpan);
  png_set_user_limits(png, kMaxBitmapSide, kMaxBitmapSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);

  bool alpha = false;
  if (!ReadHeader(png, reader.info, &alpha)) return {};
  const png_uint_32 width = png_get_image_width(png, reader.info);
  const png_uint_32 height = png_get_image_height(png, reader.info);
  if (!IsPictureSizeAllowed(width, height) || png_get_rowbytes(png, reader.info) != size_t(width) * 4) return {};

  TDecodedPng result;
  try {
    std::vector<png_bytep> rows(height);
    if (alpha) {
      // Straight into the image's own words, premultiplied afterwards: no
      // second buffer of the picture's size.
      auto image = std::make_unique<TArgbImage>(int(width), int(height));
      for (size_t y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(image->Row(int(y)));
      if (!ReadImage(png, rows.data())) return {};
      image->PremultiplyInPlace();
      result.Argb = std::move(image);
    } else {
      auto bitmap = std::make_unique<TBitmap>(int(width), int(height));
      for (size_t y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(bitmap->Row32(int(y)));
      if (!ReadImage(png, rows.data())) return {};
      result.Bitmap = std::move(bitmap);
    }
  } catch (const EOutOfResources&) {
    return {};  // the sizes were checked: only memory can be short here
  }
  return result;
}

}  // namespace plat
