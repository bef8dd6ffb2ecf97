// Fuzz target: any bytes as a document. The first two bytes give the width
// the document is laid out at (taken modulo 3001), the third chooses plain
// text (odd) or HTML (even) and where the window looks; the rest is the
// document. It is read, laid out, laid out again at the same width (the
// height must come back the same), and a window of it is painted at the
// top and at a place the input chooses, with a selection across it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "layout/section_list.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "reader/read_html.h"

namespace {

constexpr int kMaxWidth = 3000;
constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 240;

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
