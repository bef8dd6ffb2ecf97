// The list controls of forms: items, selection, scrolling, keys and painting.
#include "platform/list_controls.h"

#include <algorithm>
#include <utility>

#include "platform/numeric.h"
#include "platform/virtual_keys.h"

namespace plat {

namespace {

// The combo button's arrow: rows of 7, 5, 3 and 1 pixels, centred.
constexpr int kArrowWidth = 7;
// Paint trims r pixels from each side of row r, so these four rows narrow the width of 7 down to
// 1.
constexpr int kArrowRows = 4;

}  // namespace

// ---- TListBox

TListBox::TListBox(TControl* parent) : TStdControl(parent) {
  SetColor(clWindow);
  SetBounds(0, 0, 121, 97);
  SetBorderStyle(TBorderStyle::bsSingle);
}

// The flags in selected_ grow with items_ so that Selected and SetSelected can index both by the
// same number; a new item starts unselected.
void TListBox::AddItem(std::u16string_view text) {
  items_.emplace_back(text);
  selected_.push_back(0);
  Invalidate();
}

// The flags are cleared in both modes, so switching to multi-select later finds no stale
// selection.
void TListBox::SetItems(std::vector<std::u16string> items) {
  items_ = std::move(items);
  selected_.assign(items_.size(), 0);
  index_ = -1;
  top_ = 0;
  Invalidate();
}

// Kept at least 1 so that VisibleRows never divides by zero.
int TListBox::ItemHeight() { return std::max(FontMetrics().tmHeight, 1); }

// Only whole rows count: a client area 50 high with rows of 16 gives 3, and the partial fourth row
// is drawn but not counted.
int TListBox::VisibleRows() { return std::max(ClientAreaHeight() / ItemHeight(), 1); }

int TListBox::HeightForRows(int rows) {
  // Summed in 64 bits before saturating: 5 rows of 16 with a border of 2 give 80 + 4 = 84.
  return ClampToInt(int64_t{std::max(rows, 1)} * ItemHeight() + 2 * BorderWidth());
}

void TListBox::SetMultiSelect(bool v) {
  if (v == multi_) return;
  multi_ = v;
  std::fill(selected_.begin(), selected_.end(), 0);
  Invalidate();
}

// Out-of-range values are mapped to -1 before the comparison, so asking for -5 while nothing is
// focused changes nothing.
void TListBox::SetItemIndex(int i) {
  if (i < 0 || i >= Count()) i = -1;
  if (i == index_) return;
  index_ = i;
  ScrollIntoView();
  Invalidate();
}

bool TListBox::Selected(int i) const {
  if (i < 0 || i >= Count()) return false;
  // In multi-select only the flags count; the focused item is selected only if its own flag is
  // set.
  return multi_ ? selected_[static_cast<size_t>(i)] != 0 : i == index_;
}

void TListBox::SetSelected(int i, bool v) {
  if (i < 0 || i >= Count()) return;
  if (multi_) {
    selected_[static_cast<size_t>(i)] = v;
    Invalidate();
  } else if (v) {
    SetItemIndex(i);
  } else if (i == index_) {
    SetItemIndex(-1);
  }
}

// SetSelected stores the bool as 0 or 1, so counting the value 1 counts the set flags.
int TListBox::SelCount() const {
  if (!multi_) return index_ >= 0 ? 1 : 0;
  return static_cast<int>(std::count(selected_.begin(), selected_.end(), 1));
}

// With 10 items and 4 visible rows this is 6, so rows 6 to 9 fill the last page; with fewer items
// than rows it is 0.
int TListBox::MaxTop() { return std::max(Count() - VisibleRows(), 0); }

void TListBox::SetTopIndex(int i) {
  i = std::clamp(i, 0, MaxTop());
  if (i == top_) return;
  top_ = i;
  Invalidate();
}

// With top 0, 4 rows and index 7, top becomes 4 and item 7 is the last row in view; the last
// branch only re-clamps after a resize or a change of items.
void TListBox::ScrollIntoView() {
  if (index_ < 0) {
    SetTopIndex(top_);  // re-clamp only
    return;
  }
  int rows = VisibleRows();
  if (index_ < top_) SetTopIndex(index_);
  else if (index_ >= top_ + rows) SetTopIndex(index_ - rows + 1);
  else SetTopIndex(top_);
}

void TListBox::Resize() {
  // Scrolled first because VisibleRows follows the new client height.
  ScrollIntoView();
  TStdControl::Resize();
}

void TListBox::MetricsChanged() { ScrollIntoView(); }

// Needs a non-empty list, since the clamp's upper bound Count() - 1 must not fall below 0; KeyDown
// checks this. In multi-select a move raises no Click.
void TListBox::MoveTo(int i) {
  i = std::clamp(i, 0, Count() - 1);
  bool changed = i != index_;
  SetItemIndex(i);
  if (changed && !multi_) Click();
}

void TListBox::KeyDown(int& key) {
  if (KeyDownHandled(key)) return;
  if (!Enabled()) return;
  // A page moves by the rows in sight less one, so that one row stays in view.
  int page = std::max(VisibleRows() - 1, 1);
  // From no focused item every movement starts before the first item.
  int from = index_;
  // With 5 visible rows a page is 4: from item 2, page down gives 6; from none, page down gives 3,
  // and down gives 0.
  switch (key) {
    case VK_UP: from = from < 0 ? 0 : from - 1; break;
    case VK_DOWN: from = from + 1; break;
    case VK_HOME: from = 0; break;
    case VK_END: from = Count() - 1; break;
    case VK_PRIOR: from = from < 0 ? 0 : from - page; break;
    case VK_NEXT: from = from < 0 ? page - 1 : from + page; break;
    case VK_SPACE:
      if (!multi_) return;
      key = 0;
      if (index_ >= 0) {
        SetSelected(index_, !Selected(index_));
        Click();
      }
      return;
    default: return;
  }
  // The key is consumed even when the list is empty.
  key = 0;
  if (Count() == 0) return;  // an empty list selects nothing
  MoveTo(from);
}

void TListBox::Paint(TCanvas& canvas) {
  if (BorderStyle() == TBorderStyle::bsSingle) DrawSunkenBorder(canvas, ClientRect());
  TRect client = ClientArea();
  if (client.IsEmpty()) return;
  canvas.IntersectClipRect(client.Left, client.Top, client.Right, client.Bottom);
  const int h = ItemHeight();
  const TColor ink = Enabled() ? Font().Color : clGrayText;
  for (int i = top_; i < Count(); ++i) {
    // Computed in 64 bits so a large distance from top_ cannot overflow before the loop stops
    // below the client area.
    int64_t top64 = int64_t{client.Top} + int64_t{i - top_} * h;
    if (top64 >= client.Bottom) break;
    int top = static_cast<int>(top64);
    TRect band{client.Left, top, client.Right, ClampToInt(top64 + h)};
    bool sel = Selected(i);
    if (sel) canvas.FillRect(band, clHighlight);
    PrepareText(canvas, sel ? clHighlightText : ink);
    canvas.TextOut(client.Left + kListTextMarginX, top, items_[static_cast<size_t>(i)]);
    if (i == index_ && Focused()) canvas.DrawFocusRect(band);
  }
}

// ---- TComboBox

TComboBox::TComboBox(TControl* parent) : TStdControl(parent) {
  SetColor(clWindow);
  SetBounds(0, 0, 145, 0);
  SetBorderStyle(TBorderStyle::bsSingle);  // also sizes the height
}

// The height follows the font each time the metrics change.
void TComboBox::MetricsChanged() {
  // One line of the font with the edit's blank above and below.
  SetClientAreaHeight(FontMetrics().tmHeight + 2 * kEditTextMarginY);
}

void TComboBox::AddItem(std::u16string_view text) { items_.emplace_back(text); }

void TComboBox::SetItems(std::vector<std::u16string> items) {
  items_ = std::move(items);
  index_ = -1;
  Invalidate();
}

void TComboBox::SetItemIndex(int i) {
  if (i < 0 || i >= Count()) i = -1;
  if (i == index_) return;
  index_ = i;
  Invalidate();
}

std::u16string TComboBox::Text() const {
  return index_ >= 0 ? items_[static_cast<size_t>(index_)] : std::u16string();
}

TRect TComboBox::ButtonRect() const {
  TRect c = ClientArea();
  // Clamped to the left edge so that a client area narrower than kScrollBarSize gives a button no
  // wider than the client.
  return {std::max(c.Right - kScrollBarSize, c.Left), c.Top, c.Right, c.Bottom};
}

void TComboBox::Choose(int i) {
  if (Count() == 0) return;  // an empty list selects nothing
  i = std::clamp(i, 0, Count() - 1);
  // No OnChange when the clamp leaves the index as it was, such as down on the last item.
  if (i == index_) return;
  SetItemIndex(i);
  if (OnChange) OnChange(*this);
}

void TComboBox::KeyDown(int& key) {
  if (KeyDownHandled(key)) return;
  if (!Enabled()) return;
  switch (key) {
    // From no selection, up selects the first item.
    case VK_UP: Choose(index_ < 0 ? 0 : index_ - 1); break;
    case VK_DOWN: Choose(index_ + 1); break;
    case VK_HOME: Choose(0); break;
    case VK_END: Choose(Count() - 1); break;
    default: return;
  }
  key = 0;
}

void TComboBox::Paint(TCanvas& canvas) {
  if (BorderStyle() == TBorderStyle::bsSingle) DrawSunkenBorder(canvas, ClientRect());
  TRect client = ClientArea();
  if (client.IsEmpty()) return;
  canvas.IntersectClipRect(client.Left, client.Top, client.Right, client.Bottom);
  if (!Enabled()) canvas.FillRect(client, clBtnFace);

  TRect button = ButtonRect();
  canvas.FillRect(button, clBtnFace);
  DrawRaisedBorder(canvas, button);
  const TColor arrowInk = Enabled() ? clBtnText : clGrayText;
  // A button 16 wide puts the arrow's left end 4 pixels in, centring the 7-pixel top row.
  int ax = button.Left + (button.Width() - kArrowWidth) / 2;
  int ay = button.Top + (button.Height() - kArrowRows) / 2;
  for (int r = 0; r < kArrowRows; ++r)
    canvas.FillRect({ax + r, ay + r, ax + kArrowWidth - r, ay + r + 1}, arrowInk);

  if (index_ < 0) return;
  // The field: the selected item, highlighted while the control has the focus.
  TRect field{client.Left, client.Top, button.Left, client.Bottom};
  // Empty when the button takes the whole width: no field is left to show.
  if (field.IsEmpty()) return;
  // Narrowed to the field so that long item text stops before the button.
  canvas.IntersectClipRect(field.Left, field.Top, field.Right, field.Bottom);
  bool hot = Focused() && Enabled();
  TRect band{field.Left + 1, field.Top + 1, field.Right - 1, field.Bottom - 1};
  if (hot) canvas.FillRect(band, clHighlight);
  PrepareText(canvas, hot ? clHighlightText : Enabled() ? Font().Color : clGrayText);
  TTextMetric tm;
  canvas.GetTextMetrics(tm);
  // The text is centred vertically in the field using the canvas font's cell height.
  int y = field.Top + (field.Height() - tm.tmHeight) / 2;
  canvas.TextOut(field.Left + kListTextMarginX, y, items_[static_cast<size_t>(index_)]);
  if (hot) canvas.DrawFocusRect(band);
}

}  // namespace plat
