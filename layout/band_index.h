#pragma once
// An index over vertical bands (top <= y < bottom, each with an edge x)
// that answers "which bands cover y" without visiting every band, and the
// band bottoms in order. Bands are added in any order and never removed
// one by one; the float manager keeps one per side for its float bands.
//
// The query walks a binary tree over the bands in the order added whose
// nodes hold their bands' least top, greatest bottom and edge range; a
// subtree that starts below y, ends above it, or cannot hold a better edge
// than the one found is skipped. Floats are placed down the page, so
// nearby bands sit in nearby leaves, and many bands stacked at one y are
// passed over once the best edge among them is known.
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

  // The greatest (or least) edge among the bands with top <= y < bottom;
  // false when no band covers y.
  bool ExtremeEdgeCovering(int32_t y, bool greatest, int32_t& edge) const;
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
  void SetLeaf(size_t i);
  void Combine(size_t n);

  std::vector<TBand> bands_;  // in the order added
  // Node n's children are 2n and 2n + 1; leaf i is node capacity_ + i.
  size_t capacity_ = 0;
  std::vector<int32_t> minTop_, maxBottom_, minEdge_, maxEdge_;
  std::multiset<int32_t> bottoms_;
};

}  // namespace html
