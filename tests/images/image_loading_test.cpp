// Fetching pictures by name over the cache, the application's requests and
// files the tests write: each format decoded to the pixels written, masks
// and transparency kinds, sharing through the cache, and every damaged or
// missing picture answered as none without an error escaping.
#include "tests/scratch_dir.h"
#include "images/image_loading.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "images/engine_pictures.h"
#include "images/gif_builder.h"
#include "images/picture_bytes.h"
#include "platform/png.h"

using namespace html;
using picbytes::TBytes;

namespace {

// 0xRRGGBB of a colour bitmap's pixel.
uint32_t Rgb(const plat::TBitmap& b, int x, int y) { return b.Row32(y)[x] & 0xFFFFFF; }
// A mask pixel: true where transparent (white).
bool Clear(const plat::TBitmap& mask, int x, int y) { return mask.Row1(y)[x] != 0; }

// Checks a colour bitmap against the colours expected, pixel by pixel;
// `skip` leaves out pixels whose colour is not settled (transparent ones).
void ExpectPixels(const plat::TBitmap& b, int w, int h, const picbytes::TPixels& expected,
                  const std::function<bool(int, int)>& skip = nullptr) {
  // These ASSERTs end only this helper, so a wrong size stops the pixel loop but not the test. Rgb
  // drops the top byte, so whatever that byte holds does not matter.
  ASSERT_FALSE(b.Monochrome());
  ASSERT_EQ(b.Width(), w);
  ASSERT_EQ(b.Height(), h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!skip || !skip(x, y)) {
        EXPECT_EQ(Rgb(b, x, y), expected(x, y)) << x << "," << y;
      }
    }
}

// Clear counts any nonzero byte as transparent.
void ExpectMask(const plat::TBitmap* mask, int w, int h, const std::function<bool(int, int)>& clear) {
  ASSERT_NE(mask, nullptr);
  ASSERT_TRUE(mask->Monochrome());
  ASSERT_EQ(mask->Width(), w);
  ASSERT_EQ(mask->Height(), h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) EXPECT_EQ(Clear(*mask, x, y), clear(x, y)) << x << "," << y;
}

// ---- the pictures

// 4 x 3, every pixel its own colour except that the lower-left colour
// (the corner colour) is also at (2, 0).
constexpr uint32_t kCorner = 0x336699;
// The top byte comes from x, the middle byte from y, and the low byte is fixed. For example,
// Pic(1, 1) is 0x200000 + 0x2D00 + 0x21 = 0x202D21. Since x + 1 and y * 40 + 5 differ at every
// position, only (0, 2) and (2, 0) share a colour.
uint32_t Pic(int x, int y) {
  if ((x == 0 && y == 2) || (x == 2 && y == 0)) return kCorner;
  return 0x100000u * uint32_t(x + 1) + 0x000100u * uint32_t(y * 40 + 5) + 0x21;
}
// True exactly at (0, 2) and (2, 0), the pixels a corner mask must clear.
bool AtCorner(int x, int y) { return Pic(x, y) == kCorner; }
const TBytes kBmp = picbytes::Bmp24(4, 3, Pic);

// One frame, 3 x 2, index 2 transparent.
const std::vector<uint32_t> kGifTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
// Row-major, three per row, so index 2 sits at (2, 0) and (0, 1).
const std::vector<uint8_t> kGifIndices = {0, 1, 2, 2, 0, 3};
bool GifClear(int x, int y) { return kGifIndices[size_t(y * 3 + x)] == 2; }
uint32_t GifColour(int x, int y) { return kGifTable[kGifIndices[size_t(y * 3 + x)]]; }
TBytes OneFrameGif() {
  giftest::TGifBuilder g;
  // A single frame covering the whole 3 x 2 screen.
  g.Header(3, 2, kGifTable).Control(0, 0, 2).Image(0, 0, 3, 2, kGifIndices).Trailer();
  return g.Bytes;
}
// Two full-screen frames, the first all index 0 and the second all index 1.
TBytes TwoFrameGif() {
  giftest::TGifBuilder g;
  g.Header(3, 2, kGifTable).Control(0, 10).Image(0, 0, 3, 2, {0, 0, 0, 0, 0, 0});
  g.Control(0, 10).Image(0, 0, 3, 2, {1, 1, 1, 1, 1, 1}).Trailer();
  return g.Bytes;
}

// 4 x 2 palette PNG; index 3 has alpha 0 (the entries after the tRNS
// chunk's end are opaque).
const std::vector<uint32_t> kPngPalette = {0xC80A14, 0x1E28D2, 0x32B43C, 0x0AC81E, 0x808080};
// Row-major, four per row, so index 3 sits at (3, 0) and (0, 1). Index 4 lies past the four tRNS
// entries and stays opaque.
const TBytes kPngIndices = {0, 1, 2, 3, 3, 4, 1, 0};
bool PngClear(int x, int y) { return kPngIndices[size_t(y * 4 + x)] == 3; }
TBytes KeyedPng() { return picbytes::PalettePng(4, 2, kPngIndices, kPngPalette, {255, 255, 255, 0}); }

// A flat JPEG from libjpeg's compressor.
constexpr int kJpegR = 200, kJpegG = 40, kJpegB = 90;
// Compresses in memory: jpeg_mem_dest allocates the output buffer, which is copied into the result
// and then released with free. The standard error manager ends the process on a libjpeg error
// rather than returning.
TBytes FlatJpeg(int width, int height) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = JDIMENSION(width);
  c.image_height = JDIMENSION(height);
  c.in_color_space = JCS_RGB;
  c.input_components = 3;
  jpeg_set_defaults(&c);
  // Quality 95 keeps a flat colour within the tolerance of 3 per channel that the JPEG test
  // allows.
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row;
  // One scanline is built once and written for every row.
  for (int x = 0; x < width; ++x) row.insert(row.end(), {kJpegR, kJpegG, kJpegB});
  while (c.next_scanline < c.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  TBytes bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// n is clamped to the size, so asking for more than there is returns all of b.
TBytes Cut(const TBytes& b, size_t n) { return TBytes(b.begin(), b.begin() + long(std::min(n, b.size()))); }

// ---- the fixture: a cache, the application's requests and a folder of files

class ImageLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test writes into the scratch directory, so stop at once if it could not be made.
    ASSERT_TRUE(scratch_.Made());
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const TBytes& bytes) {
    picbytes::WriteFile(Path(name), bytes);
    return Path(name);
  }

  // One fetch. The outputs start with values the fetch must replace.
  TImageObject* Fetch(const std::string& name, TransparencyKind kindIn = TransNone) {
    kind = kindIn;
    delayed = fromCache = true;
    mask = &stale_;
    TImageObject* answer = nullptr;
    EXPECT_NO_THROW(answer = FetchImage(cache, name, kind, delayed, fromCache, mask, requests, uncached));
    return answer;
  }
  // The entry of a name, which must be there.
  TBitmapItem& Entry(const std::string& name) {
    TBitmapItem* item = cache.Find(name);
    EXPECT_NE(item, nullptr) << name;
    // After the failure above is recorded, a missing name returns this shared default, so the
    // caller's field reads do not go through a null pointer.
    static TBitmapItem none;
    return item ? *item : none;
  }

  // Declared before dir_, which is initialised from it. Members initialise in declaration order,
  // so swapping the two would bind dir_ to an unconstructed object.
  testing_support::TScratchDir scratch_{"image_loading"};
  const std::filesystem::path& dir_ = scratch_.Path();
  TStringBitmapList cache;
  TImageRequests requests;
  TransparencyKind kind = TransNone;
  bool delayed = false, fromCache = false;
  plat::TBitmap* mask = nullptr;
  // Receives the answer's entry when it cannot go into the cache, as in the test where the handler
  // fetches the same name itself.
  std::unique_ptr<TBitmapItem> uncached;

 private:
  // Only a target for mask before each fetch; a mask still equal to its address afterwards would
  // mean it was not written.
  plat::TBitmap stale_;
};

// ---- files, one format each

TEST_F(ImageLoadingTest, BmpFileDecodesToItsPixels) {
  // A plain file fetch writes every output: not delayed, not from the cache, no mask and
  // TransNone. It leaves an entry used once and nothing uncached.
  const std::string path = Write("pic.bmp", kBmp);
  TImageObject* p = Fetch(path);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->Bitmap(), nullptr);
  EXPECT_EQ(p->Width(), 4);
  EXPECT_EQ(p->Height(), 3);
  ExpectPixels(*p->Bitmap(), 4, 3, Pic);
  EXPECT_FALSE(delayed);
  EXPECT_FALSE(fromCache);
  EXPECT_EQ(mask, nullptr);
  EXPECT_EQ(kind, TransNone);
  EXPECT_EQ(Entry(path).UseCount, 1);
  EXPECT_EQ(Entry(path).TransKind, TransNone);
  EXPECT_EQ(uncached, nullptr);
}

TEST_F(ImageLoadingTest, MonochromeBmpBecomesAColourBitmap) {
  // Copied onto a colour canvas a 1-bit bitmap would take the canvas's
  // text and background colours instead of black and white.
  auto white = [](int x, int y) { return (x + y) % 3 == 0; };
  const std::string path = Write("mono.bmp", picbytes::Bmp1(9, 4, white));
  TImageObject* p = Fetch(path);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->Bitmap(), nullptr);
  // After conversion to 32 bits, black and white are stored as real colours; (x + y) % 3 == 0
  // picks the white ones.
  EXPECT_EQ(p->Bitmap()->PixelFormat(), plat::TPixelFormat::pf32bit);
  ExpectPixels(*p->Bitmap(), 9, 4, [&](int x, int y) { return white(x, y) ? 0xFFFFFFu : 0u; });
}

// A PNG file goes into the alpha image Gp() rather than a bitmap. Every pixel is opaque; (2, 1),
// for example, is (110, 120, 7).
TEST_F(ImageLoadingTest, PngFileBecomesAnAlphaImage) {
  plat::TBitmap written(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) written.SetPixel(x, y, plat::RGB(10 + 50 * x, 20 + 100 * y, 7));
  const std::string path = Path("pic.png");
  plat::WritePng(written, path);
  TImageObject* p = Fetch(path);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->Gp(), nullptr);
  EXPECT_EQ(p->Width(), 3);
  EXPECT_EQ(p->Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(p->Gp()->Picture().GetPixel(x, y), (plat::TArgb{255, uint8_t(10 + 50 * x), uint8_t(20 + 100 * y), 7}));
  EXPECT_EQ(mask, nullptr);
}

// Transparent pixels are checked only for alpha 0; opaque ones must carry their palette colour
// with alpha 255.
TEST_F(ImageLoadingTest, PalettePngWithTransparencyKeepsItsAlphaAsAnAlphaImage) {
  TImageObject* p = Fetch(Write("keyed.png", KeyedPng()));
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->Gp(), nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const plat::TArgb px = p->Gp()->Picture().GetPixel(x, y);
      EXPECT_EQ(px.a, PngClear(x, y) ? 0 : 255) << x << "," << y;
      if (!PngClear(x, y)) {
        const uint32_t c = kPngPalette[kPngIndices[size_t(y * 4 + x)]];
        EXPECT_EQ(px, (plat::TArgb{255, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)})) << x << "," << y;
      }
    }
}

TEST_F(ImageLoadingTest, JpegFileDecodesToItsColourAndNeverTakesACornerMask) {
  TImageObject* p = Fetch(Write("pic.jpg", FlatJpeg(16, 8)), TransCorner);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->Bitmap(), nullptr);
  EXPECT_EQ(p->Width(), 16);
  EXPECT_EQ(p->Height(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint32_t c = Rgb(*p->Bitmap(), x, y);
      // Lossy coding may move each channel slightly, hence a tolerance of 3.
      EXPECT_NEAR(int(c >> 16), kJpegR, 3);
      EXPECT_NEAR(int((c >> 8) & 0xFF), kJpegG, 3);
      EXPECT_NEAR(int(c & 0xFF), kJpegB, 3);
    }
  // A JPEG answers TransNone whatever was asked.
  EXPECT_EQ(kind, TransNone);
  EXPECT_EQ(mask, nullptr);
}

// A single-frame GIF is flattened to a bitmap, and its transparent index yields a mask of its own,
// stored on the cache entry.
TEST_F(ImageLoadingTest, OneFrameGifBecomesABitmapWithItsOwnMask) {
  const std::string path = Write("one.gif", OneFrameGif());
  TImageObject* p = Fetch(path);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->Bitmap(), nullptr);
  EXPECT_EQ(p->Gif(), nullptr);
  ExpectPixels(*p->Bitmap(), 3, 2, GifColour, GifClear);
  EXPECT_EQ(kind, TransMask);
  ExpectMask(mask, 3, 2, GifClear);
  EXPECT_EQ(Entry(path).TransKind, TransMask);
  EXPECT_EQ(Entry(path).MaskBitmap.get(), mask);
  // Taken again without asking for a mask: the picture's own mask goes with it.
  Fetch(path, TransNone);
  EXPECT_TRUE(fromCache);
  EXPECT_EQ(kind, TransMask);
  EXPECT_EQ(mask, Entry(path).MaskBitmap.get());
}

// Two frames keep the GIF object and no bitmap. No corner mask is made, even though TransCorner is
// asked for.
TEST_F(ImageLoadingTest, TwoFrameGifStaysAnAnimatedGif) {
  const std::string path = Write("two.gif", TwoFrameGif());
  TImageObject* p = Fetch(path, TransCorner);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->Gif(), nullptr);
  EXPECT_EQ(p->Bitmap(), nullptr);
  EXPECT_EQ(p->Gif()->FrameCount, 2);
  EXPECT_TRUE(p->Gif()->Animated);
  EXPECT_EQ(p->Width(), 3);
  EXPECT_EQ(p->Height(), 2);
  EXPECT_EQ(mask, nullptr);
  EXPECT_EQ(Entry(path).TransKind, TransNone);
  // From the cache a GIF comes without a mask whatever is asked.
  EXPECT_EQ(Fetch(path, TransCorner), p);
  EXPECT_EQ(mask, nullptr);
  EXPECT_EQ(Entry(path).MaskBitmap, nullptr);
}

// Through DecodeBitmapStream the keyed PNG becomes a bitmap plus a mask, and the kind is raised to
// TransKeyColor.
TEST_F(ImageLoadingTest, PalettePngKeyColourThroughTheBitmapDecoder) {
  TransparencyKind k = TransNone;
  std::unique_ptr<plat::TBitmap> m;
  auto bitmap = DecodeBitmapStream(KeyedPng(), k, m);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(k, TransKeyColor);
  // The palette's colours where opaque, black where index 3 was.
  ExpectPixels(*bitmap, 4, 2,
               [](int x, int y) { return PngClear(x, y) ? 0u : kPngPalette[kPngIndices[size_t(y * 4 + x)]]; });
  ExpectMask(m.get(), 4, 2, PngClear);
  // Asked for a corner mask: the key colour's mask wins.
  k = TransCorner;
  bitmap = DecodeBitmapStream(KeyedPng(), k, m);
  EXPECT_EQ(k, TransKeyColor);
  ExpectMask(m.get(), 4, 2, PngClear);
}

TEST_F(ImageLoadingTest, BitmapDecoderOnOtherFormats) {
  TransparencyKind k = TransCorner;
  std::unique_ptr<plat::TBitmap> m;
  // A BMP with TransCorner keeps that kind and gets a mask clearing the two corner-coloured
  // pixels.
  auto bitmap = DecodeBitmapStream(kBmp, k, m);
  ASSERT_NE(bitmap, nullptr);
  ExpectPixels(*bitmap, 4, 3, Pic);
  EXPECT_EQ(k, TransCorner);
  ExpectMask(m.get(), 4, 3, AtCorner);
  // A palette PNG without transparency: opaque, no mask asked, none made.
  k = TransNone;
  // m still holds the BMP's corner mask at this point. The check below shows the decoder resets it
  // when it makes no mask.
  bitmap = DecodeBitmapStream(picbytes::PalettePng(4, 2, kPngIndices, kPngPalette, {}), k, m);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(k, TransNone);
  EXPECT_EQ(m, nullptr);
  ExpectPixels(*bitmap, 4, 2, [](int x, int y) { return kPngPalette[kPngIndices[size_t(y * 4 + x)]]; });
  // GIFs are not the bitmap decoder's.
  EXPECT_EQ(DecodeBitmapStream(OneFrameGif(), k, m), nullptr);
}

// ---- the cache

TEST_F(ImageLoadingTest, TheSameNameTwiceIsTakenFromTheCache) {
  const std::string path = Write("pic.bmp", kBmp);
  TImageObject* first = Fetch(path);
  std::filesystem::remove(path);  // the second fetch does not read the file
  TImageObject* second = Fetch(path);
  EXPECT_EQ(second, first);
  EXPECT_TRUE(fromCache);
  EXPECT_FALSE(delayed);
  // Each fetch counts one use, giving 2 after two fetches, and the entry is not idle.
  EXPECT_EQ(Entry(path).UseCount, 2);
  EXPECT_EQ(Entry(path).IdleCount, 0);
  EXPECT_EQ(cache.Count(), 1);
}

TEST_F(ImageLoadingTest, NamesDifferingInCaseAndBlanksShareAnEntry) {
  const std::string path = Write("pic.bmp", kBmp);
  TImageObject* first = Fetch(path);
  std::string upper = path;
  // Uppercasing the whole path and adding blanks on both sides still hits the same entry. Lookup
  // therefore ignores letter case and surrounding blanks.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(Fetch("  " + upper + "\t"), first);
  EXPECT_TRUE(fromCache);
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(Entry(path).UseCount, 2);
}

TEST_F(ImageLoadingTest, CornerMaskIsMadeOnceAndHandedOutOnlyWhenAsked) {
  const std::string path = Write("pic.bmp", kBmp);
  TImageObject* p = Fetch(path, TransCorner);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(kind, TransCorner);
  ExpectMask(mask, 4, 3, AtCorner);
  // Remembered to show that a later TransCorner fetch receives this very mask object rather than a
  // new one.
  plat::TBitmap* const corner = mask;
  EXPECT_EQ(Entry(path).TransKind, TransCorner);
  EXPECT_EQ(Entry(path).MaskBitmap.get(), corner);
  // An image that asks for no mask gets none, though the entry has one.
  EXPECT_EQ(Fetch(path, TransNone), p);
  EXPECT_TRUE(fromCache);
  EXPECT_EQ(kind, TransNone);
  EXPECT_EQ(mask, nullptr);
  // One that asks gets the mask already made.
  Fetch(path, TransCorner);
  EXPECT_EQ(kind, TransCorner);
  EXPECT_EQ(mask, corner);
}

// A mask can be added to an existing entry: the second fetch comes from the cache yet builds and
// stores the corner mask.
TEST_F(ImageLoadingTest, CornerMaskAskedForOnlyLaterIsMadeThenAndKept) {
  const std::string path = Write("pic.bmp", kBmp);
  Fetch(path, TransNone);
  EXPECT_EQ(mask, nullptr);
  EXPECT_EQ(Entry(path).MaskBitmap, nullptr);
  Fetch(path, TransCorner);
  EXPECT_TRUE(fromCache);
  ExpectMask(mask, 4, 3, AtCorner);
  EXPECT_EQ(Entry(path).TransKind, TransCorner);
  EXPECT_EQ(Entry(path).MaskBitmap.get(), mask);
}

// ---- the application's bitmap request

TEST_F(ImageLoadingTest, BitmapRequestHandsItsBitmapToTheCache) {
  // The colour the handler may name as transparent: Pic's at (1, 1), 0x202D21.
  const uint32_t key = Pic(1, 1);
  ASSERT_EQ(key, 0x202D21u);
  const plat::TColor keyColor = plat::RGB(0x20, 0x2D, 0x21);
  auto atKey = [&](int x, int y) { return Pic(x, y) == key; };
  // Each case sets whether the handler names a transparent colour and which kind is asked for. In
  // both cases with a named colour the answer is TransMask, even over TransCorner.
  struct Case {
    const char* what;
    bool named;  // the handler names a transparent colour
    TransparencyKind asked;
    TransparencyKind answered;  // the kind after the fetch
    bool masked;
    bool cornerMask;  // the mask expected: corner colour, else the named colour
  } cases[] = {
      {"no colour, no mask asked", false, TransNone, TransNone, false, false},
      {"no colour, corner mask asked", false, TransCorner, TransCorner, true, true},
      {"a transparent colour", true, TransNone, TransMask, true, false},
      {"a transparent colour beats the corner", true, TransCorner, TransMask, true, false},
  };
  Write(" Logo.BMP", kBmp);  // a file of that name is not read
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the cache so every case fetches afresh and the handler runs.
    cache.Clear();
    std::vector<std::string> asked;
    plat::TBitmap* handed = nullptr;
    requests.BitmapRequest = [&](const std::string& src, std::unique_ptr<plat::TBitmap>& bitmap,
                                 plat::TColor& color) {
      asked.push_back(src);
      // Checks what the handler receives: an empty bitmap and colour -1.
      EXPECT_EQ(bitmap, nullptr);
      EXPECT_EQ(color, -1);
      bitmap = std::make_unique<plat::TBitmap>(4, 3);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) bitmap->Row32(y)[x] = Pic(x, y);
      // Kept to show that the fetched picture holds this very bitmap.
      handed = bitmap.get();
      if (c.named) color = keyColor;
    };
    TImageObject* p = Fetch(" Logo.BMP", c.asked);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(asked, std::vector<std::string>{" Logo.BMP"});  // the name as given
    EXPECT_EQ(p->Bitmap(), handed);
    EXPECT_EQ(kind, c.answered);
    EXPECT_FALSE(fromCache);
    if (c.masked) {
      if (c.cornerMask) {
        ExpectMask(mask, 4, 3, AtCorner);
      } else {
        ExpectMask(mask, 4, 3, atKey);
      }
    } else {
      EXPECT_EQ(mask, nullptr);
    }
    // The entry is found under a trimmed, lower-case form of the name, while the handler got the
    // name untouched.
    TBitmapItem& entry = Entry("logo.bmp");
    // Without a mask the entry keeps TransNone; with one it records the kind answered. In every
    // case the entry's mask is the one handed out.
    EXPECT_EQ(entry.TransKind, c.masked ? c.answered : TransNone);
    EXPECT_EQ(entry.UseCount, 1);
    EXPECT_EQ(entry.MaskBitmap.get(), mask);
  }
}

TEST_F(ImageLoadingTest, WithRequestsAssignedTheFileIsNotReadDirectly) {
  const std::string path = Write("pic.bmp", kBmp);
  int asked = 0;
  // The handler leaves the bitmap empty. The fetch then answers nullptr without reading pic.bmp or
  // caching anything.
  requests.BitmapRequest = [&](const std::string&, std::unique_ptr<plat::TBitmap>&, plat::TColor&) { ++asked; };
  EXPECT_EQ(Fetch(path), nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(cache.Count(), 0);
}

// ---- the application's image request

TEST_F(ImageLoadingTest, ImageRequestBytesAreDecoded) {
  // Each case gives the bytes and which of the three picture forms must be set. The keyed PNG
  // answers TransNone because it becomes an alpha image.
  struct Case {
    const char* what;
    TBytes bytes;
    bool bitmap, gp, gif;
    TransparencyKind answered;
  } cases[] = {
      {"bmp", kBmp, true, false, false, TransNone},
      {"one-frame gif", OneFrameGif(), true, false, false, TransMask},
      {"two-frame gif", TwoFrameGif(), false, false, true, TransNone},
      {"png", KeyedPng(), false, true, false, TransNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cache.Clear();
    // A local copy, so the check below can compare it with the case's bytes after decoding; it
    // outlives the fetch as a loop local.
    const TMemoryStream stream = c.bytes;
    // The handler receives a null stream pointer and points it at the bytes.
    requests.ImageRequest = [&](const std::string& src, const TMemoryStream*& s) {
      EXPECT_EQ(src, "Pic");
      EXPECT_EQ(s, nullptr);
      s = &stream;
    };
    TImageObject* p = Fetch("Pic");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Bitmap() != nullptr, c.bitmap);
    EXPECT_EQ(p->Gp() != nullptr, c.gp);
    EXPECT_EQ(p->Gif() != nullptr, c.gif);
    EXPECT_EQ(kind, c.answered);
    // The request name Pic is stored without regard to case, so PIC finds it.
    EXPECT_EQ(Entry("PIC").UseCount, 1);
    EXPECT_EQ(stream, c.bytes);  // the application's bytes are only read
    if (c.answered == TransMask) {
      ExpectPixels(*p->Bitmap(), 3, 2, GifColour, GifClear);
      ExpectMask(mask, 3, 2, GifClear);
    }
    if (c.bitmap && c.answered == TransNone) ExpectPixels(*p->Bitmap(), 4, 3, Pic);
  }
}

TEST_F(ImageLoadingTest, ImageRequestWithoutBytesReadsTheExpandedFile) {
  const std::string path = Write("logo.bmp", kBmp);
  // A handler that leaves the stream null makes the fetch fall back to a file, named through
  // ExpandName.
  requests.ImageRequest = [](const std::string&, const TMemoryStream*&) {};
  std::vector<std::string> expanded;
  requests.ExpandName = [&](const std::string& name) {
    expanded.push_back(name);
    return path;
  };
  TImageObject* p = Fetch("logo");
  ASSERT_NE(p, nullptr);
  ExpectPixels(*p->Bitmap(), 4, 3, Pic);
  EXPECT_EQ(expanded, std::vector<std::string>{"logo"});
  // Cached under the name asked for, not the file's.
  EXPECT_NE(cache.Find("LOGO"), nullptr);
  EXPECT_EQ(cache.Find(path), nullptr);
  // Without an expansion the name is the file name.
  requests.ExpandName = nullptr;
  EXPECT_NE(Fetch(path), nullptr);
  EXPECT_FALSE(fromCache);
}

TEST_F(ImageLoadingTest, DelayStreamMeansLaterAndNothingIsCached) {
  Write("pic.bmp", kBmp);
  // Only this particular stream means a delay; another empty stream, below, is simply no picture.
  requests.ImageRequest = [](const std::string&, const TMemoryStream*& s) { s = &DelayStream(); };
  bool expandedAny = false;
  requests.ExpandName = [&](const std::string& n) {
    expandedAny = true;
    return n;
  };
  EXPECT_EQ(Fetch(Path("pic.bmp")), nullptr);
  EXPECT_TRUE(delayed);
  EXPECT_FALSE(fromCache);
  EXPECT_EQ(mask, nullptr);
  EXPECT_EQ(cache.Count(), 0);
  // A delay answers before any name expansion or file reading.
  EXPECT_FALSE(expandedAny);
  // Another empty stream is no picture, and not a delay.
  const TMemoryStream empty;
  requests.ImageRequest = [&](const std::string&, const TMemoryStream*& s) { s = &empty; };
  EXPECT_EQ(Fetch(Path("pic.bmp")), nullptr);
  EXPECT_FALSE(delayed);
  EXPECT_EQ(cache.Count(), 0);
}

// The bitmap request is tried first. When it hands over a bitmap the image request is never
// called; when it leaves it empty, the image request supplies the 4 x 3 BMP.
TEST_F(ImageLoadingTest, BitmapRequestIsAskedFirstAndAnAnswerEndsTheFetch) {
  const TMemoryStream stream = kBmp;
  std::vector<std::string> order;
  requests.ImageRequest = [&](const std::string&, const TMemoryStream*& s) {
    order.push_back("image");
    s = &stream;
  };
  bool give = true;
  requests.BitmapRequest = [&](const std::string&, std::unique_ptr<plat::TBitmap>& b, plat::TColor&) {
    order.push_back("bitmap");
    if (give) b = std::make_unique<plat::TBitmap>(2, 2);
  };
  TImageObject* p = Fetch("a");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width(), 2);
  EXPECT_EQ(order, (std::vector<std::string>{"bitmap"}));
  give = false;
  order.clear();
  p = Fetch("b");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width(), 4);
  EXPECT_EQ(order, (std::vector<std::string>{"bitmap", "image"}));
}

// The handler makes the same fetch itself, so an entry for path appears while the outer fetch is
// still running. The outer answer then goes to uncached instead of replacing that entry.
TEST_F(ImageLoadingTest, AnEntryAddedWhileTheHandlerRanIsKeptAndTheAnswerIsUncached) {
  const std::string path = Write("pic.bmp", kBmp);
  plat::TBitmap* handed = nullptr;
  requests.BitmapRequest = [&](const std::string& src, std::unique_ptr<plat::TBitmap>& b, plat::TColor&) {
    // The handler fetches the same name itself (from the file).
    TImageRequests plain;
    TransparencyKind k = TransNone;
    bool d = false, f = false;
    plat::TBitmap* m = nullptr;
    std::unique_ptr<TBitmapItem> u;
    EXPECT_NE(FetchImage(cache, src, k, d, f, m, plain, u), nullptr);
    b = std::make_unique<plat::TBitmap>(2, 2);
    handed = b.get();
  };
  TImageObject* p = Fetch(path);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Bitmap(), handed);
  ASSERT_NE(uncached, nullptr);
  EXPECT_EQ(uncached->Picture.get(), p);
  // The entry made inside stays as it was, with its own picture.
  EXPECT_NE(Entry(path).Picture.get(), p);
  EXPECT_EQ(Entry(path).UseCount, 1);
}

// ---- what is no picture

struct TBadCase {
  const char* name;
  TBytes bytes;
};

std::vector<TBadCase> BadPictures() {
  const TBytes bmp = kBmp;
  // The headers claim 65535 x 65535 at 32 bits, but only 16 pixel bytes follow.
  TBytes hugeBmp = picbytes::BmpHeaders(65535, 65535, 32, 0, 0);
  hugeBmp.resize(hugeBmp.size() + 16, 0x55);
  TBytes hugeInfo = kBmp;
  hugeInfo[14] = 0xFF, hugeInfo[15] = 0xFF, hugeInfo[16] = 0xFF, hugeInfo[17] = 0x7F;  // info header size
  TBytes png = KeyedPng();
  TBytes corruptPng = png;
  // The stored block's length and its complement no longer agree.
  for (size_t i = 0; i + 4 < corruptPng.size(); ++i)
    if (corruptPng[i] == 'I' && corruptPng[i + 1] == 'D' && corruptPng[i + 2] == 'A' && corruptPng[i + 3] == 'T') {
      corruptPng[i + 7] ^= 0x5A;
      break;
    }
  // A correct signature followed by 56 bytes of filler.
  TBytes gibberishPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  gibberishPng.resize(64, 0xEE);
  const TBytes jpeg = FlatJpeg(16, 16);
  // The JPEG start bytes followed by filler.
  TBytes corruptJpeg = {0xFF, 0xD8};
  corruptJpeg.resize(200, 0x37);
  giftest::TGifBuilder zeroScreen;
  // A screen and an image of width 0.
  zeroScreen.Header(0, 2, kGifTable).Image(0, 0, 0, 2, {}).Trailer();
  TBytes corruptGif = {'G', 'I', 'F', '8', '9', 'a'};
  corruptGif.resize(60, 0xC3);
  const TBytes gif = OneFrameGif();
  TBytes notBmp = {'B', 'M'};
  notBmp.resize(80, 'x');
  // The names carry extensions so each case can also be fetched as a file. short_bmp and short_png
  // are cut to 19 bytes, one below the smallest size decoded, and the cases one to five are
  // prefixes of the detected signatures.
  return {
      {"not_a_bitmap.bmp", notBmp},
      {"truncated.bmp", Cut(bmp, bmp.size() / 2)},
      {"huge_size.bmp", hugeBmp},
      {"huge_header.bmp", hugeInfo},
      {"corrupt.png", corruptPng},
      {"truncated.png", Cut(png, png.size() / 2)},
      {"gibberish.png", gibberishPng},
      {"truncated.jpg", Cut(jpeg, 40)},
      {"corrupt.jpg", corruptJpeg},
      {"zero_screen.gif", zeroScreen.Bytes},
      {"corrupt.gif", corruptGif},
      {"truncated.gif", Cut(gif, 14)},
      {"unknown.txt", TBytes(40, 'a')},
      {"short_bmp", Cut(bmp, 19)},
      {"short_png", Cut(png, 19)},
      {"one", {'G'}},
      {"two", {0x89, 'P'}},
      {"three", {'G', 'I', 'F'}},
      {"four", {'G', 'I', 'F', '8'}},
      {"five", {0xFF, 0xD8, 0xFF, 0xE0, 0}},
      {"empty", {}},
  };
}

// Each damaged file is fetched twice, without and with a corner request. No entry may remain and
// nothing may be left uncached.
TEST_F(ImageLoadingTest, DamagedFilesAreNoPicture) {
  for (const TBadCase& c : BadPictures()) {
    SCOPED_TRACE(c.name);
    for (TransparencyKind asked : {TransNone, TransCorner}) {
      EXPECT_EQ(Fetch(Write(c.name, c.bytes), asked), nullptr);
      EXPECT_FALSE(delayed);
      EXPECT_FALSE(fromCache);
      EXPECT_EQ(mask, nullptr);
    }
  }
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(uncached, nullptr);
}

TEST_F(ImageLoadingTest, DamagedStreamsAreNoPicture) {
  for (const TBadCase& c : BadPictures()) {
    SCOPED_TRACE(c.name);
    // Held exactly: reading past the bytes is caught by the sanitizer.
    const TMemoryStream stream = c.bytes;
    requests.ImageRequest = [&](const std::string&, const TMemoryStream*& s) { s = &stream; };
    EXPECT_EQ(Fetch(c.name, TransCorner), nullptr);
    EXPECT_FALSE(delayed);
    EXPECT_EQ(mask, nullptr);
    TransparencyKind k = TransCorner;
    std::unique_ptr<plat::TBitmap> m;
    // The loaders called directly also answer nullptr and leave the mask empty, even though
    // TransCorner is asked for.
    EXPECT_EQ(LoadImageStream(stream, k, m), nullptr);
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(DecodeBitmapStream(stream, k, m), nullptr);
    EXPECT_EQ(m, nullptr);
  }
  EXPECT_EQ(cache.Count(), 0);
}

// A cut PNG, a directory named like a bitmap, a missing file and an empty name: the file loaders
// answer nullptr without throwing.
TEST_F(ImageLoadingTest, LoadersAnswerNoneForWhatCannotBeRead) {
  const std::string corrupt = Write("corrupt.png", Cut(KeyedPng(), 30));
  const std::string folder = Path("folder.bmp");
  std::filesystem::create_directory(folder);
  for (const std::string& name : {corrupt, folder, Path("missing.bmp"), std::string()}) {
    SCOPED_TRACE(name);
    TransparencyKind k = TransNone;
    std::unique_ptr<plat::TBitmap> m;
    EXPECT_NO_THROW(EXPECT_EQ(LoadBitmapFile(name, k, m), nullptr));
    EXPECT_NO_THROW(EXPECT_EQ(LoadImageFile(name, k, m), nullptr));
    EXPECT_EQ(Fetch(name), nullptr);
  }
  EXPECT_EQ(cache.Count(), 0);
}

TEST_F(ImageLoadingTest, StreamsBelowTwentyBytesAreNoPicture) {
  // The smallest real pictures: 20 bytes is the first size decoded.
  TBytes bmp = kBmp;
  // Sizes 0, 1, 4 and 19 of the BMP all fail both stream loaders.
  for (size_t n : {size_t(0), size_t(1), size_t(4), size_t(19)}) {
    TransparencyKind k = TransNone;
    std::unique_ptr<plat::TBitmap> m;
    EXPECT_EQ(LoadImageStream(Cut(bmp, n), k, m), nullptr) << n;
    EXPECT_EQ(DecodeBitmapStream(Cut(bmp, n), k, m), nullptr) << n;
  }
}

}  // namespace
