// The standard form controls: borders, fonts, keys and painting.
#include "platform/std_controls.h"

#include <algorithm>

#include "platform/numeric.h"
#include "platform/virtual_keys.h"

namespace plat {

namespace {

// Paints and drives the headless standard controls. The ring helpers build the sunken and raised
// borders that the edit, check box and button paint with. TStdControl supplies the shared font,
// the client area derived from the border, a 1 x 1 measuring bitmap and the key entry points. A
// typed character reaches a control through DeliverKeyPress and CharInput, which run OnKeyPress
// before the control's own KeyPress; each KeyDown calls KeyDownHandled first and stops when the
// user handler took the key or destroyed the control. TEdit keeps its caret in UTF-16 units and
// its horizontal scroll in pixels, and recomputes the scroll after each caret, text or size
// change.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The radio button's round box, 12 x 12: 'o' the outer ring, 'i' the inner
// ring, 'w' the interior. Ring pixels above the diagonal from the top-right
// to the bottom-left corner take the top-left colours.
constexpr const char* kRadioMask[12] = {
    "....oooo....", "..ooiiiioo..", ".oiiwwwwiio.", ".oiwwwwwwio.", "oiwwwwwwwwio", "oiwwwwwwwwio",
    "oiwwwwwwwwio", "oiwwwwwwwwio", ".oiwwwwwwio.", ".oiiwwwwiio.", "..ooiiiioo..", "....oooo....",
};
// The dot of a checked radio button, in the same 12 x 12 cell.
constexpr const char* kRadioDot[4] = {".xx.", "xxxx", "xxxx", ".xx."};
// The 4 x 4 dot starts 4 pixels right and down of the box corner, so it covers pixels 4..7 of the
// 12 x 12 cell, with 4 pixels on each side.
constexpr int kRadioDotAt = 4;

// The tick of a checked box: in each of 7 columns from the interior's
// left + 1, three pixels down from these rows (relative to the box).
constexpr int kTickTop[7] = {5, 6, 7, 6, 5, 4, 3};
// Column i sits at box.Left + 3 + i: the first column fills rows 5..7, the fourth rows 7..9 and
// the last rows 3..5, which gives the tick's V shape.
constexpr int kTickLeft = 3;

}  // namespace

// Rectangles here exclude their right and bottom edges (Top to Top + 1 is one row). The top row
// stops one short of Right and the left column one short of Bottom, so the bottom-right colour
// alone covers those two corners.
void DrawEdgeRing(TCanvas& canvas, const TRect& r, TColor topLeft, TColor bottomRight) {
  if (r.IsEmpty()) return;
  canvas.FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1}, topLeft);
  canvas.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - 1}, topLeft);
  canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight);
  canvas.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight);
}

// Two nested one-pixel rings: on r = 0,0,10,10 the inner ring runs along 1,1,9,9.
void DrawSunkenBorder(TCanvas& canvas, const TRect& r) {
  DrawEdgeRing(canvas, r, clBtnShadow, clBtnHighlight);
  DrawEdgeRing(canvas, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, cl3DDkShadow, cl3DLight);
}

void DrawRaisedBorder(TCanvas& canvas, const TRect& r) {
  DrawEdgeRing(canvas, r, clBtnHighlight, cl3DDkShadow);
  DrawEdgeRing(canvas, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, cl3DLight, clBtnShadow);
}

// ---- TStdControl

TStdControl::TStdControl(TControl* parent) : TControl(parent) { TabStop = true; }

// Equal fonts change nothing. Otherwise MetricsChanged lets a subclass such as the edit resize
// before the repaint is requested.
void TStdControl::SetFont(const TFont& font) {
  if (font == font_) return;
  font_ = font;
  MetricsChanged();
  Invalidate();
}

void TStdControl::SetBorderStyle(TBorderStyle b) {
  if (b == border_) return;
  border_ = b;
  MetricsChanged();
  Invalidate();
}

// For example, with width 3 and a 2-pixel border, w = max(3 - 4, 0) = 0 and l = min(2, 1) = 1,
// which gives an empty rectangle at x = 1 rather than one with a negative width.
TRect TStdControl::ClientArea() const {
  int b = BorderWidth();
  // A control smaller than its border has an empty client area at its middle.
  int w = std::max(Width() - 2 * b, 0), h = std::max(Height() - 2 * b, 0);
  int l = std::min(b, Width() / 2), t = std::min(b, Height() / 2);
  return {l, t, l + w, t + h};
}

void TStdControl::SetClientAreaWidth(int w) {
  // The sum is taken in 64 bits and clamped, so a huge width plus the border cannot overflow; a
  // negative width counts as 0.
  SetWidth(ClampToInt(int64_t{std::max(w, 0)} + 2 * BorderWidth()));
}

void TStdControl::SetClientAreaHeight(int h) {
  SetHeight(ClampToInt(int64_t{std::max(h, 0)} + 2 * BorderWidth()));
}

TCanvas& TStdControl::MeasureCanvas() {
  // The bitmap is created on first use and kept. Its font is reassigned on every call, so a font
  // change since the last call is picked up.
  if (!measure_) measure_ = std::make_unique<TBitmap>(1, 1);
  TCanvas& c = measure_->Canvas();
  c.Font() = font_;
  return c;
}

TTextMetric TStdControl::FontMetrics() {
  TTextMetric tm;
  MeasureCanvas().GetTextMetrics(tm);
  return tm;
}

int TStdControl::TextWidth(std::u16string_view text) { return MeasureCanvas().TextWidth(text); }

void TStdControl::PrepareText(TCanvas& canvas, TColor color) const {
  canvas.Font() = font_;
  canvas.SetTextColor(color);
  canvas.SetBkMode(TRANSPARENT);
  canvas.SetTextAlign(TA_LEFT | TA_TOP);
}

void TStdControl::CharInput(char16_t key) {
  if (OnKeyPress) {
    // The handler may destroy the control: go on only while it lives.
    auto alive = AliveToken();
    OnKeyPress(*this, key);
    if (alive.expired()) return;
  }
  // A handler that set key to 0 took the character, and a disabled control ignores it. KeyPress
  // gets this local copy, so any change it makes goes no further.
  if (key != 0 && Enabled()) KeyPress(key);
}

bool TStdControl::KeyDownHandled(int& key) {
  // The token is taken before the base KeyDown runs the handler; an expired token means the
  // control is gone and none of its members may be touched.
  auto alive = AliveToken();
  TControl::KeyDown(key);
  return alive.expired() || key == 0;
}

void TStdControl::Click() {
  if (OnClick) OnClick(*this);
}

bool DeliverKeyPress(TForm& form, char16_t key) {
  // Only the form's active control gets the character, and only when it is a TStdControl; no
  // active control answers false.
  auto* c = dynamic_cast<TStdControl*>(form.ActiveControl());
  if (!c) return false;
  c->CharInput(key);
  return true;
}

// ---- TEdit

TEdit::TEdit(TControl* parent) : TStdControl(parent) {
  SetColor(clWindow);
  // SetBorderStyle calls the virtual MetricsChanged. It resolves to TEdit's here because the
  // constructor body runs as a TEdit, so the zero height set here is replaced from the font.
  SetBounds(0, 0, 121, 0);
  SetBorderStyle(TBorderStyle::bsSingle);  // also sizes the height
  SetCursor(crIBeam);
}

void TEdit::SetText(std::u16string_view text) {
  // The same text with the caret already at 0 is a no-op. The same text with the caret elsewhere
  // still resets the caret and the scroll.
  if (text == text_ && caret_ == 0) return;
  text_.assign(text);
  caret_ = 0;
  scroll_ = 0;
  Invalidate();
}

void TEdit::SetMaxLength(int n) { max_length_ = std::max(n, 0); }

void TEdit::SetPasswordChar(char16_t c) {
  if (c == password_char_) return;
  password_char_ = c;
  // The drawn width depends on the mask character, so the scroll is recomputed.
  ScrollToCaret();
  Invalidate();
}

void TEdit::SetAutoSize(bool v) {
  auto_size_ = v;
  AdjustHeight();
}

void TEdit::MetricsChanged() { AdjustHeight(); }

// For example, tmHeight 13 gives a client height of 13 + 2 * 2 = 17, and the 2-pixel border on
// each side makes the control 21 high.
void TEdit::AdjustHeight() {
  // The client area holds one line of the font with a small blank above
  // and below, as much as a user expects around typed text.
  if (auto_size_) SetClientAreaHeight(FontMetrics().tmHeight + 2 * kEditTextMarginY);
}

void TEdit::Resize() {
  ScrollToCaret();
  TStdControl::Resize();
}

// Steps back one UTF-16 unit, and one more if it landed between a high and a low surrogate. With
// 'a' followed by a pair at 1..2, PrevPos(3) = 1.
int TEdit::PrevPos(int pos) const {
  if (pos <= 0) return 0;
  --pos;
  if (pos > 0 && IsLowSurrogate(text_[pos]) && IsHighSurrogate(text_[pos - 1])) --pos;
  return pos;
}

// On the same text NextPos(1) = 3. Positions at or past the end answer the length.
int TEdit::NextPos(int pos) const {
  int n = static_cast<int>(text_.size());
  if (pos >= n) return n;
  ++pos;
  if (pos < n && IsLowSurrogate(text_[pos]) && IsHighSurrogate(text_[pos - 1])) ++pos;
  return pos;
}

void TEdit::SetSelStart(int pos) {
  int n = static_cast<int>(text_.size());
  // Positions outside the text clamp to 0..length. A position inside a pair, such as 2 in the text
  // above, moves back to 1.
  pos = std::clamp(pos, 0, n);
  // Never between the halves of a pair.
  if (pos > 0 && pos < n && IsLowSurrogate(text_[pos]) && IsHighSurrogate(text_[pos - 1])) --pos;
  if (pos == caret_) return;
  caret_ = pos;
  ScrollToCaret();
}

std::u16string TEdit::DisplayText() const {
  if (!password_char_) return text_;
  std::u16string shown;
  shown.reserve(text_.size());
  for (size_t i = 0; i < text_.size(); ++i) {
    // The low half of a pair is skipped, so a pair shows one mask character; an unpaired surrogate
    // shows its own.
    if (IsLowSurrogate(text_[i]) && i > 0 && IsHighSurrogate(text_[i - 1])) continue;
    shown.push_back(password_char_);
  }
  return shown;
}

void TEdit::ScrollToCaret() {
  // x is the caret's pixel offset from the start of the text. The scroll moves only as far as
  // needed: left onto a caret before the view, or right until the caret reaches the right edge.
  // For example, visible 100, scroll 0 and x 130 give a scroll of 30.
  int visible = std::max(ClientAreaWidth() - 2 * kEditTextMarginX, 0);
  int x;
  if (password_char_) {
    // One password character for each character before the caret.
    int count = 0;
    for (int i = 0; i < caret_; i = NextPos(i)) ++count;
    x = ClampToInt(int64_t{count} * TextWidth(std::u16string_view(&password_char_, 1)));
  } else {
    x = TextWidth(std::u16string_view(text_).substr(0, static_cast<size_t>(caret_)));
  }
  int old = scroll_;
  if (x < scroll_) scroll_ = x;
  else if (x - scroll_ > visible) scroll_ = x - visible;
  if (scroll_ != old) Invalidate();
}

void TEdit::Changed() {
  ScrollToCaret();
  Invalidate();
  if (OnChange) OnChange(*this);
}

void TEdit::Insert(char16_t c) {
  // At the limit the character is dropped with no change and no OnChange.
  if (max_length_ > 0 && text_.size() >= static_cast<size_t>(max_length_)) return;
  text_.insert(text_.begin() + caret_, c);
  ++caret_;
  Changed();
}

void TEdit::DeleteChar(bool backwards) {
  int from = backwards ? PrevPos(caret_) : caret_;
  int to = backwards ? caret_ : NextPos(caret_);
  // At the start (backwards) or the end (forwards) from equals to and nothing changes; otherwise a
  // whole surrogate pair is removed at once.
  if (from == to) return;
  text_.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  caret_ = from;
  Changed();
}

void TEdit::KeyDown(int& key) {
  if (KeyDownHandled(key)) return;
  // Caret keys work even when ReadOnly. Keys handled here are set to 0 after the switch; any other
  // key returns unchanged to the caller.
  switch (key) {
    case VK_LEFT: SetSelStart(PrevPos(caret_)); break;
    case VK_RIGHT: SetSelStart(NextPos(caret_)); break;
    case VK_HOME: SetSelStart(0); break;
    case VK_END: SetSelStart(static_cast<int>(text_.size())); break;
    case VK_DELETE:
      if (!ReadOnly) DeleteChar(false);
      break;
    default: return;
  }
  key = 0;
}

void TEdit::KeyPress(char16_t& key) {
  if (ReadOnly) return;
  if (key == u'\b') {
    DeleteChar(true);
  } else if (key >= 0x20 && key != 0x7F) {
    Insert(key);
  } else {
    return;  // other control characters are not text
  }
  key = 0;
}

void TEdit::EraseBackground(TCanvas& canvas) {
  // Disabled and read-only-looking: the client area in the face colour.
  canvas.FillRect(ClientRect(), Enabled() ? Color() : clBtnFace);
}

void TEdit::Paint(TCanvas& canvas) {
  if (BorderStyle() == TBorderStyle::bsSingle) DrawSunkenBorder(canvas, ClientRect());
  TRect client = ClientArea();
  if (client.IsEmpty()) return;
  // Clipping keeps text scrolled out on either side off the border.
  canvas.IntersectClipRect(client.Left, client.Top, client.Right, client.Bottom);
  PrepareText(canvas, Enabled() ? Font().Color : clGrayText);
  TTextMetric tm;
  canvas.GetTextMetrics(tm);
  // The line is centred in a client area taller or shorter than the auto height.
  int y = client.Top + (client.Height() - tm.tmHeight) / 2;
  // Subtracting the scroll starts the text left of the client area, where it is clipped; the
  // 64-bit sum avoids overflow.
  int x = ClampToInt(int64_t{client.Left} + kEditTextMarginX - scroll_);
  canvas.TextOut(x, y, DisplayText());
}

// ---- TCheckBox

TCheckBox::TCheckBox(TControl* parent) : TStdControl(parent) {
  SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetCaption(std::u16string_view caption) {
  if (caption == caption_) return;
  caption_.assign(caption);
  Invalidate();
}

void TCheckBox::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  Invalidate();
}

TRect TCheckBox::BoxRect() const {
  // For example, height 17 gives top (17 - 13) / 2 = 2 and box rows 2..14.
  int top = (Height() - kCheckBoxSize) / 2;
  return {0, top, kCheckBoxSize, top + kCheckBoxSize};
}

void TCheckBox::Click() {
  SetChecked(!checked_);
  TStdControl::Click();
}

void TCheckBox::KeyDown(int& key) {
  if (KeyDownHandled(key)) return;
  if (key == VK_SPACE && Enabled()) {
    key = 0;
    Click();
  }
}

void TCheckBox::PaintBox(TCanvas& canvas, const TRect& box) {
  // The interior is filled inside the 2-pixel border, and the border is drawn after it.
  canvas.FillRect({box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2}, Enabled() ? clWindow : clBtnFace);
  DrawSunkenBorder(canvas, box);
  if (!Checked()) return;
  TColor ink = Enabled() ? clWindowText : clGrayText;
  for (int i = 0; i < 7; ++i) {
    int x = box.Left + kTickLeft + i, y = box.Top + kTickTop[i];
    canvas.FillRect({x, y, x + 1, y + 3}, ink);
  }
}

void TCheckBox::Paint(TCanvas& canvas) {
  TRect box = BoxRect();
  PaintBox(canvas, box);
  TColor ink = Enabled() ? Font().Color : clGrayText;
  PrepareText(canvas, ink);
  TTextMetric tm;
  canvas.GetTextMetrics(tm);
  // The caption starts at 13 + 4 = 17 and is centred vertically on the whole control.
  int x = kCheckBoxSize + kCheckCaptionGap, y = (Height() - tm.tmHeight) / 2;
  if (!caption_.empty()) canvas.TextOut(x, y, caption_);
  if (Focused() && !caption_.empty()) {
    TSize ext = canvas.GetTextExtentPoint32W(caption_);
    // The focus rectangle lies one pixel outside the caption on each side.
    canvas.DrawFocusRect({x - 1, y - 1, ClampToInt(int64_t{x} + ext.cx + 1), y + tm.tmHeight + 1});
  }
}

// ---- TRadioButton

TRadioButton::TRadioButton(TControl* parent) : TCheckBox(parent) {}

void TRadioButton::Click() {
  // A radio button only ever checks itself.
  SetChecked(true);
  TStdControl::Click();
}

void TRadioButton::PaintBox(TCanvas& canvas, const TRect& box) {
  TColor face = Enabled() ? clWindow : clBtnFace;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      char k = kRadioMask[y][x];
      if (k == '.') continue;
      // Ring pixels with x + y < 11 lie above the anti-diagonal. The 'o' at (0,4) has sum 4 and
      // takes the shadow colour; the 'o' at (11,7) has sum 18 and takes the highlight.
      bool topLeft = x + y < 11;
      TColor c = k == 'w' ? face : k == 'o' ? (topLeft ? clBtnShadow : clBtnHighlight)
                                            : (topLeft ? cl3DDkShadow : cl3DLight);
      canvas.FillRect({box.Left + x, box.Top + y, box.Left + x + 1, box.Top + y + 1}, c);
    }
  if (!Checked()) return;
  TColor ink = Enabled() ? clWindowText : clGrayText;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if (kRadioDot[y][x] == 'x') {
        int px = box.Left + kRadioDotAt + x, py = box.Top + kRadioDotAt + y;
        canvas.FillRect({px, py, px + 1, py + 1}, ink);
      }
}

// ---- TButton

TButton::TButton(TControl* parent) : TStdControl(parent) { SetBounds(0, 0, 75, 25); }

void TButton::SetCaption(std::u16string_view caption) {
  if (caption == caption_) return;
  caption_.assign(caption);
  Invalidate();
}

void TButton::SetPressed(bool v) {
  if (v == pressed_) return;
  pressed_ = v;
  Invalidate();
}

void TButton::KeyDown(int& key) {
  if (KeyDownHandled(key)) return;
  // Space or Enter on an enabled button is taken and acts as a click.
  if ((key == VK_SPACE || key == VK_RETURN) && Enabled()) {
    key = 0;
    Click();
  }
}

void TButton::Paint(TCanvas& canvas) {
  TRect r = ClientRect();
  if (Focused()) {
    // The focused button is the default one: a dark frame around the face.
    canvas.Brush().Color = clWindowFrame;
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.FrameRect(r);
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  }
  if (pressed_) {
    // Pressed rings reverse the raised look: dark shadow then shadow on the top-left, highlight
    // then light on the bottom-right.
    DrawEdgeRing(canvas, r, cl3DDkShadow, clBtnHighlight);
    DrawEdgeRing(canvas, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, clBtnShadow, cl3DLight);
  } else {
    DrawRaisedBorder(canvas, r);
  }
  PrepareText(canvas, Enabled() ? Font().Color : clGrayText);
  TTextMetric tm;
  canvas.GetTextMetrics(tm);
  int shift = pressed_ ? 1 : 0;
  // The caption is centred on the whole control, not on r. Width 75 and a caption 35 wide give x =
  // 20, or 21 when pressed.
  int x = (Width() - canvas.TextWidth(caption_)) / 2 + shift;
  int y = (Height() - tm.tmHeight) / 2 + shift;
  TRect inner{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
  // Clipping to 2 pixels inside the rings keeps a long caption off the border.
  canvas.IntersectClipRect(inner.Left, inner.Top, inner.Right, inner.Bottom);
  canvas.TextOut(x, y, caption_);
  if (Focused()) canvas.DrawFocusRect({inner.Left + 1, inner.Top + 1, inner.Right - 1, inner.Bottom - 1});
}

}  // namespace plat
