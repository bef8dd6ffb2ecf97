#pragma once
// Float and indent bookkeeping of one column: vertical bands where the
// usable width is narrowed, by floats (left or right) and by the content
// boxes of the blocks being laid out. Lines, rules, tables and blocks ask
// it for the free width at a y, the lowest float bottom and the next y
// where a float ends.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "layout/band_index.h"
#include "styles/style_types.h"
#include "support/free_list.h"

namespace html {

class TBlock;
class TFloatingObj;

// One band: covers TopY <= y < BottomY. Edge is relative to LeftEdge: for
// a left band where free space begins, for a right band where it ends.
struct IndentRec {
  int32_t Edge = 0;
  int32_t TopY = 0;
  int32_t BottomY = 0;
  // The block (or cell) that pushed the band; none for a float band.
  const void* Owner = nullptr;
};

// Bottom of a band pushed by a block: open until popped. Far below any
// content a document can reach in practice (a block's margins must hold
// ten million pixels down as well), with room for sums below it.
constexpr int32_t kOpenBandBottom = int32_t{1} << 30;

class IndentManagerBasic {
 public:
  virtual ~IndentManagerBasic() = default;

  int32_t Width = 0;
  int32_t Limit = 0;
  TFreeList<IndentRec> LeftBands;
  TFreeList<IndentRec> RightBands;
  // The block or cell whose content is being laid out or painted.
  const void* CurrentBlock = nullptr;
  int32_t LeftEdge = 0;
  int32_t RightEdge = 0;

  void Reset();
  void Init(int leftEdge, int rightEdge);
  int LeftIndentAt(int y) const;
  int RightSideAt(int y) const;
  int FloatBottom() const;
  // For each side, the lowest float bottom plus 1, or 0 without floats there.
  void ClearBottoms(int& left, int& right) const;
  int NextFloatBottom(int y) const;
  int PushLeftIndent(int x, int y);
  int PushRightIndent(int x, int y);
  void PopLeftIndent(int handle);
  void PopRightIndent(int handle);
  // Gives back the storage of a manager without bands (a table cell's,
  // kept with the cell between layouts): no-op while bands remain.
  void ReleaseIfEmpty();

 protected:
  // Appends a float band (Owner none) to a side.
  void AddLeftFloat(int64_t edge, int64_t top, int64_t bottom);
  void AddRightFloat(int64_t edge, int64_t top, int64_t bottom);

 private:
  // What the queries read instead of walking a whole list: the side's
  // float bands in an index, and the positions of its block bands (few:
  // one per enclosing block). Kept in step by the operations above; a list
  // changed by other means is read afresh when its length no longer
  // matches (change the lists only through the operations).
  struct TSide {
    // Made by the first float band: most cells never see a float.
    std::unique_ptr<TBandIndex> index;
    std::vector<size_t> owned;
    size_t mirrored = 0;  // the list length the two describe
    bool stale = false;
    const TBandIndex& Floats() const;
    TBandIndex& FloatsToChange();
  };
  const TSide& Synced(const TFreeList<IndentRec>& list, TSide& side) const;
  int Push(TFreeList<IndentRec>& list, TSide& side, int x, int y);
  void Pop(TFreeList<IndentRec>& list, TSide& side, int handle);
  void AddFloat(TFreeList<IndentRec>& list, TSide& side, int64_t edge, int64_t top, int64_t bottom);

  mutable TSide left_, right_;
};

class IndentManager : public IndentManagerBasic {
 public:
  // Places a floating image or panel at y and sets its FloatX.
  void AddFloatImage(int y, TFloatingObj* image);
  // Records a floating block: x is the right edge of a left float's margin
  // box, or a right float's full width.
  void AddFloatBlock(int y, int x, AlignKind side, int height);
};

// Makes `owner` the current block of a manager and restores the previous
// one when the scope ends, also when an exception passes.
class TCurrentBlockScope {
 public:
  TCurrentBlockScope(IndentManagerBasic& manager, const void* owner)
      : manager_(manager), saved_(manager.CurrentBlock) {
    manager.CurrentBlock = owner;
  }
  ~TCurrentBlockScope() { manager_.CurrentBlock = saved_; }
  TCurrentBlockScope(const TCurrentBlockScope&) = delete;
  TCurrentBlockScope& operator=(const TCurrentBlockScope&) = delete;

 private:
  IndentManagerBasic& manager_;
  const void* saved_;
};

// Pushes a left and a right band from y (owned by the current block) and
// pops both when the scope ends, also when an exception passes. When the
// right push fails the left band is popped at once; a band no longer at
// its handle (the manager was reset meanwhile) is left alone.
class TIndentBandScope {
 public:
  TIndentBandScope(IndentManagerBasic& manager, int left, int right, int y) : manager_(manager) {
    left_ = manager.PushLeftIndent(left, y);
    leftBand_ = manager.LeftBands[static_cast<size_t>(left_)];
    try {
      right_ = manager.PushRightIndent(right, y);
    } catch (...) {
      PopLeft();
      throw;
    }
    rightBand_ = manager.RightBands[static_cast<size_t>(right_)];
  }
  ~TIndentBandScope() {
    if (manager_.RightBands[static_cast<size_t>(right_)] == rightBand_) manager_.PopRightIndent(right_);
    PopLeft();
  }
  TIndentBandScope(const TIndentBandScope&) = delete;
  TIndentBandScope& operator=(const TIndentBandScope&) = delete;

 private:
  void PopLeft() {
    if (manager_.LeftBands[static_cast<size_t>(left_)] == leftBand_) manager_.PopLeftIndent(left_);
  }

  IndentManagerBasic& manager_;
  int left_ = 0;
  int right_ = 0;
  const IndentRec* leftBand_ = nullptr;
  const IndentRec* rightBand_ = nullptr;
};

}  // namespace html
