// The built-in pictures, drawn from character tables (one character a pixel).
#include "images/engine_pictures.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace html {

namespace {

// Each picture and each table row is kSide pixels on a side; the table type fixes the row count,
// and WellFormed checks each row's length.
constexpr int kSide = 16;
using TPictureRows = std::array<std::string_view, kSide>;

// The 16-colour key of the pictures.
constexpr plat::TColor KeyColour(char c) {
  // Any character outside the sixteen keys gives plat::NoColor, which the static_asserts below
  // keep out of the colour tables.
  switch (c) {
    case 'k': return plat::clBlack;
    case 'm': return plat::clMaroon;
    case 'G': return plat::clGreen;
    case 'o': return plat::clOlive;
    case 'n': return plat::clNavy;
    case 'p': return plat::clPurple;
    case 't': return plat::clTeal;
    case 'g': return plat::clGray;
    case '.': return plat::clSilver;
    case 'r': return plat::clRed;
    case 'l': return plat::clLime;
    case 'y': return plat::clYellow;
    case 'b': return plat::clBlue;
    case 'f': return plat::clFuchsia;
    case 'c': return plat::clAqua;
    case 'w': return plat::clWhite;
    default: return plat::NoColor;
  }
}

// Runs at compile time through the static_asserts: false as soon as one row is not exactly kSide
// characters or holds a character missing from `allowed`.
constexpr bool WellFormed(const TPictureRows& rows, std::string_view allowed) {
  for (std::string_view row : rows) {
    if (row.size() != kSide) return false;
    for (char c : row)
      if (allowed.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// The characters KeyColour maps; a key added to KeyColour must also be added here before a table
// may use it.
constexpr std::string_view kColourKeys = "kmGonptg.rlybfcw";

// A blue globe with green land masses on a light grey ground.
constexpr TPictureRows kLoadingRows = {
    "................",
    ".....nnnnnn.....",
    "...nnbbbGGbnn...",
    "..nbbbbGGGGbbn..",
    ".nbGGbbbGGbbbbn.",
    ".nbGGGbbbbbbbbn.",
    "nbbGGGGbbbbbGGbn",
    "nbbbGGGbbbbGGGbn",
    "nbbbbGbbbbGGGGbn",
    "nbbbbbbbbbbGGbbn",
    ".nbbbbbGbbbbbbn.",
    ".nbbbbGGGbbbbbn.",
    "..nbbbbGGbbbbn..",
    "...nnbbbbbbnn...",
    ".....nnnnnn.....",
    "................",
};

// A yellow square with rounded corners, a grey rim and a black
// exclamation mark; the corners are ground, cut away by the mask.
constexpr TPictureRows kErrorRows = {
    "..gggggggggggg..",
    ".gyyyyyyyyyyyyg.",
    "gyyyyyyyyyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyyyyyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyykkyyyyyyg",
    "gyyyyyyyyyyyyyyg",
    ".gyyyyyyyyyyyyg.",
    "..gggggggggggg..",
};

// The error picture's mask: '#' opaque (black), '.' transparent (white).
constexpr TPictureRows kErrorMaskRows = {
    "..############..",
    ".##############.",
    "################",
    "################",
    "################",
    "################",
    "################",
    "################",
    "################",
    "################",
    "################",
    "################",
    "################",
    "################",
    ".##############.",
    "..############..",
};

// A mistyped table stops the build here instead of drawing NoColor pixels or reading past a short
// row.
static_assert(WellFormed(kLoadingRows, kColourKeys));
static_assert(WellFormed(kErrorRows, kColourKeys));
static_assert(WellFormed(kErrorMaskRows, ".#"));

// Table row y becomes bitmap row y, one 32-bit pixel per character, so `rows[y][x]` is the pixel
// at (x, y).
plat::TBitmap MakePicture(const TPictureRows& rows) {
  plat::TBitmap bitmap(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    uint32_t* out = bitmap.Row32(y);
    for (int x = 0; x < kSide; ++x) out[x] = plat::ColorToPixel(KeyColour(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]));
  }
  return bitmap;
}

// A 1-bit bitmap: '.' is written as 0xFF (white, transparent) and any other character as 0 (black,
// opaque), matching the mask's key.
plat::TBitmap MakeMonochrome(const TPictureRows& rows) {
  plat::TBitmap bitmap(kSide, kSide, plat::TPixelFormat::pf1bit);
  for (int y = 0; y < kSide; ++y) {
    uint8_t* out = bitmap.Row1(y);
    for (int x = 0; x < kSide; ++x) out[x] = rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '.' ? 0xFF : 0;
  }
  return bitmap;
}

}  // namespace

// The static_assert ties this answer to ScreenColorBits: if that drops to 8 or fewer, the build
// fails rather than palette screens silently getting no palette.
std::unique_ptr<TEnginePalette> CopyEnginePalette() {
  // Palettes only serve screens of 8 bits or fewer, and ours has more.
  static_assert(ScreenColorBits() > 8);
  return nullptr;
}

const plat::TBitmap& LoadingImage() {
  // Built on the first call only (the language makes this initialisation run once), so every
  // caller gets the same bitmap, which stays valid for the process.
  static const plat::TBitmap picture = MakePicture(kLoadingRows);
  return picture;
}

const plat::TBitmap& ErrorImage() {
  static const plat::TBitmap picture = MakePicture(kErrorRows);
  return picture;
}

const plat::TBitmap& ErrorMask() {
  static const plat::TBitmap mask = MakeMonochrome(kErrorMaskRows);
  return mask;
}

const std::vector<uint8_t>& DelayStream() {
  // Callers tell the delay answer apart by this object's address, so every call must return this
  // same instance, never a copy.
  static const std::vector<uint8_t> stream;
  return stream;
}

}  // namespace html
