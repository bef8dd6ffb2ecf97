// Blocks with borders and backgrounds: a thousand of them laid out and
// painted at 800 pixels, and an 800x600 window painted out of documents of
// growing length (the cost must not grow with the document).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "layout/block.h"
#include "layout/body_block.h"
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

// Builds a document tree without the reader. The root holds one body block, the body's content
// holds one block per div, and each block holds one text section. Each property set is derived
// from the top of stack_, so the order of pushes and pops decides what inherits from what.
class TBlockDocument {
 public:
  // The default sheet is built and its base set pushed first, because Open derives every later set
  // from stack_.Top(). The body's set stays on the stack while the divs are made, so each div
  // derives from the body's set.
  explicit TBlockDocument(int blocks) {
    styles_.BuildDefaultSheet(settings_);
    auto base = std::make_unique<TProperties>();
    base->InitFromDefaults(*styles_.DefaultRule());
    stack_.Push(std::move(base));
    TProperties& bodyProps = Open("body");
    auto body = std::make_unique<TBodyBlock>(&root, nullptr, &root, bodyProps);
    TBodyBlock* b = body.get();
    int source = 0;
    for (int i = 0; i < blocks; ++i) {
      TProperties& p = Open("div");
      // Odd blocks get one background and even ones the other. For example, i = 3 gives "#E0F0FF"
      // and i = 4 gives "#FFF0E0".
      p.StoreDeclarationByName("background-color", i % 2 ? "#E0F0FF" : "#FFF0E0");
      for (const char* side : {"top", "right", "bottom", "left"}) {
        const std::string s(side);
        p.StoreDeclarationByName("border-" + s + "-width", "2px");
        // Blocks 0, 3, 6 and so on have dashed borders; all the others are solid.
        p.StoreDeclarationByName("border-" + s + "-style", i % 3 ? "solid" : "dashed");
        p.StoreDeclarationByName("border-" + s + "-color", "#336699");
        p.StoreDeclarationByName("padding-" + s, "4px");
      }
      p.StoreDeclarationByName("margin-bottom", "6px");
      auto block = std::make_unique<TBlock>(&root, nullptr, b->Content.get(), p);
      auto text = std::make_unique<TSection>(&root, false, nullptr, p, nullptr);
      TokenObj token;
      // The letter cycles through A to Z, so i = 27 gives "Item B ...".
      const std::u16string words = u"Item " + std::u16string(1, u'A' + i % 26) + u" two coffees and a receipt total";
      // `source` runs on across all blocks, so each character has its own position in one
      // numbering. After the loop it is the position just past this text, and both AddSection
      // calls below receive it.
      for (char16_t c : words) token.AppendChar(c, source++);
      text->AddTokenText(token);
      block->Content->AddSection(std::move(text), source);
      b->Content->AddSection(std::move(block), source);
      // Pops this div's set so that the next Open derives from the body again and not from the
      // previous div.
      stack_.DeleteAt(stack_.TopIndex());
    }
    root.AddSection(std::move(body), source);
    // Pops the body's set, leaving only the base set pushed at the start.
    stack_.DeleteAt(stack_.TopIndex());
  }

  // Returns LayoutCell's result, which the benchmarks use as the document height. `index` and
  // `maxWidth` are fresh locals, so every call starts from zero.
  int Layout(plat::TCanvas& canvas, int width) {
    int index = 0, maxWidth = 0;
    return root.LayoutCell(canvas, 0, index, maxWidth, 600, 600, width);
  }

  TSectionList root{nullptr, nullptr};

 private:
  // Derives a set from the current top for `tag`, pushes it, and then resolves the style with the
  // stack that now holds the new set on top. The reference returned is the one that Push returns.
  TProperties& Open(const std::string& tag) {
    auto set = std::make_unique<TProperties>();
    set->DeriveFrom(stack_.Top(), tag);
    TProperties& ref = stack_.Push(std::move(set));
    ref.ResolveStyle(styles_, stack_, tag, "", "", nullptr, "", "");
    return ref;
  }

  TDefaultSheetSettings settings_;
  TStyleList styles_;
  TPropStack stack_;
};

// The whole window is filled white before painting, so nothing from the previous window shows
// where the document paints nothing.
void PaintWindow(TSectionList& root, plat::TBitmap& window, int scrollTop) {
  root.ScrollTop = scrollTop;
  const plat::TRect clip{0, 0, window.Width(), window.Height()};
  window.Canvas().FillRect(clip, plat::clWhite);
  root.PaintCell(window.Canvas(), clip, 6000, 0, 0, 0, 0);
}

// Layout of a thousand bordered blocks at 800 pixels, then the first
// window of them painted, as the display does for each document.
void BM_LayOutAndPaintThousandBlocks(benchmark::State& state) {
  TBlockDocument doc(1000);
  plat::TBitmap window(800, 600);
  for (auto _ : state) {
    benchmark::DoNotOptimize(doc.Layout(window.Canvas(), 800));
    PaintWindow(doc.root, window, 0);
    // Reading a pixel after painting keeps the painting from being optimised away.
    benchmark::DoNotOptimize(window.GetPixel(10, 10));
  }
}
BENCHMARK(BM_LayOutAndPaintThousandBlocks)->Unit(benchmark::kMillisecond);

// All thousand blocks painted, window after window down the document.
void BM_PaintThousandBlocksEveryWindow(benchmark::State& state) {
  TBlockDocument doc(1000);
  plat::TBitmap window(800, 600);
  // Laid out once, outside the timed loop, so that only painting is timed.
  const int height = doc.Layout(window.Canvas(), 800);
  for (auto _ : state) {
    // Steps one window height at a time. For example, a height of 1500 gives tops 0, 600 and 1200,
    // and the last window is only partly filled.
    for (int top = 0; top < height; top += 600) PaintWindow(doc.root, window, top);
    benchmark::DoNotOptimize(window.GetPixel(10, 10));
  }
}
BENCHMARK(BM_PaintThousandBlocksEveryWindow)->Unit(benchmark::kMillisecond);

// Layout alone.
void BM_LayOutThousandBlocks(benchmark::State& state) {
  TBlockDocument doc(1000);
  plat::TBitmap window(800, 600);
  for (auto _ : state) benchmark::DoNotOptimize(doc.Layout(window.Canvas(), 800));
}
BENCHMARK(BM_LayOutThousandBlocks)->Unit(benchmark::kMillisecond);

// One 800x600 window from the middle of documents of growing length.
void BM_PaintWindowOfLongDocument(benchmark::State& state) {
  TBlockDocument doc(static_cast<int>(state.range(0)));
  plat::TBitmap window(800, 600);
  const int height = doc.Layout(window.Canvas(), 800);
  for (auto _ : state) {
    // Half the laid-out height, so that with a height of 60000 the window starts at 30000.
    PaintWindow(doc.root, window, height / 2);
    benchmark::DoNotOptimize(window.GetPixel(10, 10));
  }
}
// Each length is ten times the previous one.
BENCHMARK(BM_PaintWindowOfLongDocument)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

