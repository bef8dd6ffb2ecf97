// The document root: defaults, reset, root layout and paint, queries.
#include "layout/section_list.h"

#include <algorithm>
#include <cstdio>

#include "layout/floating_obj.h"
#include "layout/image_obj.h"
#include "layout/form_control_obj.h"
#include "layout/indent_manager.h"
#include "layout/panel_obj.h"
#include "platform/numeric.h"
#include "styles/lengths.h"
#include "styles/default_sheet.h"
#include "styles/properties.h"
#include "styles/style_list.h"
#include "support/sel_text.h"
#include "support/url_target.h"

namespace html {

// The style list's callback turns LinksActive on. Styles starts as the document's own list.
TSectionList::TSectionList(TFolio* owner, plat::TPanel* paintPanel)
    : TCell(this), Owner(owner), PaintPanel(paintPanel), ownStyles_(std::make_unique<TStyleList>([this] {
        LinksActive = true;
      })) {
  Styles = ownStyles_.get();
  IDNames.Owner = this;
  InlineList.Document = this;
}

TSectionList::~TSectionList() {
  Reset();
  AnimationTimer.reset();
}

void TSectionList::Reset() {
  // A print copy leaves the ID names, positions, inline list and styles alone. Styles is cleared
  // only when it is the document's own list.
  if (!IsPrintCopy) {
    IDNames.Clear();
    PositionEntries.clear();
    InlineList.Clear();
    if (Styles == ownStyles_.get()) Styles->Clear();
  }
  ReleaseBackgroundImage();
  BackgroundName.clear();
  BackgroundLoaded = false;
  AnimatedGifs.clear();
  AnimationTimer.reset();
  SelStart = SelEnd = 0;
  PendingImages.clear();
  DrawList.clear();
  HoverLink = nullptr;
  HoverImage = nullptr;
  TabOrderEntries.clear();
  tabOrderKeys_.clear();
  // Emptied first, so that each panel freed with its section does not
  // search the list for itself.
  Panels.clear();
  // Sections go before the link list: their runs leave it as they are freed.
  ClearSections();
  LinkRuns.clear();
  Forms.clear();
  FormControls.clear();
  Panels.clear();
  MiscOwned.clear();
  // Only now that no image object is left to use them.
  uncached_.clear();
  TextSectionCount = 0;
  LinkCount = 0;
  FirstBaselineRequest = nullptr;
  // Both point into tables that are gone now.
  TablePrinting = nullptr;
  CurrentTablePart = nullptr;
  // Each new document starts again with the full placeholder and cell allowances.
  PlaceholderAllowance = kFreePlaceholders;
  CellAllowance = kMaxDocumentCells;
}

void TSectionList::SetDefaults(const std::string& fontName, const std::string& preFontName, int marginWidth,
                               int marginHeight, int charSet, bool underlineLinks, bool linksActive,
                               plat::TColor background, plat::TColor hoverLinkColor, plat::TColor visitedLinkColor,
                               plat::TColor linkColor, plat::TColor fontColor, int fontSize) {
  Defaults = {fontName,       preFontName,      marginWidth, marginHeight, charSet, underlineLinks,
              hoverLinkColor, visitedLinkColor, linkColor,   fontColor,    fontSize};
  // Seven sizes scaled by fontSize / 12. For example, fontSize 15 turns kBase[2] = 12 into 15 and
  // kPreBase[6] = 30 into 37.5.
  static constexpr double kBase[7] = {8, 10, 12, 14, 18, 24, 36};
  static constexpr double kPreBase[7] = {7, 8, 10, 12, 15, 20, 30};
  for (size_t i = 0; i < 7; ++i) {
    FontPointSizes[i] = kBase[i] * fontSize / 12.0;
    PreFontPointSizes[i] = kPreBase[i] * fontSize / 12.0;
  }
  // The default sheet is built only for the document's own style list and never by a print copy.
  if (Styles == ownStyles_.get() && !IsPrintCopy) {
    TDefaultSheetSettings settings;
    settings.DefFontName = fontName;
    settings.DefPreFontName = preFontName;
    settings.DefFontSize = fontSize;
    settings.DefFontColor = fontColor;
    settings.DefHotSpotColor = linkColor;
    settings.DefVisitedLinkColor = visitedLinkColor;
    settings.DefOverLinkColor = hoverLinkColor;
    settings.MarginWidth = marginWidth;
    settings.MarginHeight = marginHeight;
    settings.CharSet = static_cast<uint8_t>(charSet);
    settings.UnderlineLinks = underlineLinks;
    Styles->BuildDefaultSheet(settings);
  }
  // Cut to at most kMaxPreFontName characters.
  PreFontName = preFontName.substr(0, kMaxPreFontName);
  LinkColor = linkColor;
  VisitedLinkColor = visitedLinkColor;
  HoverLinkColor = hoverLinkColor;
  LinksActive = linksActive;
  SetBackgroundColor(background);
}

void TSectionList::SetBackgroundColor(plat::TColor c) {
  Background = c;
  if (BackgroundChanged) BackgroundChanged(*this);
}

// Only records the name and placement. Clearing BackgroundLoaded makes the next
// LoadBackgroundImage fetch the new name.
void TSectionList::SetBackgroundImage(const std::string& name, const BackgroundPlacement (&placement)[2]) {
  ReleaseBackgroundImage();
  BackgroundName = name;
  BackgroundPlace[0] = placement[0];
  BackgroundPlace[1] = placement[1];
  BackgroundLoaded = false;
}

// A null document answers a default-constructed context. A device with one bit per pixel in one
// plane counts as monochrome.
TRaisedRectContext RaisedContext(const TSectionList* doc, const plat::TCanvas& canvas) {
  TRaisedRectContext c;
  if (!doc) return c;
  const plat::TDeviceCaps& caps = canvas.DeviceCaps();
  c.Printing = doc->IsPrinting;
  c.PrintMonochromeBlack = doc->PrintMonochromeBlack;
  c.MonochromeDevice = caps.BitsPixel == 1 && caps.Planes == 1;
  c.Background = doc->Background;
  return c;
}

// Every control and panel is marked unpainted, so the next PaintCell can hide the panels it did
// not place again.
void TSectionList::ChangeYOffset(int y) {
  ScrollTop = y;
  YOffsetChanged = true;
  for (TFormControlObj* c : FormControls) c->Painted = false;
  for (TPanelObj* p : Panels) p->Painted = false;
}

// Walks PositionEntries from the end and answers the last entry whose Y is at or above y, with its
// Y and list index. Answers nullptr when every entry lies below y.
TSectionBase* TSectionList::SectionAtY(int y, int& sectionTop, int& position) const {
  for (size_t i = PositionEntries.size(); i-- > 0;) {
    TSectionBase* s = PositionEntries[i];
    if (s->YPosition() <= y) {
      sectionTop = s->YPosition();
      position = static_cast<int>(i);
      return s;
    }
  }
  return nullptr;
}

int TSectionList::DocIndexOfSource(int sourceIndex, bool prev) {
  int i = CellDocIndexOf(sourceIndex, prev);
  // A source index outside every section maps to IndexCount, the end of the document.
  return i < 0 ? IndexCount : i;
}

bool TSectionList::PointOfCaret(plat::TCanvas* canvas, int index, int& y, int& x) {
  if (IndexCount <= 0) return false;
  // An index at or past the end is drawn at the last character. An empty document answers false.
  bool ok = CellPointOfIndex(canvas, std::min(index, IndexCount - 1), y, x);
  if (ok && index >= IndexCount) x = plat::ClampToInt(int64_t{x} + 15);  // the caret after the last character
  return ok;
}

int TSectionList::SelectionLength() {
  if (SelStart >= SelEnd) return 0;
  SelTextCount collector;
  CellCopySelection(collector);
  // The character count from the collector is clamped to the int range.
  return plat::ClampToInt(static_cast<int64_t>(collector.Terminate()));
}

int TSectionList::CopySelectionTo(char16_t* buffer, int bufferLength) {
  if (!buffer || bufferLength <= 0) return 0;
  // The buffer is an empty string before anything is copied. With an empty selection it stays that
  // way.
  buffer[0] = 0;
  if (SelStart >= SelEnd) return 1;
  SelTextBuf collector(buffer, static_cast<size_t>(bufferLength));
  CellCopySelection(collector);
  return plat::ClampToInt(static_cast<int64_t>(collector.Terminate()));
}

std::unique_ptr<TFormStates> TSectionList::FormStates() const {
  // Answers nullptr when there are no forms, otherwise one entry per form in Forms order.
  if (Forms.empty()) return nullptr;
  auto states = std::make_unique<TFormStates>();
  for (const auto& f : Forms) states->push_back(f->CollectValues());
  return states;
}

void TSectionList::LeaveHover() {
  // A repaint is requested only when a link or image was hovered.
  if ((HoverLink || HoverImage) && PaintPanel) PaintPanel->Invalidate();
  if (HoverLink) {
    HoverLink->SetLinkHover(LinkRuns, false);
    HoverLink = nullptr;
  }
  HoverImage = nullptr;
}

void TSectionList::InlineStart(int index, TProperties& props, bool isStart) {
  // A start opens a record with an open end. Its end is filled in later by the matching end call.
  if (isStart) {
    auto rec = std::make_unique<InlineRec>();
    rec->StartSource = index;
    rec->Serial = props.Serial;
    rec->EndIndex = kOpenInlineEnd;
    int autoCount = 0;
    rec->Box = ResolveBoxLengths(props.CopyBoxValues(), 200, 200, props.EmPixels, props.ExPixels, autoCount);
    InlineList.Add(std::move(rec));
    InlineList.NeedsConvert = true;
    return;
  }
  // An end searches from the newest record for the same Serial and closes only that record. An end
  // without a start is ignored.
  for (size_t i = InlineList.Count(); i-- > 0;) {
    InlineRec* r = InlineList[i];
    if (r->Serial == props.Serial) {
      r->EndSource = index;
      InlineList.NeedsConvert = true;
      return;
    }
  }
}

// ---------------------------------------------------------------- registries

TTabOrderKey TSectionList::AddTabOrderEntry(int tabIndex, plat::TControl* control, const void* owner) {
  // The growing serial keeps two controls with the same tabIndex on distinct keys. tabOrderKeys_
  // maps each owner back to its keys.
  TTabOrderKey key{tabIndex, ++tabOrderSerial_};
  TabOrderEntries.emplace(key, TTabOrderEntry{control, owner});
  tabOrderKeys_.emplace(owner, key);
  return key;
}

void TSectionList::RemoveTabOrderEntries(const void* owner) {
  auto [first, last] = tabOrderKeys_.equal_range(owner);
  for (auto it = first; it != last; ++it) TabOrderEntries.erase(it->second);
  tabOrderKeys_.erase(first, last);
}

void TSectionList::MoveTabOrderEntries(const void* from, const void* to) {
  auto [first, last] = tabOrderKeys_.equal_range(from);
  // The keys are gathered before the range is erased and are only then re-added under the new
  // owner.
  std::vector<TTabOrderKey> keys;
  for (auto it = first; it != last; ++it) {
    keys.push_back(it->second);
    if (auto entry = TabOrderEntries.find(it->second); entry != TabOrderEntries.end()) entry->second.Owner = to;
  }
  tabOrderKeys_.erase(first, last);
  for (const TTabOrderKey& key : keys) tabOrderKeys_.emplace(to, key);
}

void TSectionList::AddLinkRun(TFontObj& run) {
  // A run that is already last is taken off first, so it never appears twice or joins itself.
  if (!LinkRuns.empty() && LinkRuns.back() == &run) LinkRuns.pop_back();
  run.JoinLink(LinkRuns.empty() ? nullptr : LinkRuns.back());
  LinkRuns.push_back(&run);
}

// Removes the last `count` runs matching isOneOf, and every match after the first of them. For
// example, with [a,b,c,d,e], b and d matching and count 2, the scan stops with from = 1, and
// [b..e] is filtered to leave [a,c,e]. With fewer matches than count, from reaches 0 and the whole
// list is filtered.
void TSectionList::RemoveLastLinkRuns(size_t count, const std::function<bool(const TFontObj*)>& isOneOf) {
  if (count == 0) return;
  // The first of them: found once `count` of them were met from the end.
  size_t from = LinkRuns.size();
  for (size_t met = 0; from > 0 && met < count;)
    if (isOneOf(LinkRuns[--from])) ++met;
  const auto tail = LinkRuns.begin() + static_cast<std::ptrdiff_t>(from);
  LinkRuns.erase(std::remove_if(tail, LinkRuns.end(), isOneOf), LinkRuns.end());
}

void TSectionList::UnregisterSection(const TSectionBase& section) {
  // Gathers every pointer the section owns, then sweeps each registry for any of them.
  TOwnedObjects owned;
  section.CollectOwnedObjects(owned);
  auto in = [&owned](const void* p) { return p && owned.count(p) != 0; };
  std::erase_if(LinkRuns, [&](TFontObj* r) { return in(r); });
  IDNames.RemoveIf([&](const TIDObject* o) { return in(o); });
  std::erase_if(PositionEntries, [&](TSectionBase* s) { return in(s); });
  std::erase_if(TabOrderEntries,
                [&](const auto& e) { return in(e.second.Owner) || in(e.second.Control); });
  // This must come after the TabOrderEntries sweep, because it drops the owner keys whose entries
  // that sweep removed.
  std::erase_if(tabOrderKeys_, [&](const auto& k) { return !TabOrderEntries.contains(k.second); });
  std::erase_if(PendingImages, [&](const TPendingImage& p) { return in(p.Object); });
  std::erase_if(AnimatedGifs, [&](TGIFImage* a) { return in(a); });
  std::erase_if(FormControls, [&](TFormControlObj* c) { return in(c); });
  if (in(HoverLink)) HoverLink = nullptr;
  if (in(HoverImage)) HoverImage = nullptr;
}

void TSectionList::ReportProcessError(const std::string& message) {
  if (ReportError)
    ReportError(message);
  else
    std::fprintf(stderr, "%s\n", message.c_str());
}

// The Y comes from the caret geometry, computed without a canvas. Answers false when the source
// index lies in no section.
bool TSectionList::FindSourcePosition(int32_t sourceIndex, int& y) {
  int docIndex = CellDocIndexOf(sourceIndex, false);
  if (docIndex < 0) return false;
  int x = 0;
  return CellPointOfIndex(nullptr, docIndex, y, x);
}

// ---------------------------------------------------------------- layout and paint

int TSectionList::LayoutCell(plat::TCanvas& canvas, int y, int& index, int& maxWidth, int parentHeight,
                             int availHeight, int availWidth) {
  // Each layout starts a new cycle with no table nesting.
  ++LayoutCycle;
  TableNesting = 0;
  PlacingCells = false;
  if (AnimationTimer) AnimationTimer->SetEnabled(false);
  for (auto& f : Forms) f->SetSizes(canvas);
  canvas.SetTextJustification(0, 0);
  InlineList.NeedsConvert = true;
  // Controls get tab orders 0, 1, 2… in key order. The registry is then emptied, so only controls
  // registered since the last layout are renumbered.
  if (!TabOrderEntries.empty()) {
    int order = 0;
    for (auto& [key, entry] : TabOrderEntries)
      if (entry.Control) entry.Control->TabOrder = order++;
    TabOrderEntries.clear();
    tabOrderKeys_.clear();
  }
  int height = TCell::LayoutCell(canvas, y, index, maxWidth, parentHeight, availHeight, availWidth);
  // Every animation is stopped, and restarted unless this is a print copy.
  for (TGIFImage* a : AnimatedGifs) {
    a->SetAnimate(false);
    if (!IsPrintCopy) a->SetAnimate(true);
  }
  if (!IsPrintCopy) {
    // The timer is made once and first fires after kFirstAnimationTick. PositionEntries is filled
    // only when empty.
    if (!AnimationTimer) {
      AnimationTimer = std::make_unique<plat::TTimer>();
      AnimationTimer->SetInterval(kFirstAnimationTick);
      AnimationTimer->OnTimer = [this](plat::TTimer&) { AnimationStep(); };
    }
    UpdateAnimationTimer();
    if (PositionEntries.empty()) RegisterPositions();
  }
  return height;
}

void TSectionList::UpdateAnimationTimer() {
  if (AnimationTimer) AnimationTimer->SetEnabled(!AnimatedGifs.empty());
}

// Only GIFs painted since the last PaintCell are stepped. After the first step the timer switches
// to kAnimationTick.
void TSectionList::AnimationStep() {
  if (IsPrintCopy) return;
  for (TGIFImage* a : AnimatedGifs)
    if (a->Painted) a->StepAnimation(PaintPanel);
  if (AnimationTimer) AnimationTimer->SetInterval(kAnimationTick);
}

int TSectionList::PaintCell(plat::TCanvas& canvas, const plat::TRect& clipRect, int limit, int x, int y, int xRef,
                            int yRef) {
  // Clamped so that a large scroll offset cannot overflow. For example, ScrollTop 2,000,000,000
  // plus a clip bottom of 500,000,000 gives INT_MAX.
  PageLimitY = plat::ClampToInt(int64_t{ScrollTop} + clipRect.Bottom);
  PageBreakPending = false;
  NothingPrintedYet = true;
  TableNesting = 0;
  SkipNextBlock = false;
  // The timer is held off during the paint and turned back on by UpdateAnimationTimer at the end.
  if (AnimationTimer) AnimationTimer->SetEnabled(false);
  // The flags are cleared so that only GIFs this paint draws will animate.
  for (TGIFImage* a : AnimatedGifs) a->Painted = false;
  DrawList.clear();
  int answer = TCell::PaintCell(canvas, clipRect, limit, x, y, xRef, yRef);
  // Floating images go over the text beside them.
  for (const TImageRec& r : DrawList) r.Image->Draw(*r.Canvas, r.X, r.Font, r.Baseline, r.Y);
  DrawList.clear();
  // After a scroll, panels the paint did not place are out of view.
  if (YOffsetChanged && !IsPrintCopy)
    for (TPanelObj* p : Panels)
      if (!p->Painted && p->Panel) p->Panel->Hide();
  YOffsetChanged = false;
  UpdateAnimationTimer();
  return answer;
}

int TSectionList::CellLinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
                             std::unique_ptr<TUrlTarget>& urlTarget, int y) {
  // Hover is cleared before the hit test so that the sections under the point can set it afresh.
  TFontObj* oldLink = HoverLink;
  HoverLink = nullptr;
  HoverImage = nullptr;
  int flags = TCell::CellLinkAt(canvas, x, title, formControl, urlTarget, y);
  // Highlighting follows the new hover only while links are active. The panel is repainted when
  // the hovered link changes.
  if (LinksActive && HoverLink != oldLink) {
    if (oldLink) oldLink->SetLinkHover(LinkRuns, false);
    if (HoverLink) HoverLink->SetLinkHover(LinkRuns, true);
    if (PaintPanel) PaintPanel->Invalidate();
  }
  return flags;
}

}  // namespace html
