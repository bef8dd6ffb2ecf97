// Text sections: creation, appending text and objects, font and link
// changes, and finishing (white space normalised, source runs frozen).
#include "layout/text_section.h"

#include <algorithm>
#include <cstdlib>

#include "layout/section_list.h"
#include "platform/numeric.h"
#include "styles/properties.h"
#include "support/attributes.h"
#include "support/char_buffers.h"
#include "support/text_helpers.h"
#include "support/text_util.h"
#include "support/url_target.h"

namespace html {

namespace {

// Characters a section makes room for at its first text.
constexpr size_t kFirstTextRoom = 48;

// Above this many links a document gets no link tab stops.
constexpr int kMaxLinksWithTabStops = 400;

uint8_t JustifyOf(const TProperties& props) {
  const PropValue& v = props.Values[piTextAlign];
  if (v.IsText("right")) return 3;
  if (v.IsText("center")) return 2;
  if (v.IsText("justify")) return 4;
  return 1;
}

uint8_t ScriptOf(const TProperties& props) {
  AlignKind a = AlignNone;
  if (props.VerticalAlignCode(a) && (a == AlignSub || a == AlignSuper)) return a == AlignSub ? 8 : 9;
  return 0;
}

std::unique_ptr<TMyFont> FontOf(TProperties& props) { return std::make_unique<TMyFont>(props.MakeFont()); }

}  // namespace

TSection::TSection(TSectionList* document) : TSectionBase(document) {}

TSection::TSection(TSectionList* document, bool applyIndent, const TUrlTarget* linkTarget, TProperties& props,
                   const TAttributeList* attributes)
    : TSectionBase(document) {
  TFontObj* run = Fonts.Add(std::make_unique<TFontObj>(this, 0, FontOf(props), document));
  run->RunTitle = props.Title;
  if (linkTarget && !linkTarget->Url.empty()) MakeLinkRun(*run, props, *linkTarget, true);
  LineHeight = props.LineHeightPixels(std::abs(run->RunFont->Height));
  if (applyIndent) {
    bool percent = false;
    int v = props.TextIndentValue(percent);
    if (percent)
      TextIndentPercent = std::min(v, 90);  // a negative one hangs the first line out
    else
      TextIndent = v;
  }
  if (attributes) {
    if (const TAttribute* clear = attributes->Find(syClear)) {
      const std::string& v = clear->StrValue;
      ClearCode = SameText(v, "left") ? ClearLeft : SameText(v, "right") ? ClearRight : ClearBoth;
    }
    if (const TAttribute* id = attributes->Find(syId); id && !id->StrValue.empty() && document) {
      document->IDNames.AddObject(id->StrValue, this);
      registeredId_ = id->StrValue;
    }
  }
  ClearKind taken = ClearNone;
  if (props.TakeClearCode(taken)) ClearCode = taken;
  Justify = JustifyOf(props);
  BreakWord = props.WordWrapText() == "break-word";
}

TSection::~TSection() = default;

void TSection::MakeLinkRun(TFontObj& run, TProperties& props, const TUrlTarget& link, bool withTabStop) {
  run.MakeLinkFonts();
  if (props.LinkFonts) {
    *run.LinkFonts = *props.LinkFonts;
  } else {
    // Properties without link fonts: the link shows in the element's font.
    ThtFontInfo own;
    props.FillFontInfo(own);
    for (ThtFontInfo& f : *run.LinkFonts) f = own;
  }
  run.SetFontFromInfo((*run.LinkFonts)[LinkNormal]);
  // The run is the last link run (reused before it got a character) or not
  // a link run yet; it takes its place again when its link changes.
  const bool placed = Document && !Document->LinkRuns.empty() && Document->LinkRuns.back() == &run &&
                      run.Link.LinkNumber == link.LinkNumber;
  run.Link.CopyFrom(link);
  if (Document) {
    if (!placed) Document->AddLinkRun(run);
    if (withTabStop && Document->LinkCount <= kMaxLinksWithTabStops) run.CreateTabStop(link.TabIndex);
  }
}

// ---------------------------------------------------------------- appending

void TSection::AppendChars(const char16_t* chars, const int32_t* sources, size_t n, char flag) {
  // Text that outgrows its container's own small buffer gets room for a
  // line or so at once, then twice as much each time, so that a section is
  // not grown a few characters at a time; a word or two needs no room.
  auto grow = [need = SectionText.size() + n](auto& container) {
    if (need > container.capacity())
      container.reserve(std::max({need, 2 * container.capacity(), kFirstTextRoom}));
  };
  grow(SectionText);
  grow(BreakFlags);
  grow(PendingSources);
  SectionText.append(chars, n);
  BreakFlags.append(n, flag);
  PendingSources.insert(PendingSources.end(), sources, sources + n);
}

void TSection::AddOneChar(char16_t code, int32_t sourceIndex) {
  if (Finished) return;
  // One token serves every call: objects and line breaks allocate nothing.
  thread_local TokenObj token;
  token.Clear();
  token.AppendChar(code, sourceIndex);
  AddTokenText(token);
}

void TSection::AddTokenText(const TokenObj& token) {
  const size_t n = token.Size();
  if (n == 0 || Finished) return;
  TTextReaderContext* ctx = Document ? Document->ReaderContext : nullptr;
  TProperties* props = ctx ? ctx->CurrentProperties() : nullptr;
  const char flag = (Preformatted || (ctx && ctx->InsideNobr())) ? kBreakNo : kBreakYes;
  const TransformKind transform = props ? props->TransformCode() : TransformNone;
  const bool smallCaps = props && props->Values[piFontVariant].IsText("small-caps");

  std::u16string_view in(token.Chars(), n);
  std::u16string transformed;
  if (transform == TransformUpper || smallCaps)
    transformed = WideUpper(in);
  else if (transform == TransformLower)
    transformed = WideLower(in);
  const char16_t* chars = transformed.empty() ? token.Chars() : transformed.data();

  if (!smallCaps || !ctx) {
    AppendChars(chars, token.Indices(), n, flag);
    IndexCount = Length();
    return;
  }
  // Small capitals: lower-case letters are shown as capitals in a "small"
  // font, so the font switches wherever the case of the text changes.
  bool smallOpen = false;
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = token.Chars()[i];
    if (c != u' ' && !(c >= u'0' && c <= u'9')) {
      const bool lower = c != chars[i];
      if (lower && !smallOpen) {
        smallOpen = true;
        if (TProperties* p = ctx->SwitchSmall(true)) SwitchFont(*p);
      } else if (!lower && smallOpen) {
        smallOpen = false;
        if (TProperties* p = ctx->SwitchSmall(false)) SwitchFont(*p);
      }
    }
    AppendChars(chars + i, token.Indices() + i, 1, flag);
    IndexCount = Length();
  }
  if (smallOpen)
    if (TProperties* p = ctx->SwitchSmall(false)) SwitchFont(*p);
}

TFontObj& TSection::RunForAppend(std::unique_ptr<TMyFont> font) {
  TFontObj* last = Fonts.Last();
  if (last->Pos == Length()) {
    last->ReplaceFont(std::move(font));
    return *last;
  }
  auto run = std::make_unique<TFontObj>(this, Length(), std::move(font), Document);
  run->Link.CopyFrom(last->Link);
  if (Fonts.Count() == 1) Fonts.Reserve(4);
  return *Fonts.Add(std::move(run));
}

void TSection::SwitchFont(TProperties& props) {
  if (Finished) return;
  TFontObj& run = RunForAppend(FontOf(props));
  run.RunTitle = props.Title;
  if (!run.Link.Url.empty()) MakeLinkRun(run, props, run.Link, false);
  run.Script = ScriptOf(props);
}

void TSection::LinkChange(bool isStart, TProperties& props, const TUrlTarget& linkTarget) {
  if (Finished) return;
  // Ending a link outside any link, with the font in force already the
  // run's, would only add a run like the last one (the reader ends links
  // at every table cell).
  if (!isStart) {
    const TFontObj* last = Fonts.Last();
    if (last && last->Link.Url.empty() && last->Link.LinkNumber == 0 && !last->LinkFonts && !last->TabStop &&
        last->Script == ScriptOf(props) && last->RunTitle == props.Title && last->ShowsFont(props.MakeFont()))
      return;
  }
  TFontObj& run = RunForAppend(FontOf(props));
  run.RunTitle = props.Title;
  // A run reused before it got a character may hold the stop of the link
  // it had: that link has no character, so the stop goes.
  if (!isStart || run.Link.LinkNumber != linkTarget.LinkNumber) run.DropTabStop();
  if (isStart) {
    MakeLinkRun(run, props, linkTarget, true);
  } else {
    run.LinkFonts.reset();
    run.Link = TUrlTarget{};
    // Only the last link run can be reused; a new run is in no list.
    if (Document && !Document->LinkRuns.empty() && Document->LinkRuns.back() == &run) {
      Document->LinkRuns.pop_back();
      run.LeaveLink();
    }
  }
  run.Script = ScriptOf(props);
}

void TSection::MarkBreakAfterLast() {
  if (!BreakFlags.empty()) BreakFlags.back() = kBreakWbr;
}

TFloatingObj* TSection::PlaceObject(std::unique_ptr<TFloatingObj> object, int32_t sourceIndex) {
  if (!object || Finished) return nullptr;
  object->CharPos = Length();
  TFloatingObj* raw = Images.Add(std::move(object));
  AddOneChar(kImageChar, sourceIndex);
  return raw;
}

void TSection::PlaceControl(TFormControlObj* control, int32_t sourceIndex, bool noBreak) {
  if (!control || Finished) return;
  control->CharPos = Length();
  InlineControls.push_back(control);
  AddOneChar(kFormControlChar, sourceIndex);
  if (noBreak) BreakFlags.back() = kBreakNo;
}

void TSection::RemoveFromDocument() {
  if (!Document) return;
  // A section laid out, or holding objects, may be registered anywhere.
  if (TopY != kNotLaidOut || !Images.Empty() || !InlineControls.empty()) {
    Document->UnregisterSection(*this);
    return;
  }
  // Otherwise it was dropped while it was built: its link runs are the
  // last ones, and it registered only them, their stops and its ID.
  size_t linked = 0;
  for (const auto& run : Fonts) {
    if (run->LinkShare) ++linked;
    if (run->TabStop) Document->RemoveTabOrderEntries(run.get());
    if (Document->HoverLink == run.get()) Document->HoverLink = nullptr;
  }
  Document->RemoveLastLinkRuns(linked, [this](const TFontObj* r) { return r->Section == this; });
  if (!registeredId_.empty()) Document->IDNames.Remove(registeredId_, this);
}

void TSection::CollectOwnedObjects(TOwnedObjects& out) const {
  out.insert(this);
  for (const auto& run : Fonts) {
    out.insert(run.get());
    if (run->TabStop) out.insert(run->TabStop.get());
  }
  for (TFloatingObj* img : Images) out.insert(img);
  for (TFormControlObj* c : InlineControls) out.insert(c);
}

// ---------------------------------------------------------------- finishing

// Removes the characters not kept, with their flags and source indices,
// and moves the positions of runs, images and controls down to match.
void TSection::Compact(const std::vector<bool>& keep) {
  const size_t n = SectionText.size();
  std::vector<int32_t> before(n + 1, 0);  // characters removed before position i
  size_t out = 0;
  for (size_t i = 0; i < n; ++i) {
    before[i + 1] = before[i] + (keep[i] ? 0 : 1);
    if (!keep[i]) continue;
    SectionText[out] = SectionText[i];
    BreakFlags[out] = BreakFlags[i];
    if (i < PendingSources.size()) PendingSources[out] = PendingSources[i];
    ++out;
  }
  if (out == n) return;
  SectionText.resize(out);
  BreakFlags.resize(out);
  PendingSources.resize(std::min(PendingSources.size(), out));
  auto moved = [&](int32_t pos) {
    // A position after the text (an empty last run) moves by everything removed.
    size_t p = static_cast<size_t>(std::clamp<int64_t>(pos, 0, static_cast<int64_t>(n)));
    return pos - before[p];
  };
  Fonts.MovePositions(moved, Document);
  for (TFloatingObj* img : Images) img->CharPos = moved(img->CharPos);
  for (TFormControlObj* c : InlineControls) c->CharPos = moved(c->CharPos);
}

void TSection::FinishSection(int32_t sourceIndex) {
  if (Finished) return;
  Finished = true;
  std::u16string& t = SectionText;
  std::string& f = BreakFlags;
  PendingSources.resize(t.size(), sourceIndex);
  // The keep mask is made only once a character is dropped: most
  // sections lose nothing in most passes.
  std::vector<bool> keep;
  auto drop = [&](size_t i) {
    if (keep.empty()) keep.assign(t.size(), true);
    keep[i] = false;
  };
  auto compact = [&] {
    if (keep.empty()) return;
    Compact(keep);
    keep.clear();
  };
  auto pass = [&](auto&& dropped) {
    for (size_t i = 0; i < t.size(); ++i)
      if (dropped(i)) drop(i);
    compact();
  };

  // 1. Leading spaces.
  {
    size_t k = 0;
    while (k < t.size() && t[k] == u' ') ++k;
    for (size_t i = 0; i < k; ++i) drop(i);
    compact();
  }
  // 2. Soft hyphens; the character before one may break there.
  {
    size_t lastKept = SIZE_MAX;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] != kSoftHyphen) {
        lastKept = i;
        continue;
      }
      drop(i);
      if (lastKept != SIZE_MAX && f[lastKept] != kBreakNo) f[lastKept] = kBreakSoftHyphen;
    }
    compact();
  }
  // 3. One space of each pair: the second, or the first when it may not break.
  {
    size_t held = SIZE_MAX;  // the space kept so far in a run of spaces
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] != u' ') {
        held = SIZE_MAX;
        continue;
      }
      if (held == SIZE_MAX) {
        held = i;
      } else if (f[held] == kBreakNo) {
        drop(held);
        held = i;
      } else {
        drop(i);
      }
    }
    compact();
  }
  // 4. A space right after a floating image.
  pass([&](size_t i) {
    if (t[i] != u' ' || i == 0 || t[i - 1] != kImageChar) return false;
    TFloatingObj* img = Images.FindObject(static_cast<int>(i - 1));
    return img && img->IsFloating();
  });
  // 5. Spaces before a line break, then spaces after one.
  pass([&](size_t i) { return t[i] == u' ' && i + 1 < t.size() && t[i + 1] == kBreakChar; });
  pass([&](size_t i) { return t[i] == u' ' && i > 0 && t[i - 1] == kBreakChar; });
  // 6. A final line break, then a final space.
  if (t.size() > 1 && t.back() == kBreakChar) {
    drop(t.size() - 1);
    compact();
  }
  if (t.size() > 1 && t.back() == u' ') {
    drop(t.size() - 1);
    compact();
  }
  // 7. Text ends in exactly one space: a break opportunity at its end.
  if (!t.empty() && !(t.size() == 1 && t[0] == kBreakChar) && t.back() != u' ') {
    const int oldEnd = Length();
    t.push_back(u' ');
    f.push_back(kBreakYes);
    PendingSources.push_back(sourceIndex);
    if (Fonts.Count() > 1 && Fonts.Last()->Pos == oldEnd) Fonts.Last()->Pos = oldEnd + 1;
  }
  FreezeSection();
}

void TSection::FreezeSection() {
  std::string& f = BreakFlags;
  IndexCount = Length();
  if (IndexCount != 0) {
    f.push_back(kBreakYes);
    SourceRuns.clear();
    auto startsRun = [&](size_t i) { return i == 0 || PendingSources[i] != PendingSources[i - 1] + 1; };
    size_t runs = 0;
    for (size_t i = 0; i < PendingSources.size(); ++i) runs += startsRun(i);
    SourceRuns.reserve(runs);
    for (size_t i = 0; i < PendingSources.size(); ++i)
      if (startsRun(i)) SourceRuns.push_back({static_cast<int32_t>(i), PendingSources[i]});
    if (Document) {
      ++Document->TextSectionCount;
      SectionNumber = Document->TextSectionCount;
    }
  }
  std::vector<int32_t>().swap(PendingSources);
}

bool TSection::AcceptIntoCell(int sourceIndex) {
  if (Finished) return true;  // a section that comes finished is never dropped
  FinishSection(sourceIndex);
  return Preformatted || IndexCount != 0 || HasAnchorName || ClearCode != ClearNone;
}

// ---------------------------------------------------------------- clone

std::unique_ptr<TSectionBase> TSection::CreateClone(TSectionList* document) const {
  auto c = std::unique_ptr<TSection>(new TSection(document));
  CopyInto(*c, document);
  return c;
}

void TSection::CopyInto(TSection& c, TSectionList* document) const {
  c.NaturalHeight = NaturalHeight;
  c.ZOrder = ZOrder;
  c.SectionText = SectionText;
  c.BreakFlags = BreakFlags;
  c.Fonts = TFontList::CreateClone(&c, Fonts, document);
  c.Images = Images.CreateClone(document);
  c.Justify = Justify;
  c.ClearCode = ClearCode;
  c.LineHeight = LineHeight;
  c.TextIndent = TextIndent;
  c.TextIndentPercent = TextIndentPercent;
  c.BreakWord = BreakWord;
  c.Preformatted = Preformatted;
  c.IndexCount = IndexCount;
  c.SourceRuns = SourceRuns;  // kept, so that the copy's source lookups work
  c.Finished = true;
  c.InlineControls = InlineControls;
}

}  // namespace html
