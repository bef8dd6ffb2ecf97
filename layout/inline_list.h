#pragma once
// Where inline elements with borders or backgrounds start and end, so that
// the text painter can draw their boxes line by line.
#include <cstdint>
#include <memory>

#include "layout/max_search_tree.h"
#include "styles/style_types.h"
#include "support/free_list.h"

namespace html {

class TSectionList;

// No end seen yet / an index outside the list.
constexpr int32_t kOpenInlineEnd = 999999;
constexpr int32_t kNoInlineIndex = 99999999;

struct InlineRec {
  int32_t StartIndex = 0;
  int32_t EndIndex = kOpenInlineEnd;
  int32_t Serial = 0;
  int32_t StartSource = 0;
  int32_t EndSource = 0;
  BoxLengths Box{};
};

class TInlineList : public TFreeList<InlineRec> {
 public:
  bool NeedsConvert = true;
  TSectionList* Document = nullptr;

  void Clear() {
    TFreeList<InlineRec>::Clear();
    NeedsConvert = true;
  }
  // Document indices of record i (converted from source positions first
  // when needed); kNoInlineIndex outside the list.
  int32_t StartOf(size_t i);
  int32_t EndOf(size_t i);

  // Visits, in list order, the index of every record whose document range
  // meets [from, to): it starts before `to` and ends after `from`. Records
  // come in start order (an empty element's start moved back by one), so
  // the search ends at the first record that starts after `to`. Costs
  // O(log n) per record visited, however long the list.
  template <typename Visit>
  void ForEachMeeting(int64_t from, int64_t to, Visit&& visit) {
    if (NeedsConvert || indexed_ != Count()) Convert();
    const size_t stop = starts_.NextAbove(0, to);
    for (size_t k = ends_.NextAbove(0, from); k < stop; k = ends_.NextAbove(k + 1, from))
      if (starts_.Value(k) < to) visit(k);
  }

 private:
  void Convert();
  // The converted starts and ends, searchable; made with each conversion.
  TMaxSearchTree starts_;
  TMaxSearchTree ends_;
  size_t indexed_ = 0;  // the record count they were made for
};

}  // namespace html
