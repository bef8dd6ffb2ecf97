// Breaking plain paragraphs into lines: a megabyte of text laid out at 800 pixels.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "layout/indent_manager.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "platform/bitmap.h"
#include "styles/default_sheet.h"
#include "styles/prop_stack.h"
#include "styles/style_list.h"
#include "support/char_buffers.h"

namespace {

using namespace html;

// Builds at least `bytes` UTF-16 units of words, overshooting by at most one word and a blank; the
// fixed seed gives the same text on every run.
std::u16string Paragraphs(size_t bytes) {
  static const char16_t* words[] = {u"receipt", u"total", u"of", u"the", u"items", u"sold", u"today", u"and",
                                    u"a", u"discount", u"applies", u"to", u"every", u"second", u"coffee"};
  std::u16string text;
  uint32_t seed = 7;
  while (text.size() < bytes) {
    // Linear congruential step, wrapping modulo 2^32 in unsigned arithmetic; the upper bits pick
    // the word, and `% 15` matches the fifteen entries of `words`.
    seed = seed * 1103515245u + 12345u;
    text += words[(seed >> 16) % 15];
    text += u' ';
  }
  return text;
}

void BM_BreakMegabyteAt800(benchmark::State& state) {
  TDefaultSheetSettings settings;
  TStyleList styles;
  styles.BuildDefaultSheet(settings);
  TPropStack stack;
  auto base = std::make_unique<TProperties>();
  base->InitFromDefaults(*styles.DefaultRule());
  stack.Push(std::move(base));
  TSectionList root(nullptr, nullptr);
  const std::u16string text = Paragraphs(1 << 20);
  // One section per paragraph of about 2 KB, as a document of paragraphs has.
  std::vector<std::unique_ptr<TSection>> sections;
  // Cuts the text into 2048-unit sections; only the last may be shorter, since `end` is clamped to
  // the text's size.
  for (size_t at = 0; at < text.size(); at += 2048) {
    auto s = std::make_unique<TSection>(&root, false, nullptr, stack.Top(), nullptr);
    TokenObj token;
    const size_t end = std::min(text.size(), at + 2048);
    // Source indices count from the start of the whole text, so they run on across sections.
    for (size_t i = at; i < end; ++i) token.AppendChar(text[i], static_cast<int32_t>(i));
    s->AddTokenText(token);
    s->FinishSection(static_cast<int32_t>(end));
    sections.push_back(std::move(s));
  }
  plat::TBitmap bitmap(10, 10);
  IndentManager indents;
  for (auto _ : state) {
    // Every round starts from the same indent state: one column from 0 to 800 pixels.
    indents.Reset();
    indents.Init(0, 800);
    TCurrentBlockScope current(indents, &root);
    TIndentBandScope column(indents, 0, 800, 0);
    int y = 0;
    for (auto& s : sections) {
      int index = 0, maxWidth = 0;
      // Each section is laid out at the running `y`, and what `LayoutPass` answers is added to it,
      // so the sections follow one another down the page.
      y += s->LayoutPass(bitmap.Canvas(), 0, index, maxWidth, &indents, 0, 0, 800, 0, 0, y);
    }
    benchmark::DoNotOptimize(y);
  }
  // `text.size()` counts UTF-16 units, so the 1 << 20 units (2 MiB) are reported as 1,048,576
  // bytes per round.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BreakMegabyteAt800)->Unit(benchmark::kMillisecond);

}  // namespace
