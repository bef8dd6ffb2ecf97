// GIF decoding: files written in the test, read and composed into the
// strip; expected pixels follow from the colour tables and the
// composition rules (frames side by side, each over the one before).
#include "images/gif_decoder.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "images/gif_loader.h"
#include "images/graphic_error.h"
#include "images/gif_builder.h"

using namespace html;
using giftest::TGifBuilder;
using giftest::TImageOptions;

namespace {

constexpr uint32_t kC0 = 0x102030, kC1 = 0xFF0000, kC2 = 0x00FF00, kC3 = 0x0000FF;
const std::vector<uint32_t> kTable{kC0, kC1, kC2, kC3};
constexpr uint8_t kClear = 0xFF, kOpaque = 0x00;

std::string ErrorOf(const std::vector<uint8_t>& bytes) {
  try {
    TGif gif;
    gif.ReadGif(bytes);
    return "";
  } catch (const EInvalidGraphicOperation& e) {
    return e.what();
  }
}

struct TStrip {
  std::unique_ptr<plat::TBitmap> Bitmap, Mask;
  uint32_t Px(int x, int y) const { return Bitmap->Row32(y)[x]; }
  uint8_t Mk(int x, int y) const { return Mask->Row1(y)[x]; }
};

TStrip Compose(const TGif& gif) {
  TStrip s;
  s.Bitmap = gif.BuildStrip(s.Mask);
  return s;
}

TGif Read(const std::vector<uint8_t>& bytes) {
  TGif gif;
  gif.ReadGif(bytes);
  return gif;
}

// ---------------------------------------------------------------- one frame

struct TSingleCase {
  const char* Name;
  std::string Version;
  bool Local;  // the table comes as a local table (none global)
  int Width, Height;
  int MinCodeSize;
};

class GifSingleFrame : public ::testing::TestWithParam<TSingleCase> {};

// Every pixel of a small picture comes back as its colour, whatever the
// version, the table's place and the code size.
TEST_P(GifSingleFrame, PixelsFollowTheColourTable) {
  const TSingleCase& c = GetParam();
  std::vector<uint8_t> pixels;
  for (int i = 0; i < c.Width * c.Height; ++i) pixels.push_back(uint8_t((i * 7 + i / 3) % 4));
  TImageOptions o;
  o.MinCodeSize = c.MinCodeSize;
  if (c.Local) o.LocalTable = kTable;
  TGifBuilder b;
  b.Header(c.Width, c.Height, c.Local ? std::vector<uint32_t>{} : kTable, c.Version)
      .Image(0, 0, c.Width, c.Height, pixels, o)
      .Trailer();
  TGif gif = Read(b.Bytes);
  ASSERT_EQ(gif.ImageCount(), 1);
  EXPECT_EQ(gif.ScreenWidth(), c.Width);
  EXPECT_EQ(gif.ScreenHeight(), c.Height);
  EXPECT_FALSE(gif.HasTransparency());
  TStrip s = Compose(gif);
  ASSERT_EQ(s.Bitmap->Width(), c.Width);
  ASSERT_EQ(s.Bitmap->Height(), c.Height);
  EXPECT_EQ(s.Mask, nullptr);
  for (int y = 0; y < c.Height; ++y)
    for (int x = 0; x < c.Width; ++x) EXPECT_EQ(s.Px(x, y), kTable[pixels[size_t(y * c.Width + x)]]) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, GifSingleFrame,
                         ::testing::Values(TSingleCase{"v87a", "GIF87a", false, 3, 2, 2},
                                           TSingleCase{"v89a", "GIF89a", false, 5, 3, 2},
                                           TSingleCase{"lowerCase", "gif89a", false, 2, 2, 2},
                                           TSingleCase{"localTable", "GIF89a", true, 4, 4, 2},
                                           TSingleCase{"onePixel", "GIF87a", false, 1, 1, 2},
                                           TSingleCase{"codeSize8", "GIF89a", false, 7, 5, 8},
                                           TSingleCase{"longRows", "GIF89a", false, 300, 7, 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A local table wins over the global one for its image only.
TEST(GifDecoder, LocalTableOverridesGlobal) {
  const std::vector<uint32_t> local{0x111111, 0x222222, 0x333333, 0x444444};
  TImageOptions o;
  o.LocalTable = local;
  TGifBuilder b;
  b.Header(2, 1, kTable).Image(0, 0, 2, 1, {1, 2}, o).Image(0, 0, 2, 1, {1, 2}).Trailer();
  TGif gif = Read(b.Bytes);
  TStrip s = Compose(gif);
  EXPECT_EQ(s.Px(0, 0), 0x222222u);
  EXPECT_EQ(s.Px(1, 0), 0x333333u);
  EXPECT_EQ(s.Px(2, 0), kC1);
  EXPECT_EQ(s.Px(3, 0), kC2);
}

// 256 colours in noise: the code table fills, grows to 12 bits and is
// cleared again; long runs of one colour make codes that refer to
// themselves. Every pixel must survive.
TEST(GifDecoder, LzwTableGrowthAndReuse) {
  std::vector<uint32_t> table;
  for (uint32_t i = 0; i < 256; ++i) table.push_back(i * 0x010101u);
  const int w = 97, h = 61;
  std::vector<uint8_t> pixels;
  uint32_t seed = 12345;
  for (int i = 0; i < w * h; ++i) {
    seed = seed * 1103515245u + 12345u;
    pixels.push_back(i % 500 < 200 ? uint8_t(7) : uint8_t(seed >> 16));
  }
  TImageOptions o;
  o.MinCodeSize = 8;
  TGifBuilder b;
  b.Header(w, h, table).Image(0, 0, w, h, pixels, o).Trailer();
  TStrip s = Compose(Read(b.Bytes));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(s.Px(x, y), table[pixels[size_t(y * w + x)]]) << x << "," << y;
}

// Interlaced rows go to rows 0, 8, ... then 4, 12, ... then 2, 6, ...
// then the odd rows; images of 2 to 4 rows skip the passes that start
// below them and keep every row.
TEST(GifDecoder, InterlacedImagesOfEveryHeightKeepEachRow) {
  for (int h = 1; h <= 17; ++h) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; ++y) pixels.insert(pixels.end(), {uint8_t(y % 4), uint8_t((y / 4) % 4)});
    TImageOptions o;
    o.Interlaced = true;
    TGifBuilder b;
    b.Header(2, h, kTable).Image(0, 0, 2, h, pixels, o).Trailer();
    TStrip s = Compose(Read(b.Bytes));
    for (int y = 0; y < h; ++y) {
      EXPECT_EQ(s.Px(0, y), kTable[size_t(y % 4)]) << "height " << h << " row " << y;
      EXPECT_EQ(s.Px(1, y), kTable[size_t((y / 4) % 4)]) << "height " << h << " row " << y;
    }
  }
}

// An interlaced image taller than the screen is laid out on its own
// height; the rows past the screen are cut only when composing.
TEST(GifDecoder, InterlaceRunsOnTheImagesOwnHeight) {
  const int h = 10;
  std::vector<uint8_t> pixels;
  for (int y = 0; y < h; ++y) pixels.push_back(uint8_t(y % 4));
  TImageOptions o;
  o.Interlaced = true;
  TGifBuilder b;
  b.Header(1, 4, kTable).Image(0, 0, 1, h, pixels, o).Trailer();
  TGif gif = Read(b.Bytes);
  EXPECT_EQ(gif.FrameHeight(0), 4);
  TStrip s = Compose(gif);
  ASSERT_EQ(s.Bitmap->Height(), 4);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(s.Px(0, y), kTable[size_t(y)]) << y;
}

// A frame smaller than the screen lands at its offset; the rest of the
// slot is black.
TEST(GifDecoder, FrameAtOffsetOnLargerScreen) {
  TGifBuilder b;
  b.Header(4, 3, kTable).Image(1, 1, 2, 2, {1, 2, 3, 1}).Trailer();
  TStrip s = Compose(Read(b.Bytes));
  const uint32_t expect[3][4] = {{0, 0, 0, 0}, {0, kC1, kC2, 0}, {0, kC3, kC1, 0}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.Px(x, y), expect[y][x]) << x << "," << y;
}

// A frame reaching past the right and bottom edges is cut there; its
// height is cut to the screen's, its width is not.
TEST(GifDecoder, FrameCutAtScreenEdges) {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 5; ++y) pixels.insert(pixels.end(), {uint8_t(y % 4), 1, 2});
  TGifBuilder b;
  b.Header(4, 2, kTable).Image(3, 0, 3, 5, pixels).Image(0, 0, 1, 1, {2}).Trailer();
  TGif gif = Read(b.Bytes);
  EXPECT_EQ(gif.FrameWidth(0), 3);
  EXPECT_EQ(gif.FrameHeight(0), 2);
  EXPECT_EQ(gif.FrameLeft(0), 3);
  TStrip s = Compose(gif);
  ASSERT_EQ(s.Bitmap->Width(), 8);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(s.Px(x, y), 0u);
    EXPECT_EQ(s.Px(3, y), kTable[size_t(y)]);
  }
  // The second frame starts from the first, its pixel drawn over it.
  EXPECT_EQ(s.Px(4, 0), kC2);
  EXPECT_EQ(s.Px(7, 0), kC0);
  EXPECT_EQ(s.Px(7, 1), kC1);
}

// Transparent pixels of the first frame are black and masked; those of
// later frames let the frame before show, in colour and mask.
TEST(GifDecoder, TransparencyComposesOverThePreviousFrame) {
  TGifBuilder b;
  b.Header(2, 1, kTable).Control(0, 5, 0).Image(0, 0, 2, 1, {0, 1}).Control(1, 5, 0).Image(0, 0, 2, 1, {2, 0}).Trailer();
  TGif gif = Read(b.Bytes);
  EXPECT_TRUE(gif.HasTransparency());
  EXPECT_EQ(gif.TransparentIndex(0), 0);
  TStrip s = Compose(gif);
  ASSERT_NE(s.Mask, nullptr);
  ASSERT_EQ(s.Mask->Width(), 4);
  EXPECT_TRUE(s.Mask->Monochrome());
  EXPECT_EQ(s.Px(0, 0), 0u);
  EXPECT_EQ(s.Mk(0, 0), kClear);
  EXPECT_EQ(s.Px(1, 0), kC1);
  EXPECT_EQ(s.Mk(1, 0), kOpaque);
  EXPECT_EQ(s.Px(2, 0), kC2);
  EXPECT_EQ(s.Mk(2, 0), kOpaque);
  EXPECT_EQ(s.Px(3, 0), kC1);
  EXPECT_EQ(s.Mk(3, 0), kOpaque);
}

// Disposal to background (2) or previous (3), also as 6 and 7, makes the
// frame's area transparent in the next frame; 0, 1 and 4 keep it.
TEST(GifDecoder, DisposalClearsTheFramesAreaInTheNextMask) {
  const struct {
    int Disposal;
    uint8_t Expected;
  } cases[] = {{0, kOpaque}, {1, kOpaque}, {2, kClear}, {3, kClear}, {4, kOpaque}, {6, kClear}, {7, kClear}};
  for (const auto& c : cases) {
    TGifBuilder b;
    b.Header(3, 1, kTable).Control(c.Disposal, 5, 3).Image(0, 0, 2, 1, {1, 2}).Control(0, 5, 3).Image(2, 0, 1, 1, {3}).Trailer();
    TGif gif = Read(b.Bytes);
    EXPECT_EQ(gif.FrameDisposal(0), c.Disposal & 3);
    TStrip s = Compose(gif);
    EXPECT_EQ(s.Mk(3, 0), c.Expected) << c.Disposal;
    EXPECT_EQ(s.Mk(4, 0), c.Expected) << c.Disposal;
    EXPECT_EQ(s.Mk(5, 0), kClear);
    // The colours are carried over either way.
    EXPECT_EQ(s.Px(3, 0), kC1);
    EXPECT_EQ(s.Px(4, 0), kC2);
  }
}

// Without any transparency there is no mask, and disposal changes nothing.
TEST(GifDecoder, DisposalWithoutMaskHasNoEffect) {
  TGifBuilder b;
  b.Header(2, 1, kTable).Control(2, 5).Image(0, 0, 2, 1, {1, 2}).Control(2, 5).Image(1, 0, 1, 1, {3}).Trailer();
  TStrip s = Compose(Read(b.Bytes));
  EXPECT_EQ(s.Mask, nullptr);
  EXPECT_EQ(s.Px(2, 0), kC1);
  EXPECT_EQ(s.Px(3, 0), kC3);
}

TEST(GifDecoder, FrameNumbersFromTheGraphicControl) {
  TGifBuilder b;
  b.Header(1, 1, kTable).Control(0, 0).Image(0, 0, 1, 1, {1}).Image(0, 0, 1, 1, {1});
  b.Comment("hello").Control(5, 10, 2).Control(2, 99).Image(0, 0, 1, 1, {1}).Trailer();
  TGif gif = Read(b.Bytes);
  ASSERT_EQ(gif.ImageCount(), 3);
  EXPECT_EQ(gif.FrameDelay(0), 1);  // delay 0
  EXPECT_EQ(gif.FrameDelay(1), 1);  // no graphic control
  EXPECT_EQ(gif.FrameDelay(2), 10);
  EXPECT_EQ(gif.FrameDisposal(1), 0);
  EXPECT_EQ(gif.FrameDisposal(2), 1);  // 5 AND 3, from the first control only
  EXPECT_EQ(gif.TransparentIndex(0), -1);
  EXPECT_EQ(gif.TransparentIndex(2), 2);
  EXPECT_EQ(gif.LoopCount, -1);
  for (int i : {-1, 3}) {
    EXPECT_THROW(gif.FrameDelay(i), EInvalidGraphicOperation);
    try {
      gif.FrameLeft(i);
      ADD_FAILURE() << "no failure for index " << i;
    } catch (const EInvalidGraphicOperation& e) {
      EXPECT_STREQ(e.what(), "TGif: Value Out Of Range");
    }
  }
}

TEST(GifDecoder, NetscapeLoopCount) {
  const struct {
    int Loops, BlockSize, Expected;
  } cases[] = {{0, 3, 0}, {2, 3, 2}, {65535, 3, 65535}, {2, 5, -1}};
  for (const auto& c : cases) {
    TGifBuilder b;
    b.Header(1, 1, kTable).Netscape(c.Loops, c.BlockSize).Image(0, 0, 1, 1, {1}).Trailer();
    EXPECT_EQ(Read(b.Bytes).LoopCount, c.Expected) << c.Loops << "/" << c.BlockSize;
  }
}

// A file written out byte by byte, independent of the test encoder: the
// 3 x 1 picture {1, 2, 3} with minimum code size 2. The codes are clear
// (4), 1, 2, 3 and end (5); they are 3 bits wide until the table reaches
// 8 entries after code 3, so the end code takes 4 bits. Low bits first:
// 100 001 010 011 0101 gives 0x8C 0x56.
TEST(GifDecoder, FileWrittenByHand) {
  const std::vector<uint8_t> bytes{
      'G', 'I', 'F', '8', '9', 'a', 3, 0, 1, 0,  // screen 3 x 1
      0x81, 0, 0,                                 // global table of 2^(1+1) = 4 colours
      0x10, 0x20, 0x30, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF,
      0x2C, 0, 0, 0, 0, 3, 0, 1, 0, 0x00,  // image at (0,0), 3 x 1, no local table
      2,                                   // minimum code size
      2, 0x8C, 0x56, 0,                    // one sub-block of 2 bytes
      0x3B};
  TGif gif = Read(bytes);
  ASSERT_EQ(gif.ImageCount(), 1);
  TStrip s = Compose(gif);
  ASSERT_EQ(s.Bitmap->Width(), 3);
  EXPECT_EQ(s.Px(0, 0), 0xFF0000u);
  EXPECT_EQ(s.Px(1, 0), 0x00FF00u);
  EXPECT_EQ(s.Px(2, 0), 0x0000FFu);
}

// Two-colour pictures whose last pixel codes sit in the final data byte
// together with the end of the code before (no end code follows): the
// decoder must go on while the bit buffer still holds a whole code after
// the data bytes are used up.
TEST(GifDecoder, LastCodesInTheFinalByteAreDecoded) {
  const std::vector<uint32_t> twoColours{0x000000, 0xFFFFFF};
  // By hand. Minimum code size 1: clear (2) and 0 in 2 bits, then 1 in 3
  // bits (the table reached 4 entries): 10 00 001 -> 0x12, all in one
  // byte. Minimum code size 2: 4, 1, 2, 3 in 3 bits each -> 0x8C 0x06,
  // code 3 in the last byte after the last bit of code 2.
  const struct {
    int MinCodeSize, Width;
    std::vector<uint8_t> Data, Pixels;
  } handCases[] = {{1, 2, {0x12}, {0, 1}}, {2, 3, {0x8C, 0x06}, {1, 2, 3}}};
  for (const auto& c : handCases) {
    TImageOptions o;
    o.MinCodeSize = c.MinCodeSize;
    o.Data = c.Data;
    o.HasData = true;
    TGifBuilder b;
    b.Header(c.Width, 1, kTable).Image(0, 0, c.Width, 1, {}, o).Trailer();
    TStrip s = Compose(Read(b.Bytes));
    for (int x = 0; x < c.Width; ++x) EXPECT_EQ(s.Px(x, 0), kTable[c.Pixels[size_t(x)]]) << c.MinCodeSize << " " << x;
  }
  // Encoded pictures of every width from 1 to 24 (3 rows), without the
  // end code, so that the last codes end anywhere in the final byte.
  for (int minCodeSize : {1, 2})
    for (int w = 1; w <= 24; ++w) {
      std::vector<uint8_t> pixels;
      for (int i = 0; i < w * 3; ++i) pixels.push_back(uint8_t((i * 5 / 3) % 2));
      std::vector<int> codes = giftest::LzwCodes(pixels, minCodeSize);
      codes.pop_back();  // the end code
      TImageOptions o;
      o.MinCodeSize = minCodeSize;
      o.Data = giftest::PackCodes(codes, minCodeSize);
      o.HasData = true;
      TGifBuilder b;
      b.Header(w, 3, twoColours).Image(0, 0, w, 3, {}, o).Trailer();
      TStrip s = Compose(Read(b.Bytes));
      for (int i = 0; i < w * 3; ++i)
        ASSERT_EQ(s.Px(i % w, i / w), twoColours[pixels[size_t(i)]]) << minCodeSize << " width " << w << " pixel " << i;
    }
}

// Three full-screen images of 100 x 50, a graphic control with a
// transparent colour only in front of the third: the strip and the mask
// are 300 x 50, the first two frames opaque, and the third shows the
// second through its transparent pixels.
TEST(GifDecoder, TransparencyInALaterImageOnly) {
  const int w = 100, h = 50;
  std::vector<uint8_t> first(size_t(w * h), 1), second(size_t(w * h), 2), third;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) third.push_back((x + y) % 2 ? 3 : 0);
  TGifBuilder b;
  b.Header(w, h, kTable).Image(0, 0, w, h, first).Image(0, 0, w, h, second);
  b.Control(0, 5, 0).Image(0, 0, w, h, third).Trailer();
  TGif gif = Read(b.Bytes);
  EXPECT_TRUE(gif.HasTransparency());
  EXPECT_EQ(gif.TransparentIndex(0), -1);
  EXPECT_EQ(gif.TransparentIndex(1), -1);
  EXPECT_EQ(gif.TransparentIndex(2), 0);
  TStrip s = Compose(gif);
  ASSERT_EQ(s.Bitmap->Width(), 300);
  ASSERT_EQ(s.Bitmap->Height(), 50);
  ASSERT_NE(s.Mask, nullptr);
  ASSERT_EQ(s.Mask->Width(), 300);
  ASSERT_EQ(s.Mask->Height(), 50);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(s.Px(x, y), kC1) << x << "," << y;
      ASSERT_EQ(s.Mk(x, y), kOpaque) << x << "," << y;
      ASSERT_EQ(s.Px(w + x, y), kC2) << x << "," << y;
      ASSERT_EQ(s.Mk(w + x, y), kOpaque) << x << "," << y;
      ASSERT_EQ(s.Px(2 * w + x, y), (x + y) % 2 ? kC3 : kC2) << x << "," << y;
      ASSERT_EQ(s.Mk(2 * w + x, y), kOpaque) << x << "," << y;
    }
}

// Images wholly past the right or bottom edge draw nothing and dispose
// nothing: their frame is the one before, also in the mask.
TEST(GifDecoder, ImagesOffTheScreenDrawNothing) {
  for (const auto& [left, top] : {std::pair{4, 0}, std::pair{1000, 0}, std::pair{0, 2}, std::pair{9, 9}}) {
    TGifBuilder b;
    b.Header(4, 2, kTable).Control(2, 5, 0).Image(0, 0, 2, 2, {1, 0, 2, 3});
    b.Control(2, 5, 0).Image(left, top, 3, 2, {1, 1, 1, 2, 2, 2}).Trailer();
    TGif gif = Read(b.Bytes);
    ASSERT_EQ(gif.ImageCount(), 2);
    TStrip s = Compose(gif);
    ASSERT_EQ(s.Bitmap->Width(), 8);
    // Frame 1 disposed to background: its area is transparent in frame 2.
    const uint32_t colours[2][4] = {{kC1, 0, 0, 0}, {kC2, kC3, 0, 0}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(s.Px(4 + x, y), colours[y][x]) << left << "," << top << " at " << x << "," << y;
        EXPECT_EQ(s.Mk(4 + x, y), kClear) << left << "," << top << " at " << x << "," << y;
      }
  }
}

// ------------------------------------------------- where decoding stops early

// Data past the end of an interlaced image's fourth pass is dropped: a
// 1 x 2 image given four pixels keeps its first two (row 0 from pass 1,
// row 1 from pass 4) instead of starting again at row 0 with the rest.
TEST(GifDecoder, InterlacedDataPastTheLastPassIsDropped) {
  TImageOptions o;
  o.Interlaced = true;
  o.Data = giftest::LzwEncode({1, 2, 3, 3}, 2);
  o.HasData = true;
  TGifBuilder b;
  b.Header(1, 2, kTable).Image(0, 0, 1, 2, {}, o).Trailer();
  TStrip s = Compose(Read(b.Bytes));
  EXPECT_EQ(s.Px(0, 0), kC1);
  EXPECT_EQ(s.Px(0, 1), kC2);
}

// Decoding ends once every pixel is placed: damage after that point (a
// code past the table) does not fail the image, and the images after it
// are read. The same data fails an image that still needs pixels.
TEST(GifDecoder, DecodingStopsOnceEveryPixelIsPlaced) {
  TImageOptions o;
  o.Data = giftest::PackCodes({4, 1, 7, 5}, 2);
  o.HasData = true;
  TGifBuilder b;
  b.Header(1, 1, kTable).Image(0, 0, 1, 1, {}, o).Image(0, 0, 1, 1, {2}).Trailer();
  TGif gif = Read(b.Bytes);
  ASSERT_EQ(gif.ImageCount(), 2);
  TStrip s = Compose(gif);
  EXPECT_EQ(s.Px(0, 0), kC1);
  EXPECT_EQ(s.Px(1, 0), kC2);
  TGifBuilder wider;
  wider.Header(2, 1, kTable).Image(0, 0, 2, 1, {}, o).Trailer();
  EXPECT_EQ(ErrorOf(wider.Bytes), "TGif: Invalid LZW Data Format");
}

// ---------------------------------------------------------------- failures

std::vector<uint8_t> WithImageData(const std::vector<uint8_t>& data, int minCodeSize = 2) {
  TImageOptions o;
  o.Data = data;
  o.HasData = true;
  o.MinCodeSize = minCodeSize;
  TGifBuilder b;
  b.Header(2, 1, kTable).Image(0, 0, 2, 1, {}, o).Trailer();
  return b.Bytes;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(GifDecoder, FailuresOfTheFirstImageOrHeader) {
  const std::vector<uint8_t> header = TGifBuilder().Header(2, 1, kTable).Bytes;
  const std::vector<uint8_t> image = TGifBuilder().Image(0, 0, 2, 1, {1, 2}).Trailer().Bytes;
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
    const char* Error;
  } cases[] = {
      {"signature", TGifBuilder().Header(2, 1, kTable, "GIF88a").Image(0, 0, 2, 1, {1, 2}).Bytes,
       "Invalid GIF Signature Code"},
      {"short", {'G', 'I', 'F'}, "Invalid GIF Signature Code"},
      {"truncated screen", {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1}, "Unexpected end of file"},
      {"zero screen width", TGifBuilder().Header(0, 1, kTable).Image(0, 0, 1, 1, {1}).Bytes, "Zero width or height"},
      {"zero screen height", TGifBuilder().Header(1, 0, kTable).Image(0, 0, 1, 1, {1}).Bytes, "Zero width or height"},
      {"no table", TGifBuilder().Header(2, 1, {}).Image(0, 0, 2, 1, {1, 2}).Bytes,
       "No Local or Global Color Table for Image"},
      {"operation", Concat(header, {0x2D}), "Unknown Graphics Operation Code"},
      {"control size", Concat(header, {0x21, 0xF9, 5, 0, 0, 0, 0, 0, 0}), "Invalid Extension Block Size"},
      {"plain text size", Concat(header, {0x21, 0x01, 11}), "Invalid Extension Block Size"},
      {"terminator", Concat(header, {0x21, 0xF9, 4, 0, 0, 0, 0, 1}), "Invalid Extension Block Terminator"},
      {"label", Concat(header, {0x21, 0xF8}), "unknown extension: 00F8"},
      {"code size", WithImageData({0, 0, 0}, 12), "Invalid LZW Code Size"},
      {"clear then end", WithImageData(giftest::PackCodes({4, 5}, 2)), "Invalid LZW Data Format"},
      {"code above next", WithImageData(giftest::PackCodes({4, 1, 7, 5}, 2)), "Invalid LZW Data Format"},
      {"no clear first", WithImageData(giftest::PackCodes({1, 1, 5}, 2)), "Invalid LZW Data Format"},
      {"no image", Concat(header, {0x3B}), "No Image Description"},
      {"no image at end", header, "No Image Description"},
      {"short sub-block", Concat(header, {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 10, 1, 2, 3}), "Unexpected end of file"},
      {"zero width", TGifBuilder().Header(2, 1, kTable).Image(0, 0, 0, 1, {}).Bytes, "Zero width or height"},
      {"comment cut", Concat(header, {0x21, 0xFE, 5, 1}), "Unexpected end of file"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.Bytes), std::string("TGif: ") + c.Error) << c.Name;
  EXPECT_EQ(ErrorOf(Concat(header, image)), "");
}

// Damaged LZW data in a later image keeps the images before it and the
// pixels it decoded (the rest index 0); images after it are ignored.
TEST(GifDecoder, DamagedLaterImageKeepsWhatWasDecoded) {
  TImageOptions damaged;
  // 2, 3, then "33", 3, then a code past the table.
  damaged.Data = giftest::PackCodes({4, 2, 3, 7, 3, 15}, 2);
  damaged.HasData = true;
  TGifBuilder b;
  b.Header(8, 1, kTable)
      .Image(0, 0, 8, 1, {1, 2, 3, 1, 1, 2, 3, 1})
      .Image(0, 0, 8, 1, {}, damaged)
      .Image(0, 0, 8, 1, {3, 3, 3, 3, 3, 3, 3, 3})
      .Trailer();
  TGif gif = Read(b.Bytes);
  ASSERT_EQ(gif.ImageCount(), 2);
  TStrip s = Compose(gif);
  const uint32_t expect[16] = {kC1, kC2, kC3, kC1, kC1, kC2, kC3, kC1, kC2, kC3, kC3, kC3, kC3, kC0, kC0, kC0};
  for (int x = 0; x < 16; ++x) EXPECT_EQ(s.Px(x, 0), expect[x]) << x;
}

// A first image that fails on its own leaves no frame: the GIF fails
// (before, the broken image was kept as the only frame).
TEST(GifDecoder, DamagedFirstImageFailsTheGif) {
  TImageOptions damaged;
  damaged.Data = giftest::PackCodes({4, 2, 7}, 2);
  damaged.HasData = true;
  TGifBuilder b;
  b.Header(4, 1, kTable).Image(0, 0, 4, 1, {}, damaged).Image(0, 0, 4, 1, {3, 3, 3, 3}).Trailer();
  EXPECT_EQ(ErrorOf(b.Bytes), "TGif: Invalid LZW Data Format");
  bool single = false;
  EXPECT_EQ(LoadGifFromStream(b.Bytes, single), nullptr);
}

// A later image cut off in its data has no pixels: the frame count and
// the strip would disagree, so the whole GIF fails.
TEST(GifDecoder, ImageWithoutPixelsFailsTheStrip) {
  TGifBuilder b;
  b.Header(2, 1, kTable).Image(0, 0, 2, 1, {1, 2});
  b.Bytes.insert(b.Bytes.end(), {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 9, 1});
  TGif gif = Read(b.Bytes);
  ASSERT_EQ(gif.ImageCount(), 2);
  std::unique_ptr<plat::TBitmap> mask;
  try {
    gif.BuildStrip(mask);
    ADD_FAILURE() << "no failure";
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_STREQ(e.what(), "TGif: Unexpected end of file");
  }
  bool single = false;
  EXPECT_EQ(LoadGifFromStream(b.Bytes, single), nullptr);
}

// Every prefix of a small two-frame file: nothing until the first image
// is whole, one frame while the second has not begun, none while the
// second is cut, two once it is whole.
TEST(GifDecoder, TruncatedAtEveryLength) {
  TGifBuilder b;
  b.Header(3, 2, kTable).Netscape(0).Control(2, 10, 3).Image(0, 0, 3, 2, {1, 2, 3, 3, 2, 1});
  const size_t endFirst = b.Bytes.size();
  b.Control(0, 20, 3).Comment("x");
  const size_t startSecond = b.Bytes.size();
  b.Image(1, 0, 2, 2, {3, 1, 2, 3});
  const size_t endSecond = b.Bytes.size();
  b.Trailer();
  for (size_t n = 0; n <= b.Bytes.size(); ++n) {
    const std::vector<uint8_t> part(b.Bytes.begin(), b.Bytes.begin() + long(n));
    bool single = false;
    auto image = LoadGifFromStream(part, single);
    const int frames = n < endFirst ? 0 : n <= startSecond ? 1 : n < endSecond ? 0 : 2;
    ASSERT_EQ(image ? image->FrameCount : 0, frames) << "length " << n;
    if (!image) continue;
    EXPECT_EQ(single, frames == 1);
    EXPECT_EQ(image->Strip->Width(), 3 * frames);
    EXPECT_EQ(image->Strip->Mask->Width(), 3 * frames);
  }
}

// Any single damaged byte ends in a picture whose strip holds every
// frame, or in none; never in a crash (run under the sanitizers).
TEST(GifDecoder, CorruptBytesEndCleanly) {
  TGifBuilder b;
  b.Header(3, 2, kTable).Netscape(1).Control(3, 10, 0).Image(0, 0, 3, 2, {1, 2, 3, 0, 2, 1});
  TImageOptions o;
  o.Interlaced = true;
  o.LocalTable = {1, 2, 3, 4, 5, 6, 7, 8};
  o.MinCodeSize = 3;
  b.Control(2, 0).Image(1, 1, 4, 3, {1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4}, o).Trailer();
  for (size_t i = 0; i < b.Bytes.size(); ++i)
    for (uint8_t v : {uint8_t(0), uint8_t(0xFF), uint8_t(b.Bytes[i] ^ 0x10), uint8_t(b.Bytes[i] + 1)}) {
      std::vector<uint8_t> bytes = b.Bytes;
      bytes[i] = v;
      bool single = false;
      if (auto image = LoadGifFromStream(bytes, single)) {
        EXPECT_EQ(image->Strip->Width(), int64_t{image->Width} * image->FrameCount);
        EXPECT_EQ(image->Strip->Height(), image->Height);
        EXPECT_EQ(int(image->Frames.size()), image->FrameCount);
      }
    }
}

// ---------------------------------------------------------------- limits

TEST(GifDecoder, HugeScreenFailsBeforeAllocating) {
  TGifBuilder b;
  b.Header(65535, 65535, kTable).Image(0, 0, 1, 1, {1}).Trailer();
  EXPECT_EQ(ErrorOf(b.Bytes), "TGif: Animated GIF too large");
}

// 10 000 frames of a 100 x 100 screen need a 300 MB strip: reading stops
// at the first frame past the limit instead of decoding them all.
TEST(GifDecoder, TenThousandFramesFailCleanly) {
  TGifBuilder b;
  b.Header(100, 100, kTable);
  for (int i = 0; i < 10000; ++i) b.Image(0, 0, 1, 1, {1});
  b.Trailer();
  EXPECT_EQ(ErrorOf(b.Bytes), "TGif: Animated GIF too large");
  bool single = false;
  EXPECT_EQ(LoadGifFromStream(b.Bytes, single), nullptr);
}

// The strip's byte limit and the bitmap layer's side limit agree: a long
// strip of narrow frames within both loads, one past the side limit is
// refused with the decoder's own message before anything is made.
TEST(GifDecoder, StripLimitsAgreeWithTheBitmapLayer) {
  EXPECT_TRUE(TGif::StripFits(1, 1, plat::kMaxBitmapSide, TGif::kStripLimit));
  EXPECT_FALSE(TGif::StripFits(1, 1, plat::kMaxBitmapSide + 1, TGif::kStripLimit));
  // Rows of 3 bytes a frame padded to 4, times 1000 rows, plus 54 header
  // bytes: 66665 frames make 199,996,054 bytes, 66666 make 200,000,054.
  EXPECT_TRUE(TGif::StripFits(1, 1000, 66665, TGif::kStripLimit));
  EXPECT_FALSE(TGif::StripFits(1, 1000, 66666, TGif::kStripLimit));
  EXPECT_TRUE(TGif::StripFits(1, 1000, 33332, TGif::kMaskedStripLimit));
  EXPECT_FALSE(TGif::StripFits(1, 1000, 33333, TGif::kMaskedStripLimit));
  // Sizes far beyond 32 bits do not wrap.
  EXPECT_FALSE(TGif::StripFits(65535, 65535, int64_t{1} << 40, TGif::kStripLimit));

  const int frames = plat::kMaxBitmapSide / 16;
  TGifBuilder b;
  b.Header(16, 1, kTable);
  for (int i = 0; i < frames; ++i) b.Image(i % 16, 0, 1, 1, {uint8_t(1 + i % 3)});
  const std::vector<uint8_t> accepted = TGifBuilder(b).Trailer().Bytes;
  b.Image(0, 0, 1, 1, {1}).Trailer();
  EXPECT_EQ(ErrorOf(b.Bytes), "TGif: Animated GIF too large");
  bool single = false;
  auto image = LoadGifFromStream(accepted, single);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Strip->Width(), plat::kMaxBitmapSide);
  EXPECT_EQ(image->Strip->Row32(0)[16 * 5 + 5], kTable[size_t(1 + 5 % 3)]);
}

// The records, colour tables and pixel buffers of a reading are bounded
// (RecordLimit, lowered here): a table costs its own colours only, and
// comments and other blocks are not kept at all.
TEST(GifDecoder, RecordMemoryIsBounded) {
  auto many = [](int tableSize, int comments) {
    TGifBuilder b;
    b.Header(1, 1, {});
    std::vector<uint32_t> table(size_t(tableSize), 0x112233);
    table[1] = kC1;
    for (int i = 0; i < 40; ++i) {
      for (int k = 0; k < comments; ++k) b.Comment(std::string(1000, 'c'));
      TImageOptions o;
      o.LocalTable = table;
      o.MinCodeSize = 8;
      b.Image(0, 0, 1, 1, {1}, o);
    }
    return b.Trailer().Bytes;
  };
  // 40 images of about 100 bytes each with 2-colour tables fit in 20,000
  // bytes, with 40 KB of comments in front of each; 40 tables of 256
  // colours (1 KB each) do not.
  for (const auto& [tableSize, comments, fits] : {std::tuple{2, 0, true}, std::tuple{2, 40, true},
                                                  std::tuple{256, 0, false}}) {
    TGif gif;
    gif.RecordLimit = 20'000;
    if (fits) {
      EXPECT_NO_THROW(gif.ReadGif(many(tableSize, comments))) << tableSize << "/" << comments;
      EXPECT_EQ(gif.ImageCount(), 40);
      EXPECT_EQ(gif.ColorTables[5].Colors.size(), size_t(tableSize));
    } else {
      try {
        gif.ReadGif(many(tableSize, comments));
        ADD_FAILURE() << "no failure";
      } catch (const EInvalidGraphicOperation& e) {
        EXPECT_STREQ(e.what(), "TGif: Animated GIF too large");
      }
    }
  }
  // The default bound is the strip's own cap.
  EXPECT_EQ(TGif().RecordLimit, TGif::kStripLimit);
  EXPECT_NO_THROW(TGif().ReadGif(many(256, 0)));
}

// Long repeating strings cut by the screen's right edge: every shown
// pixel is the right byte of its string, wherever the string starts and
// however many rows it spans.
TEST(GifDecoder, LongStringsCutAtTheScreenEdge) {
  const int w = 50, h = 400;
  std::vector<uint8_t> pixels;
  for (int i = 0; i < w * h; ++i) pixels.push_back(uint8_t((i % 13) * 7 % 4));
  ASSERT_GT(pixels.size(), giftest::LzwCodes(pixels, 2).size() * 20);  // strings of 20 bytes and more on average
  for (const auto& [screenW, left] : {std::pair{7, 0}, std::pair{3, 1}, std::pair{1, 0}, std::pair{49, 3}}) {
    TGifBuilder b;
    b.Header(screenW, h, kTable).Image(left, 0, w, h, pixels).Trailer();
    TStrip s = Compose(Read(b.Bytes));
    for (int y = 0; y < h; ++y)
      for (int x = left; x < screenW; ++x)
        ASSERT_EQ(s.Px(x, y), kTable[pixels[size_t(y * w + x - left)]]) << screenW << " at " << x << "," << y;
  }
}

// A 65535 x 65535 image on a small screen whose codes each stand for
// 4091 pixels: only the part on the screen is kept, and the rest is
// stepped over without being built.
TEST(GifDecoder, HugeImageOnSmallScreen) {
  std::vector<int> codes{4, 1};
  for (int c = 6; c < 4096; ++c) codes.push_back(c);
  for (int i = 0; i < 200000; ++i) codes.push_back(4095);
  codes.push_back(5);
  TImageOptions o;
  o.Data = giftest::PackCodes(codes, 2);
  o.HasData = true;
  TGifBuilder b;
  b.Header(2, 2, kTable).Image(0, 0, 65535, 65535, {}, o).Trailer();
  TGif gif = Read(b.Bytes);
  EXPECT_EQ(gif.FrameWidth(0), 65535);
  EXPECT_EQ(gif.FrameHeight(0), 2);
  TStrip s = Compose(gif);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(s.Px(x, y), kC1);
}

}  // namespace
