// The document root and its cells: layout errors drop one section and
// everything registered for it, floats extend a cell, tab order, positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "layout/floating_obj.h"
#include "layout/indent_manager.h"
#include "tests/layout/text_fixture.h"

using namespace html;
using html::testing::TextFixture;

namespace {

// A section whose layout fails.
class TFailingSection : public TSectionBase {
 public:
  using TSectionBase::TSectionBase;
  int LayoutPass(plat::TCanvas&, int, int&, int&, IndentManager*, int, int, int, int, int, int) override {
    throw EProcessError("layout failed");
  }
};

// A section of fixed height that leaves a float hanging below it.
class TFloatingSection : public TSectionBase {
 public:
  TFloatingSection(TSectionList* d, int height, int floatHeight) : TSectionBase(d), floatHeight_(floatHeight) {
    NaturalHeight = height;
  }
  int LayoutPass(plat::TCanvas& c, int x, int& index, int& maxWidth, IndentManager* indents, int ph, int ah, int aw,
                 int r1, int r2, int y) override {
    indents->AddFloatBlock(y, 50, AlignLeft, floatHeight_);
    return TSectionBase::LayoutPass(c, x, index, maxWidth, indents, ph, ah, aw, r1, r2, y);
  }

 private:
  int floatHeight_;
};

}  // namespace

using DocumentRoot = TextFixture;

TEST_F(DocumentRoot, FailedSectionIsDroppedWithEverythingRegisteredForIt) {
  std::vector<std::string> reported;
  root.ReportError = [&](const std::string& m) { reported.push_back(m); };
  auto text = Section(u"kept");
  TSection* kept = text.get();
  root.AddSection(std::move(text), 4);
  auto failing = std::make_unique<TFailingSection>(&root);
  TSectionBase* bad = failing.get();
  root.IDNames.AddObject("BAD", bad);
  root.PositionEntries.push_back(bad);
  root.AddTabOrderEntry(1, nullptr, bad);
  root.PendingImages.push_back({"x.gif", bad});
  root.AddSection(std::move(failing), 5);
  ASSERT_EQ(root.Count(), 2);

  int index = 0, maxWidth = 0;
  int h = root.LayoutCell(canvas(), 0, index, maxWidth, 0, 0, 300);
  EXPECT_EQ(reported, std::vector<std::string>{"layout failed"});
  ASSERT_EQ(root.Count(), 1);
  EXPECT_EQ(root.Section(0), kept);
  EXPECT_EQ(h, kept->NaturalHeight);
  EXPECT_EQ(root.IDNames.Find("BAD"), nullptr);
  EXPECT_TRUE(root.TabOrderEntries.empty());
  EXPECT_TRUE(root.PendingImages.empty());
  for (TSectionBase* s : root.PositionEntries) EXPECT_NE(s, bad);
}

TEST_F(DocumentRoot, CellGrowsToHoldFloatsHangingBelow) {
  root.AddSection(std::make_unique<TFloatingSection>(&root, 20, 50), 0);
  int index = 0, maxWidth = 0;
  EXPECT_EQ(root.LayoutCell(canvas(), 0, index, maxWidth, 0, 0, 300), 50);
}

TEST_F(DocumentRoot, TabOrderSortsByIndexThenByOrderMade) {
  plat::TControl a, b, c;
  root.AddTabOrderEntry(3, &a, &a);
  root.AddTabOrderEntry(1, &b, &b);
  root.AddTabOrderEntry(3, &c, &c);
  // Indices that would sort wrongly as text keep their numeric order too.
  plat::TControl big, small;
  root.AddTabOrderEntry(10, &big, &big);
  root.AddTabOrderEntry(9, &small, &small);
  int index = 0, maxWidth = 0;
  root.LayoutCell(canvas(), 0, index, maxWidth, 0, 0, 300);
  EXPECT_EQ(b.TabOrder, 0);
  EXPECT_EQ(a.TabOrder, 1);
  EXPECT_EQ(c.TabOrder, 2);
  EXPECT_EQ(small.TabOrder, 3);
  EXPECT_EQ(big.TabOrder, 4);
  EXPECT_TRUE(root.TabOrderEntries.empty());
}

TEST_F(DocumentRoot, PositionsAndCaret) {
  auto first = Section(u"first");
  auto second = Section(u"second line");
  TSection* s2 = second.get();
  root.AddSection(std::move(first), 5);
  root.AddSection(std::move(second), 11);
  int index = 0, maxWidth = 0;
  root.LayoutCell(canvas(), 7, index, maxWidth, 0, 0, 400);
  ASSERT_EQ(root.PositionEntries.size(), 2u);
  int top = 0, pos = 0;
  EXPECT_EQ(root.SectionAtY(6, top, pos), nullptr);
  EXPECT_EQ(root.SectionAtY(s2->TopY + 1, top, pos), s2);
  EXPECT_EQ(top, s2->TopY);
  EXPECT_EQ(pos, 1);

  // The caret after the last character stands 15 pixels right of it.
  int y1 = 0, x1 = 0, y2 = 0, x2 = 0;
  ASSERT_TRUE(root.PointOfCaret(&canvas(), root.IndexCount - 1, y1, x1));
  ASSERT_TRUE(root.PointOfCaret(&canvas(), root.IndexCount, y2, x2));
  EXPECT_EQ(y2, y1);
  EXPECT_EQ(x2, x1 + 15);
}

TEST_F(DocumentRoot, IdPositionLandsOnItsLine) {
  auto first = Section(u"first");
  auto second = Section(u"second");
  for (auto* s : {first.get(), second.get()}) s->Justify = 1;
  TSection* s2 = second.get();
  root.AddSection(std::move(first), 5);
  // The second section's characters come from source positions 100 on.
  s2->PendingSources.assign(s2->PendingSources.size(), 0);
  for (size_t i = 0; i < s2->PendingSources.size(); ++i) s2->PendingSources[i] = 100 + static_cast<int>(i);
  root.AddSection(std::move(second), 110);
  root.IDNames.AddChPosObject("PART2", 101);
  int index = 0, maxWidth = 0;
  root.LayoutCell(canvas(), 0, index, maxWidth, 0, 0, 400);
  TIDObject* target = root.IDNames.Find("part2");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->YPosition(), s2->TopY);
  EXPECT_GT(s2->TopY, 0);
  // Registering the same object again under its name keeps it alive.
  root.IDNames.AddObject("PART2", target);
  EXPECT_EQ(root.IDNames.Find("PART2")->YPosition(), s2->TopY);
}

TEST_F(DocumentRoot, TabOrderEntriesLeaveAndMoveByOwner) {
  plat::TControl a, b, c;
  int ownerA = 0, ownerB = 0, ownerC = 0, ownerD = 0;
  root.AddTabOrderEntry(3, &a, &ownerA);
  root.AddTabOrderEntry(1, &b, &ownerB);
  root.AddTabOrderEntry(3, &c, &ownerA);  // a second entry of one owner
  root.AddTabOrderEntry(2, &c, &ownerC);
  auto entries = [&] {
    std::vector<std::pair<int, const void*>> r;
    for (const auto& [key, entry] : root.TabOrderEntries) r.emplace_back(key.TabIndex, entry.Owner);
    return r;
  };
  root.RemoveTabOrderEntries(&ownerA);
  EXPECT_EQ(entries(), (std::vector<std::pair<int, const void*>>{{1, &ownerB}, {2, &ownerC}}));
  // A stop handed on: its entry keeps its place and speaks for the new owner.
  root.MoveTabOrderEntries(&ownerB, &ownerD);
  EXPECT_EQ(entries(), (std::vector<std::pair<int, const void*>>{{1, &ownerD}, {2, &ownerC}}));
  root.RemoveTabOrderEntries(&ownerB);
  EXPECT_EQ(entries().size(), 2u);
  root.RemoveTabOrderEntries(&ownerD);
  EXPECT_EQ(entries(), (std::vector<std::pair<int, const void*>>{{2, &ownerC}}));
  // Layout hands the orders out and starts the list anew.
  int index = 0, maxWidth = 0;
  root.LayoutCell(canvas(), 0, index, maxWidth, 0, 0, 300);
  EXPECT_EQ(c.TabOrder, 0);
  EXPECT_TRUE(entries().empty());
  root.AddTabOrderEntry(4, &a, &ownerC);
  root.AddTabOrderEntry(5, &b, &ownerA);
  root.RemoveTabOrderEntries(&ownerC);
  EXPECT_EQ(entries(), (std::vector<std::pair<int, const void*>>{{5, &ownerA}}));
}

// Runs of the section being built or dropped are the last link runs: they
// are found from the end, and the entries before them are not looked at.
TEST_F(DocumentRoot, LastLinkRunsAreTakenFromTheEnd) {
  std::vector<std::unique_ptr<TFontObj>> runs;
  for (int i = 0; i < 1000; ++i) {
    runs.push_back(std::make_unique<TFontObj>(nullptr, i, nullptr));
    root.LinkRuns.push_back(runs.back().get());
  }
  const TFontObj* gone[] = {runs[997].get(), runs[999].get()};
  int asked = 0;
  auto isGone = [&](const TFontObj* r) {
    ++asked;
    return r == gone[0] || r == gone[1];
  };
  root.RemoveLastLinkRuns(2, isGone);
  // Three entries met from the end, then the same three compacted.
  EXPECT_EQ(asked, 6);
  ASSERT_EQ(root.LinkRuns.size(), 998u);
  EXPECT_EQ(root.LinkRuns[996], runs[996].get());
  EXPECT_EQ(root.LinkRuns[997], runs[998].get());
  asked = 0;
  root.RemoveLastLinkRuns(0, isGone);
  EXPECT_EQ(asked, 0);
  // Asked for more than there are: every entry is looked at, none kept wrongly.
  gone[0] = runs[3].get();
  gone[1] = runs[500].get();
  root.RemoveLastLinkRuns(3, isGone);
  EXPECT_EQ(root.LinkRuns.size(), 996u);
  EXPECT_EQ(std::count(root.LinkRuns.begin(), root.LinkRuns.end(), runs[3].get()), 0);
  EXPECT_EQ(std::count(root.LinkRuns.begin(), root.LinkRuns.end(), runs[500].get()), 0);
  root.LinkRuns.clear();
}
