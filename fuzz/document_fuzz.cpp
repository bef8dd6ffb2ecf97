// Fuzz target: any bytes as a document. The first two bytes give the width
// the document is laid out at (taken modulo 3001), the third chooses plain
// text (odd) or HTML (even) and where the window looks; the rest is the
// document. It is read, laid out, laid out again at the same width (the
// height must come back the same), and a window of it is painted at the
// top and at a place the input chooses, with a selection across it.
// Pictures come from a handful held in memory (see PictureFor).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "images/engine_pictures.h"
#include "layout/section_list.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "reader/read_html.h"

namespace {

constexpr int kMaxWidth = 3000;
constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 240;

// The pictures documents get, by the first letter of their name: "a" an
// animated GIF of two frames with a transparent colour, "b" a small BMP,
// "d" a picture that comes later; any other name no picture (an empty
// answer: no file is read).
const std::vector<uint8_t>& PictureFor(const std::string& name) {
  static const std::vector<uint8_t> gif = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x06, 0x00, 0x04, 0x00, 0xf3, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b,
    0x4e, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00,
    0x21, 0xf9, 0x04, 0x09, 0x05, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x04,
    0x00, 0x00, 0x04, 0x0a, 0x10, 0x04, 0x31, 0xe4, 0xac, 0x93, 0x4a, 0x8a, 0x75, 0x04, 0x00, 0x21,
    0xf9, 0x04, 0x09, 0x05, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x04, 0x00,
    0x00, 0x04, 0x0d, 0x10, 0xc8, 0x09, 0x82, 0x18, 0x15, 0x08, 0xcd, 0x87, 0x08, 0xc0, 0x10, 0x01,
    0x00, 0x3b};
  static const std::vector<uint8_t> bmp = [] {
    // 3 x 2, 24 bits, rows of 12 bytes.
    std::vector<uint8_t> b = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0,
                              1, 0, 24, 0};
    b.resize(54, 0);
    for (int i = 0; i < 24; ++i) b.push_back(static_cast<uint8_t>(i * 37));
    return b;
  }();
  static const std::vector<uint8_t> none;
  const char c = name.empty() ? 0 : name[0];
  return c == 'a' ? gif : c == 'b' ? bmp : c == 'd' ? html::DelayStream() : none;
}

int LayOut(html::TSectionList& root, plat::TCanvas& canvas, int width, int& docWidth, int& indices) {
  int index = 0;
  docWidth = 0;
  const int height = root.LayoutCell(canvas, 0, index, docWidth, kWindowHeight, kWindowHeight, width);
  indices = index;
  return height;
}

void Paint(html::TSectionList& root, plat::TBitmap& window, int top) {
  root.ScrollTop = top;
  const plat::TRect clip{0, 0, window.Width(), window.Height()};
  window.Canvas().FillRect(clip, plat::clWhite);
  root.PaintCell(window.Canvas(), clip, 6000, 0, 0, 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int width = (data[0] | data[1] << 8) % (kMaxWidth + 1);
  const uint8_t flags = data[2];
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

  html::TSectionList root(nullptr, nullptr);
  int failures = 0;
  root.ReportError = [&failures](const std::string&) { ++failures; };
  root.OnImageRequest = [](html::TFolio*, const std::string& src, const html::TMemoryStream*& stream) {
    stream = &PictureFor(src);
  };
  root.SetDefaults("Times New Roman", "Courier New", 10, 5, 1, true, (flags & 2) != 0, plat::clWhite, plat::clBlue,
                   plat::clPurple, plat::clBlue, plat::clBlack, 12);
  if (flags & 1)
    html::ParsePlainText(text, root);
  else
    html::ParseDocument(text, root, {}, {}, {}, {});

  plat::TBitmap window(kWindowWidth, kWindowHeight);
  int docWidth = 0, indices = 0;
  const int height = LayOut(root, window.Canvas(), width, docWidth, indices);
  int againWidth = 0, againIndices = 0;
  const int again = LayOut(root, window.Canvas(), width, againWidth, againIndices);
  // (A section whose layout failed is dropped: the document changed.)
  if (failures == 0 && again != height) {
    std::fprintf(stderr, "relayout at width %d: height %d then %d\n", width, height, again);
    __builtin_trap();
  }
  const int64_t range = int64_t{std::max(indices, 0)} + 2;
  root.SelStart = static_cast<int>((flags >> 2) % range);
  root.SelEnd = static_cast<int>((int64_t{flags} * 37) % range);
  Paint(root, window, 0);
  const int64_t last = std::max<int64_t>(int64_t{height} - kWindowHeight, 0);
  Paint(root, window, static_cast<int>(last * (flags >> 4) / 15));
  return 0;
}
