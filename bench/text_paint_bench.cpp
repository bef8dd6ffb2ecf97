// Painting long text sections: one section of 40,000 one-word lines, each
// word in a span with a background, painted window after window down the
// whole section (every line's boxes built at its first paint) and one
// window of it at a time; and a single line holding 16,000 such spans.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "layout/section_list.h"
#include "layout/text_section.h"
#include "platform/bitmap.h"
#include "styles/default_sheet.h"
#include "styles/prop_stack.h"
#include "styles/properties.h"
#include "styles/style_list.h"
#include "support/char_buffers.h"

namespace {

using namespace html;

constexpr int kWindowWidth = 800, kWindowHeight = 600;

// One text section in the root: `spans` words "ab", each in a span with a
// background, separated by spaces (or by nothing, making one long word).
class TSpanDocument {
 public:
  TSpanDocument(int spans, bool spaced) {
    styles_.BuildDefaultSheet(settings_);
    auto baseSet = std::make_unique<TProperties>();
    baseSet->InitFromDefaults(*styles_.DefaultRule());
    TProperties& base = stack_.Push(std::move(baseSet));
    auto spanSet = std::make_unique<TProperties>();
    spanSet->DeriveFrom(base, "span");
    TProperties& span = stack_.Push(std::move(spanSet));
    span.StoreDeclarationByName("background-color", "#E0F0FF");
    span.ResolveStyle(styles_, stack_, "span", "", "", nullptr, "", "");

    auto owned = std::make_unique<TSection>(&root, false, nullptr, base, nullptr);
    section = owned.get();
    int source = 0;
    for (int i = 0; i < spans; ++i) {
      TokenObj word;
      root.InlineStart(source, span, true);
      word.AppendChar(u'a', source++);
      word.AppendChar(u'b', source++);
      owned->AddTokenText(word);
      root.InlineStart(source, span, false);
      if (spaced) {
        TokenObj gap;
        gap.AppendChar(u' ', source++);
        owned->AddTokenText(gap);
      }
    }
    root.AddSection(std::move(owned), source);
  }

  int Layout(plat::TCanvas& canvas, int width) {
    int index = 0, maxWidth = 0;
    return root.LayoutCell(canvas, 0, index, maxWidth, kWindowHeight, kWindowHeight, width);
  }
  // The next paint builds every line's boxes again.
  void ForgetBoxes() {
    for (LineRec& line : section->Lines) line.NeedsInlineBoxes = true;
  }

  TSectionList root{nullptr, nullptr};
  TSection* section = nullptr;

 private:
  TDefaultSheetSettings settings_;
  TStyleList styles_;
  TPropStack stack_;
};

void PaintWindow(TSectionList& root, plat::TBitmap& window, int scrollTop) {
  root.ScrollTop = scrollTop;
  const plat::TRect clip{0, 0, window.Width(), window.Height()};
  window.Canvas().FillRect(clip, plat::clWhite);
  root.PaintCell(window.Canvas(), clip, kWindowWidth, 0, 0, 0, 0);
}

// Lays out 40,000 one-word lines (a column narrower than two words).
bool LayOutLines(TSpanDocument& doc, plat::TBitmap& window, int& height, benchmark::State& state) {
  height = doc.Layout(window.Canvas(), 30);
  if (doc.section->Lines.size() != 40000) {
    state.SkipWithError("the words did not make one line each");
    return false;
  }
  return true;
}

// Every window of the section, each line's boxes built at its first paint.
void BM_PaintEveryWindowOfSpanLines(benchmark::State& state) {
  TSpanDocument doc(40000, true);
  plat::TBitmap window(kWindowWidth, kWindowHeight);
  int height = 0;
  if (!LayOutLines(doc, window, height, state)) return;
  for (auto _ : state) {
    doc.ForgetBoxes();
    for (int top = 0; top < height; top += kWindowHeight) PaintWindow(doc.root, window, top);
    benchmark::DoNotOptimize(window.GetPixel(10, 10));
  }
  state.counters["windows"] = static_cast<double>((height + kWindowHeight - 1) / kWindowHeight);
}
BENCHMARK(BM_PaintEveryWindowOfSpanLines)->Unit(benchmark::kMillisecond);

// One window, at the top, the middle or the end of the section (boxes
// already built): the cost must not depend on where the window is.
void BM_PaintOneWindowOfSpanLines(benchmark::State& state) {
  TSpanDocument doc(40000, true);
  plat::TBitmap window(kWindowWidth, kWindowHeight);
  int height = 0;
  if (!LayOutLines(doc, window, height, state)) return;
  const int top = static_cast<int>(int64_t{height} * state.range(0) / 4);
  PaintWindow(doc.root, window, top);
  for (auto _ : state) {
    PaintWindow(doc.root, window, top);
    benchmark::DoNotOptimize(window.GetPixel(10, 10));
  }
}
BENCHMARK(BM_PaintOneWindowOfSpanLines)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// One line of 16,000 spans (one long word): its boxes recorded at the
// first paint.
void BM_RecordBoxesOfOneLongLine(benchmark::State& state) {
  TSpanDocument doc(16000, false);
  plat::TBitmap window(kWindowWidth, kWindowHeight);
  doc.Layout(window.Canvas(), kWindowWidth);
  if (doc.section->Lines.size() != 1) {
    state.SkipWithError("the spans did not make one line");
    return;
  }
  for (auto _ : state) {
    doc.ForgetBoxes();
    PaintWindow(doc.root, window, 0);
    benchmark::DoNotOptimize(window.GetPixel(10, 10));
  }
}
BENCHMARK(BM_RecordBoxesOfOneLongLine)->Unit(benchmark::kMillisecond);

}  // namespace
