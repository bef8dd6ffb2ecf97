// Where the reader has been: position marks, destinations, visited links
// and the history of loaded files.
#include <algorithm>
#include <unordered_map>

#include "platform/numeric.h"
#include "support/shared_text.h"
#include "support/text_util.h"
#include "viewer/folio.h"

namespace html {

using plat::ClampToInt;

// The mark is the one-based index of the section at the scroll position plus the offset into that
// section; section 0 means no section was found and the offset is the absolute position. Example:
// position 500 in the section at index 2 whose top is 420 gives {3, 80}.
TPositionMark TFolio::GetPositionMark() const {
  int position = vScrollBar_->Position32(), top = 0, index = 0;
  if (sectionList_->SectionAtY(position, top, index)) return {index + 1, ClampToInt(int64_t{position} - top)};
  return {0, position};
}

// This is the inverse of GetPositionMark: the offset is added to the top of
// PositionEntries[Section - 1] in 64 bits and then clamped. A section below 0 or past the end of
// the list leaves the view where it is.
void TFolio::GoToPositionMark(TPositionMark mark) {
  int64_t y = mark.Offset;
  if (mark.Section != 0) {
    const auto& entries = sectionList_->PositionEntries;
    if (mark.Section < 0 || static_cast<size_t>(mark.Section) > entries.size()) return;
    y += entries[static_cast<size_t>(mark.Section) - 1]->YPosition();
  }
  ScrollToY(ClampToInt(y));
}

// Names are looked up in upper case, so destinations match without regard to case. A found
// destination also resets the horizontal scroll and records "document#name" as visited.
bool TFolio::JumpToDestination(const std::string& name) {
  if (name.empty()) return false;
  std::string n = name[0] == '#' ? name.substr(1) : name;
  TIDObject* obj = sectionList_->IDNames.Find(UpperCase(n));
  if (!obj) return false;
  ScrollToY(obj->YPosition());
  hScrollBar_->SetPosition32(0);
  AddVisited(documentName_ + "#" + n);
  return true;
}

// A fragment-only address such as "#top" is joined to the current document's name; every other
// address goes through ExpandName.
std::string TFolio::ExpandLinkUrl(const std::string& url) const {
  return !url.empty() && url[0] == '#' ? documentName_ + url : ExpandName(url);
}

// This only ever sets runs visited and never clears the flag. Nothing happens when the visited
// list is disabled or empty.
void TFolio::MarkVisitedLinks() {
  if (visitedMaxCount_ <= 0 || visitedList_.empty()) return;
  // The runs of one link share its number and address: it is expanded and
  // looked up once.
  struct TLinkAnswer {
    TSharedText url;
    bool visited;
  };
  std::unordered_map<int32_t, TLinkAnswer> answers;
  for (TFontObj* run : sectionList_->LinkRuns) {
    const TSharedText& url = run->Link.Url;
    if (url.empty()) continue;
    // The first run of a link number creates its entry. A later run with the same number but a
    // different address overwrites the entry, so the cache holds only the most recent address per
    // number.
    auto [it, fresh] = answers.try_emplace(run->Link.LinkNumber);
    if (fresh || it->second.url != url) {
      std::string expanded = ExpandLinkUrl(url);
      it->second.url = url;
      it->second.visited = std::any_of(visitedList_.begin(), visitedList_.end(),
                                       [&](const std::string& visited) { return SameText(expanded, visited); });
    }
    if (it->second.visited) run->SetVisited(true);
  }
}

// The list is kept newest first, holds no case-insensitive duplicates, and is capped at
// visitedMaxCount_ entries.
void TFolio::AddVisited(const std::string& url) {
  if (visitedMaxCount_ <= 0) return;
  auto it =
      std::find_if(visitedList_.begin(), visitedList_.end(), [&](const std::string& v) { return SameText(v, url); });
  // An address already at the front needs nothing done.
  if (it == visitedList_.begin() && it != visitedList_.end()) return;
  // An address found further down is moved to the front. Its runs are not marked again here.
  if (it != visitedList_.end()) {
    visitedList_.erase(it);
  } else {
    // A link's runs share its address: it is expanded once per link.
    TSharedText last;
    bool lastMatches = false;
    for (TFontObj* run : sectionList_->LinkRuns) {
      const TSharedText& link = run->Link.Url;
      if (link.empty()) continue;
      // Consecutive runs sharing one text buffer reuse the previous comparison, so each link's
      // address is expanded once.
      if (last.empty() || !link.SharesBufferWith(last)) {
        last = link;
        lastMatches = SameText(ExpandLinkUrl(link), url);
      }
      if (lastMatches) run->SetVisited(true);
    }
  }
  visitedList_.insert(visitedList_.begin(), url);
  // Entries past the cap are dropped from the end, which holds the oldest addresses.
  if (visitedList_.size() > static_cast<size_t>(visitedMaxCount_))
    visitedList_.resize(static_cast<size_t>(visitedMaxCount_));
}

// Index 0 is the newest entry, and historyCursor_ is the entry being shown.
void TFolio::AddToHistory(const std::string& oldName, const std::string& oldTitle, uint8_t oldKind,
                          std::unique_ptr<TFormStates> formState, TPositionMark oldMark) {
  // Whatever the history does not keep of formState is freed on return.
  if (historyMaxCount_ < 1 || documentName_.empty()) return;
  TPositionMark mark = GetPositionMark();
  // Arriving back at the same document, kind and position records nothing.
  if (oldName == documentName_ && oldKind == fileKind_ && oldMark == mark) return;
  // The cursor's entry is overwritten with the state of the document being left, and the entries
  // before it (newer ones) are discarded. Example: with 5 entries and cursor 2, entries 0 and 1
  // are erased and 3 remain; the new entry then makes 4.
  if (!historyNames_.empty() && !oldName.empty()) {
    size_t cursor = std::min(static_cast<size_t>(std::max(historyCursor_, 0)), historyNames_.size() - 1);
    historyNames_[cursor] = oldName;
    PositionObj& entry = *historyPositions_[cursor];
    entry.PositionMark = oldMark;
    entry.Kind = oldKind;
    // Form state is kept only when the document actually changed; otherwise it is freed on return.
    if (oldName != documentName_) entry.FormState = std::move(formState);
    historyTitles_[cursor] = oldTitle;
    auto newer = static_cast<std::ptrdiff_t>(cursor);
    historyNames_.erase(historyNames_.begin(), historyNames_.begin() + newer);
    historyTitles_.erase(historyTitles_.begin(), historyTitles_.begin() + newer);
    historyPositions_.erase(historyPositions_.begin(), historyPositions_.begin() + newer);
  }
  historyCursor_ = 0;
  auto entry = std::make_unique<PositionObj>();
  entry->PositionMark = mark;
  entry->Kind = fileKind_;
  historyNames_.insert(historyNames_.begin(), documentName_);
  historyPositions_.insert(historyPositions_.begin(), std::move(entry));
  historyTitles_.insert(historyTitles_.begin(), pageTitle_);
  // Only one entry is added per call, so one erase at index historyMaxCount_ removes the oldest
  // entry of a list that was already full.
  if (historyNames_.size() > static_cast<size_t>(historyMaxCount_)) {
    auto at = static_cast<std::ptrdiff_t>(historyMaxCount_);
    historyNames_.erase(historyNames_.begin() + at);
    historyTitles_.erase(historyTitles_.begin() + at);
    historyPositions_.erase(historyPositions_.begin() + at);
  }
  if (OnHistoryChange) OnHistoryChange(*this);
}

// Clearing documentName_ also makes AddToHistory do nothing until a document is loaded again.
// Listeners are told only when there was history to clear.
void TFolio::ClearHistory() {
  bool had = !historyNames_.empty();
  historyNames_.clear();
  historyTitles_.clear();
  historyPositions_.clear();
  historyCursor_ = 0;
  documentName_.clear();
  if (had && OnHistoryChange) OnHistoryChange(*this);
}

}  // namespace html
