// Inline box records: source positions turned into document indices on demand.
#include "layout/inline_list.h"

#include "layout/section_list.h"

namespace html {

void TInlineList::Convert() {
  NeedsConvert = false;
  if (!Document) return;
  for (auto& r : *this) {
    r->StartIndex = Document->DocIndexOfSource(r->StartSource, false);
    r->EndIndex = Document->DocIndexOfSource(r->EndSource, false);
    // An empty element still covers one position.
    if (r->StartIndex == r->EndIndex) --r->StartIndex;
  }
}

int32_t TInlineList::StartOf(size_t i) {
  if (i >= Count()) return kNoInlineIndex;
  if (NeedsConvert) Convert();
  return Items(i)->StartIndex;
}

int32_t TInlineList::EndOf(size_t i) {
  if (i >= Count()) return kNoInlineIndex;
  if (NeedsConvert) Convert();
  return Items(i)->EndIndex;
}

}  // namespace html
