// Font runs: metrics, link fonts, link tab stops, and the run list's
// lookups by character position.
#include "layout/font_obj.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "layout/section_list.h"
#include "styles/element_fonts.h"
#include "styles/font_metrics.h"

namespace html {

namespace {

std::unique_ptr<TMyFont> FontOrDefault(std::unique_ptr<TMyFont> font) {
  return font ? std::move(font) : std::make_unique<TMyFont>();
}

}  // namespace

// ---- TFontObj

TFontObj::TFontObj(TSection* section, int pos, std::unique_ptr<TMyFont> font, TSectionList* document)
    : Section(section), Pos(pos), RunFont(FontOrDefault(std::move(font))), Document(document) {
  UpdateMetrics();
}

TFontObj::~TFontObj() = default;

std::unique_ptr<TFontObj> TFontObj::CreateClone(TSection* section, const TFontObj& source, TSectionList* document) {
  auto clone = std::make_unique<TFontObj>(section, source.Pos, std::make_unique<TMyFont>(*source.RunFont), document);
  clone->Script = source.Script;
  clone->Link = source.Link;
  // A copy shows links in their normal font, whatever the source's state.
  if (source.LinkFonts) clone->SetFontFromInfo((*source.LinkFonts)[LinkNormal]);
  return clone;
}

void TFontObj::ReplaceFont(std::unique_ptr<TMyFont> font) {
  RunFont = FontOrDefault(std::move(font));
  UpdateMetrics();
}

void TFontObj::UpdateMetrics() {
  const TMyFont& f = *RunFont;
  FontHeight = f.MetricHeight + f.MetricExternalLeading;
  TextHeight = f.MetricHeight;
  MaxCharWidth = f.MetricMaxCharWidth;
  Descent = f.MetricDescent;
  Overhang = f.Style.Italic ? f.MetricHeight / 10 : 0;
  RunFont->Charset = f.MetricCharset;
}

void TFontObj::SetFontFromInfo(const ThtFontInfo& info) {
  TMyFont& f = *RunFont;
  f.Name = info.FaceName;
  f.Height = FontHeightPixels(info.SizePt);
  f.Style = info.Styles;
  f.BackColor = info.BackColor;
  f.Color = info.TextColor;
  f.Charset = info.CharsetCode;
  // The metric fields describe the font as it was: realise the new one.
  const plat::TTextMetric tm = RealiseMetrics(f);
  StoreRealisedMetrics(f, tm);
  f.LetterSpacingPx = LetterSpacingPixels(info.LetterSpacing, tm.tmHeight - tm.tmInternalLeading);
  UpdateMetrics();
}

void TFontObj::MakeLinkFonts() {
  if (!LinkFonts) LinkFonts = std::make_unique<TFontInfoArray>();
}

void TFontObj::SwitchLinkFont() {
  if (!LinkFonts) return;
  const int state = Visited ? (Hover ? LinkVisitedHover : LinkVisited) : (Hover ? LinkHover : LinkNormal);
  SetFontFromInfo((*LinkFonts)[state]);
}

void TFontObj::SetVisited(bool value) {
  if (value == Visited) return;
  Visited = value;
  SwitchLinkFont();
}

void TFontObj::SetHover(bool value) {
  if (value == Hover) return;
  Hover = value;
  SwitchLinkFont();
}

void TFontObj::SetLinkHover(const std::vector<TFontObj*>& linkRuns, bool value) {
  SetHover(value);
  const std::ptrdiff_t index = IndexIn(linkRuns);
  if (index < 0) return;
  const auto at = linkRuns.begin() + index;
  const int32_t link = Link.LinkNumber;
  for (auto it = std::next(at); it != linkRuns.end() && (*it)->Link.LinkNumber == link; ++it) (*it)->SetHover(value);
  for (auto it = at; it != linkRuns.begin() && (*std::prev(it))->Link.LinkNumber == link; --it)
    (*std::prev(it))->SetHover(value);
}

std::ptrdiff_t TFontObj::LinkRunIndex() const { return Document ? IndexIn(Document->LinkRuns) : -1; }

std::ptrdiff_t TFontObj::IndexIn(const std::vector<TFontObj*>& runs) const {
  const size_t n = runs.size();
  // Layout asks for the runs in document order and the list changes little
  // between asks: search outwards from where the run was found last.
  const size_t hint = std::min(linkRunHint_, n);
  for (size_t d = 0; d <= n; ++d) {
    bool inRange = false;
    if (hint + d < n) {
      inRange = true;
      if (runs[hint + d] == this) return static_cast<std::ptrdiff_t>(linkRunHint_ = hint + d);
    }
    if (d > 0 && d <= hint) {
      inRange = true;
      if (runs[hint - d] == this) return static_cast<std::ptrdiff_t>(linkRunHint_ = hint - d);
    }
    if (!inRange) break;
  }
  return -1;
}

void TFontObj::SetFocusY(int y) {
  if (Link.Url.empty()) return;
  if (TabStop) {
    FocusY = y;
    return;
  }
  const std::ptrdiff_t at = LinkRunIndex();
  if (at < 0) return;
  const std::vector<TFontObj*>& runs = Document->LinkRuns;
  for (std::ptrdiff_t i = at - 1; i >= 0; --i) {
    TFontObj* run = runs[static_cast<size_t>(i)];
    if (run->Link.LinkNumber != Link.LinkNumber) return;
    if (run->TabStop) {
      run->FocusY = y;
      return;
    }
  }
}

void TFontObj::CreateTabStop(int tabIndex) {
  if (TabStop || !Document || !Document->PaintPanel) return;
  if (const std::ptrdiff_t at = LinkRunIndex(); at >= 0) {
    const std::vector<TFontObj*>& runs = Document->LinkRuns;
    for (std::ptrdiff_t i = at - 1; i >= 0; --i) {
      const TFontObj* run = runs[static_cast<size_t>(i)];
      if (run->Link.LinkNumber != Link.LinkNumber) break;
      if (run->TabStop) return;  // the link has its stop
    }
  }
  TabStop = std::make_unique<ThtTabcontrol>(Document->PaintPanel, kOutOfSightX);
  BindTabStop();
  if (tabIndex > 0) Document->AddTabOrderEntry(tabIndex, TabStop.get(), this);
}

void TFontObj::BindTabStop() {
  if (!TabStop) return;
  TabStop->OnEnter = [this] {
    SetFocusedForLink(true);
    if (Document && Document->BringIntoView) Document->BringIntoView(this, nullptr);
  };
  TabStop->OnExit = [this] {
    SetFocusedForLink(false);
    if (Document && Document->PaintPanel) Document->PaintPanel->Invalidate();
  };
  TabStop->OnKeyDown = [this](plat::TControl&, int& key) { TabStopKey(key); };
}

void TFontObj::SetFocusedForLink(bool value) {
  Focused = value;
  const std::ptrdiff_t at = LinkRunIndex();
  if (at < 0) return;
  const std::vector<TFontObj*>& runs = Document->LinkRuns;
  for (size_t i = static_cast<size_t>(at) + 1; i < runs.size() && runs[i]->Link.LinkNumber == Link.LinkNumber; ++i)
    runs[i]->Focused = value;
}

void TFontObj::TabStopKey(int& key) {
  if (!Document) return;
  // The handlers may end the document and this run with it: nothing of the
  // run is touched after them.
  if (key == plat::VK_RETURN) {
    key = 0;
    if (Document->FollowLink) Document->FollowLink(*this);
  } else if (Document->ViewerKey) {
    Document->ViewerKey(key);
  }
}

// ---- TFontList

TFontList TFontList::CreateClone(TSection* section, const TFontList& source, TSectionList* document) {
  TFontList list;
  for (const auto& run : source) list.Add(TFontObj::CreateClone(section, *run, document));
  return list;
}

size_t TFontList::IndexAt(int pos) const {
  // The last run starting at or before pos; the first run for a position before it.
  auto after = std::upper_bound(begin(), end(), pos, [](int p, const auto& run) { return p < run->Pos; });
  return after == begin() ? 0 : static_cast<size_t>(std::distance(begin(), after)) - 1;
}

TMyFont* TFontList::FontAt(int pos, int& overhang) const {
  overhang = 0;
  if (Empty()) return nullptr;
  const TFontObj* run = Items(IndexAt(pos));
  overhang = run->Overhang;
  return run->RunFont.get();
}

TFontObj* TFontList::RunAt(int pos, int& index) const {
  if (Empty()) {
    index = -1;
    return nullptr;
  }
  const size_t i = IndexAt(pos);
  index = static_cast<int>(i);
  return Items(i);
}

int TFontList::RunLengthAt(int pos, int length) const {
  if (Empty()) return length - pos;
  const TFontObj* next = Items(IndexAt(pos) + 1);
  return next ? next->Pos - pos : length - pos;
}

void TFontList::HandOver(TFontObj& empty, TFontObj& later, TSectionList* document) {
  if (!document) return;
  if (document->HoverLink == &empty) document->HoverLink = nullptr;
  if (!empty.TabStop) return;
  if (!later.TabStop && later.Link.LinkNumber == empty.Link.LinkNumber) {
    // The link keeps its place in the focus and tab order.
    later.TabStop = std::move(empty.TabStop);
    later.FocusY = empty.FocusY;
    later.BindTabStop();
    for (auto& [key, entry] : document->TabOrderEntries)
      if (entry.Owner == &empty) entry.Owner = &later;
  } else {
    document->RemoveTabOrderEntries(&empty);
  }
}

void TFontList::DeleteCharAt(int pos, TSectionList* document) {
  if (pos < 0 || Empty()) return;
  // Runs from the first one starting after pos move back by one; only that
  // one can come to start where the run before it starts.
  auto first = std::upper_bound(begin(), end(), pos, [](int p, const auto& run) { return p < run->Pos; });
  const auto firstIndex = static_cast<size_t>(std::distance(begin(), first));
  for (size_t i = firstIndex; i < Count(); ++i) --Items(i)->Pos;
  if (firstIndex == 0 || firstIndex >= Count()) return;
  TFontObj* later = Items(firstIndex);
  TFontObj* empty = Items(firstIndex - 1);
  if (empty->Pos != later->Pos) return;
  if (document) std::erase(document->LinkRuns, empty);
  HandOver(*empty, *later, document);
  Delete(firstIndex - 1);
}

void TFontList::MovePositions(const std::function<int32_t(int32_t)>& moved, TSectionList* document) {
  // Taken out from the end (no shifting), moved, and the runs that still
  // have characters put back in order: linear in the number of runs.
  std::vector<std::unique_ptr<TFontObj>> runs(Count());
  for (size_t i = runs.size(); i-- > 0;) runs[i] = Extract(i);
  for (auto& run : runs) run->Pos = moved(run->Pos);
  std::unordered_set<const TFontObj*> dropped;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i + 1 < runs.size() && runs[i]->Pos >= runs[i + 1]->Pos) {
      HandOver(*runs[i], *runs[i + 1], document);
      dropped.insert(runs[i].get());
      continue;  // freed with `runs`, after LinkRuns forgot it
    }
    Add(std::move(runs[i]));
  }
  if (document && !dropped.empty())
    std::erase_if(document->LinkRuns, [&](const TFontObj* r) { return dropped.count(r) != 0; });
}

}  // namespace html
