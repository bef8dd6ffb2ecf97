// Float and indent bands of a column.
//
// A query at y reads the float bands (Owner none) and the bands of the
// current block; bands of other (enclosing) blocks are ignored, the
// current block's own lying inside them. Edges are stored relative to
// LeftEdge, so that the same bands answer column coordinates during
// layout (LeftEdge 0) and canvas coordinates when painting. Sums of
// coordinates and sizes are made in 64 bits and clamped to the 32-bit range.
#include "layout/indent_manager.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "layout/floating_obj.h"
#include "platform/numeric.h"

namespace html {

void IndentManagerBasic::Reset() {
  LeftBands.Clear();
  RightBands.Clear();
  CurrentBlock = nullptr;
  // Cleared, not replaced: the sides keep their storage for the next
  // layout (a table cell's manager is reset twice per layout).
  for (TSide* side : {&left_, &right_}) {
    if (side->index) side->index->Clear();
    side->owned.clear();
    side->mirrored = 0;
    side->stale = false;
  }
}

void IndentManagerBasic::Init(int leftEdge, int rightEdge) {
  LeftEdge = leftEdge;
  RightEdge = rightEdge;
  CurrentBlock = nullptr;
}

const TBandIndex& IndentManagerBasic::TSide::Floats() const {
  static const TBandIndex none;
  return index ? *index : none;
}

TBandIndex& IndentManagerBasic::TSide::FloatsToChange() {
  if (!index) index = std::make_unique<TBandIndex>();
  return *index;
}

void IndentManagerBasic::ReleaseIfEmpty() {
  if (LeftBands.Count() || RightBands.Count()) return;
  LeftBands.Release();
  RightBands.Release();
  for (TSide* side : {&left_, &right_}) {
    side->index.reset();
    std::vector<size_t>().swap(side->owned);
    side->mirrored = 0;
    side->stale = false;
  }
}

const IndentManagerBasic::TSide& IndentManagerBasic::Synced(const TFreeList<IndentRec>& list, TSide& side) const {
  if (!side.stale && side.mirrored == list.Count()) return side;
  if (side.index) side.index->Clear();
  side.owned.clear();
  for (size_t i = 0; i < list.Count(); ++i) {
    const IndentRec* r = list[i];
    if (r->Owner)
      side.owned.push_back(i);
    else
      side.FloatsToChange().Add(r->Edge, r->TopY, r->BottomY);
  }
  side.mirrored = list.Count();
  side.stale = false;
  return side;
}

int IndentManagerBasic::LeftIndentAt(int y) const {
  const TSide& side = Synced(LeftBands, left_);
  int32_t edge = 0;
  bool any = side.Floats().ExtremeEdgeCovering(y, true, edge);
  auto take = [&](int32_t e) {
    edge = any ? std::max(edge, e) : e;
    any = true;
  };
  for (size_t pos : side.owned) {
    const IndentRec* r = LeftBands[pos];
    if (r && r->Owner == CurrentBlock && r->TopY <= y && y < r->BottomY) take(r->Edge);
  }
  return any ? plat::ClampToInt(int64_t{edge} + LeftEdge) : LeftEdge;
}

int IndentManagerBasic::RightSideAt(int y) const {
  const TSide& side = Synced(RightBands, right_);
  int32_t edge = 0;
  bool any = side.Floats().ExtremeEdgeCovering(y, false, edge);
  auto take = [&](int32_t e) {
    edge = any ? std::min(edge, e) : e;
    any = true;
  };
  for (size_t pos : side.owned) {
    const IndentRec* r = RightBands[pos];
    if (r && r->Owner == CurrentBlock && r->TopY <= y && y < r->BottomY) take(r->Edge);
  }
  return any ? plat::ClampToInt(int64_t{edge} + LeftEdge) : RightEdge;
}

int IndentManagerBasic::FloatBottom() const {
  const TBandIndex& l = Synced(LeftBands, left_).Floats();
  const TBandIndex& r = Synced(RightBands, right_).Floats();
  if (l.Empty() && r.Empty()) return 0;
  if (l.Empty()) return r.MaxBottom();
  if (r.Empty()) return l.MaxBottom();
  return std::max(l.MaxBottom(), r.MaxBottom());
}

void IndentManagerBasic::ClearBottoms(int& left, int& right) const {
  const TBandIndex& l = Synced(LeftBands, left_).Floats();
  const TBandIndex& r = Synced(RightBands, right_).Floats();
  left = l.Empty() ? 0 : plat::ClampToInt(int64_t{l.MaxBottom()} + 1);
  right = r.Empty() ? 0 : plat::ClampToInt(int64_t{r.MaxBottom()} + 1);
}

int IndentManagerBasic::NextFloatBottom(int y) const {
  // Each side answers a bottom below y, or y itself when it has none.
  const int a = Synced(LeftBands, left_).Floats().NextBottomAfter(y);
  const int b = Synced(RightBands, right_).Floats().NextBottomAfter(y);
  if (a == y) return b;
  if (b == y) return a;
  return std::min(a, b);
}

int IndentManagerBasic::Push(TFreeList<IndentRec>& list, TSide& side, int x, int y) {
  Synced(list, side);
  const size_t pos = list.Count();
  if (!CurrentBlock) {
    // A band of no block counts as a float band.
    AddFloat(list, side, x, y, kOpenBandBottom);
    return static_cast<int>(pos);
  }
  auto band = std::make_unique<IndentRec>();
  band->Edge = x;
  band->TopY = y;
  band->BottomY = kOpenBandBottom;
  band->Owner = CurrentBlock;
  side.owned.reserve(side.owned.size() + 1);  // so that recording it cannot fail
  list.Add(std::move(band));
  side.owned.push_back(pos);
  side.mirrored = list.Count();
  return static_cast<int>(pos);
}

void IndentManagerBasic::Pop(TFreeList<IndentRec>& list, TSide& side, int handle) {
  if (handle < 0 || static_cast<size_t>(handle) >= list.Count()) return;
  const size_t pos = static_cast<size_t>(handle);
  const bool inStep = !side.stale && side.mirrored == list.Count();
  if (inStep && list[pos]->Owner) {
    // Block bands behind it move up one place.
    side.owned.erase(std::remove(side.owned.begin(), side.owned.end(), pos), side.owned.end());
    for (size_t& p : side.owned)
      if (p > pos) --p;
  } else {
    side.stale = true;  // float bands are not taken out of the index one by one
  }
  list.Delete(pos);
  side.mirrored = list.Count();
}

void IndentManagerBasic::AddFloat(TFreeList<IndentRec>& list, TSide& side, int64_t edge, int64_t top,
                                  int64_t bottom) {
  Synced(list, side);
  auto band = std::make_unique<IndentRec>();
  band->Edge = plat::ClampToInt(edge);
  band->TopY = plat::ClampToInt(top);
  band->BottomY = plat::ClampToInt(bottom);
  const IndentRec copy = *band;
  list.Add(std::move(band));
  side.stale = true;  // in case adding to the index fails below
  side.FloatsToChange().Add(copy.Edge, copy.TopY, copy.BottomY);
  side.stale = false;
  side.mirrored = list.Count();
}

int IndentManagerBasic::PushLeftIndent(int x, int y) { return Push(LeftBands, left_, x, y); }
int IndentManagerBasic::PushRightIndent(int x, int y) { return Push(RightBands, right_, x, y); }
void IndentManagerBasic::PopLeftIndent(int handle) { Pop(LeftBands, left_, handle); }
void IndentManagerBasic::PopRightIndent(int handle) { Pop(RightBands, right_, handle); }

void IndentManagerBasic::AddLeftFloat(int64_t edge, int64_t top, int64_t bottom) {
  AddFloat(LeftBands, left_, edge, top, bottom);
}
void IndentManagerBasic::AddRightFloat(int64_t edge, int64_t top, int64_t bottom) {
  AddFloat(RightBands, right_, edge, top, bottom);
}

void IndentManager::AddFloatImage(int y, TFloatingObj* image) {
  if (!image) return;
  const int64_t hl = image->HSpaceLeft;
  const int64_t c = image->SpacedWidth();
  const int64_t bottom = int64_t{y} + image->SpacedHeight();
  if (image->ObjectAlign == AlignLeft) {
    const int64_t e = LeftIndentAt(y);
    image->FloatX = plat::ClampToInt(e + hl - LeftEdge);
    AddLeftFloat(e + c - LeftEdge, y, bottom);
  } else if (image->ObjectAlign == AlignRight) {
    // Both sides relative to LeftEdge, like every stored edge (with LeftEdge
    // 0, as during layout, this is e - c and e + hl - c).
    const int64_t e = RightSideAt(y);
    AddRightFloat(e - c - LeftEdge, y, bottom);
    image->FloatX = plat::ClampToInt(e + hl - c - LeftEdge);
  }
}

void IndentManager::AddFloatBlock(int y, int x, AlignKind side, int height) {
  const int64_t bottom = int64_t{y} + height;
  if (side == AlignLeft)
    AddLeftFloat(int64_t{x} - LeftEdge, y, bottom);
  else if (side == AlignRight)
    AddRightFloat(int64_t{RightSideAt(y)} - x - LeftEdge, y, bottom);
}

}  // namespace html
