// BMP files written byte by byte: every depth, both compressions, both row
// orders, the header sizes, colour tables and masks, read back to exact
// pixels; and files the reader must refuse.
#include "platform/bmp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace plat;

namespace {

using TBytes = std::vector<uint8_t>;

void Put16(TBytes& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
void Put32(TBytes& b, uint32_t v) {
  for (int s = 0; s < 32; s += 8) b.push_back(uint8_t(v >> s));
}

// A BMP file as its fields; Build writes it out.
struct TBmpFile {
  uint32_t headerSize = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t planes = 1;
  uint32_t bits = 24;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> palette{};  // 0xRRGGBB
  std::vector<uint32_t> masks{};    // red, green, blue: after a 40-byte header, else inside it
  TBytes pixels{};
  std::optional<uint32_t> offBits{};  // default: right after the colour table
};

TBytes Build(const TBmpFile& f) {
  TBytes b = {'B', 'M'};
  Put32(b, 0);  // file size, patched below
  Put32(b, 0);
  const size_t offAt = b.size();
  Put32(b, 0);
  Put32(b, f.headerSize);
  if (f.headerSize == 12) {
    Put16(b, uint32_t(f.width)), Put16(b, uint32_t(f.height)), Put16(b, f.planes), Put16(b, f.bits);
  } else {
    Put32(b, uint32_t(f.width)), Put32(b, uint32_t(f.height)), Put16(b, f.planes), Put16(b, f.bits);
    Put32(b, f.compression), Put32(b, uint32_t(f.pixels.size())), Put32(b, 2835), Put32(b, 2835);
    Put32(b, f.colorsUsed), Put32(b, 0);
    for (uint32_t m : f.masks) Put32(b, m);
    while (b.size() < 14 + std::min<uint32_t>(f.headerSize, 124)) b.push_back(0);  // a bogus size writes no more
  }
  for (uint32_t c : f.palette) {
    b.push_back(uint8_t(c)), b.push_back(uint8_t(c >> 8)), b.push_back(uint8_t(c >> 16));
    if (f.headerSize != 12) b.push_back(0);
  }
  const uint32_t off = f.offBits.value_or(uint32_t(b.size()));
  for (int i = 0; i < 4; ++i) b[offAt + i] = uint8_t(off >> (8 * i));
  b.insert(b.end(), f.pixels.begin(), f.pixels.end());
  for (int i = 0; i < 4; ++i) b[2 + i] = uint8_t(b.size() >> (8 * i));
  return b;
}

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Sixteen distinct colours for the palette cases.
std::vector<uint32_t> Palette16() {
  std::vector<uint32_t> p;
  for (uint32_t i = 0; i < 16; ++i) p.push_back(i * 0x100000 + (15 - i) * 0x1000 + i * 0x7 + 0x10);
  return p;
}

struct TCase {
  std::string name;
  TBmpFile file;
  int width;
  int height;
  bool mono;
  std::vector<uint32_t> pixels;  // top row first, 0xRRGGBB
};

std::vector<TCase> Cases() {
  const auto pal = Palette16();
  std::vector<TCase> cases;
  // 1 bit, width 3: rows padded to 4 bytes; bottom-up, so the last row comes first.
  cases.push_back({"1bit_colour", {.width = 3, .height = 2, .bits = 1, .palette = {kRed, kBlue},
                                   .pixels = {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}},
                   3, 2, false, {kRed, kBlue, kRed, kBlue, kRed, kBlue}});
  cases.push_back({"1bit_mono", {.width = 3, .height = 2, .bits = 1, .palette = {kBlack, kWhite},
                                 .pixels = {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}},
                   3, 2, true, {kBlack, kWhite, kBlack, kWhite, kBlack, kWhite}});
  cases.push_back({"1bit_mono_inverted_table", {.width = 3, .height = 2, .bits = 1, .palette = {kWhite, kBlack},
                                                .pixels = {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}},
                   3, 2, true, {kWhite, kBlack, kWhite, kBlack, kWhite, kBlack}});
  // One colour in the table: index 1 has none and shows black; not monochrome.
  cases.push_back({"1bit_short_table", {.width = 2, .height = 1, .bits = 1, .colorsUsed = 1, .palette = {kWhite},
                                        .pixels = {0b01000000, 0, 0, 0}},
                   2, 1, false, {kWhite, kBlack}});
  cases.push_back({"1bit_wide_row", {.width = 33, .height = 1, .bits = 1, .palette = {kBlack, kWhite},
                                     .pixels = {0x80, 0, 0, 0x01, 0x80, 0, 0, 0}},
                   33, 1, true, [] {
                     std::vector<uint32_t> row(33, kBlack);
                     row[0] = row[31] = row[32] = kWhite;
                     return row;
                   }()});
  cases.push_back({"4bit", {.width = 3, .height = 2, .bits = 4, .palette = pal,
                            .pixels = {0x01, 0x20, 0, 0, 0xFE, 0xD0, 0, 0}},
                   3, 2, false, {pal[15], pal[14], pal[13], pal[0], pal[1], pal[2]}});
  // Three colours declared; indices past them are black.
  cases.push_back({"4bit_short_table", {.width = 3, .height = 1, .bits = 4, .colorsUsed = 3,
                                        .palette = {kRed, kGreen, kBlue}, .pixels = {0x21, 0x90, 0, 0}},
                   3, 1, false, {kBlue, kGreen, kBlack}});
  cases.push_back({"8bit", {.width = 3, .height = 2, .bits = 8, .palette = pal,
                            .pixels = {1, 2, 3, 0, 15, 14, 13, 0}},
                   3, 2, false, {pal[15], pal[14], pal[13], pal[1], pal[2], pal[3]}});
  cases.push_back({"8bit_short_table", {.width = 2, .height = 1, .bits = 8, .colorsUsed = 2,
                                        .palette = {kRed, kGreen}, .pixels = {1, 200, 0, 0}},
                   2, 1, false, {kGreen, kBlack}});
  // 16 bits, 5-5-5 unless masks say otherwise; 16 of 31 scales to 132 (16*255/31 = 131.6).
  cases.push_back({"16bit_555", {.width = 3, .height = 1, .bits = 16,
                                 .pixels = {0x00, 0x7C, 0xE0, 0x03, 0x10, 0x42, 0, 0}},
                   3, 1, false, {kRed, kGreen, 0x848484}});
  // 5-6-5: green 32 of 63 is 130 (129.5 rounded up).
  cases.push_back({"16bit_565", {.width = 3, .height = 1, .bits = 16, .compression = 3,
                                 .masks = {0xF800, 0x07E0, 0x001F},
                                 .pixels = {0x1F, 0x00, 0xE0, 0x07, 0x10, 0x84, 0, 0}},
                   3, 1, false, {kBlue, kGreen, 0x848284}});
  cases.push_back({"24bit", {.width = 2, .height = 2, .bits = 24,
                             .pixels = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,  //
                                        0xFF, 0x00, 0x00, 0x56, 0x34, 0x12, 0, 0}},
                   2, 2, false, {kBlue, 0x123456, kRed, kGreen}});
  cases.push_back({"24bit_top_down", {.width = 2, .height = -2, .bits = 24,
                                      .pixels = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,  //
                                                 0xFF, 0x00, 0x00, 0x56, 0x34, 0x12, 0, 0}},
                   2, 2, false, {kRed, kGreen, kBlue, 0x123456}});
  cases.push_back({"24bit_v4_header", {.headerSize = 108, .width = 1, .height = 1, .bits = 24,
                                       .pixels = {0x33, 0x22, 0x11, 0}},
                   1, 1, false, {0x112233}});
  // The fourth byte (alpha or padding) is dropped.
  cases.push_back({"32bit", {.width = 2, .height = 1, .bits = 32,
                             .pixels = {0x33, 0x22, 0x11, 0x80, 0xFF, 0xFF, 0xFF, 0x00}},
                   2, 1, false, {0x112233, kWhite}});
  cases.push_back({"32bit_bitfields_v5", {.headerSize = 124, .width = 1, .height = -1, .bits = 32, .compression = 3,
                                          .masks = {0x000000FF, 0x0000FF00, 0x00FF0000},
                                          .pixels = {0x11, 0x22, 0x33, 0x00}},
                   1, 1, false, {0x112233}});
  // Ten bits a channel: 1023 is 255, 512 is 128 (127.6 rounded).
  cases.push_back({"32bit_bitfields_10bit", {.width = 1, .height = 1, .bits = 32, .compression = 3,
                                             .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
                                             .pixels = {0x00, 0x00, 0xF0, 0x3F}},
                   1, 1, false, {kRed}});
  cases.push_back({"32bit_bitfields_half", {.width = 1, .height = 1, .bits = 32, .compression = 3,
                                            .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
                                            .pixels = {0x00, 0x02, 0x08, 0x20}},
                   1, 1, false, {0x808080}});
  cases.push_back({"core_8bit", {.headerSize = 12, .width = 2, .height = 1, .bits = 8,
                                 .palette = std::vector<uint32_t>(pal.begin(), pal.end()),
                                 .pixels = {3, 0, 0, 0}},
                   2, 1, false, {pal[3], pal[0]}});
  cases.push_back({"core_24bit", {.headerSize = 12, .width = 1, .height = 2, .bits = 24,
                                  .pixels = {0x03, 0x02, 0x01, 0, 0x06, 0x05, 0x04, 0}},
                   1, 2, false, {0x040506, 0x010203}});
  // RLE8, bottom row first: 3 of index 1 then end of line (the 4th pixel
  // keeps colour 0); an absolute run of 3 (padded) then 1 of index 1;
  // a delta of one to the right, 2 of index 3, end of bitmap.
  cases.push_back({"rle8", {.width = 4, .height = 3, .bits = 8, .compression = 1,
                            .palette = {kBlack, kRed, kGreen, kBlue, kWhite},
                            .pixels = {3, 1, 0, 0,              //
                                       0, 3, 2, 3, 4, 0, 1, 1, 0, 0,  //
                                       0, 2, 1, 0, 2, 3, 0, 1}},
                   4, 3, false, {kBlack, kBlue, kBlue, kBlack, kGreen, kBlue, kWhite, kRed, kRed, kRed, kRed, kBlack}});
  // A run longer than the row is clipped at the edge.
  cases.push_back({"rle8_clipped_run", {.width = 2, .height = 1, .bits = 8, .compression = 1,
                                        .palette = {kBlack, kRed}, .pixels = {5, 1, 0, 1}},
                   2, 1, false, {kRed, kRed}});
  // RLE4: a run of 5 alternating 1 and 2, end of line; a delta of (2, 1)
  // skips the middle row; an absolute run of 5 nibbles (3 bytes, padded),
  // which the edge clips to 3; end of bitmap.
  cases.push_back({"rle4", {.width = 5, .height = 3, .bits = 4, .compression = 2, .palette = pal,
                            .pixels = {5, 0x12, 0, 0,  //
                                       0, 2, 2, 1,     //
                                       0, 5, 0x34, 0x56, 0x70, 0, 0, 1}},
                   5, 3, false, {pal[0], pal[0], pal[3], pal[4], pal[5],  //
                                 pal[0], pal[0], pal[0], pal[0], pal[0],  //
                                 pal[1], pal[2], pal[1], pal[2], pal[1]}});
  return cases;
}

uint32_t PixelAt(const TBitmap& bmp, int x, int y) {
  if (bmp.Monochrome()) return bmp.Row1(y)[x] ? kWhite : kBlack;
  return bmp.Row32(y)[x] & 0xFFFFFF;
}

TEST(BmpReader, DecodesEachDepthAndCompressionToExactPixels) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const TBytes bytes = Build(c.file);
    const auto bmp = ReadBmp(bytes);
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(bmp->Width(), c.width);
    ASSERT_EQ(bmp->Height(), c.height);
    EXPECT_EQ(bmp->Monochrome(), c.mono);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        EXPECT_EQ(PixelAt(*bmp, x, y), c.pixels[size_t(y) * size_t(c.width) + size_t(x)]) << "at " << x << "," << y;
  }
}

TEST(BmpReader, RefusesEveryTruncation) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const TBytes bytes = Build(c.file);
    for (size_t n = 0; n < bytes.size(); ++n)
      EXPECT_EQ(ReadBmp(std::span(bytes.data(), n)), nullptr) << "length " << n;
  }
}

TEST(BmpReader, RefusesTinyStreams) {
  const TBytes streams[] = {{}, {'B'}, {'B', 'M'}, {'B', 'M', 0}, {'B', 'M', 0, 0}};
  for (const TBytes& s : streams) EXPECT_EQ(ReadBmp(s), nullptr) << s.size();
}

TEST(BmpReader, RefusesInvalidHeaders) {
  const TBmpFile good = {.width = 1, .height = 1, .bits = 24, .pixels = {1, 2, 3, 0}};
  ASSERT_NE(ReadBmp(Build(good)), nullptr);
  struct THostile {
    const char* name;
    TBmpFile file;
  };
  auto with = [&](auto change) {
    TBmpFile f = good;
    change(f);
    return f;
  };
  const THostile cases[] = {
      {"huge_header_size", with([](TBmpFile& f) { f.headerSize = 0xFFFFFFF0; })},
      {"unknown_header_size", with([](TBmpFile& f) { f.headerSize = 64; })},
      {"zero_width", with([](TBmpFile& f) { f.width = 0; })},
      {"negative_width", with([](TBmpFile& f) { f.width = -1; })},
      {"zero_height", with([](TBmpFile& f) { f.height = 0; })},
      {"most_negative_height", with([](TBmpFile& f) { f.height = INT32_MIN; })},
      // Sides within the 32-bit fields whose product passes any bitmap.
      {"overflowing_area", with([](TBmpFile& f) { f.width = 0x7FFFFFFF, f.height = 0x7FFFFFFF; })},
      {"area_past_limit", with([](TBmpFile& f) { f.width = 65536, f.height = 65536; })},
      // A legal size whose rows (3 MB each) are not in the file.
      {"rows_missing", with([](TBmpFile& f) { f.width = 1 << 20, f.height = 256; })},
      {"two_planes", with([](TBmpFile& f) { f.planes = 2; })},
      {"2bit", with([](TBmpFile& f) { f.bits = 2; })},
      {"embedded_jpeg", with([](TBmpFile& f) { f.compression = 4; })},
      {"rle8_24bit", with([](TBmpFile& f) { f.compression = 1; })},
      {"offset_past_end", with([](TBmpFile& f) { f.offBits = 1000; })},
      {"offset_inside_header", with([](TBmpFile& f) { f.offBits = 20; })},
      {"palette_count_too_big",
       with([](TBmpFile& f) { f.bits = 8, f.colorsUsed = 257, f.palette.assign(257, kRed), f.pixels = {0, 0, 0, 0}; })},
      {"1bit_three_colours",
       with([](TBmpFile& f) { f.bits = 1, f.colorsUsed = 3, f.palette.assign(3, kRed), f.pixels = {0, 0, 0, 0}; })},
      {"rle_top_down", with([](TBmpFile& f) {
         f.bits = 8, f.compression = 1, f.height = -1, f.palette = {kRed}, f.pixels = {1, 0, 0, 1};
       })},
      {"rle4_8bit", with([](TBmpFile& f) { f.bits = 8, f.compression = 2, f.palette = {kRed}, f.pixels = {1, 0, 0, 1}; })},
      {"bitfields_24bit", with([](TBmpFile& f) { f.compression = 3, f.masks = {0xFF0000, 0xFF00, 0xFF}; })},
      {"bitfields_overlap", with([](TBmpFile& f) {
         f.bits = 32, f.compression = 3, f.masks = {0xFF0000, 0xFFFF00, 0xFF};
       })},
      {"bitfields_gap", with([](TBmpFile& f) { f.bits = 32, f.compression = 3, f.masks = {0xF0F000, 0xF00, 0xFF}; })},
      {"bitfields_16bit_wide_mask", with([](TBmpFile& f) {
         f.bits = 16, f.compression = 3, f.masks = {0x1F0000, 0x7E0, 0x1F};
       })},
      // Masks promised after the 40-byte header and not there.
      {"bitfields_missing_masks", with([](TBmpFile& f) { f.bits = 32, f.compression = 3, f.pixels = {}; })},
  };
  for (const THostile& h : cases) EXPECT_EQ(ReadBmp(Build(h.file)), nullptr) << h.name;
}

TEST(BmpReader, RefusesRleThatEndsEarly) {
  // Two rows, the data stops after the first end of line: no end of bitmap.
  const TBmpFile f = {.width = 2, .height = 2, .bits = 8, .compression = 1, .palette = {kRed},
                      .pixels = {2, 0, 0, 0}};
  EXPECT_EQ(ReadBmp(Build(f)), nullptr);
  // An absolute run whose bytes are not there.
  const TBmpFile g = {.width = 8, .height = 1, .bits = 8, .compression = 1, .palette = {kRed},
                      .pixels = {0, 6, 0, 0}};
  EXPECT_EQ(ReadBmp(Build(g)), nullptr);
}

TEST(BmpReader, RleDeltaPastTheTopEnds) {
  // A delta that moves past the last row ends the picture; the rest keeps colour 0.
  const TBmpFile f = {.width = 2, .height = 2, .bits = 8, .compression = 1, .palette = {kGreen, kRed},
                      .pixels = {1, 1, 0, 2, 0, 5}};
  const auto bmp = ReadBmp(Build(f));
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(PixelAt(*bmp, 0, 1), kRed);
  EXPECT_EQ(PixelAt(*bmp, 1, 1), kGreen);
  EXPECT_EQ(PixelAt(*bmp, 0, 0), kGreen);
}

}  // namespace
