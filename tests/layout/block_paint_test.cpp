// Block paint: the background over the padding box, the borders at the
// border box, clipped content, relative and absolute positions, hidden
// blocks, the z-order of children, background pictures and titles; all
// checked in the painted pixels, with the geometry worked out by hand.
#include "tests/layout/block_fixture.h"

namespace html::testing {
namespace {

using BlockPaint = BlockFixture;

bool SameRect(const plat::TRect& a, const plat::TRect& b) { return a == b; }
std::string Show(const plat::TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}
#define EXPECT_RECT(actual, l, t, r, b) \
  EXPECT_TRUE(SameRect((actual), plat::TRect{l, t, r, b})) << Show(actual)

TEST_F(BlockPaint, BackgroundFillsThePaddingBoxAndBordersTheBorderBox) {
  AddBlock(root, "div",
           {{"margin-top", "5px"},
            {"margin-left", "5px"},
            {"border-style", "solid"},
            {"border-top-width", "3px"},
            {"border-right-width", "3px"},
            {"border-bottom-width", "3px"},
            {"border-left-width", "3px"},
            {"border-color", "black"},
            {"padding-top", "4px"},
            {"padding-right", "4px"},
            {"padding-bottom", "4px"},
            {"padding-left", "4px"},
            {"width", "20px"},
            {"height", "10px"},
            {"background-color", "lime"}});
  LayoutRoot();
  PaintRoot();
  // Border box from (5, 5): 3 + 4 + 20 + 4 + 3 wide, 3 + 4 + 10 + 4 + 3 high.
  EXPECT_RECT(Extent(plat::clLime), 8, 8, 36, 26);
  EXPECT_EQ(CountColour(plat::clLime, 0, 0, 300, 200), 28 * 18);
  EXPECT_RECT(Extent(plat::clBlack), 5, 5, 39, 29);
  EXPECT_EQ(CountColour(plat::clBlack, 0, 0, 300, 200), 34 * 24 - 28 * 18);
  EXPECT_EQ(Pixel(4, 10), Rgb(plat::clWhite));
  EXPECT_EQ(Pixel(39, 10), Rgb(plat::clWhite));
  EXPECT_EQ(Pixel(10, 29), Rgb(plat::clWhite));
  EXPECT_EQ(Pixel(7, 10), Rgb(plat::clBlack));
  EXPECT_EQ(Pixel(8, 10), Rgb(plat::clLime));
}

TEST_F(BlockPaint, EachSideHasItsWidthAndColour) {
  AddBlock(root, "div",
           {{"border-style", "solid"},
            {"border-top-width", "1px"},
            {"border-right-width", "2px"},
            {"border-bottom-width", "3px"},
            {"border-left-width", "4px"},
            {"border-top-color", "red"},
            {"border-right-color", "lime"},
            {"border-bottom-color", "blue"},
            {"border-left-color", "yellow"},
            {"width", "20px"},
            {"height", "10px"}});
  LayoutRoot();
  PaintRoot();
  // Border box (0, 0)-(26, 14); inside it (4, 1)-(24, 11) stays white.
  EXPECT_EQ(Pixel(13, 0), Rgb(plat::clRed));
  EXPECT_EQ(Pixel(13, 1), Rgb(plat::clWhite));
  for (int x : {24, 25}) EXPECT_EQ(Pixel(x, 7), Rgb(plat::clLime)) << x;
  EXPECT_EQ(Pixel(26, 7), Rgb(plat::clWhite));
  for (int y : {11, 12, 13}) EXPECT_EQ(Pixel(13, y), Rgb(plat::clBlue)) << y;
  EXPECT_EQ(Pixel(13, 14), Rgb(plat::clWhite));
  for (int x : {0, 1, 2, 3}) EXPECT_EQ(Pixel(x, 7), Rgb(plat::clYellow)) << x;
  EXPECT_EQ(CountColour(plat::clWhite, 4, 1, 24, 11), 20 * 10);
}

TEST_F(BlockPaint, OverflowHiddenClipsTheContentAboveTwentyPixels) {
  struct Case {
    const char* width;
    int right;  // of the red child as painted
  } cases[] = {{"20px", 40}, {"21px", 21}};
  for (const Case& c : cases) {
    root.Reset();
    AddBlock(root, "div", {{"overflow", "hidden"}, {"width", c.width}, {"height", "10px"}}, [&](TBlockCell& cell) {
      AddBlock(cell, "div", {{"width", "40px"}, {"height", "20px"}, {"background-color", "red"}});
    });
    LayoutRoot();
    PaintRoot();
    // A clipping block is as tall as its height; the other one grows.
    EXPECT_RECT(Extent(plat::clRed), 0, 0, c.right, c.right == 21 ? 10 : 20);
  }
}

TEST_F(BlockPaint, HugeMarginsAndPaddingsClipWithoutOverflow) {
  // A clipping block whose content box lies at the end of the coordinate
  // range: the clip is worked out in 64 bits and clamped (the sanitizer
  // build checks the sums). Its content is never on the page.
  struct Case {
    int32_t marginLeft, paddingLeft;
    plat::TRect lime;  // the padding box on the page
  } cases[] = {
      {10, INT32_MAX, {10, 0, 300, 10}},
      {INT32_MAX, 10, {}},
      {INT32_MAX, INT32_MAX, {}},
  };
  for (const Case& c : cases) {
    root.Reset();
    TProperties& p =
        OpenWith("div", {{"overflow", "hidden"}, {"width", "100px"}, {"height", "10px"}, {"background-color", "lime"}});
    p.SetIfNotStyled(piMarginLeft, PropValue(c.marginLeft));
    p.SetIfNotStyled(piPaddingLeft, PropValue(c.paddingLeft));
    auto block = std::make_unique<TBlock>(&root, nullptr, &root, p);
    AddBlock(*block->Content, "div", {{"width", "40px"}, {"height", "20px"}, {"background-color", "red"}});
    Close();
    root.AddSection(std::move(block), 0);
    LayoutRoot();
    PaintRoot();
    EXPECT_EQ(Extent(plat::clLime), c.lime) << c.marginLeft << " " << c.paddingLeft;
    EXPECT_EQ(Extent(plat::clRed), plat::TRect{}) << c.marginLeft << " " << c.paddingLeft;
  }
}

TEST_F(BlockPaint, ClippingFollowsTheWidthOfTheLastLayout) {
  AddBlock(root, "div", {{"overflow", "hidden"}, {"width", "10%"}}, [&](TBlockCell& cell) {
    AddBlock(cell, "div", {{"width", "60px"}, {"height", "10px"}, {"background-color", "red"}});
  });
  LayoutRoot(100);  // 10 pixels: too narrow to clip
  LayoutRoot(400);  // 40 pixels: clips
  PaintRoot();
  EXPECT_RECT(Extent(plat::clRed), 0, 0, 40, 10);
}

TEST_F(BlockPaint, RelativeOffsetMovesThePaintNotTheFlow) {
  AddBlock(root, "div",
           {{"position", "relative"},
            {"top", "5px"},
            {"left", "7px"},
            {"width", "30px"},
            {"height", "10px"},
            {"background-color", "red"}});
  AddBlock(root, "div", {{"height", "10px"}, {"background-color", "lime"}});
  LayoutRoot();
  PaintRoot();
  // Red at (7, 5)-(37, 15), its lower half under the next block at 10-20.
  EXPECT_RECT(Extent(plat::clRed), 7, 5, 37, 10);
  EXPECT_RECT(Extent(plat::clLime), 0, 10, 300, 20);
}

TEST_F(BlockPaint, AnAbsoluteChildOfARelativeBlockPaintsWhereItWasLaidOut) {
  // The relative block clears a float 30 high (its clear shift), moves
  // down 4 and has a padding of 3: its content box starts at 30 + 4 + 3 =
  // 37, at x 3; the child sits 6 below and 8 right of that.
  TBlock* child = nullptr;
  AddBlock(root, "div", {{"float", "left"}, {"width", "50px"}, {"height", "30px"}, {"background-color", "yellow"}});
  AddBlock(root, "div",
           {{"position", "relative"},
            {"clear", "left"},
            {"top", "4px"},
            {"padding-top", "3px"},
            {"padding-right", "3px"},
            {"padding-bottom", "3px"},
            {"padding-left", "3px"}},
           [&](TBlockCell& c) {
             child = &AddBlock(c, "div",
                               {{"position", "absolute"},
                                {"top", "6px"},
                                {"left", "8px"},
                                {"width", "10px"},
                                {"height", "10px"},
                                {"background-color", "blue"}});
           });
  LayoutRoot();
  EXPECT_EQ(child->DrawTop, 43);
  EXPECT_EQ(child->ContentBottom, 53);
  PaintRoot();
  EXPECT_RECT(Extent(plat::clBlue), 11, 43, 21, 53);
  EXPECT_RECT(Extent(plat::clYellow), 0, 0, 50, 30);
}

TEST_F(BlockPaint, AbsoluteBlocksSitAtTheirContainingBox) {
  AddBlock(root, "div", {{"width", "200px"}, {"margin-left", "20px"}, {"margin-top", "8px"}}, [&](TBlockCell& c) {
    AddBlock(c, "div",
             {{"position", "absolute"},
              {"right", "10px"},
              {"top", "5px"},
              {"width", "50px"},
              {"height", "10px"},
              {"padding-left", "5px"},
              {"padding-right", "5px"},
              {"background-color", "red"}});
  });
  LayoutRoot();
  PaintRoot();
  // A static container hands on the document's reference point (0, 0):
  // left = 200 - 10 - 50 - 5 - 5 = 130 of it, top 5.
  EXPECT_RECT(Extent(plat::clRed), 130, 5, 190, 15);
}

TEST_F(BlockPaint, HiddenBlocksPaintNothingButKeepTheirPlace) {
  AddBlock(root, "div", {{"visibility", "hidden"}, {"height", "20px"}, {"background-color", "red"}},
           [&](TBlockCell& c) {
             AddBlock(c, "div", {{"visibility", "visible"}, {"height", "10px"}, {"background-color", "lime"}});
           });
  AddBlock(root, "div", {{"display", "none"}, {"height", "10px"}, {"background-color", "yellow"}});
  AddBlock(root, "div", {{"height", "10px"}, {"background-color", "blue"}});
  LayoutRoot();
  PaintRoot();
  EXPECT_EQ(CountColour(plat::clRed, 0, 0, 300, 200), 0);
  EXPECT_EQ(CountColour(plat::clLime, 0, 0, 300, 200), 0);
  EXPECT_EQ(CountColour(plat::clYellow, 0, 0, 300, 200), 0);
  EXPECT_RECT(Extent(plat::clBlue), 0, 20, 300, 30);
}

TEST_F(BlockPaint, NegativeZPaintsUnderTheFlowAndPositiveOver) {
  AddBlock(root, "div", {}, [&](TBlockCell& c) {
    AddBlock(c, "div", {{"height", "40px"}, {"background-color", "lime"}});
    auto square = [&](const char* z, const char* at, const char* colour) {
      AddBlock(c, "div",
               {{"position", "absolute"},
                {"z-index", z},
                {"top", at},
                {"left", at},
                {"width", "20px"},
                {"height", "20px"},
                {"background-color", colour}});
    };
    square("-1", "0px", "red");      // under the flow
    square("2", "10px", "blue");     // over everything
    square("1", "15px", "yellow");   // over the flow, under blue though later
  });
  LayoutRoot();
  PaintRoot();
  EXPECT_EQ(CountColour(plat::clRed, 0, 0, 300, 200), 0);
  EXPECT_EQ(Pixel(5, 5), Rgb(plat::clLime));
  EXPECT_EQ(Pixel(12, 12), Rgb(plat::clBlue));
  EXPECT_EQ(Pixel(20, 20), Rgb(plat::clBlue));
  EXPECT_EQ(Pixel(32, 32), Rgb(plat::clYellow));
  EXPECT_EQ(Pixel(50, 5), Rgb(plat::clLime));
}

TEST_F(BlockPaint, ABackgroundPictureIsTiledOverThePaddingBox) {
  TBlock& b = AddBlock(root, "div",
                       {{"background-image", "url(dots.png)"},
                        {"margin-left", "3px"},
                        {"padding-left", "2px"},
                        {"width", "6px"},
                        {"height", "4px"}});
  ASSERT_TRUE(b.BackImage);
  auto picture = std::make_unique<plat::TBitmap>(2, 2);
  picture->SetPixel(0, 0, plat::clRed);
  picture->SetPixel(1, 0, plat::clLime);
  picture->SetPixel(0, 1, plat::clBlue);
  picture->SetPixel(1, 1, plat::clYellow);
  b.BackImage->SetPicture(std::move(picture));
  LayoutRoot();
  EXPECT_TRUE(b.TilePending);
  PaintRoot();
  EXPECT_FALSE(b.TilePending);
  // The padding box (3, 0)-(11, 4) repeats the picture from its corner.
  const plat::TColor pattern[2][2] = {{plat::clRed, plat::clLime}, {plat::clBlue, plat::clYellow}};
  for (int y = 0; y < 4; ++y)
    for (int x = 3; x < 11; ++x) EXPECT_EQ(Pixel(x, y), Rgb(pattern[y % 2][(x - 3) % 2])) << x << "," << y;
  EXPECT_EQ(Pixel(2, 0), Rgb(plat::clWhite));
  EXPECT_EQ(Pixel(11, 0), Rgb(plat::clWhite));
  EXPECT_EQ(Pixel(3, 4), Rgb(plat::clWhite));

  // A picture that could not be had is dropped at the next layout.
  b.BackImage->SetFailed();
  LayoutRoot();
  EXPECT_FALSE(b.BackImage);
  PaintRoot();
  EXPECT_EQ(CountColour(plat::clWhite, 0, 0, 300, 200), 300 * 200);
}

TEST_F(BlockPaint, TheContentsTitleComesBeforeTheBlocks) {
  TProbeSection* inner = nullptr;
  TBlock& b = AddBlock(root, "div", {{"height", "30px"}}, [&](TBlockCell& c) {
    inner = &AddProbe(c, 10);
    inner->TitleText = "inner";
  });
  b.Title = "outer";
  LayoutRoot();
  PaintRoot();
  std::string title;
  TFormControlObj* control = nullptr;
  std::unique_ptr<TUrlTarget> url;
  EXPECT_EQ(root.CellLinkAt(pageCanvas(), 5, title, control, url, 5), kHitTitle);
  EXPECT_EQ(title, "inner");
  EXPECT_EQ(root.CellLinkAt(pageCanvas(), 5, title, control, url, 20), kHitTitle);
  EXPECT_EQ(title, "outer");
  // Canvas coordinates: the document scrolled by 10 moves the block up.
  root.ScrollTop = 10;
  PaintRoot();
  EXPECT_EQ(root.CellLinkAt(pageCanvas(), 5, title, control, url, 35), 0);
  EXPECT_EQ(root.CellLinkAt(pageCanvas(), 5, title, control, url, 25), kHitTitle);
  EXPECT_EQ(title, "outer");
}

}  // namespace
}  // namespace html::testing
