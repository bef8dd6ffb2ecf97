// Hostile style sheets and documents: each case must take time linear in
// its input, however the sheet repeats selectors or declarations.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "styles/css_parser.h"
#include "styles/default_sheet.h"
#include "styles/prop_stack.h"
#include "styles/style_list.h"

using namespace html;

namespace {

// One group of `selectors` copies of "a", then declarations up to `bytes`.
std::string RepeatedGroupSheet(int selectors, size_t bytes) {
  std::string sheet = "a";
  for (int i = 1; i < selectors; ++i) sheet += ",a";
  sheet += "{";
  while (sheet.size() < bytes) sheet += "color:red;";
  return sheet + "}";
}

// One selector `length` letters long, then as many bytes of declarations.
std::string LongSelectorSheet(size_t length) {
  std::string sheet(length, 'x');
  sheet += "{";
  while (sheet.size() < 2 * length) sheet += "color:red;";
  return sheet + "}";
}

void ParseSheet(benchmark::State& state, const std::string& sheet) {
  for (auto _ : state) {
    TStyleList styles;
    styles.BuildDefaultSheet(TDefaultSheetSettings{});
    ParseLinkedStyleSheet(styles, sheet, "");
    benchmark::DoNotOptimize(styles.Count());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sheet.size()));
}

void BM_RepeatedSelectorGroup(benchmark::State& state) {
  ParseSheet(state, RepeatedGroupSheet(1024, static_cast<size_t>(state.range(0)) << 10));
}
BENCHMARK(BM_RepeatedSelectorGroup)->Arg(64)->Arg(256)->Arg(1024)->ArgName("KiB")->Unit(benchmark::kMillisecond);

void BM_LongSelector(benchmark::State& state) {
  ParseSheet(state, LongSelectorSheet(static_cast<size_t>(state.range(0)) << 10));
}
BENCHMARK(BM_LongSelector)->Arg(100)->Arg(400)->Arg(800)->ArgName("KiB")->Unit(benchmark::kMillisecond);

// `rules` rules "x<N> b", then `elements` B elements opened and closed
// under `depth` open DIV elements, as the reader resolves them.
void BM_ManyDescendantRules(benchmark::State& state) {
  const int rules = static_cast<int>(state.range(0));
  const int elements = static_cast<int>(state.range(1));
  const int depth = static_cast<int>(state.range(2));
  std::string sheet;
  for (int i = 0; i < rules; ++i) sheet += "x" + std::to_string(i) + " b{color:red}\n";
  for (auto _ : state) {
    TStyleList styles;
    styles.BuildDefaultSheet(TDefaultSheetSettings{});
    ParseLinkedStyleSheet(styles, sheet, "");
    TPropStack stack;
    auto root = std::make_unique<TProperties>();
    root->InitFromDefaults(*styles.DefaultRule());
    stack.Push(std::move(root));
    auto open = [&](const std::string& tag) {
      auto set = std::make_unique<TProperties>();
      set->DeriveFrom(stack.Top(), tag);
      stack.Push(std::move(set)).ResolveStyle(styles, stack, tag, "", "", nullptr, "", "");
    };
    for (int d = 0; d < depth; ++d) open(d == 0 ? "body" : "div");
    for (int e = 0; e < elements; ++e) {
      open("b");
      benchmark::DoNotOptimize(stack.Top().Values.data());
      stack.DeleteAt(stack.TopIndex());
    }
  }
  state.SetItemsProcessed(state.iterations() * elements);
}
BENCHMARK(BM_ManyDescendantRules)
    ->Args({16000, 2000, 2})
    ->Args({16000, 2000, 100})
    ->Args({16000, 20000, 2})
    ->ArgNames({"rules", "elements", "depth"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
