// Table layout: row heights (spans, fixed and percentage heights, a given
// table height), placing with vertical alignment, the layout state on the
// document root, and the table blocks. Expected heights are worked out in
// the comments from the sized sections' heights, padding and spacing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "layout/section_list.h"
#include "layout/table_block.h"
#include "platform/numeric.h"
#include "styles/lengths.h"
#include "styles/prop_value.h"
#include "tests/layout/table_layout_fixture.h"

namespace html::testing {
namespace {

using Heights = std::vector<int>;

class TableRowsTest : public TableFixture {};

CellSpec Tall(int height) { return Sized(10, 10, height); }
CellSpec Fixed(int content, int fixedHeight) {
  CellSpec s = Tall(content);
  s.FixedHeight = fixedHeight;
  return s;
}
CellSpec Percent(int content, int percent) {
  CellSpec s = Tall(content);
  s.PercentHeight = percent;
  return s;
}
CellSpec Rows(CellSpec s, int rows) {
  s.Rows = rows;
  return s;
}
CellSpec Aligned(int content, AlignKind align) {
  CellSpec s = Tall(content);
  s.VAlign = align;
  return s;
}

TEST_F(TableRowsTest, NaturalHeightsAndPlaces) {
  auto t = MakeTable({{Tall(20), Tall(10)}, {Tall(30), Tall(5)}});
  const int h = LayoutTable(*t, 200, 0, 40);
  // Rows: 20 + 2 and 30 + 2; the table adds the spacing below the last row.
  EXPECT_EQ(t->RowHeights, (Heights{22, 32}));
  EXPECT_EQ(h, 56);
  EXPECT_EQ(t->TotalHeight, 56);
  EXPECT_EQ(t->ContentTop, 40);
  EXPECT_EQ(t->ContentBottom, 96);
  EXPECT_EQ(t->RowList[0]->RowHeight, 22);
  EXPECT_EQ(t->RowList[1]->SpannedHeight, 32);
  EXPECT_EQ(t->RowList[0]->Entry(0)->BoxHeight, 22);
  // Contents are placed below the spacing: 40 + 2 and 40 + 22 + 2.
  EXPECT_EQ(sections[0]->LastY, 42);
  EXPECT_EQ(sections[2]->LastY, 64);
}

TEST_F(TableRowsTest, GivenTableHeight) {
  struct Case {
    std::vector<std::vector<CellSpec>> grid;
    int height;
    Heights expected;
  } cases[] = {
      // Two rows of 20 + 2; HEIGHT 201: avail 199, 155 left: 77 each, the
      // second row also the odd pixel.
      {{{Tall(20)}, {Tall(20)}}, 201, {99, 100}},
      // Both rows have a height (30 and 50 -> 32 and 52 with spacing):
      // scaled by 198 / 84: 75.43 -> 75, the last takes the rest.
      {{{Fixed(10, 30)}, {Fixed(10, 50)}}, 200, {75, 123}},
      // 50% of pctBase 194 (198 less 2 x 2) = 97 desired for the first row;
      // the second, without a height, takes 198 - (99 + 12) more.
      {{{Percent(10, 50)}, {Tall(10)}}, 200, {99, 99}},
      // Between natural (24) and desired (45 + 24): pctBase 54, 80% -> 43,
      // 40% -> 21.6 -> 22. Each row moves (58 - 24) / (69 - 24) of the way:
      // 12 + 33 x 0.7556 = 36.9 -> 37; the last row takes 58 - 37.
      {{{Percent(10, 80)}, {Percent(10, 40)}}, 60, {37, 21}},
      // Less than the natural heights: natural it is.
      {{{Tall(20)}, {Tall(20)}}, 30, {22, 22}},
  };
  for (const Case& c : cases) {
    auto t = MakeTable(c.grid);
    const int h = LayoutTable(*t, 200, c.height);
    EXPECT_EQ(t->RowHeights, c.expected) << c.height;
    int64_t sum = 2;
    for (int r : c.expected) sum += r;
    EXPECT_EQ(h, sum);
  }
}

// With collapsed spacing every row's desired height can be 0: the rows
// share the height equally instead of dividing by the sum.
TEST_F(TableRowsTest, ZeroDesiredHeightsShareEqually) {
  CellSpec row = Fixed(0, 1);
  row.Empty = true;
  auto t = MakeTable({{row}, {row}, {row}}, -1);
  const int h = LayoutTable(*t, 200, 100);
  // avail = 101; 101 div 3 = 33 for the first two, 35 for the last.
  EXPECT_EQ(t->RowHeights, (Heights{33, 33, 35}));
  EXPECT_EQ(h, 100);
}

TEST_F(TableRowsTest, RowSpanSpreadsItsExtraHeight) {
  struct Case {
    int tall;
    Heights expected;
  } cases[] = {
      // 100 + 2 over 22 + 32: 48 more, 24 each.
      {100, {46, 56}},
      // 101 + 2: 49 more, 24 each and the odd one to the last.
      {101, {46, 57}},
      // 40 + 2 fits in the rows as they are.
      {40, {22, 32}},
  };
  for (const Case& c : cases) {
    sections.clear();
    auto t = MakeTable({{Rows(Tall(c.tall), 2), Tall(20)}, {Ph(), Tall(30)}});
    LayoutTable(*t, 200);
    EXPECT_EQ(t->RowHeights, c.expected) << c.tall;
    TCellObj* spanning = t->RowList[0]->Entry(0);
    EXPECT_EQ(spanning->BoxHeight, c.expected[0] + c.expected[1]);
    EXPECT_EQ(t->RowList[0]->SpannedHeight, c.expected[0] + c.expected[1]);
    // Measured once for its span and placed once.
    EXPECT_EQ(sections[0]->Layouts, 2);
  }
}

TEST_F(TableRowsTest, VerticalAlignmentShiftsTheContent) {
  auto t = MakeTable({{Tall(50), Aligned(11, AlignMiddle), Aligned(11, AlignBottom), Aligned(11, AlignTop),
                       Aligned(11, AlignBaseline)}},
                     2, 3);
  LayoutTable(*t, 400);
  // Row: 50 + 6 + 2 = 58. Free for an 11 pixel content: 58 - 11 - 8 = 39.
  EXPECT_EQ(t->RowHeights, (Heights{58}));
  EXPECT_EQ(sections[0]->LastY, 5);        // spacing 2 + padding 3
  EXPECT_EQ(sections[1]->LastY, 5 + 19);   // middle: 39 div 2
  EXPECT_EQ(sections[2]->LastY, 5 + 39);   // bottom
  EXPECT_EQ(sections[3]->LastY, 5);        // top
  EXPECT_EQ(sections[4]->LastY, 5 + 39);   // baseline as bottom
  EXPECT_EQ(t->RowList[0]->Entry(1)->ContentShift, 19);
  // Placed with the cell's height less padding and spacing.
  EXPECT_EQ(sections[1]->LastAvailHeight, 58 - 6 - 2);
}

// A single-row table with a height: cells without a height of their own
// are measured with the whole height as the base of their content height.
TEST_F(TableRowsTest, SingleRowMeasuresWithTheWholeHeight) {
  auto t = MakeTable({{Tall(10), Percent(10, 50)}});
  LayoutTable(*t, 200, 100);
  // pctBase = 100 - 2 - 2 = 96: the first cell is measured with all of it,
  // the second with 50% of it.
  EXPECT_EQ(sections[0]->FirstAvailHeight, 96);
  EXPECT_EQ(sections[1]->FirstAvailHeight, 48);
  // The row: natural 12, desired 48 + 2 with a given height; the only row
  // takes all of 98. Placed with 98 less the spacing.
  EXPECT_EQ(t->RowHeights, (Heights{98}));
  EXPECT_EQ(sections[0]->LastAvailHeight, 96);
  EXPECT_EQ(sections[0]->Layouts, 2);
}

TEST_F(TableRowsTest, EveryCellIsLaidOutTwice) {
  auto t = MakeTable({{Tall(10), Tall(10), Rows(Tall(10), 3)}, {Tall(10), Tall(10), Ph()}, {Tall(10), Tall(10), Ph()}});
  LayoutTable(*t, 200);
  for (TSizedSection* s : sections) EXPECT_EQ(s->Layouts, 2);
}

// A table in a cell is measured with the outer table's rows and laid out
// again, measured and placed, when the outer table places its cells.
TEST_F(TableRowsTest, NestedTablePlacedWithTheOuterOne) {
  auto inner = MakeTable({{Tall(10)}});
  TSizedSection* innerSection = sections.back();
  auto outer = MakeTable({{Sized(0, 0, 0)}});
  TCellObj* cell = outer->RowList[0]->Entry(0);
  cell->Content->ClearSections();
  ThtmlTable* innerTable = inner.get();
  cell->Content->AddSection(std::move(inner), 0);
  LayoutTable(*outer, 200, 0, 100);
  EXPECT_EQ(innerSection->Layouts, 3);
  // Outer row 12 + 2 + 2 = 16 ... the inner table is 10 + 2 + 2 = 14 high,
  // the outer row 14 + 2 = 16, the outer table 18.
  EXPECT_EQ(outer->TotalHeight, 18);
  EXPECT_EQ(innerTable->ContentTop, 102);
  EXPECT_EQ(innerSection->LastY, 104);
  EXPECT_EQ(root.TableNesting, 0);
  EXPECT_FALSE(root.PlacingCells);
}

TEST_F(TableRowsTest, CharacterIndicesAdvanceOnlyWhenPlaced) {
  auto t = MakeTable({{Tall(10), Tall(10)}});
  sections[0]->Indices = 3;
  sections[1]->Indices = 4;
  LayoutTable(*t, 200);
  EXPECT_EQ(index, 7);
  EXPECT_EQ(t->StartIndex, 0);
  EXPECT_EQ(t->IndexCount, 7);
  EXPECT_EQ(sections[1]->LastIndex, 3);
}

TEST_F(TableRowsTest, HeaderAndFooterRows) {
  auto t = MakeTable({{Tall(10)}, {Tall(20)}, {Tall(30)}, {Tall(40)}});
  t->RowList[0]->RowGroup = 0;
  t->RowList[2]->RowGroup = 2;
  t->RowList[3]->RowGroup = 2;
  LayoutTable(*t, 200);
  EXPECT_EQ(t->HeadRowsCount, 1);
  EXPECT_EQ(t->HeadRowsHeight, 12);
  EXPECT_EQ(t->FootFirstRow, 2);
  EXPECT_EQ(t->FootTop, 12 + 22);
  EXPECT_EQ(t->FootRowsHeight, 32 + 42);
  EXPECT_TRUE(t->RepeatsParts);
}

TEST_F(TableRowsTest, ListItemSlotGetsTheTableBottom) {
  auto t = MakeTable({{Tall(10)}});
  int slot = 0;
  root.FirstBaselineRequest = &slot;
  const int h = LayoutTable(*t, 200, 0, 30);
  EXPECT_EQ(slot, 30 + h);
  EXPECT_EQ(root.FirstBaselineRequest, &slot);
  // A slot already filled is left alone.
  slot = 7;
  LayoutTable(*t, 200, 0, 30);
  EXPECT_EQ(slot, 7);
  root.FirstBaselineRequest = nullptr;
}

// An exception while placing a cell leaves the root's layout state as it
// was: no table counted, no cells being placed, the list item's request
// given back.
TEST_F(TableRowsTest, StateRestoredWhenPlacingFails) {
  auto t = MakeTable({{Tall(10)}});
  sections[0]->ThrowWhenPlaced = true;
  int slot = 0;
  root.FirstBaselineRequest = &slot;
  EXPECT_THROW(LayoutTable(*t, 200, 0, 30), std::runtime_error);
  EXPECT_EQ(root.TableNesting, 0);
  EXPECT_FALSE(root.PlacingCells);
  EXPECT_EQ(root.FirstBaselineRequest, &slot);
  root.FirstBaselineRequest = nullptr;
}

TEST_F(TableRowsTest, EmptyTable) {
  auto t = MakeTable({});
  const int h = LayoutTable(*t, 200, 100, 10);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(t->TotalWidth, 2);
  EXPECT_TRUE(t->RowHeights.empty());
}

// Spans of every length from 1 to n in one table: each length is measured
// in its own pass over only the cells that have it.
TEST_F(TableRowsTest, ManyDifferentRowSpans) {
  constexpr int n = 300;
  std::vector<std::vector<CellSpec>> grid(n);
  // Row r: a cell spanning to the last row in column r, placeholders for
  // the cells above that span into it.
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < r; ++c) grid[r].push_back(Ph());
    grid[r].push_back(Rows(Tall(1000), n - r));
  }
  auto t = MakeTable(grid);
  LayoutTable(*t, 100000);
  int64_t sum = 0;
  for (int h : t->RowHeights) sum += h;
  // The first cell alone needs 1002 over all rows; every row is at least 2.
  EXPECT_GE(sum, 1002);
  for (TSizedSection* s : sections) EXPECT_EQ(s->Layouts, 2);
}

// ---------------------------------------------------------------- blocks

class TableBlockTest : public TableFixture {
 protected:
  TAttributeList Attrs(std::initializer_list<std::tuple<THtmlSymbol, std::string, int>> list) {
    TAttributeList attrs;
    for (const auto& [symbol, text, number] : list) {
      auto a = std::make_unique<TAttribute>();
      a->AttrSymbol = symbol;
      a->StrValue = text;
      a->NumValue = number;
      attrs.Add(std::move(a));
    }
    return attrs;
  }
  // A table block around a one-cell table of the given content range.
  TTableBlock& MakeBlock(const TAttributeList& attrs, TProperties& props, int min = 40, int max = 100) {
    auto table = MakeTable({{Sized(min, max)}});
    ThtmlTable* raw = table.get();
    auto block = std::make_unique<TTableBlock>(&root, &attrs, &root, raw, props);
    block->Content->AddSection(std::move(table), 0);
    TTableBlock& ref = *block;
    root.AddSection(std::move(block), 0);
    return ref;
  }
  int LayoutRoot(int width) {
    int i = 0, w = 0;
    return root.LayoutCell(canvas(), 0, i, w, 400, 400, width);
  }
};

TEST_F(TableBlockTest, AttributesAreClamped) {
  TAttributeList attrs = Attrs({{syHSpace, "60", 60}, {syVSpace, "-10", -10}, {syWidth, "", INT32_MAX}});
  TTableBlock& b = MakeBlock(attrs, Open("table"));
  EXPECT_EQ(b.HorzSpace, 40);
  EXPECT_EQ(b.VertSpace, 10);
  EXPECT_EQ(b.WidthAmount, 10'000'000);
  TAttributeList extreme = Attrs({{syHSpace, "", INT32_MIN}, {syVSpace, "", INT32_MIN}});
  TTableBlock& e = MakeBlock(extreme, stack.Top());
  EXPECT_EQ(e.HorzSpace, 40);
  EXPECT_EQ(e.VertSpace, 200);
}

TEST_F(TableBlockTest, HeightAndZIndexAreClamped) {
  TProperties& props = OpenWithDecls("table", {{"position", "relative"}, {"z-index", "2147483647"}});
  TAttributeList attrs = Attrs({{syHeight, "99999999999", INT32_MAX}});
  TTableBlock& b = MakeBlock(attrs, props);
  EXPECT_EQ(b.ZOrder, INT32_MAX);
  int autoCount = 0;
  const BoxLengths v = ResolveBoxLengths(b.BoxSource, 400, 400, 16, 8, autoCount);
  EXPECT_GE(v[piHeight], 0);
  EXPECT_LE(v[piHeight], static_cast<int>(kMaxLengthPixels));
  // Laid out with it: the rows share the height without overflowing.
  LayoutRoot(400);
  EXPECT_GT(b.Table->TotalHeight, 0);
  EXPECT_LE(b.Table->TotalHeight, static_cast<int>(kMaxLengthPixels));
}

TEST_F(TableBlockTest, WidthAttribute) {
  struct Case {
    std::string text;
    int number;
    int amount;
    bool percent;
  } cases[] = {{"50%", 50, 500, true}, {"150%", 150, 0, true}, {"200", 200, 200, false}, {"-5", -5, 0, false}};
  TProperties& props = Open("table");
  for (const Case& c : cases) {
    TAttributeList attrs = Attrs({{syWidth, c.text, c.number}});
    TTableBlock& b = MakeBlock(attrs, props);
    EXPECT_EQ(b.WidthAmount, c.amount) << c.text;
    EXPECT_EQ(b.WidthIsPercent, c.percent) << c.text;
  }
}

TEST_F(TableBlockTest, AlignAndFrame) {
  TProperties& props = Open("table");
  TAttributeList left = Attrs({{syAlign, "left", 0}});
  TTableBlock& l = MakeBlock(left, props);
  EXPECT_EQ(l.FloatCode, AlignLeft);
  EXPECT_EQ(l.ZOrder, 1);
  EXPECT_TRUE(l.Table->IsFloating);
  TAttributeList center = Attrs({{syAlign, "Center", 0}});
  TTableBlock& c = MakeBlock(center, props);
  EXPECT_EQ(c.Justify, 2);
  EXPECT_EQ(c.FloatCode, AlignNone);

  auto table = MakeTable({{Sized(10, 10)}});
  table->FrameWidth = 3;
  TAttributeList none;
  TTableBlock framed(&root, &none, &root, table.get(), props);
  EXPECT_TRUE(framed.DrawsFrame);
  EXPECT_EQ(framed.BoxValues[piBorderLeftWidth], 3);
  EXPECT_EQ(framed.BoxValues[piBorderTopStyle], BorderOutset);
}

TEST_F(TableBlockTest, BackgroundColourAttributeUnlessStyled) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> decls;
    plat::TColor expected;
  } cases[] = {{{}, 0x00FF00}, {{{"background-color", "#0000ff"}}, 0xFF0000}};
  for (const Case& c : cases) {
    TProperties& props = OpenWithDecls("table", c.decls);
    TAttributeList attrs = Attrs({{syBgColor, "#00ff00", 0}});
    TTableBlock& b = MakeBlock(attrs, props);
    Close();
    EXPECT_TRUE(b.HasAttrBackColor);
    int mn = 0, mx = 0;
    b.WidthRange(canvas(), mn, mx);
    EXPECT_EQ(b.BoxValues[piBackgroundColor], c.expected);
    b.ComputeContentWidth(canvas(), 300, 0, 0);
    EXPECT_TRUE(b.Table->HasBackColor);
    EXPECT_EQ(b.Table->BackColor, c.expected);
  }
}

TEST_F(TableBlockTest, StyleWidthIsABorderBoxWidth) {
  TProperties& props = OpenWithDecls("table", {{"width", "300px"}, {"padding-left", "5px"}, {"padding-right", "7px"}});
  TAttributeList none;
  TTableBlock& b = MakeBlock(none, props);
  EXPECT_EQ(b.WidthAmount, 300);
  EXPECT_FALSE(b.WidthIsPercent);
  EXPECT_EQ(b.BoxValues[piWidth], 288);
}

TEST_F(TableBlockTest, ContentWidthWithoutWidth) {
  struct Case {
    int avail;
    uint8_t justify;
    int width, marginLeft;
  } cases[] = {
      // Table range 42 + 2 .. 102 + 2 = 44 .. 104.
      {300, 0, 104, 0},
      {300, 2, 104, 98},   // (300 - 104) div 2
      {300, 3, 104, 196},
      {80, 2, 80, 0},      // between the minimum and maximum: the room
      {30, 0, 44, 0},      // even the minimum does not fit
  };
  TProperties& props = Open("table");
  for (const Case& c : cases) {
    TAttributeList none;
    TTableBlock& b = MakeBlock(none, props);
    b.Justify = c.justify;
    int autoCount = 0;
    b.BoxValues = ResolveBoxLengths(b.BoxSource, c.avail, 0, 16, 8, autoCount);
    EXPECT_EQ(b.ComputeContentWidth(canvas(), c.avail, autoCount, 0), c.width) << c.avail;
    EXPECT_EQ(b.BoxValues[piMarginLeft], c.marginLeft) << c.avail;
    EXPECT_EQ(b.Table->GivenWidth, 0);
  }
}

TEST_F(TableBlockTest, ContentWidthWithWidth) {
  TProperties& props = Open("table");
  TAttributeList half = Attrs({{syWidth, "50%", 50}});
  TTableBlock& b = MakeBlock(half, props);
  int autoCount = 0;
  b.BoxValues = ResolveBoxLengths(b.BoxSource, 400, 0, 16, 8, autoCount);
  // 400 x 500 / 1000 = 200; the table's minimum 44 is less.
  EXPECT_EQ(b.ComputeContentWidth(canvas(), 400, autoCount, 0), 200);
  EXPECT_EQ(b.Table->GivenWidth, 200);
  TAttributeList narrow = Attrs({{syWidth, "20", 20}});
  TTableBlock& n = MakeBlock(narrow, props);
  n.BoxValues = ResolveBoxLengths(n.BoxSource, 400, 0, 16, 8, autoCount);
  // 20 pixels is less than the table's minimum, asked with 20 given:
  // max(44, 20) = 44.
  EXPECT_EQ(n.ComputeContentWidth(canvas(), 400, autoCount, 0), 44);
}

TEST_F(TableBlockTest, FloatingTableTakesItsSpaces) {
  TProperties& props = Open("table");
  TAttributeList attrs = Attrs({{syAlign, "right", 0}, {syHSpace, "6", 6}, {syVSpace, "4", 4}});
  TTableBlock& b = MakeBlock(attrs, props);
  int autoCount = 0;
  b.BoxValues = ResolveBoxLengths(b.BoxSource, 400, 0, 16, 8, autoCount);
  b.ComputeContentWidth(canvas(), 400, autoCount, 0);
  EXPECT_EQ(b.BoxValues[piMarginLeft], 6);
  EXPECT_EQ(b.BoxValues[piMarginRight], 6);
  EXPECT_EQ(b.BoxValues[piMarginTop], 4);
  EXPECT_EQ(b.BoxValues[piMarginBottom], 4);
}

TEST_F(TableBlockTest, TableStartsRightOfALeftFloat) {
  TProperties& props = Open("table");
  TAttributeList none;
  TTableBlock& b = MakeBlock(none, props);
  IndentManager floats;
  floats.Init(0, 400);
  floats.Width = 400;
  floats.AddFloatBlock(0, 120, AlignLeft, 50);
  int i = 0, w = 0;
  b.LayoutPass(canvas(), 0, i, w, &floats, 0, 0, 400, 0, 0, 10);
  EXPECT_EQ(b.FloatShift, 120);
  // The table sees the room right of the float: 280, and its maximum 104.
  EXPECT_EQ(b.ContentWidth, 104);
  EXPECT_EQ(w, 120 + 104);
}

TEST_F(TableBlockTest, CaptionWiderThanTheTable) {
  TProperties& props = Open("table");
  TAttributeList none;
  auto table = MakeTable({{Sized(40, 100)}});
  ThtmlTable* raw = table.get();
  auto tableBlock = std::make_unique<TTableBlock>(&root, &none, nullptr, raw, props);
  tableBlock->Content->AddSection(std::move(table), 0);
  TTableBlock* tb = tableBlock.get();
  auto pair = std::make_unique<TTableAndCaptionBlock>(&root, tb, &none, &root, props);
  auto caption = std::make_unique<TBlock>(&root, nullptr, nullptr, props);
  caption->Content->AddSection(std::make_unique<TSizedSection>(&root, 250, 400, 20), 0);
  TBlock* cb = caption.get();
  pair->SetCaption(true, cb);
  pair->Content->AddSection(std::move(caption), 0);
  pair->Content->AddSection(std::move(tableBlock), 0);
  TTableAndCaptionBlock* p = pair.get();
  root.AddSection(std::move(pair), 0);
  EXPECT_TRUE(tb->HasCaption);

  int mn = 0, mx = 0;
  p->WidthRange(canvas(), mn, mx);
  // The caption's minimum 250 beats the table's 44..104; its maximum 400
  // does not count.
  EXPECT_EQ(mn, 250);
  EXPECT_EQ(mx, 250);
  LayoutRoot(600);
  EXPECT_EQ(p->ContentWidth, 250);
  EXPECT_EQ(tb->ContentWidth, 104);
  EXPECT_EQ(tb->Justify, 2);
  // Centred in the pair: (250 - 104) div 2.
  EXPECT_EQ(tb->BoxValues[piMarginLeft], 73);
  EXPECT_EQ(raw->ContentTop, 20);
}

// The pair and the table block are made from the same properties: auto
// margins become 0 for the pair, and a relative offset moves the pair
// only, not the table inside it again.
TEST_F(TableBlockTest, CaptionPairMarginsAndOffsetApplyOnce) {
  TProperties& props = OpenWithDecls(
      "table", {{"margin-left", "auto"}, {"margin-right", "auto"}, {"position", "relative"}, {"top", "10px"}});
  TAttributeList none;
  auto table = MakeTable({{Sized(40, 100)}});
  ThtmlTable* raw = table.get();
  auto tableBlock = std::make_unique<TTableBlock>(&root, &none, nullptr, raw, props);
  tableBlock->Content->AddSection(std::move(table), 0);
  TTableBlock* tb = tableBlock.get();
  auto pair = std::make_unique<TTableAndCaptionBlock>(&root, tb, &none, &root, props);
  Close();
  auto caption = std::make_unique<TBlock>(&root, nullptr, nullptr, stack.Top());
  caption->Content->AddSection(std::make_unique<TSizedSection>(&root, 50, 50, 20), 0);
  TBlock* cb = caption.get();
  pair->SetCaption(false, cb);
  pair->Content->AddSection(std::move(tableBlock), 0);
  pair->Content->AddSection(std::move(caption), 0);
  TTableAndCaptionBlock* p = pair.get();
  root.AddSection(std::move(pair), 0);
  LayoutRoot(600);
  EXPECT_EQ(p->BoxValues[piMarginLeft], 0);
  EXPECT_EQ(p->ContentOffset, 0);
  EXPECT_EQ(tb->Positioning, PlaceStatic);
  // The pair's content is laid out 10 lower; the table inside it is not
  // moved a second time.
  EXPECT_EQ(raw->ContentTop, 10);
}

// A section that answers every document index query with its own number.
class TIndexProbe : public TSizedSection {
 public:
  TIndexProbe(TSectionList* document, int answer) : TSizedSection(document, 0, 0, 0), answer_(answer) {}
  int DocIndexOf(int, bool) override { return answer_; }

 private:
  int answer_;
};

TEST_F(TableBlockTest, CaptionPairSearchesInTheDirectionAsked) {
  TProperties& props = Open("table");
  TAttributeList none;
  auto table = MakeTable({{Sized(10, 10)}});
  auto tableBlock = std::make_unique<TTableBlock>(&root, &none, nullptr, table.get(), props);
  tableBlock->Content->AddSection(std::move(table), 0);
  tableBlock->Content->AddSection(std::make_unique<TIndexProbe>(&root, 7), 0);
  auto pair = std::make_unique<TTableAndCaptionBlock>(&root, tableBlock.get(), &none, &root, props);
  auto caption = std::make_unique<TBlock>(&root, nullptr, nullptr, props);
  caption->Content->AddSection(std::make_unique<TIndexProbe>(&root, 3), 0);
  pair->SetCaption(true, caption.get());
  pair->Content->AddSection(std::move(caption), 0);
  pair->Content->AddSection(std::move(tableBlock), 0);
  // Backwards the table block answers first, forwards the caption.
  EXPECT_EQ(pair->DocIndexOf(0, true), 7);
  EXPECT_EQ(pair->DocIndexOf(0, false), 3);
}

TEST_F(TableBlockTest, PageDataOfTheTable) {
  TProperties& props = Open("table");
  TAttributeList none;
  TTableBlock& b = MakeBlock(none, props);
  LayoutRoot(300);
  TTablePageInfo info;
  ASSERT_TRUE(b.TablePageData(info));
  EXPECT_EQ(info.Table, b.Table);
  EXPECT_EQ(info.FirstBodyRowHeight, 12);
  EXPECT_EQ(info.CellGap, 2);
  EXPECT_FALSE(info.RepeatsParts);
}

TEST_F(TableBlockTest, CloneKeepsTheTable) {
  TProperties& props = Open("table");
  TAttributeList attrs = Attrs({{syWidth, "50%", 50}, {syHSpace, "7", 7}});
  TTableBlock& b = MakeBlock(attrs, props);
  TSectionList copy(nullptr, nullptr);
  auto clone = b.CreateClone(&copy);
  auto* c = dynamic_cast<TTableBlock*>(clone.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->WidthAmount, 500);
  EXPECT_TRUE(c->WidthIsPercent);
  EXPECT_EQ(c->HorzSpace, 7);
}

}  // namespace
}  // namespace html::testing
