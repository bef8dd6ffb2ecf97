// Panels: the window they make and what their attributes give, the
// application's create and destroy events, the size from the given and the
// natural size (also when the natural size is 0), placing the window, and
// printing a printing copy with and without the application's picture.
#include "layout/panel_obj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "layout/section_list.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "support/attributes.h"
#include "tests/layout/text_fixture.h"

namespace html {
namespace {

// One attribute for a test panel: its symbol, its text, the number the scanner would read from
// that text, and the text's code page, which stays 0 unless a case sets it.
struct Attr {
  THtmlSymbol symbol;
  std::string value;
  int32_t number = 0;
  int32_t codePage = 0;
};

// Builds the attribute list that the panel constructor takes by value. Each attribute is moved
// into the list, which then owns it. Only the symbol, text, number and code page are set, and no
// attribute name is given.
TAttributeList Attributes(const std::vector<Attr>& attrs) {
  TAttributeList list;
  for (const Attr& a : attrs) {
    auto attr = std::make_unique<TAttribute>();
    attr->AttrSymbol = a.symbol;
    attr->StrValue = a.value;
    attr->NumValue = a.number;
    attr->CodePage = a.codePage;
    list.Add(std::move(attr));
  }
  return list;
}

// Compares pointers against the parent's controls. The tests use it to see whether a panel's
// window still exists under the paint panel or has been freed.
bool HasChild(const plat::TControl& parent, const plat::TControl* child) {
  const auto& kids = parent.Controls();
  return std::find(kids.begin(), kids.end(), child) != kids.end();
}

// Every panel made here belongs to root, whose paint panel becomes the parent of the panel's
// window. The 10 x 10 bitmap only supplies a canvas for sizing.
class PanelObjTest : public ::testing::Test {
 protected:
  // Character position 7 is passed so the tests can find it again in CharPos, and in a copy's
  // CharPos. With forObject set, the object path is taken, and the application's create event is
  // not raised.
  std::unique_ptr<TPanelObj> Make(const std::vector<Attr>& attrs, bool forObject = false) {
    return std::make_unique<TPanelObj>(&root, forObject, Attributes(attrs), 7);
  }
  // Sizes the panel in root, in a room of w by h pixels, using the scratch canvas.
  void Size(TPanelObj& p, int w, int h) { p.SizeObject(&root, canvas.Canvas(), nullptr, w, h); }

  // Declared before root: members are destroyed in reverse order, so the paint panel outlives the
  // document and the windows it parents.
  plat::TPanel paintPanel;
  TSectionList root{nullptr, &paintPanel};
  plat::TBitmap canvas{10, 10};
};

// With no attributes, the window is 30 x 20 at (-4000, -4000), so it stays out of sight until a
// paint places it. That window size is also the natural size, and the new object is listed in
// root.Panels.
TEST_F(PanelObjTest, AMadePanelIsAWhiteFramedWindowOutOfSight) {
  auto p = Make({});
  EXPECT_EQ(p->CharPos, 7);
  EXPECT_EQ(p->Document, &root);
  ASSERT_NE(p->Panel, nullptr);
  EXPECT_EQ(p->Panel->Parent(), &paintPanel);
  EXPECT_EQ(p->Panel->BoundsRect(), (plat::TRect{-4000, -4000, -3970, -3980}));
  EXPECT_EQ(p->Panel->Color(), plat::clWhite);
  EXPECT_EQ(p->Panel->BorderStyle(), plat::TBorderStyle::bsSingle);
  EXPECT_TRUE(p->Panel->PanelVisible);
  EXPECT_EQ(p->ObjectAlign, AlignBottom);
  EXPECT_EQ(p->SpecWidth, 0);
  EXPECT_EQ(p->SpecHeight, 0);
  EXPECT_EQ(p->NaturalWidth, 30);
  EXPECT_EQ(p->NaturalHeight, 20);
  EXPECT_EQ(p->BorderSize, 0);
  EXPECT_FALSE(p->IsPrintCopy);
  ASSERT_EQ(root.Panels.size(), 1u);
  EXPECT_EQ(root.Panels[0], p.get());
}

// Each case gives one or two attributes and the expected spec, window and spacing. A percent width
// is kept between 1 and 100, so 150% gives 100 and 0% gives 1. A percent height of 0% or 101% is
// dropped entirely. A fixed width or height also sets the window's side, while a percent leaves
// the window at 30 x 20. Left and right alignment give a default hspace of 3 unless hspace is
// given. In these cases, a negative hspace or vspace gives 40.
TEST_F(PanelObjTest, Attributes) {
  struct Case {
    const char* what;
    std::vector<Attr> attrs;
    int specWidth, specHeight;
    bool widthPercent, heightPercent;
    int windowWidth, windowHeight;
    AlignKind align;
    int hSpace, vSpace;
  } cases[] = {
      {"none", {}, 0, 0, false, false, 30, 20, AlignBottom, 0, 0},
      {"width", {{syWidth, "50", 50}}, 50, 0, false, false, 50, 20, AlignBottom, 0, 0},
      {"width %", {{syWidth, "50%", 50}}, 50, 0, true, false, 30, 20, AlignBottom, 0, 0},
      {"width above 100%", {{syWidth, "150%", 150}}, 100, 0, true, false, 30, 20, AlignBottom, 0, 0},
      {"width 0%", {{syWidth, "0%", 0}}, 1, 0, true, false, 30, 20, AlignBottom, 0, 0},
      {"negative width %", {{syWidth, "-20%", -20}}, 1, 0, true, false, 30, 20, AlignBottom, 0, 0},
      // A negative width counts as 1 (window and given width alike).
      {"negative width", {{syWidth, "-5", -5}}, 1, 0, false, false, 1, 20, AlignBottom, 0, 0},
      {"lowest width", {{syWidth, "-2147483648", INT_MIN}}, 1, 0, false, false, 1, 20, AlignBottom, 0, 0},
      {"huge width", {{syWidth, "2000000000", 2000000000}}, kMaxPanelSide, 0, false, false, kMaxPanelSide, 20,
       AlignBottom, 0, 0},
      {"height", {{syHeight, "40", 40}}, 0, 40, false, false, 30, 40, AlignBottom, 0, 0},
      {"height 0", {{syHeight, "0", 0}}, 0, 1, false, false, 30, 1, AlignBottom, 0, 0},
      {"negative height", {{syHeight, "-3", -3}}, 0, 1, false, false, 30, 1, AlignBottom, 0, 0},
      {"height %", {{syHeight, "50%", 50}}, 0, 50, false, true, 30, 20, AlignBottom, 0, 0},
      {"height 0% ignored", {{syHeight, "0%", 0}}, 0, 0, false, false, 30, 20, AlignBottom, 0, 0},
      {"height 101% ignored", {{syHeight, "101%", 101}}, 0, 0, false, false, 30, 20, AlignBottom, 0, 0},
      {"align top", {{syAlign, "top"}}, 0, 0, false, false, 30, 20, AlignTop, 0, 0},
      {"align middle", {{syAlign, "Middle"}}, 0, 0, false, false, 30, 20, AlignMiddle, 0, 0},
      {"align absmiddle", {{syAlign, "ABSMIDDLE"}}, 0, 0, false, false, 30, 20, AlignMiddle, 0, 0},
      {"align left", {{syAlign, "left"}}, 0, 0, false, false, 30, 20, AlignLeft, 3, 0},
      {"align right", {{syAlign, "RIGHT"}}, 0, 0, false, false, 30, 20, AlignRight, 3, 0},
      {"align other", {{syAlign, "center"}}, 0, 0, false, false, 30, 20, AlignBottom, 0, 0},
      {"left, hspace 0", {{syAlign, "left"}, {syHSpace, "0", 0}}, 0, 0, false, false, 30, 20, AlignLeft, 0, 0},
      {"hspace -60", {{syHSpace, "-60", -60}}, 0, 0, false, false, 30, 20, AlignBottom, 40, 0},
      {"hspace lowest", {{syHSpace, "", INT_MIN}}, 0, 0, false, false, 30, 20, AlignBottom, 40, 0},
      {"hspace 12", {{syHSpace, "12", 12}}, 0, 0, false, false, 30, 20, AlignBottom, 12, 0},
      {"vspace 7", {{syVSpace, "7", 7}}, 0, 0, false, false, 30, 20, AlignBottom, 0, 7},
      {"vspace -90", {{syVSpace, "-90", -90}}, 0, 0, false, false, 30, 20, AlignBottom, 0, 40},
  };
  // No create handler is set, so the natural size is the window's size. Both sides of each spacing
  // come from the same attribute.
  for (const Case& c : cases) {
    auto p = Make(c.attrs);
    EXPECT_EQ(p->SpecWidth, c.specWidth) << c.what;
    EXPECT_EQ(p->SpecHeight, c.specHeight) << c.what;
    EXPECT_EQ(p->WidthIsPercent, c.widthPercent) << c.what;
    EXPECT_EQ(p->HeightIsPercent, c.heightPercent) << c.what;
    EXPECT_EQ(p->Panel->Width(), c.windowWidth) << c.what;
    EXPECT_EQ(p->Panel->Height(), c.windowHeight) << c.what;
    EXPECT_EQ(p->NaturalWidth, c.windowWidth) << c.what;
    EXPECT_EQ(p->NaturalHeight, c.windowHeight) << c.what;
    EXPECT_EQ(p->ObjectAlign, c.align) << c.what;
    EXPECT_EQ(p->HSpaceLeft, c.hSpace) << c.what;
    EXPECT_EQ(p->HSpaceRight, c.hSpace) << c.what;
    EXPECT_EQ(p->VSpaceTop, c.vSpace) << c.what;
    EXPECT_EQ(p->VSpaceBottom, c.vSpace) << c.what;
  }
}

// Pairs of trailing CR LF are trimmed from the alternative text, and the title takes the same
// text. The wide text is decoded with the attribute's UTF-8 code page, so two bytes become one
// character.
TEST_F(PanelObjTest, TextsAndNames) {
  auto p = Make({{syName, "Clock_1"}, {sySrc, "clock.dat"}, {syType, "application/x-clock"},
                 {syAlt, "The clock \xC3\xA9\r\n\r\n", 0, CP_UTF8}});
  EXPECT_EQ(p->PanelName, "Clock_1");
  EXPECT_EQ(p->PanelSrc, "clock.dat");
  EXPECT_EQ(p->PanelType, "application/x-clock");
  EXPECT_EQ(p->Panel->Name, "Clock_1");
  EXPECT_EQ(p->AltText, "The clock \xC3\xA9");
  EXPECT_EQ(p->Title, "The clock \xC3\xA9");
  EXPECT_EQ(p->AltTextW, u"The clock \u00E9");

  // Names the platform refuses for a window are kept as the panel's name only.
  struct Case {
    const char* name;
    bool taken;
  } cases[] = {{"_x9", true}, {"9lives", false}, {"two words", false}, {"a-b", false}, {"", false},
               {"clock_1", false}};  // another window of the paint panel has it (letter case aside)
  // Each q is destroyed at the end of its iteration, so its name never blocks a later case. p is
  // still alive, though, so its window holds "Clock_1" and the last case is refused.
  for (const Case& c : cases) {
    auto q = Make({{syName, c.name}});
    EXPECT_EQ(q->PanelName, c.name);
    EXPECT_EQ(q->Panel->Name, c.taken ? c.name : "") << c.name;
  }
}

// The handler sets an 80 x 60 window and hides it. The object reads its natural size after the
// handler returns, so the natural size is 80 x 60 even though width 44 was given. The given width
// stays as SpecWidth.
TEST_F(PanelObjTest, OnPanelCreateLetsTheApplicationSizeTheWindowBeforeTheNaturalSizeIsTaken) {
  struct Call {
    TFolio* sender;
    std::string name, type, src;
    TFolioPanel* panel;
    bool listed;
  };
  std::vector<Call> calls;
  root.OnPanelCreate = [&](TFolio* sender, const std::string& name, const std::string& type,
                           const std::string& src, TFolioPanel& panel) {
    // listed records whether root already had a panel when the handler ran. It is false, which
    // shows the object is added to the list only after the event.
    calls.push_back({sender, name, type, src, &panel, !root.Panels.empty()});
    panel.SetBounds(panel.Left(), panel.Top(), 80, 60);
    panel.PanelVisible = false;
  };
  auto p = Make({{syName, "n"}, {syType, "t"}, {sySrc, "s"}, {syWidth, "44", 44}});
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].sender, root.Owner);
  EXPECT_EQ(calls[0].name, "n");
  EXPECT_EQ(calls[0].type, "t");
  EXPECT_EQ(calls[0].src, "s");
  EXPECT_EQ(calls[0].panel, p->Panel.get());
  EXPECT_FALSE(calls[0].listed);  // the object joins the root's panels afterwards
  EXPECT_EQ(p->NaturalWidth, 80);
  EXPECT_EQ(p->NaturalHeight, 60);
  EXPECT_FALSE(p->Panel->PanelVisible);
  EXPECT_EQ(p->SpecWidth, 44);

  // For an OBJECT the object reader raises its own event.
  auto o = Make({{syName, "o"}}, true);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(o->NaturalWidth, 30);
  EXPECT_EQ(root.Panels.size(), 2u);
}

// The handler's exception passes out of the constructor. The test then checks that neither a
// window under the paint panel nor an entry in root.Panels is left behind.
TEST_F(PanelObjTest, AFailingCreateHandlerLeavesNoWindowAndNoListEntry) {
  root.OnPanelCreate = [](TFolio*, const std::string&, const std::string&, const std::string&, TFolioPanel&) {
    throw std::runtime_error("no panel today");
  };
  EXPECT_THROW(Make({}), std::runtime_error);
  EXPECT_TRUE(root.Panels.empty());
  EXPECT_TRUE(paintPanel.Controls().empty());
}

// Three panels are made so that removing the middle one shows the others keep their order. The
// destroy handler is set only after they are made.
TEST_F(PanelObjTest, DestroyingRaisesOnPanelDestroyThenFreesTheWindowAndLeavesThePanels) {
  auto a = Make({});
  auto b = Make({});
  auto c = Make({});
  std::vector<std::string> log;
  TFolioPanel* windowB = b->Panel.get();
  root.OnPanelDestroy = [&](TFolio* sender, TFolioPanel& panel) {
    EXPECT_EQ(sender, root.Owner);
    log.push_back(&panel == windowB ? "b" : "other");
    // The window still exists while the application hears of it.
    EXPECT_TRUE(HasChild(paintPanel, &panel));
  };
  // Destroying b raises the event once, with b's window still a child. After that the window is
  // freed and only b's entry leaves root.Panels.
  b.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
  EXPECT_FALSE(HasChild(paintPanel, windowB));
  EXPECT_EQ(root.Panels, (std::vector<TPanelObj*>{a.get(), c.get()}));

  // A handler that fails cannot stop the panel from going.
  root.OnPanelDestroy = [](TFolio*, TFolioPanel&) { throw std::runtime_error("busy"); };
  TFolioPanel* windowA = a->Panel.get();
  a.reset();
  EXPECT_FALSE(HasChild(paintPanel, windowA));
  EXPECT_EQ(root.Panels, (std::vector<TPanelObj*>{c.get()}));
}

// Worked examples from the table. 50% of 300 is 150, and with no height the natural ratio gives
// 150 * 20 / 30 = 100. A percent height of 50% of 100 is 50, and the width follows as 50 * 30 / 20
// = 75. 33% of 101 is 33.33, which gives 33 and then 33 * 20 / 30 = 22.2, which gives 22. A
// negative room width gives 0 x 0. A natural side of 0 cannot scale the other side, and results
// past the limit stop at kMaxPanelSide.
TEST_F(PanelObjTest, Sizes) {
  struct Case {
    const char* what;
    std::vector<Attr> attrs;
    int naturalWidth, naturalHeight;  // the size the application leaves
    // The room given to SizeObject.
    int availWidth, availHeight;
    int width, height;
  } cases[] = {
      {"50% no height", {{syWidth, "50%", 50}}, 30, 20, 300, 0, 150, 100},
      {"50% and 25%", {{syWidth, "50%", 50}, {syHeight, "25%", 25}}, 30, 20, 300, 80, 150, 20},
      {"50% and 40", {{syWidth, "50%", 50}, {syHeight, "40", 40}}, 30, 20, 300, 0, 150, 40},
      {"height 50% only", {{syHeight, "50%", 50}}, 30, 20, 300, 100, 75, 50},
      {"height 50%, width 70", {{syHeight, "50%", 50}, {syWidth, "70", 70}}, 30, 20, 300, 100, 70, 50},
      {"both given", {{syWidth, "60", 60}, {syHeight, "45", 45}}, 30, 20, 300, 0, 60, 45},
      {"height only, rounded up", {{syHeight, "45", 45}}, 30, 20, 300, 0, 68, 45},  // 45 * 30 / 20 = 67.5
      {"width only", {{syWidth, "45", 45}}, 30, 20, 300, 0, 45, 30},
      {"neither", {}, 30, 20, 300, 0, 30, 20},
      {"33% rounded", {{syWidth, "33%", 33}}, 30, 20, 101, 0, 33, 22},  // 33.33, then 22.2
      {"percent of a negative width", {{syWidth, "50%", 50}}, 30, 20, -100, 0, 0, 0},
      // Natural size 0: nothing to scale by, the side keeps its natural size.
      {"no natural width, width %", {{syWidth, "50%", 50}}, 0, 20, 300, 0, 150, 20},
      {"no natural width, width", {{syWidth, "60", 60}}, 0, 20, 300, 0, 60, 20},
      {"no natural height, height %", {{syHeight, "50%", 50}}, 30, 0, 300, 100, 30, 50},
      {"no natural height, height", {{syHeight, "40", 40}}, 30, 0, 300, 0, 30, 40},
      {"no natural height, width", {{syWidth, "60", 60}}, 30, 0, 300, 0, 60, 0},
      {"no natural size", {}, 0, 0, 300, 0, 0, 0},
      // Products beyond 32 bits stop at the longest side.
      {"huge ratio", {{syWidth, "1000000", 1000000}}, 1, 1000000, 300, 0, 1000000, kMaxPanelSide},
      {"huge ratio, percent", {{syWidth, "100%", 100}}, 1, kMaxPanelSide, INT_MAX, 0, kMaxPanelSide, kMaxPanelSide},
  };
  // Each case has its own document so its create handler can set that case's natural size. p is
  // declared after doc, so it is destroyed before the document that lists it.
  for (const Case& c : cases) {
    TSectionList doc{nullptr, &paintPanel};
    doc.OnPanelCreate = [&](TFolio*, const std::string&, const std::string&, const std::string&, TFolioPanel& p) {
      p.SetBounds(p.Left(), p.Top(), c.naturalWidth, c.naturalHeight);
    };
    TPanelObj p(&doc, false, Attributes(c.attrs), 0);
    ASSERT_EQ(p.NaturalWidth, c.naturalWidth) << c.what;
    p.SizeObject(&doc, canvas.Canvas(), nullptr, c.availWidth, c.availHeight);
    EXPECT_EQ(p.OuterWidth, c.width) << c.what;
    EXPECT_EQ(p.OuterHeight, c.height) << c.what;
    EXPECT_EQ(p.BorderSize, 0) << c.what;
    // The window takes a size with both sides, and stays where it is.
    const bool takes = c.width > 0 && c.height > 0;
    EXPECT_EQ(p.Panel->Width(), takes ? c.width : c.naturalWidth) << c.what;
    EXPECT_EQ(p.Panel->Height(), takes ? c.height : c.naturalHeight) << c.what;
    EXPECT_EQ(p.Panel->Left(), -4000) << c.what;
  }
}

// A fixed width makes the window 60 wide, so the natural size is 60 x 20. After the first sizing,
// SizeKnown is set.
TEST_F(PanelObjTest, FixedSizesAreWorkedOutOncePercentagesAtEveryLayout) {
  // The given width is also the window's: the natural size is 60 x 20.
  auto fixed = Make({{syWidth, "60", 60}});
  Size(*fixed, 300, 0);
  EXPECT_TRUE(fixed->SizeKnown);
  EXPECT_EQ(fixed->OuterHeight, 20);
  // Changing the natural height to 90 would give 60 * 90 / 60 = 90 if the size were worked out
  // again. The unchanged 20 shows that the first result is kept.
  fixed->NaturalHeight = 90;  // would give another height if worked out again
  Size(*fixed, 500, 0);
  EXPECT_EQ(fixed->OuterHeight, 20);

  // A percent width is worked out at each call: 50% of 300 is 150, then 50% of 100 is 50. The
  // window follows the new width.
  auto percent = Make({{syWidth, "50%", 50}});
  Size(*percent, 300, 0);
  EXPECT_EQ(percent->OuterWidth, 150);
  Size(*percent, 100, 0);
  EXPECT_EQ(percent->OuterWidth, 50);
  EXPECT_EQ(percent->OuterHeight, 33);  // 50 * 20 / 30 = 33.3
  EXPECT_EQ(percent->Panel->Width(), 50);
}

// The edge case laid out as the reader places a panel: in a section, in a
// column of 300 pixels.
class PanelInSectionTest : public testing::TextFixture {};

// PlaceObject takes ownership and returns the placed object. Its CharPos becomes 2, the position
// after "ab", even though the constructor was given 0. Laying out in 300 pixels gives 150 x 100,
// because 150 * 20 / 30 = 100.
TEST_F(PanelInSectionTest, AHalfWidthPanelInA300PixelColumn) {
  auto s = Section(u"ab");
  auto* p = static_cast<TPanelObj*>(
      s->PlaceObject(std::make_unique<TPanelObj>(&root, false, Attributes({{syWidth, "50%", 50}}), 0), 0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->CharPos, 2);
  Layout(*s, 300);
  EXPECT_EQ(p->OuterWidth, 150);
  EXPECT_EQ(p->OuterHeight, 100);
  EXPECT_EQ(p->Panel->Width(), 150);
  EXPECT_EQ(p->Panel->Height(), 100);
}

// ---- placing and printing

constexpr plat::TColor kPaper = plat::RGB(0xF0, 0xF0, 0xF0);

// SetUp fills the 120 x 100 page with paper grey, so any pixel a test did not paint still reads as
// paper.
class PanelPlaceTest : public PanelObjTest {
 protected:
  void SetUp() override { page.Canvas().FillRect({0, 0, 120, 100}, kPaper); }
  // A panel of the source document, sized 40 x 30, and its printing copy.
  void MakePair(const std::vector<Attr>& attrs = {}) {
    std::vector<Attr> all = {{syWidth, "40", 40}, {syHeight, "30", 30}};
    all.insert(all.end(), attrs.begin(), attrs.end());
    source = Make(all);
    source->Panel->SetColor(plat::clYellow);
    Size(*source, 300, 0);
    copy = TPanelObj::CreateClone(&copyRoot, *source);
    copy->SizeObject(&copyRoot, page.Canvas(), nullptr, 300, 0);
  }
  uint32_t At(int x, int y) const { return page.GetPixel(x, y); }

  // copyPaintPanel is declared before copyRoot, and both before the objects. As a result, the copy
  // is destroyed before its document and paint panel, and the source before root, which belongs to
  // the base.
  plat::TPanel copyPaintPanel;
  TSectionList copyRoot{nullptr, &copyPaintPanel};
  std::unique_ptr<TPanelObj> source, copy;
  plat::TBitmap page{120, 100};
};

// Placing moves the window to the canvas position and records the draw position. The window's
// visibility follows PanelVisible each time. DrawY is in document coordinates: 25 + ScrollTop 200
// gives 225.
TEST_F(PanelPlaceTest, APaintMovesTheWindowAndShowsItByItsOwnVisibility) {
  auto p = Make({});
  root.ScrollTop = 200;
  p->PlacePanel(page.Canvas(), 15, 25);
  EXPECT_TRUE(p->Painted);
  EXPECT_EQ(p->Panel->BoundsRect(), (plat::TRect{15, 25, 45, 45}));
  EXPECT_TRUE(p->Panel->Visible());
  EXPECT_EQ(p->DrawX, 15);
  EXPECT_EQ(p->DrawY, 225);  // document y
  EXPECT_EQ(p->YPosition(), 225);
  p->Panel->PanelVisible = false;
  p->PlacePanel(page.Canvas(), 5, 6);
  EXPECT_EQ(p->Panel->Left(), 5);
  EXPECT_FALSE(p->Panel->Visible());
  // Nothing is drawn on the canvas: the window paints itself.
  EXPECT_EQ(At(20, 30), plat::ColorToRGB(kPaper));
}

// The print handler is set before MakePair, so the copy takes it from root.OnPanelPrint. The
// source's bounds (11, 12, 40 x 30 → 11, 12, 51, 42), its PanelVisible and its colour carry over
// to the copy's window. That window is parented under the copy's paint panel and is never shown.
TEST_F(PanelPlaceTest, TheCopyTakesTheSourcesWindowStateAndHandler) {
  int printed = 0;
  root.OnPanelPrint = [&](TFolio*, TFolioPanel&, plat::TBitmap&) { ++printed; };
  MakePair({{syAlign, "left"}, {syAlt, "x"}, {syHSpace, "4", 4}});
  source->Panel->SetBounds(11, 12, 40, 30);
  source->Panel->PanelVisible = false;
  auto c = TPanelObj::CreateClone(&copyRoot, *source);
  EXPECT_TRUE(c->IsPrintCopy);
  EXPECT_EQ(c->Document, nullptr);
  EXPECT_EQ(c->SourcePanel, source->Panel.get());
  EXPECT_EQ(c->Viewer, root.Owner);
  ASSERT_TRUE(c->PrintHandler);
  EXPECT_EQ(c->Panel->Parent(), &copyPaintPanel);
  EXPECT_EQ(c->Panel->BoundsRect(), (plat::TRect{11, 12, 51, 42}));
  EXPECT_FALSE(c->Panel->PanelVisible);
  EXPECT_EQ(c->Panel->Color(), plat::clYellow);
  EXPECT_FALSE(c->Panel->Visible());  // never shown
  EXPECT_EQ(c->ObjectAlign, AlignLeft);
  EXPECT_EQ(c->HSpaceLeft, 4);
  EXPECT_EQ(c->AltTextW, u"x");
  EXPECT_EQ(c->SpecWidth, 40);
  EXPECT_EQ(c->NaturalWidth, 40);
  EXPECT_EQ(c->CharPos, 7);
  EXPECT_EQ(c->OuterWidth, 40);
  // The copy is no panel of any document.
  EXPECT_TRUE(copyRoot.Panels.empty());
  EXPECT_EQ(root.Panels.size(), 1u);
  // The section list's copy makes the same copy through the objects' hook.
  TImageObjList list;
  list.Add(Make({{syWidth, "40", 40}}));
  TImageObjList copies = list.CreateClone(&copyRoot);
  ASSERT_EQ(copies.Count(), 1u);
  auto* viaHook = dynamic_cast<TPanelObj*>(copies[0]);
  ASSERT_NE(viaHook, nullptr);
  EXPECT_TRUE(viaHook->IsPrintCopy);
  EXPECT_EQ(viaHook->SourcePanel, static_cast<TPanelObj*>(list[0])->Panel.get());
  EXPECT_EQ(viaHook->SpecWidth, 40);
  // A copy's layout leaves its window alone.
  c->SizeObject(&copyRoot, page.Canvas(), nullptr, 300, 0);
  EXPECT_EQ(c->Panel->Width(), 40);
  EXPECT_EQ(printed, 0);
}

// Without a handler, the copy draws a one-pixel black frame around the 40 x 30 box at (10, 20) and
// fills the box with the window's yellow. It writes the alternative text inside a 5-pixel inset.
// Blue font and red brush are set first, so that restoring them can be checked afterwards.
TEST_F(PanelPlaceTest, PrintingWithoutAHandlerDrawsAFramedBoxWithTheText) {
  MakePair({{syAlt, "WW"}});
  ASSERT_FALSE(copy->PrintHandler);
  page.Canvas().Font().Color = plat::clBlue;
  page.Canvas().Brush().Color = plat::clRed;
  copy->PlacePanel(page.Canvas(), 10, 20);  // a printing copy prints instead of moving the window
  EXPECT_FALSE(copy->Panel->Visible());
  const uint32_t black = 0, yellow = plat::ColorToRGB(plat::clYellow), paper = plat::ColorToRGB(kPaper);
  // text counts pixels in the text area that are not yellow. wrong counts mismatches everywhere
  // else, and only the first three are reported.
  int text = 0, wrong = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 120; ++x) {
      const bool inBox = x >= 10 && x < 50 && y >= 20 && y < 50;
      const bool frame = inBox && (x == 10 || x == 49 || y == 20 || y == 49);
      const bool textArea = x >= 15 && x < 45 && y >= 25 && y < 45;
      const uint32_t got = At(x, y);
      if (textArea && got != yellow) {
        ++text;
        continue;
      }
      const uint32_t want = frame ? black : inBox ? yellow : paper;
      if (got != want && ++wrong <= 3) ADD_FAILURE() << x << "," << y << " " << std::hex << got;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(text, 0);  // the alternative text is written in the box
  // The canvas's font and brush are given back.
  EXPECT_EQ(page.Canvas().Font().Color, plat::clBlue);
  EXPECT_EQ(page.Canvas().Brush().Color, plat::clRed);
}

// The handler receives the source window and a bitmap of the printed size, 40 x 30. During the
// call, the window is resized to that size, and afterwards it is put back at (3, 4), 25 x 15. The
// picture is copied pixel for pixel: the blue corner lands at (10, 20).
TEST_F(PanelPlaceTest, PrintingWithAHandlerPrintsTheApplicationsPictureOfTheSourceWindow) {
  struct Seen {
    TFolio* sender = nullptr;
    TFolioPanel* panel = nullptr;
    int bitmapWidth = 0, bitmapHeight = 0, panelWidth = 0, panelHeight = 0;
  } seen;
  root.OnPanelPrint = [&](TFolio* sender, TFolioPanel& panel, plat::TBitmap& bitmap) {
    seen = {sender, &panel, bitmap.Width(), bitmap.Height(), panel.Width(), panel.Height()};
    bitmap.Canvas().FillRect({0, 0, bitmap.Width(), bitmap.Height()}, plat::clRed);
    bitmap.SetPixel(0, 0, plat::clBlue);
  };
  MakePair();
  source->Panel->SetBounds(3, 4, 25, 15);  // the window's own size differs from the printed one
  copy->PlacePanel(page.Canvas(), 10, 20);
  EXPECT_EQ(seen.sender, root.Owner);
  EXPECT_EQ(seen.panel, source->Panel.get());
  EXPECT_EQ(seen.bitmapWidth, 40);
  EXPECT_EQ(seen.bitmapHeight, 30);
  // Sized as printed while the application paints, then as it was.
  EXPECT_EQ(seen.panelWidth, 40);
  EXPECT_EQ(seen.panelHeight, 30);
  EXPECT_EQ(source->Panel->BoundsRect(), (plat::TRect{3, 4, 28, 19}));
  int wrong = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 120; ++x) {
      const bool inBox = x >= 10 && x < 50 && y >= 20 && y < 50;
      const plat::TColor want = x == 10 && y == 20 ? plat::clBlue : inBox ? plat::clRed : kPaper;
      if (At(x, y) != plat::ColorToRGB(want) && ++wrong <= 3) ADD_FAILURE() << x << "," << y;
    }
  EXPECT_EQ(wrong, 0);
}

// The handler's exception passes out of PrintPanel. The source window still gets its 25 x 15 size
// back, and nothing is drawn on the page.
TEST_F(PanelPlaceTest, AFailingPrintHandlerStillGivesTheWindowItsSizeBack) {
  root.OnPanelPrint = [](TFolio*, TFolioPanel& panel, plat::TBitmap&) {
    EXPECT_EQ(panel.Width(), 40);
    throw std::runtime_error("printer on fire");
  };
  MakePair();
  source->Panel->SetBounds(3, 4, 25, 15);
  EXPECT_THROW(copy->PrintPanel(page.Canvas(), 10, 20), std::runtime_error);
  EXPECT_EQ(source->Panel->BoundsRect(), (plat::TRect{3, 4, 28, 19}));
  EXPECT_EQ(At(20, 30), plat::ColorToRGB(kPaper));
}

// With PanelVisible false, nothing is printed, whether through the handler (it is never called) or
// through the framed box. The page stays paper throughout.
TEST_F(PanelPlaceTest, AHiddenPanelIsNotPrinted) {
  int printed = 0;
  root.OnPanelPrint = [&](TFolio*, TFolioPanel&, plat::TBitmap&) { ++printed; };
  MakePair();
  copy->Panel->PanelVisible = false;
  copy->PrintPanel(page.Canvas(), 10, 20);
  copy->PrintHandler = nullptr;
  copy->PrintPanel(page.Canvas(), 10, 20);
  EXPECT_EQ(printed, 0);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(At(x, y), plat::ColorToRGB(kPaper)) << x << "," << y;
}

}  // namespace
}  // namespace html
