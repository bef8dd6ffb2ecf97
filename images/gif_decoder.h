#pragma once
// A whole GIF file (87a and 89a) read in one go: the logical screen, the
// colour tables, every image with its LZW-compressed pixels and the
// extension blocks in front of it; then all images composed into one strip
// of frames side by side, each drawn over the one before, with a mask when
// any image has a transparent colour. Every failure raises
// EInvalidGraphicOperation "TGif: <reason>".
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace html {

// A graphic control extension (label 0xF9), the one extension block whose
// content is read after loading: only the first one in front of an image
// is kept. Comments, plain text and application blocks are read and
// checked as they pass (the NETSCAPE loop count is taken from them then)
// and not kept, so that their number cannot make memory grow.
struct GifExtensionRec {
  uint8_t Label = 0;
  uint8_t BlockSize = 0;
  uint8_t Disposal = 0;
  bool UserInput = false;
  bool HasTransparency = false;
  uint16_t Delay = 0;  // hundredths of a second
  uint8_t TransparentIndex = 0;
};

struct GifScreen {
  uint16_t Width = 0;
  uint16_t Height = 0;
  bool GlobalTableFlag = false;
  int ColorResolution = 0;
  bool Sorted = false;
  int GlobalTableSize = 0;
  uint8_t BackgroundIndex = 0;
  uint8_t AspectRatio = 0;
  int GlobalTable = -1;  // index into the colour tables
};

// Entries are 0x00BBGGRR; only the Count entries read are stored (indices
// past them draw black).
struct GifColorTable {
  int Count = 0;
  std::vector<uint32_t> Colors;
};

struct GifImageRec {
  uint16_t Left = 0, Top = 0, Width = 0;
  uint16_t Height = 0;      // cut to the screen's height
  uint16_t DataHeight = 0;  // the height the image was encoded with
  bool LocalTableFlag = false;
  bool Interlaced = false;
  bool Sorted = false;
  int LocalTableSize = 0;
  int ColorTable = -1;
  uint8_t MinCodeSize = 0;
  // The first graphic control in front of the image, when there is one.
  bool HasGraphicControl = false;
  GifExtensionRec GraphicControl;
  int64_t PixelCount = 0;  // Width x Height
  // The colour indices of the part of the image that lies on the screen,
  // PixelsWidth x PixelsHeight row by row (the rest is never shown).
  // HasPixels is false when reading the image failed before they were made.
  bool HasPixels = false;
  int PixelsWidth = 0;
  int PixelsHeight = 0;
  std::vector<uint8_t> Pixels;
};

class TGif {
 public:
  // Strips above these file sizes (24-bit rows padded to 4 bytes) are refused.
  static constexpr int64_t kStripLimit = 200'000'000;
  static constexpr int64_t kMaskedStripLimit = 100'000'000;
  // Bytes of GIF input accepted by the loaders. A shown pixel takes at most
  // 12 bits of LZW data, half of the 3 bytes it takes in the strip, so a
  // larger input can only carry data that is never shown.
  static constexpr int64_t kMaxInputSize = kStripLimit;


  TGif() = default;

  // Reads the whole file; raises on failure.
  void ReadGif(std::span<const uint8_t> bytes);

  int ScreenWidth() const { return Screen.Width; }
  int ScreenHeight() const { return Screen.Height; }
  int ImageCount() const { return static_cast<int>(Images.size()); }
  bool HasTransparency() const;

  // Frame queries (0-based); an index outside the list raises "Value Out Of Range".
  int FrameLeft(int i) const { return Image(i).Left; }
  int FrameTop(int i) const { return Image(i).Top; }
  int FrameWidth(int i) const { return Image(i).Width; }
  int FrameHeight(int i) const { return Image(i).Height; }
  // Hundredths of a second, at least 1.
  int FrameDelay(int i) const;
  // 0 to 3.
  int FrameDisposal(int i) const;
  // -1 without a transparent colour.
  int TransparentIndex(int i) const;

  // True when a strip of `frames` frames of a width x height screen stays
  // within `limit` bytes and a bitmap of its size may be made.
  static bool StripFits(int64_t width, int64_t height, int64_t frames, int64_t limit);

  // The strip (32-bit, ScreenWidth x ImageCount by ScreenHeight) and, when
  // HasTransparency, its monochrome mask (white = transparent), else none.
  // Raises "Animated GIF too large" before allocating anything too big.
  std::unique_ptr<plat::TBitmap> BuildStrip(std::unique_ptr<plat::TBitmap>& mask) const;

  // Bound of the memory the image records, colour tables and pixel
  // buffers may take while reading (by default the strip's own cap): a
  // file of very many tiny frames fails with "Animated GIF too large"
  // before its records outgrow the strip they would make.
  int64_t RecordLimit = kStripLimit;

  GifScreen Screen;
  std::string Signature;
  std::vector<GifImageRec> Images;
  std::vector<GifColorTable> ColorTables;
  int LoopCount = -1;

 private:
  const GifImageRec& Image(int i) const;
  const GifExtensionRec* GraphicControl(int i) const;

  // The message of the failure that ended reading, when it was passed over
  // to keep the images before it.
  std::string endError_;
};

}  // namespace html
