/*
 * Keeps a segment tree over the bands in the order added: leaf i holds band i's top, bottom and
 * edge, and each inner node holds the least top, greatest bottom and edge range of its two
 * children. Add fills the next leaf and recombines its ancestors, or rebuilds every node at a
 * larger capacity when the leaves run out. ExtremeEdgeCovering walks down from node 1 with its own
 * stack. Clear sets the capacity to 0, so the next Add rebuilds.
 */
#include "layout/band_index.h"

#include <algorithm>
#include <limits>

namespace html {

namespace {
// Unused leaves keep these values, so `maxBottom_[n] <= y` holds for them and the query skips
// them.
constexpr int32_t kNoTop = std::numeric_limits<int32_t>::max();
constexpr int32_t kNoBottom = std::numeric_limits<int32_t>::min();
constexpr size_t kFirstCapacity = 16;
}  // namespace

void TBandIndex::Clear() {
  bands_.clear();
  bottoms_.clear();
  capacity_ = 0;
  minTop_.clear();
  maxBottom_.clear();
  minEdge_.clear();
  maxEdge_.clear();
}

void TBandIndex::Combine(size_t n) {
  minTop_[n] = std::min(minTop_[2 * n], minTop_[2 * n + 1]);
  maxBottom_[n] = std::max(maxBottom_[2 * n], maxBottom_[2 * n + 1]);
  minEdge_[n] = std::min(minEdge_[2 * n], minEdge_[2 * n + 1]);
  maxEdge_[n] = std::max(maxEdge_[2 * n], maxEdge_[2 * n + 1]);
}

void TBandIndex::SetLeaf(size_t i) {
  const size_t n = capacity_ + i;
  minTop_[n] = bands_[i].top;
  maxBottom_[n] = bands_[i].bottom;
  minEdge_[n] = maxEdge_[n] = bands_[i].edge;
}

bool TBandIndex::ExtremeEdgeCovering(int32_t y, bool greatest, int32_t& edge) const {
  if (bands_.empty()) return false;
  bool found = false;
  // The tree is at most 64 levels deep, so the pending nodes fit.
  size_t pending[130];
  size_t top = 0;
  pending[top++] = 1;
  while (top > 0) {
    const size_t n = pending[--top];
    if (minTop_[n] > y || maxBottom_[n] <= y) continue;
    // An edge equal to the one found changes nothing, so ties are pruned too.
    if (found && (greatest ? maxEdge_[n] <= edge : minEdge_[n] >= edge)) continue;
    if (n >= capacity_) {
      edge = bands_[n - capacity_].edge;
      found = true;
    } else {
      pending[top++] = 2 * n + 1;
      // The right child is pushed first so the left one is popped first, which visits the leaves
      // in the order the bands were added.
      pending[top++] = 2 * n;
    }
  }
  return found;
}

void TBandIndex::Rebuild(size_t capacity) {
  capacity_ = capacity;
  minTop_.assign(2 * capacity, kNoTop);
  maxBottom_.assign(2 * capacity, kNoBottom);
  minEdge_.assign(2 * capacity, std::numeric_limits<int32_t>::max());
  maxEdge_.assign(2 * capacity, std::numeric_limits<int32_t>::min());
  for (size_t i = 0; i < bands_.size(); ++i) SetLeaf(i);
  for (size_t n = capacity - 1; n >= 1; --n) Combine(n);
}

void TBandIndex::Add(int32_t edge, int32_t top, int32_t bottom) {
  bands_.push_back({edge, top, bottom});
  bottoms_.insert(bottom);
  if (bands_.size() > capacity_) {
    // Doubling keeps the rebuilds to a constant amount of work per band.
    Rebuild(std::max(kFirstCapacity, 2 * capacity_));
    return;
  }
  SetLeaf(bands_.size() - 1);
  // For example, with capacity 16 the fifth band is leaf 20, so nodes 10, 5, 2 and 1 are
  // recombined.
  for (size_t n = (capacity_ + bands_.size() - 1) / 2; n >= 1; n /= 2) Combine(n);
}

}  // namespace html
