// The block box: construction from an element's properties, top margin
// collapsing, copies for printing, and the queries it passes to its content.
#include "layout/block.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "layout/section_list.h"
#include "platform/numeric.h"
#include "styles/lengths.h"
#include "styles/properties.h"
#include "support/attributes.h"
#include "support/sel_text.h"
#include "support/url_target.h"

namespace html {

using plat::ClampToInt;

namespace {

bool StartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

uint8_t HorzAlignOf(const TProperties& props) {
  const PropValue& v = props.Values[piTextAlign];
  if (v.IsText("right")) return 3;
  if (v.IsText("center")) return 2;
  return 1;
}

// Two adjoining vertical margins as one: the larger of two positive ones,
// the sum when one is negative, the more negative of two negative ones.
int CollapseMargins(int a, int b) {
  if (a >= 0 && b >= 0) return std::max(a, b);
  if (a < 0 && b < 0) return std::min(a, b);
  return ClampToInt(int64_t{a} + b);
}

}  // namespace

TBlock::TBlock(TSectionList* document, TCellBasic* parentCell, TBlockKind kind)
    : TSectionBase(document), Kind(kind), ParentCell(parentCell) {
  Content = std::make_unique<TBlockCell>(document);
  Content->OwnerBlock = this;
}

TBlock::TBlock(TSectionList* document, const TAttributeList* attributes, TCellBasic* parentCell, TProperties& props,
               TBlockKind kind)
    : TBlock(document, parentCell, kind) {
  Content->OwnerTag = props.TagName;
  BoxSource = props.CopyBoxValues();
  ClearKind clear = ClearNone;
  if (props.TakeClearCode(clear)) ClearCode = clear;
  AlignKind floatCode = AlignNone;
  if (props.FloatCode(floatCode)) FloatCode = floatCode;
  BorderStyleCode = props.BorderStyleCode();
  // The element's own font fixes its em and ex sizes.
  if (!props.CachedFont) (void)props.MakeFont();
  EmPixels = props.EmPixels;
  ExPixels = props.ExPixels;
  DisplayNone = props.DisplayIsNone();
  Title = props.Title;

  if (kind != TBlockKind::Body && kind != TBlockKind::TableAndCaption) {
    std::string url;
    if (props.BackgroundImageUrl(url) && !url.empty()) {
      BackImage = std::make_unique<TImageObj>(document, url);
      props.BackgroundLayout(EmPixels, ExPixels, BackPlacement);
    }
  }

  Positioning = props.PositionCode();
  if (Positioning == PlaceAbsolute) FloatCode = AlignNone;
  Visibility = props.VisibilityCode();
  props.PageBreakFlags(BreakBefore, BreakAfter, AvoidBreakInside);

  if (Positioning != PlaceStatic) {
    ZOrder = ClampToInt(int64_t{10} * props.ZIndexValue());
    if (Positioning == PlaceAbsolute) {
      if (ZOrder == 0) ZOrder = 1;
      ownFloats_ = std::make_unique<IndentManager>();
    }
  }
  if (IsFloating() && ZOrder == 0) ZOrder = 1;

  TagClassText = props.TagName + "." + props.ClassText;
  if (kind != TBlockKind::Table && kind != TBlockKind::TableAndCaption) CollapseTopMargin();

  if (document) {
    std::string id;
    if (attributes) {
      if (const TAttribute* a = attributes->Find(syId)) id = a->StrValue;
    } else {
      id = props.IdText;
    }
    // A dropped block leaves the names through the root's sweep.
    if (!id.empty()) document->IDNames.AddObject(id, this);
  }

  OverflowHidden = props.OverflowHidden();
  ClipContent = OverflowHidden;
  HorzAlign = HorzAlignOf(props);
}

TBlock::~TBlock() {
  if (!Content) return;
  // Nested blocks hand their sections to a work list before they go, so
  // that freeing a deep nesting takes one level of stack, not one per level.
  std::vector<std::unique_ptr<TSectionBase>> work = Content->TakeSections();
  while (!work.empty()) {
    std::unique_ptr<TSectionBase> s = std::move(work.back());
    work.pop_back();
    if (auto* b = dynamic_cast<TBlock*>(s.get()); b && b->Content) {
      std::vector<std::unique_ptr<TSectionBase>> inner = b->Content->TakeSections();
      work.insert(work.end(), std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end()));
    }
  }
}

// ---------------------------------------------------------------- nesting

TBlockNestingScope::TBlockNestingScope(TSectionList* document)
    : document_(document), level_(document ? ++document->BlockNesting : 1) {}

TBlockNestingScope::~TBlockNestingScope() {
  if (document_) --document_->BlockNesting;
}

bool TBlock::LaidOutEmptyWhenTooDeep(const TBlockNestingScope& nest, int& index, int& maxWidth, int y) {
  TooDeep = nest.Level() > kMaxBlockNesting;
  if (!TooDeep) return false;
  StartIndex = index;
  IndexCount = 0;
  NaturalHeight = SectionHeight = 0;
  ClearShift = ContentWidth = ContentOffset = PosTop = PosLeft = 0;
  TopY = ContentTop = DrawTop = DrawBottom = ContentBottom = ContentBoxBottom = y;
  maxWidth = 0;
  return true;
}

// ---------------------------------------------------------------- box values

void TBlock::ResolveBox(int widthBase, int heightBase, int& autoCount) {
  const int top = BoxValues[piMarginTop], bottom = BoxValues[piMarginBottom];
  BoxValues = ResolveBoxLengths(BoxSource, widthBase, heightBase, EmPixels, ExPixels, autoCount);
  BoxValues[piMarginTop] = top;
  BoxValues[piMarginBottom] = bottom;
  // Negative paddings and border widths are not valid: taken as given they
  // would turn the box inside out.
  for (int i : {piPaddingTop, piPaddingRight, piPaddingBottom, piPaddingLeft, piBorderTopWidth, piBorderRightWidth,
                piBorderBottomWidth, piBorderLeftWidth})
    BoxValues[i] = std::max(BoxValues[i], 0);
}

void TBlock::UpdateClipContent() {
  const int width = BoxValues[piWidth];
  ClipContent = OverflowHidden && width != LengthAuto && width > 20;
}

void TBlock::CollapseTopMargin() {
  const TVerticalMargins m = ResolveVerticalMargins(BoxSource, 400, EmPixels, ExPixels);
  BoxValues[piMarginTop] = m.Top;
  BoxValues[piMarginBottom] = m.Bottom;
  BottomIsParaSpace = m.BottomParaSpace;
  const bool t = m.TopParaSpace;
  int& top = BoxValues[piMarginTop];

  if (Positioning == PlaceAbsolute) {
    if (t) top = 0;
    return;
  }
  if (IsFloating() || !ParentCell) return;

  TSectionBase* p = nullptr;
  for (int i = ParentCell->Count() - 1; i >= 0; --i) {
    TSectionBase* s = ParentCell->Section(i);
    if (!s->IsAbsolutelyPositioned()) {
      p = s;
      break;
    }
  }
  const std::string& owner = ParentCell->OwnerTag;
  if (!p) {
    if (t) {
      top = 0;
    } else if ((owner == "default" || owner == "body") && ParentCell->OwnerBlock) {
      // The body's own top margin already separates its first block from
      // the top. A cell that no block owns has no margin to take off.
      top = ClampToInt(std::max<int64_t>(0, int64_t{top} - ParentCell->OwnerBlock->BoxValues[piMarginTop]));
    }
    return;
  }
  if (auto* b = dynamic_cast<TBlock*>(p)) {
    // Paragraph space after a floating table is dropped; any other top
    // margin collapses with the table's bottom margin as after any block.
    if (t && b->IsTableBlock() && b->IsFloating()) {
      top = 0;
      return;
    }
    int& a = b->BoxValues[piMarginBottom];
    top = CollapseMargins(a, top);
    a = 0;
    return;
  }
  // A list right after the text of its list item gets no top space.
  if (owner == "li" && t && (StartsWith(TagClassText, "ul.") || StartsWith(TagClassText, "ol."))) top = 0;
}

// ---------------------------------------------------------------- copies

void TBlock::CopyInto(TBlock& clone) const {
  clone.NaturalHeight = NaturalHeight;
  clone.ZOrder = ZOrder;
  clone.BoxValues = BoxValues;
  clone.EmPixels = EmPixels;
  clone.ExPixels = ExPixels;
  clone.BorderStyleCode = BorderStyleCode;
  clone.FloatCode = FloatCode;
  clone.ClearCode = ClearCode;
  clone.BackPlacement[0] = BackPlacement[0];
  clone.BackPlacement[1] = BackPlacement[1];
  clone.Positioning = Positioning;
  clone.Visibility = Visibility;
  clone.BottomIsParaSpace = BottomIsParaSpace;
  clone.BreakBefore = BreakBefore;
  clone.BreakAfter = BreakAfter;
  clone.AvoidBreakInside = AvoidBreakInside;
  clone.DisplayNone = DisplayNone;
  clone.ClipContent = ClipContent;
  clone.OverflowHidden = OverflowHidden;
  clone.HorzAlign = HorzAlign;
  clone.BoxSource = BoxSource;
  clone.TagClassText = TagClassText;
  clone.Title = Title;
  {
    // Content that layout never reaches for its depth is not copied.
    TBlockNestingScope nest(Document);
    if (!Unreached(nest)) clone.Content->CloneSectionsFrom(*Content);
  }
  if (BackImage && clone.Document && clone.Document->PrintBackground) {
    clone.BackImage = TImageObj::CreateClone(clone.Document, *BackImage);
  }
  if (Positioning == PlaceAbsolute) clone.ownFloats_ = std::make_unique<IndentManager>();
}

std::unique_ptr<TSectionBase> TBlock::CreateClone(TSectionList* document) const {
  std::unique_ptr<TBlock> clone(new TBlock(document, nullptr, Kind));
  CopyInto(*clone);
  return clone;
}

// ---------------------------------------------------------------- registries

void TBlock::CollectOwnParts(TOwnedObjects& out) const {
  out.insert(this);
  if (BackImage) out.insert(BackImage.get());
}

void TBlock::CollectOwnedObjects(TOwnedObjects& out) const {
  // Every nested block, however deep: a dropped block must take all of its
  // registrations with it. Blocks go on a work list instead of the stack.
  std::vector<const TBlock*> work{this};
  while (!work.empty()) {
    const TBlock* b = work.back();
    work.pop_back();
    b->CollectOwnParts(out);
    if (!b->Content) continue;
    for (int i = 0; i < b->Content->Count(); ++i) {
      const TSectionBase* s = b->Content->Section(i);
      if (const auto* inner = dynamic_cast<const TBlock*>(s))
        work.push_back(inner);
      else
        s->CollectOwnedObjects(out);
    }
  }
}

void TBlock::RegisterPosition() {
  TBlockNestingScope nest(Document);
  if (!DisplayNone && !Unreached(nest)) Content->RegisterPositions();
}

// ---------------------------------------------------------------- queries
//
// Each query enters the block on the root's nesting count and passes by a
// block nested too deep, as paint does.

void TBlock::CopySelection(SelTextCount& collector) {
  TBlockNestingScope nest(Document);
  if (DisplayNone || Unreached(nest)) return;
  Content->CellCopySelection(collector);
  // A paragraph ends its line when the selection goes on after it.
  if (Document && StartsWith(TagClassText, "p.") && int64_t{StartIndex} + IndexCount < Document->SelEnd)
    collector.AddTextCR(nullptr, 0);
}

int TBlock::LinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
                   std::unique_ptr<TUrlTarget>& urlTarget, int y) {
  TBlockNestingScope nest(Document);
  if (DisplayNone || Unreached(nest)) return 0;
  // The content answers first (it clears what it does not find); a title
  // of its own wins over the block's.
  int flags = Content->CellLinkAt(canvas, x, title, formControl, urlTarget, y);
  if ((flags & kHitTitle) == 0 && !Title.empty()) {
    const int64_t py = int64_t{y} - (Document ? Document->ScrollTop : 0);
    if (x >= TitleRect.Left && x < TitleRect.Right && py >= TitleRect.Top && py < TitleRect.Bottom) {
      title = Title;
      flags |= kHitTitle;
    }
  }
  return flags;
}

bool TBlock::ObjectAt(int x, int y, int& objX, int& objY, TFloatingObj*& obj) {
  obj = nullptr;
  TBlockNestingScope nest(Document);
  if (DisplayNone || Unreached(nest)) return false;
  for (auto it = DrawList.rbegin(); it != DrawList.rend(); ++it) {
    TSectionBase* s = *it;
    if (s->DrawTop <= y && y < s->DrawBottom && s->ObjectAt(x, y, objX, objY, obj)) return true;
  }
  return false;
}

int TBlock::CaretAt(plat::TCanvas& canvas, int x, bool& inText, int& lineHeight, int& lineY, int& caretX, int y) {
  TBlockNestingScope nest(Document);
  if (DisplayNone || Unreached(nest)) return -1;
  for (auto it = DrawList.rbegin(); it != DrawList.rend(); ++it) {
    TSectionBase* s = *it;
    if (s->DrawTop <= y && y < s->DrawBottom) {
      const int i = s->CaretAt(canvas, x, inText, lineHeight, lineY, caretX, y);
      if (i >= 0) return i;
    }
  }
  return -1;
}

int TBlock::SearchForward(int from, const std::u16string& text, bool matchCase) {
  TBlockNestingScope nest(Document);
  return DisplayNone || Unreached(nest) ? -1 : Content->CellSearchForward(from, text, matchCase);
}

int TBlock::SearchBackward(int from, const std::u16string& text, bool matchCase) {
  TBlockNestingScope nest(Document);
  return DisplayNone || Unreached(nest) ? -1 : Content->CellSearchBackward(from, text, matchCase);
}

int TBlock::SourceIndexOf(int docIndex) {
  TBlockNestingScope nest(Document);
  return DisplayNone || Unreached(nest) ? -1 : Content->CellSourceIndexOf(docIndex);
}

int TBlock::DocIndexOf(int sourceIndex, bool prev) {
  TBlockNestingScope nest(Document);
  return DisplayNone || Unreached(nest) ? -1 : Content->CellDocIndexOf(sourceIndex, prev);
}

bool TBlock::PointOfIndex(plat::TCanvas* canvas, int docIndex, int& y, int& x) {
  TBlockNestingScope nest(Document);
  return !DisplayNone && !Unreached(nest) && Content->CellPointOfIndex(canvas, docIndex, y, x);
}

bool TBlock::CharAtIndex(int docIndex, char16_t& ch, TSectionBase*& obj) {
  TBlockNestingScope nest(Document);
  return !DisplayNone && !Unreached(nest) && Content->CellCharAtIndex(docIndex, ch, obj);
}

}  // namespace html
