// Small documents whose one long link address or title is handed to every
// text run, section, element and block below it: read and laid out at
// 800 pixels. With shared texts the time follows the number of runs, not
// runs times the text's length.
#include <benchmark/benchmark.h>

#include <string>

#include "layout/section_list.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "reader/read_html.h"

namespace {

using namespace html;

std::string Repeat(const std::string& piece, int count) {
  std::string out;
  out.reserve(piece.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

const std::string kLong100K(100 * 1024, 'u');
const std::string kLong1M(1024 * 1024, 't');

// A 100 KB address, then 20000 bold runs inside the link.
std::string LinkRuns() { return "<a href=\"" + kLong100K + "\">" + Repeat("<b>x</b>", 20000); }
// A 100 KB address over 20000 preformatted lines, a section each.
std::string PreLinkLines() { return "<pre><a href=\"" + kLong100K + "\">" + Repeat("\n", 20000); }
// A 100 KB title over 20000 bold runs.
std::string TitleRuns() { return "<span title=\"" + kLong100K + "\">" + Repeat("<b>x</b>", 20000); }
// A 1 MB title inherited by 20000 empty elements.
std::string TitlePushes() { return "<span title=\"" + kLong1M + "\">" + Repeat("<b></b>", 20000); }
// A 100 KB title on a block holding 20000 paragraphs, a block each.
std::string TitleBlocks() { return "<div title=\"" + kLong100K + "\">" + Repeat("<p>x</p>", 20000); }

void ReadAndLayOut(benchmark::State& state, std::string (*make)()) {
  const std::string doc = make();
  plat::TBitmap window(800, 600);
  int height = 0;
  for (auto _ : state) {
    TSectionList root(nullptr, nullptr);
    root.SetDefaults("Times New Roman", "Courier New", 10, 5, 1, true, false, plat::clWhite, plat::clBlue,
                     plat::clPurple, plat::clBlue, plat::clBlack, 12);
    ParseDocument(doc, root, {}, {}, {}, {});
    int index = 0, maxWidth = 0;
    height = root.LayoutCell(window.Canvas(), 0, index, maxWidth, 600, 600, 800);
    benchmark::DoNotOptimize(height);
  }
  state.counters["doc_kb"] = static_cast<double>(doc.size()) / 1024;
}

BENCHMARK_CAPTURE(ReadAndLayOut, LinkRuns, LinkRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAndLayOut, PreLinkLines, PreLinkLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAndLayOut, TitleRuns, TitleRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAndLayOut, TitlePushes, TitlePushes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAndLayOut, TitleBlocks, TitleBlocks)->Unit(benchmark::kMillisecond);

}  // namespace
