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
class TImageObj;
class TMapItem;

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

  // The object's copy for a printing copy of the document whose root is
  // `document`; none for a kind that cannot be copied (it is left out).
  virtual std::unique_ptr<TFloatingObj> CloneFor(TSectionList* document) const {
    (void)document;
    return nullptr;
  }

  // The part of a printing copy that is the base's: the texts, the laid-out
  // size, border, float place, alignment, spacings and character.
  void CopyBaseTo(TFloatingObj& c) const {
    c.AltText = AltText;
    c.AltTextW = AltTextW;
    c.OuterWidth = OuterWidth;
    c.OuterHeight = OuterHeight;
    c.NoBorder = NoBorder;
    c.BorderSize = BorderSize;
    c.FloatX = FloatX;
    c.ObjectAlign = ObjectAlign;
    c.HSpaceLeft = HSpaceLeft;
    c.HSpaceRight = HSpaceRight;
    c.VSpaceTop = VSpaceTop;
    c.VSpaceBottom = VSpaceBottom;
    c.CharPos = CharPos;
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

// The answer to "never" of TImageObjList::DistanceToNext.
constexpr int kNoNextObject = 99999999;

// A section's images and panels, owned, in increasing CharPos.
class TImageObjList : public TFreeList<TFloatingObj> {
 public:
  // A copy of every object that can be copied, for a printing copy whose
  // root is `document`.
  TImageObjList CreateClone(TSectionList* document) const;

  // The object at `pos`, or none.
  TFloatingObj* FindAt(int pos) const { return FindObject(pos); }
  // The object at `pos`: its height with both vertical spacings, and its
  // alignment; -1 (and none) when there is no object there.
  int HeightAt(int pos, AlignKind& align, TFloatingObj*& obj) const;
  // The object at `pos`: its width without spacings, its alignment and its
  // two horizontal spacings; -1 (and none) when there is no object there.
  int WidthAt(int pos, AlignKind& align, TFloatingObj*& obj, int& hSpaceLeft, int& hSpaceRight) const;
  // Characters from `pos` to the first object at or after it;
  // kNoNextObject when there is none.
  int DistanceToNext(int pos) const;
  // The section deleted its character at `pos`: the objects after it move
  // down by one.
  void DeleteCharAt(int pos);

  // Hit tests on the images (panels are passed over), x in canvas and y in
  // document coordinates, against the positions of the last paint: the
  // first image whose picture area (border excluded) holds the point, and
  // the point relative to that area. ImageAtPoint also answers the image's
  // server-side map flag and character, and, for a client-side map, the
  // document's map of that name (`inMap` false when there is none).
  bool ImageAtPoint(int x, int y, TImageObj*& obj, const TMapItem*& map, bool& inMap, bool& isMap, int& charPos,
                    int& relY, int& relX) const;
  bool ObjectAtPoint(int x, int y, int& relY, int& relX, TFloatingObj*& obj) const;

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
