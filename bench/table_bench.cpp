// Tables: a journal of receipt tables of about 1 MB read and laid out at
// 800 pixels, a table of 100 x 100 cells read and laid out, and the
// column widths of tables of 1000 to 100000 cells worked out (the work
// grows with the cells, not faster).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "layout/block.h"
#include "layout/section_list.h"
#include "layout/table.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "reader/read_html.h"

namespace {

using namespace html;

const char* const kSheet =
    "<style>\n"
    "body { font-family: sans-serif; margin: 8px }\n"
    "table.receipt { border: 1px solid #c0c0c0; margin-bottom: 12px }\n"
    "tr.head { background-color: #203060; color: white; font-weight: bold }\n"
    "td.amount { text-align: right; white-space: nowrap }\n"
    "tr.total td { border-top: 2px solid #8090c0; font-weight: bold }\n"
    "</style>\n";

// One receipt: a coloured header row, six item rows with right-aligned
// amounts, and a total row whose label spans the first columns.
std::string Receipt(int n) {
  std::string r = "<table class=receipt cellspacing=0 cellpadding=3>\n";
  r += "<tr class=head bgcolor=#203060><td>Receipt " + std::to_string(n) + "</td><td>Qty</td><td>Amount</td></tr>\n";
  for (int i = 0; i < 6; ++i)
    r += "<tr><td>Item number " + std::to_string(n * 7 + i) + "</td><td>" + std::to_string(1 + i % 3) +
         "</td><td class=amount>" + std::to_string(2 + i) + ".50 &euro;</td></tr>\n";
  r += "<tr class=total><td colspan=2>Total</td><td class=amount>27.00 &euro;</td></tr>\n";
  r += "</table>\n";
  return r;
}

std::string Journal(size_t bytes) {
  std::string doc = std::string("<html><head><title>Journal</title>") + kSheet + "</head><body>\n";
  for (int n = 1; doc.size() < bytes; ++n) doc += Receipt(n);
  return doc + "</body></html>\n";
}

// A table of rows x columns cells of short numbers; with `spans`, every
// other row is one cell across all columns.
std::string Grid(int rows, int columns, bool spans) {
  std::string doc = "<html><body><table border=1>\n";
  for (int r = 0; r < rows; ++r) {
    doc += "<tr>";
    if (spans && r % 2 == 1) {
      doc += "<td colspan=" + std::to_string(columns) + ">row " + std::to_string(r) + " across</td>";
    } else {
      for (int c = 0; c < columns; ++c) doc += "<td>" + std::to_string(r * columns + c) + "</td>";
    }
    doc += "</tr>\n";
  }
  return doc + "</table></body></html>\n";
}

struct Root {
  TSectionList root{nullptr, nullptr};
  Root() { Defaults(); }
  void Defaults() {
    root.SetDefaults("Times New Roman", "Courier New", 10, 5, 1, true, false, plat::clWhite, plat::clBlue,
                     plat::clPurple, plat::clBlue, plat::clBlack, 12);
  }
  // Frees the previous document, as a new one replaces it.
  void Free() {
    root.Reset();
    Defaults();
  }
  void Parse(const std::string& doc) { ParseDocument(doc, root, {}, {}, {}, {}); }
  void Read(const std::string& doc) {
    Free();
    Parse(doc);
  }
  int Layout(plat::TCanvas& canvas, int width) {
    int index = 0, maxWidth = 0;
    return root.LayoutCell(canvas, 0, index, maxWidth, 600, 600, width);
  }
};

ThtmlTable* FirstTable(const TCellBasic& cell, int depth = 0) {
  for (int i = 0; i < cell.Count() && depth < 8; ++i) {
    TSectionBase* s = cell.Section(i);
    if (auto* t = dynamic_cast<ThtmlTable*>(s)) return t;
    if (auto* b = dynamic_cast<TBlock*>(s); b && b->Content)
      if (ThtmlTable* t = FirstTable(*b->Content, depth + 1)) return t;
  }
  return nullptr;
}

// Reads and lays out `doc` at 800 pixels once per iteration; the previous
// document is freed outside the timing. Answers the document's height.
int ReadAndLayOut(benchmark::State& state, const std::string& doc) {
  plat::TBitmap window(800, 600);
  Root r;
  int height = 0;
  for (auto _ : state) {
    state.PauseTiming();
    r.Free();
    state.ResumeTiming();
    r.Parse(doc);
    height = r.Layout(window.Canvas(), 800);
    benchmark::DoNotOptimize(height);
  }
  return height;
}

// Reading and laying out a 1 MB journal of receipt tables at 800 pixels
// (freeing the previous one is timed by the next benchmark).
void BM_ReadAndLayOutReceiptTables(benchmark::State& state) {
  const std::string doc = Journal(1 << 20);
  state.counters["height"] = ReadAndLayOut(state, doc);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_ReadAndLayOutReceiptTables)->Unit(benchmark::kMillisecond);

// The display's whole cycle for the same journal: the previous one freed,
// the new one read and laid out.
void BM_ReplaceReceiptTables(benchmark::State& state) {
  const std::string doc = Journal(1 << 20);
  plat::TBitmap window(800, 600);
  Root r;
  for (auto _ : state) {
    r.Read(doc);
    benchmark::DoNotOptimize(r.Layout(window.Canvas(), 800));
  }
}
BENCHMARK(BM_ReplaceReceiptTables)->Unit(benchmark::kMillisecond);

// Reading and laying out a table of 100 x 100 cells.
void BM_ReadAndLayOutGrid100x100(benchmark::State& state) {
  state.counters["height"] = ReadAndLayOut(state, Grid(100, 100, false));
}
BENCHMARK(BM_ReadAndLayOutGrid100x100)->Unit(benchmark::kMillisecond);

// The layouts alone, of documents read once.
void BM_LayOutReceiptTables(benchmark::State& state) {
  Root r;
  r.Read(Journal(1 << 20));
  plat::TBitmap window(800, 600);
  for (auto _ : state) benchmark::DoNotOptimize(r.Layout(window.Canvas(), 800));
}
BENCHMARK(BM_LayOutReceiptTables)->Unit(benchmark::kMillisecond);

void BM_LayOutGrid100x100(benchmark::State& state) {
  Root r;
  r.Read(Grid(100, 100, false));
  plat::TBitmap window(800, 600);
  for (auto _ : state) benchmark::DoNotOptimize(r.Layout(window.Canvas(), 800));
}
BENCHMARK(BM_LayOutGrid100x100)->Unit(benchmark::kMillisecond);

// The column widths alone: the range of every column and the fit for 800
// pixels, for tables of 1000, 10000 and 100000 cells, 50 columns wide,
// every other row one cell across. With `measure`, every round is a new
// layout of the document, so that each cell's content is measured again;
// otherwise the cells' ranges of the layout are reused.
void WidthDistribution(benchmark::State& state, bool measure) {
  const int cells = static_cast<int>(state.range(0));
  constexpr int kColumns = 50;
  // Pairs of rows: 50 cells and one across.
  const int rows = 2 * cells / (kColumns + 1);
  Root r;
  r.Read(Grid(rows, kColumns, true));
  plat::TBitmap window(800, 600);
  r.Layout(window.Canvas(), 800);  // prepares the grid
  ThtmlTable* table = FirstTable(r.root);
  if (!table) {
    state.SkipWithError("no table read");
    return;
  }
  for (auto _ : state) {
    if (measure) ++r.root.LayoutCycle;
    int totalMin = 0, totalMax = 0;
    table->PercentageRange(window.Canvas(), 798, totalMin, totalMax);
    if (798 <= totalMin)
      table->ColWidths = table->ColMinWidths;
    else
      table->AutomaticFit(totalMin, totalMax, 798);
    benchmark::DoNotOptimize(table->ColWidths.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * cells);
  state.counters["columns"] = table->ColumnCount;
}

void BM_WidthDistribution(benchmark::State& state) { WidthDistribution(state, false); }
BENCHMARK(BM_WidthDistribution)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_WidthDistributionMeasured(benchmark::State& state) { WidthDistribution(state, true); }
BENCHMARK(BM_WidthDistributionMeasured)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
