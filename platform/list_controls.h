#pragma once
// The list controls of forms, headless: a list box (single or multiple
// selection, visible rows, scrolling to the focused item) and a combo box
// in drop-down-list style (a sunken field showing the selected item and a
// button with an arrow). Both paint in the classic 3-D system colours.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/std_controls.h"

namespace plat {

// Blank pixels between the client area's left edge and an item's text.
constexpr int kListTextMarginX = 2;

// A list box with the sunken border, white. Every row is one font cell
// high (ItemHeight); rows are drawn from TopIndex down, the last one
// clipped when the client area is not a whole number of rows.
class TListBox : public TStdControl {
 public:
  explicit TListBox(TControl* parent = nullptr);

  // ---- items (UTF-16); replacing or clearing them clears the selection
  const std::vector<std::u16string>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  void AddItem(std::u16string_view text);
  void SetItems(std::vector<std::u16string> items);
  void Clear() { SetItems({}); }

  // The height of a row: the font's cell height (at least 1).
  int ItemHeight();
  // Rows that fit whole in the client area (at least 1).
  int VisibleRows();
  // The outer height that shows `rows` whole rows with the border; rows
  // below 1 count as 1, and the sum saturates.
  int HeightForRows(int rows);

  // ---- selection
  // Switching clears the selection flags (the focused item stays).
  bool MultiSelect() const { return multi_; }
  void SetMultiSelect(bool v);
  // The focused item: in single selection also the selected one; -1 none.
  int ItemIndex() const { return index_; }
  // Out-of-range values (and any value on an empty list) give -1.
  void SetItemIndex(int i);
  // Whether item i is selected; false outside the list.
  bool Selected(int i) const;
  // Multi-select: sets item i's flag. Single: true makes it the item,
  // false on the selected item leaves none. Nothing outside the list.
  void SetSelected(int i, bool v);
  int SelCount() const;

  // ---- scrolling
  int TopIndex() const { return top_; }
  // Clamped so that the last page is full when the list is long enough.
  void SetTopIndex(int i);

  // Keys: up, down, home, end, page up and page down move the focused item
  // (and in single selection the selection), clamped to the list; space
  // toggles the focused item in multi-select. A change raises OnClick.

 protected:
  void Paint(TCanvas& canvas) override;
  void KeyDown(int& key) override;
  void Resize() override;
  void MetricsChanged() override;

 private:
  // Moves the focused item (selecting it in single selection) and scrolls it into view.
  void MoveTo(int i);
  void ScrollIntoView();
  int MaxTop();

  std::vector<std::u16string> items_;
  std::vector<char> selected_;  // multi-select flags, one per item
  bool multi_ = false;
  int index_ = -1;
  int top_ = 0;
};

// A combo box in drop-down-list style: the user picks one of the items,
// never types. Closed, it shows a sunken field with the selected item and
// a raised button at the right holding a downward arrow. The height
// follows the font as an edit's does.
class TComboBox : public TStdControl {
 public:
  explicit TComboBox(TControl* parent = nullptr);

  const std::vector<std::u16string>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  void AddItem(std::u16string_view text);
  // Replacing the items leaves none selected.
  void SetItems(std::vector<std::u16string> items);

  // The selected item; -1 none. Out-of-range values give -1.
  int ItemIndex() const { return index_; }
  void SetItemIndex(int i);
  // The selected item's text, or empty.
  std::u16string Text() const;

  // The drop-down button, in the control's coordinates: the right end of
  // the client area, kScrollBarSize wide.
  TRect ButtonRect() const;

  // Up, down, home and end change the selection, clamped; a change raises OnChange.
  std::function<void(TComboBox&)> OnChange;

 protected:
  void Paint(TCanvas& canvas) override;
  void KeyDown(int& key) override;
  void MetricsChanged() override;

 private:
  void Choose(int i);

  std::vector<std::u16string> items_;
  int index_ = -1;
};

}  // namespace plat
