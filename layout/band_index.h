#pragma once
// An index over vertical bands (top <= y < bottom, each with an edge x)
// that answers "which bands cover y" without visiting every band, and the
// band bottoms in order. Bands are added in any order and never removed
// one by one; the float manager keeps one per side for its float bands.
//
// Covering walks a binary tree over the bands in the order added whose
// nodes hold their bands' least top and greatest bottom; a subtree that
// starts below y or ends above it is skipped. Floats are placed down the
// page, so nearby bands sit in nearby leaves and a query visits little
// more than the bands it reports.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace html {

class TBandIndex {
 public:
  void Clear();
  void Add(int32_t edge, int32_t top, int32_t bottom);
  size_t Count() const { return bands_.size(); }
  bool Empty() const { return bands_.empty(); }

  // Calls fn(edge) for each band with top <= y < bottom.
  template <typename Fn>
  void Covering(int32_t y, Fn&& fn) const;
  // The greatest bottom (only when not Empty()).
  int32_t MaxBottom() const { return *bottoms_.rbegin(); }
  // The least bottom above y, or y itself when no band ends below y.
  int32_t NextBottomAfter(int32_t y) const {
    auto it = bottoms_.upper_bound(y);
    return it == bottoms_.end() ? y : *it;
  }

 private:
  struct TBand {
    int32_t edge, top, bottom;
  };
  void Rebuild(size_t capacity);

  std::vector<TBand> bands_;  // in the order added
  // Node n's children are 2n and 2n + 1; leaf i is node capacity_ + i.
  size_t capacity_ = 0;
  std::vector<int32_t> minTop_, maxBottom_;
  std::multiset<int32_t> bottoms_;
};

template <typename Fn>
void TBandIndex::Covering(int32_t y, Fn&& fn) const {
  if (bands_.empty()) return;
  // The tree is at most 64 levels deep, so the pending nodes fit.
  size_t pending[130];
  size_t top = 0;
  pending[top++] = 1;
  while (top > 0) {
    const size_t n = pending[--top];
    if (minTop_[n] > y || maxBottom_[n] <= y) continue;
    if (n >= capacity_) {
      fn(bands_[n - capacity_].edge);
    } else {
      pending[top++] = 2 * n + 1;
      pending[top++] = 2 * n;
    }
  }
}

}  // namespace html
