#pragma once
// A fixed list of values with a tree of their maxima, so that the next
// value above a threshold from a given position is found in O(log n). With
// position 0 it also answers where the running maximum first passes the
// threshold, which bounds a search over values that are nearly sorted.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace html {

class TMaxSearchTree {
 public:
  void Assign(const std::vector<int64_t>& values) {
    AssignFrom(values.size(), [&](size_t i) { return values[i]; });
  }
  // The values valueAt(0) .. valueAt(n - 1).
  template <class ValueAt>
  void AssignFrom(size_t n, ValueAt valueAt) {
    size_ = n;
    const size_t leaves = std::bit_ceil(std::max<size_t>(size_, 1));
    max_.assign(2 * leaves, kNone);
    for (size_t i = 0; i < size_; ++i) max_[leaves + i] = valueAt(i);
    for (size_t k = leaves; k-- > 1;) max_[k] = std::max(max_[2 * k], max_[2 * k + 1]);
  }
  void Clear() {
    size_ = 0;
    max_.clear();
  }
  size_t Size() const { return size_; }
  int64_t Value(size_t i) const { return i < size_ ? max_[Leaves() + i] : kNone; }

  // The first position at or after `from` whose value exceeds `threshold`,
  // or Size() when there is none.
  size_t NextAbove(size_t from, int64_t threshold) const {
    if (from >= size_) return size_;
    const size_t leaves = Leaves();
    size_t node = leaves + from;
    // Up and right to the first subtree that holds a larger value...
    while (max_[node] <= threshold) {
      while (node & 1) {
        if (node == 1) return size_;
        node >>= 1;
      }
      ++node;
    }
    // ...then down to its leftmost such leaf.
    while (node < leaves) {
      node *= 2;
      if (max_[node] <= threshold) ++node;
    }
    return std::min(node - leaves, size_);
  }

 private:
  static constexpr int64_t kNone = std::numeric_limits<int64_t>::min();
  // The leaves are the second half of the tree.
  size_t Leaves() const { return max_.size() / 2; }
  size_t size_ = 0;
  std::vector<int64_t> max_;  // node k covers nodes 2k and 2k + 1; leaves from Leaves()
};

}  // namespace html
