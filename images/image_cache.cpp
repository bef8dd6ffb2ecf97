// The image cache: lookups by normalised name, use counts and ageing
// between loads.
#include "images/image_cache.h"

#include <limits>
#include <stdexcept>

#include "support/text_util.h"

namespace html {

bool TStringBitmapList::TKeyLess::operator()(std::string_view a, std::string_view b) const {
  return CompareText(a, b) < 0;
}

std::string TStringBitmapList::KeyOf(const std::string& name) { return UpperCase(TrimView(name)); }

TBitmapItem* TStringBitmapList::AddObject(const std::string& name, std::unique_ptr<TBitmapItem>&& item) {
  if (!item) throw std::invalid_argument("TStringBitmapList: no item for \"" + name + "\"");
  // Whatever throws here throws before the item is taken.
  auto [slot, added] = items_.try_emplace(KeyOf(name));
  if (!added) return nullptr;
  slot->second = std::move(item);
  ++slot->second->UseCount;
  return slot->second.get();
}

TBitmapItem* TStringBitmapList::Find(const std::string& name) const {
  auto it = items_.find(TrimView(name));
  return it == items_.end() ? nullptr : it->second.get();
}

TImageObject* TStringBitmapList::TakeImage(TBitmapItem& item) {
  item.IdleCount = 0;
  ++item.UseCount;
  return item.Picture.get();
}

void TStringBitmapList::ReleaseUse(const std::string& name) {
  // Never below 0: a stray release must not let the entry go while a
  // user still holds its picture.
  if (TBitmapItem* item = Find(name); item && item->UseCount > 0) --item->UseCount;
}

void TStringBitmapList::SetLimit(int n) {
  std::erase_if(items_, [n](const auto& e) { return e.second->IdleCount > n && e.second->UseCount <= 0; });
  limit_ = n;
}

void TStringBitmapList::AgeAndPurge() {
  for (auto& e : items_)
    if (e.second->IdleCount < std::numeric_limits<int32_t>::max()) ++e.second->IdleCount;
  std::erase_if(items_, [this](const auto& e) { return e.second->IdleCount > limit_ && e.second->UseCount < 1; });
}

}  // namespace html
