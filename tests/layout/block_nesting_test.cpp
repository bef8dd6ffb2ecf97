// Blocks nested without end: the levels up to the limit lay out, paint and
// answer queries in full; deeper ones are laid out empty and passed by;
// freeing, copying and dropping a deep nesting never recurse per level.
#include <algorithm>
#include <memory>
#include <vector>

#include "tests/layout/block_fixture.h"

namespace html::testing {
namespace {

class BlockNesting : public BlockFixture {
 protected:
  // Far deeper than any stack would take one frame per level.
  static constexpr int kDeep = 20000;

  // `depth` divisions, each inside the one before, built without
  // recursion: each has a padding of 1 at the top and the left. Answers
  // the blocks from the outermost (level 1) in.
  std::vector<TBlock*> Nest(TCellBasic& parent, int depth, std::unique_ptr<TBlock>* keep = nullptr) {
    TProperties& p = OpenWith("div", {{"padding-top", "1px"}, {"padding-left", "1px"}});
    auto outer = std::make_unique<TBlock>(&root, nullptr, &parent, p);
    std::vector<TBlock*> levels{outer.get()};
    for (int i = 1; i < depth; ++i) {
      TBlock& around = *levels.back();
      auto inner = std::make_unique<TBlock>(&root, nullptr, around.Content.get(), p);
      levels.push_back(inner.get());
      around.Content->AddSection(std::move(inner), 0);
    }
    Close();
    if (keep)
      *keep = std::move(outer);
    else
      parent.AddSection(std::move(outer), 0);
    return levels;
  }

  // A probe 10 pixels high after what `cell` holds, with one index per
  // character of the text it copies.
  TCountingSection& Probe(TBlockCell& cell, const char* title, const std::u16string& text) {
    auto s = std::make_unique<TCountingSection>(&root, 10, static_cast<int>(text.size()));
    TCountingSection& ref = *s;
    ref.TitleText = title;
    ref.Text = text;
    cell.AddSection(std::move(s), 0);
    return ref;
  }

  std::string TitleAt(int x, int y) {
    std::string title;
    TFormControlObj* control = nullptr;
    std::unique_ptr<TUrlTarget> url;
    root.CellLinkAt(pageCanvas(), x, title, control, url, y);
    return title;
  }

  std::u16string Copied() {
    std::u16string out(64, u'?');
    root.CopySelectionTo(out.data(), static_cast<int>(out.size()));
    return std::u16string(out.c_str());
  }
};

TEST_F(BlockNesting, NestingUpToTheLimitIsLaidOutAndPaintedInFull) {
  for (int depth : {50, kMaxBlockNesting}) {
    root.Reset();
    const std::vector<TBlock*> levels = Nest(root, depth);
    TCountingSection& probe = Probe(*levels.back()->Content, "inner", u"ab");
    // A padding of 1 per level above the probe and beside it.
    EXPECT_EQ(LayoutRoot(), depth + 10) << depth;
    EXPECT_EQ(probe.TopY, depth) << depth;
    EXPECT_EQ(levels.back()->ContentOffset, 1) << depth;
    EXPECT_EQ(levels.back()->ContentWidth, kPageWidth - depth) << depth;
    int mn = -1, mx = -1;
    levels.front()->WidthRange(pageCanvas(), mn, mx);
    EXPECT_EQ(mn, depth) << depth;
    EXPECT_EQ(mx, depth) << depth;
    PaintRoot();
    EXPECT_EQ(probe.Paints, 1) << depth;
    EXPECT_EQ(TitleAt(kPageWidth - 1, depth + 5), "inner") << depth;
    root.SelStart = 0;
    root.SelEnd = 2;
    EXPECT_EQ(Copied(), u"ab") << depth;
    EXPECT_EQ(root.BlockNesting, 0);
  }
}

TEST_F(BlockNesting, BlocksBeyondTheLimitAreLaidOutEmptyAndPassedBy) {
  const std::vector<TBlock*> levels = Nest(root, kDeep);
  ASSERT_EQ(levels.size(), static_cast<size_t>(kDeep));
  // The last level laid out, the first one left empty, and the innermost.
  TCountingSection& reached = Probe(*levels[kMaxBlockNesting - 1]->Content, "reached", u"deep");
  TCountingSection& beyond = Probe(*levels[kMaxBlockNesting]->Content, "beyond", u"gone");
  TCountingSection& innermost = Probe(*levels.back()->Content, "innermost", u"lost");

  // 200 paddings, then level 201 (empty, height 0) and the probe after it.
  EXPECT_EQ(LayoutRoot(), kMaxBlockNesting + 10);
  EXPECT_EQ(root.BlockNesting, 0);
  EXPECT_EQ(reached.TopY, kMaxBlockNesting);
  EXPECT_EQ(beyond.TopY, kNotLaidOut);
  EXPECT_EQ(innermost.TopY, kNotLaidOut);
  const TBlock& empty = *levels[kMaxBlockNesting];
  EXPECT_EQ(empty.NaturalHeight, 0);
  EXPECT_EQ(empty.SectionHeight, 0);
  EXPECT_EQ(empty.ContentTop, kMaxBlockNesting);
  EXPECT_EQ(empty.DrawBottom, kMaxBlockNesting);
  EXPECT_EQ(empty.IndexCount, 0);

  // The width range stops at the limit too: one pixel per level laid out.
  int mn = -1, mx = -1;
  levels.front()->WidthRange(pageCanvas(), mn, mx);
  EXPECT_EQ(mn, kMaxBlockNesting);
  EXPECT_EQ(mx, kMaxBlockNesting);

  PaintRoot();
  EXPECT_EQ(reached.Paints, 1);
  EXPECT_EQ(beyond.Paints, 0);
  EXPECT_EQ(innermost.Paints, 0);
  EXPECT_EQ(root.BlockNesting, 0);

  // Queries find what was laid out and nothing deeper.
  EXPECT_EQ(TitleAt(kPageWidth - 1, kMaxBlockNesting + 5), "reached");
  int objX = 0, objY = 0;
  TFloatingObj* obj = nullptr;
  EXPECT_FALSE(root.CellObjectAt(250, kMaxBlockNesting + 5, objX, objY, obj));
  bool inText = false;
  int lineHeight = 0, lineY = 0, caretX = 0;
  EXPECT_EQ(root.CellCaretAt(pageCanvas(), 250, inText, lineHeight, lineY, caretX, kMaxBlockNesting + 5), -1);
  EXPECT_EQ(root.CellSearchForward(0, u"gone", false), -1);
  EXPECT_EQ(root.CellSearchBackward(100, u"gone", false), -1);
  EXPECT_EQ(root.CellSourceIndexOf(2), -1);
  EXPECT_EQ(root.CellDocIndexOf(2, false), -1);
  int y = 0, x = 0;
  EXPECT_FALSE(root.CellPointOfIndex(&pageCanvas(), 2, y, x));
  char16_t ch = 0;
  TSectionBase* holder = nullptr;
  EXPECT_FALSE(root.CellCharAtIndex(2, ch, holder));
  root.SelStart = 0;
  root.SelEnd = 12;
  EXPECT_EQ(Copied(), u"deep");
  // Positions were registered for the content laid out only.
  EXPECT_EQ(std::count(root.PositionEntries.begin(), root.PositionEntries.end(), &reached), 1);
  EXPECT_EQ(std::count(root.PositionEntries.begin(), root.PositionEntries.end(), &beyond), 0);
  EXPECT_EQ(root.BlockNesting, 0);

  // Everything the nesting owns is found, however deep.
  TOwnedObjects owned;
  levels.front()->CollectOwnedObjects(owned);
  EXPECT_EQ(owned.size(), static_cast<size_t>(kDeep) + 3);
  EXPECT_EQ(owned.count(&innermost), 1u);

  // The printing copy takes what layout reached and lays out the same.
  TSectionList copy(nullptr, nullptr);
  copy.IsPrintCopy = true;
  copy.CloneSectionsFrom(root);
  int index = 0, width = 0;
  EXPECT_EQ(copy.LayoutCell(pageCanvas(), 0, index, width, kPageHeight, kPageHeight, kPageWidth),
            kMaxBlockNesting + 10);
  EXPECT_EQ(root.BlockNesting, 0);
  EXPECT_EQ(copy.BlockNesting, 0);

  // Freed level by level without recursion (the sanitizer build checks
  // that all of it goes).
  root.Reset();
  EXPECT_EQ(root.Count(), 0);
}

TEST_F(BlockNesting, ANestingNeverLaidOutAnswersQueriesAndIsFreed) {
  std::unique_ptr<TBlock> top;
  const std::vector<TBlock*> levels = Nest(root, kDeep, &top);
  Probe(*levels.back()->Content, "innermost", u"lost");
  EXPECT_EQ(top->SearchForward(0, u"lost", false), -1);
  std::string title;
  TFormControlObj* control = nullptr;
  std::unique_ptr<TUrlTarget> url;
  EXPECT_EQ(top->LinkAt(pageCanvas(), 0, title, control, url, 0), 0);
  top->RegisterPosition();
  EXPECT_TRUE(root.PositionEntries.empty());
  EXPECT_EQ(root.BlockNesting, 0);
  top.reset();
}

TEST_F(BlockNesting, ALayoutErrorDeepInsideDropsTheWholeNesting) {
  const std::vector<TBlock*> levels = Nest(root, kDeep);
  AddProbe(*levels[100]->Content, 10).FailLayout = true;
  AddBlock(root, "div", {{"height", "7px"}});
  std::vector<std::string> errors;
  root.ReportError = [&](const std::string& m) { errors.push_back(m); };
  EXPECT_EQ(LayoutRoot(), 7);
  EXPECT_EQ(errors, std::vector<std::string>{"probe failed"});
  EXPECT_EQ(root.Count(), 1);
  EXPECT_EQ(root.BlockNesting, 0);
}

}  // namespace
}  // namespace html::testing
