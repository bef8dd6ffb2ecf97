// Default section behaviour and the passes and queries of cells.
#include "layout/section_base.h"

#include <algorithm>
#include <limits>

#include "layout/indent_manager.h"
#include "layout/section_list.h"
#include "platform/numeric.h"
#include "support/sel_text.h"
#include "support/url_target.h"

namespace html {

using plat::ClampToInt;

namespace {

// A section of fixed height: what the default clone makes.
class TFixedSection : public TSectionBase {
 public:
  using TSectionBase::TSectionBase;
};

}  // namespace

// ---------------------------------------------------------------- sections

std::unique_ptr<TSectionBase> TSectionBase::CreateClone(TSectionList* document) const {
  // Only the height and z-order survive; a derived section that does not override this comes back
  // as a plain fixed-height section.
  auto copy = std::make_unique<TFixedSection>(document);
  copy->NaturalHeight = NaturalHeight;
  copy->ZOrder = ZOrder;
  return copy;
}

// The default layout takes NaturalHeight at y, reports no width and leaves index unchanged.
int TSectionBase::LayoutPass(plat::TCanvas&, int, int& index, int& maxWidth, IndentManager*, int, int, int, int, int,
                             int y) {
  StartIndex = index;
  SectionHeight = NaturalHeight;
  maxWidth = 0;
  TopY = DrawTop = ContentTop = y;
  // Sums are made in 64 bits and clamped, so a y near the int limit cannot wrap.
  ContentBottom = ClampToInt(int64_t{y} + NaturalHeight);
  DrawBottom = ClampToInt(int64_t{y} + SectionHeight);
  return NaturalHeight;
}

// Draws nothing; returns the content bottom as a paint would.
int TSectionBase::PaintSection(plat::TCanvas&, const plat::TRect&, IndentManager*, int, int, int) {
  return ClampToInt(int64_t{ContentTop} + NaturalHeight);
}

// The union of the content and drawn ranges, also covering both heights measured from ContentTop.
void TSectionBase::PaintExtent(int64_t& top, int64_t& bottom) const {
  top = std::min(ContentTop, DrawTop);
  bottom = std::max({int64_t{DrawBottom}, int64_t{ContentBottom}, int64_t{ContentTop} + SectionHeight,
                     int64_t{ContentTop} + NaturalHeight});
}

// The default queries all answer "nothing here": no flags, false or -1, so the cell's loops move
// on to the next section.
int TSectionBase::LinkAt(plat::TCanvas&, int, std::string&, TFormControlObj*&, std::unique_ptr<TUrlTarget>&, int) {
  return 0;
}
bool TSectionBase::ObjectAt(int, int, int&, int&, TFloatingObj*&) { return false; }
int TSectionBase::CaretAt(plat::TCanvas&, int, bool&, int&, int&, int&, int) { return -1; }
int TSectionBase::SearchForward(int, const std::u16string&, bool) { return -1; }
int TSectionBase::SearchBackward(int, const std::u16string&, bool) { return -1; }
int TSectionBase::SourceIndexOf(int) { return -1; }
int TSectionBase::DocIndexOf(int, bool) { return -1; }
bool TSectionBase::PointOfIndex(plat::TCanvas*, int, int&, int&) { return false; }
bool TSectionBase::CharAtIndex(int, char16_t&, TSectionBase*&) { return false; }
void TSectionBase::WidthRange(plat::TCanvas&, int& minWidth, int& maxWidth) { minWidth = maxWidth = 0; }

// Removes what the document registered for this section, so nothing refers to it once it is
// destroyed.
void TSectionBase::RemoveFromDocument() {
  if (Document) Document->UnregisterSection(*this);
}

void TSectionBase::RegisterPosition() {
  // Positions are appended in call order.
  if (Document) Document->PositionEntries.push_back(this);
}

// ---------------------------------------------------------------- cells

void TCellBasic::AddSection(std::unique_ptr<TSectionBase> section, int sourceIndex) {
  if (!section) return;
  // The section decides whether it belongs in the cell; a refused section is unregistered and
  // destroyed here.
  if (!section->AcceptIntoCell(sourceIndex)) {
    // Empty text: its registrations go with it.
    section->RemoveFromDocument();
    return;
  }
  // Every section in the cell shares the cell's document, including clones made for another
  // document.
  section->Document = Document;
  sections_.push_back(std::move(section));
}

void TCellBasic::CloneSectionsFrom(const TCellBasic& source) {
  OwnerTag = source.OwnerTag;
  // Clones go through AddSection, so a clone may still be refused; each is added with source index
  // 0.
  for (const auto& s : source.sections_) AddSection(s->CreateClone(Document), 0);
}

int TCellBasic::LayoutCell(plat::TCanvas& canvas, int y, int& index, int& maxWidth, int parentHeight, int availHeight,
                           int availWidth) {
  CellY = y;
  StartIndex = index;
  maxWidth = 0;
  int64_t total = 0;
  // Sections stack downwards: each is laid out at y plus the heights so far, always at x 0 within
  // the cell.
  for (size_t i = 0; i < sections_.size();) {
    TSectionBase& s = *sections_[i];
    int w = 0;
    const int before = index;
    try {
      total += s.LayoutPass(canvas, 0, index, w, Indents, parentHeight, availHeight, availWidth, 0, 0,
                            ClampToInt(int64_t{y} + total));
    } catch (const EProcessError& e) {
      // The section is dropped with everything registered for it; the rest
      // of the cell is laid out.
      index = before;
      if (Document) {
        Document->ReportProcessError(e.what());
        Document->UnregisterSection(s);
      }
      // i is not advanced, so the section that moved into slot i is laid out next.
      sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    maxWidth = std::max(maxWidth, w);
    ++i;
  }
  // IndexCount covers only the sections that stayed.
  IndexCount = index - StartIndex;
  return ClampToInt(total);
}

// Sections stack vertically, so the cell needs the largest minimum and the largest maximum of any
// one section.
void TCellBasic::CellWidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth) {
  minWidth = maxWidth = 0;
  for (auto& s : sections_) {
    int mn = 0, mx = 0;
    s->WidthRange(canvas, mn, mx);
    minWidth = std::max(minWidth, mn);
    maxWidth = std::max(maxWidth, mx);
  }
}

int TCellBasic::PaintCell(plat::TCanvas& canvas, const plat::TRect& clipRect, int, int x, int y, int xRef, int yRef) {
  int answer = y;
  // The result is the last section's answer; an empty cell returns y.
  for (auto& s : sections_) answer = s->PaintSection(canvas, clipRect, Indents, x, xRef, yRef);
  return answer;
}

int TCellBasic::CellLinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
                           std::unique_ptr<TUrlTarget>& urlTarget, int y) {
  // Outputs are cleared first, so a miss leaves nothing from an earlier call.
  title.clear();
  formControl = nullptr;
  urlTarget.reset();
  for (auto& s : sections_) {
    // Only sections whose drawn range holds y (top inclusive, bottom exclusive) are asked; the
    // first non-zero answer wins.
    if (s->DrawTop <= y && y < s->DrawBottom) {
      int flags = s->LinkAt(canvas, x, title, formControl, urlTarget, y);
      if (flags != 0) return flags;
    }
  }
  return 0;
}

bool TCellBasic::CellObjectAt(int x, int y, int& objX, int& objY, TFloatingObj*& obj) {
  obj = nullptr;
  for (auto& s : sections_)
    if (s->DrawTop <= y && y < s->DrawBottom && s->ObjectAt(x, y, objX, objY, obj)) return true;
  return false;
}

int TCellBasic::CellCaretAt(plat::TCanvas& canvas, int x, bool& inText, int& lineHeight, int& lineY, int& caretX,
                            int y) {
  for (auto& s : sections_) {
    if (s->DrawTop <= y && y < s->DrawBottom) {
      int i = s->CaretAt(canvas, x, inText, lineHeight, lineY, caretX, y);
      if (i >= 0) return i;
    }
  }
  return -1;
}

int TCellBasic::CellSearchForward(int from, const std::u16string& text, bool matchCase) {
  for (auto& s : sections_) {
    int i = s->SearchForward(from, text, matchCase);
    if (i >= 0) return i;
  }
  return -1;
}

int TCellBasic::CellSearchBackward(int from, const std::u16string& text, bool matchCase) {
  // Backward search tries sections last to first, so the match nearest before `from` is found
  // first.
  for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
    int i = (*it)->SearchBackward(from, text, matchCase);
    if (i >= 0) return i;
  }
  return -1;
}

int TCellBasic::CellSourceIndexOf(int docIndex) {
  for (auto& s : sections_) {
    int i = s->SourceIndexOf(docIndex);
    if (i >= 0) return i;
  }
  return -1;
}

int TCellBasic::CellDocIndexOf(int sourceIndex, bool prev) {
  if (prev) {
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
      int i = (*it)->DocIndexOf(sourceIndex, prev);
      if (i >= 0) return i;
    }
  } else {
    for (auto& s : sections_) {
      int i = s->DocIndexOf(sourceIndex, prev);
      if (i >= 0) return i;
    }
  }
  return -1;
}

bool TCellBasic::CellPointOfIndex(plat::TCanvas* canvas, int docIndex, int& y, int& x) {
  for (auto& s : sections_)
    if (s->PointOfIndex(canvas, docIndex, y, x)) return true;
  return false;
}

bool TCellBasic::CellCharAtIndex(int docIndex, char16_t& ch, TSectionBase*& obj) {
  // A quick reject; the end is inclusive, so the index just past the last one still reaches the
  // sections.
  if (docIndex < StartIndex || int64_t{docIndex} > int64_t{StartIndex} + IndexCount) return false;
  for (auto& s : sections_)
    if (s->CharAtIndex(docIndex, ch, obj)) return true;
  return false;
}

void TCellBasic::CellCopySelection(SelTextCount& collector) {
  // An empty or reversed selection copies nothing.
  if (!Document || Document->SelStart >= Document->SelEnd) return;
  const int selStart = Document->SelStart, selEnd = Document->SelEnd;
  for (auto& s : sections_) {
    // Stops at the first section starting at or after the selection end. A section starting at 5
    // with 6 indices reaches 11, past a selection start of 10, so it is copied.
    if (s->StartIndex >= selEnd) break;
    if (int64_t{s->StartIndex} + s->IndexCount > selStart) s->CopySelection(collector);
  }
}

void TCellBasic::RegisterPositions() {
  for (auto& s : sections_) s->RegisterPosition();
}

void TCellBasic::CollectOwnedObjects(TOwnedObjects& out) const {
  for (const auto& s : sections_) s->CollectOwnedObjects(out);
}

// ---------------------------------------------------------------- TCell

TCell::TCell(TSectionList* document) : TCellBasic(document) { Indents = &ownIndents_; }

TCell::~TCell() = default;

int TCell::LayoutCell(plat::TCanvas& canvas, int y, int& index, int& maxWidth, int parentHeight, int availHeight,
                      int availWidth) {
  IndentManager& im = ownIndents_;
  // The cell's own indent manager is cleared and spans 0 to availWidth for every layout.
  im.Reset();
  im.Init(0, availWidth);
  im.Width = availWidth;
  int64_t answer = 0;
  {
    // The scopes end at the closing brace, before ReleaseIfEmpty, so the bands they add are gone
    // when storage is released.
    TCurrentBlockScope current(im, this);
    TIndentBandScope column(im, 0, availWidth, y);
    answer = TCellBasic::LayoutCell(canvas, y, index, maxWidth, parentHeight, availHeight, availWidth);
    // Floats that hang below the last section make the cell taller.
    answer = std::max<int64_t>(answer, int64_t{im.FloatBottom()} - y);
  }
  // A document of many small cells keeps no band storage in the ones
  // without floats.
  im.ReleaseIfEmpty();
  return ClampToInt(answer);
}

int TCell::PaintCell(plat::TCanvas& canvas, const plat::TRect& clipRect, int limit, int x, int y, int xRef, int yRef) {
  IndentManager& im = ownIndents_;
  // Paint reuses the width measured in layout but anchors it at the paint x.
  im.Init(x, ClampToInt(int64_t{x} + im.Width));
  im.Limit = limit;
  PaintY = y;
  return TCellBasic::PaintCell(canvas, clipRect, limit, x, y, xRef, yRef);
}

// ---------------------------------------------------------------- TBlockCell

int TBlockCell::LayoutBlockCell(plat::TCanvas& canvas, int x, int& index, int& maxWidth, int parentHeight,
                                int availHeight, int availWidth, int reserved1, int reserved2, int y) {
  CellY = y;
  StartIndex = index;
  maxWidth = 0;
  // ContentBottom counts only sections in the flow; absolutely positioned ones still widen the
  // drawn range.
  ContentBottom = 0;
  // An empty cell's top is a large marker; a fixed marker would be the
  // top of every section of a document taller than it.
  DrawTop = sections_.empty() ? kEmptyCellDrawTop : std::numeric_limits<int>::max();
  DrawBottom = 0;
  int64_t total = 0;
  // Layout errors pass on to the block's own cell, which drops the block.
  for (auto& s : sections_) {
    int w = 0;
    total += s->LayoutPass(canvas, x, index, w, Indents, parentHeight, availHeight, availWidth, reserved1, reserved2,
                           ClampToInt(int64_t{y} + total));
    maxWidth = std::max(maxWidth, w);
    if (!s->IsAbsolutelyPositioned()) ContentBottom = std::max(ContentBottom, s->ContentBottom);
    DrawTop = std::min(DrawTop, s->DrawTop);
    DrawBottom = std::max(DrawBottom, s->DrawBottom);
  }
  // A clipping cell reports the full available width whatever its content needs.
  if (ClipContent) maxWidth = availWidth;
  IndexCount = index - StartIndex;
  ContentHeight = ClampToInt(total);
  return ContentHeight;
}

// ---------------------------------------------------------------- TCellObjCell

int TCellObjCell::CellLinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
                             std::unique_ptr<TUrlTarget>& urlTarget, int y) {
  // Sections answer first; the cell's own title and URL fill only what they left empty.
  int flags = TCell::CellLinkAt(canvas, x, title, formControl, urlTarget, y);
  const int scrollTop = Document ? Document->ScrollTop : 0;
  // y is moved into the same scrolled coordinates as CellRect before the test.
  const int64_t py = int64_t{y} - scrollTop;
  if (x >= CellRect.Left && x < CellRect.Right && py >= CellRect.Top && py < CellRect.Bottom) {
    if ((flags & kHitTitle) == 0 && !CellTitle.empty()) {
      title = CellTitle;
      flags |= kHitTitle;
    }
    if ((flags & kHitLink) == 0 && !CellUrl.empty()) {
      // A new target carries the cell's URL and target window.
      urlTarget = std::make_unique<TUrlTarget>();
      urlTarget->Url = CellUrl;
      urlTarget->Target = CellTarget;
      flags |= kHitLink;
    }
  }
  return flags;
}

}  // namespace html
