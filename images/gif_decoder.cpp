// Reading a GIF file: blocks, extensions, colour tables and the LZW
// decoding of each image.
#include "images/gif_decoder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "images/graphic_error.h"

namespace html {

namespace {

[[noreturn]] void Fail(const char* text) { throw EInvalidGraphicOperation(std::string("TGif: ") + text); }

// Raised when the strip is bound to be too large: it ends reading at once,
// whatever was read before, so that no more memory goes into frames the
// strip could never hold.
class EStripTooLarge : public EInvalidGraphicOperation {
 public:
  EStripTooLarge() : EInvalidGraphicOperation("TGif: Animated GIF too large") {}
};

class TByteReader {
 public:
  explicit TByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  size_t Remaining() const { return bytes_.size() - pos_; }
  uint8_t Byte() {
    if (AtEnd()) Fail("Unexpected end of file");
    return bytes_[pos_++];
  }
  uint16_t Word() {
    const uint8_t lo = Byte();
    return uint16_t(lo | Byte() << 8);
  }
  std::span<const uint8_t> Bytes(size_t n) {
    if (bytes_.size() - pos_ < n) Fail("Unexpected end of file");
    auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

// Reads a list of sub-blocks up to its terminator without keeping it;
// answers the first sub-block (empty when the list is).
std::span<const uint8_t> SkipSubBlocks(TByteReader& in) {
  std::span<const uint8_t> first;
  bool isFirst = true;
  for (uint8_t n = in.Byte(); n != 0; n = in.Byte()) {
    auto data = in.Bytes(n);
    if (isFirst) first = data;
    isFirst = false;
  }
  return first;
}

// Places decoded bytes on the image: row by row, or in the four interlace
// passes over the image's own height. Only the part on the screen
// (visW x visH) is stored; the rest is stepped over without being built.
class TPixelWriter {
 public:
  TPixelWriter(const GifImageRec& im, uint8_t* out)
      : width_(im.Width), height_(im.DataHeight), visW_(im.PixelsWidth), visH_(im.PixelsHeight),
        interlaced_(im.Interlaced), out_(out) {}

  bool Done() const { return done_; }
  // Writes the next `length` positions of a string; bytes(off, n, dst)
  // writes its bytes off to off + n - 1 to dst, and is called only for the
  // runs that land on the stored part, so that a string mostly off the
  // screen costs only what it shows.
  template <typename WriteBytes>
  void Put(int length, WriteBytes bytes) {
    int off = 0;
    while (off < length && !done_) {
      const int seg = std::min(length - off, width_ - x_);
      if (y_ < visH_ && x_ < visW_)
        bytes(off, std::min(seg, visW_ - x_), out_ + size_t(y_) * size_t(visW_) + size_t(x_));
      x_ += seg;
      off += seg;
      if (x_ == width_) {
        x_ = 0;
        NextRow();
      }
    }
  }

 private:
  void NextRow() {
    if (!interlaced_) {
      if (++y_ >= height_) done_ = true;
      return;
    }
    static constexpr int kStep[5] = {0, 8, 8, 4, 2};
    static constexpr int kStart[5] = {0, 0, 4, 2, 1};
    y_ += kStep[pass_];
    // Passes whose first row lies past the image are skipped, so that
    // images of 2 to 4 rows keep every row. After the fourth pass every
    // row is placed: further data is dropped rather than started again
    // at row 0, which would only paint stray bytes over the finished
    // picture (and lets decoding stop there).
    while (y_ >= height_) {
      if (++pass_ > 4) {
        done_ = true;
        return;
      }
      y_ = kStart[pass_];
    }
  }

  int width_, height_, visW_, visH_;
  bool interlaced_;
  uint8_t* out_;
  int x_ = 0, y_ = 0, pass_ = 1;
  bool done_ = false;
};

class TLzwDecoder {
 public:
  static constexpr int kMaxCodes = 4096;

  TLzwDecoder(std::span<const uint8_t> data, int minCodeSize) : data_(data), minCodeSize_(minCodeSize) {}

  void Decode(TPixelWriter& out) {
    if (minCodeSize_ + 1 > 12) Fail("Invalid LZW Code Size");
    codeSize_ = minCodeSize_ + 1;
    clearCode_ = 1 << minCodeSize_;
    endCode_ = clearCode_ + 1;
    maxRoot_ = clearCode_ - 1;
    nextCode_ = 0;
    codeLimit_ = 1 << codeSize_;
    for (int c = 0; c <= maxRoot_; ++c) {
      prefix_[size_t(c)] = uint16_t(c);
      suffix_[size_t(c)] = uint8_t(c);
      jump_[size_t(c)] = uint16_t(c);
      first_[size_t(c)] = uint8_t(c);
      length_[size_t(c)] = 1;
    }
    int code = ReadCode();
    // Before the first clear code there is no table: the stream must start with one.
    if (code != clearCode_) Fail("Invalid LZW Data Format");
    int prev = 0;
    while (code != endCode_) {
      if (code == clearCode_) {
        codeSize_ = minCodeSize_ + 1;
        nextCode_ = endCode_ + 1;
        codeLimit_ = 1 << codeSize_;
        do code = ReadCode();
        while (code == clearCode_);
        if (code == endCode_) Fail("Invalid LZW Data Format");
        if (code >= nextCode_) code = 0;
        Emit(out, code);
        prev = code;
        Grow();
      } else if (code < nextCode_) {
        Emit(out, code);
        Add(prev, first_[size_t(code)]);
        prev = code;
        Grow();
      } else if (code == nextCode_ && nextCode_ < kMaxCodes) {
        Add(prev, first_[size_t(prev)]);
        Grow();
        Emit(out, code);
        prev = code;
      } else {
        Fail("Invalid LZW Data Format");
      }
      // Once every pixel is placed the rest of the data cannot change the
      // picture: decoding stops there, and damage after that point (a code
      // past the table, say) does not fail the image.
      if (out.Done()) break;
      if (pos_ >= data_.size() && bitCount_ < codeSize_) break;
      code = ReadCode();
    }
  }

 private:
  int ReadCode() {
    while (bitCount_ < codeSize_) {
      const uint32_t b = pos_ < data_.size() ? data_[pos_++] : 0;
      bitBuffer_ |= b << bitCount_;
      bitCount_ += 8;
    }
    const int code = int(bitBuffer_ & ((1u << codeSize_) - 1));
    bitBuffer_ >>= codeSize_;
    bitCount_ -= codeSize_;
    return code;
  }

  void Add(int prefix, uint8_t suffix) {
    if (nextCode_ >= kMaxCodes) return;
    const auto n = size_t(nextCode_++);
    const auto p = size_t(prefix);
    prefix_[n] = uint16_t(prefix);
    suffix_[n] = suffix;
    first_[n] = first_[p];
    length_[n] = uint16_t(length_[p] + 1);
    // Skew-binary jump pointers along the prefix chain: the ancestor of
    // any length is then reached in a logarithmic number of steps.
    const auto j = size_t(jump_[p]);
    jump_[n] = length_[p] - length_[j] == length_[j] - length_[jump_[j]] ? jump_[j] : uint16_t(prefix);
  }

  // The code on `code`'s prefix chain whose string is `length` long.
  int Ancestor(int code, int length) const {
    while (length_[size_t(code)] > length) {
      const int j = jump_[size_t(code)];
      code = length_[size_t(j)] >= length ? j : prefix_[size_t(code)];
    }
    return code;
  }

  void Grow() {
    if (nextCode_ >= codeLimit_ && codeSize_ < 12) {
      ++codeSize_;
      codeLimit_ <<= 1;
    }
  }

  // The string of `code`: only the runs that land on the stored part of
  // the image are built, each backwards from the ancestor that ends it, so
  // a long string of which one byte shows costs a few steps, not its length.
  void Emit(TPixelWriter& out, int code) {
    out.Put(length_[size_t(code)], [&](int off, int n, uint8_t* dst) {
      int c = Ancestor(code, off + n);
      for (int i = n - 1; i >= 0; --i) {
        dst[i] = suffix_[size_t(c)];  // a root's suffix is the root itself
        c = prefix_[size_t(c)];
      }
    });
  }

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  int minCodeSize_;
  int codeSize_ = 0, clearCode_ = 0, endCode_ = 0, maxRoot_ = 0, nextCode_ = 0, codeLimit_ = 0;
  uint32_t bitBuffer_ = 0;
  int bitCount_ = 0;
  // Entries are written before they are read (codes at or past nextCode_
  // are never looked up), so the tables are not cleared for each image.
  std::array<uint16_t, kMaxCodes> prefix_;
  std::array<uint8_t, kMaxCodes> suffix_;
  std::array<uint8_t, kMaxCodes> first_;
  std::array<uint16_t, kMaxCodes> length_;
  std::array<uint16_t, kMaxCodes> jump_;
};

class TGifReader {
 public:
  TGifReader(TGif& gif, std::span<const uint8_t> bytes) : gif_(gif), in_(bytes) {}

  void Read() {
    ReadHeader();
    try {
      for (;;) {
        const uint8_t op = in_.AtEnd() ? 0 : in_.Byte();
        if (op == 0 || op == 0x3B) break;
        if (op == 0x2C)
          ReadImage();
        else if (op == 0x21)
          ReadExtension();
        else
          Fail("Unknown Graphics Operation Code");
      }
    } catch (const EStripTooLarge&) {
      throw;
    } catch (const EInvalidGraphicOperation& e) {
      // The images read before the failure are kept, and the failing one
      // with what it decoded; a first image that fails on its own leaves
      // no frame, and the failure passes on.
      if (completeImages_ == 0) {
        gif_.Images.clear();
        throw;
      }
      endError_ = e.what();
    }
    if (gif_.Images.empty()) Fail("No Image Description");
  }

  std::string endError_;

 private:
  void ReadHeader() {
    if (in_.Remaining() >= 6) {
      auto sig = in_.Bytes(6);
      gif_.Signature.assign(sig.begin(), sig.end());
      for (char& ch : gif_.Signature) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    }
    if (gif_.Signature != "GIF87A" && gif_.Signature != "GIF89A") Fail("Invalid GIF Signature Code");
    GifScreen& s = gif_.Screen;
    s.Width = in_.Word();
    s.Height = in_.Word();
    const uint8_t packed = in_.Byte();
    s.GlobalTableFlag = packed & 0x80;
    s.ColorResolution = ((packed >> 4) & 7) + 1;
    s.Sorted = packed & 0x08;
    s.GlobalTableSize = 1 << ((packed & 7) + 1);
    s.BackgroundIndex = in_.Byte();
    s.AspectRatio = in_.Byte();
    // A screen without area has no frame to show (and would divide nothing
    // into frames): refused outright.
    if (s.Width == 0 || s.Height == 0) Fail("Zero width or height");
    if (s.GlobalTableFlag) s.GlobalTable = ReadColorTable(s.GlobalTableSize);
  }

  // Counts `bytes` of records, tables or pixels against the reading's
  // memory bound before they are made.
  void Spend(int64_t bytes) {
    used_ += bytes;
    if (used_ > gif_.RecordLimit) throw EStripTooLarge();
  }

  // Reads a table of `count` colours; answers its index.
  int ReadColorTable(int count) {
    auto rgb = in_.Bytes(size_t(count) * 3);
    Spend(int64_t(sizeof(GifColorTable)) + kAllocationCost + int64_t(count) * 4);
    GifColorTable t;
    t.Count = count;
    t.Colors.resize(size_t(count));
    for (size_t i = 0; i < size_t(count); ++i)
      t.Colors[i] = uint32_t(rgb[i * 3]) | uint32_t(rgb[i * 3 + 1]) << 8 | uint32_t(rgb[i * 3 + 2]) << 16;
    gif_.ColorTables.push_back(std::move(t));
    return int(gif_.ColorTables.size()) - 1;
  }

  void ReadImage() {
    const GifScreen& s = gif_.Screen;
    // A strip of this many frames would be refused anyway: stop before
    // spending memory on it.
    if (!TGif::StripFits(s.Width, s.Height, int64_t(gif_.Images.size()) + 1, TGif::kStripLimit))
      throw EStripTooLarge();
    Spend(int64_t(sizeof(GifImageRec)));
    gif_.Images.emplace_back();
    GifImageRec& im = gif_.Images.back();
    im.HasGraphicControl = hasPending_;
    im.GraphicControl = pending_;
    hasPending_ = false;
    pending_ = {};
    im.Left = in_.Word();
    im.Top = in_.Word();
    im.Width = in_.Word();
    im.DataHeight = in_.Word();
    im.Height = std::min(im.DataHeight, s.Height);
    const uint8_t packed = in_.Byte();
    im.LocalTableFlag = packed & 0x80;
    im.Interlaced = packed & 0x40;
    im.Sorted = packed & 0x20;
    im.LocalTableSize = 1 << ((packed & 7) + 1);
    if (im.LocalTableFlag) {
      im.ColorTable = ReadColorTable(im.LocalTableSize);
    } else {
      im.ColorTable = s.GlobalTable;
    }
    if (im.ColorTable < 0) Fail("No Local or Global Color Table for Image");
    im.MinCodeSize = in_.Byte();
    data_.clear();
    for (uint8_t n = in_.Byte(); n != 0; n = in_.Byte()) {
      auto block = in_.Bytes(n);
      data_.insert(data_.end(), block.begin(), block.end());
    }
    im.PixelCount = int64_t{im.Width} * im.Height;
    if (im.PixelCount == 0) Fail("Zero width or height");
    // Only the part on the screen is kept: at most the frame's slot of
    // the strip, which the strip check above bounds.
    im.PixelsWidth = std::clamp(int(s.Width) - int(im.Left), 0, int(im.Width));
    im.PixelsHeight = std::clamp(int(s.Height) - int(im.Top), 0, int(im.Height));
    const int64_t pixelBytes = int64_t{im.PixelsWidth} * im.PixelsHeight;
    if (pixelBytes > 0) Spend(kAllocationCost + pixelBytes);
    im.Pixels.assign(size_t(pixelBytes), 0);
    im.HasPixels = true;
    TPixelWriter out(im, im.Pixels.data());
    TLzwDecoder(data_, im.MinCodeSize).Decode(out);
    ++completeImages_;
  }

  void ReadExtension() {
    const uint8_t label = in_.Byte();
    switch (label) {
      case 0xF9: {
        GifExtensionRec rec;
        rec.Label = label;
        rec.BlockSize = in_.Byte();
        if (rec.BlockSize != 4) Fail("Invalid Extension Block Size");
        const uint8_t packed = in_.Byte();
        rec.Disposal = (packed >> 2) & 7;
        rec.UserInput = packed & 2;
        rec.HasTransparency = packed & 1;
        rec.Delay = in_.Word();
        rec.TransparentIndex = in_.Byte();
        if (in_.Byte() != 0) Fail("Invalid Extension Block Terminator");
        // Only the first graphic control in front of an image counts.
        if (!hasPending_) {
          pending_ = rec;
          hasPending_ = true;
        }
        break;
      }
      case 0xFE:
        SkipSubBlocks(in_);
        break;
      case 0x01:
        // The grid (four words) and the cell and colour bytes: plain text
        // is not drawn.
        if (in_.Byte() != 12) Fail("Invalid Extension Block Size");
        in_.Bytes(12);
        SkipSubBlocks(in_);
        break;
      case 0xFF: {
        const uint8_t size = in_.Byte();
        if (size == 11) {
          auto id = in_.Bytes(8);
          in_.Bytes(3);  // authentication code
          auto first = SkipSubBlocks(in_);
          if (std::memcmp(id.data(), "NETSCAPE", 8) == 0 && first.size() == 3)
            gif_.LoopCount = first[1] | first[2] << 8;
        } else {
          in_.Bytes(size);
          SkipSubBlocks(in_);
        }
        break;
      }
      default: {
        char text[32];
        std::snprintf(text, sizeof text, "unknown extension: %04X", unsigned(label));
        Fail(text);
      }
    }
  }

  // Heap bookkeeping counted with every buffer made.
  static constexpr int64_t kAllocationCost = 32;

  TGif& gif_;
  TByteReader in_;
  // The first graphic control read since the last image.
  GifExtensionRec pending_;
  bool hasPending_ = false;
  std::vector<uint8_t> data_;
  int completeImages_ = 0;
  int64_t used_ = 0;
};

}  // namespace

void TGif::ReadGif(std::span<const uint8_t> bytes) {
  Screen = {};
  Signature.clear();
  Images.clear();
  ColorTables.clear();
  LoopCount = -1;
  endError_.clear();
  TGifReader reader(*this, bytes);
  reader.Read();
  endError_ = std::move(reader.endError_);
}

const GifImageRec& TGif::Image(int i) const {
  if (i < 0 || i >= ImageCount()) Fail("Value Out Of Range");
  return Images[size_t(i)];
}

const GifExtensionRec* TGif::GraphicControl(int i) const {
  const GifImageRec& im = Image(i);
  return im.HasGraphicControl ? &im.GraphicControl : nullptr;
}

bool TGif::HasTransparency() const {
  for (int i = 0; i < ImageCount(); ++i)
    if (const GifExtensionRec* g = GraphicControl(i); g && g->HasTransparency) return true;
  return false;
}

int TGif::FrameDelay(int i) const {
  const GifExtensionRec* g = GraphicControl(i);
  return g && g->Delay > 0 ? g->Delay : 1;
}

int TGif::FrameDisposal(int i) const {
  const GifExtensionRec* g = GraphicControl(i);
  return g ? g->Disposal & 3 : 0;
}

int TGif::TransparentIndex(int i) const {
  const GifExtensionRec* g = GraphicControl(i);
  return g && g->HasTransparency ? g->TransparentIndex : -1;
}

}  // namespace html
