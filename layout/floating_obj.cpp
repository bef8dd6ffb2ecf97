// A section's list of images and panels: copying it for a printing copy,
// the lookups line layout makes by character position, and the hit tests
// on the images as they were last painted.
#include "layout/floating_obj.h"

#include "layout/image_obj.h"
#include "platform/numeric.h"

namespace html {

TImageObjList TImageObjList::CreateClone(TSectionList* document) const {
  TImageObjList copy;
  copy.Reserve(Count());
  for (TFloatingObj* obj : *this)
    if (auto clone = obj->CloneFor(document)) copy.Add(std::move(clone));
  return copy;
}

int TImageObjList::HeightAt(int pos, AlignKind& align, TFloatingObj*& obj) const {
  obj = FindObject(pos);
  if (!obj) return -1;
  align = obj->ObjectAlign;
  return plat::ClampToInt(obj->SpacedHeight());
}

int TImageObjList::WidthAt(int pos, AlignKind& align, TFloatingObj*& obj, int& hSpaceLeft, int& hSpaceRight) const {
  obj = FindObject(pos);
  if (!obj) return -1;
  align = obj->ObjectAlign;
  hSpaceLeft = obj->HSpaceLeft;
  hSpaceRight = obj->HSpaceRight;
  return obj->OuterWidth;
}

int TImageObjList::DistanceToNext(int pos) const {
  const TFloatingObj* next = FirstFrom(pos);
  if (!next) return kNoNextObject;
  return plat::ClampToInt(int64_t{next->CharPos} - pos);
}

void TImageObjList::DeleteCharAt(int pos) {
  for (TFloatingObj* obj : *this)
    if (obj->CharPos > pos) --obj->CharPos;
}

namespace {

// The first image whose picture area, border excluded, holds the point.
TImageObj* HitImage(const TImageObjList& list, int x, int y, int& relX, int& relY) {
  for (TFloatingObj* obj : list) {
    auto* img = dynamic_cast<TImageObj*>(obj);
    if (!img) continue;
    const int64_t rx = int64_t{x} - img->DrawX, ry = int64_t{y} - img->DrawY;
    const int64_t border = 2 * int64_t{img->BorderSize};
    if (rx >= 0 && rx < img->OuterWidth - border && ry >= 0 && ry < img->OuterHeight - border) {
      // Inside a box of at most 32-bit size: both fit.
      relX = static_cast<int>(rx);
      relY = static_cast<int>(ry);
      return img;
    }
  }
  return nullptr;
}

}  // namespace

bool TImageObjList::ImageAtPoint(int x, int y, TImageObj*& obj, const TMapItem*& map, bool& inMap, bool& isMap,
                                 int& charPos, int& relY, int& relX) const {
  TImageObj* img = HitImage(*this, x, y, relX, relY);
  if (!img) return false;
  obj = img;
  isMap = img->IsMap;
  charPos = img->CharPos;
  inMap = false;
  if (const TMapItem* found = img->FindMap()) {
    inMap = true;
    map = found;
  }
  return true;
}

bool TImageObjList::ObjectAtPoint(int x, int y, int& relY, int& relX, TFloatingObj*& obj) const {
  TImageObj* img = HitImage(*this, x, y, relX, relY);
  if (!img) return false;
  obj = img;
  return true;
}

}  // namespace html
