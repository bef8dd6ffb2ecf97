// Painting visits the sections near the clip and passes by the others,
// without losing one that reaches into the clip from far away.
#include <gtest/gtest.h>

#include "tests/layout/block_fixture.h"

namespace html::testing {
namespace {

class PaintVisit : public BlockFixture {
 protected:
  TCountingSection& AddCounting(TCellBasic& parent, int height) {
    auto s = std::make_unique<TCountingSection>(&root, height);
    TCountingSection& ref = *s;
    parent.AddSection(std::move(s), 0);
    return ref;
  }
};

TEST_F(PaintVisit, OnlySectionsNearTheClipArePainted) {
  constexpr int kCount = 2000, kHeight = 20;
  std::vector<TCountingSection*> probes;
  AddBody({{"margin-top", "0"}, {"margin-bottom", "0"}}, [&](TBlockCell& body) {
    for (int i = 0; i < kCount; ++i) probes.push_back(&AddCounting(body, kHeight));
  });
  LayoutRoot();
  ASSERT_EQ(probes[10]->ContentTop, 10 * kHeight);

  for (int scrollTop : {0, 10000, kCount * kHeight - kPageHeight}) {
    for (auto* p : probes) p->Paints = 0;
    root.ScrollTop = scrollTop;
    PaintRoot();
    int painted = 0;
    for (auto* p : probes) {
      painted += p->Paints;
      // Every section that meets the window is painted.
      const bool meets = p->ContentTop < scrollTop + kPageHeight && p->ContentTop + kHeight > scrollTop;
      if (meets) {
        EXPECT_EQ(p->Paints, 1) << "section at " << p->ContentTop << ", scroll " << scrollTop;
      }
    }
    // The window and up to 200 pixels either side: far fewer than all.
    EXPECT_LE(painted, (kPageHeight + 2 * 200) / kHeight + 2) << scrollTop;
  }
}

TEST_F(PaintVisit, BlocksFarDownATallDocumentArePassedByToo) {
  // 3000 blocks of 250 pixels, each followed by a counted section of 250:
  // a document of 1.5 million pixels.
  std::vector<TCountingSection*> probes;
  AddBody({{"margin-top", "0"}, {"margin-bottom", "0"}}, [&](TBlockCell& body) {
    for (int i = 0; i < 3000; ++i) {
      AddBlock(body, "div", {}, [&](TBlockCell& c) { AddProbe(c, 250); });
      probes.push_back(&AddCounting(body, 250));
    }
  });
  LayoutRoot();
  ASSERT_EQ(probes[2400]->ContentTop, 2400 * 500 + 250);
  root.ScrollTop = 2400 * 500 + 300;
  PaintRoot();
  int painted = 0;
  for (auto* p : probes) painted += p->Paints;
  EXPECT_EQ(probes[2400]->Paints, 1);
  EXPECT_LE(painted, 3);
}

TEST_F(PaintVisit, ASectionReachingIntoTheClipFromAboveIsPainted) {
  TCountingSection* tall = nullptr;
  TCountingSection* last = nullptr;
  AddBody({{"margin-top", "0"}}, [&](TBlockCell& body) {
    // A block whose content is pulled far down by its height: its own
    // background reaches the window although it starts far above.
    AddBlock(body, "div", {{"height", "30000px"}, {"background-color", "red"}},
             [&](TBlockCell& c) { tall = &AddCounting(c, 10); });
    for (int i = 0; i < 100; ++i) last = &AddCounting(body, 20);
  });
  LayoutRoot();
  root.ScrollTop = 20000;
  PaintRoot();
  // The block's background fills the window: it was visited.
  EXPECT_EQ(Pixel(10, 100), Rgb(plat::clRed));
  EXPECT_EQ(tall->Paints, 0);  // its content, far above, is passed by
  EXPECT_EQ(last->Paints, 0);  // 30000 and beyond: far below the window
}

TEST_F(PaintVisit, AbsoluteBlocksDeepInsideArePaintedWhereTheyArePlaced) {
  // Two absolutely positioned blocks three levels down, placed from the
  // document's reference point: one far below the blocks holding it, one
  // near the top inside blocks far down. The document is 40000 high.
  TCountingSection* below = nullptr;
  TCountingSection* above = nullptr;
  std::vector<TCountingSection*> flow;
  auto nest = [&](TBlockCell& cell, const char* top, TCountingSection*& probe) {
    AddBlock(cell, "div", {}, [&](TBlockCell& a) {
      AddBlock(a, "div", {}, [&](TBlockCell& b) {
        AddBlock(b, "div", {{"position", "absolute"}, {"top", top}, {"height", "10px"}},
                 [&](TBlockCell& c) { probe = &AddCounting(c, 10); });
        AddProbe(b, 10);
      });
    });
  };
  AddBody({{"margin-top", "0"}, {"margin-bottom", "0"}}, [&](TBlockCell& body) {
    nest(body, "20000px", below);
    for (int i = 0; i < 1000; ++i) flow.push_back(&AddCounting(body, 20));
    nest(body, "100px", above);
    for (int i = 0; i < 1000; ++i) flow.push_back(&AddCounting(body, 20));
  });
  LayoutRoot();
  ASSERT_EQ(below->ContentTop, 20000);
  ASSERT_EQ(above->ContentTop, 100);

  root.ScrollTop = 20000 - 50;
  PaintRoot();
  EXPECT_EQ(below->Paints, 1);
  EXPECT_EQ(above->Paints, 0);
  // The flow beside it is painted where it meets the window, and the far
  // reach of the nested blocks does not make the rest of the flow visited.
  int painted = 0;
  for (auto* p : flow) {
    painted += p->Paints;
    if (p->ContentTop < root.ScrollTop + kPageHeight && p->ContentTop + 20 > root.ScrollTop) {
      EXPECT_EQ(p->Paints, 1);
    }
  }
  EXPECT_LE(painted, (kPageHeight + 2 * 200) / 20 + 2);

  below->Paints = 0;
  root.ScrollTop = 0;
  PaintRoot();
  EXPECT_EQ(above->Paints, 1);
  EXPECT_EQ(below->Paints, 0);
}

TEST_F(PaintVisit, PrintingVisitsEverySection) {
  std::vector<TCountingSection*> probes;
  AddBody({}, [&](TBlockCell& body) {
    for (int i = 0; i < 100; ++i) probes.push_back(&AddCounting(body, 20));
  });
  LayoutRoot();
  root.IsPrinting = true;
  PaintRoot();
  for (auto* p : probes) EXPECT_EQ(p->Paints, 1);
}

}  // namespace
}  // namespace html::testing
