// Column widths: the width range of a table, the ranges with and without
// percentages, and the simple, given and automatic fits. Every expected
// width is worked out in the comments from the cells' content ranges (the
// sized sections), their padding and the cell spacing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/numeric.h"
#include "tests/layout/table_layout_fixture.h"

namespace html::testing {
namespace {

using Widths = std::vector<int>;

class TableWidthsTest : public TableFixture {};

CellSpec Pct(int min, int max, int perMille) {
  CellSpec s = Sized(min, max);
  s.Width = perMille;
  s.Percent = true;
  return s;
}

CellSpec Px(int min, int max, int width) {
  CellSpec s = Sized(min, max);
  s.Width = width;
  return s;
}

CellSpec Span(CellSpec s, int cols) {
  s.Cols = cols;
  return s;
}

TEST(TableMulDivTest, RoundsToNearestAndAnswersMinusOneForZero) {
  EXPECT_EQ(plat::MulDiv(90, 82, 120), 62);   // 61.5: halves away from zero
  EXPECT_EQ(plat::MulDiv(-90, 82, 120), -62);
  EXPECT_EQ(plat::MulDiv(30, 82, 120), 21);   // 20.5
  EXPECT_EQ(plat::MulDiv(10, 1, 3), 3);       // 3.33
  EXPECT_EQ(plat::MulDiv(5, 7, 0), -1);
  EXPECT_EQ(plat::MulDiv(INT32_MAX, 4, 2), -1);  // does not fit
}

// No widths anywhere, and the columns do not fit at their maximum: each
// column gets its minimum and a share of the rest in proportion to
// maximum - minimum; the widest difference takes the rounding remainder.
TEST_F(TableWidthsTest, AutomaticColumnsShareWhatIsLeftByTheirSlack) {
  auto t = MakeTable({{Sized(10, 100), Sized(20, 50), Sized(30, 30)}});
  LayoutTable(*t, 150);
  // With spacing 2: minima 12 22 32 (66), maxima 102 52 32 (186); W = 148.
  // D = 120, S = 82: 12 + 61.5 -> 74, 22 + 20.5 -> 43, 32 = 149; the first
  // column (difference 90) gives back 1.
  EXPECT_EQ(t->ColWidths, (Widths{73, 43, 32}));
  EXPECT_EQ(t->TotalWidth, 150);
  EXPECT_EQ(maxWidth, 150);
  // Each cell's content is laid out the width of its column less spacing.
  EXPECT_EQ(sections[0]->LastWidth, 71);
  EXPECT_EQ(sections[1]->LastWidth, 41);
  EXPECT_EQ(sections[2]->LastWidth, 30);
}

TEST_F(TableWidthsTest, ColumnsBelowTheirMinimumGetTheMinimum) {
  auto t = MakeTable({{Sized(40, 100), Sized(50, 60)}}, 2, 3);
  LayoutTable(*t, 60);
  // Padding 3 each side: minima 40 + 6 + 2 = 48 and 58; W = 58 <= 106.
  EXPECT_EQ(t->ColWidths, (Widths{48, 58}));
  EXPECT_EQ(t->TotalWidth, 108);
  EXPECT_EQ(sections[0]->LastWidth, 40);  // 48 - 6 - 2
}

// WIDTH 100% with one cell of 25%: that column gets a quarter; the others
// share the rest by their slack when it is at least a quarter of the
// shortfall, else equally.
TEST_F(TableWidthsTest, GivenWidthWithOneQuarterColumn) {
  struct Case {
    CellSpec second, third;
    Widths expected;
  } cases[] = {
      // Minima 12 22 22, maxima 12 62 142; W = 398. The 25% column:
      // 99.5 -> 100. Shortfall 254, slack 40 + 120 = 160 >= 63: 22 + 63.5
      // -> 86, 22 + 190.5 -> 213; sum 399: the first column gives 1 back.
      {Sized(20, 60), Sized(20, 140), {99, 86, 213}},
      // Slack 2 < 63: each gets 254 div 2 = 127.
      {Sized(20, 22), Sized(20, 20), {100, 149, 149}},
  };
  for (const Case& c : cases) {
    sections.clear();
    auto t = MakeTable({{Pct(10, 10, 250), c.second, c.third}});
    t->GivenWidth = 400;
    LayoutTable(*t, 600);
    EXPECT_EQ(t->ColWidths, c.expected);
    EXPECT_EQ(t->TotalWidth, 400);
  }
}

TEST_F(TableWidthsTest, GivenWidthTooSmallForTheSharesHoldsColumnsAtTheirMinimum) {
  auto t = MakeTable({{Pct(10, 10, 800), Pct(60, 60, 800)}});
  t->GivenWidth = 100;
  LayoutTable(*t, 600);
  // W = 98; both ask 78.4 -> 78: 156, excess 58. Round 1: the first keeps
  // 78 - 29 = 49 >= 12; the second would fall to 49 < 62: held at 62,
  // excess 42, shares 800. Round 2 holds none. The first loses 42: 36.
  EXPECT_EQ(t->ColWidths, (Widths{36, 62}));
  EXPECT_EQ(t->TotalWidth, 100);
}

TEST_F(TableWidthsTest, GivenWidthAllPercentagesSpreadTheRest) {
  struct Case {
    int given;
    Widths expected;
  } cases[] = {
      // W = 98: 19.6 -> 20 each (60), short 38: 12.67 -> 13 each = 99;
      // the first column gives 1 back.
      {100, {32, 33, 33}},
      // W = 97: 19.4 -> 19 each, short 40: 13.33 -> 13 each = 96; one
      // pixel short: the first column takes it.
      {99, {33, 32, 32}},
  };
  for (const Case& c : cases) {
    auto t = MakeTable({{Pct(10, 10, 200), Pct(10, 10, 200), Pct(10, 10, 200)}});
    t->GivenWidth = c.given;
    LayoutTable(*t, 600);
    EXPECT_EQ(t->ColWidths, c.expected) << c.given;
  }
}

// Two columns of 60% without a table width: the shares add up to more
// than the whole, so the widths follow the minima and maxima alone.
TEST_F(TableWidthsTest, SharesAboveTheWholeAreIgnored) {
  auto t = MakeTable({{Pct(10, 50, 600), Pct(10, 150, 600)}});
  LayoutTable(*t, 100);
  // Minima 12 12, maxima 52 152; W = 98, D = 180, S = 74: 12 + 16.4 -> 28,
  // 12 + 57.6 -> 70.
  EXPECT_EQ(t->ColWidths, (Widths{28, 70}));
}

TEST_F(TableWidthsTest, AutomaticSharesThatFitMakeTheTableNarrower) {
  auto t = MakeTable({{Pct(10, 100, 500), Sized(10, 50)}});
  LayoutTable(*t, 400);
  // Maxima 102 and 52. need = max(102 * 1000 / 500, 52 * 1000 / 500) = 204
  // <= 398: the 50% column gets 102, the other 52 * 102 / 52 = 102.
  EXPECT_EQ(t->ColWidths, (Widths{102, 102}));
  EXPECT_EQ(t->TotalWidth, 206);
}

TEST_F(TableWidthsTest, AutomaticSharesThatDoNotFitAreScaled) {
  auto t = MakeTable({{Pct(10, 300, 500), Sized(10, 52)}});
  LayoutTable(*t, 200);
  // need = 302 * 2 = 604 > W = 198. The 50% column asks 99 >= 12; with the
  // other's minimum 12, 111 <= 198: it becomes 99 wide at least and at
  // most. Totals 111 and 153: D = 42, S = 87: 99 and 12 + 87 = 99.
  EXPECT_EQ(t->ColWidths, (Widths{99, 99}));
}

// Some cell has a pixel width and the table has none: the simple fit.
TEST_F(TableWidthsTest, SimpleFit) {
  struct Case {
    std::vector<CellSpec> row;
    int width;
    Widths expected;
  } cases[] = {
      // 100 px: 102 both ways; the other 22..202. W = 248: D = 180,
      // S = 124: 102 and 22 + 124.
      {{Px(10, 30, 100), Sized(20, 200)}, 250, {102, 146}},
      // 52 fixed, three columns 12..22. W = 93: S = 5, D = 30: 1.67 -> 2
      // each = 94; the walk takes 1 from the first column that can give.
      {{Px(10, 10, 50), Sized(10, 20), Sized(10, 20), Sized(10, 20)}, 95, {52, 13, 14, 14}},
      // W = 92: S = 4: 1.33 -> 1 each = 91; the first column gains 1,
      // fixed or not.
      {{Px(10, 10, 50), Sized(10, 20), Sized(10, 20), Sized(10, 20)}, 94, {53, 13, 13, 13}},
      // Everything fits at its maximum.
      {{Px(10, 30, 100), Sized(20, 200)}, 500, {102, 202}},
      // Not even the minima fit.
      {{Px(10, 30, 100), Sized(20, 200)}, 100, {102, 22}},
  };
  for (const Case& c : cases) {
    auto t = MakeTable({c.row});
    ASSERT_TRUE(t->HasFixedCellWidth);
    LayoutTable(*t, c.width);
    EXPECT_EQ(t->ColWidths, c.expected) << c.width;
  }
}

TEST_F(TableWidthsTest, PixelWidthOfASpanningCellWidensItsColumns) {
  CellSpec wide = Span(Px(10, 20, 300), 2);
  auto t = MakeTable({{Px(10, 10, 40), Sized(30, 60)}, {wide, Ph()}});
  int mn = 0, mx = 0;
  t->WidthRange(canvas(), mn, mx);
  // Span 1: 42/42 and 32/62. The spanning cell: 300 both ways. Minima
  // 74 < 300: 42 + 128.27 -> 170, 32 + 97.73 -> 130. Maxima 104 < 300:
  // 42 + 79.15 -> 121, 62 + 116.85 -> 179.
  EXPECT_EQ(t->ColMinWidths, (Widths{170, 130}));
  EXPECT_EQ(t->ColMaxWidths, (Widths{121, 179}));
  EXPECT_EQ(mn, 302);
  EXPECT_EQ(mx, 302);
}

// A cell across all columns widens them only past the width W as well as
// past their sum.
TEST_F(TableWidthsTest, CellAcrossAllColumns) {
  auto make = [&] { return MakeTable({{Sized(10, 10), Sized(20, 20)}, {Span(Sized(100, 200), 2), Ph()}}); };
  {
    auto t = make();
    int mn = 0, mx = 0;
    t->WidthRange(canvas(), mn, mx);
    // W = 0: minima 12 22 (34) < 102: 102 * 12 / 34 = 36, 102 * 22 / 34 = 66;
    // maxima 202 * 12 / 34 = 71.3 -> 71, 202 * 22 / 34 = 130.7 -> 131.
    EXPECT_EQ(t->ColMinWidths, (Widths{36, 66}));
    EXPECT_EQ(t->ColMaxWidths, (Widths{71, 131}));
    EXPECT_EQ(mn, 104);
    EXPECT_EQ(mx, 204);
  }
  {
    auto t = make();
    LayoutTable(*t, 300);
    // W = 298 exceeds 102 and 202: the columns stay 12 and 22 (D = 0);
    // each gets 264 div 2 more.
    EXPECT_EQ(t->ColWidths, (Widths{144, 154}));
  }
  {
    auto t = make();
    LayoutTable(*t, 82);
    // W = 80: minima 102 * 12 / 80 = 15.3 -> 15, 102 * 22 / 80 = 28.05 ->
    // 28, 43 < 102: the first column takes 59 more (74). W <= 102: the
    // columns get their minima.
    EXPECT_EQ(t->ColWidths, (Widths{74, 28}));
    EXPECT_EQ(t->TotalWidth, 104);
  }
}

TEST_F(TableWidthsTest, PercentageOfASpanningCell) {
  {
    CellSpec span = Span(Pct(50, 100, 600), 2);
    auto t = MakeTable({{Pct(10, 10, 200), Sized(10, 10), Sized(10, 10)}, {span, Ph(), Sized(10, 10)}});
    t->GivenWidth = 500;
    int mn = 0, mx = 0;
    t->WidthRange(canvas(), mn, mx);
    // Columns 12 12 12, shares 200 0 0. The span (52/102, 600): sums 24
    // and 200, one free column: it gets (600 - 200) div 1 = 400. Minima
    // +28 by the maxima 12:12 -> 26 26; maxima +78 by the shares of 600:
    // 38 and 64.
    EXPECT_EQ(t->ColPerMille, (Widths{200, 400, 0}));
    EXPECT_EQ(t->ColMinWidths, (Widths{26, 26, 12}));
    EXPECT_EQ(t->ColMaxWidths, (Widths{38, 64, 12}));
    EXPECT_EQ(mn, 500);
    EXPECT_EQ(mx, 500);
    LayoutTable(*t, 800);
    // W = 498: 99.6 -> 100, 199.2 -> 199; the plain column takes the
    // remaining 187 (no slack).
    EXPECT_EQ(t->ColWidths, (Widths{100, 199, 199}));
  }
  {
    // Every spanned column has a share, less than the span's: they are
    // scaled up to it.
    CellSpec span = Span(Pct(10, 10, 500), 2);
    auto t = MakeTable({{Pct(10, 10, 100), Pct(10, 10, 100), Sized(10, 10)}, {span, Ph(), Sized(10, 10)}});
    int mn = 0, mx = 0;
    t->WidthRange(canvas(), mn, mx);
    EXPECT_EQ(t->ColPerMille, (Widths{250, 250, 0}));
  }
}

TEST_F(TableWidthsTest, NestedTableReportsItsRangeThroughItsCell) {
  auto inner = MakeTable({{Sized(30, 80)}});
  auto outer = MakeTable({{Sized(0, 0)}});
  TCellObj* cell = outer->RowList[0]->Entry(0);
  cell->Content->ClearSections();
  cell->Content->AddSection(std::move(inner), 0);
  int mn = 0, mx = 0;
  outer->WidthRange(canvas(), mn, mx);
  // Inner: 32 + 2 and 82 + 2; outer: 34 + 2 + 2 and 84 + 2 + 2.
  EXPECT_EQ(mn, 38);
  EXPECT_EQ(mx, 88);
}

TEST_F(TableWidthsTest, WidthRangeIsAtLeastTheGivenWidth) {
  auto t = MakeTable({{Sized(10, 20)}});
  t->GivenWidth = 300;
  int mn = 0, mx = 0;
  t->WidthRange(canvas(), mn, mx);
  EXPECT_EQ(mn, 300);
  EXPECT_EQ(mx, 300);
}

// Hostile sizes: sums saturate instead of overflowing.
TEST_F(TableWidthsTest, HugeContentSaturates) {
  std::vector<CellSpec> row(4, Sized(INT32_MAX / 2, INT32_MAX / 2));
  auto t = MakeTable({row});
  int mn = 0, mx = 0;
  t->WidthRange(canvas(), mn, mx);
  EXPECT_EQ(mn, INT32_MAX);
  EXPECT_EQ(mx, INT32_MAX);
  LayoutTable(*t, 800);
  EXPECT_EQ(t->TotalWidth, INT32_MAX);
}

// A thousand shares of a tenth of a percent in a very wide table: each
// asks 8999.5 -> 9000 pixels, 500 more than there are, and scaling the
// shares leaves each at 1 until the room has halved. The loop ends in a few
// rounds instead of one per pixel; the shares are dropped and the columns
// share the width by their ranges (10000 each, 9000 after scaling, the
// first taking the 500 too many).
TEST_F(TableWidthsTest, ScalingTinySharesEnds) {
  std::vector<CellSpec> row;
  for (int i = 0; i < 1000; ++i) row.push_back(Pct(0, 10'000, 1));
  auto t = MakeTable({row}, 0);
  LayoutTable(*t, 8'999'500);
  ASSERT_EQ(t->ColWidths.size(), 1000u);
  EXPECT_EQ(t->ColWidths[0], 8500);
  EXPECT_EQ(t->ColWidths[1], 9000);
  EXPECT_EQ(t->ColWidths[999], 9000);
  EXPECT_EQ(t->TotalWidth, 8'999'500);
}

}  // namespace
}  // namespace html::testing
