// Document-wide link bookkeeping while a document is built and laid out:
// each case should grow linearly with its count (reported as BigO).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "layout/section_list.h"
#include "layout/text_section.h"
#include "platform/bitmap.h"
#include "platform/controls.h"
#include "styles/default_sheet.h"
#include "styles/prop_stack.h"
#include "styles/style_list.h"
#include "support/char_buffers.h"
#include "support/url_target.h"

namespace {

using namespace html;

// The default style sheet's properties and a panel for the tab stops.
struct Setting {
  Setting() {
    styles.BuildDefaultSheet(settings);
    auto base = std::make_unique<TProperties>();
    base->InitFromDefaults(*styles.DefaultRule());
    stack.Push(std::move(base));
  }
  TProperties& Props() { return stack.Top(); }

  TDefaultSheetSettings settings;
  TStyleList styles;
  TPropStack stack;
  plat::TPanel panel;
};

void Append(TSection& s, std::u16string_view text, int firstSource) {
  TokenObj token;
  for (size_t i = 0; i < text.size(); ++i) token.AppendChar(text[i], firstSource + static_cast<int>(i));
  s.AddTokenText(token);
}

TUrlTarget Link(int number, int tabIndex) {
  TUrlTarget t;
  t.Url = "x.html";
  t.LinkNumber = number;
  t.TabIndex = tabIndex;
  return t;
}

// Documents are freed outside the timing: freeing their tab stops is the
// platform's cost.
template <typename Build>
void Run(benchmark::State& state, Setting& setting, Build build) {
  for (auto _ : state) {
    auto doc = std::make_unique<TSectionList>(nullptr, &setting.panel);
    build(*doc);
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

// A linked paragraph, then an empty one that is dropped, over and over.
void BM_DropEmptySections(benchmark::State& state) {
  Setting setting;
  const int n = static_cast<int>(state.range(0));
  Run(state, setting, [&](TSectionList& doc) {
    for (int i = 0; i < n; ++i) {
      const TUrlTarget link = Link(100 + i, 1);
      auto s = std::make_unique<TSection>(&doc, false, &link, setting.Props(), nullptr);
      Append(*s, u"ab", i * 4);
      doc.AddSection(std::move(s), i * 4 + 2);
      doc.AddSection(std::make_unique<TSection>(&doc, false, nullptr, setting.Props(), nullptr), i * 4 + 3);
    }
  });
}
BENCHMARK(BM_DropEmptySections)
    ->RangeMultiplier(2)
    ->Range(2000, 16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// One link over many runs (font changes inside it), laid out: every run
// stores its line's y on the link's first run.
void BM_OneLinkManyRunsLaidOut(benchmark::State& state) {
  Setting setting;
  const int n = static_cast<int>(state.range(0));
  plat::TBitmap bitmap(10, 10);
  Run(state, setting, [&](TSectionList& doc) {
    const TUrlTarget link = Link(77, 0);
    auto s = std::make_unique<TSection>(&doc, false, &link, setting.Props(), nullptr);
    for (int i = 0; i < n; ++i) {
      s->SwitchFont(setting.Props());
      Append(*s, u"w ", i * 2);
    }
    doc.AddSection(std::move(s), n * 2);
    int index = 0, maxWidth = 0;
    benchmark::DoNotOptimize(doc.LayoutCell(bitmap.Canvas(), 0, index, maxWidth, 0, 0, 600));
  });
}
BENCHMARK(BM_OneLinkManyRunsLaidOut)
    ->RangeMultiplier(2)
    ->Range(2000, 16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Many links in one section, each opened and closed.
void BM_ManyLinksInOneSection(benchmark::State& state) {
  Setting setting;
  const int n = static_cast<int>(state.range(0));
  Run(state, setting, [&](TSectionList& doc) {
    auto s = std::make_unique<TSection>(&doc, false, nullptr, setting.Props(), nullptr);
    for (int i = 0; i < n; ++i) {
      s->LinkChange(true, setting.Props(), Link(100 + i, 0));
      Append(*s, u"ab ", i * 6);
      s->LinkChange(false, setting.Props(), TUrlTarget{});
      Append(*s, u"cd ", i * 6 + 3);
    }
    doc.AddSection(std::move(s), n * 6);
  });
}
BENCHMARK(BM_ManyLinksInOneSection)
    ->RangeMultiplier(2)
    ->Range(2000, 16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Paragraphs whose second link empties when white space is collapsed: its
// tab stop leaves the tab order while the order holds every other stop.
void BM_EmptiedLinksWithTabIndex(benchmark::State& state) {
  Setting setting;
  const int n = static_cast<int>(state.range(0));
  TProperties& props = setting.Props();
  Run(state, setting, [&](TSectionList& doc) {
    for (int i = 0; i < n; ++i) {
      const TUrlTarget kept = Link(10 + 2 * i, 1);
      auto s = std::make_unique<TSection>(&doc, false, &kept, props, nullptr);
      Append(*s, u"k", i * 10);
      s->LinkChange(false, props, TUrlTarget{});
      Append(*s, u" ", i * 10 + 1);
      s->LinkChange(true, props, Link(11 + 2 * i, 1));
      Append(*s, u" ", i * 10 + 2);
      s->LinkChange(false, props, TUrlTarget{});
      Append(*s, u"y", i * 10 + 3);
      doc.AddSection(std::move(s), i * 10 + 4);
    }
  });
}
BENCHMARK(BM_EmptiedLinksWithTabIndex)
    ->RangeMultiplier(2)
    ->Range(2000, 16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
