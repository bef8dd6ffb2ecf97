#include "layout/band_index.h"

#include <algorithm>
#include <limits>

namespace html {

namespace {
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
}

void TBandIndex::Rebuild(size_t capacity) {
  capacity_ = capacity;
  minTop_.assign(2 * capacity, kNoTop);
  maxBottom_.assign(2 * capacity, kNoBottom);
  for (size_t i = 0; i < bands_.size(); ++i) {
    minTop_[capacity + i] = bands_[i].top;
    maxBottom_[capacity + i] = bands_[i].bottom;
  }
  for (size_t n = capacity - 1; n >= 1; --n) {
    minTop_[n] = std::min(minTop_[2 * n], minTop_[2 * n + 1]);
    maxBottom_[n] = std::max(maxBottom_[2 * n], maxBottom_[2 * n + 1]);
  }
}

void TBandIndex::Add(int32_t edge, int32_t top, int32_t bottom) {
  bands_.push_back({edge, top, bottom});
  bottoms_.insert(bottom);
  if (bands_.size() > capacity_) {
    // Doubling keeps the rebuilds to a constant amount of work per band.
    Rebuild(std::max(kFirstCapacity, 2 * capacity_));
    return;
  }
  size_t n = capacity_ + bands_.size() - 1;
  minTop_[n] = top;
  maxBottom_[n] = bottom;
  for (n /= 2; n >= 1; n /= 2) {
    minTop_[n] = std::min(minTop_[2 * n], minTop_[2 * n + 1]);
    maxBottom_[n] = std::max(maxBottom_[2 * n], maxBottom_[2 * n + 1]);
  }
}

}  // namespace html
