#pragma once
// Where inline elements with borders or backgrounds start and end, so that
// the text painter can draw their boxes line by line.
#include <cstdint>
#include <memory>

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

 private:
  void Convert();
};

}  // namespace html
