// The standard form controls: sizes from the font, the classic borders and
// marks at their exact pixels, text ink, keys and focus order.
#include "platform/std_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual_keys.h"
#include "text_support.h"

using namespace plat;
using text_support::InkBox;
using text_support::MakeFont;
using text_support::SamePixels;

namespace {

// The 1x1 bitmap only provides a canvas to read the font's metrics from.
TTextMetric MetricsOf(const TFont& font) {
  TBitmap b(1, 1);
  b.Canvas().Font() = font;
  TTextMetric tm;
  b.Canvas().GetTextMetrics(tm);
  return tm;
}

// Gets the text's advance width the same way; tests use it to bound where the ink may lie.
int WidthOf(const TFont& font, std::u16string_view text) {
  TBitmap b(1, 1);
  b.Canvas().Font() = font;
  return b.Canvas().TextWidth(text);
}

// The control painted alone into a bitmap of its size.
TBitmap Painted(TControl& c) {
  // The bitmap is exactly the control's size and painted at its origin, so bitmap pixels are
  // control coordinates.
  TBitmap b(c.Width(), c.Height());
  c.PaintTo(b.Canvas(), 0, 0);
  return b;
}

// Expected colours go through ColorToRGB, so system colours such as clBtnFace compare against the
// RGB values GetPixel returns.
uint32_t Rgb(TColor c) { return ColorToRGB(c); }

// The part of a bitmap inside `r`, as a bitmap of its own.
TBitmap Crop(TBitmap& src, const TRect& r) {
  // Copies r's pixels with SRCCOPY; coordinates in the result are relative to r's top-left corner,
  // so callers add r.Left back when comparing with control coordinates.
  TBitmap out(r.Width(), r.Height());
  out.Canvas().BitBlt(0, 0, r.Width(), r.Height(), src.Canvas(), r.Left, r.Top, SRCCOPY);
  return out;
}

int CountOf(const TBitmap& b, TColor c) { return text_support::CountPixels(b, Rgb(c)); }

// The classic sunken border around `r` of a painted bitmap, pixel by pixel.
void ExpectSunkenBorder(const TBitmap& b, const TRect& r) {
  // ri and bo are the last column and row inside r; a 13x13 box at the origin gives ri = bo = 12.
  const int l = r.Left, t = r.Top, ri = r.Right - 1, bo = r.Bottom - 1;
  struct Px {
    int x, y;
    TColor c;
  };
  // The outer shadow stops one pixel short of the far corners (ri - 1 on the top row, bo - 1 in
  // the left column), and those corners are highlight. Likewise, the inner dark shadow stops at ri
  // - 2 and bo - 2, where cl3DLight begins.
  const Px cases[] = {
      // outer ring: top and left in the shadow colour, bottom and right highlight
      {l, t, clBtnShadow},           {ri - 1, t, clBtnShadow},        {l, bo - 1, clBtnShadow},
      {ri, t, clBtnHighlight},       {l, bo, clBtnHighlight},         {ri, bo, clBtnHighlight},
      {(l + ri) / 2, bo, clBtnHighlight}, {ri, (t + bo) / 2, clBtnHighlight},
      // inner ring: dark shadow above and left, light below and right
      {l + 1, t + 1, cl3DDkShadow},  {ri - 2, t + 1, cl3DDkShadow},   {l + 1, bo - 2, cl3DDkShadow},
      {ri - 1, t + 1, cl3DLight},    {l + 1, bo - 1, cl3DLight},      {ri - 1, bo - 1, cl3DLight},
  };
  for (const Px& p : cases)
    EXPECT_EQ(b.GetPixel(p.x, p.y), Rgb(p.c)) << "at (" << p.x << ", " << p.y << ")";
}

// A shown form holding the controls of a test.
struct FormFixture {
  // Key and focus tests make their controls children of this shown 400x300 form and deliver keys
  // through it.
  TForm form;
  FormFixture() {
    form.SetBounds(0, 0, 400, 300);
    form.Show();
  }
};

// Three fonts of different names and sizes, so the size tests show that heights follow the font
// rather than a fixed number.
const TFont kFonts[] = {MakeFont("MS Sans Serif", -11), MakeFont("Arial", -16), MakeFont("Times New Roman", -21, true)};

}  // namespace

// ---- sizes

TEST(StdControlSize, EditHeightFollowsTheFontWithMarginAndBorder) {
  for (const TFont& f : kFonts) {
    SCOPED_TRACE(f.Name);
    TTextMetric tm = MetricsOf(f);
    ASSERT_GT(tm.tmHeight, 0);
    // The expected height is one font line, plus 2 blank pixels above and below, plus 2 of border
    // each side. For tmHeight 13 that gives 21, and the client area is inset 2 on every side.
    TEdit e;
    e.SetFont(f);
    // One line of the font, 2 blank pixels above and below, 2 of border each side.
    EXPECT_EQ(e.Height(), tm.tmHeight + 4 + 4);
    EXPECT_EQ(e.ClientArea(), (TRect{2, 2, e.Width() - 2, e.Height() - 2}));
    // Without the border the height drops by 4, and the client area becomes the whole control.
    e.SetBorderStyle(TBorderStyle::bsNone);
    EXPECT_EQ(e.Height(), tm.tmHeight + 4);
    EXPECT_EQ(e.ClientArea(), e.ClientRect());
  }
}

TEST(StdControlSize, ClientAreaSizesAddTheBorderAndFixedHeightsStay) {
  TEdit e;
  e.SetClientAreaWidth(100);
  e.SetClientAreaHeight(30);
  // 100 by 30 of client area plus 2 pixels of border on each side.
  EXPECT_EQ(e.Width(), 104);
  EXPECT_EQ(e.Height(), 34);
  EXPECT_EQ(e.ClientAreaWidth(), 100);
  // Without auto-height a new font keeps the height.
  e.SetAutoSize(false);
  e.SetHeight(50);
  e.SetFont(kFonts[1]);
  EXPECT_EQ(e.Height(), 50);
  // Negative client sizes make a control of just its border; a control
  // smaller than its border has an empty client area.
  e.SetClientAreaWidth(-7);
  EXPECT_EQ(e.Width(), 4);
  // A width of 1 is narrower than the 4 pixels of border, so the client area is empty, and
  // painting must still cope.
  e.SetWidth(1);
  EXPECT_TRUE(e.ClientArea().IsEmpty());
  TBitmap b = Painted(e);  // paints without trouble
  EXPECT_EQ(b.Width(), 1);
}

// ---- painting

TEST(StdControlPaint, EditShowsTheSunkenBorderAndWindowColouredClientArea) {
  TEdit e;
  e.SetBounds(0, 0, 40, 21);
  e.SetAutoSize(false);
  TBitmap b = Painted(e);
  ExpectSunkenBorder(b, e.ClientRect());
  TBitmap client = Crop(b, e.ClientArea());
  // With no text, every pixel of the client area is clWindow: no caret, ink or border bleeds in.
  EXPECT_EQ(CountOf(client, clWindow), client.Width() * client.Height());
}

TEST(StdControlPaint, EditTextInkLiesInTheClientAreaWhereTheTextIs) {
  const TFont f = kFonts[1];
  const std::u16string text = u"Hello";
  TEdit e;
  e.SetFont(f);
  e.SetBounds(0, 0, 120, e.Height());
  e.SetText(text);
  TBitmap b = Painted(e);
  TRect client = e.ClientArea();
  TBitmap inside = Crop(b, client);
  // InkBox bounds the pixels that differ from clWindow, in the cropped client area's coordinates.
  TRect ink = InkBox(inside, Rgb(clWindow));
  ASSERT_FALSE(ink.IsEmpty());
  // The text starts one pixel into the client area; ink may stray a pixel
  // past the advance either side.
  const int left = 1, width = WidthOf(f, text);
  EXPECT_GE(ink.Left, left - 1);
  EXPECT_LE(ink.Right, left + width + 1);
  EXPECT_GT(CountOf(inside, clWindowText), 0);
  ExpectSunkenBorder(b, e.ClientRect());
}

TEST(StdControlPaint, LongTextIsClippedToTheClientArea) {
  TEdit e;
  e.SetFont(kFonts[1]);
  e.SetBounds(0, 0, 30, e.Height());
  // Twenty W's are far wider than 30 pixels; an intact border shows the text was clipped before
  // it.
  e.SetText(u"WWWWWWWWWWWWWWWWWWWW");
  TBitmap b = Painted(e);
  ExpectSunkenBorder(b, e.ClientRect());
}

TEST(StdControlPaint, PasswordEditShowsItsCharacterForEachCharacter) {
  const TFont f = kFonts[1];
  auto make = [&](std::u16string_view text, char16_t pw) {
    auto e = std::make_unique<TEdit>();
    e->SetFont(f);
    e->SetBounds(0, 0, 100, e->Height());
    e->SetText(text);
    e->SetPasswordChar(pw);
    return e;
  };
  // "ab" and a character outside the basic plane: three characters.
  auto secret = make(u"ab\U0001F600", u'*');
  auto stars = make(u"***", 0);
  auto plain = make(u"ab\U0001F600", 0);
  EXPECT_EQ(secret->Text(), u"ab\U0001F600");
  EXPECT_EQ(secret->DisplayText(), u"***");
  TBitmap a = Painted(*secret), s = Painted(*stars), p = Painted(*plain);
  // The masked edit paints exactly like an edit holding "***", and differently from the unmasked
  // text.
  EXPECT_TRUE(SamePixels(a, s));
  EXPECT_FALSE(SamePixels(a, p));
}

TEST(StdControlPaint, DisabledEditShowsFaceColourAndGreyText) {
  TEdit e;
  e.SetBounds(0, 0, 80, e.Height());
  e.SetText(u"Hi");
  e.SetEnabled(false);
  TBitmap b = Painted(e);
  ExpectSunkenBorder(b, e.ClientRect());
  TBitmap inside = Crop(b, e.ClientArea());
  // When disabled, no window background and no normal text ink appear in the client area; the text
  // is drawn in clGrayText.
  EXPECT_EQ(CountOf(inside, clWindow), 0);
  EXPECT_EQ(CountOf(inside, clWindowText), 0);
  EXPECT_GT(CountOf(inside, clGrayText), 0);
}

TEST(StdControlPaint, CheckBoxHasASunkenBoxAndATickOnlyWhenChecked) {
  for (bool checked : {false, true}) {
    SCOPED_TRACE(checked);
    TCheckBox c;
    c.SetBounds(0, 0, 13, 13);
    c.SetChecked(checked);
    TBitmap b = Painted(c);
    ExpectSunkenBorder(b, {0, 0, 13, 13});
    // The interior {2, 2, 11, 11} is 9x9 = 81 pixels. When checked, only tick ink (more than 6
    // pixels) and window colour appear there.
    TBitmap interior = Crop(b, {2, 2, 11, 11});
    if (checked) {
      EXPECT_GT(CountOf(interior, clWindowText), 6);
      EXPECT_EQ(CountOf(interior, clWindowText) + CountOf(interior, clWindow), 81);
    } else {
      EXPECT_EQ(CountOf(interior, clWindow), 81);
    }
  }
}

TEST(StdControlPaint, CheckBoxCentresItsBoxAndPutsTheCaptionBesideIt) {
  const TFont f = kFonts[0];
  TCheckBox c;
  c.SetFont(f);
  c.SetCaption(u"Agree");
  c.SetBounds(0, 0, 90, 21);
  TBitmap b = Painted(c);
  // The 13-pixel box is centred in a 21-pixel height: (21 - 13) / 2 = 4.
  const int top = (21 - 13) / 2;
  EXPECT_EQ(c.BoxRect(), (TRect{0, top, 13, top + 13}));
  ExpectSunkenBorder(b, c.BoxRect());
  // The caption's ink is right of the box and the gap.
  TBitmap right = Crop(b, {13, 0, 90, 21});
  TRect ink = InkBox(right, Rgb(clBtnFace));
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.Left + 13, 13 + 4 - 1);
  EXPECT_LE(ink.Right + 13, 13 + 4 + WidthOf(f, u"Agree") + 1);
}

TEST(StdControlPaint, RadioButtonShowsItsDotOnlyWhenChecked) {
  for (bool checked : {false, true}) {
    SCOPED_TRACE(checked);
    TRadioButton r;
    r.SetBounds(0, 0, 13, 13);
    r.SetChecked(checked);
    TBitmap b = Painted(r);
    // The round box: shadow at its top, highlight at its bottom, white inside.
    EXPECT_EQ(b.GetPixel(5, 0), Rgb(clBtnShadow));
    EXPECT_EQ(b.GetPixel(0, 5), Rgb(clBtnShadow));
    EXPECT_EQ(b.GetPixel(6, 11), Rgb(clBtnHighlight));
    EXPECT_EQ(b.GetPixel(11, 6), Rgb(clBtnHighlight));
    EXPECT_EQ(b.GetPixel(5, 1), Rgb(cl3DDkShadow));
    EXPECT_EQ(b.GetPixel(6, 10), Rgb(cl3DLight));
    // The corners are outside the circle.
    EXPECT_EQ(b.GetPixel(0, 0), Rgb(clBtnFace));
    EXPECT_EQ(b.GetPixel(3, 3), Rgb(clWindow));
    // The dot is the central 2x2 pixels; unchecked, they are window colour.
    for (auto [x, y] : {std::pair{5, 5}, {6, 6}, {5, 6}, {6, 5}})
      EXPECT_EQ(b.GetPixel(x, y), Rgb(checked ? clWindowText : clWindow)) << x << "," << y;
  }
}

TEST(StdControlPaint, ButtonIsRaisedAndSunkenWhenPressedWithItsCaptionCentred) {
  const TFont f = kFonts[1];
  TButton btn;
  btn.SetFont(f);
  btn.SetCaption(u"Send");
  btn.SetBounds(0, 0, 80, 30);
  TBitmap up = Painted(btn);
  // Raised: outer highlight at top-left, and dark shadow along the bottom and right, including the
  // top-right corner (79, 0). Inside that, light at top-left and shadow at bottom-right.
  EXPECT_EQ(up.GetPixel(0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(up.GetPixel(79, 29), Rgb(cl3DDkShadow));
  EXPECT_EQ(up.GetPixel(79, 0), Rgb(cl3DDkShadow));
  EXPECT_EQ(up.GetPixel(1, 1), Rgb(cl3DLight));
  EXPECT_EQ(up.GetPixel(78, 28), Rgb(clBtnShadow));
  TBitmap face = Crop(up, {2, 2, 78, 28});
  TRect ink = InkBox(face, Rgb(clBtnFace));
  ASSERT_FALSE(ink.IsEmpty());
  // Ink is measured inside the face crop, which is offset by 2. With w = 36 the centred text
  // starts at (80 - 36) / 2 - 2 = 20.
  const int w = WidthOf(f, u"Send"), left = (80 - w) / 2 - 2;
  EXPECT_GE(ink.Left, left - 1);
  EXPECT_LE(ink.Right, left + w + 1);
  const int top = (30 - MetricsOf(f).tmHeight) / 2 - 2;
  EXPECT_GE(ink.Top, top);

  // When pressed, the ring colours swap and the caption ink moves exactly one pixel right and
  // down.
  btn.SetPressed(true);
  TBitmap down = Painted(btn);
  EXPECT_EQ(down.GetPixel(0, 0), Rgb(cl3DDkShadow));
  EXPECT_EQ(down.GetPixel(79, 29), Rgb(clBtnHighlight));
  EXPECT_EQ(down.GetPixel(1, 1), Rgb(clBtnShadow));
  TRect sunkInk = InkBox(Crop(down, {2, 2, 78, 28}), Rgb(clBtnFace));
  EXPECT_EQ(sunkInk, ink.Offset(1, 1));
}

// ---- keys

TEST(StdControlKeys, EditTypesMovesAndDeletes) {
  FormFixture fx;
  TEdit e(&fx.form);
  e.SetFocus();
  ASSERT_TRUE(e.Focused());
  int changes = 0;
  e.OnChange = [&](TEdit&) { ++changes; };
  // Each typed character is reported as handled and lands at the caret, which ends at 4.
  for (char16_t ch : std::u16string(u"helo")) EXPECT_TRUE(DeliverKeyPress(fx.form, ch));
  EXPECT_EQ(e.Text(), u"helo");
  EXPECT_EQ(e.SelStart(), 4);
  // Left moves the caret from 4 to 3, so the 'l' goes in before the 'o'.
  fx.form.DeliverKeyDown(VK_LEFT);
  DeliverKeyPress(fx.form, u'l');
  EXPECT_EQ(e.Text(), u"hello");
  fx.form.DeliverKeyDown(VK_HOME);
  fx.form.DeliverKeyDown(VK_DELETE);
  EXPECT_EQ(e.Text(), u"ello");
  // Backspace at the start changes nothing.
  DeliverKeyPress(fx.form, u'\b');
  EXPECT_EQ(e.Text(), u"ello");
  EXPECT_EQ(e.SelStart(), 0);
  fx.form.DeliverKeyDown(VK_END);
  DeliverKeyPress(fx.form, u'\b');
  EXPECT_EQ(e.Text(), u"ell");
  fx.form.DeliverKeyDown(VK_RIGHT);  // at the end: stays
  EXPECT_EQ(e.SelStart(), 3);
  fx.form.DeliverKeyDown(VK_DELETE);  // nothing after the caret
  EXPECT_EQ(e.Text(), u"ell");
  // Control characters other than backspace are not text.
  DeliverKeyPress(fx.form, u'\r');
  DeliverKeyPress(fx.form, u'\t');
  EXPECT_EQ(e.Text(), u"ell");
  // Seven changes: four typed, the inserted 'l', the delete and the backspace at the end. The
  // backspace at the start, the delete at the end, '\r' and '\t' change nothing and are not
  // counted.
  EXPECT_EQ(changes, 7);
}

TEST(StdControlKeys, MaxLengthLimitsTypingAndIsNeverNegative) {
  FormFixture fx;
  TEdit e(&fx.form);
  e.SetFocus();
  // A negative limit is stored as 0, and 0 means no limit, as the last step shows. The 'x' lands
  // at the start because SetText left the caret at 0.
  e.SetMaxLength(-5);
  EXPECT_EQ(e.MaxLength(), 0);
  e.SetMaxLength(3);
  for (char16_t ch : std::u16string(u"abcdef")) DeliverKeyPress(fx.form, ch);
  EXPECT_EQ(e.Text(), u"abc");
  // Text set by the program is kept whole; typing still stops.
  e.SetText(u"longer");
  EXPECT_EQ(e.Text(), u"longer");
  DeliverKeyPress(fx.form, u'x');
  EXPECT_EQ(e.Text(), u"longer");
  e.SetMaxLength(0);
  DeliverKeyPress(fx.form, u'x');
  EXPECT_EQ(e.Text(), u"xlonger");
}

TEST(StdControlKeys, PasswordEditKeepsTheRealTextAndPairsMoveAsOne) {
  FormFixture fx;
  TEdit e(&fx.form);
  e.SetPasswordChar(u'*');
  e.SetFocus();
  // The pair arrives as two separate units but is stored as one character. Left from the end (4)
  // skips both halves to 2.
  for (char16_t ch : std::u16string(u"pw\U0001F600")) DeliverKeyPress(fx.form, ch);
  EXPECT_EQ(e.Text(), u"pw\U0001F600");
  EXPECT_EQ(e.DisplayText(), u"***");
  fx.form.DeliverKeyDown(VK_LEFT);
  EXPECT_EQ(e.SelStart(), 2);
  // A caret put between the two halves of the pair moves before it, and backspace at the end
  // deletes both halves.
  e.SetSelStart(3);  // between the halves of the pair: moved before it
  EXPECT_EQ(e.SelStart(), 2);
  fx.form.DeliverKeyDown(VK_END);
  DeliverKeyPress(fx.form, u'\b');
  EXPECT_EQ(e.Text(), u"pw");
}

TEST(StdControlKeys, ReadOnlyAndDisabledEditsRefuseTyping) {
  FormFixture fx;
  TEdit e(&fx.form);
  e.SetText(u"keep");
  e.SetFocus();
  // ReadOnly stops typing and Delete alike. When disabled, even a direct CharInput call is
  // refused.
  e.ReadOnly = true;
  DeliverKeyPress(fx.form, u'x');
  fx.form.DeliverKeyDown(VK_DELETE);
  EXPECT_EQ(e.Text(), u"keep");
  e.ReadOnly = false;
  e.SetEnabled(false);
  e.CharInput(u'x');
  EXPECT_EQ(e.Text(), u"keep");
}

TEST(StdControlKeys, KeyPressHandlerMayTakeTheCharacter) {
  FormFixture fx;
  TEdit e(&fx.form);
  e.SetFocus();
  std::vector<char16_t> seen;
  // A handler that sets the character to 0 swallows it: 'z' is not inserted, yet the handler still
  // sees every character, '\r' included.
  e.OnKeyPress = [&](TControl&, char16_t& k) {
    seen.push_back(k);
    if (k == u'\r' || k == u'z') k = 0;
  };
  for (char16_t ch : std::u16string(u"az\r")) DeliverKeyPress(fx.form, ch);
  EXPECT_EQ(e.Text(), u"a");
  EXPECT_EQ(seen, (std::vector<char16_t>{u'a', u'z', u'\r'}));
}

TEST(StdControlKeys, ChecksToggleRadiosCheckAndButtonsClick) {
  FormFixture fx;
  TCheckBox box(&fx.form);
  TRadioButton radio(&fx.form);
  TButton btn(&fx.form);
  int clicks = 0;
  bool radioCheckedInHandler = false;
  radio.OnClick = [&](TControl&) { radioCheckedInHandler = radio.Checked(); };
  btn.OnClick = [&](TControl&) { ++clicks; };

  box.SetFocus();
  // Space toggles the check box on, and Click toggles it off again.
  fx.form.DeliverKeyDown(VK_SPACE);
  EXPECT_TRUE(box.Checked());
  box.Click();
  EXPECT_FALSE(box.Checked());

  radio.SetFocus();
  fx.form.DeliverKeyDown(VK_SPACE);
  EXPECT_TRUE(radio.Checked());
  // The handler already sees the radio checked, so checking happens before OnClick runs.
  EXPECT_TRUE(radioCheckedInHandler);
  radio.Click();
  EXPECT_TRUE(radio.Checked());  // clicking a checked radio button keeps it checked

  btn.SetFocus();
  fx.form.DeliverKeyDown(VK_SPACE);
  // Space, Return and Click each click once, for 3; a plain letter key does not.
  fx.form.DeliverKeyDown(VK_RETURN);
  btn.Click();
  fx.form.DeliverKeyDown('A');  // other keys do nothing
  EXPECT_EQ(clicks, 3);
  btn.SetEnabled(false);
  btn.SetEnabled(true);
  // A key-down handler that zeroes the key stops the space from reaching the button's own
  // handling, so no click follows.
  btn.OnKeyDown = [](TControl&, int& k) { k = 0; };  // a handler that takes every key
  fx.form.DeliverKeyDown(VK_SPACE);
  EXPECT_EQ(clicks, 3);
}

// ---- focus

TEST(StdControlFocus, TabStopsFollowTabOrderAndSkipDisabledControls) {
  FormFixture fx;
  TEdit edit(&fx.form);
  TCheckBox check(&fx.form);
  TButton button(&fx.form);
  TRadioButton radio(&fx.form);
  TEdit off(&fx.form);
  // Every standard control starts with TabStop set.
  for (TControl* c : std::initializer_list<TControl*>{&edit, &check, &button, &radio, &off})
    EXPECT_TRUE(c->TabStop);
  edit.TabOrder = 2;
  check.TabOrder = 0;
  button.TabOrder = 1;
  off.TabOrder = 3;
  off.SetEnabled(false);
  // Tab order runs check (0), button (1), edit (2), then radio, whose order was left as set at
  // creation. The disabled edit is skipped, and the order wraps back to check.
  const std::vector<TControl*> expected = {&check, &button, &edit, &radio, &check};
  for (TControl* want : expected) {
    EXPECT_EQ(fx.form.SelectNext(true), want);
    EXPECT_TRUE(want->Focused());
  }
  // Passing false walks backward, wrapping from check to radio.
  EXPECT_EQ(fx.form.SelectNext(false), &radio);
  // Moving the focus repaints the controls it leaves and enters.
  Painted(fx.form);
  // The form is painted just before, so the invalidation flags reflect only this focus move from
  // radio to check.
  fx.form.SelectNext(true);
  EXPECT_TRUE(radio.Invalidated());
  EXPECT_TRUE(check.Invalidated());
}

TEST(StdControlFocus, FocusedButtonShowsItsDarkFrame) {
  FormFixture fx;
  TButton btn(&fx.form);
  btn.SetBounds(0, 0, 60, 24);
  EXPECT_EQ(Painted(btn).GetPixel(0, 0), Rgb(clBtnHighlight));
  btn.SetFocus();
  TBitmap b = Painted(btn);
  // When focused, the outer ring turns clWindowFrame and the raised highlight moves one pixel in.
  EXPECT_EQ(b.GetPixel(0, 0), Rgb(clWindowFrame));
  EXPECT_EQ(b.GetPixel(59, 23), Rgb(clWindowFrame));
  EXPECT_EQ(b.GetPixel(1, 1), Rgb(clBtnHighlight));
}

TEST(StdControlKeys, EditScrollsToKeepTheCaretInSight) {
  FormFixture fx;
  TEdit typed(&fx.form);
  TEdit set(&fx.form);
  for (TEdit* e : {&typed, &set}) {
    e->SetFont(kFonts[1]);
    e->SetBounds(0, 0, 40, e->Height());
  }
  const std::u16string text = u"WWWWWWWWWWWWi";
  set.SetText(text);
  typed.SetFocus();
  for (char16_t ch : text) DeliverKeyPress(fx.form, ch);
  ASSERT_EQ(typed.Text(), text);
  // With no active control, the typed edit paints without a caret, so its pixels can match the
  // edit that never had focus.
  fx.form.SetActiveControl(nullptr);
  // At the end the start has scrolled out of sight; back home it shows again.
  TBitmap atEnd = Painted(typed);
  // At the end of the text the start has scrolled out of view; moving the caret to 0 scrolls back
  // and the two edits paint alike.
  EXPECT_FALSE(SamePixels(atEnd, Painted(set)));
  typed.SetSelStart(0);
  EXPECT_TRUE(SamePixels(Painted(typed), Painted(set)));
}

TEST(StdControlKeys, AKeyHandlerThatDestroysTheControlEndsTheKey) {
  FormFixture fx;
  auto btn = std::make_unique<TButton>(&fx.form);
  auto box = std::make_unique<TCheckBox>(&fx.form);
  auto edit = std::make_unique<TEdit>(&fx.form);
  int clicks = 0;
  btn->OnClick = [&](TControl&) { ++clicks; };
  // Each handler destroys its own control in the middle of the key. Delivery must end there: the
  // button never clicks, yet DeliverKeyDown still reports the key as handled.
  btn->OnKeyDown = [&](TControl&, int&) { btn.reset(); };
  box->OnKeyDown = [&](TControl&, int&) { box.reset(); };
  edit->OnKeyPress = [&](TControl&, char16_t&) { edit.reset(); };
  btn->SetFocus();
  EXPECT_TRUE(fx.form.DeliverKeyDown(VK_SPACE));
  EXPECT_EQ(btn, nullptr);
  EXPECT_EQ(clicks, 0);
  box->SetFocus();
  fx.form.DeliverKeyDown(VK_SPACE);
  EXPECT_EQ(box, nullptr);
  edit->SetFocus();
  DeliverKeyPress(fx.form, u'x');
  EXPECT_EQ(edit, nullptr);
  // After the focused edit is destroyed no control is active, and a key press then reports false.
  EXPECT_EQ(fx.form.ActiveControl(), nullptr);
  EXPECT_FALSE(DeliverKeyPress(fx.form, u'y'));
}

TEST(StdControlPaint, ChangingACaptionRepaints) {
  TButton btn;
  TCheckBox box;
  // Both controls are painted first, so the flags checked below come from the caption changes
  // alone.
  for (TControl* c : std::initializer_list<TControl*>{&btn, &box}) Painted(*c);
  btn.SetCaption(u"OK");
  box.SetCaption(u"Yes");
  EXPECT_TRUE(btn.Invalidated());
  EXPECT_TRUE(box.Invalidated());
  EXPECT_EQ(btn.Caption(), u"OK");
  EXPECT_EQ(box.Caption(), u"Yes");
}
