// The float manager: left and right floats, block bands and the current
// block, placing floating images and blocks, pop order, the scope guards,
// hostile values, and a random run against the band rule read off the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "layout/floating_obj.h"
#include "layout/indent_manager.h"

using namespace html;

namespace {

// Owners are only compared by address.
struct TFakeBlocks {
  // Four distinct ints give four distinct addresses; blocks[i] hands one out as an owner pointer,
  // and nothing reads the values, so i must stay within 0..3.
  int storage[4] = {};
  const void* operator[](int i) const { return &storage[i]; }
};

// A column of the given width, laid out from x 0.
struct TColumn {
  IndentManager m;
  // Reset empties the band lists and the current block, then Init sets the left and right edges to
  // 0 and width, so an empty column answers 0 and width.
  explicit TColumn(int width) {
    m.Reset();
    m.Init(0, width);
    m.Width = width;
  }
};

// Outer size, left and right spacing, top and bottom spacing and alignment, in the order MakeImage
// copies them into a floating object.
struct TImageSize {
  int width, height, hLeft, hRight, vTop, vBottom;
  AlignKind align;
};

TFloatingObj MakeImage(const TImageSize& s) {
  TFloatingObj o;
  o.OuterWidth = s.width;
  o.OuterHeight = s.height;
  o.HSpaceLeft = s.hLeft;
  o.HSpaceRight = s.hRight;
  o.VSpaceTop = s.vTop;
  o.VSpaceBottom = s.vBottom;
  o.ObjectAlign = s.align;
  return o;
}

// Both outputs start at -1, which no test expects, so a side that ClearBottoms leaves unset shows
// up.
std::pair<int, int> Clears(const IndentManagerBasic& m) {
  int l = -1, r = -1;
  m.ClearBottoms(l, r);
  return {l, r};
}

}  // namespace

TEST(IndentManager, LeftFloatInAColumn) {
  TColumn col(400);
  col.m.AddFloatBlock(0, 100, AlignLeft, 50);  // 100 wide, from y 0 to 50
  IndentManager& m = col.m;
  // A band covers TopY up to but not including BottomY: 0 and 49 are inside, 50 and -1 are
  // outside.
  EXPECT_EQ(m.LeftIndentAt(10), 100);
  EXPECT_EQ(m.LeftIndentAt(0), 100);
  EXPECT_EQ(m.LeftIndentAt(49), 100);
  EXPECT_EQ(m.LeftIndentAt(50), 0);
  EXPECT_EQ(m.LeftIndentAt(-1), 0);
  EXPECT_EQ(m.RightSideAt(10), 400);
  EXPECT_EQ(m.NextFloatBottom(10), 50);
  EXPECT_EQ(m.FloatBottom(), 50);
  // Clearing the left side means going one below its float, to 51; a side with no floats gives 0.
  EXPECT_EQ(Clears(m), std::make_pair(51, 0));
  ASSERT_EQ(m.LeftBands.Count(), 1u);
  EXPECT_EQ(m.LeftBands[0]->Owner, nullptr);
  EXPECT_EQ(m.RightBands.Count(), 0u);
}

TEST(IndentManager, EmptyManagerAnswersTheEdges) {
  TColumn col(300);
  EXPECT_EQ(col.m.LeftIndentAt(5), 0);
  EXPECT_EQ(col.m.RightSideAt(5), 300);
  EXPECT_EQ(col.m.FloatBottom(), 0);
  EXPECT_EQ(Clears(col.m), std::make_pair(0, 0));
  EXPECT_EQ(col.m.NextFloatBottom(77), 77);
}

TEST(IndentManager, NextFloatBottomWithNoFloatBelowAnswersY) {
  TColumn col(400);
  col.m.AddFloatBlock(0, 50, AlignLeft, 30);
  col.m.AddFloatBlock(10, 60, AlignRight, 70);
  EXPECT_EQ(col.m.NextFloatBottom(0), 30);
  EXPECT_EQ(col.m.NextFloatBottom(29), 30);
  // From 30, the left float's bottom is not strictly greater, so the next one is the right float's
  // 10 + 70 = 80.
  EXPECT_EQ(col.m.NextFloatBottom(30), 80) << "the right float, strictly below";
  EXPECT_EQ(col.m.NextFloatBottom(80), 80);
  EXPECT_EQ(col.m.NextFloatBottom(500), 500);
  // Above every band, the answer is still the smallest bottom greater than y, which is 30.
  EXPECT_EQ(col.m.NextFloatBottom(-100), 30);
}

// Floating images: FloatX is the picture's left inside its spacings; the
// band takes the whole spaced width, from y down the spaced height.
TEST(IndentManager, FloatImagesSideBySide) {
  TColumn col(400);
  IndentManager& m = col.m;
  TFloatingObj first = MakeImage({80, 40, 5, 7, 2, 3, AlignLeft});
  m.AddFloatImage(10, &first);
  EXPECT_EQ(first.FloatX, 5);  // 0 + hspace left
  // The band takes the spaced width 0 + 5 + 80 + 7 = 92, from y 10 down to 10 + 2 + 40 + 3 = 55.
  EXPECT_EQ(m.LeftIndentAt(10), 92);  // 5 + 80 + 7
  // The second starts at the first one's edge.
  TFloatingObj second = MakeImage({30, 20, 4, 6, 0, 0, AlignLeft});
  // At y 20 the first band already gives 92, so the second one's left spacing starts there.
  m.AddFloatImage(20, &second);
  EXPECT_EQ(second.FloatX, 96);  // 92 + 4
  EXPECT_EQ(m.LeftIndentAt(25), 132);  // 92 + 4 + 30 + 6
  EXPECT_EQ(m.LeftIndentAt(39), 132);
  EXPECT_EQ(m.LeftIndentAt(40), 92) << "the second ends at 20 + 20";
  EXPECT_EQ(m.LeftIndentAt(54), 92);
  EXPECT_EQ(m.LeftIndentAt(55), 0) << "the first ends at 10 + 2 + 40 + 3";
  EXPECT_EQ(m.LeftIndentAt(9), 0);
  EXPECT_EQ(m.NextFloatBottom(20), 40);
  EXPECT_EQ(m.NextFloatBottom(40), 55);
  EXPECT_EQ(m.FloatBottom(), 55);
  EXPECT_EQ(Clears(m), std::make_pair(56, 0));
}

TEST(IndentManager, RightFloatImages) {
  TColumn col(400);
  IndentManager& m = col.m;
  TFloatingObj first = MakeImage({100, 30, 10, 5, 1, 1, AlignRight});
  m.AddFloatImage(0, &first);
  // The spaced width 10 + 100 + 5 = 115 comes off the right side 400, so the edge is 285 and the
  // picture sits its left spacing inside, at 295.
  EXPECT_EQ(first.FloatX, 295);  // 400 + 10 - 115: the picture spans 295..395
  EXPECT_EQ(m.RightSideAt(0), 285);  // 400 - 115
  TFloatingObj second = MakeImage({50, 10, 0, 0, 0, 0, AlignRight});
  m.AddFloatImage(5, &second);
  EXPECT_EQ(second.FloatX, 235);  // 285 - 50
  EXPECT_EQ(m.RightSideAt(5), 235);
  EXPECT_EQ(m.RightSideAt(15), 285);
  // The first band runs from 0 to 0 + 1 + 30 + 1 = 32; the second runs only from 5 to 15.
  EXPECT_EQ(m.RightSideAt(31), 285);
  EXPECT_EQ(m.RightSideAt(32), 400);
  EXPECT_EQ(m.LeftIndentAt(5), 0);
  EXPECT_EQ(m.FloatBottom(), 32);
  EXPECT_EQ(Clears(m), std::make_pair(0, 33));
  EXPECT_EQ(m.NextFloatBottom(0), 15);

  // A left float beside them narrows the other side only.
  TFloatingObj left = MakeImage({60, 100, 0, 0, 0, 0, AlignLeft});
  m.AddFloatImage(5, &left);
  EXPECT_EQ(m.LeftIndentAt(5), 60);
  EXPECT_EQ(m.RightSideAt(5), 235);
  EXPECT_EQ(m.FloatBottom(), 105);
  EXPECT_EQ(Clears(m), std::make_pair(106, 33));
}

// Only AlignLeft and AlignRight place a band. FloatX is preset to 777 to show that the other
// alignments never write it, and a null object adds nothing.
TEST(IndentManager, FloatImagesThatDoNotFloat) {
  TColumn col(400);
  for (AlignKind a : {AlignNone, AlignTop, AlignMiddle, AlignBaseline, AlignBottom, AlignJustify}) {
    TFloatingObj o = MakeImage({50, 50, 1, 1, 1, 1, a});
    o.FloatX = 777;
    col.m.AddFloatImage(0, &o);
    EXPECT_EQ(o.FloatX, 777) << int(a);
  }
  col.m.AddFloatImage(0, nullptr);
  EXPECT_EQ(col.m.LeftBands.Count() + col.m.RightBands.Count(), 0u);
}

TEST(IndentManager, FloatBlocks) {
  TColumn col(400);
  IndentManager& m = col.m;
  m.AddFloatBlock(0, 150, AlignLeft, 40);  // margin box 0..150
  m.AddFloatBlock(0, 120, AlignRight, 60);  // 120 wide
  EXPECT_EQ(m.LeftIndentAt(0), 150);
  // A right float's edge is the right side minus its width: 400 - 120 = 280.
  EXPECT_EQ(m.RightSideAt(0), 280);
  // A second right float beside the first.
  m.AddFloatBlock(10, 30, AlignRight, 5);
  // At y 10 the second right float sits against the first: 280 - 30 = 250, until 10 + 5 = 15.
  EXPECT_EQ(m.RightSideAt(10), 250);
  EXPECT_EQ(m.RightSideAt(15), 280);
  // Alignments other than left and right leave both lists unchanged.
  m.AddFloatBlock(0, 99, AlignTop, 10);
  m.AddFloatBlock(0, 99, AlignNone, 10);
  EXPECT_EQ(m.LeftBands.Count(), 1u);
  EXPECT_EQ(m.RightBands.Count(), 2u);
  EXPECT_EQ(Clears(m), std::make_pair(41, 61));
}

// A block's bands apply only while it is current; a nested block's
// current bands hide its parent's; floats count whoever is current.
TEST(IndentManager, BlockBandsFollowTheCurrentBlock) {
  TFakeBlocks blocks;
  const void* outer = blocks[0];
  const void* inner = blocks[1];
  TColumn col(400);
  IndentManager& m = col.m;
  m.CurrentBlock = outer;
  // Each push returns the band's position in its own list; the matching pop needs that position.
  const int outerLeft = m.PushLeftIndent(20, 0), outerRight = m.PushRightIndent(380, 0);
  EXPECT_EQ(outerLeft, 0);
  EXPECT_EQ(outerRight, 0);
  EXPECT_EQ(m.LeftIndentAt(5), 20);
  EXPECT_EQ(m.RightSideAt(5), 380);
  EXPECT_EQ(m.LeftIndentAt(-1), 0) << "above the band";
  // A block's band holds however far down its content goes.
  EXPECT_EQ(m.LeftIndentAt(10'000'000), 20);
  EXPECT_EQ(m.RightSideAt(200'000'000), 380);

  m.CurrentBlock = inner;
  // Each list already holds the outer band, so the inner bands take position 1.
  const int innerLeft = m.PushLeftIndent(40, 10), innerRight = m.PushRightIndent(360, 10);
  EXPECT_EQ(innerLeft, 1);
  EXPECT_EQ(innerRight, 1);
  EXPECT_EQ(m.LeftIndentAt(15), 40);
  EXPECT_EQ(m.RightSideAt(15), 360);
  EXPECT_EQ(m.LeftIndentAt(5), 0) << "the parent's bands are ignored";
  EXPECT_EQ(m.RightSideAt(5), 400);
  // FloatBottom counts only bands without an owner, and pushed bands have one.
  EXPECT_EQ(m.FloatBottom(), 0) << "block bands are not floats";

  // A float inside the inner block starts at its content box.
  TFloatingObj img = MakeImage({50, 30, 0, 0, 0, 0, AlignLeft});
  // The image takes the current indent 40 at y 20 as its left; its ownerless band has edge 40 + 50
  // = 90 and runs down to 50.
  m.AddFloatImage(20, &img);
  EXPECT_EQ(img.FloatX, 40);
  EXPECT_EQ(m.LeftIndentAt(20), 90);

  m.CurrentBlock = outer;
  EXPECT_EQ(m.LeftIndentAt(15), 20) << "the nested block's bands are ignored";
  m.CurrentBlock = nullptr;
  EXPECT_EQ(m.LeftIndentAt(15), 0);
  EXPECT_EQ(m.RightSideAt(15), 400);

  // The inner block ends: its bands go, its float stays until its bottom.
  m.CurrentBlock = inner;
  // The pops run in the reverse order of the pushes, right before left, with the owning block
  // current.
  m.PopRightIndent(innerRight);
  m.PopLeftIndent(innerLeft);
  m.CurrentBlock = outer;
  // The float band from 20 to 50 outlasts its block; below it, the outer block's 20 shows again.
  EXPECT_EQ(m.LeftIndentAt(25), 90);
  EXPECT_EQ(m.LeftIndentAt(49), 90);
  EXPECT_EQ(m.LeftIndentAt(50), 20);
  m.PopRightIndent(outerRight);
  m.PopLeftIndent(outerLeft);
  m.CurrentBlock = nullptr;
  EXPECT_EQ(m.LeftIndentAt(25), 90) << "and after the outer block too";
  EXPECT_EQ(m.LeftIndentAt(50), 0);
  EXPECT_EQ(m.RightSideAt(25), 400);
  EXPECT_EQ(m.LeftBands.Count(), 1u);
  EXPECT_EQ(m.RightBands.Count(), 0u);
}

// Handles are positions; floats added between a push and its pop move up
// when an earlier band goes, and nesting pops in reverse order.
TEST(IndentManager, PopOrderWithFloatsInBetween) {
  TFakeBlocks blocks;
  TColumn col(400);
  IndentManager& m = col.m;
  m.CurrentBlock = blocks[0];
  // a is position 0, the float after it is 1, b is 2 and the second float is 3.
  const int a = m.PushLeftIndent(20, 0);
  m.AddFloatBlock(0, 100, AlignLeft, 30);
  m.CurrentBlock = blocks[1];
  const int b = m.PushLeftIndent(30, 5);
  m.AddFloatBlock(5, 160, AlignLeft, 10);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 2);
  ASSERT_EQ(m.LeftBands.Count(), 4u);
  EXPECT_EQ(m.LeftBands[size_t(b)]->Edge, 30);
  EXPECT_EQ(m.LeftBands[size_t(b)]->Owner, blocks[1]);
  EXPECT_EQ(m.LeftBands[size_t(b)]->BottomY, kOpenBandBottom);
  // At y 6 the counted bands are b's 30 and the floats' 100 (0..30) and 160 (5..15); the largest
  // edge, 160, wins.
  EXPECT_EQ(m.LeftIndentAt(6), 160);

  // Popping position 2 moves the float behind it into position 2, so any later handle would shift;
  // nested pops therefore go innermost first.
  m.PopLeftIndent(b);
  ASSERT_EQ(m.LeftBands.Count(), 3u);
  EXPECT_EQ(m.LeftBands[2]->Edge, 160) << "the later float moved up";
  m.CurrentBlock = blocks[0];
  // With blocks[0] current, band a counts again: max(20, 100, 160) at 6, max(20, 100) at 20, and
  // only 20 at 40.
  EXPECT_EQ(m.LeftIndentAt(6), 160);
  EXPECT_EQ(m.LeftIndentAt(20), 100);
  EXPECT_EQ(m.LeftIndentAt(40), 20);

  // A new band takes the next free position.
  const int c = m.PushLeftIndent(250, 35);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(m.LeftIndentAt(40), 250);
  m.PopLeftIndent(c);
  // c is popped before a, so a's handle 0 still points at a.
  m.PopLeftIndent(a);
  ASSERT_EQ(m.LeftBands.Count(), 2u);
  EXPECT_EQ(m.LeftBands[0]->Edge, 100);
  EXPECT_EQ(m.LeftBands[1]->Edge, 160);
  EXPECT_EQ(m.LeftIndentAt(40), 0);
  EXPECT_EQ(m.LeftIndentAt(6), 160);
  EXPECT_EQ(m.FloatBottom(), 30);

  // Handles outside the list do nothing.
  m.PopLeftIndent(-1);
  m.PopLeftIndent(2);
  m.PopRightIndent(0);
  EXPECT_EQ(m.LeftBands.Count(), 2u);
}

TEST(IndentManager, ResetAndInit) {
  TFakeBlocks blocks;
  TColumn col(400);
  IndentManager& m = col.m;
  m.AddFloatBlock(0, 100, AlignLeft, 50);
  m.AddFloatBlock(0, 50, AlignRight, 50);
  m.CurrentBlock = blocks[0];
  m.PushLeftIndent(10, 0);
  // Painting: the same bands answer canvas coordinates from the column's x.
  m.Init(1000, 1400);
  EXPECT_EQ(m.CurrentBlock, nullptr);
  EXPECT_EQ(m.LeftIndentAt(10), 1100);
  EXPECT_EQ(m.RightSideAt(10), 1350);
  EXPECT_EQ(m.LeftIndentAt(60), 1000);
  EXPECT_EQ(m.RightSideAt(60), 1400);
  // A float placed with a left edge is stored relative to it: the same
  // band as one placed at 0 and read back at 0.
  m.AddFloatBlock(60, 1200, AlignLeft, 10);
  m.AddFloatBlock(60, 30, AlignRight, 10);
  EXPECT_EQ(m.LeftIndentAt(60), 1200);
  EXPECT_EQ(m.RightSideAt(60), 1370);
  m.Init(0, 400);
  EXPECT_EQ(m.LeftIndentAt(60), 200);
  EXPECT_EQ(m.RightSideAt(60), 370);
  TFloatingObj img = MakeImage({20, 5, 2, 3, 0, 0, AlignRight});
  m.Init(500, 900);
  m.AddFloatImage(100, &img);
  // The stored right side at 100 is 400, so the band edge is 400 - 25 = 375 and FloatX is 375 + 2.
  // Both are relative; RightSideAt adds 500.
  EXPECT_EQ(img.FloatX, 377);  // relative like a left float's: 400 + 2 - 25
  EXPECT_EQ(m.RightSideAt(100), 875);

  // Reset empties the lists and the current block, but the edges set by Init stay, so the empty
  // answer is 500.
  m.Reset();
  EXPECT_EQ(m.LeftBands.Count(), 0u);
  EXPECT_EQ(m.RightBands.Count(), 0u);
  EXPECT_EQ(m.CurrentBlock, nullptr);
  EXPECT_EQ(m.FloatBottom(), 0);
  EXPECT_EQ(m.LeftIndentAt(10), 500);
}

TEST(IndentManager, ScopeGuardsRestoreOnException) {
  TFakeBlocks blocks;
  TColumn col(400);
  IndentManager& m = col.m;
  m.CurrentBlock = blocks[2];
  try {
    // TCurrentBlockScope makes blocks[0] current and restores the previous block on exit;
    // TIndentBandScope pushes the pair of bands and pops them on exit.
    TCurrentBlockScope current(m, blocks[0]);
    TIndentBandScope box(m, 20, 380, 0);
    EXPECT_EQ(m.LeftIndentAt(5), 20);
    EXPECT_EQ(m.RightSideAt(5), 380);
    {
      TCurrentBlockScope nested(m, blocks[1]);
      TIndentBandScope inner(m, 40, 360, 10);
      EXPECT_EQ(m.LeftIndentAt(15), 40);
      m.AddFloatBlock(15, 90, AlignLeft, 20);
      // While the stack unwinds, destructors run in reverse order: the inner bands are popped with
      // blocks[1] current, then the box's bands with blocks[0] current, and finally blocks[2] is
      // restored.
      throw std::runtime_error("layout failed");
    }
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(m.CurrentBlock, blocks[2]);
  ASSERT_EQ(m.LeftBands.Count(), 1u) << "only the float is left";
  EXPECT_EQ(m.LeftBands[0]->Owner, nullptr);
  EXPECT_EQ(m.RightBands.Count(), 0u);
  // The surviving float runs from 15 to 35 with edge 90.
  EXPECT_EQ(m.LeftIndentAt(20), 90);
  EXPECT_EQ(m.RightSideAt(20), 400);

  // Without an exception too; a reset inside the scope leaves nothing to pop.
  {
    TCurrentBlockScope current(m, blocks[0]);
    TIndentBandScope box(m, 20, 380, 0);
    EXPECT_EQ(m.LeftBands.Count(), 2u);
  }
  EXPECT_EQ(m.LeftBands.Count(), 1u);
  {
    TIndentBandScope box(m, 20, 380, 0);
    // After Reset, the guard's handles, 1 on the left and 0 on the right, lie past the lists, so
    // its pops leave the new float in place.
    m.Reset();
    m.AddFloatBlock(0, 70, AlignLeft, 10);
  }
  EXPECT_EQ(m.LeftBands.Count(), 1u);
  EXPECT_EQ(m.LeftIndentAt(0), 70);
}

TEST(IndentManager, HostileValuesAreClamped) {
  TColumn col(400);
  IndentManager& m = col.m;
  // INT_MAX - 5 + INT_MAX overflows, so the bottom saturates at INT_MAX.
  m.AddFloatBlock(INT_MAX - 5, 10, AlignLeft, INT_MAX);
  EXPECT_EQ(m.LeftBands[0]->BottomY, INT_MAX);
  EXPECT_EQ(m.FloatBottom(), INT_MAX);
  EXPECT_EQ(Clears(m).first, INT_MAX) << "bottom + 1 clamped";
  EXPECT_EQ(m.LeftIndentAt(INT_MAX - 1), 10);
  // INT_MIN + INT_MIN saturates at INT_MIN for the bottom, and 400 - INT_MIN saturates at INT_MAX
  // for the edge.
  m.AddFloatBlock(INT_MIN, INT_MIN, AlignRight, INT_MIN);
  EXPECT_EQ(m.RightBands[0]->BottomY, INT_MIN);
  EXPECT_EQ(m.RightBands[0]->Edge, INT_MAX) << "400 - INT_MIN clamped";
  // The right band's bottom INT_MIN is not greater than y, so the left band's INT_MAX is the
  // answer.
  EXPECT_EQ(m.NextFloatBottom(INT_MIN), INT_MAX);

  TFloatingObj big = MakeImage({INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, AlignLeft});
  m.AddFloatImage(0, &big);
  // 0 + INT_MAX spacing is INT_MAX, and the spaced width and height saturate as well.
  EXPECT_EQ(big.FloatX, INT_MAX);
  EXPECT_EQ(m.LeftBands[1]->Edge, INT_MAX);
  EXPECT_EQ(m.LeftBands[1]->BottomY, INT_MAX);
  TFloatingObj wide = MakeImage({INT_MAX, 1, INT_MIN, INT_MAX, 0, 0, AlignRight});
  m.AddFloatImage(0, &wide);
  // The expected value is summed in 64 bits: INT_MAX + INT_MIN + INT_MAX is INT_MAX - 1, so the
  // edge is 401 - INT_MAX, which fits in int.
  EXPECT_EQ(m.RightBands[1]->Edge, 400 - (int64_t{INT_MAX} + INT_MIN + INT_MAX));
  m.Init(INT_MAX, INT_MAX);
  // Band 1 covers y 0 with edge INT_MAX, and adding the left edge INT_MAX saturates.
  EXPECT_EQ(m.LeftIndentAt(0), INT_MAX);
}

// Thousands of floats and block bands in random order against the rule
// applied to the lists band by band.
TEST(IndentManager, AgreesWithTheRuleOverRandomRuns) {
  TFakeBlocks blocks;
  // The fixed seed makes a failing step repeat.
  std::mt19937 rng(12345);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  TColumn col(1000);
  IndentManager& m = col.m;
  // A band counts when it has no owner or its owner is the current block.
  auto counts = [&](const IndentRec* r) { return r->Owner == nullptr || r->Owner == m.CurrentBlock; };
  auto ruleLeft = [&](int y) {
    int best = INT_MIN;
    for (const auto& r : m.LeftBands)
      if (counts(r.get()) && r->TopY <= y && y < r->BottomY) best = std::max(best, r->Edge);
    // The largest counted edge covering y, plus the left edge; with none, just the left edge.
    return best == INT_MIN ? m.LeftEdge : best + m.LeftEdge;
  };
  auto ruleRight = [&](int y) {
    int best = INT_MAX;
    for (const auto& r : m.RightBands)
      if (counts(r.get()) && r->TopY <= y && y < r->BottomY) best = std::min(best, r->Edge);
    // Right edges are stored relative to the left edge too, so the smallest counted edge gets
    // LeftEdge added; with none, the answer is the right edge.
    return best == INT_MAX ? m.RightEdge : best + m.LeftEdge;
  };
  // Only ownerless bands count; the answer is the smallest bottom greater than y, or y itself.
  auto ruleNext = [&](int y) {
    int best = INT_MAX;
    for (const auto* list : {&m.LeftBands, &m.RightBands})
      for (const auto& r : *list)
        if (!r->Owner && r->BottomY > y) best = std::min(best, r->BottomY);
    return best == INT_MAX ? y : best;
  };
  auto ruleBottom = [&]() {
    int best = 0;
    bool any = false;
    for (const auto* list : {&m.LeftBands, &m.RightBands})
      for (const auto& r : *list) {
        if (r->Owner) continue;
        // This starts from the first ownerless bottom rather than 0, because heights down to -5
        // can give a negative highest bottom.
        best = any ? std::max(best, r->BottomY) : r->BottomY;
        any = true;
      }
    return best;
  };
  // open and owners grow and shrink together, one entry per nesting level.
  std::vector<std::pair<int, int>> open;  // handles of pushed pairs, innermost last
  std::vector<const void*> owners;
  int y = 0;
  for (int step = 0; step < 4000; ++step) {
    const int what = pick(0, 9);
    if (what <= 3) {
      m.AddFloatBlock(y + pick(-50, 50), pick(0, 900), pick(0, 1) ? AlignLeft : AlignRight, pick(-5, 400));
    } else if (what == 4) {
      TFloatingObj o = MakeImage({pick(0, 200), pick(0, 300), pick(0, 9), pick(0, 9), pick(0, 9), pick(0, 9),
                                  pick(0, 1) ? AlignLeft : AlignRight});
      m.AddFloatImage(y, &o);
    } else if (what == 5 && open.size() < 4) {
      // Each nesting level gets its own owner, at most four deep, which keeps the index within
      // TFakeBlocks.
      m.CurrentBlock = blocks[int(open.size())];
      owners.push_back(m.CurrentBlock);
      open.emplace_back(m.PushLeftIndent(pick(0, 300), y), m.PushRightIndent(pick(600, 1000), y));
    } else if (what == 6 && !open.empty()) {
      // The owner is made current for its pops, right before left, and then the next-outer owner
      // becomes current again.
      m.CurrentBlock = owners.back();
      m.PopRightIndent(open.back().second);
      m.PopLeftIndent(open.back().first);
      open.pop_back();
      owners.pop_back();
      m.CurrentBlock = owners.empty() ? nullptr : owners.back();
    } else if (what == 7) {
      // Any block, or none, may become current, including one with no open bands.
      m.CurrentBlock = pick(0, 3) == 0 ? nullptr : blocks[pick(0, 3)];
    } else {
      y += pick(0, 40);
    }
    // The queries check y itself, a y near it, and one anywhere from just above 0 to well below
    // it.
    for (int q : {y, y + pick(-400, 400), pick(-10, y + 500)}) {
      ASSERT_EQ(m.LeftIndentAt(q), ruleLeft(q)) << "step " << step << " y " << q;
      ASSERT_EQ(m.RightSideAt(q), ruleRight(q)) << "step " << step << " y " << q;
      ASSERT_EQ(m.NextFloatBottom(q), ruleNext(q)) << "step " << step << " y " << q;
    }
    ASSERT_EQ(m.FloatBottom(), ruleBottom()) << "step " << step;
  }
  // Floats are never removed, so the lists must have grown large.
  EXPECT_GT(m.LeftBands.Count() + m.RightBands.Count(), 1000u);
}

// Bands added to the lists directly are read as well.
TEST(IndentManager, ListsChangedDirectlyAreRead) {
  TColumn col(400);
  IndentManager& m = col.m;
  m.AddFloatBlock(0, 50, AlignLeft, 10);
  EXPECT_EQ(m.LeftIndentAt(0), 50);
  // An edge of 80 over 0..5 is set and added to the list directly; the very next queries already
  // see it.
  auto band = std::make_unique<IndentRec>();
  band->Edge = 80;
  band->TopY = 0;
  band->BottomY = 5;
  m.LeftBands.Add(std::move(band));
  EXPECT_EQ(m.LeftIndentAt(0), 80);
  EXPECT_EQ(m.NextFloatBottom(0), 5);
  // Removing it leaves the float's 50.
  m.LeftBands.Delete(1);
  EXPECT_EQ(m.LeftIndentAt(0), 50);
}
