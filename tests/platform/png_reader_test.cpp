// PNG pictures made in memory with libpng's writer (every colour type and
// bit depth, with and without tRNS, interlaced) decoded to exact pixels,
// and hand-made chunk streams the decoder must refuse.
#include "platform/png_reader.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/png_chunks.h"

using namespace plat;

namespace {

using png_chunks::Chunk;
using png_chunks::Crc32;
using png_chunks::PutBe32;
using png_chunks::TBytes;

// A picture as samples: `channels` values a pixel, each below 2^depth.
struct TPngSpec {
  std::string name{};
  int width{};
  int height{};
  int colourType{};
  int depth{};
  bool interlace = false;
  std::vector<png_color> palette{};
  std::vector<uint8_t> paletteAlpha{};  // tRNS of a palette picture
  bool keyColour = false;             // tRNS of a grey or RGB picture: `key`
  png_color_16 key{};
};

int Channels(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

// The sample of channel c at (x, y): varied, and below 2^depth (below the
// palette size for palette pictures); 16-bit samples are multiples of 257,
// whose 8-bit value is exact. Alpha samples take 0, full and a middle
// value in turn so every kind of pixel appears.
uint32_t Sample(const TPngSpec& s, int x, int y, int c) {
  const bool wide = s.depth == 16;
  const uint32_t max = s.colourType == PNG_COLOR_TYPE_PALETTE ? uint32_t(s.palette.size()) - 1
                       : wide                                 ? 255
                                                              : (1u << s.depth) - 1;
  const uint32_t scale = wide ? 257 : 1;
  const bool alpha = (s.colourType & PNG_COLOR_MASK_ALPHA) && c == Channels(s.colourType) - 1;
  if (alpha) {
    const uint32_t a[] = {0, max, max / 2 + 1, max};
    return a[(x + y) % 4] * scale;
  }
  return uint32_t(x * 7 + y * 13 + c * 5) % (max + 1) * scale;
}

struct TSink {
  TBytes* out;
};

void WriteToVector(png_structp png, png_bytep data, size_t n) {
  auto* sink = static_cast<TSink*>(png_get_io_ptr(png));
  sink->out->insert(sink->out->end(), data, data + n);
}
void FlushNothing(png_structp) {}

// The setjmp frame holds plain values only.
bool WriteRows(png_structp png, png_infop info, png_bytep* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

TBytes MakePng(const TPngSpec& s) {
  TBytes out;
  TSink sink{&out};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &sink, WriteToVector, FlushNothing);
  png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.depth, s.colourType,
               s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
  if (!s.paletteAlpha.empty()) png_set_tRNS(png, info, s.paletteAlpha.data(), int(s.paletteAlpha.size()), nullptr);
  if (s.keyColour) png_set_tRNS(png, info, nullptr, 0, &s.key);
  // Rows packed as the format wants: samples below 8 bits from the high
  // bit down, 16-bit samples big-endian.
  const int channels = Channels(s.colourType);
  const size_t rowBytes = (size_t(s.width) * channels * s.depth + 7) / 8;
  std::vector<uint8_t> pixels(rowBytes * s.height);
  std::vector<png_bytep> rows(s.height);
  for (int y = 0; y < s.height; ++y) {
    uint8_t* row = pixels.data() + size_t(y) * rowBytes;
    rows[y] = row;
    size_t bit = 0;
    for (int x = 0; x < s.width; ++x)
      for (int c = 0; c < channels; ++c, bit += s.depth) {
        const uint32_t v = Sample(s, x, y, c);
        if (s.depth == 16) {
          row[bit / 8] = uint8_t(v >> 8), row[bit / 8 + 1] = uint8_t(v);
        } else {
          row[bit / 8] |= uint8_t(v << (8 - s.depth - bit % 8));
        }
      }
  }
  const bool ok = WriteRows(png, info, rows.data());
  png_destroy_write_struct(&png, &info);
  EXPECT_TRUE(ok) << s.name;
  return out;
}

std::vector<png_color> Palette(int n) {
  std::vector<png_color> p;
  for (int i = 0; i < n; ++i) p.push_back({uint8_t(i * 37 + 1), uint8_t(255 - i * 11), uint8_t(i * 5)});
  return p;
}

// The expected straight colour: low depths scale to 8 bits exactly
// (1 bit: x255, 2 bits: x85, 4 bits: x17), 16 bits keep their high byte
// rounded (v * 255 / 65535).
TArgb Expected(const TPngSpec& s, int x, int y) {
  auto to8 = [&](uint32_t v) {
    const uint32_t max = (1u << s.depth) - 1;
    return uint8_t((v * 255 + max / 2) / max);
  };
  TArgb px{255, 0, 0, 0};
  switch (s.colourType) {
    case PNG_COLOR_TYPE_PALETTE: {
      const uint32_t i = Sample(s, x, y, 0);
      px = {i < s.paletteAlpha.size() ? s.paletteAlpha[i] : uint8_t(255), s.palette[i].red, s.palette[i].green,
            s.palette[i].blue};
      break;
    }
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_GRAY_ALPHA: {
      const uint32_t v = Sample(s, x, y, 0);
      px.r = px.g = px.b = to8(v);
      if (s.colourType == PNG_COLOR_TYPE_GRAY_ALPHA) px.a = to8(Sample(s, x, y, 1));
      if (s.keyColour && v == s.key.gray) px.a = 0;
      break;
    }
    default: {
      const uint32_t r = Sample(s, x, y, 0), g = Sample(s, x, y, 1), b = Sample(s, x, y, 2);
      px.r = to8(r), px.g = to8(g), px.b = to8(b);
      if (s.colourType == PNG_COLOR_TYPE_RGB_ALPHA) px.a = to8(Sample(s, x, y, 3));
      if (s.keyColour && r == s.key.red && g == s.key.green && b == s.key.blue) px.a = 0;
      break;
    }
  }
  return px;
}

std::vector<TPngSpec> Specs() {
  std::vector<TPngSpec> specs;
  for (int depth : {1, 2, 4, 8, 16}) specs.push_back({"grey" + std::to_string(depth), 7, 3, PNG_COLOR_TYPE_GRAY, depth});
  for (int depth : {8, 16}) {
    specs.push_back({"rgb" + std::to_string(depth), 5, 3, PNG_COLOR_TYPE_RGB, depth});
    specs.push_back({"grey_alpha" + std::to_string(depth), 5, 3, PNG_COLOR_TYPE_GRAY_ALPHA, depth});
    specs.push_back({"rgba" + std::to_string(depth), 5, 3, PNG_COLOR_TYPE_RGB_ALPHA, depth});
  }
  for (int depth : {1, 2, 4, 8})
    specs.push_back({"palette" + std::to_string(depth), 6, 3, PNG_COLOR_TYPE_PALETTE, depth, false,
                     Palette(std::min(1 << depth, 200))});
  // tRNS: a partial palette alpha table, and key colours of grey and RGB
  // pictures (Sample(0, 0) is 0 for every channel, so the key occurs).
  specs.push_back({"palette4_trns", 6, 3, PNG_COLOR_TYPE_PALETTE, 4, false, Palette(16), {0, 128, 255, 40}});
  specs.push_back({"palette1_trns", 9, 2, PNG_COLOR_TYPE_PALETTE, 1, false, Palette(2), {0}});
  {
    TPngSpec s{"grey4_key", 7, 3, PNG_COLOR_TYPE_GRAY, 4};
    s.keyColour = true, s.key.gray = 0;
    specs.push_back(s);
    s = {"grey16_key", 7, 3, PNG_COLOR_TYPE_GRAY, 16};
    s.keyColour = true, s.key.gray = 13 * 257;  // the sample at (0, 1)
    specs.push_back(s);
    s = {"rgb8_key", 5, 3, PNG_COLOR_TYPE_RGB, 8};
    s.keyColour = true, s.key.red = 0, s.key.green = 5, s.key.blue = 10;
    specs.push_back(s);
  }
  // Interlaced, odd sizes so each of the seven passes has pixels, and a
  // picture smaller than the passes' starting rows.
  specs.push_back({"rgb8_interlaced", 9, 9, PNG_COLOR_TYPE_RGB, 8, true});
  specs.push_back({"palette2_interlaced", 11, 5, PNG_COLOR_TYPE_PALETTE, 2, true, Palette(4)});
  specs.push_back({"rgba16_interlaced", 10, 7, PNG_COLOR_TYPE_RGB_ALPHA, 16, true});
  specs.push_back({"grey1_interlaced_tiny", 3, 2, PNG_COLOR_TYPE_GRAY, 1, true});
  return specs;
}

bool HasAlpha(const TPngSpec& s) {
  return (s.colourType & PNG_COLOR_MASK_ALPHA) || !s.paletteAlpha.empty() || s.keyColour;
}

TEST(PngReader, DecodesEveryColourTypeAndDepth) {
  for (const TPngSpec& s : Specs()) {
    SCOPED_TRACE(s.name);
    const TBytes bytes = MakePng(s);
    const TDecodedPng png = DecodePng(bytes);
    if (HasAlpha(s)) {
      ASSERT_NE(png.Argb, nullptr);
      EXPECT_EQ(png.Bitmap, nullptr);
      ASSERT_EQ(png.Argb->Width(), s.width);
      ASSERT_EQ(png.Argb->Height(), s.height);
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
          const TArgb want = Expected(s, x, y), got = png.Argb->GetPixel(x, y);
          ASSERT_EQ(got.a, want.a) << x << "," << y;
          if (want.a == 0) continue;  // a transparent pixel keeps no colour
          // Stored premultiplied: the colour comes back within 255 / alpha.
          const int tolerance = 255 / want.a + 1;
          EXPECT_NEAR(got.r, want.r, tolerance) << x << "," << y;
          EXPECT_NEAR(got.g, want.g, tolerance) << x << "," << y;
          EXPECT_NEAR(got.b, want.b, tolerance) << x << "," << y;
        }
    } else {
      ASSERT_NE(png.Bitmap, nullptr);
      EXPECT_EQ(png.Argb, nullptr);
      ASSERT_EQ(png.Bitmap->Width(), s.width);
      ASSERT_EQ(png.Bitmap->Height(), s.height);
      ASSERT_FALSE(png.Bitmap->Monochrome());
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
          const TArgb want = Expected(s, x, y);
          EXPECT_EQ(png.Bitmap->Row32(y)[x], uint32_t(want.r) << 16 | uint32_t(want.g) << 8 | want.b)
              << x << "," << y;
        }
    }
  }
}

bool Empty(const TDecodedPng& png) { return !png.Argb && !png.Bitmap; }

TEST(PngReader, RefusesEveryTruncation) {
  for (const TPngSpec& s : {TPngSpec{"rgb", 4, 3, PNG_COLOR_TYPE_RGB, 8},
                            TPngSpec{"palette_trns", 4, 2, PNG_COLOR_TYPE_PALETTE, 2, true, Palette(4), {0, 9}}}) {
    SCOPED_TRACE(s.name);
    const TBytes bytes = MakePng(s);
    ASSERT_FALSE(Empty(DecodePng(bytes)));
    for (size_t n = 0; n < bytes.size(); ++n) EXPECT_TRUE(Empty(DecodePng(std::span(bytes.data(), n)))) << n;
  }
}

TEST(PngReader, RefusesTinyStreams) {
  const TBytes streams[] = {{}, {0x89}, {0x89, 'P'}, {0x89, 'P', 'N'}, {0x89, 'P', 'N', 'G'}};
  for (const TBytes& s : streams) EXPECT_TRUE(Empty(DecodePng(s))) << s.size();
}


TBytes Signature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

TBytes Ihdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType) {
  TBytes d;
  PutBe32(d, width);
  PutBe32(d, height);
  d.insert(d.end(), {depth, colourType, 0, 0, 0});
  return d;
}

// One row of one palette pixel, index 0, in a stored deflate block.
TBytes OnePixelIdat() {
  const TBytes raw = {0, 0};
  TBytes z = {0x78, 0x01, 0x01, 2, 0, 0xFD, 0xFF, 0, 0};
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  PutBe32(z, b << 16 | a);
  return z;
}

TBytes PalettePng(size_t paletteEntries, const TBytes* trns, bool trnsFirst = false) {
  TBytes png = Signature();
  Chunk(png, "IHDR", Ihdr(1, 1, 8, 3));
  if (trns && trnsFirst) Chunk(png, "tRNS", *trns);
  Chunk(png, "PLTE", TBytes(paletteEntries * 3, 0x40));
  if (trns && !trnsFirst) Chunk(png, "tRNS", *trns);
  Chunk(png, "IDAT", OnePixelIdat());
  Chunk(png, "IEND", {});
  return png;
}

TEST(PngReader, HandMadeStreamDecodes) {
  // The base of the hostile cases below is itself sound.
  const TBytes trns = {0x80};
  const TDecodedPng png = DecodePng(PalettePng(2, &trns));
  ASSERT_NE(png.Argb, nullptr);
  EXPECT_EQ(png.Argb->GetPixel(0, 0).a, 0x80);
  EXPECT_NE(DecodePng(PalettePng(256, nullptr)).Bitmap, nullptr);
}

TEST(PngReader, RefusesHostileChunks) {
  const TBytes trns3 = {0, 0, 0};
  const TBytes trns257(257, 0);
  struct TCase {
    const char* name;
    TBytes bytes;
  };
  std::vector<TCase> cases = {
      {"palette_of_300", PalettePng(300, nullptr)},
      {"palette_of_257", PalettePng(257, nullptr)},
      {"trns_longer_than_palette", PalettePng(2, &trns3)},
      {"trns_of_257", PalettePng(256, &trns257)},
      {"trns_before_palette", PalettePng(2, &trns3, true)},
  };
  {
    // A suggested palette of 300 entries in an RGB picture.
    TBytes png = Signature();
    Chunk(png, "IHDR", Ihdr(1, 1, 8, 2));
    Chunk(png, "PLTE", TBytes(900, 1));
    Chunk(png, "IDAT", OnePixelIdat());
    Chunk(png, "IEND", {});
    cases.push_back({"rgb_palette_of_300", png});
  }
  // Sizes past the bitmap limits, and a legal size whose data is far too
  // short to hold it: all refused before the picture is allocated.
  for (auto [w, h] : {std::pair<uint32_t, uint32_t>{65535, 65535}, {0x7FFFFFFF, 1}, {0, 1}, {1, 0}, {16384, 16384}}) {
    TBytes png = Signature();
    Chunk(png, "IHDR", Ihdr(w, h, 8, 6));
    Chunk(png, "IDAT", OnePixelIdat());
    Chunk(png, "IEND", {});
    cases.push_back({"size", png});
  }
  {
    TBytes png = PalettePng(2, nullptr);
    // The IDAT chunk starts after signature (8), IHDR (25) and PLTE (18).
    const size_t idat = 8 + 25 + 18;
    TBytes bad = png;
    bad[idat + 8 + 8] ^= 0x01;  // the pixel's index, the chunk's CRC left as it was
    cases.push_back({"idat_crc", bad});
    bad = png;
    bad[idat + 8 + 2] = 0x07;  // an invalid deflate block type
    const uint32_t crc = Crc32(bad.data() + idat + 4, 4 + 13);  // type and data
    for (int i = 0; i < 4; ++i) bad[idat + 8 + 13 + i] = uint8_t(crc >> (24 - 8 * i));
    cases.push_back({"idat_corrupt_deflate", bad});
    bad = png;
    bad[8 + 8 + 9] = 5;  // colour type 5 does not exist (IHDR's CRC is now wrong as well)
    cases.push_back({"bad_colour_type", bad});
  }
  for (const TCase& c : cases) EXPECT_TRUE(Empty(DecodePng(c.bytes))) << c.name;
}

}  // namespace
