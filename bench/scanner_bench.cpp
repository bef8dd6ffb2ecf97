// Scanning a journal of receipts (about 1 MB of tables, headings and
// paragraphs with entities and attributes) to its end.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "reader/scanner.h"
#include "styles/prop_stack.h"
#include "styles/properties.h"

namespace {

// Cents as units.hundredths: 1205 gives "12.05", 7 gives "0.07" and 50 gives "0.50".
std::string Money(int cents) {
  return std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
}

// A deterministic journal: every receipt a heading, a store line, a table
// of items and a total.
std::string MakeJournal(int receipts) {
  std::string s =
      "<!DOCTYPE html>\r\n<html><head><title>Journal</title>"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"></head>\r\n"
      "<body bgcolor=\"#FFFFFF\" text=black leftmargin=4>\r\n";
  unsigned seed = 12345;
  // A fixed-seed generator that returns bits 16..30 (0..32767), so the same receipt count always
  // gives the same journal.
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
  };
  for (int r = 0; r < receipts; ++r) {
    const std::string n = std::to_string(r + 1);
    s += "<!-- receipt " + n + " -->\r\n";
    s += "<h2 id=\"r" + n + "\" class=\"receipt head\">Receipt &#8470; " + n + "</h2>\r\n";
    s += "<p align=center><font face=\"Arial\" size=-1>Store &amp; Caf&eacute; &mdash; 12 Main St.&nbsp;&nbsp;"
         "Tel. 555-0100</font></p>\r\n";
    s += "<table border=0 cellpadding=2 cellspacing=0 width=\"100%\">\r\n";
    int total = 0;
    // 4 to 7 items per receipt.
    const int items = 4 + next() % 4;
    for (int i = 0; i < items; ++i) {
      const int qty = 1 + next() % 5;
      // Quantity is 1 to 5 and price is 50 to 2049 cents. The total is the sum of quantity times
      // price.
      const int price = 50 + next() % 2000;
      total += qty * price;
      // Item numbers run from 100 to 999.
      s += "<tr><td width=60%>Item " + std::to_string(next() % 900 + 100) +
           " &ndash; fresh goods, &quot;best&quot; quality</td><td align=right>" + std::to_string(qty) +
           "</td><td align=\"right\" nowrap>&euro;&nbsp;" + Money(price) + "</td></tr>\r\n";
    }
    s += "</table>\r\n<p>Total: <b>&euro;&nbsp;" + Money(total) +
         "</b><br>Paid by card &#x2022; thank you &ndash; come again!</p>\r\n<hr size=1 noshade>\r\n";
  }
  s += "</body></html>\r\n";
  return s;
}

void BM_ScanJournal(benchmark::State& state) {
  const std::string journal = MakeJournal(static_cast<int>(state.range(0)));
  html::TPropStack stack;
  // The scanner reads its properties from the stack, which gets one base set with code page 1252.
  // It is pushed once, outside the loop.
  stack.Push(std::make_unique<html::TProperties>()).CodePage = 1252;
  html::THtmlScanner scanner;
  scanner.PropStack = &stack;
  size_t tokens = 0;
  for (auto _ : state) {
    // Every pass restarts on the same text: BeginReading, then one ReadChar, then NextToken until
    // the end.
    scanner.BeginReading(journal);
    scanner.ReadChar();
    // A do-while loop, so the token that sets syEof is counted too.
    do {
      scanner.NextToken();
      ++tokens;
    } while (scanner.CurSymbol != html::syEof);
    benchmark::DoNotOptimize(scanner.Token.Size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(journal.size()));
  state.counters["bytes"] = static_cast<double>(journal.size());
  // `tokens` adds up over all passes, so dividing by the number of iterations gives the tokens per
  // pass.
  state.counters["tokens"] =
      benchmark::Counter(static_cast<double>(tokens) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ScanJournal)->Arg(1000)->Unit(benchmark::kMillisecond);

// The counting pass: no text is collected.
void BM_PreScanJournal(benchmark::State& state) {
  // A fixed 1000 receipts, the same size as BM_ScanJournal's only argument.
  const std::string journal = MakeJournal(1000);
  html::TPropStack stack;
  stack.Push(std::make_unique<html::TProperties>()).CodePage = 1252;
  html::THtmlScanner scanner;
  scanner.PropStack = &stack;
  for (auto _ : state) {
    scanner.BeginReading(journal);
    // Set on every pass, after BeginReading and before the first character is read.
    scanner.PreScan = true;
    scanner.ReadChar();
    do scanner.NextToken();
    while (scanner.CurSymbol != html::syEof);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(journal.size()));
}
BENCHMARK(BM_PreScanJournal)->Unit(benchmark::kMillisecond);

}  // namespace
