// Pictures in documents: a document that shows one picture 200 times
// (fetched and decoded once, then taken from the cache), and painting a
// window with 50 masked pictures (bitmaps drawn through their masks).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "layout/section_list.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "reader/read_html.h"

namespace {

using namespace html;

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A 24-bit BMP: a disc on a plain ground, so that a corner mask (the
// ground's colour is transparent) has a round edge to follow.
std::vector<uint8_t> DiscBmp(int side) {
  const uint32_t rowBytes = (uint32_t(side) * 3 + 3) / 4 * 4;
  std::vector<uint8_t> b = {'B', 'M'};
  PutLe(b, 54 + rowBytes * uint32_t(side), 4);
  PutLe(b, 0, 4);
  PutLe(b, 54, 4);
  PutLe(b, 40, 4);
  PutLe(b, uint32_t(side), 4);
  PutLe(b, uint32_t(side), 4);
  PutLe(b, 1, 2);
  PutLe(b, 24, 2);
  for (int i = 0; i < 6; ++i) PutLe(b, 0, 4);
  const double c = (side - 1) / 2.0, r2 = c * c;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const bool in = (x - c) * (x - c) + (y - c) * (y - c) <= r2;
      b.push_back(in ? 0x30 : 0xFF);  // blue, green, red
      b.push_back(in ? 0x40 : 0xFF);
      b.push_back(in ? 0xD0 : 0xFF);
    }
    b.resize(b.size() + rowBytes - uint32_t(side) * 3, 0);
  }
  return b;
}

struct TPictureDocument {
  explicit TPictureDocument(const std::string& text, const std::vector<uint8_t>& picture, int& fetches) {
    root.SetDefaults("Arial", "Courier New", 8, 8, 1, true, false, plat::clWhite, plat::clBlue, plat::clPurple,
                     plat::clBlue, plat::clBlack, 12);
    root.OnImageRequest = [&picture, &fetches](TFolio*, const std::string&, const TMemoryStream*& stream) {
      ++fetches;
      stream = &picture;
    };
    ParseDocument(text, root, {}, {}, {}, {});
  }
  int LayOut(plat::TCanvas& canvas, int width) {
    int index = 0, maxWidth = 0;
    return root.LayoutCell(canvas, 0, index, maxWidth, 600, 600, width);
  }
  TSectionList root{nullptr, nullptr};
};

void BM_OnePictureShownTwoHundredTimes(benchmark::State& state) {
  const std::vector<uint8_t> picture = DiscBmp(32);
  std::string text = "<html><body><p>";
  for (int i = 0; i < 200; ++i) text += "<img src=\"disc.bmp\" transp> ";
  text += "</p></body></html>";
  plat::TBitmap window(800, 600);
  int fetches = 0;
  int64_t documents = 0;
  for (auto _ : state) {
    // A document of its own each time, with a cache of its own: the one
    // fetch and decoding are in every iteration.
    TPictureDocument doc(text, picture, fetches);
    benchmark::DoNotOptimize(doc.LayOut(window.Canvas(), 800));
    ++documents;
  }
  state.counters["fetches per document"] = double(fetches) / double(documents);
}
BENCHMARK(BM_OnePictureShownTwoHundredTimes)->Unit(benchmark::kMillisecond);

void BM_PaintFiftyMaskedPictures(benchmark::State& state) {
  const std::vector<uint8_t> picture = DiscBmp(48);
  std::string text = "<html><body><p>";
  for (int i = 0; i < 50; ++i) text += "<img src=\"disc.bmp\" transp hspace=4 vspace=4>";
  text += "</p></body></html>";
  int fetches = 0;
  TPictureDocument doc(text, picture, fetches);
  plat::TBitmap window(800, 600);
  const int height = doc.LayOut(window.Canvas(), 800);
  if (height > 600 || height < 3 * 56) state.SkipWithError("the 50 pictures do not fill the window as planned");
  const plat::TRect clip{0, 0, 800, 600};
  // The first disc's centre: margins 8, spacing 4, 48 pixels across.
  window.Canvas().FillRect(clip, plat::clWhite);
  doc.root.PaintCell(window.Canvas(), clip, 6000, 0, 0, 0, 0);
  if (window.GetPixel(8 + 4 + 24, 8 + 4 + 24) != uint32_t(plat::RGB(0xD0, 0x40, 0x30)) ||
      window.GetPixel(8 + 4 + 1, 8 + 4 + 1) != uint32_t(plat::clWhite))
    state.SkipWithError("the pictures are not painted as planned");
  for (auto _ : state) {
    window.Canvas().FillRect(clip, plat::clWhite);
    doc.root.PaintCell(window.Canvas(), clip, 6000, 0, 0, 0, 0);
    benchmark::DoNotOptimize(window.GetPixel(30, 30));
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_PaintFiftyMaskedPictures)->Unit(benchmark::kMillisecond);

}  // namespace
