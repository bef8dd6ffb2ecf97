// The document root and its cells: layout errors drop one section and
// everything registered for it, floats extend a cell, tab order, positions.
#include <gtest/gtest.h>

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
