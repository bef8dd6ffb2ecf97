// Decoding a 1000 x 1000 photo-like picture from memory: JPEG and PNG
// (smooth shading with fine noise, so neither compresses trivially). The
// files are made once with the encoders.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/jpeg_reader.h"
#include "platform/png_reader.h"

using namespace plat;

namespace {

// Used both for the picture's side and for the row stride of 3 * kSide bytes that both encoders
// read.
constexpr int kSide = 1000;

// RGB rows of a shaded picture with a little noise in every pixel.
std::vector<uint8_t> Photo() {
  // Interleaved RGB, row after row: pixel (x, y) starts at (y * kSide + x) * 3.
  std::vector<uint8_t> rgb(size_t(kSide) * kSide * 3);
  uint32_t seed = 12345;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // A fixed-seed linear congruential step, so every run makes the same picture.
      seed = seed * 1664525u + 1013904223u;
      // The top four bits give 0..15, and subtracting 8 turns this into -8..7.
      const int noise = int(seed >> 28) - 8;
      const double fx = x / double(kSide), fy = y / double(kSide);
      const int base[3] = {int(128 + 100 * std::sin(6 * fx + 2 * fy)), int(128 + 90 * std::cos(5 * fy - 3 * fx)),
                           int(120 + 80 * std::sin(9 * fx * fy))};
      for (int c = 0; c < 3; ++c)
        rgb[(size_t(y) * kSide + x) * 3 + c] = uint8_t(std::clamp(base[c] + noise, 0, 255));
    }
  return rgb;
}

// Compresses to a memory buffer that libjpeg allocates. The bytes are copied into the vector and
// the buffer is released with free.
std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& rgb) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = c.image_height = kSide;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // Must come after in_color_space is set, since libjpeg chooses its defaults from the colour
  // space.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  jpeg_start_compress(&c, TRUE);
  // next_scanline advances by one for each row written, so the loop ends after kSide rows.
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(c.next_scanline) * kSide * 3);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// libpng's write callback: the I/O pointer is the vector given to png_set_write_fn, and each chunk
// is appended to it.
void Append(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
// Output goes to memory, so there is nothing to flush.
void NoFlush(png_structp) {}

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append, NoFlush);
  // 8 bits per channel, RGB, not interlaced.
  png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kSide; ++y) png_write_row(png, const_cast<png_bytep>(rgb.data() + size_t(y) * kSide * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void BM_DecodeJpeg1000(benchmark::State& state) {
  // The file is made once, before the loop, so only decoding is timed.
  const std::vector<uint8_t> file = EncodeJpeg(Photo());
  for (auto _ : state) {
    auto bitmap = DecodeJpeg(file);
    if (!bitmap) state.SkipWithError("decoding failed");
    benchmark::DoNotOptimize(bitmap.get());
  }
  // File size in KB. For example, 153600 bytes reports as 150.
  state.counters["file_kb"] = double(file.size()) / 1024;
}
BENCHMARK(BM_DecodeJpeg1000)->Unit(benchmark::kMillisecond);

void BM_DecodePng1000(benchmark::State& state) {
  const std::vector<uint8_t> file = EncodePng(Photo());
  for (auto _ : state) {
    TDecodedPng png = DecodePng(file);
    if (!png.Bitmap) state.SkipWithError("decoding failed");
    benchmark::DoNotOptimize(png.Bitmap.get());
  }
  state.counters["file_kb"] = double(file.size()) / 1024;
}
BENCHMARK(BM_DecodePng1000)->Unit(benchmark::kMillisecond);

}  // namespace
