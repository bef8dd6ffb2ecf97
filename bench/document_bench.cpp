// Whole documents: a journal of receipts of about 1 MB read and laid out at
// 800 pixels, and a 2 KB receipt read, laid out and painted, as the display
// does for every delivery.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "layout/section_list.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "reader/read_html.h"

namespace {

using namespace html;

const char* const kSheet =
    "<style>\n"
    "body { font-family: sans-serif; margin: 8px }\n"
    "h2 { color: #203060; border-bottom: 2px solid #8090c0; margin: 12px 0 4px }\n"
    "p.total { font-weight: bold; text-align: right }\n"
    ".note { color: #606060; font-size: 10pt }\n"
    "ul.items li { margin-left: 4px }\n"
    "div.receipt { border: 1px solid #c0c0c0; padding: 6px; background: #f8f8f0 }\n"
    "</style>\n";

// One receipt of the journal: a heading, a list of items, totals and a note.
std::string Receipt(int n) {
  std::string r = "<div class=receipt><h2>Receipt " + std::to_string(n) + "</h2>\n";
  r += "<p>Till 3 &middot; cashier <b>Anna</b> &middot; 12:" + std::to_string(10 + n % 50) + "</p>\n";
  r += "<ul class=items>\n";
  for (int i = 0; i < 6; ++i)
    r += "<li>" + std::to_string(1 + i % 3) + " x <i>Item number " + std::to_string(n * 7 + i) +
         "</i> at 2.50 &euro; each</li>\n";
  r += "</ul>\n<p class=total>Total 27.50 &euro;</p>\n";
  r += "<p class=note>Thank you for your visit. Keep this receipt for exchanges within thirty days.</p>\n";
  r += "<hr></div>\n";
  return r;
}

std::string Journal(size_t bytes) {
  std::string doc = std::string("<html><head><title>Journal</title>") + kSheet + "</head><body>\n";
  for (int n = 1; doc.size() < bytes; ++n) doc += Receipt(n);
  return doc + "</body></html>\n";
}

// About 2 KB: the sheet and two receipts' worth of items.
std::string SmallReceipt() {
  std::string doc = std::string("<html><head><title>Receipt</title>") + kSheet + "</head><body>\n";
  doc += Receipt(1) + Receipt(2);
  return doc + "</body></html>\n";
}

struct Root {
  TSectionList root{nullptr, nullptr};
  Root() {
    root.SetDefaults("Times New Roman", "Courier New", 10, 5, 1, true, false, plat::clWhite, plat::clBlue,
                     plat::clPurple, plat::clBlue, plat::clBlack, 12);
  }
  void Reset() {
    root.Reset();
    root.SetDefaults("Times New Roman", "Courier New", 10, 5, 1, true, false, plat::clWhite, plat::clBlue,
                     plat::clPurple, plat::clBlue, plat::clBlack, 12);
  }
  int Layout(plat::TCanvas& canvas, int width) {
    int index = 0, maxWidth = 0;
    return root.LayoutCell(canvas, 0, index, maxWidth, 600, 600, width);
  }
};

// Reading and laying out a 1 MB journal at 800 pixels.
void BM_ReadAndLayOutJournal(benchmark::State& state) {
  const std::string doc = Journal(1 << 20);
  plat::TBitmap window(800, 600);
  Root r;
  int height = 0;
  for (auto _ : state) {
    r.Reset();
    ParseDocument(doc, r.root, {}, {}, {}, {});
    height = r.Layout(window.Canvas(), 800);
    benchmark::DoNotOptimize(height);
  }
  state.counters["height"] = height;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_ReadAndLayOutJournal)->Unit(benchmark::kMillisecond);

// Reading alone.
void BM_ReadJournal(benchmark::State& state) {
  const std::string doc = Journal(1 << 20);
  Root r;
  for (auto _ : state) {
    r.Reset();
    ParseDocument(doc, r.root, {}, {}, {}, {});
    benchmark::DoNotOptimize(r.root.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_ReadJournal)->Unit(benchmark::kMillisecond);

// A 2 KB receipt read, laid out and painted into an 800-pixel window.
void BM_ReceiptReadLayOutPaint(benchmark::State& state) {
  const std::string doc = SmallReceipt();
  plat::TBitmap window(800, 600);
  Root r;
  for (auto _ : state) {
    r.Reset();
    ParseDocument(doc, r.root, {}, {}, {}, {});
    const int height = r.Layout(window.Canvas(), 800);
    const plat::TRect clip{0, 0, 800, std::min(height, 600)};
    window.Canvas().FillRect(clip, plat::clWhite);
    r.root.PaintCell(window.Canvas(), clip, 6000, 0, 0, 0, 0);
    benchmark::DoNotOptimize(window.GetPixel(10, 10));
  }
  state.counters["bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(BM_ReceiptReadLayOutPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
