// The taken columns of a table being read.
#include "reader/cell_manager.h"

#include <algorithm>
#include <limits>

#include "layout/table.h"

namespace html {

void TCellManager::Size() {
  if (sized_) return;
  sized_ = true;
  columns_ = table_.ColumnSpecs ? table_.ColumnSpecs->Count() : 0;
  while (leaves_ < columns_) leaves_ *= 2;
  // Leaves past the last column are never free.
  tree_.assign(2 * leaves_, std::numeric_limits<int64_t>::max());
  for (size_t c = 0; c < columns_; ++c) SetTakenUntil(c, -1);
}

void TCellManager::SetTakenUntil(size_t column, int64_t row) {
  size_t i = leaves_ + column;
  tree_[i] = row;
  for (i /= 2; i > 0; i /= 2) tree_[i] = std::min(tree_[2 * i], tree_[2 * i + 1]);
}

int TCellManager::FindColNum(int64_t row) {
  Size();
  if (columns_ == 0 || tree_[1] >= row) return -1;
  size_t i = 1;
  while (i < leaves_) i = tree_[2 * i] < row ? 2 * i : 2 * i + 1;
  return static_cast<int>(i - leaves_);
}

void TCellManager::AddCell(int64_t row, TCellObj& cell) {
  const int first = FindColNum(row);
  if (first < 0) return;
  const int64_t last = row + std::max(1, cell.RowsSpanned) - 1;
  const int wanted = std::max(1, cell.ColsSpanned);
  // The columns free in the first row are free in every row below it too
  // (what is taken above this row ends before it), so the span is decided
  // by the first row alone.
  size_t column = static_cast<size_t>(first);
  int taken = 0;
  while (taken < wanted && column < columns_ && TakenUntil(column) < row) {
    SetTakenUntil(column++, last);
    ++taken;
  }
  if (taken < wanted && column < columns_) cell.ColsSpanned = taken;
}

}  // namespace html
