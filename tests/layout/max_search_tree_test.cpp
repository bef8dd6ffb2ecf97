// The tree of maxima: the next value above a threshold from any position,
// checked against a plain scan over lists of many shapes.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "layout/max_search_tree.h"

using html::TMaxSearchTree;

namespace {

size_t ScanNextAbove(const std::vector<int64_t>& v, size_t from, int64_t threshold) {
  for (size_t i = from; i < v.size(); ++i)
    if (v[i] > threshold) return i;
  return v.size();
}

}  // namespace

TEST(MaxSearchTree, NextAboveMatchesAScanFromEveryPosition) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min(), kMax = std::numeric_limits<int64_t>::max();
  const std::vector<std::vector<int64_t>> lists = {
      {},
      {5},
      {3, 3},
      {1, 2, 3, 4, 5, 6, 7, 8},           // a power of two, rising
      {9, 1, 8, 2, 7, 3, 6, 4, 5},        // one past it, zigzag
      {-5, -1, -7, 0, -3, 12, -2},        // negative values
      {100, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // one large value first
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // one at the end
      {kMin + 1, kMax, kMin + 1},
  };
  for (const auto& values : lists) {
    SCOPED_TRACE(values.size());
    TMaxSearchTree tree;
    tree.Assign(values);
    ASSERT_EQ(tree.Size(), values.size());
    std::vector<int64_t> thresholds = {kMin, kMax - 1, kMax};
    for (int64_t v : values) {
      thresholds.push_back(v);
      if (v > kMin) thresholds.push_back(v - 1);
    }
    for (size_t from = 0; from <= values.size() + 1; ++from) {
      if (from < values.size()) {
        EXPECT_EQ(tree.Value(from), values[from]);
      }
      for (int64_t t : thresholds)
        EXPECT_EQ(tree.NextAbove(from, t), ScanNextAbove(values, from, t)) << from << " " << t;
    }
  }
}

TEST(MaxSearchTree, AssignReplacesAndClearEmpties) {
  TMaxSearchTree tree;
  tree.Assign({1, 9, 1});
  tree.Assign({4, 2});
  EXPECT_EQ(tree.Size(), 2u);
  EXPECT_EQ(tree.NextAbove(0, 3), 0u);
  EXPECT_EQ(tree.NextAbove(1, 3), 2u);
  EXPECT_EQ(tree.NextAbove(0, 8), 2u);
  tree.Clear();
  EXPECT_EQ(tree.Size(), 0u);
  EXPECT_EQ(tree.NextAbove(0, -100), 0u);
}
