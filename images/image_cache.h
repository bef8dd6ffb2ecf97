#pragma once
// The per-viewer cache of pictures, keyed by image name. Entries not used
// by the current documents age by one at every document load and go when
// they have been idle longer than the limit.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "images/gdiplus.h"
#include "images/image_object.h"
#include "platform/bitmap.h"

namespace html {

class TBitmapItem {
 public:
  TBitmapItem() = default;
  TBitmapItem(std::unique_ptr<TImageObject> picture, TransparencyKind kind, std::unique_ptr<plat::TBitmap> mask)
      : TransKind(kind), Picture(std::move(picture)), MaskBitmap(std::move(mask)) {}

  int32_t IdleCount = 0;  // document loads since the entry was last taken
  int32_t UseCount = 0;   // image objects of current documents that use it
  TransparencyKind TransKind = TransNone;
  std::unique_ptr<TImageObject> Picture;
  std::unique_ptr<plat::TBitmap> MaskBitmap;
};

class TStringBitmapList {
 public:
  TStringBitmapList() = default;
  TStringBitmapList(const TStringBitmapList&) = delete;
  TStringBitmapList& operator=(const TStringBitmapList&) = delete;

  // Adds the item under the name's key and counts one use of it. Keys are
  // trimmed (blanks and control characters) and upper-cased. Answers the
  // item as stored, or none when the key is taken already: the entry there
  // stays (its picture may be in use) and the item stays the caller's, as
  // it does when adding throws. A null item raises std::invalid_argument.
  TBitmapItem* AddObject(const std::string& name, std::unique_ptr<TBitmapItem>&& item);
  TBitmapItem* Find(const std::string& name) const;
  int Count() const { return static_cast<int>(items_.size()); }

  // Hands out the entry's picture: it is no longer idle and has one more user.
  TImageObject* TakeImage(TBitmapItem& item);
  // One user fewer of the entry under the name, when there is one; a
  // release without a use leaves the count at 0.
  void ReleaseUse(const std::string& name);

  int CacheLimit() const { return limit_; }
  // Drops idle entries beyond the new limit, then keeps it.
  void SetLimit(int n);
  // One more load: every entry ages; unused ones idle too long go.
  void AgeAndPurge();
  // Frees every entry.
  void Clear() { items_.clear(); }

  static std::string KeyOf(const std::string& name);

 private:
  // Orders names without regard to case, so that a name finds its key
  // without being copied.
  struct TKeyLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  TGdiPlusUse gdiPlus_;  // the cache's pictures may be alpha images
  std::map<std::string, std::unique_ptr<TBitmapItem>, TKeyLess> items_;
  int limit_ = 4;
};

}  // namespace html
