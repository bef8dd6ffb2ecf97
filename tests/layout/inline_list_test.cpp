// Finding the inline box records that meet a line: those starting before
// its end and ending after its start, in list order, the search ending at
// the first record that starts after the line's end. Checked against that
// rule applied record by record.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "layout/inline_list.h"

using html::InlineRec;
using html::TInlineList;

namespace {

// Records with document ranges of their own (no document to convert from).
void Fill(TInlineList& list, const std::vector<std::pair<int32_t, int32_t>>& ranges) {
  list.Clear();
  for (auto [start, end] : ranges) {
    auto r = std::make_unique<InlineRec>();
    r->StartIndex = start;
    r->EndIndex = end;
    list.Add(std::move(r));
  }
}

std::vector<size_t> ByRule(TInlineList& list, int64_t from, int64_t to) {
  std::vector<size_t> out;
  for (size_t k = 0; k < list.Count(); ++k) {
    const int64_t s = list.StartOf(k), e = list.EndOf(k);
    if (s > to) break;
    if (s < to && e > from) out.push_back(k);
  }
  return out;
}

std::vector<size_t> Meeting(TInlineList& list, int64_t from, int64_t to) {
  std::vector<size_t> out;
  list.ForEachMeeting(from, to, [&](size_t k) { out.push_back(k); });
  return out;
}

}  // namespace

TEST(InlineList, RecordsMeetingARangeFollowTheRule) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> ranges;
  };
  const Case cases[] = {
      {"none", {}},
      {"one element around all the others", {{0, 100}, {2, 4}, {10, 12}, {20, 22}, {30, 32}, {40, 42}}},
      {"nested", {{5, 30}, {6, 20}, {7, 8}, {9, 19}, {21, 29}}},
      {"an empty element's start one back", {{10, 20}, {9, 10}, {10, 11}, {15, 16}, {14, 15}}},
      {"disjoint words", {{0, 2}, {3, 5}, {6, 8}, {9, 11}, {12, 14}, {15, 17}, {18, 20}}},
      {"an end before its start", {{4, 2}, {5, 9}, {8, 3}}},
      {"an element left open", {{3, html::kOpenInlineEnd}, {6, 7}}},
  };
  TInlineList list;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(list, c.ranges);
    for (int from = -1; from <= 45; ++from)
      for (int to = from; to <= from + 12; ++to)
        EXPECT_EQ(Meeting(list, from, to), ByRule(list, from, to)) << from << ".." << to;
  }
}

TEST(InlineList, ARecordAddedAfterASearchIsFound) {
  TInlineList list;
  Fill(list, {{0, 5}});
  EXPECT_EQ(Meeting(list, 6, 9), std::vector<size_t>{});
  auto r = std::make_unique<InlineRec>();
  r->StartIndex = 7;
  r->EndIndex = 8;
  list.Add(std::move(r));
  EXPECT_EQ(Meeting(list, 6, 9), std::vector<size_t>{1});
  EXPECT_EQ(list.StartOf(1), 7);
  EXPECT_EQ(list.EndOf(2), html::kNoInlineIndex);
}
