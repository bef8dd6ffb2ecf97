// PNG files: bitmaps written and read back, files made byte by byte for
// the colour types and alpha, and files the reader must refuse.
#include "platform/png.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "tests/platform/png_chunks.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

using png_chunks::Chunk;
using png_chunks::PutBe32;
using png_chunks::TBytes;


// A PNG of 8-bit samples: `rows` already hold each row's filter byte.
// The image data is one stored (uncompressed) deflate block.
TBytes MakePng(uint32_t width, uint32_t height, uint8_t colourType, const TBytes& rows) {
  // The eight-byte PNG signature comes first; the IHDR that follows gives width, height, bit depth
  // 8, the colour type and then zero for compression, filter and interlace method.
  TBytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  TBytes ihdr;
  PutBe32(ihdr, width);
  PutBe32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  // A zlib header (0x78 0x01) and then one deflate block, where 0x01 marks it final and stored.
  // After it come LEN and its ones' complement NLEN, both low byte first. Only two length bytes
  // are written, so rows must stay under 65536 bytes. For example, 7 row bytes give 07 00 F8 FF.
  TBytes z = {0x78, 0x01, 0x01, uint8_t(rows.size()), uint8_t(rows.size() >> 8), uint8_t(~rows.size()),
              uint8_t(~rows.size() >> 8)};
  z.insert(z.end(), rows.begin(), rows.end());
  // The Adler-32 of the uncompressed rows ends the zlib stream, big-endian. a starts at 1 and sums
  // the bytes, b sums the running a, both mod 65521. For rows {0, 77}: a = 1, b = 1, then a = 78,
  // b = 79, so the trailer is 0x004F004E.
  uint32_t a = 1, b = 0;
  for (uint8_t v : rows) a = (a + v) % 65521, b = (b + a) % 65521;
  PutBe32(z, b << 16 | a);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  return png;
}

// Each test gets a temporary directory named after the process id. SetUp creates it and TearDown
// removes it with everything inside, so test processes running side by side use separate files.
class PngFiles : public testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_); }
  void TearDown() override { fs::remove_all(dir_); }
  // Writes the bytes unchanged in binary mode. The stream closes when the function returns, so the
  // file is complete before ReadPng opens the returned path.
  std::string Write(const std::string& name, const TBytes& bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  // Builds the path without creating a file, for outputs and for the file that must not exist.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  fs::path dir_ = fs::temp_directory_path() / ("png_test_" + std::to_string(::getpid()));
};

}  // namespace

TEST_F(PngFiles, WrittenBitmapsReadBackPixelForPixel) {
  TBitmap colour(3, 2);  // odd width: rows are not a multiple of 16 bytes
  colour.SetPixel(0, 0, RGB(1, 2, 3));
  colour.SetPixel(2, 0, clRed);
  colour.SetPixel(1, 1, RGB(200, 100, 50));
  TBitmap mono(2, 2, TPixelFormat::pf1bit);
  mono.SetPixel(1, 0, clBlack);
  // A colour bitmap and a 1-bit bitmap take the same path; either way the reader returns a bitmap
  // that is not monochrome, and pixels compare through GetPixel.
  for (const TBitmap* b : {&colour, &mono}) {
    const std::string path = Path("out.png");
    WritePng(*b, path);
    TBitmap got = ReadPng(path);
    ASSERT_EQ(got.Width(), b->Width());
    ASSERT_EQ(got.Height(), b->Height());
    EXPECT_FALSE(got.Monochrome());
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width(); ++x) {
        EXPECT_EQ(got.GetPixel(x, y), b->GetPixel(x, y)) << x << "," << y;
        EXPECT_EQ(got.Row32(y)[x] >> 24, 0u) << "the top byte stays clear";
      }
  }
  // A default-constructed bitmap has nothing to write, and WritePng reports that with EInOutError.
  EXPECT_THROW(WritePng(TBitmap(), Path("empty.png")), EInOutError);
}

TEST_F(PngFiles, ColourTypesAndAlphaReadAsOpaqueColours) {
  // Each row starts with filter byte 0 (none). In the RGBA case the alphas 0x80, 0 and 255 are all
  // dropped, so even the fully transparent middle pixel reads back as RGB(1, 2, 3).
  struct Case {
    const char* name;
    uint8_t colourType;
    uint32_t width;
    TBytes rows;
    std::vector<uint32_t> want;  // colours, 0x00BBGGRR
  } cases[] = {
      {"RGB", 2, 2, {0, 10, 20, 30, 255, 0, 128}, {RGB(10, 20, 30), RGB(255, 0, 128)}},
      {"RGBA, alpha dropped", 6, 3, {0, 10, 20, 30, 0x80, 1, 2, 3, 0, 250, 251, 252, 255},
       {RGB(10, 20, 30), RGB(1, 2, 3), RGB(250, 251, 252)}},
      {"grey", 0, 2, {0, 0, 77}, {RGB(0, 0, 0), RGB(77, 77, 77)}},
      {"grey and alpha", 4, 1, {0, 99, 0}, {RGB(99, 99, 99)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TBitmap got = ReadPng(Write("c.png", MakePng(k.width, 1, k.colourType, k.rows)));
    ASSERT_EQ(got.Width(), int(k.width));
    ASSERT_EQ(got.Height(), 1);
    for (int x = 0; x < got.Width(); ++x) {
      EXPECT_EQ(got.GetPixel(x, 0), k.want[size_t(x)]) << x;
      EXPECT_EQ(got.Row32(0)[x] >> 24, 0u) << x;
    }
  }
}

TEST_F(PngFiles, FilesTheReaderRefuses) {
  const TBytes good = MakePng(2, 1, 2, {0, 1, 2, 3, 4, 5, 6});
  // "Cut short" keeps 40 bytes: signature 8 plus IHDR chunk 25 make 33, so the cut falls inside
  // the IDAT chunk's header. "Too little image data" declares 4x4 RGB, which needs 4 * (1 + 12) =
  // 52 row bytes, but supplies only 4.
  struct Case {
    const char* name;
    TBytes bytes;
  } cases[] = {
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a'}},
      {"empty", {}},
      {"cut short", TBytes(good.begin(), good.begin() + 40)},
      {"a side over the limit", MakePng(kMaxBitmapSide + 1, 1, 2, {0, 1, 2, 3})},
      {"more pixels than a bitmap may hold", MakePng(16384, 16385, 2, {0, 1, 2, 3})},
      {"too little image data", MakePng(4, 4, 2, {0, 1, 2, 3})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_THROW(ReadPng(Write("bad.png", k.bytes)), EInOutError);
  }
  // A file that does not exist fails with the same exception type as a malformed one.
  EXPECT_THROW(ReadPng(Path("missing.png")), EInOutError);
  EXPECT_NO_THROW(ReadPng(Write("good.png", good)));
}
