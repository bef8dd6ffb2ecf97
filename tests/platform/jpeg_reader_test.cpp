// JPEG pictures made in memory with libjpeg's compressor (baseline and
// progressive, greyscale, YCbCr, RGB, CMYK and YCCK) decoded to their
// sizes exactly and their flat colours within a few units; and files the
// decoder must refuse.
#include "platform/jpeg_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

using namespace plat;

namespace {

using TBytes = std::vector<uint8_t>;

struct TRgb {
  int r, g, b;
};

struct TJpegSpec {
  std::string name{};
  int width{};
  int height{};
  std::function<TRgb(int, int)> colour{};  // the picture
  J_COLOR_SPACE input = JCS_RGB;         // JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
  J_COLOR_SPACE stored = JCS_UNKNOWN;    // the file's colour space; UNKNOWN: libjpeg's default
  bool progressive = false;
  bool fullChroma = false;  // 1x1 sampling instead of the default 2x2 luma
  bool adobeMarker = true;  // for CMYK: written with the marker, inks inverted as Adobe stores them
  std::vector<jpeg_scan_info> scans{};  // a scan script of our own
};

TBytes MakeJpeg(const TJpegSpec& s) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = JDIMENSION(s.width);
  c.image_height = JDIMENSION(s.height);
  c.in_color_space = s.input;
  c.input_components = s.input == JCS_GRAYSCALE ? 1 : s.input == JCS_CMYK ? 4 : 3;
  jpeg_set_defaults(&c);
  if (s.stored != JCS_UNKNOWN) jpeg_set_colorspace(&c, s.stored);
  c.write_Adobe_marker = c.write_Adobe_marker && s.adobeMarker;
  jpeg_set_quality(&c, 95, TRUE);
  if (s.fullChroma) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
  if (s.progressive) jpeg_simple_progression(&c);
  if (!s.scans.empty()) {
    c.scan_info = s.scans.data();
    c.num_scans = int(s.scans.size());
  }
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(s.width) * size_t(c.input_components));
  while (c.next_scanline < c.image_height) {
    const int y = int(c.next_scanline);
    for (int x = 0; x < s.width; ++x) {
      const TRgb p = s.colour(x, y);
      uint8_t* out = row.data() + size_t(x) * size_t(c.input_components);
      if (s.input == JCS_GRAYSCALE) {
        out[0] = uint8_t(p.r);
      } else if (s.input == JCS_CMYK) {
        // Black ink takes the common part; the rest in coloured inks.
        const int k = 255 - std::max({p.r, p.g, p.b});
        const int scale = 255 - k;
        const int ink[4] = {scale ? (scale - p.r) * 255 / scale : 0, scale ? (scale - p.g) * 255 / scale : 0,
                            scale ? (scale - p.b) * 255 / scale : 0, k};
        for (int i = 0; i < 4; ++i) out[i] = uint8_t(s.adobeMarker ? 255 - ink[i] : ink[i]);
      } else {
        out[0] = uint8_t(p.r), out[1] = uint8_t(p.g), out[2] = uint8_t(p.b);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  TBytes bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// Four flat 16 x 16 quarters: whole blocks of every sampling.
TRgb Quarters(int x, int y) {
  static const TRgb colours[4] = {{200, 40, 40}, {40, 180, 60}, {30, 60, 200}, {128, 128, 128}};
  return colours[(x / 16) % 2 + 2 * ((y / 16) % 2)];
}

TRgb Grey(int x, int) { return x < 8 ? TRgb{50, 50, 50} : TRgb{200, 200, 200}; }

// A progressive script of single-coefficient scans with successive
// approximation: 127 scans per component.
std::vector<jpeg_scan_info> ManyScans(int components) {
  std::vector<jpeg_scan_info> scans;
  for (int c = 0; c < components; ++c) {
    scans.push_back({1, {c}, 0, 0, 0, 0});
    for (int k = 1; k < 64; ++k) scans.push_back({1, {c}, k, k, 0, 1});
    for (int k = 1; k < 64; ++k) scans.push_back({1, {c}, k, k, 1, 0});
  }
  return scans;
}

std::vector<TJpegSpec> Specs() {
  return {
      {"baseline_420", 32, 32, Quarters},
      {"baseline_444", 32, 32, Quarters, JCS_RGB, JCS_UNKNOWN, false, true},
      {"progressive", 32, 32, Quarters, JCS_RGB, JCS_UNKNOWN, true},
      {"progressive_444", 32, 32, Quarters, JCS_RGB, JCS_UNKNOWN, true, true},
      {"odd_size", 37, 21, [](int, int) { return TRgb{90, 160, 220}; }},
      {"odd_size_progressive", 1, 19, [](int, int) { return TRgb{220, 100, 30}; }, JCS_RGB, JCS_UNKNOWN, true},
      {"greyscale", 16, 8, Grey, JCS_GRAYSCALE},
      {"greyscale_progressive", 16, 8, Grey, JCS_GRAYSCALE, JCS_UNKNOWN, true},
      {"rgb_untransformed", 32, 32, Quarters, JCS_RGB, JCS_RGB},
      {"cmyk_adobe", 32, 32, Quarters, JCS_CMYK},
      {"ycck_adobe", 32, 32, Quarters, JCS_CMYK, JCS_YCCK, false, true},
      {"cmyk_plain", 32, 32, Quarters, JCS_CMYK, JCS_CMYK, false, false, false},
      // Many scans, but within what the decoder takes (127 on one component).
      {"many_scans_grey", 16, 8, Grey, JCS_GRAYSCALE, JCS_UNKNOWN, true, false, true, ManyScans(1)},
  };
}

// True when the picture has one colour within 3 pixels of (x, y).
bool Flat(const TJpegSpec& s, int x, int y) {
  const TRgb c = s.colour(x, y);
  for (int v = std::max(0, y - 3); v <= std::min(s.height - 1, y + 3); ++v)
    for (int u = std::max(0, x - 3); u <= std::min(s.width - 1, x + 3); ++u) {
      const TRgb d = s.colour(u, v);
      if (d.r != c.r || d.g != c.g || d.b != c.b) return false;
    }
  return true;
}

TEST(JpegReader, DecodesSizesExactlyAndColoursClosely) {
  for (const TJpegSpec& s : Specs()) {
    SCOPED_TRACE(s.name);
    const TBytes bytes = MakeJpeg(s);
    const auto bmp = DecodeJpeg(bytes);
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(bmp->Width(), s.width);
    ASSERT_EQ(bmp->Height(), s.height);
    ASSERT_FALSE(bmp->Monochrome());
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        if (!Flat(s, x, y)) continue;  // colour edges blur (smoothed chroma)
        const TRgb want = s.colour(x, y);
        const uint32_t got = bmp->Row32(y)[x];
        EXPECT_EQ(got >> 24, 0u);
        EXPECT_NEAR(int(got >> 16 & 0xFF), want.r, 6) << x << "," << y;
        EXPECT_NEAR(int(got >> 8 & 0xFF), s.input == JCS_GRAYSCALE ? want.r : want.g, 6) << x << "," << y;
        EXPECT_NEAR(int(got & 0xFF), s.input == JCS_GRAYSCALE ? want.r : want.b, 6) << x << "," << y;
      }
  }
}

TEST(JpegReader, RefusesTooManyScans) {
  // 381 scans over three components: past the decoder's limit.
  const TJpegSpec s{"many_scans", 16, 16, Quarters, JCS_RGB, JCS_UNKNOWN, true, true, true, ManyScans(3)};
  EXPECT_EQ(DecodeJpeg(MakeJpeg(s)), nullptr);
}

TEST(JpegReader, RefusesEveryTruncation) {
  for (const TJpegSpec& s : {TJpegSpec{"baseline", 16, 16, Quarters},
                             TJpegSpec{"progressive", 16, 16, Quarters, JCS_RGB, JCS_UNKNOWN, true}}) {
    SCOPED_TRACE(s.name);
    const TBytes bytes = MakeJpeg(s);
    ASSERT_NE(DecodeJpeg(bytes), nullptr);
    for (size_t n = 0; n < bytes.size(); ++n) EXPECT_EQ(DecodeJpeg(std::span(bytes.data(), n)), nullptr) << n;
  }
}

TEST(JpegReader, RefusesTinyStreamsAndGarbage) {
  const TBytes streams[] = {{}, {0xFF}, {0xFF, 0xD8}, {0xFF, 0xD8, 0xFF}, {0xFF, 0xD8, 0xFF, 0xD9},
                            {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0x00, 0x12, 0x34, 0xFF, 0xD9},
                            {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}};
  for (const TBytes& s : streams) EXPECT_EQ(DecodeJpeg(s), nullptr) << s.size();
}

// The file with the size in its frame header replaced.
TBytes WithSize(TBytes bytes, int width, int height) {
  for (size_t i = 2; i + 9 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC1 || bytes[i + 1] == 0xC2)) {
      bytes[i + 5] = uint8_t(height >> 8), bytes[i + 6] = uint8_t(height);
      bytes[i + 7] = uint8_t(width >> 8), bytes[i + 8] = uint8_t(width);
      return bytes;
    }
  ADD_FAILURE() << "no frame header";
  return bytes;
}

TEST(JpegReader, RefusesClaimedSizesItCannotHold) {
  const TBytes baseline = MakeJpeg({"baseline", 16, 16, Quarters});
  const TBytes progressive = MakeJpeg({"progressive", 16, 16, Quarters, JCS_RGB, JCS_UNKNOWN, true});
  ASSERT_NE(DecodeJpeg(WithSize(baseline, 16, 16)), nullptr);
  // Past the bitmap limits.
  EXPECT_EQ(DecodeJpeg(WithSize(baseline, 65500, 65500)), nullptr);
  EXPECT_EQ(DecodeJpeg(WithSize(progressive, 65500, 65500)), nullptr);
  // Within them, with data for a tiny fraction of the picture.
  EXPECT_EQ(DecodeJpeg(WithSize(baseline, 16000, 16000)), nullptr);
  EXPECT_EQ(DecodeJpeg(WithSize(progressive, 16000, 16000)), nullptr);
  EXPECT_EQ(DecodeJpeg(WithSize(baseline, 0, 16)), nullptr);
}

}  // namespace
