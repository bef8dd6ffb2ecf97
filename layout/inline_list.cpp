// Inline box records: source positions turned into document indices on demand.
#include "layout/inline_list.h"

#include <vector>

#include "layout/section_list.h"

namespace html {

void TInlineList::Convert() {
  NeedsConvert = false;
  std::vector<int64_t> starts, ends;
  starts.reserve(Count());
  ends.reserve(Count());
  for (auto& r : *this) {
    if (Document) {
      r->StartIndex = Document->DocIndexOfSource(r->StartSource, false);
      r->EndIndex = Document->DocIndexOfSource(r->EndSource, false);
      // An empty element still covers one position.
      if (r->StartIndex == r->EndIndex) --r->StartIndex;
    }
    starts.push_back(r->StartIndex);
    ends.push_back(r->EndIndex);
  }
  starts_.Assign(starts);
  ends_.Assign(ends);
  indexed_ = Count();
}

int32_t TInlineList::StartOf(size_t i) {
  if (i >= Count()) return kNoInlineIndex;
  if (NeedsConvert || indexed_ != Count()) Convert();
  return Items(i)->StartIndex;
}

int32_t TInlineList::EndOf(size_t i) {
  if (i >= Count()) return kNoInlineIndex;
  if (NeedsConvert || indexed_ != Count()) Convert();
  return Items(i)->EndIndex;
}

}  // namespace html
