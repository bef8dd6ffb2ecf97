// The body block: its margins from the document's settings, its content
// at the full width, the background handed to the document, its title,
// and the body the reader starts every document with.
#include "reader/read_html.h"
#include "styles/colors.h"
#include "tests/layout/block_fixture.h"

namespace html::testing {
namespace {

using Body = BlockFixture;

TEST_F(Body, AnEmptyBodyIsItsMargins) {
  // The default sheet's margins: 10 at the sides, 5 above and below.
  TBodyBlock& body = AddBody({});
  EXPECT_EQ(LayoutRoot(300), 10);
  EXPECT_EQ(body.TopY, 5);
  EXPECT_EQ(body.ContentWidth, 280);
  EXPECT_EQ(docWidth, 300);
  // A window narrower than the margins: the document is as wide as they are.
  EXPECT_EQ(LayoutRoot(0), 10);
  EXPECT_EQ(docWidth, 20);
}

TEST_F(Body, ContentSitsInsideTheMarginsAndWidensTheDocument) {
  TBlock* first = nullptr;
  AddBody({}, [&](TBlockCell& c) {
    first = &AddBlock(c, "div", {{"height", "10px"}, {"background-color", "lime"}});
    AddBlock(c, "div", {{"width", "500px"}}, [&](TBlockCell& wide) { AddText(wide, u"x"); });
  });
  LayoutRoot(300);
  // The body's top margin (5) already separates the first block.
  EXPECT_EQ(first->ContentTop, 5);
  EXPECT_EQ(first->ContentWidth, 280);
  // 500 of content and the two side margins.
  EXPECT_EQ(docWidth, 520);
  PaintRoot();
  EXPECT_EQ(Extent(plat::clLime), (plat::TRect{10, 5, 290, 15}));
}

TEST_F(Body, AutoSideMarginsCountAsNone) {
  // body{margin:0 auto}: the text stays on the page.
  TSection* text = nullptr;
  TBodyBlock& body = AddBody(
      {{"margin-top", "0px"}, {"margin-bottom", "0px"}, {"margin-left", "auto"}, {"margin-right", "auto"}},
      [&](TBlockCell& c) { text = &AddText(c, u"text"); });
  LayoutRoot(300);
  EXPECT_EQ(body.BoxValues[piMarginLeft], 0);
  EXPECT_EQ(body.BoxValues[piMarginRight], 0);
  EXPECT_EQ(body.ContentWidth, 300);
  EXPECT_EQ(docWidth, 300);
  ASSERT_FALSE(text->Lines.empty());
  EXPECT_EQ(text->Lines[0].IndentX, 0);
  EXPECT_EQ(text->Lines[0].LineWidth, 300);
}

TEST_F(Body, BackgroundGoesToTheDocument) {
  stack.Item(0).SetIfNotStyled(piBackgroundColor, PropValue(int32_t{plat::clRed}));
  stack.Item(0).StoreDeclarationByName("background-image", "url(paper.png)");
  int changes = 0;
  root.BackgroundChanged = [&](TSectionList&) { ++changes; };
  TBodyBlock& body = AddBody({});
  EXPECT_EQ(root.Background, static_cast<plat::TColor>(plat::clRed | PaletteFlag()));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(root.BackgroundName, "paper.png");
  EXPECT_FALSE(body.BackImage);  // the body paints no background itself
  LayoutRoot(300);
  PaintRoot();
  EXPECT_EQ(CountColour(plat::clRed, 0, 0, 300, 200), 0);
}

TEST_F(Body, TitleStandsWhereTheContentHasNone) {
  TProbeSection* probe = nullptr;
  TBodyBlock& body = AddBody({}, [&](TBlockCell& c) {
    probe = &AddProbe(c, 10);
    probe->TitleText = "inner";
    AddProbe(c, 10);
  });
  body.Title = "page";
  LayoutRoot(300);
  std::string title;
  TFormControlObj* control = nullptr;
  std::unique_ptr<TUrlTarget> url;
  EXPECT_EQ(body.LinkAt(pageCanvas(), 50, title, control, url, 8), kHitTitle);
  EXPECT_EQ(title, "inner");
  EXPECT_EQ(body.LinkAt(pageCanvas(), 50, title, control, url, 18), kHitTitle);
  EXPECT_EQ(title, "page");
}

TEST_F(Body, CopiesAreBodies) {
  AddBody({}, [&](TBlockCell& c) { AddBlock(c, "div", {{"height", "10px"}}); });
  TSectionList copy(nullptr, nullptr);
  copy.IsPrintCopy = true;
  copy.CloneSectionsFrom(root);
  ASSERT_EQ(copy.Count(), 1);
  auto* body = dynamic_cast<TBodyBlock*>(copy.Section(0));
  ASSERT_NE(body, nullptr);
  int index = 0, width = 0;
  EXPECT_EQ(copy.LayoutCell(pageCanvas(), 0, index, width, 200, 200, 300), 5 + 10 + 5);
}

TEST_F(Body, TheReaderStartsWithABodyFromTheSettings) {
  struct Case {
    int marginWidth, marginHeight, width;
    int height, docWidth;
  } cases[] = {
      {10, 5, 0, 10, 20},
      {3, 7, 0, 14, 6},
      {10, 5, 300, 10, 300},
      {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    root.Reset();
    root.Defaults.MarginWidth = c.marginWidth;
    root.Defaults.MarginHeight = c.marginHeight;
    ParseDocument("<!-- nothing to lay out -->", root, {}, {}, {}, {});
    ASSERT_EQ(root.Count(), 1);
    EXPECT_NE(dynamic_cast<TBodyBlock*>(root.Section(0)), nullptr);
    EXPECT_EQ(LayoutRoot(c.width), c.height) << c.marginHeight;
    EXPECT_EQ(docWidth, c.docWidth) << c.marginWidth;
  }
  // With the document's own style list, its default rule gives the margins.
  settings.MarginHeight = 9;
  root.Reset();
  root.Styles->BuildDefaultSheet(settings);
  ParseDocument("", root, {}, {}, {}, {});
  EXPECT_EQ(LayoutRoot(300), 18);
}

}  // namespace
}  // namespace html::testing
