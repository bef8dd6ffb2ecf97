#pragma once
// The standard controls of forms, headless: a single-line edit, a check
// box, a radio button and a push button. Each has a font, takes the focus
// by Tab, reacts to keys and paints itself in the classic 3-D system
// colours, so that PaintTo puts a real-looking control into a picture.
//
// Text is UTF-16, as the text layer draws it. Mouse input is not delivered
// by the control tree; Click() is what a click on the control does.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/font.h"

namespace plat {

// Width of the classic sunken border on each side.
constexpr int kSunkenBorderWidth = 2;
// Side of the square a check box or radio button draws its box in.
constexpr int kCheckBoxSize = 13;
// Space between that box and the caption.
constexpr int kCheckCaptionGap = 4;
// Blank pixels between an edit's client area and its text: left and right,
// and (with auto-height) above and below the line.
constexpr int kEditTextMarginX = 1;
constexpr int kEditTextMarginY = 2;

// One ring of a 3-D frame around the inside of `r`: the top row and left
// column in `topLeft`, the bottom row and right column in `bottomRight`
// (which owns the top-right and bottom-left corners).
void DrawEdgeRing(TCanvas& canvas, const TRect& r, TColor topLeft, TColor bottomRight);
// The classic sunken 2-pixel border inside `r`: outer ring shadow and
// highlight, inner ring dark shadow and light.
void DrawSunkenBorder(TCanvas& canvas, const TRect& r);
// The classic raised 2-pixel frame of a button inside `r`.
void DrawRaisedBorder(TCanvas& canvas, const TRect& r);

// What the standard controls share: a font, an optional sunken border
// that makes the outer size larger than the client area, focus by Tab,
// character input and the enabled / disabled look.
class TStdControl : public TControl {
 public:
  explicit TStdControl(TControl* parent = nullptr);

  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);

  // bsSingle: the sunken border; bsNone: none (the client area is the whole control).
  TBorderStyle BorderStyle() const { return border_; }
  void SetBorderStyle(TBorderStyle b);
  int BorderWidth() const { return border_ == TBorderStyle::bsSingle ? kSunkenBorderWidth : 0; }

  // The area inside the border, in the control's coordinates.
  TRect ClientArea() const;
  int ClientAreaWidth() const { return ClientArea().Width(); }
  int ClientAreaHeight() const { return ClientArea().Height(); }
  // Size the control so that its client area has the given size.
  void SetClientAreaWidth(int w);
  void SetClientAreaHeight(int h);

  // Metrics and extents of the control's font (for sizing by the caller too).
  TTextMetric FontMetrics();
  int TextWidth(std::u16string_view text);

  // A character typed while the control has the focus: OnKeyPress first (a
  // handler that takes the character sets it to 0), then the control.
  void CharInput(char16_t key);
  std::function<void(TControl&, char16_t& key)> OnKeyPress;

  // What a click of the primary mouse button does; also OnClick.
  virtual void Click();
  std::function<void(TControl&)> OnClick;

 protected:
  // The control's own handling of a typed character.
  virtual void KeyPress(char16_t&) {}
  // Runs the OnKeyDown handler; true when the handler took the key or
  // destroyed the control, so that the caller must not go on.
  bool KeyDownHandled(int& key);
  // After the font or the border changed (auto-sizing controls resize).
  virtual void MetricsChanged() {}
  void DoEnter() override { Invalidate(); }
  void DoExit() override { Invalidate(); }
  // A canvas set up for text in the control's font, in `color`, transparent.
  void PrepareText(TCanvas& canvas, TColor color) const;
  // The measuring canvas with the control's font selected.
  TCanvas& MeasureCanvas();

 private:
  TFont font_;
  TBorderStyle border_ = TBorderStyle::bsNone;
  std::unique_ptr<TBitmap> measure_;
};

// Hands a typed character to the form's focused control when it is a
// standard control. Answers whether a control took delivery.
bool DeliverKeyPress(TForm& form, char16_t key);

// A single-line edit. Starts with the sunken border, white, and its height
// following its font (AutoSize).
class TEdit : public TStdControl {
 public:
  explicit TEdit(TControl* parent = nullptr);

  const std::u16string& Text() const { return text_; }
  // Replaces the text whatever its length (MaxLength limits typing only);
  // the caret goes to the start. No OnChange.
  void SetText(std::u16string_view text);

  // The most characters (UTF-16 units) typing may make; 0 means no limit.
  int MaxLength() const { return max_length_; }
  void SetMaxLength(int n);

  // Shown instead of every character when not 0; the text stays as typed.
  char16_t PasswordChar() const { return password_char_; }
  void SetPasswordChar(char16_t c);

  bool ReadOnly = false;

  // The client height follows the font: its cell height plus
  // kEditTextMarginY above and below.
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool v);

  // The caret, as a position between UTF-16 units (0 .. length); it never
  // splits a surrogate pair. Kept, not drawn.
  int SelStart() const { return caret_; }
  void SetSelStart(int pos);

  // The text as drawn: the password character for each character.
  std::u16string DisplayText() const;

  // The text changed by typing.
  std::function<void(TEdit&)> OnChange;

 protected:
  void EraseBackground(TCanvas& canvas) override;
  void Paint(TCanvas& canvas) override;
  void KeyDown(int& key) override;
  void KeyPress(char16_t& key) override;
  void MetricsChanged() override;
  void Resize() override;

 private:
  void AdjustHeight();
  void Insert(char16_t c);
  // Removes the character before (backwards) or after the caret.
  void DeleteChar(bool backwards);
  int PrevPos(int pos) const;
  int NextPos(int pos) const;
  // Scrolls horizontally so that the caret is within the client area.
  void ScrollToCaret();
  void Changed();

  std::u16string text_;
  int max_length_ = 0;
  char16_t password_char_ = 0;
  bool auto_size_ = true;
  int caret_ = 0;
  int scroll_ = 0;  // pixels of the text scrolled out on the left
};

// A check box: a 13 x 13 sunken box at the left, vertically centred,
// with a tick when checked, and the caption beside it.
class TCheckBox : public TStdControl {
 public:
  explicit TCheckBox(TControl* parent = nullptr);

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string_view caption);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);

  // The box, in the control's coordinates.
  TRect BoxRect() const;

  // Toggles (checks a radio button), then OnClick.
  void Click() override;

 protected:
  void Paint(TCanvas& canvas) override;
  void KeyDown(int& key) override;
  // The mark inside the box when checked.
  virtual void PaintBox(TCanvas& canvas, const TRect& box);

 private:
  std::u16string caption_;
  bool checked_ = false;
};

// A radio button: a round box with a dot when checked. A click checks it;
// unchecking the others of its group is the owner's job (OnClick comes
// after the button checked itself).
class TRadioButton : public TCheckBox {
 public:
  explicit TRadioButton(TControl* parent = nullptr);

  // The buttons of one group share this name.
  std::string GroupName;

  void Click() override;

 protected:
  void PaintBox(TCanvas& canvas, const TRect& box) override;
};

// A push button: raised face with the caption centred; pressed it shows
// sunken with the caption one pixel down and right. Space, Enter or a
// click raise OnClick.
class TButton : public TStdControl {
 public:
  explicit TButton(TControl* parent = nullptr);

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string_view caption);
  // The pressed look, while the mouse button is held on the control.
  bool Pressed() const { return pressed_; }
  void SetPressed(bool v);

 protected:
  void Paint(TCanvas& canvas) override;
  void KeyDown(int& key) override;

 private:
  std::u16string caption_;
  bool pressed_ = false;
};

}  // namespace plat
