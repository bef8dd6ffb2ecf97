// Paged output: forced page breaks, and the rules a block applies before
// it paints on a printer page. Each rule only moves the page's end
// (PageLimitY) up; whole documents are printed page by page at the end.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "layout/page_breaks.h"
#include "layout/rules.h"
#include "layout/section_list.h"
#include "platform/printer_canvas.h"
#include "tests/layout/lists_rules_fixture.h"

using namespace html;

namespace {

// A table block as the page-break rules see it.
class TFakeTable : public TBlock {
 public:
  TFakeTable(TSectionList* document, TCellBasic* parent, TProperties& props, const TTablePageInfo& info)
      : TBlock(document, nullptr, parent, props, TBlockKind::Table), info_(info) {}
  bool IsTableBlock() const override { return true; }
  bool TablePageData(TTablePageInfo& info) const override {
    info = info_;
    return true;
  }

 private:
  TTablePageInfo info_;
};

class PageBreaks : public html::testing::ListsRulesFixture {
 protected:
  // Pages of 100 pixels: the clip rectangle covers the page, the document
  // y at its top is ScrollTop, and the page ends at PageLimitY.
  static constexpr int kPage = 100;
  const plat::TRect page{0, 0, kPageWidth, kPage};

  void SetUp() override {
    ListsRulesFixture::SetUp();
    root.IsPrinting = true;
    StartPage(0);
  }

  // What the root's paint does when a page starts.
  void StartPage(int top) {
    root.ScrollTop = top;
    root.PageLimitY = top + kPage;
    root.NothingPrintedYet = true;
    root.SkipNextBlock = false;
    root.PageBreakPending = false;
    root.TableNesting = 0;
  }

  // A block placed by hand: its top, height and top margin.
  std::unique_ptr<TBlock> MakeBlock(int top, int height, int marginTop = 0) {
    auto block = std::make_unique<TBlock>(&root, nullptr, &column, Open("div"));
    Close();
    Place(*block, top, height, marginTop);
    return block;
  }
  static void Place(TBlock& b, int top, int height, int marginTop) {
    b.ContentTop = top;
    b.SectionHeight = b.NaturalHeight = height;
    b.BoxValues[piMarginTop] = marginTop;
  }
  std::unique_ptr<TFakeTable> MakeTable(int top, int height, const TTablePageInfo& info) {
    auto t = std::make_unique<TFakeTable>(&root, &column, Open("table"), info);
    Close();
    Place(*t, top, height, 0);
    return t;
  }
};

}  // namespace

// Not printing, or with nothing asked: the block paints.
TEST_F(PageBreaks, NoRuleNoStop) {
  auto b = MakeBlock(150, 80);
  EXPECT_FALSE(b->PageBreakStops(page));
  b->BreakBefore = true;
  root.NothingPrintedYet = false;
  root.IsPrinting = false;
  EXPECT_FALSE(b->PageBreakStops(page));
  EXPECT_EQ(root.PageLimitY, kPage);
}

// "page-break-before": after something was printed, a block below the
// page's top ends the page at its top margin and the next block is skipped;
// at the very top of a page, or before anything was printed, it paints.
TEST_F(PageBreaks, BreakBefore) {
  auto b = MakeBlock(40, 30, 6);
  b->BreakBefore = true;
  EXPECT_FALSE(b->PageBreakStops(page));  // nothing printed yet on this page
  EXPECT_EQ(root.PageLimitY, kPage);

  root.NothingPrintedYet = false;
  EXPECT_TRUE(b->PageBreakStops(page));
  EXPECT_EQ(root.PageLimitY, 46);
  EXPECT_TRUE(root.SkipNextBlock);
  auto next = MakeBlock(70, 10);
  EXPECT_TRUE(next->PageBreakStops(page));  // skipped once
  EXPECT_FALSE(root.SkipNextBlock);
  EXPECT_FALSE(next->PageBreakStops(page));

  // The next page starts at the block: it paints there.
  StartPage(46);
  root.NothingPrintedYet = false;
  EXPECT_FALSE(b->PageBreakStops(page));
  EXPECT_EQ(root.PageLimitY, 146);

  // A limit already above the block stays.
  StartPage(0);
  root.NothingPrintedYet = false;
  root.PageLimitY = 30;
  EXPECT_TRUE(b->PageBreakStops(page));
  EXPECT_EQ(root.PageLimitY, 30);
}

// Absolutely positioned blocks take no part, except that a skip still
// applies to them.
TEST_F(PageBreaks, AbsoluteBlocksTakeNoPart) {
  auto b = MakeBlock(40, 30);
  b->Positioning = PlaceAbsolute;
  b->BreakBefore = b->AvoidBreakInside = true;
  root.NothingPrintedYet = false;
  EXPECT_FALSE(b->PageBreakStops(page));
  EXPECT_EQ(root.PageLimitY, kPage);
  root.SkipNextBlock = true;
  EXPECT_TRUE(b->PageBreakStops(page));
}

// "page-break-inside: avoid": a block that starts below the page's top,
// runs past the page's end and fits on a page starts the next page.
TEST_F(PageBreaks, AvoidBreakInside) {
  struct Case {
    const char* name;
    int top, height, marginTop, scroll;
    bool stops;
    int limit;
  };
  const Case cases[] = {
      {"crosses the end", 60, 50, 4, 0, true, 64},
      {"fits on this page", 20, 50, 4, 0, false, 100},
      {"ends at the limit", 50, 50, 0, 0, false, 100},
      {"taller than a page", 60, 105, 4, 0, false, 100},
      {"as tall as a page less its margin", 60, 103, 4, 0, true, 64},
      {"as tall as a page with its margin", 60, 104, 4, 0, false, 100},
      {"at the page's top", 100, 150, 0, 100, false, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPage(c.scroll);
    auto b = MakeBlock(c.top, c.height, c.marginTop);
    b->AvoidBreakInside = true;
    EXPECT_EQ(b->PageBreakStops(page), c.stops);
    EXPECT_EQ(root.PageLimitY, c.limit);
  }
}

// A table without repeated rows that fits on a page does not start in the
// page's last third; one with repeated rows needs room for its head, first
// body row and foot, and breaks half a cell gap below its top.
TEST_F(PageBreaks, TablesAvoidThePageBottom) {
  struct Case {
    const char* name;
    int top, height;
    TTablePageInfo info;
    bool stops;
    int limit;
    bool pending;
  };
  const TTablePageInfo plain{};
  const TTablePageInfo repeats{.Table = nullptr, .RepeatsParts = true, .FirstBodyRowHeight = 20,
                               .HeadRowsHeight = 10, .FootRowsHeight = 5, .CellGap = 5};
  const Case cases[] = {
      {"plain, in the last third", 70, 40, plain, true, 70, false},
      {"plain, at two thirds", 66, 40, plain, false, 100, false},
      {"plain, ends on the page", 70, 30, plain, false, 100, false},
      {"plain, taller than a page", 70, 100, plain, false, 100, false},
      {"repeats, no room for head, row and foot", 70, 300, repeats, true, 72, true},
      {"repeats, room for them", 65, 300, repeats, false, 100, false},
      {"repeats, at the page's top", 0, 300, repeats, false, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPage(0);
    auto t = MakeTable(c.top, c.height, c.info);
    EXPECT_EQ(t->PageBreakStops(page), c.stops);
    EXPECT_EQ(root.PageLimitY, c.limit);
    EXPECT_EQ(root.PageBreakPending, c.pending);
  }
}

// A table with repeated rows is left to its own paging while another
// table prints across pages or inside a table.
TEST_F(PageBreaks, RepeatingTableInsideOtherPrinting) {
  int self = 0, other = 0;
  TTablePageInfo info{.Table = &self, .RepeatsParts = true, .FirstBodyRowHeight = 20, .HeadRowsHeight = 10,
                      .FootRowsHeight = 5, .CellGap = 4};
  auto t = MakeTable(70, 300, info);
  root.TablePrinting = &other;
  EXPECT_FALSE(t->PageBreakStops(page));
  root.TablePrinting = nullptr;
  root.TableNesting = 1;
  EXPECT_FALSE(t->PageBreakStops(page));
  root.TableNesting = 0;
  root.TablePrinting = &self;
  EXPECT_TRUE(t->PageBreakStops(page));
  EXPECT_EQ(root.PageLimitY, 72);
  // A break below the limit leaves it alone and asks for nothing.
  StartPage(0);
  root.PageLimitY = 71;
  EXPECT_TRUE(t->PageBreakStops(page));
  EXPECT_EQ(root.PageLimitY, 71);
  EXPECT_FALSE(root.PageBreakPending);
}

// "page-break-after": the page ends where the block does; the block paints.
TEST_F(PageBreaks, BreakAfter) {
  auto b = MakeBlock(20, 30);
  b->BreakAfter = true;
  EXPECT_FALSE(b->PageBreakStops(page));
  EXPECT_EQ(root.PageLimitY, 50);
  // Ending past the page, or above its top, changes nothing.
  StartPage(0);
  Place(*b, 80, 30, 0);
  EXPECT_FALSE(b->PageBreakStops(page));
  EXPECT_EQ(root.PageLimitY, 100);
  StartPage(200);
  Place(*b, 20, 30, 0);
  EXPECT_FALSE(b->PageBreakStops(page));
  EXPECT_EQ(root.PageLimitY, 300);
  // With break-after a table's bottom rule is not tried.
  StartPage(0);
  auto t = MakeTable(70, 40, TTablePageInfo{});
  t->BreakAfter = true;
  EXPECT_FALSE(t->PageBreakStops(page));
  EXPECT_EQ(root.PageLimitY, 100);
}

// Only the first rule whose opening condition holds is tried.
TEST_F(PageBreaks, FirstOpeningRuleDecides) {
  auto b = MakeBlock(20, 30);
  b->BreakBefore = b->BreakAfter = true;
  root.NothingPrintedYet = false;
  root.ScrollTop = 20;  // the block is at the page's top: break-before fails
  root.PageLimitY = 120;
  EXPECT_FALSE(b->PageBreakStops(page));
  EXPECT_EQ(root.PageLimitY, 120);  // break-after was not tried
}

// A forced page break ends the page where it stands, unless it is within
// 5 pixels of the page's top or beyond the page.
TEST_F(PageBreaks, PageSectionMovesTheLimit) {
  struct Case {
    const char* name;
    int top, scroll, limit;
    bool printing;
    int expected;
  };
  const Case cases[] = {
      {"on the page", 40, 0, 100, true, 40},     {"near the top", 5, 0, 100, true, 100},
      {"just below", 6, 0, 100, true, 6},        {"scrolled", 140, 100, 200, true, 140},
      {"below the limit", 90, 0, 80, true, 80},  {"not printing", 40, 0, 100, false, 100},
      {"past the page", 100, 0, 100, true, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPage p(&root);
    int index = 0, maxWidth = 0;
    EXPECT_EQ(p.LayoutPass(pageCanvas(), 0, index, maxWidth, nullptr, 0, 0, 300, 0, 0, c.top), 0);
    root.IsPrinting = c.printing;
    root.ScrollTop = c.scroll;
    root.PageLimitY = c.limit;
    EXPECT_EQ(p.PaintSection(pageCanvas(), page, nullptr, 0, 0, 0), c.top);
    EXPECT_EQ(root.PageLimitY, c.expected);
  }
  TSectionList copyRoot(nullptr, nullptr);
  EXPECT_NE(dynamic_cast<TPage*>(TPage(&root).CreateClone(&copyRoot).get()), nullptr);
}

namespace {

// A whole document printed page by page: each page painted with the clip
// covering it, the next page starting where the last one ended.
class PrintedDocument : public PageBreaks {
 protected:
  // A block holding a red rule 4 pixels high; the block is 10 pixels
  // above and below the rule (the rule element's margins).
  void AddRuleBlock(bool breakBefore = false, bool breakAfter = false) {
    auto list = html::testing::Attributes({{syColor, "COLOR", "red"}, {sySize, "SIZE", "4", 4}});
    TProperties& props = Open("hr");
    auto rule = std::make_unique<THorzLine>(&root, props, list.get());
    auto block = std::make_unique<THRBlock>(&root, list.get(), &root, props);
    Close();
    block->TakeRule(std::move(rule));
    block->BreakBefore = breakBefore;
    block->BreakAfter = breakAfter;
    root.AddSection(std::move(block), 0);
  }

  // Prints every page; answers the document y at which each page started
  // and, for each page, the page's red rows (page coordinates).
  struct Printed {
    std::vector<int> tops;
    std::vector<std::vector<int>> redRows;
  };
  Printed Print() {
    int index = 0, maxWidth = 0;
    const int height = root.LayoutCell(pageCanvas(), 0, index, maxWidth, 0, 0, kPageWidth);
    Printed out;
    plat::TPrinterCanvas printer(kPageWidth, kPage, 96);
    for (int top = 0; top < height && out.tops.size() < 20;) {
      if (!out.tops.empty()) printer.NewPage();
      root.ScrollTop = top;
      root.PaintCell(printer.Canvas(), page, 0, 0, 0, 0, 0);
      out.tops.push_back(top);
      std::vector<int> rows;
      for (int y = 0; y < kPage; ++y)
        if (printer.Page().GetPixel(5, y) == Rgb(plat::clRed)) rows.push_back(y);
      out.redRows.push_back(rows);
      if (root.PageLimitY <= top) break;  // no progress: stop rather than loop
      top = root.PageLimitY;
    }
    return out;
  }
};

}  // namespace

// Three rule blocks: each is 10 + 4 + 10 pixels, and a block's top margin
// collapses with the bottom margin of the one before, so the blocks start
// at 0, 14 and 28 and their rules at 10, 24 and 38. A break before the
// first block (nothing printed yet) makes no empty page; the break before
// the second ends the first page at its top margin (24), and the second
// page shows the second rule at 0 and the third at 38 - 24 = 14.
TEST_F(PrintedDocument, BreakBeforeStartsANewPageButNeverAnEmptyOne) {
  AddRuleBlock(/*breakBefore=*/true);
  AddRuleBlock(/*breakBefore=*/true);
  AddRuleBlock();
  const Printed p = Print();
  ASSERT_EQ(p.tops, (std::vector<int>{0, 24}));
  EXPECT_EQ(p.redRows[0], (std::vector<int>{10, 11, 12, 13}));
  EXPECT_EQ(p.redRows[1], (std::vector<int>{0, 1, 2, 3, 14, 15, 16, 17}));
}

// A forced page break in the flow and "page-break-after" on a block both
// end the page early. Blocks at 0 (break after, ends at 14), 14 (rule at
// 24, ends at 38), the break at 38, and a block at 38 (its margin does not
// collapse across the break: rule at 48). Pages start at 0, 14 and 38 and
// show one rule each, 10 pixels below their top.
TEST_F(PrintedDocument, PageSectionAndBreakAfter) {
  AddRuleBlock(false, /*breakAfter=*/true);
  AddRuleBlock();
  auto brk = std::make_unique<TPage>(&root);
  root.AddSection(std::move(brk), 0);
  AddRuleBlock();
  const Printed p = Print();
  ASSERT_EQ(p.tops, (std::vector<int>{0, 14, 38}));
  for (const auto& r : p.redRows) EXPECT_EQ(r, (std::vector<int>{10, 11, 12, 13}));
}
