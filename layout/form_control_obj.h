#pragma once
// The part of a form control object that text layout sees: the control's
// place in its section (a character of code 2), its size, spacings and
// alignment, and the y that layout records for it. The controls themselves
// and their forms are built on this base.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/id_names.h"
#include "styles/style_types.h"

namespace plat {
class TCanvas;
class TControl;
}  // namespace plat

namespace html {

class TSectionList;
class TCellBasic;

// The kinds the text painter treats apart (a focus frame, a colour behind).
enum class TControlKind : uint8_t { Other, RadioButton, CheckBox };

class TFormControlObj : public TIDObject {
 public:
  ~TFormControlObj() override = default;

  // ---- filled in by the control kinds; the defaults do nothing
  virtual TControlKind ControlKind() const { return TControlKind::Other; }
  // The cell holding a radio button, whose background shows behind it.
  virtual TCellBasic* BackgroundCell() const { return nullptr; }
  // The control's picture, painted at canvas (x, y) by a printing copy in
  // place of the window.
  virtual void DrawPrinted(plat::TCanvas& canvas, int x, int y) { (void)canvas, (void)x, (void)y; }
  // An image button: the point of the last hit, relative to its image.
  virtual void SetHitPoint(int x, int y) { (void)x, (void)y; }

  int YPosition() const override { return PositionY; }
  // The platform control, or none (hidden inputs).
  virtual plat::TControl* TheControl() const { return nullptr; }
  // Sizes the control for the canvas.
  virtual void SetHeightWidth(plat::TCanvas& canvas) { (void)canvas; }
  // The control's current size (0 without a control).
  virtual int Width() const { return ControlWidth; }
  virtual int Height() const { return ControlHeight; }
  virtual void SetWidth(int w) { ControlWidth = w; }
  // Width with both horizontal spacings, height with both vertical ones.
  int64_t SpacedWidth() const { return int64_t{Width()} + HSpaceLeft + HSpaceRight; }
  int64_t SpacedHeight() const { return int64_t{Height()} + VSpaceTop + VSpaceBottom; }

  int32_t PositionY = 0;
  bool Focused = false;
  std::string Title;
  int32_t CodePage = 0;
  int32_t CharPos = 0;
  TSectionList* Document = nullptr;
  std::string Value;
  std::string ControlName;
  std::string IdName;
  AlignKind ObjectAlign = AlignBottom;
  int32_t HSpaceLeft = 0;
  int32_t HSpaceRight = 0;
  int32_t VSpaceTop = 0;
  int32_t VSpaceBottom = 0;
  int32_t BorderTop = 0;
  int32_t BorderBottom = 0;
  int32_t SpecHeight = 0;
  int32_t SpecWidth = 0;
  bool WidthIsPercent = false;
  bool Disabled = false;
  bool ReadOnly = false;
  bool Painted = false;

 protected:
  int ControlWidth = 0;
  int ControlHeight = 0;
};

// A section's controls in increasing CharPos; the controls belong to their forms.
class TFormControlList : public std::vector<TFormControlObj*> {
 public:
  // The first control at or after `charPos`, or none.
  size_t IndexFrom(int charPos) const {
    auto it = std::lower_bound(begin(), end(), charPos, [](const TFormControlObj* c, int p) { return c->CharPos < p; });
    return static_cast<size_t>(it - begin());
  }
  TFormControlObj* FirstFrom(int charPos) const {
    const size_t k = IndexFrom(charPos);
    return k < size() ? (*this)[k] : nullptr;
  }
  TFormControlObj* FindControl(int charPos) const {
    TFormControlObj* c = FirstFrom(charPos);
    return c && c->CharPos == charPos ? c : nullptr;
  }
};

}  // namespace html
