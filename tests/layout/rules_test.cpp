// Horizontal rules: attributes, width and alignment in the block, the
// thickness, the engraved and filled pictures, floats beside the rule, and
// the printing path.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "layout/rules.h"
#include "layout/section_list.h"
#include "platform/printer_canvas.h"
#include "support/sel_text.h"
#include "tests/layout/lists_rules_fixture.h"

using namespace html;
using html::testing::Attributes;
using html::testing::TAttrSpec;

namespace {

class Rules : public html::testing::ListsRulesFixture {
 protected:
  // A rule element as the builder makes it: the rule, then its block,
  // from the same properties. `style` stands for a style sheet's rules.
  std::unique_ptr<THRBlock> MakeRule(std::initializer_list<TAttrSpec> attrs,
                                     const std::function<void(TProperties&)>& style = {}) {
    auto list = Attributes(attrs);
    TProperties& props = Open("hr");
    if (style) style(props);
    auto rule = std::make_unique<THorzLine>(&root, props, list.get());
    auto block = std::make_unique<THRBlock>(&root, list.get(), &column, props);
    block->TakeRule(std::move(rule));
    Close();
    return block;
  }

  // Lays the rule block out at x 0 across the page and paints it.
  void LayOutAndPaint(THRBlock& block, int width = kPageWidth) {
    LayoutAt(block, 0, width);
    PaintAt(block, 0);
  }

  // The default sheet gives a rule element 10 pixels above and below.
  static constexpr int kTop = 10;
};

// Styled as a style sheet does: the value and the element's styled flag.
void Styled(TProperties& p, int index, const PropValue& v) {
  p.Values[index] = v;
  p.StyledFlags[index] = true;
}

}  // namespace

TEST_F(Rules, AttributesOfTheRule) {
  struct Case {
    const char* name;
    std::initializer_list<TAttrSpec> attrs;
    int thickness;
    uint8_t align;
    bool noShade;
    plat::TColor color;
  };
  const Case cases[] = {
      {"none", {}, 2, kRuleCenter, false, plat::NoColor},
      {"size 5", {{sySize, "SIZE", "5", 5}}, 5, kRuleCenter, false, plat::NoColor},
      {"size 20", {{sySize, "SIZE", "20", 20}}, 20, kRuleCenter, false, plat::NoColor},
      {"size 25 ignored", {{sySize, "SIZE", "25", 25}}, 2, kRuleCenter, false, plat::NoColor},
      {"size 0 ignored", {{sySize, "SIZE", "0", 0}}, 2, kRuleCenter, false, plat::NoColor},
      {"align left", {{syAlign, "ALIGN", "LEFT"}}, 2, kRuleLeft, false, plat::NoColor},
      {"align right", {{syAlign, "ALIGN", "Right"}}, 2, kRuleRight, false, plat::NoColor},
      {"align other", {{syAlign, "ALIGN", "middle"}}, 2, kRuleCenter, false, plat::NoColor},
      {"noshade", {{syNoShade, "NOSHADE", ""}}, 2, kRuleCenter, true, plat::NoColor},
      {"color red", {{syColor, "COLOR", "red"}}, 2, kRuleCenter, false, plat::clRed},
      {"color unreadable", {{syColor, "COLOR", "nonsense"}}, 2, kRuleCenter, false, plat::NoColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto block = MakeRule(c.attrs);
    ASSERT_NE(block->Rule, nullptr);
    EXPECT_EQ(block->Rule->Thickness, c.thickness);
    EXPECT_EQ(block->Rule->RuleAlign, c.align);
    EXPECT_EQ(block->RuleAlign, c.align);
    EXPECT_EQ(block->Rule->NoShade, c.noShade);
    EXPECT_EQ(block->Rule->RuleColor, c.color);
  }
}

// "text-align" given for the rule element wins over ALIGN; one inherited
// from a parent does not count.
TEST_F(Rules, StyledTextAlignAlignsTheRule) {
  auto styled = MakeRule({{syAlign, "ALIGN", "left"}}, [](TProperties& p) { Styled(p, piTextAlign, "right"); });
  EXPECT_EQ(styled->RuleAlign, kRuleRight);
  auto inherited = MakeRule({{syAlign, "ALIGN", "left"}}, [](TProperties& p) { p.Values[piTextAlign] = "right"; });
  EXPECT_EQ(inherited->RuleAlign, kRuleLeft);
}

// Without attributes: the full content width, two pixels, engraved with
// dark top and left edges and light bottom and right ones; silver is the
// light colour on a white document.
TEST_F(Rules, PlainRuleIsEngravedAcrossTheContentWidth) {
  auto block = MakeRule({});
  EXPECT_EQ(LayoutAt(*block, 0, kPageWidth), kTop + 2 + kTop);
  EXPECT_EQ(block->ContentWidth, kPageWidth);
  EXPECT_EQ(block->Rule->RuleLeft, 0);
  EXPECT_EQ(block->Rule->RuleWidth, kPageWidth);
  EXPECT_EQ(block->Rule->ContentTop, kTop);
  PaintAt(*block, 0);

  const uint32_t dark = Rgb(plat::clBtnShadow), light = Rgb(plat::clSilver);
  const int r = kPageWidth - 1, t = kTop, b = kTop + 1;
  for (int x : {0, 1, 200, r - 1}) EXPECT_EQ(Pixel(x, t), dark) << x;  // top edge
  EXPECT_EQ(Pixel(r, t), light);                                       // the right edge's top
  EXPECT_EQ(Pixel(0, b), dark);                                        // the left edge's bottom
  for (int x : {1, 200, r}) EXPECT_EQ(Pixel(x, b), light) << x;        // bottom edge
  EXPECT_EQ(InkIn(0, 0, kPageWidth, t), 0);
  EXPECT_EQ(InkIn(0, b + 1, kPageWidth, kPageHeight), 0);
}

// On a document background that is not white the light edges take the
// button highlight colour.
TEST_F(Rules, LightEdgesOnAColouredDocument) {
  root.Background = plat::clBtnFace;
  pageCanvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clGray);
  auto block = MakeRule({});
  LayOutAndPaint(*block);
  EXPECT_EQ(Pixel(100, kTop), Rgb(plat::clBtnShadow));
  EXPECT_EQ(Pixel(100, kTop + 1), Rgb(plat::clBtnHighlight));
  // The system window colour counts as white when it is white.
  root.Background = plat::clWindow;
  PaintAt(*block, 0);
  EXPECT_EQ(Pixel(100, kTop + 1), Rgb(plat::clSilver));
}

// WIDTH 50% with ALIGN right in 400 pixels: 200 wide, moved right by a
// left margin of 200; centred, the margin is half of that.
TEST_F(Rules, PercentWidthAndAlignment) {
  struct Case {
    const char* name;
    std::initializer_list<TAttrSpec> attrs;
    int width, marginLeft;
  };
  const Case cases[] = {
      {"right", {{syWidth, "WIDTH", "50%", 50}, {syAlign, "ALIGN", "right"}}, 200, 200},
      {"centre", {{syWidth, "WIDTH", "50%", 50}}, 200, 100},
      {"left", {{syWidth, "WIDTH", "50%", 50}, {syAlign, "ALIGN", "left"}}, 200, 0},
      {"pixels", {{syWidth, "WIDTH", "100", 100}, {syAlign, "ALIGN", "right"}}, 100, 300},
      {"150% ignored", {{syWidth, "WIDTH", "150%", 150}}, 400, 0},
      {"0 ignored", {{syWidth, "WIDTH", "0", 0}}, 400, 0},
      {"wider than the column", {{syWidth, "WIDTH", "900", 900}}, 400, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto block = MakeRule(c.attrs);
    LayoutAt(*block, 0, kPageWidth);
    EXPECT_EQ(block->ContentWidth, c.width);
    EXPECT_EQ(block->BoxValues[piMarginLeft], c.marginLeft);
    EXPECT_EQ(block->Rule->RuleLeft, c.marginLeft);
    EXPECT_EQ(block->Rule->RuleWidth, c.width);
  }
  // The picture of the right-aligned one.
  auto block = MakeRule({{syWidth, "WIDTH", "50%", 50}, {syAlign, "ALIGN", "right"}});
  LayOutAndPaint(*block);
  EXPECT_EQ(InkIn(0, kTop, 200, kTop + 2), 0);
  EXPECT_EQ(Pixel(200, kTop), Rgb(plat::clBtnShadow));
  EXPECT_EQ(Pixel(399, kTop + 1), Rgb(plat::clSilver));
}

// An absolutely positioned rule block is aligned left.
TEST_F(Rules, AbsoluteRuleIsAlignedLeft) {
  auto block = MakeRule({{syWidth, "WIDTH", "50%", 50}, {syAlign, "ALIGN", "right"}},
                        [](TProperties& p) { Styled(p, piPosition, "absolute"); });
  LayoutAt(*block, 0, kPageWidth);
  EXPECT_EQ(block->RuleAlign, kRuleLeft);
  EXPECT_EQ(block->BoxValues[piMarginLeft], 0);
}

// SIZE 5 with NOSHADE: a black outline five pixels high.
TEST_F(Rules, NoShadeIsABlackOutline) {
  auto block = MakeRule({{sySize, "SIZE", "5", 5}, {syNoShade, "NOSHADE", ""}});
  EXPECT_EQ(LayoutAt(*block, 0, kPageWidth), kTop + 5 + kTop);
  PaintAt(*block, 0);
  const int t = kTop, b = kTop + 4, r = kPageWidth - 1;
  EXPECT_TRUE(AllOf(0, t, kPageWidth, t + 1, plat::clBlack));
  EXPECT_TRUE(AllOf(0, b, kPageWidth, b + 1, plat::clBlack));
  EXPECT_TRUE(AllOf(0, t, 1, b + 1, plat::clBlack));
  EXPECT_TRUE(AllOf(r, t, r + 1, b + 1, plat::clBlack));
  EXPECT_EQ(InkIn(1, t + 1, r, b), 0);  // hollow
  EXPECT_EQ(InkIn(0, b + 1, kPageWidth, kPageHeight), 0);
}

// COLOR red: a filled red bar; a style sheet's "color" for the rule
// element wins over the attribute.
TEST_F(Rules, ColouredRuleIsAFilledBar) {
  auto red = MakeRule({{syColor, "COLOR", "red"}, {sySize, "SIZE", "4", 4}});
  LayOutAndPaint(*red);
  EXPECT_TRUE(AllOf(0, kTop, kPageWidth, kTop + 4, plat::clRed));
  EXPECT_EQ(InkIn(0, 0, kPageWidth, kTop) + InkIn(0, kTop + 4, kPageWidth, kPageHeight), 0);

  pageCanvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite);
  auto blue = MakeRule({{syColor, "COLOR", "red"}},
                       [](TProperties& p) { Styled(p, piColor, PropValue(int32_t{plat::clBlue})); });
  LayOutAndPaint(*blue);
  EXPECT_TRUE(AllOf(0, kTop, kPageWidth, kTop + 2, plat::clBlue));
}

// The block's height is the thickness; a height below 1 leaves the
// thickness the rule already has instead of making the rule vanish.
TEST_F(Rules, ThicknessFromTheBlockHeight) {
  struct Case {
    const char* name;
    PropValue height;
    int thickness;
  };
  const Case cases[] = {
      {"height 6px", PropValue("6px"), 6},
      {"height 0", PropValue(int32_t{0}), 4},
      {"height auto", PropValue("auto"), 4},
      {"height -3px", PropValue("-3px"), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto block = MakeRule({{sySize, "SIZE", "4", 4}, {syColor, "COLOR", "red"}},
                          [&](TProperties& p) { Styled(p, piHeight, c.height); });
    LayoutAt(*block, 0, kPageWidth);
    EXPECT_EQ(block->Rule->Thickness, c.thickness);
    EXPECT_EQ(block->Rule->NaturalHeight, c.thickness);
    pageCanvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite);
    PaintAt(*block, 0);
    EXPECT_TRUE(AllOf(0, kTop, kPageWidth, kTop + c.thickness, plat::clRed));
  }
}

// Beside a left float the rule starts right of it; a right float ends it.
TEST_F(Rules, RuleBesideFloats) {
  auto block = MakeRule({{syColor, "COLOR", "red"}});
  indents.Reset();
  indents.Init(0, kPageWidth);
  indents.Width = kPageWidth;
  {
    TCurrentBlockScope current(indents, this);
    TIndentBandScope band(indents, 0, kPageWidth, 0);
    indents.AddFloatBlock(0, 100, AlignLeft, 50);   // left float: its right edge at 100
    indents.AddFloatBlock(0, 60, AlignRight, 50);   // right float 60 wide: free space ends at 340
    int index = 0, maxWidth = 0;
    block->LayoutPass(pageCanvas(), 0, index, maxWidth, &indents, 0, 0, kPageWidth, 0, 0, 0);
    EXPECT_EQ(block->Rule->RuleLeft, 100);
    EXPECT_EQ(block->Rule->RuleWidth, 240);
    EXPECT_EQ(maxWidth, 240);  // the rule's width
  }
  PaintAt(*block, 0);
  EXPECT_EQ(InkIn(0, kTop, 100, kTop + 2), 0);
  EXPECT_TRUE(AllOf(100, kTop, 340, kTop + 2, plat::clRed));
  EXPECT_EQ(InkIn(340, kTop, kPageWidth, kTop + 2), 0);
}

// Floats that leave no room give an empty rule, never an inverted one.
TEST_F(Rules, NoRoomLeavesAnEmptyRule) {
  auto block = MakeRule({{syColor, "COLOR", "red"}});
  indents.Reset();
  indents.Init(0, kPageWidth);
  TCurrentBlockScope current(indents, this);
  TIndentBandScope band(indents, 0, kPageWidth, 0);
  indents.AddFloatBlock(0, 300, AlignLeft, 50);
  indents.AddFloatBlock(0, 200, AlignRight, 50);
  int index = 0, maxWidth = 0;
  block->LayoutPass(pageCanvas(), 0, index, maxWidth, &indents, 0, 0, kPageWidth, 0, 0, 0);
  EXPECT_EQ(block->Rule->RuleWidth, 0);
  PaintAt(*block, 0);
  EXPECT_EQ(InkIn(0, 0, kPageWidth, kPageHeight), 0);
}

// The rule moves with the x it is painted at, and with the scroll position.
TEST_F(Rules, PaintFollowsXAndScroll) {
  auto block = MakeRule({{syColor, "COLOR", "red"}, {syWidth, "WIDTH", "100", 100}, {syAlign, "ALIGN", "left"}});
  LayoutAt(*block, 0, 300);
  root.ScrollTop = 5;
  PaintAt(*block, 30);
  EXPECT_TRUE(AllOf(30, kTop - 5, 130, kTop - 3, plat::clRed));
  EXPECT_EQ(InkIn(0, 0, 30, kPageHeight) + InkIn(130, 0, kPageWidth, kPageHeight), 0);
  // Outside the clip rectangle nothing is painted.
  pageCanvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite);
  PaintAt(*block, 0, {0, 20, kPageWidth, kPageHeight});
  EXPECT_EQ(InkIn(0, 0, kPageWidth, kPageHeight), 0);
}

// Printing: a rule at or below the page's end waits for the next page;
// one above it is painted (light edges in silver) and marks the page as
// printed on. On a one-bit printer the rule is solid black.
TEST_F(Rules, PrintingPathWithThePageLimit) {
  auto block = MakeRule({});
  LayoutAt(*block, 0, kPageWidth);
  root.IsPrinting = true;
  root.Background = plat::clBtnFace;

  root.PageLimitY = kTop;  // the page ends where the rule begins
  root.NothingPrintedYet = true;
  PaintAt(*block, 0);
  EXPECT_EQ(InkIn(0, 0, kPageWidth, kPageHeight), 0);
  EXPECT_TRUE(root.NothingPrintedYet);

  root.PageLimitY = kTop + 1;
  PaintAt(*block, 0);
  EXPECT_FALSE(root.NothingPrintedYet);
  EXPECT_EQ(Pixel(100, kTop), Rgb(plat::clBtnShadow));
  EXPECT_EQ(Pixel(100, kTop + 1), Rgb(plat::clSilver));

  struct Case {
    const char* name;
    plat::TPrinterColors colors;
    plat::TColor top, bottom;
  };
  const Case cases[] = {
      {"colour printer", plat::TPrinterColors::Color, plat::clBtnShadow, plat::clSilver},
      {"one-bit printer", plat::TPrinterColors::Monochrome, plat::clBlack, plat::clBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::TPrinterCanvas printer(kPageWidth, 50, 600, c.colors);
    root.PageLimitY = 50;
    TCurrentBlockScope current(indents, this);
    block->PaintSection(printer.Canvas(), {0, 0, kPageWidth, 50}, &indents, 0, 0, 0);
    // On one bit a colour shows black unless it is light.
    auto seen = [&](plat::TColor col) {
      const uint32_t rgb = Rgb(col);
      return printer.IsMonochrome() ? (plat::MonoByteFor(rgb) ? 0xFFFFFFu : 0u) : rgb;
    };
    EXPECT_EQ(printer.Page().GetPixel(100, kTop), seen(c.top));
    EXPECT_EQ(printer.Page().GetPixel(100, kTop + 1), seen(c.bottom));
  }
}

// Copying the selection across a rule gives a line break.
TEST_F(Rules, SelectionCopyAddsALineBreak) {
  auto block = MakeRule({});
  SelTextCount count;
  block->Rule->CopySelection(count);
  EXPECT_EQ(count.Length, 2u);
}

// The copy for printing keeps the rule's looks and the block's alignment,
// and its block points at its own rule.
TEST_F(Rules, CopiesKeepTheRule) {
  auto block = MakeRule({{sySize, "SIZE", "7", 7}, {syColor, "COLOR", "red"}, {syNoShade, "NOSHADE", ""},
                         {syAlign, "ALIGN", "right"}, {syWidth, "WIDTH", "50%", 50}});
  TSectionList copyRoot(nullptr, nullptr);
  copyRoot.IsPrintCopy = true;
  auto base = block->CreateClone(&copyRoot);
  auto* copy = dynamic_cast<THRBlock*>(base.get());
  ASSERT_NE(copy, nullptr);
  // The copy belongs to the other document: no cell of this one is its parent.
  ASSERT_EQ(block->ParentCell, &column);
  EXPECT_EQ(copy->ParentCell, nullptr);
  EXPECT_EQ(copy->RuleAlign, kRuleRight);
  ASSERT_NE(copy->Rule, nullptr);
  EXPECT_NE(copy->Rule, block->Rule);
  EXPECT_EQ(copy->Rule->Thickness, 7);
  EXPECT_EQ(copy->Rule->RuleColor, plat::clRed);
  EXPECT_TRUE(copy->Rule->NoShade);
  EXPECT_EQ(copy->Rule->RuleAlign, kRuleRight);
  // A printing copy keeps the thickness it was given.
  int index = 0, maxWidth = 0;
  copy->LayoutPass(pageCanvas(), 0, index, maxWidth, nullptr, 0, 0, kPageWidth, 0, 0, 0);
  EXPECT_EQ(copy->Rule->Thickness, 7);
  EXPECT_EQ(copy->Rule->RuleWidth, 200);
  EXPECT_EQ(copy->Rule->RuleLeft, 200);
}

// "overflow: hidden" clips a rule's content only with a width above 20
// pixels, worked out again at every layout as for any block.
TEST_F(Rules, OverflowHiddenClipsOnlyWithAGivenWidth) {
  struct Case {
    const char* width;  // none: the rule fills the line
    bool clips;
  } cases[] = {{nullptr, false}, {"20px", false}, {"100px", true}};
  for (const Case& c : cases) {
    auto block = MakeRule({}, [&](TProperties& p) {
      p.StoreDeclarationByName("overflow", "hidden");
      if (c.width) p.StoreDeclarationByName("width", c.width);
    });
    ASSERT_TRUE(block->OverflowHidden);
    LayoutAt(*block, 0, kPageWidth);
    EXPECT_EQ(block->ClipContent, c.clips) << (c.width ? c.width : "none");
    EXPECT_EQ(block->Content->ClipContent, c.clips) << (c.width ? c.width : "none");
  }
}
