// Block layout: the box model in pixels, collapsed margins, widths and
// auto margins, floats and clearing, positioning, hidden and removed
// blocks, and the faults mended on the way. Expected values are worked
// out from the box rules in each test.
#include <climits>

#include "tests/layout/block_fixture.h"

namespace html::testing {
namespace {

using Blocks = BlockFixture;

TEST_F(Blocks, MarginsPaddingsAndBordersInPixels) {
  TProbeSection* probe = nullptr;
  TBlock& b = AddBlock(root, "div",
                       {{"margin-top", "3px"},
                        {"margin-right", "5px"},
                        {"margin-bottom", "7px"},
                        {"margin-left", "11px"},
                        {"padding-top", "2px"},
                        {"padding-right", "4px"},
                        {"padding-bottom", "6px"},
                        {"padding-left", "8px"},
                        {"border-style", "solid"},
                        {"border-top-width", "1px"},
                        {"border-right-width", "2px"},
                        {"border-bottom-width", "3px"},
                        {"border-left-width", "4px"}},
                       [&](TBlockCell& c) { probe = &AddProbe(c, 30); });
  EXPECT_EQ(LayoutRoot(300), 3 + 1 + 2 + 30 + 6 + 3 + 7);
  // Content box: left 11 + 4 + 8, top 3 + 1 + 2, width 300 - 16 - 6 - 12.
  EXPECT_EQ(b.ContentOffset, 23);
  EXPECT_EQ(b.ContentWidth, 266);
  EXPECT_EQ(b.TopY, 6);
  EXPECT_EQ(probe->TopY, 6);
  EXPECT_EQ(b.ContentBoxBottom, 36);
  EXPECT_EQ(b.DrawTop, 0);
  EXPECT_EQ(b.DrawBottom, 36 + 6 + 3);
  EXPECT_EQ(b.ContentBottom, 36 + 6 + 3 + 7);
  // The widest content (none) plus the right side and the offset.
  EXPECT_EQ(docWidth, 5 + 4 + 2 + 23);
}

TEST_F(Blocks, AdjoiningMarginsCollapse) {
  struct Case {
    const char* tag;
    const char* bottom;  // of the first block
    const char* top;     // of the second
    int gap;
  } cases[] = {
      {"p", nullptr, nullptr, 14},  // paragraph space both: 14, not 28
      {"div", "20px", "-5px", 15},
      {"div", "-5px", "-8px", -8},
      {"div", "4px", "9px", 9},
  };
  for (const Case& c : cases) {
    root.Reset();
    Decls first{{"height", "10px"}}, second{{"height", "10px"}};
    if (c.bottom) first.push_back({"margin-bottom", c.bottom});
    if (c.top) second.push_back({"margin-top", c.top});
    TBlock& a = AddBlock(root, c.tag, first);
    TBlock& b = AddBlock(root, c.tag, second);
    EXPECT_EQ(a.BoxValues[piMarginBottom], 0) << c.tag << c.gap;
    EXPECT_EQ(b.BoxValues[piMarginTop], c.gap) << c.tag << c.gap;
    LayoutRoot();
    // The first block (top margin 0 or none) ends at 10.
    EXPECT_EQ(a.ContentBottom, 10) << c.gap;
    EXPECT_EQ(b.ContentTop, 10) << c.gap;
    EXPECT_EQ(b.TopY, 10 + c.gap) << c.gap;
    EXPECT_EQ(b.DrawTop, c.gap < 1 ? 10 + c.gap : 10) << c.gap;
  }
}

TEST_F(Blocks, FirstBlockOfAContainer) {
  // Paragraph space at the start of a container is dropped; the next one collapses.
  TBlock* p1 = nullptr;
  TBlock* p2 = nullptr;
  AddBlock(root, "div", {}, [&](TBlockCell& c) {
    p1 = &AddBlock(c, "p", {});
    p2 = &AddBlock(c, "p", {});
  });
  EXPECT_EQ(p1->BoxValues[piMarginTop], 0);
  EXPECT_EQ(p2->BoxValues[piMarginTop], 14);

  // The first block in the body loses as much as the body's own top margin (5).
  TBlock* first = nullptr;
  AddBody({}, [&](TBlockCell& c) { first = &AddBlock(c, "div", {{"margin-top", "20px"}}); });
  EXPECT_EQ(first->BoxValues[piMarginTop], 15);
  root.Reset();
  AddBody({}, [&](TBlockCell& c) { first = &AddBlock(c, "div", {{"margin-top", "3px"}}); });
  EXPECT_EQ(first->BoxValues[piMarginTop], 0);

  // A body-like cell that no block owns takes nothing off.
  TBlockCell orphan(&root);
  orphan.OwnerTag = "body";
  TBlock& alone = AddBlock(orphan, "div", {{"margin-top", "20px"}});
  EXPECT_EQ(alone.BoxValues[piMarginTop], 20);

  // A list right after the text of a list item has no top space; a division does.
  TBlockCell item(&root);
  item.OwnerTag = "li";
  AddText(item, u"item");
  TBlock& ul = AddBlock(item, "ul", {});
  EXPECT_EQ(ul.BoxValues[piMarginTop], 0);
  TBlockCell item2(&root);
  item2.OwnerTag = "li";
  AddText(item2, u"item");
  TBlock& div = AddBlock(item2, "blockquote", {});
  EXPECT_EQ(div.BoxValues[piMarginTop], 14);
}

// A table block as far as margin collapsing sees it.
class TStubTableBlock : public TBlock {
 public:
  TStubTableBlock(TSectionList* document, TCellBasic* parent, TProperties& props)
      : TBlock(document, nullptr, parent, props, TBlockKind::Table) {}
  bool IsTableBlock() const override { return true; }
};

TEST_F(Blocks, AfterAFloatingTableOnlyParagraphSpaceIsDropped) {
  struct Case {
    const char* tag;
    const char* top;  // the next block's margin-top; none: paragraph space
    int collapsed;    // its top margin
    int tableBottom;  // the table's bottom margin after it
  } cases[] = {
      {"p", nullptr, 0, 30},   // paragraph space: dropped, the table keeps its margin
      {"div", "20px", 30, 0},  // collapses with the table's 30: the larger
      {"div", "45px", 45, 0},
      {"div", "-5px", 25, 0},
  };
  for (const Case& c : cases) {
    root.Reset();
    TProperties& p = OpenWith("table", {{"float", "left"}});
    auto table = std::make_unique<TStubTableBlock>(&root, &root, p);
    TStubTableBlock& t = *table;
    Close();
    ASSERT_TRUE(t.IsFloating());
    t.BoxValues[piMarginBottom] = 30;  // as the table code resolves it
    root.AddSection(std::move(table), 0);
    Decls decls;
    if (c.top) decls.push_back({"margin-top", c.top});
    TBlock& next = AddBlock(root, c.tag, decls);
    EXPECT_EQ(next.BoxValues[piMarginTop], c.collapsed) << c.tag << c.collapsed;
    EXPECT_EQ(t.BoxValues[piMarginBottom], c.tableBottom) << c.tag << c.collapsed;
  }
}

TEST_F(Blocks, AGivenWidthIsPlacedByTextAlign) {
  struct Case {
    const char* align;
    int left, right;
  } cases[] = {
      // 600 - 200 - (10 + 2) * 2 = 376 of room.
      {"center", 188, 188},
      {"right", 376, 0},
      {"left", 0, 0},
  };
  for (const Case& c : cases) {
    root.Reset();
    TBlock& b = AddBlock(root, "div",
                         {{"width", "200px"},
                          {"text-align", c.align},
                          {"padding-left", "10px"},
                          {"padding-right", "10px"},
                          {"border-left-style", "solid"},
                          {"border-right-style", "solid"},
                          {"border-left-width", "2px"},
                          {"border-right-width", "2px"}});
    LayoutRoot(600);
    EXPECT_EQ(b.ContentWidth, 200) << c.align;
    EXPECT_EQ(b.BoxValues[piMarginLeft], c.left) << c.align;
    EXPECT_EQ(b.BoxValues[piMarginRight], c.right) << c.align;
    EXPECT_EQ(b.ContentOffset, c.left + 12) << c.align;
  }
}

TEST_F(Blocks, AutoMarginsAndWidths) {
  struct Case {
    Decls decls;
    int left, right, width;
  } cases[] = {
      {{{"margin-left", "auto"}, {"margin-right", "auto"}, {"width", "100px"}}, 150, 150, 100},
      {{{"margin-left", "auto"}, {"margin-right", "auto"}}, 0, 0, 400},
      {{{"margin-left", "auto"}, {"width", "100px"}}, 300, 0, 100},
      {{{"margin-right", "auto"}, {"width", "100px"}}, 0, 300, 100},
      {{{"margin-left", "auto"}, {"margin-right", "30px"}}, 0, 30, 370},
  };
  for (const Case& c : cases) {
    root.Reset();
    TBlock& b = AddBlock(root, "div", c.decls);
    LayoutRoot(400);
    EXPECT_EQ(b.BoxValues[piMarginLeft], c.left) << c.width;
    EXPECT_EQ(b.BoxValues[piMarginRight], c.right) << c.width;
    EXPECT_EQ(b.ContentWidth, c.width) << c.left;
    EXPECT_EQ(b.ContentOffset, c.left) << c.width;
  }
}

TEST_F(Blocks, AFloatShrinksToItsContent) {
  TBlock& f = AddBlock(root, "div", {{"float", "left"}}, [&](TBlockCell& c) { AddBlock(c, "div", {{"width", "120px"}}); });
  LayoutRoot(300);
  EXPECT_EQ(f.ContentWidth, 120);
  // Less room than the content: the room, even below the content's minimum.
  LayoutRoot(80);
  EXPECT_EQ(f.ContentWidth, 80);

  root.Reset();
  TSection* text = nullptr;
  TBlock& g = AddBlock(root, "div", {{"float", "right"}, {"padding-left", "4px"}},
                       [&](TBlockCell& c) { text = &AddText(c, u"Hello world"); });
  LayoutRoot(300);
  const int wide = Width(*text, u"Hello world");
  ASSERT_GT(wide, Width(*text, u"Hello"));
  EXPECT_EQ(g.ContentWidth, wide);
  // At the right: the content box ends at the column's right edge.
  EXPECT_EQ(g.ContentOffset, 300 - wide);
  LayoutRoot(12);
  EXPECT_EQ(g.ContentWidth, 8);
}

TEST_F(Blocks, LeftAndRightFloatsWithTextBeside) {
  TBlock& left = AddBlock(root, "div", {{"float", "left"}, {"width", "50px"}, {"height", "40px"}});
  TBlock& right = AddBlock(root, "div", {{"float", "right"}, {"width", "60px"}, {"height", "40px"}});
  TSection& text = AddText(root, u"Hi");
  EXPECT_EQ(LayoutRoot(300), 40);  // the floats take no room; the root grows to hold them
  EXPECT_EQ(left.ContentOffset, 0);
  EXPECT_EQ(right.ContentOffset, 240);
  EXPECT_EQ(left.SectionHeight, 40);
  EXPECT_EQ(text.TopY, 0);
  ASSERT_FALSE(text.Lines.empty());
  EXPECT_EQ(text.Lines[0].IndentX, 50);
  EXPECT_EQ(text.Lines[0].LineWidth, 300 - 50 - 60);
}

TEST_F(Blocks, ARightFloatIsPlacedInItsContainersCoordinates) {
  // Two right floats in a container indented by 30 on the left and 20 on
  // the right: the second one goes left of the first, from the
  // container's x, not from the column's.
  TBlock *a = nullptr, *b = nullptr;
  TSection* text = nullptr;
  TBlock& box = AddBlock(root, "div", {{"margin-left", "30px"}, {"margin-right", "20px"}}, [&](TBlockCell& c) {
    a = &AddBlock(c, "div", {{"float", "right"}, {"width", "60px"}, {"height", "20px"}});
    b = &AddBlock(c, "div", {{"float", "right"}, {"width", "50px"}, {"height", "20px"}});
    text = &AddText(c, u"x");
  });
  LayoutRoot(300);
  EXPECT_EQ(box.ContentWidth, 250);
  EXPECT_EQ(a->ContentOffset, 280 - 60 - 30);
  EXPECT_EQ(b->ContentOffset, 220 - 50 - 30);
  ASSERT_FALSE(text->Lines.empty());
  EXPECT_EQ(text->Lines[0].IndentX, 0);
  EXPECT_EQ(text->Lines[0].LineWidth, 170 - 30);
}

TEST_F(Blocks, ClearMovesBelowTheFloatsOfItsSide) {
  struct Case {
    const char* clear;
    int shift;
  } cases[] = {{"left", 40}, {"right", 0}, {"both", 40}, {"none", 0}};
  for (const Case& c : cases) {
    root.Reset();
    AddBlock(root, "div", {{"float", "left"}, {"width", "50px"}, {"height", "40px"}});
    TBlock& b = AddBlock(root, "div", {{"clear", c.clear}, {"height", "10px"}});
    LayoutRoot(300);
    EXPECT_EQ(b.ClearShift, c.shift) << c.clear;
    EXPECT_EQ(b.ContentTop, 0) << c.clear;
    EXPECT_EQ(b.TopY, c.shift) << c.clear;
    EXPECT_EQ(b.ContentBottom, c.shift + 10) << c.clear;
  }
}

TEST_F(Blocks, AFloatThatClearsHasItsBandWhereItIsPlaced) {
  // A float 40 high, then one of the same side that clears it: the second
  // sits from 40 to 70, and the room beside each is narrowed by that float
  // alone. In a container (margins 30 and 20) the edges are its own.
  struct Case {
    const char* side;
    const char* first;   // widths of the two floats
    const char* second;
    bool inContainer;
    int at20, at50, at75;  // LeftIndentAt or RightSideAt at y 20, 50, 75
    int secondOffset;      // the second float's ContentOffset
  } cases[] = {
      {"left", "50px", "70px", false, 50, 70, 0, 0},
      {"right", "60px", "50px", false, 300 - 60, 300 - 50, 300, 300 - 50},
      {"left", "50px", "70px", true, 30 + 50, 30 + 70, 0, 0},
      {"right", "60px", "50px", true, 280 - 60, 280 - 50, 300, 280 - 50 - 30},
  };
  for (const Case& c : cases) {
    root.Reset();
    TBlock* second = nullptr;
    auto fill = [&](TCellBasic& cell) {
      AddBlock(cell, "div", {{"float", c.side}, {"width", c.first}, {"height", "40px"}});
      second = &AddBlock(cell, "div", {{"float", c.side}, {"clear", c.side}, {"width", c.second}, {"height", "30px"}});
    };
    if (c.inContainer)
      AddBlock(root, "div", {{"margin-left", "30px"}, {"margin-right", "20px"}}, fill);
    else
      fill(root);
    LayoutRoot(300);
    const std::string name = std::string(c.side) + (c.inContainer ? " in a container" : "");
    EXPECT_EQ(second->ClearShift, 40) << name;
    EXPECT_EQ(second->ContentOffset, c.secondOffset) << name;
    const IndentManager& floats = *root.Indents;
    const bool left = std::string(c.side) == "left";
    auto edge = [&](int y) { return left ? floats.LeftIndentAt(y) : floats.RightSideAt(y); };
    EXPECT_EQ(edge(20), c.at20) << name;
    EXPECT_EQ(edge(50), c.at50) << name;
    EXPECT_EQ(edge(75), c.at75) << name;
  }
}

TEST_F(Blocks, NegativePaddingsAndBorderWidthsCountAsNone) {
  TProbeSection* probe = nullptr;
  TProperties& p = OpenWith("div", {{"border-style", "solid"}, {"background-color", "red"}});
  for (int side : {piPaddingTop, piPaddingRight, piPaddingBottom, piPaddingLeft, piBorderTopWidth,
                   piBorderRightWidth, piBorderBottomWidth, piBorderLeftWidth})
    p.SetIfNotStyled(side, PropValue(int32_t{-20}));
  auto block = std::make_unique<TBlock>(&root, nullptr, &root, p);
  TBlock& b = *block;
  probe = &AddProbe(*b.Content, 30);
  Close();
  root.AddSection(std::move(block), 0);
  EXPECT_EQ(LayoutRoot(300), 30);
  for (int side : {piPaddingTop, piPaddingRight, piPaddingBottom, piPaddingLeft, piBorderTopWidth,
                   piBorderRightWidth, piBorderBottomWidth, piBorderLeftWidth})
    EXPECT_EQ(b.BoxValues[side], 0) << side;
  EXPECT_EQ(b.ContentOffset, 0);
  EXPECT_EQ(b.ContentWidth, 300);
  EXPECT_EQ(probe->TopY, 0);
  EXPECT_EQ(b.DrawBottom, 30);
  int mn = -1, mx = -1;
  b.WidthRange(pageCanvas(), mn, mx);
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mx, 0);
  // The background covers the box, never less and never turned over.
  PaintRoot();
  EXPECT_EQ(Extent(plat::clRed), (plat::TRect{0, 0, 300, 30}));
}

TEST_F(Blocks, OverflowHiddenClipsOnlyAboveTwentyPixels) {
  struct Case {
    const char* width;
    bool clips;
    int contentWidth;
  } cases[] = {{"20px", false, 40}, {"21px", true, 21}};
  for (const Case& c : cases) {
    root.Reset();
    TBlock& b = AddBlock(root, "div", {{"overflow", "hidden"}, {"width", c.width}},
                         [&](TBlockCell& cell) { AddBlock(cell, "div", {{"width", "40px"}}); });
    LayoutRoot(300);
    EXPECT_EQ(b.ClipContent, c.clips) << c.width;
    EXPECT_EQ(b.ContentWidth, c.contentWidth) << c.width;
    EXPECT_EQ(b.Content->ClipContent, c.clips) << c.width;
  }
}

TEST_F(Blocks, ClippingIsWorkedOutAgainAtEveryLayout) {
  // 10% is 10 pixels of 100 (no clipping), 40 of 400 (clipping).
  TBlock& b = AddBlock(root, "div", {{"overflow", "hidden"}, {"width", "10%"}},
                       [&](TBlockCell& cell) { AddBlock(cell, "div", {{"width", "60px"}}); });
  LayoutRoot(100);
  EXPECT_FALSE(b.ClipContent);
  EXPECT_EQ(b.ContentWidth, 60);
  LayoutRoot(400);
  EXPECT_TRUE(b.ClipContent);
  EXPECT_EQ(b.ContentWidth, 40);
  int mn = 0, mx = 0;
  b.WidthRange(pageCanvas(), mn, mx);  // percentages of nothing: no clipping
  EXPECT_FALSE(b.ClipContent);
  EXPECT_EQ(mn, 60);
}

TEST_F(Blocks, RelativeOffsetKeepsTheFlowSpace) {
  TBlock& a = AddBlock(root, "div", {{"position", "relative"}, {"top", "5px"}, {"left", "7px"}, {"height", "10px"}});
  TBlock& b = AddBlock(root, "div", {{"height", "10px"}});
  LayoutRoot(300);
  EXPECT_EQ(a.PosTop, 5);
  EXPECT_EQ(a.PosLeft, 7);
  EXPECT_EQ(b.ContentTop, 10);
}

TEST_F(Blocks, RelativeContentMovedUpKeepsItsIndent) {
  // The content of a block moved up by "top" is laid out above the block's
  // own top; the content box's bands cover it there too.
  TSection* text = nullptr;
  AddBlock(root, "div", {{"position", "relative"}, {"top", "-20px"}, {"padding-left", "30px"}, {"margin-top", "40px"}},
           [&](TBlockCell& c) { text = &AddText(c, u"moved"); });
  LayoutRoot(300);
  EXPECT_EQ(text->TopY, 20);
  ASSERT_FALSE(text->Lines.empty());
  EXPECT_EQ(text->Lines[0].IndentX, 0);
  EXPECT_EQ(text->Lines[0].LineWidth, 270);
}

TEST_F(Blocks, AbsoluteLeftFromRightAndWidth) {
  struct Case {
    Decls decls;
    int left;
  } cases[] = {
      {{{"width", "50px"}}, 0},
      {{{"right", "10px"}, {"width", "50px"}, {"padding-left", "5px"}, {"padding-right", "5px"}}, 200 - 10 - 50 - 10},
      {{{"right", "10px"}}, 0},  // no width: "right" is ignored
      {{{"left", "20px"}, {"right", "10px"}}, 20},
  };
  for (const Case& c : cases) {
    root.Reset();
    TBlock* abs = nullptr;
    TBlock& box = AddBlock(root, "div", {{"width", "200px"}}, [&](TBlockCell& cell) {
      Decls d = c.decls;
      d.push_back({"position", "absolute"});
      d.push_back({"height", "10px"});
      abs = &AddBlock(cell, "div", d);
    });
    TBlock& next = AddBlock(root, "div", {{"height", "10px"}});
    LayoutRoot(300);
    EXPECT_EQ(abs->PosLeft, c.left) << c.left;
    EXPECT_EQ(abs->ZOrder, 1);
    // It takes no room in the flow.
    EXPECT_EQ(abs->SectionHeight, 0);
    EXPECT_EQ(box.ContentBottom, 0);
    EXPECT_EQ(next.ContentTop, 0);
  }
}

TEST_F(Blocks, PositionedBlocksWidenTheDocumentWhereTheyAre) {
  struct Case {
    const char* position;
    int width;  // of the document: the block's right edge
  } cases[] = {{"relative", 50 + 100}, {"absolute", 50 + 100}, {"static", 100}};
  for (const Case& c : cases) {
    root.Reset();
    AddBlock(root, "div", {{"position", c.position}, {"left", "50px"}, {"width", "100px"}},
             [&](TBlockCell& cell) { AddText(cell, u"x"); });
    LayoutRoot(120);
    // The text takes the whole content width, 100.
    EXPECT_EQ(docWidth, c.width) << c.position;
  }
}

TEST_F(Blocks, PositionedBlocksInAnIndentedContainerWidenTheDocumentWhereTheyAre) {
  // The same block inside a container with margin-left 100: the widths
  // answered are measured from the x given, so the container adds its 100
  // once. Relative: 100 + 50 + 100; absolute: placed from the document's
  // reference point, 50 + 100; static: 100 + 100.
  struct Case {
    const char* position;
    int width;
  } cases[] = {{"relative", 250}, {"absolute", 150}, {"static", 200}};
  for (const Case& c : cases) {
    root.Reset();
    AddBlock(root, "div", {{"margin-left", "100px"}}, [&](TBlockCell& box) {
      AddBlock(box, "div", {{"position", c.position}, {"left", "50px"}, {"width", "100px"}},
               [&](TBlockCell& cell) { AddText(cell, u"x"); });
    });
    LayoutRoot(400);
    EXPECT_EQ(docWidth, c.width) << c.position;
  }
}

// A probe that keeps the x it was laid out and painted at.
class TPlaceProbe : public TProbeSection {
 public:
  using TProbeSection::TProbeSection;
  int LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents, int parentHeight,
                 int availHeight, int availWidth, int reserved1, int reserved2, int y) override {
    LaidOutX = x;
    return TProbeSection::LayoutPass(canvas, x, index, maxWidth, indents, parentHeight, availHeight, availWidth,
                                     reserved1, reserved2, y);
  }
  int PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x, int xRef,
                   int yRef) override {
    PaintedX = x;
    return TProbeSection::PaintSection(canvas, clipRect, indents, x, xRef, yRef);
  }
  int LaidOutX = -1;
  int PaintedX = -1;
};

TEST_F(Blocks, AnAbsoluteChildOfARelativeBlockIsLaidOutWhereItPaints) {
  // Container at 100; the relative block moves 10 right and has a padding
  // of 5: its content box, where it paints, starts at 115. The absolute
  // child sits 20 right of that (135) and its content starts after its
  // margin 3, border 2 and padding 4: 144. Its blue padding box: 140 to
  // 140 + 4 + 20.
  TPlaceProbe* probe = nullptr;
  AddBlock(root, "div", {{"margin-left", "100px"}}, [&](TBlockCell& box) {
    AddBlock(box, "div", {{"position", "relative"}, {"left", "10px"}, {"padding-left", "5px"}}, [&](TBlockCell& rel) {
      AddBlock(rel, "div",
               {{"position", "absolute"},
                {"left", "20px"},
                {"width", "20px"},
                {"height", "10px"},
                {"margin-left", "3px"},
                {"border-left-style", "solid"},
                {"border-left-width", "2px"},
                {"padding-left", "4px"},
                {"background-color", "blue"}},
               [&](TBlockCell& abs) {
                 auto s = std::make_unique<TPlaceProbe>(&root, 10);
                 probe = s.get();
                 abs.AddSection(std::move(s), 0);
               });
    });
  });
  LayoutRoot();
  EXPECT_EQ(probe->LaidOutX, 144);
  PaintRoot();
  EXPECT_EQ(probe->PaintedX, 144);
  EXPECT_EQ(Extent(plat::clBlue), (plat::TRect{140, 0, 164, 10}));
}

TEST_F(Blocks, HiddenKeepsItsSpaceAndNoneTakesNone) {
  TBlock& hidden = AddBlock(root, "div", {{"visibility", "hidden"}, {"height", "20px"}});
  TBlock& none = AddBlock(root, "div", {{"display", "none"}, {"height", "30px"}});
  TBlock& after = AddBlock(root, "div", {{"height", "10px"}});
  EXPECT_EQ(LayoutRoot(300), 30);
  EXPECT_EQ(hidden.ContentBottom, 20);
  EXPECT_EQ(none.NaturalHeight, 0);
  EXPECT_EQ(none.SectionHeight, 0);
  EXPECT_EQ(after.ContentTop, 20);
  int mn = -1, mx = -1;
  none.WidthRange(pageCanvas(), mn, mx);
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mx, 0);
  EXPECT_EQ(none.SearchForward(0, u"x", false), -1);
}

TEST_F(Blocks, ChildrenPaintInZOrder) {
  std::vector<TBlock*> kids;
  TBlock& box = AddBlock(root, "div", {}, [&](TBlockCell& c) {
    kids.push_back(&AddBlock(c, "div", {{"height", "40px"}}));
    kids.push_back(&AddBlock(c, "div", {{"position", "absolute"}, {"z-index", "2"}}));
    kids.push_back(&AddBlock(c, "div", {{"position", "absolute"}, {"z-index", "-1"}}));
    kids.push_back(&AddBlock(c, "div", {{"position", "absolute"}}));
    kids.push_back(&AddBlock(c, "div", {{"float", "left"}}));
    kids.push_back(&AddBlock(c, "div", {{"position", "relative"}, {"z-index", "-1"}}));
  });
  LayoutRoot(300);
  EXPECT_EQ(kids[1]->ZOrder, 20);
  EXPECT_EQ(kids[2]->ZOrder, -10);
  EXPECT_EQ(kids[3]->ZOrder, 1);
  EXPECT_EQ(kids[4]->ZOrder, 1);
  EXPECT_EQ(kids[5]->ZOrder, -10);
  const std::vector<TSectionBase*> order{kids[2], kids[5], kids[0], kids[3], kids[4], kids[1]};
  EXPECT_EQ(box.DrawList, order);
  for (TBlock* k : kids) EXPECT_EQ(k->OwnerBlock, &box);
}

TEST_F(Blocks, FloatBandsAndCurrentBlockSurviveALayoutError) {
  TBlock& outer = AddBlock(root, "div", {{"padding-left", "10px"}}, [&](TBlockCell& c) {
    AddBlock(c, "div", {{"margin-left", "5px"}}, [&](TBlockCell& inner) { AddProbe(inner, 10).FailLayout = true; });
  });
  IndentManager floats;
  floats.Init(0, 300);
  floats.Width = 300;
  int marker = 0;
  TCurrentBlockScope current(floats, &marker);
  TIndentBandScope column(floats, 0, 300, 0);
  int index = 0, maxWidth = 0;
  EXPECT_THROW(outer.LayoutPass(pageCanvas(), 0, index, maxWidth, &floats, 0, 0, 300, 0, 0, 0), EProcessError);
  EXPECT_EQ(floats.CurrentBlock, &marker);
  EXPECT_EQ(floats.LeftBands.Count(), 1u);
  EXPECT_EQ(floats.RightBands.Count(), 1u);
  EXPECT_EQ(floats.LeftIndentAt(5), 0);
  EXPECT_EQ(floats.RightSideAt(5), 300);

  // The document drops the failed block and lays the rest out.
  std::vector<std::string> errors;
  root.ReportError = [&](const std::string& m) { errors.push_back(m); };
  AddBlock(root, "div", {{"height", "10px"}});
  EXPECT_EQ(LayoutRoot(300), 10);
  EXPECT_EQ(errors, std::vector<std::string>{"probe failed"});
  EXPECT_EQ(root.Count(), 1);
}

TEST_F(Blocks, NestedContentIsMeasuredOncePerLayout) {
  // Each block needs its content's width range, and so does each block
  // around it: measured once per layout, a deep nesting stays linear.
  TProbeSection* probe = nullptr;
  AddBlock(root, "div", {}, [&](TBlockCell& a) {
    AddBlock(a, "div", {}, [&](TBlockCell& b) {
      AddBlock(b, "div", {}, [&](TBlockCell& c) { probe = &AddProbe(c, 10); });
    });
  });
  LayoutRoot();
  EXPECT_EQ(probe->RangeQueries, 1);
  LayoutRoot();
  EXPECT_EQ(probe->RangeQueries, 2);
}

TEST_F(Blocks, AnIdNamesTheBlockUntilItIsDropped) {
  TProperties& p = OpenWith("div", {{"height", "10px"}});
  p.IdText = "here";
  auto block = std::make_unique<TBlock>(&root, nullptr, &root, p);
  TBlock& b = *block;
  Close();
  AddProbe(*b.Content, 10).FailLayout = true;
  AddBlock(root, "div", {{"height", "7px"}});
  root.AddSection(std::move(block), 0);
  EXPECT_EQ(root.IDNames.Find("HERE"), &b);
  root.ReportError = [](const std::string&) {};
  LayoutRoot();
  EXPECT_EQ(root.IDNames.Find("here"), nullptr);
}

TEST_F(Blocks, AChildPulledAboveItsBlockIsStillFound) {
  // The block starts at 20 below a block 20 high; its child, 10 higher, at 10.
  TProbeSection* probe = nullptr;
  AddBlock(root, "div", {{"height", "20px"}});
  TBlock& outer = AddBlock(root, "div", {}, [&](TBlockCell& c) {
    AddBlock(c, "div", {{"margin-top", "-10px"}}, [&](TBlockCell& inner) {
      probe = &AddProbe(inner, 10);
      probe->TitleText = "pulled";
    });
  });
  LayoutRoot();
  EXPECT_EQ(probe->TopY, 10);
  EXPECT_EQ(outer.DrawTop, 10);
  std::string title;
  TFormControlObj* control = nullptr;
  std::unique_ptr<TUrlTarget> url;
  EXPECT_EQ(root.CellLinkAt(pageCanvas(), 5, title, control, url, 12), kHitTitle);
  EXPECT_EQ(title, "pulled");
}

TEST_F(Blocks, DocumentSizesAreClampedNotOverflowed) {
  TProperties& p = OpenWith("div", {{"width", "10000000px"}, {"z-index", "2147483647"}, {"position", "relative"}});
  p.SetIfNotStyled(piMarginLeft, PropValue(int32_t{INT32_MAX}));
  p.SetIfNotStyled(piMarginTop, PropValue(int32_t{INT32_MAX}));
  p.SetIfNotStyled(piMarginBottom, PropValue(int32_t{INT32_MAX}));
  auto block = std::make_unique<TBlock>(&root, nullptr, &root, p);
  TBlock& b = *block;
  Close();
  root.AddSection(std::move(block), 0);
  AddBlock(root, "div", {{"height", "10000000px"}, {"margin-top", "10000000px"}});
  EXPECT_EQ(b.ZOrder, INT32_MAX);
  EXPECT_EQ(LayoutRoot(300), INT32_MAX);
  EXPECT_EQ(b.ContentOffset, INT32_MAX);
  EXPECT_EQ(b.ContentBottom, INT32_MAX);
  EXPECT_EQ(docWidth, INT32_MAX);
  PaintRoot();  // nothing to see, nothing overflows
}

TEST_F(Blocks, ParagraphCopiesEndWithALineBreak) {
  TProbeSection* in = nullptr;
  AddBlock(root, "p", {}, [&](TBlockCell& c) {
    in = &AddProbe(c, 10, 2);
    in->Text = u"ab";
  });
  AddBlock(root, "div", {}, [&](TBlockCell& c) { AddProbe(c, 10, 2).Text = u"cd"; });
  LayoutRoot(300);
  root.SelStart = 0;
  root.SelEnd = 4;
  std::u16string out(16, u'?');
  root.CopySelectionTo(out.data(), 16);
  EXPECT_EQ(std::u16string(out.c_str()), u"ab\r\ncd");
}

}  // namespace
}  // namespace html::testing
