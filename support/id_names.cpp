/*
 * Maps names, compared without ASCII case, to scroll targets. Entries made by AddChPosObject own
 * their position object, so erasing or replacing the entry frees it; AddObject only records a
 * pointer.
 */
#include "support/id_names.h"

#include "support/text_util.h"

namespace html {

// No owner, or no position found, gives 0.
int TChPosObj::YPosition() const {
  int y = 0;
  if (Owner && Owner->FindSourcePosition(ChPos, y)) return y;
  return 0;
}

bool TIDNameList::CaseLess::operator()(const std::string& a, const std::string& b) const {
  return CompareText(a, b) < 0;
}

void TIDNameList::AddObject(const std::string& name, TIDObject* object) {
  auto it = entries_.find(name);
  // The same object again under its name stays as it is (and stays alive).
  if (it != entries_.end() && it->second.object == object) return;
  // The re-created entry starts without an owned object.
  if (it != entries_.end()) entries_.erase(it);  // frees an owned position object
  entries_[name].object = object;
}

void TIDNameList::AddChPosObject(const std::string& name, int32_t position) {
  auto obj = std::make_unique<TChPosObj>(Owner, position);
  TChPosObj* raw = obj.get();
  AddObject(name, raw);
  // The new object never matches the old entry, so AddObject has replaced it; ownership goes in
  // afterwards.
  entries_[name].owned = std::move(obj);
}

TIDObject* TIDNameList::Find(const std::string& name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second.object;
}

void TIDNameList::Remove(const TIDObject* object) {
  // Scans every entry, since the map is keyed by name.
  std::erase_if(entries_, [object](const auto& e) { return e.second.object == object; });
}

void TIDNameList::Remove(const std::string& name, const TIDObject* object) {
  if (auto it = entries_.find(name); it != entries_.end() && it->second.object == object) entries_.erase(it);
}

void TIDNameList::RemoveIf(const std::function<bool(const TIDObject*)>& pred) {
  std::erase_if(entries_, [&pred](const auto& e) { return pred(e.second.object); });
}

void TIDNameList::Clear() { entries_.clear(); }

}  // namespace html
