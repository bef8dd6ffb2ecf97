#pragma once
// Objects that stand in a text section at one character: inline images and
// panels (code 4), with the size, spacings and alignment that line layout
// and the float manager need. Pictures, fetching and painting are added by
// the image objects built on this base.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "support/free_list.h"
#include "support/id_names.h"
#include "support/shared_text.h"
#include "styles/style_types.h"

namespace plat {
class TCanvas;
}

namespace html {

class TSectionList;
class TFontObj;
class TUrlTarget;

class TFloatingObj : public TIDObject {
 public:
  ~TFloatingObj() override = default;

  // Document y of the picture's corner at the last paint.
  int YPosition() const override { return DrawY; }
  // Works out OuterWidth and OuterHeight for the available space. `fontRun`
  // is the run at the object's position, or none.
  virtual void SizeObject(TSectionList* document, plat::TCanvas& canvas, TFontObj* fontRun, int availWidth,
                          int availHeight) {
    (void)document, (void)canvas, (void)fontRun, (void)availWidth, (void)availHeight;
  }

  // ---- filled in by the kinds built on this base; the defaults do nothing
  // A panel (an object that is no image) put in place by a paint at canvas
  // (x, y): its window moves there and is shown or hidden by its own
  // visibility, or, in a printing copy, its picture is painted there; it
  // counts as painted.
  virtual void PlacePanel(plat::TCanvas& canvas, int x, int y) { (void)canvas, (void)x, (void)y; }
  // A server-side map: the point of a hit goes with the link.
  virtual bool IsServerMap() const { return false; }
  // A client-side map: its areas decide the link. AreaLinkAt answers
  // whether the area under the point (relative to the picture) has a link,
  // with the link and the area's title.
  virtual bool IsClientMap() const { return false; }
  virtual bool AreaLinkAt(int relX, int relY, TUrlTarget& link, std::string& title) const {
    (void)relX, (void)relY, (void)link, (void)title;
    return false;
  }

  bool IsFloating() const { return ObjectAlign == AlignLeft || ObjectAlign == AlignRight; }
  // Width with both horizontal spacings, height with both vertical ones.
  int64_t SpacedWidth() const { return int64_t{OuterWidth} + HSpaceLeft + HSpaceRight; }
  int64_t SpacedHeight() const { return int64_t{OuterHeight} + VSpaceTop + VSpaceBottom; }

  int32_t CharPos = 0;
  int32_t OuterHeight = 0;
  int32_t OuterWidth = 0;
  AlignKind ObjectAlign = AlignBottom;
  int32_t FloatX = 0;
  int32_t HSpaceLeft = 0;
  int32_t HSpaceRight = 0;
  int32_t VSpaceTop = 0;
  int32_t VSpaceBottom = 0;
  int32_t SpecWidth = -1;
  int32_t SpecHeight = -1;
  bool WidthIsPercent = false;
  bool HeightIsPercent = false;
  TSharedText Title;  // may be the element's, shared with its properties
  std::string AltText;
  std::u16string AltTextW;
  bool SizeKnown = false;
  int32_t DrawY = 0;
  int32_t DrawX = 0;
  bool NoBorder = false;
  int32_t BorderSize = 0;
};

// A section's images and panels, owned, in increasing CharPos.
class TImageObjList : public TFreeList<TFloatingObj> {
 public:
  // The first object at or after `charPos`, or none (objects are in
  // increasing CharPos).
  size_t IndexFrom(int charPos) const {
    auto it = std::lower_bound(TFreeList::begin(), TFreeList::end(), charPos,
                               [](const auto& o, int p) { return o->CharPos < p; });
    return static_cast<size_t>(it - TFreeList::begin());
  }
  TFloatingObj* FirstFrom(int charPos) const { return Items(IndexFrom(charPos)); }
  // The object whose character is at `charPos`, or none.
  TFloatingObj* FindObject(int charPos) const {
    TFloatingObj* o = FirstFrom(charPos);
    return o && o->CharPos == charPos ? o : nullptr;
  }
  // Iteration yields raw pointers.
  struct Iter {
    decltype(std::declval<const TFreeList<TFloatingObj>&>().begin()) it;
    TFloatingObj* operator*() const { return it->get(); }
    Iter& operator++() {
      ++it;
      return *this;
    }
    bool operator!=(const Iter& o) const { return it != o.it; }
  };
  Iter begin() const { return {TFreeList<TFloatingObj>::begin()}; }
  Iter end() const { return {TFreeList<TFloatingObj>::end()}; }
};

}  // namespace html
