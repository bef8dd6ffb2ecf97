// Recognising picture formats by their first bytes, the key colour of palette
// PNGs, and masks made from a colour.
#include "images/image_formats.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace html {
namespace {

using Bytes = std::vector<uint8_t>;

// ---- DetectImageFormat

struct FormatCase {
  // This also becomes the generated test name through the lambda that closes
  // INSTANTIATE_TEST_SUITE_P, so it must be unique in the table and made only of letters, digits
  // and underscores.
  const char* name;
  Bytes bytes;
  ImageFormat expected;
  // Lets gtest print a failing case by its name instead of dumping its bytes.
  friend std::ostream& operator<<(std::ostream& out, const FormatCase& c) { return out << c.name; }
};

class DetectImageFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DetectImageFormatTest, AnswersTheFormatOfTheFirstBytes) {
  const FormatCase& c = GetParam();
  // An exactly sized heap copy lets the sanitizer catch any read past the end.
  auto copy = std::make_unique<uint8_t[]>(c.bytes.size());
  std::copy(c.bytes.begin(), c.bytes.end(), copy.get());
  // The span's size is exactly the case's size, so reading byte 4 of a four-byte case lands
  // outside the allocation. For Empty, make_unique of zero elements gives a zero-length block, so
  // even reading byte 0 does.
  EXPECT_EQ(DetectImageFormat(std::span<const uint8_t>(copy.get(), c.bytes.size())), c.expected);
}

// The cases pin the rules down at their edges. 'GIF8' alone is enough for a GIF, and the fifth
// byte picks 89 only when it is '9', so both the 'x' case and the four-byte case answer Gif87.
// 'BM' needs just two bytes and is case-sensitive. PNG needs its first four bytes, including the
// leading 0x89. JPEG needs FF D8, so FF D9 is unknown. Anything shorter than these prefixes is
// unknown.
INSTANTIATE_TEST_SUITE_P(
    Table, DetectImageFormatTest,
    ::testing::Values(
        FormatCase{"Gif89", {'G', 'I', 'F', '8', '9', 'a'}, FormatGif89},
        FormatCase{"Gif87", {'G', 'I', 'F', '8', '7', 'a'}, FormatGif87},
        FormatCase{"Gif8AnyFifthIs87", {'G', 'I', 'F', '8', 'x'}, FormatGif87},
        FormatCase{"Gif8FourBytesIs87", {'G', 'I', 'F', '8'}, FormatGif87},
        FormatCase{"Gif7", {'G', 'I', 'F', '7', '9', 'a'}, FormatUnknown},
        FormatCase{"GifThreeBytes", {'G', 'I', 'F'}, FormatUnknown},
        FormatCase{"Bmp", {'B', 'M', 0, 0, 0, 0}, FormatBmp},
        FormatCase{"BmpTwoBytes", {'B', 'M'}, FormatBmp},
        FormatCase{"BN", {'B', 'N', 0, 0}, FormatUnknown},
        FormatCase{"LowerBm", {'b', 'm'}, FormatUnknown},
        FormatCase{"Png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, FormatPng},
        FormatCase{"PngFourBytes", {0x89, 'P', 'N', 'G'}, FormatPng},
        FormatCase{"PNx", {0x89, 'P', 'N', 'x'}, FormatUnknown},
        FormatCase{"PngThreeBytes", {0x89, 'P', 'N'}, FormatUnknown},
        FormatCase{"PngWithoutHighByte", {'P', 'N', 'G', '\r'}, FormatUnknown},
        FormatCase{"Jpeg", {0xFF, 0xD8, 0xFF, 0xE0}, FormatJpeg},
        FormatCase{"JpegTwoBytes", {0xFF, 0xD8}, FormatJpeg},
        FormatCase{"FFD9", {0xFF, 0xD9}, FormatUnknown},
        FormatCase{"Empty", {}, FormatUnknown},
        FormatCase{"OneByteG", {'G'}, FormatUnknown},
        FormatCase{"OneByteB", {'B'}, FormatUnknown},
        FormatCase{"OneByteFF", {0xFF}, FormatUnknown},
        FormatCase{"Text", {'<', 'h', 't', 'm', 'l', '>'}, FormatUnknown}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- DetectFileFormat

class TempDir {
 public:
  // mkdtemp replaces the trailing XXXXXX inside the string's own buffer and creates the directory.
  // On failure path_ stays empty, which each test checks before writing.
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "imgfmtXXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  // Uses the error_code overload so a failed removal cannot throw out of the destructor. It skips
  // removal when the directory was never made, so an empty path is never handed to remove_all.
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // Copying is forbidden because each copy's destructor would delete the same directory tree.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

  // Returns the full path so the result can go straight to DetectFileFormat. The stream closes
  // when out leaves scope at the return, so the bytes are on disk before the caller reads them.
  // Binary mode keeps bytes such as '\n' untranslated.
  std::string Write(const char* name, const Bytes& bytes) const {
    const std::string file = (path_ / name).string();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};

// Zero-fills head up to size; a longer head would be cut to size. Example: the six GIF89a bytes
// padded to 9 give GIF89a followed by three zeros.
Bytes Padded(Bytes head, size_t size) {
  head.resize(size, 0);
  return head;
}

// Whole files are judged more strictly than spans. Nine bytes with a valid GIF89a head are still
// unknown, while the same head in ten bytes is recognised, so ten is the smallest size accepted.
TEST(DetectFileFormat, NeedsMoreThanNineBytes) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  EXPECT_EQ(DetectFileFormat(dir.Write("nine.gif", Padded({'G', 'I', 'F', '8', '9', 'a'}, 9))), FormatUnknown);
  EXPECT_EQ(DetectFileFormat(dir.Write("ten.gif", Padded({'G', 'I', 'F', '8', '9', 'a'}, 10))), FormatGif89);
  EXPECT_EQ(DetectFileFormat(dir.Write("empty.bmp", {})), FormatUnknown);
}

// Every file is padded to at least ten bytes; the JPEG sits exactly at ten to show the lower edge
// holds for it too.
TEST(DetectFileFormat, RecognisesEachFormat) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  EXPECT_EQ(DetectFileFormat(dir.Write("a.bmp", Padded({'B', 'M'}, 100))), FormatBmp);
  EXPECT_EQ(DetectFileFormat(dir.Write("a.gif", Padded({'G', 'I', 'F', '8', '7', 'a'}, 100))), FormatGif87);
  EXPECT_EQ(DetectFileFormat(dir.Write("a.png", Padded({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, 4000))),
            FormatPng);
  EXPECT_EQ(DetectFileFormat(dir.Write("a.jpg", Padded({0xFF, 0xD8, 0xFF}, 10))), FormatJpeg);
  EXPECT_EQ(DetectFileFormat(dir.Write("a.txt", Padded({'h', 'e', 'l', 'l', 'o'}, 50))), FormatUnknown);
}

// A missing file, a path naming a directory and an empty name all answer unknown instead of
// throwing.
TEST(DetectFileFormat, MissingFileOrDirectoryIsUnknown) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  EXPECT_EQ(DetectFileFormat((dir.Path() / "absent.gif").string()), FormatUnknown);
  EXPECT_EQ(DetectFileFormat(dir.Path().string()), FormatUnknown);
  EXPECT_EQ(DetectFileFormat(""), FormatUnknown);
}

// ---- FindPngKeyColor

// PNGs built chunk by chunk (the check values are not looked at).
class PngBuilder {
 public:
  // Every build starts from the same eight signature bytes the Png detection case uses; chunks are
  // then chained on.
  PngBuilder() { bytes_ = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }
  PngBuilder& Chunk(const char* type, const Bytes& data) { return ChunkWithLength(type, data, data.size()); }
  // Takes the length separately from the data so a case can declare a length that disagrees with
  // the bytes actually present.
  PngBuilder& ChunkWithLength(const char* type, const Bytes& data, uint32_t length) {
    // Writes the length big-endian, most significant byte first. Shifts of 24, 16, 8 and 0 turn a
    // length of 13 into 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<uint8_t>(length >> shift));
    bytes_.insert(bytes_.end(), type, type + 4);
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    // The four zero bytes close the chunk, so each chunk takes 12 bytes plus its data. The
    // truncation arithmetic in the table below depends on that size.
    bytes_.insert(bytes_.end(), 4, 0);
    return *this;
  }
  // The 13 data bytes are width 2 and height 2 (four bytes each, big-endian), bit depth 8, the
  // given colour type and three zeros. The whole chunk is therefore 25 bytes.
  PngBuilder& Header(uint8_t colourType) {
    return Chunk("IHDR", {0, 0, 0, 2, 0, 0, 0, 2, 8, colourType, 0, 0, 0});
  }
  PngBuilder& Palette(int entries) {
    Bytes data;
    // Entry i is (10 i + 1, 10 i + 2, 10 i + 3).
    for (int i = 0; i < entries; ++i)
      for (int k = 1; k <= 3; ++k) data.push_back(static_cast<uint8_t>(10 * i + k));
    return Chunk("PLTE", data);
  }
  Bytes Done() const { return bytes_; }

 private:
  Bytes bytes_;
};

// Shared data for the IDAT chunks; only its length matters, to the cut in TruncatedInTransparency.
const Bytes kIdat = {0x78, 0x9C, 0x63, 0, 0, 0, 1, 0, 1};

// Uses an exactly sized heap copy for the same reason as the detection test. colour is forwarded
// as the output the function may write.
bool KeyOf(const Bytes& png, plat::TColor& colour) {
  auto copy = std::make_unique<uint8_t[]>(png.size());
  std::copy(png.begin(), png.end(), copy.get());
  return FindPngKeyColor(std::span<const uint8_t>(copy.get(), png.size()), colour);
}

// Alpha 0 appears at indices 3 and 4, and the first one wins. The key is therefore palette entry
// 3, which is (31, 32, 33). Starting colour at white proves it was written.
TEST(FindPngKeyColor, FirstPaletteIndexWithAlphaZeroGivesItsColour) {
  const Bytes png =
      PngBuilder().Header(3).Palette(5).Chunk("tRNS", {255, 128, 255, 0, 0}).Chunk("IDAT", kIdat).Chunk("IEND", {}).Done();
  plat::TColor colour = plat::clWhite;
  ASSERT_TRUE(KeyOf(png, colour));
  EXPECT_EQ(colour, plat::RGB(31, 32, 33));  // entry 3, not entry 4
}

// Chunks of other types between the header, palette and transparency do not end the search. Index
// 0 has alpha 0, giving entry 0's colour (1, 2, 3).
TEST(FindPngKeyColor, OtherChunksBeforeTheTransparencyAreSkipped) {
  const Bytes png = PngBuilder()
                        .Header(3)
                        .Chunk("gAMA", {0, 0, 0xB1, 0x8F})
                        .Palette(2)
                        .Chunk("tEXt", {'a', 0, 'b'})
                        .Chunk("tRNS", {0})
                        .Chunk("IDAT", kIdat)
                        .Done();
  plat::TColor colour = 0;
  ASSERT_TRUE(KeyOf(png, colour));
  EXPECT_EQ(colour, plat::RGB(1, 2, 3));
}

struct NoKeyCase {
  const char* name;
  Bytes png;
  friend std::ostream& operator<<(std::ostream& out, const NoKeyCase& c) { return out << c.name; }
};

class FindPngKeyColorNone : public ::testing::TestWithParam<NoKeyCase> {};

TEST_P(FindPngKeyColorNone, AnswersFalseAndKeepsTheColour) {
  // The starting value (7, 8, 9) lets the second check show that the output is left as it was on a
  // false answer.
  plat::TColor colour = plat::RGB(7, 8, 9);
  EXPECT_FALSE(KeyOf(GetParam().png, colour));
  EXPECT_EQ(colour, plat::RGB(7, 8, 9));
}

// Only ever shrinks a built file here. For example, PaletteLengthPastTheEnd keeps 8 + 25 + 8 + 3
// bytes: the signature, the header chunk, the palette's length and type, and its three data bytes,
// against a declared length of 30.
Bytes Truncated(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// The key is entry 1, (11, 12, 13). TruncatedInTransparency removes the 21-byte IDAT chunk (9 +
// 12) plus 5 more bytes. That leaves the tRNS chunk with its length, its type and only its first
// data byte, so the alpha 0 at index 1 is gone.
const Bytes kGoodPng = PngBuilder().Header(3).Palette(4).Chunk("tRNS", {255, 0}).Chunk("IDAT", kIdat).Done();

// Each case is one step away from a key. The steps are: no alpha 0; a header with colour type 2, 0
// or 6 ending the search before the later palette; transparency before the palette or with no
// header; an alpha-0 index (2) past a two-entry palette; lengths running past the end; image data
// before the transparency; a 9-byte header; a broken signature; and files cut short.
INSTANTIATE_TEST_SUITE_P(
    Table, FindPngKeyColorNone,
    ::testing::Values(
        NoKeyCase{"NoAlphaZero", PngBuilder().Header(3).Palette(4).Chunk("tRNS", {255, 1, 2, 254}).Done()},
        NoKeyCase{"TruecolourTransparencyStops",
                  PngBuilder().Header(2).Chunk("tRNS", {0, 0, 0, 0, 0, 0}).Palette(2).Chunk("tRNS", {0}).Done()},
        NoKeyCase{"GreyscaleStopsAtHeader", PngBuilder().Header(0).Palette(2).Chunk("tRNS", {0}).Done()},
        NoKeyCase{"AlphaColourTypeStopsAtHeader", PngBuilder().Header(6).Palette(2).Chunk("tRNS", {0}).Done()},
        NoKeyCase{"TransparencyBeforePalette", PngBuilder().Header(3).Chunk("tRNS", {0, 0}).Palette(2).Done()},
        NoKeyCase{"TransparencyWithoutHeader", PngBuilder().Palette(2).Chunk("tRNS", {0}).Done()},
        NoKeyCase{"IndexBeyondPalette", PngBuilder().Header(3).Palette(2).Chunk("tRNS", {255, 255, 0}).Done()},
        NoKeyCase{"PaletteLengthPastTheEnd",
                  Truncated(PngBuilder().Header(3).ChunkWithLength("PLTE", {1, 2, 3}, 30).Done(), 8 + 25 + 8 + 3)},
        NoKeyCase{"TransparencyLengthPastTheEnd",
                  PngBuilder().Header(3).Palette(2).ChunkWithLength("tRNS", {0}, 0xFFFFFFF0u).Done()},
        NoKeyCase{"HugePaletteLength", PngBuilder().Header(3).ChunkWithLength("PLTE", {}, 0xFFFFFFFFu).Done()},
        NoKeyCase{"DataFirst", PngBuilder().Chunk("IDAT", kIdat).Header(3).Palette(2).Chunk("tRNS", {0}).Done()},
        NoKeyCase{"DataBeforeTransparency",
                  PngBuilder().Header(3).Palette(2).Chunk("IDAT", kIdat).Chunk("tRNS", {0}).Done()},
        NoKeyCase{"ShortHeader", PngBuilder().Chunk("IHDR", {0, 0, 0, 2, 0, 0, 0, 2, 8}).Palette(2).Done()},
        NoKeyCase{"BadSignature", [] {
                    Bytes b = kGoodPng;
                    // Zeroing the last signature byte is the only change from kGoodPng, which does
                    // have a key.
                    b[7] = 0;
                    return b;
                  }()},
        NoKeyCase{"TruncatedInTransparency", Truncated(kGoodPng, kGoodPng.size() - kIdat.size() - 12 - 5)},
        NoKeyCase{"SignatureOnly", Truncated(kGoodPng, 8)},
        NoKeyCase{"SevenBytes", Truncated(kGoodPng, 7)},
        NoKeyCase{"Empty", Bytes{}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindPngKeyColor, TheGoodPngOfTheNearMissesHasItsKey) {
  // The truncated cases above are cut from this file, so they fail for the cut alone.
  plat::TColor colour = 0;
  ASSERT_TRUE(KeyOf(kGoodPng, colour));
  EXPECT_EQ(colour, plat::RGB(11, 12, 13));
}

TEST(FindPngKeyColor, PaletteBeyond256EntriesIsCut) {
  // 300 entries: alpha 0 only for index 260, past what a palette may hold.
  Bytes alpha(261, 255);
  alpha[260] = 0;
  // The palette chunk holds 900 bytes, yet index 260 must not be used as the key.
  const Bytes png = PngBuilder().Header(3).Palette(300).Chunk("tRNS", alpha).Done();
  plat::TColor colour = plat::clWhite;
  EXPECT_FALSE(KeyOf(png, colour));
  // Index 255 is still in range.
  Bytes last(256, 255);
  last[255] = 0;
  ASSERT_TRUE(KeyOf(PngBuilder().Header(3).Palette(300).Chunk("tRNS", last).Done(), colour));
  // Entry 255 is (2551, 2552, 2553) cut to bytes by the builder's cast, which is (247, 248, 249).
  // The expected value is computed the same way.
  EXPECT_EQ(colour, plat::RGB((2550 + 1) & 0xFF, (2550 + 2) & 0xFF, (2550 + 3) & 0xFF));
}

// ---- MakeMask

// A bitmap from rows of characters: 'r' red, 'b' blue, 'w' white, 'k' black.
plat::TBitmap Picture(std::initializer_list<const char*> rows) {
  // Height is the number of rows and width comes from the first row. Every row must therefore be
  // at least that long, and the list must not be empty.
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(std::string(*rows.begin()).size());
  plat::TBitmap bitmap(width, height);
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; x < width; ++x) {
      // 'k' and any other character give black.
      const plat::TColor c = row[x] == 'r'   ? plat::clRed
                             : row[x] == 'b' ? plat::clBlue
                             : row[x] == 'w' ? plat::clWhite
                                             : plat::clBlack;
      bitmap.SetPixel(x, y, c);
    }
    ++y;
  }
  return bitmap;
}

// The mask as rows: '.' white (transparent), '#' black (opaque).
std::vector<std::string> MaskRows(const plat::TBitmap& mask) {
  std::vector<std::string> rows;
  for (int y = 0; y < mask.Height(); ++y) {
    std::string row;
    // Each pixel reads as one byte, 0xFF or 0. Any other value shows as '?' so an unexpected byte
    // stands out in the failure message.
    for (int x = 0; x < mask.Width(); ++x) row += mask.Row1(y)[x] == 0xFF ? '.' : mask.Row1(y)[x] == 0 ? '#' : '?';
    rows.push_back(row);
  }
  return rows;
}

// Blue becomes '.' and every other colour '#'. For example, the first row r b r reads #.#.
TEST(MakeMask, GivenColourIsTransparent) {
  const plat::TBitmap bitmap = Picture({"rbr", "bbw", "rrk"});
  auto mask = MakeMask(bitmap, true, plat::clBlue);
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(mask->Monochrome());
  EXPECT_EQ(MaskRows(*mask), (std::vector<std::string>{"#.#", "..#", "###"}));
}

// With the flag false the colour argument is ignored. The pixel at (0, 2), red here, sets the
// transparent colour, so every red pixel becomes '.' and the white, blue and black ones stay '#'.
TEST(MakeMask, WithoutColourTheLowerLeftPixelIsTransparent) {
  const plat::TBitmap bitmap = Picture({"rbrw", "bbwr", "rrkb"});
  auto mask = MakeMask(bitmap, false, plat::clBlue);  // the colour is ignored
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->Width(), 4);
  EXPECT_EQ(mask->Height(), 3);
  EXPECT_EQ(MaskRows(*mask), (std::vector<std::string>{".#.#", "###.", "..##"}));
}

TEST(MakeMask, ColourNotInThePictureGivesAnOpaqueMask) {
  const plat::TBitmap bitmap = Picture({"rb", "wk"});
  // Lime occurs nowhere, so every pixel is opaque; a mask is still returned rather than nullptr.
  auto mask = MakeMask(bitmap, true, plat::clLime);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(MaskRows(*mask), (std::vector<std::string>{"##", "##"}));
}

// A default-constructed bitmap, or one with zero width or zero height, gives nullptr rather than
// an empty mask.
TEST(MakeMask, EmptyBitmapGivesNone) {
  EXPECT_EQ(MakeMask(plat::TBitmap(), true, plat::clWhite), nullptr);
  EXPECT_EQ(MakeMask(plat::TBitmap(0, 5), false, 0), nullptr);
  EXPECT_EQ(MakeMask(plat::TBitmap(5, 0), false, 0), nullptr);
}

TEST(MakeMask, LeavesTheBitmapAlone) {
  const plat::TBitmap bitmap = Picture({"rb", "wk"});
  // Making the mask must not convert or repaint the source: it stays a colour bitmap with its
  // pixels in place.
  auto mask = MakeMask(bitmap, false, 0);
  ASSERT_NE(mask, nullptr);
  EXPECT_FALSE(bitmap.Monochrome());
  EXPECT_EQ(static_cast<plat::TColor>(bitmap.GetPixel(0, 1)), plat::clWhite);
  EXPECT_EQ(static_cast<plat::TColor>(bitmap.GetPixel(1, 0)), plat::clBlue);
}

// The 1-bit bitmap starts all white; the two zeroed bytes make (1, 0) and (0, 1) black. By colour,
// white is transparent. By corner, the lower-left pixel (0, 1) is black, so black becomes
// transparent instead and the pattern inverts.
TEST(MakeMask, MonochromeBitmap) {
  plat::TBitmap bitmap(3, 2, plat::TPixelFormat::pf1bit);  // white
  bitmap.Row1(0)[1] = 0;
  bitmap.Row1(1)[0] = 0;
  auto byColour = MakeMask(bitmap, true, plat::clWhite);
  ASSERT_NE(byColour, nullptr);
  EXPECT_EQ(MaskRows(*byColour), (std::vector<std::string>{".#.", "#.."}));
  auto byCorner = MakeMask(bitmap, false, 0);  // lower left is black
  ASSERT_NE(byCorner, nullptr);
  EXPECT_EQ(MaskRows(*byCorner), (std::vector<std::string>{"#.#", ".##"}));
}

}  // namespace
}  // namespace html
