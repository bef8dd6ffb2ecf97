// Painting what stands in a line besides text: form controls (their place
// for each alignment, their focus frames, a radio button's background, the
// printed form in a printing copy), inline images with their pictures,
// floating images handed to the document's draw list, the clip of
// preformatted text, and the focus frame of a focused link. Expected
// places come from the line's heights and the fonts' measured widths.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/image_obj.h"
#include "platform/controls.h"
#include "tests/layout/text_paint_fixture.h"

using namespace html;
using html::testing::CountColor;
using html::testing::Ink;
using html::testing::InkIn;
using html::testing::kWhitePixel;
using html::testing::PaintFixture;
using html::testing::SamePicture;

namespace {

constexpr plat::TColor kPictureColor = static_cast<plat::TColor>(0xFF0000);  // blue
constexpr uint32_t kPicturePixel = 0xFF0000;

// A form control of a chosen kind with a platform control of its own,
// which keeps the bounds and visibility the painter gives it.
class TStubControl : public TFormControlObj {
 public:
  TStubControl(TControlKind kind, int w, int h, AlignKind align, TCellBasic* cell = nullptr)
      : kind_(kind), cell_(cell) {
    ControlWidth = w;
    ControlHeight = h;
    ObjectAlign = align;
    control_.SetBounds(0, 0, w, h);
    control_.Hide();
    control_.SetColor(plat::clWindow);
  }
  TControlKind ControlKind() const override { return kind_; }
  TCellBasic* BackgroundCell() const override { return cell_; }
  plat::TControl* TheControl() const override { return &control_; }
  void DrawPrinted(plat::TCanvas&, int x, int y) override { printedAt.push_back({x, y}); }

  std::vector<plat::TPoint> printedAt;

 private:
  TControlKind kind_;
  TCellBasic* cell_;
  mutable plat::TControl control_;
};

// A cell that only answers its background colour.
class TColorCell : public TCellBasic {
 public:
  TColorCell(bool has, plat::TColor color) : TCellBasic(nullptr) {
    HasBackColor = has;
    BackColor = color;
  }
};

// Sets the screen's pixels per inch for a scope.
class TScreenPpiScope {
 public:
  explicit TScreenPpiScope(int ppi) : saved_(plat::Screen().PixelsPerInch) { plat::Screen().PixelsPerInch = ppi; }
  ~TScreenPpiScope() { plat::Screen().PixelsPerInch = saved_; }
  TScreenPpiScope(const TScreenPpiScope&) = delete;
  TScreenPpiScope& operator=(const TScreenPpiScope&) = delete;

 private:
  int saved_;
};

// A picture of one colour.
std::unique_ptr<plat::TBitmap> Picture(int w, int h) {
  auto b = std::make_unique<plat::TBitmap>(w, h);
  b->Canvas().FillRect({0, 0, w, h}, kPictureColor);
  return b;
}

}  // namespace

class LineObjects : public PaintFixture {
 protected:
  // "ab", the object's character, "cd": laid out in a column of 300 at y 6.
  std::unique_ptr<TSection> WithControl(TFormControlObj* control) {
    auto s = std::make_unique<TSection>(&root, false, nullptr, stack.Top(), nullptr);
    Append(*s, u"ab", 0);
    s->PlaceControl(control, 2, false);
    Append(*s, u"cd", 3);
    s->FinishSection(5);
    Layout(*s, 300, 6);
    return s;
  }
  std::unique_ptr<TSection> WithImage(std::unique_ptr<TFloatingObj> image, const std::u16string& before) {
    auto s = std::make_unique<TSection>(&root, false, nullptr, stack.Top(), nullptr);
    const int n = static_cast<int>(before.size());
    Append(*s, before, 0);
    s->PlaceObject(std::move(image), n);
    Append(*s, u"cd", n + 1);
    s->FinishSection(n + 3);
    Layout(*s, 300, 6);
    return s;
  }
  // The line's text bottom (document y).
  static int64_t TextBottom(const TSection& s) {
    const LineRec& l = s.Lines[0];
    return LineTop(s, 0) + l.GapAbove + l.LineFontHeight;
  }
};

TEST_F(LineObjects, ControlsStandWhereTheirAlignmentPutsThem) {
  struct Case {
    const char* name;
    TControlKind kind;
    AlignKind align;
    int lower;  // radio buttons 2 pixels lower, check boxes 1
  };
  const Case cases[] = {
      {"top", TControlKind::Other, AlignTop, 0},
      {"middle", TControlKind::Other, AlignMiddle, 0},
      {"baseline", TControlKind::Other, AlignBaseline, 0},
      {"bottom", TControlKind::Other, AlignBottom, 0},
      {"radio, top", TControlKind::RadioButton, AlignTop, 2},
      {"radio, bottom", TControlKind::RadioButton, AlignBottom, 2},
      {"check box, middle", TControlKind::CheckBox, AlignMiddle, 1},
      {"check box, baseline", TControlKind::CheckBox, AlignBaseline, 1},
  };
  const int cellX = 11, scroll = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStubControl control(c.kind, 13, 24, c.align);
    control.HSpaceLeft = 4;
    control.VSpaceTop = 2;
    control.VSpaceBottom = 5;
    auto s = WithControl(&control);
    ASSERT_EQ(s->Lines.size(), 1u);
    const LineRec& l = s->Lines[0];
    const int64_t y = TextBottom(*s), h = 24;
    int64_t top = 0;
    switch (c.align) {
      case AlignTop: top = y - l.LineFontHeight + 2; break;
      case AlignMiddle: top = y - (l.LineFontHeight + h) / 2; break;
      case AlignBaseline: top = y - h - 5 - l.LineDescent; break;
      default: top = y - h - 5; break;
    }
    top += c.lower - scroll;
    const int left = cellX + RunWidth(*s->Fonts[0], u"ab") + 4;

    root.ScrollTop = scroll;
    Paint(*s, 200, 80, cellX);
    root.ScrollTop = 0;
    const plat::TControl& shown = *control.TheControl();
    EXPECT_EQ(shown.BoundsRect(), (plat::TRect{left, static_cast<int>(top), left + 13, static_cast<int>(top) + 24}));
    EXPECT_TRUE(shown.Visible());
    EXPECT_TRUE(control.Painted);
    EXPECT_TRUE(control.printedAt.empty());
  }
}

TEST_F(LineObjects, FocusedRadioButtonsAndCheckBoxesAreFramed) {
  struct Case {
    const char* name;
    TControlKind kind;
    bool focused;
    int ppi;
    plat::TRect frame;  // relative to the control's top-left corner; empty: no frame
  };
  const Case cases[] = {
      {"radio button", TControlKind::RadioButton, true, 96, {-3, -2, 16, 16}},
      {"radio button, more than 100 ppi", TControlKind::RadioButton, true, 120, {-2, -2, 18, 18}},
      {"radio button at 100 ppi", TControlKind::RadioButton, true, 100, {-3, -2, 16, 16}},
      {"check box", TControlKind::CheckBox, true, 96, {-3, -3, 16, 16}},
      {"check box, more than 100 ppi", TControlKind::CheckBox, true, 120, {-3, -3, 16, 16}},
      {"unfocused radio button", TControlKind::RadioButton, false, 96, {}},
      {"another focused control", TControlKind::Other, true, 96, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TScreenPpiScope ppi(c.ppi);
    TStubControl control(c.kind, 13, 13, AlignBottom);
    control.Focused = c.focused;
    // The control alone on its line: the text of the section is only its
    // character, so the frame is all the canvas shows.
    auto s = std::make_unique<TSection>(&root, false, nullptr, stack.Top(), nullptr);
    s->PlaceControl(&control, 0, false);
    s->FinishSection(1);
    Layout(*s, 300, 20);
    plat::TBitmap painted = Paint(*s, 100, 80, 30);
    const plat::TRect at = control.TheControl()->BoundsRect();
    // Bottom alignment: the line's text bottom less the height; radio buttons 2 lower, check boxes 1.
    const int lower = c.kind == TControlKind::RadioButton ? 2 : c.kind == TControlKind::CheckBox ? 1 : 0;
    ASSERT_EQ(at.Top, TextBottom(*s) - 13 + lower);
    ASSERT_EQ(at.Left, 30);
    plat::TBitmap expected(100, 80);
    if (!c.frame.IsEmpty()) expected.Canvas().DrawFocusRect(c.frame.Offset(at.Left, at.Top));
    EXPECT_TRUE(SamePicture(painted, expected));
    if (!c.frame.IsEmpty()) {
      EXPECT_FALSE(Ink(painted).IsEmpty());
    }
  }
}

TEST_F(LineObjects, RadioButtonsShowTheirCellsBackground) {
  const plat::TColor red = static_cast<plat::TColor>(0x0000FF), docColor = static_cast<plat::TColor>(0x336699);
  TColorCell colored(true, red), plain(false, red);
  struct Case {
    const char* name;
    TControlKind kind;
    TCellBasic* cell;
    plat::TColor expected;
  };
  const Case cases[] = {
      {"the owner cell's colour", TControlKind::RadioButton, &colored, red},
      {"a cell without one: the document's", TControlKind::RadioButton, &plain, docColor},
      {"no cell: the document's", TControlKind::RadioButton, nullptr, docColor},
      {"a check box keeps its own", TControlKind::CheckBox, &colored, plat::clWindow},
  };
  root.Background = docColor;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStubControl control(c.kind, 13, 13, AlignBottom, c.cell);
    auto s = WithControl(&control);
    Paint(*s, 200, 60);
    EXPECT_EQ(control.TheControl()->Color(), c.expected);
  }
}

TEST_F(LineObjects, APrintingCopyPaintsTheControlsPrintedForm) {
  TStubControl control(TControlKind::CheckBox, 13, 13, AlignBottom);
  control.Focused = true;
  control.HSpaceLeft = 2;
  auto s = WithControl(&control);
  root.IsPrintCopy = true;
  plat::TBitmap painted = Paint(*s, 200, 60, 5);
  root.IsPrintCopy = false;
  const int left = 5 + RunWidth(*s->Fonts[0], u"ab") + 2;
  const int top = static_cast<int>(TextBottom(*s)) - 13 + 1;
  ASSERT_EQ(control.printedAt.size(), 1u);
  EXPECT_EQ(control.printedAt[0], (plat::TPoint{left, top}));
  EXPECT_FALSE(control.TheControl()->Visible()) << "the window is neither moved nor shown";
  EXPECT_EQ(control.TheControl()->BoundsRect(), (plat::TRect{0, 0, 13, 13}));
  EXPECT_TRUE(control.Painted);
  // No focus frame around the printed form (its top row would cross the
  // control's columns, which the text leaves blank).
  EXPECT_EQ(CountColor(painted, {left, top - 3, left + 13, top + 16}, kWhitePixel), 13 * 19);
}

TEST_F(LineObjects, InlineImagesArePaintedAtTheirPlaceInTheLine) {
  struct Case {
    const char* name;
    AlignKind align;
  };
  const Case cases[] = {
      {"bottom", AlignBottom}, {"baseline", AlignBaseline}, {"top", AlignTop}, {"middle", AlignMiddle}};
  const int cellX = 9, w = 7, h = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = std::make_unique<TImageObj>(&root, "p.png");
    image->SetPicture(Picture(w, h));
    image->ObjectAlign = c.align;
    image->HSpaceLeft = 3;
    image->HSpaceRight = 2;
    image->VSpaceTop = 1;
    image->VSpaceBottom = 2;
    TImageObj* img = image.get();
    auto s = WithImage(std::move(image), u"ab");
    ASSERT_EQ(s->Lines.size(), 1u);
    ASSERT_EQ(img->OuterWidth, w);
    const LineRec& l = s->Lines[0];
    const int64_t y = TextBottom(*s), baseline = y - l.LineDescent;
    const TFontObj& run = *s->Fonts[0];
    const plat::TTextMetric tm = Metrics(run);
    int64_t top = 0;
    switch (c.align) {
      case AlignTop: top = y - l.LineFontHeight + 1; break;
      case AlignMiddle: top = baseline + tm.tmDescent - tm.tmHeight / 2 - (h + 2 - 1) / 2; break;
      default: top = baseline - h - 2; break;
    }
    const int left = cellX + RunWidth(run, u"ab") + 3;
    plat::TBitmap painted = Paint(*s, 120, 60, cellX);
    const plat::TRect at{left, static_cast<int>(top), left + w, static_cast<int>(top) + h};
    EXPECT_EQ(CountColor(painted, at, kPicturePixel), w * h);
    EXPECT_EQ(CountColor(painted, {0, 0, 120, 60}, kPicturePixel), w * h) << "nowhere else";
    // The text after it follows the image and both spacings.
    plat::TBitmap ref(120, 60);
    Reference(ref, run, left + w + 2, static_cast<int>(baseline), u"cd");
    const plat::TRect after{left + w + 1, 0, 120, 60};
    EXPECT_EQ(InkIn(painted, after), InkIn(ref, after));
  }
}

TEST_F(LineObjects, FloatingImagesGoToTheDrawListAndArePaintedLast) {
  struct Case {
    const char* name;
    AlignKind align;
    bool first;  // the first thing on its line, or after text
  };
  const Case cases[] = {{"left float first on the line", AlignLeft, true},
                        {"right float after text", AlignRight, false}};
  const int cellX = 4, column = 300, w = 20, h = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root.Clear();
    auto image = std::make_unique<TImageObj>(&root, "f.png");
    image->SetPicture(Picture(w, h));
    image->ObjectAlign = c.align;
    image->HSpaceLeft = 3;
    image->HSpaceRight = 5;
    TImageObj* img = image.get();
    auto s = WithImage(std::move(image), c.first ? u"" : u"ab");
    const LineRec& l = s->Lines[0];
    ASSERT_GT(l.CharCount, 0);
    // Placed by the float manager: a left float its left spacing in, a
    // right one its width and right spacing before the column's end.
    const int x = cellX + (c.align == AlignLeft ? 3 : column - w - 5);
    const int64_t y = TextBottom(*s);
    const int64_t top = c.first ? LineTop(*s, 0) : y;

    root.DrawList.clear();
    plat::TBitmap surface(320, 80);
    PaintOn(surface, *s, cellX);
    ASSERT_EQ(root.DrawList.size(), 1u);
    const TImageRec& r = root.DrawList[0];
    EXPECT_EQ(r.Image, img);
    EXPECT_EQ(r.X, x);
    EXPECT_EQ(r.Y, top);
    EXPECT_EQ(r.Baseline, y - l.LineDescent);
    EXPECT_EQ(r.Font, s->Fonts[0]);
    EXPECT_EQ(CountColor(surface, {0, 0, 320, 80}, kPicturePixel), 0) << "not painted with the text";
    // The document paints the list after its sections: at the top given.
    r.Image->Draw(*r.Canvas, r.X, r.Font, r.Baseline, r.Y);
    EXPECT_EQ(CountColor(surface, {x, static_cast<int>(top), x + w, static_cast<int>(top) + h}, kPicturePixel), w * h);
  }
}

TEST_F(LineObjects, PreformattedTextIsClippedToTheColumnAndTheLine) {
  // Lines lower than the font: the line's top cuts into the glyphs.
  TProperties& props = OpenStyled("pre", {{"font-size", "30px"}, {"line-height", "4px"}});
  auto s = std::make_unique<TSection>(&root, false, nullptr, props, nullptr);
  s->Preformatted = true;
  Append(*s, u"HHHHHHHHHHHH", 0);
  s->FinishSection(12);
  Layout(*s, 400, 40);
  ASSERT_EQ(s->Lines.size(), 1u);
  const LineRec& l = s->Lines[0];
  ASSERT_LT(l.GapAbove, 0) << "the text reaches above the line";
  const int cellX = 10, scroll = 4;
  const int64_t lineTop = LineTop(*s, 0), y = TextBottom(*s);
  const int64_t baseline = y - l.LineDescent;

  plat::TBitmap painted(400, 120);
  indents.Init(5, 400);
  indents.Limit = 150;
  root.ScrollTop = scroll;
  s->PaintSection(painted.Canvas(), {0, 0, 400, 120}, &indents, cellX, 0, 0);
  root.ScrollTop = 0;

  // The text as drawn unclipped, then wiped outside LeftEdge .. X + Limit
  // and the line's top .. one below its text bottom.
  plat::TBitmap ref(400, 120);
  Reference(ref, *s->Fonts[0], cellX, static_cast<int>(baseline - scroll), u"HHHHHHHHHHHH");
  const plat::TRect clip{5, static_cast<int>(lineTop - scroll), cellX + 150, static_cast<int>(y + 1 - scroll)};
  ASSERT_LT(InkIn(ref, {0, 0, 400, 120}).Top, clip.Top) << "there is ink to cut above";
  ASSERT_GT(InkIn(ref, {0, 0, 400, 120}).Right, clip.Right) << "and on the right";
  for (int yy = 0; yy < 120; ++yy)
    for (int xx = 0; xx < 400; ++xx)
      if (!clip.Contains(xx, yy)) ref.SetPixel(xx, yy, plat::clWhite);
  EXPECT_TRUE(SamePicture(painted, ref));

  // Without a float manager nothing is clipped.
  plat::TBitmap free(400, 120);
  root.ScrollTop = scroll;
  s->PaintSection(free.Canvas(), {0, 0, 400, 120}, nullptr, cellX, 0, 0);
  root.ScrollTop = 0;
  EXPECT_LT(Ink(free).Top, clip.Top);
  Close();
}

TEST_F(LineObjects, AFocusedLinkIsFramedAroundEachPiece) {
  const int cellX = 6;
  auto s = std::make_unique<TSection>(&root, false, nullptr, stack.Top(), nullptr);
  Append(*s, u"ab", 0);
  s->FinishSection(2);
  Layout(*s, 300, 8);
  TFontObj& run = *s->Fonts[0];
  run.Focused = true;
  root.ScrollTop = 2;
  plat::TBitmap painted = Paint(*s, 100, 50, cellX);
  root.ScrollTop = 0;
  // The text, then the frame from the piece's left to its right + 1 and from
  // baseline + descent - font height to baseline + descent.
  const plat::TTextMetric tm = Metrics(run);
  const int baseline = static_cast<int>(Baseline(*s, 0)) - 2;
  const int f = tm.tmHeight + tm.tmExternalLeading, d = tm.tmDescent;
  plat::TBitmap expected(100, 50);
  Reference(expected, run, cellX, baseline, u"ab");
  expected.Canvas().DrawFocusRect({cellX, baseline + d - f, cellX + RunWidth(run, u"ab") + 1, baseline + d});
  EXPECT_TRUE(SamePicture(painted, expected));
}
