#pragma once
// Which described columns of the rows of a table are taken, so that a cell
// takes the alignment of the column description of the column it starts
// in. Exists for a table with column descriptions while it is read.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace html {

class ThtmlTable;
class TCellObj;

// Rows are numbered in reading order and asked about in that order; a cell
// takes its columns from the row it starts in downwards. So for each
// described column the last row taken is all there is to know: a row not
// yet seen has every column free, and a column taken down to row k is free
// again below k.
class TCellManager {
 public:
  // The column descriptions are the table's at the first question (a
  // table accepts no more once its first cell is read).
  explicit TCellManager(const ThtmlTable& table) : table_(table) {}

  // The 0-based position of the first free described column of `row`, or
  // -1 when all of them are taken.
  int FindColNum(int64_t row);
  // Takes the columns the cell covers in `row` and the rows it spans,
  // from the row's first free column. A span that meets a column taken by
  // a cell above is cut there (ColsSpanned loses the shortfall); a span
  // that runs past the last description is not: the table's columns go
  // on where their descriptions end. Nothing is taken when the row has no
  // free column.
  void AddCell(int64_t row, TCellObj& cell);

 private:
  void Size();

  int64_t TakenUntil(size_t column) const { return tree_[leaves_ + column]; }
  void SetTakenUntil(size_t column, int64_t row);

  const ThtmlTable& table_;
  bool sized_ = false;
  size_t columns_ = 0;
  // Per column the last row taken (-1 for none), as the leaves of a tree
  // whose inner nodes hold the smallest value below them: the first free
  // column of a row is found in a walk from the root, however many
  // columns long rows spans keep taken.
  size_t leaves_ = 1;
  std::vector<int64_t> tree_;
};

}  // namespace html
