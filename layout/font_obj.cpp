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

TFontObj::~TFontObj() { LeaveLink(); }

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

bool TFontObj::ShowsFont(TMyFont font) const {
  font.Charset = font.MetricCharset;  // as UpdateMetrics leaves a run's font
  return *RunFont == font;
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
  const TLinkRange range = LinkRange(linkRuns);
  for (size_t i = range.First; i < range.End; ++i) linkRuns[i]->SetHover(value);
}

void TFontObj::JoinLink(TFontObj* before) {
  LeaveLink();
  // A run that holds a stop of its own never joins another stop's link.
  const bool sameLink = before && before != this && before->LinkShare &&
                        before->Link.LinkNumber == Link.LinkNumber &&
                        !(TabStop && before->LinkShare->StopRun);
  LinkShare = sameLink ? before->LinkShare : std::make_shared<TLinkShare>();
  if (TabStop) LinkShare->StopRun = this;
}

void TFontObj::LeaveLink() {
  if (LinkShare && LinkShare->StopRun == this) LinkShare->StopRun = nullptr;
  LinkShare.reset();
}

void TFontObj::DropTabStop() {
  if (!TabStop) return;
  if (Document) Document->RemoveTabOrderEntries(this);
  if (LinkShare && LinkShare->StopRun == this) LinkShare->StopRun = nullptr;
  TabStop.reset();
  Focused = false;
}

TFontObj::TLinkRange TFontObj::LinkRange(const std::vector<TFontObj*>& runs) const {
  const std::ptrdiff_t at = IndexIn(runs);
  if (at < 0) return {};
  TLinkRange range;
  range.Self = static_cast<size_t>(at);
  range.First = range.Self;
  range.End = range.Self + 1;
  const int32_t link = Link.LinkNumber;
  while (range.First > 0 && runs[range.First - 1]->Link.LinkNumber == link) --range.First;
  while (range.End < runs.size() && runs[range.End]->Link.LinkNumber == link) ++range.End;
  return range;
}

std::ptrdiff_t TFontObj::IndexIn(const std::vector<TFontObj*>& runs) const {
  const size_t n = runs.size();
  // Asked for runs of the list in turn, and the list changes little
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
  // The link's stop is on its first run, which keeps the y for it.
  TFontObj* holder = TabStop ? this : LinkShare ? LinkShare->StopRun : nullptr;
  if (holder) holder->FocusY = y;
}

void TFontObj::CreateTabStop(int tabIndex) {
  if (TabStop || !Document || !Document->PaintPanel) return;
  if (LinkShare && LinkShare->StopRun) return;  // the link has its stop
  TabStop = std::make_unique<ThtTabcontrol>(Document->PaintPanel, kOutOfSightX);
  if (LinkShare) LinkShare->StopRun = this;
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
  if (!Document) return;
  const std::vector<TFontObj*>& runs = Document->LinkRuns;
  const TLinkRange range = LinkRange(runs);
  for (size_t i = range.Self; i < range.End; ++i) runs[i]->Focused = value;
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
    // The link keeps its place in the focus and tab order; the later run
    // is its first run now.
    later.TabStop = std::move(empty.TabStop);
    later.FocusY = empty.FocusY;
    later.BindTabStop();
    for (TLinkShare* share : {empty.LinkShare.get(), later.LinkShare.get()})
      if (share) share->StopRun = &later;
    document->MoveTabOrderEntries(&empty, &later);
  } else {
    empty.DropTabStop();
  }
}

void TFontList::MovePositions(const std::function<int32_t(int32_t)>& moved, TSectionList* document) {
  // Taken out from the end (no shifting), moved, and the runs that still
  // have characters put back in order: linear in the number of runs.
  std::vector<std::unique_ptr<TFontObj>> runs(Count());
  for (size_t i = runs.size(); i-- > 0;) runs[i] = Extract(i);
  for (auto& run : runs) run->Pos = moved(run->Pos);
  std::unordered_set<const TFontObj*> dropped;
  size_t droppedLinks = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i + 1 < runs.size() && runs[i]->Pos >= runs[i + 1]->Pos) {
      HandOver(*runs[i], *runs[i + 1], document);
      dropped.insert(runs[i].get());
      if (runs[i]->LinkShare) ++droppedLinks;  // it is in LinkRuns
      continue;  // freed with `runs`, after LinkRuns forgot it
    }
    Add(std::move(runs[i]));
  }
  // The runs of the section being finished are the last link runs.
  if (document)
    document->RemoveLastLinkRuns(droppedLinks, [&](const TFontObj* r) { return dropped.count(r) != 0; });
}

void TFontList::DeleteCharAt(int pos, TSectionList* document) {
  if (pos < 0) return;
  MovePositions([pos](int32_t p) { return p > pos ? p - 1 : p; }, document);
}

}  // namespace html
