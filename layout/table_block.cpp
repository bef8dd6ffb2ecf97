// The table block and the table-and-caption block: the table's attributes
// as box values, the width the table asks of its container, the table
// fitted between the floats, and a caption above or below the table.
//
// Widths come from attributes and styles and can be anything up to the
// length clamp (an attribute any integer), so they are clamped when read
// and sums are made in 64 bits.
#include "layout/table_block.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "layout/indent_manager.h"
#include "layout/section_list.h"
#include "layout/table.h"
#include "platform/numeric.h"
#include "styles/colors.h"
#include "styles/lengths.h"
#include "styles/properties.h"
#include "support/attributes.h"
#include "support/text_util.h"

namespace html {

using plat::ClampToInt;

namespace {

// HSPACE and VSPACE are read as their absolute values and capped here, so HSPACE="-75" gives a
// horizontal space of 40 and VSPACE="500" gives 200.
constexpr int kMaxHorzSpace = 40;
constexpr int kMaxVertSpace = 200;
// A WIDTH in pixels is kept within the lengths a style can give.
constexpr int64_t kMaxWidthPixels = static_cast<int64_t>(kMaxLengthPixels);

// An auto margin counts as 0 here, so an auto-margined table can still be placed by its
// justification, which needs both side margins at 0.
int AutoToZero(int v) { return v == LengthAuto ? 0 : v; }

// |n| at most `limit`, for any integer.
int AbsAtMost(int32_t n, int limit) { return static_cast<int>(std::min<int64_t>(limit, std::llabs(int64_t{n}))); }

// ALIGN of a table or its caption pair: centred, or a float side when none
// is set yet (an absolutely positioned block never floats).
void ReadAlign(const std::string& value, TBlock& block, uint8_t& justify) {
  // CENTER sets justification 2, which ComputeContentWidth turns into equal side margins; LEFT and
  // RIGHT become a float side only when the style gave none and the block is not absolutely
  // positioned; other values change nothing.
  if (SameText(value, "CENTER")) {
    justify = 2;
  } else if (block.FloatCode == AlignNone && block.Positioning != PlaceAbsolute) {
    if (SameText(value, "LEFT"))
      block.FloatCode = AlignLeft;
    else if (SameText(value, "RIGHT"))
      block.FloatCode = AlignRight;
  }
}

// The width of the table between `tableMin` and `tableMax`: the room when
// it lies between them, else the nearer bound (the minimum when even
// that does not fit).
int64_t ClampToRange(int64_t room, int tableMin, int tableMax) {
  // Example with tableMin 200 and tableMax 800: room 500 gives 500, room 900 gives 800, and room
  // 100 gives 200, so the table overflows rather than going below its minimum.
  int64_t w = std::min<int64_t>(room, tableMax);
  return std::max<int64_t>(w, tableMin);
}

}  // namespace

// ---------------------------------------------------------------- TTableBlock

TTableBlock::TTableBlock(TSectionList* document, const TAttributeList* attributes, TCellBasic* parentCell,
                         ThtmlTable* table, TProperties& props)
    : TBlock(document, attributes, parentCell, props, TBlockKind::Table), Table(table) {
  // 0 means no justification until an ALIGN attribute sets one.
  Justify = 0;
  if (attributes) {
    for (const auto& a : *attributes) {
      switch (a->AttrSymbol) {
        case syAlign:
          ReadAlign(a->StrValue, *this, Justify);
          break;
        case syBgColor: {
          // BGCOLOR is kept apart from the box values and applied by ApplyAttrBackColor only where
          // the resolved background is NoColor, so a style background wins; an unreadable colour
          // clears the flag.
          const auto c = ParseColor(a->StrValue, false);
          HasAttrBackColor = c.has_value();
          if (c) AttrBackColor = *c;
          break;
        }
        case syBackground:
          // Only the first BACKGROUND with a non-empty value makes the image; later ones are
          // passed over.
          if (!BackImage && !a->StrValue.empty()) {
            BackImage = std::make_unique<TImageObj>(document, a->StrValue);
            // At the top left, repeated both ways, scrolling with the page.
            BackPlacement[0] = BackPlacement[1] = BackgroundPlacement{0, AtLength, true, false};
          }
          break;
        case syWidth:
          // A percentage is stored in tenths of a percent, so WIDTH="50%" gives WidthAmount 500.
          if (Contains(a->StrValue, "%")) {
            if (a->NumValue >= 1 && a->NumValue <= 100) WidthAmount = a->NumValue * 10;
            WidthIsPercent = true;
          } else {
            // A negative pixel width becomes 0, which the layout treats as no given width.
            WidthAmount = static_cast<int>(std::clamp<int64_t>(a->NumValue, 0, kMaxWidthPixels));
          }
          break;
        case syHeight:
          // The text is a length like a style's, clamped when resolved.
          if (BoxSource[piHeight].IsInteger(LengthUnset)) BoxSource[piHeight] = PropValue(a->StrValue);
          break;
        case syHSpace:
          HorzSpace = AbsAtMost(a->NumValue, kMaxHorzSpace);
          break;
        case syVSpace:
          VertSpace = AbsAtMost(a->NumValue, kMaxVertSpace);
          break;
        default:
          break;
      }
    }
  }

  // A table BORDER with no border style of the block's own: the frame is
  // the block's border, drawn in 3-D.
  bool noStyles = true;
  // A border style other than none on any side keeps the block's own borders, and the table frame
  // is then not drawn as the block's border.
  for (int i = piBorderTopStyle; i <= piBorderLeftStyle; ++i)
    if (BoxSource[i].AsInteger() != BorderNone) noStyles = false;
  DrawsFrame = Table && Table->FrameWidth > 0 && noStyles;
  if (DrawsFrame) {
    // With BORDER=2 each side gets a 2-pixel outset border, which the box resolution below
    // includes.
    for (int i = piBorderTopWidth; i <= piBorderLeftWidth; ++i) BoxSource[i] = PropValue(int32_t{Table->FrameWidth});
    for (int i = piBorderTopStyle; i <= piBorderLeftStyle; ++i) BoxSource[i] = PropValue(uint8_t{BorderOutset});
  }

  int autoCount = 0;
  // The box is resolved here so that a style width can be read into WidthAmount.
  ResolveBox(100, 100, autoCount);
  const int n = BoxValues[piWidth];
  if (n > 0 && n != LengthAuto) {
    const PropValue& given = BoxSource[piWidth];
    // The resolved value of a percentage width times ten is stored in tenths of a percent, capped
    // at 1000 for 100 per cent.
    if (given.IsText() && Contains(given.Text(), "%")) {
      WidthIsPercent = true;
      WidthAmount = static_cast<int>(std::min<int64_t>(1000, int64_t{n} * 10));
    } else {
      // A style width of a table is a border-box width.
      WidthAmount = n;
      // Example: a style width of 300 with padding 5 and border 2 on each side leaves a content
      // width of 286, while WidthAmount keeps the 300 border-box width.
      const int content = ClampToInt(int64_t{n} - BoxValues[piPaddingLeft] - BoxValues[piBorderLeftWidth] -
                                     BoxValues[piPaddingRight] - BoxValues[piBorderRightWidth]);
      BoxValues[piWidth] = content;
      BoxSource[piWidth] = PropValue(int32_t{content});
      WidthIsPercent = false;
    }
  }

  // The table reads IsFloating while it lays itself out, so it is told here.
  if (Table) Table->IsFloating = IsFloating();
  // A floating table is given z-order 1 when the style gave none.
  if (IsFloating() && ZOrder == 0) ZOrder = 1;
}

TTableBlock::TTableBlock(TSectionList* document, TCellBasic* parentCell)
    : TBlock(document, parentCell, TBlockKind::Table), Table(nullptr) {}

TTableBlock::~TTableBlock() = default;

std::unique_ptr<TSectionBase> TTableBlock::CreateClone(TSectionList* document) const {
  // The clone's Table must point into the clone's own content, so it is found as the first
  // ThtmlTable among the copied sections.
  auto c = std::unique_ptr<TTableBlock>(new TTableBlock(document, nullptr));
  CopyInto(*c);
  for (int i = 0; i < c->Content->Count() && !c->Table; ++i)
    c->Table = dynamic_cast<ThtmlTable*>(c->Content->Section(i));
  c->WidthAmount = WidthAmount;
  c->WidthIsPercent = WidthIsPercent;
  c->AttrBackColor = AttrBackColor;
  c->HasAttrBackColor = HasAttrBackColor;
  c->HorzSpace = HorzSpace;
  c->VertSpace = VertSpace;
  c->HasCaption = HasCaption;
  c->DrawsFrame = DrawsFrame;
  c->Justify = Justify;
  c->FloatShift = FloatShift;
  return c;
}

// A pixel WidthAmount minus padding and border gives the given content width; a percentage gives
// 0, as its size depends on the container.
void TTableBlock::WidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth) {
  const BoxLengths& b = BoxValues;
  const int64_t given =
      WidthIsPercent ? 0
                     : std::max<int64_t>(0, int64_t{WidthAmount} - b[piPaddingLeft] - b[piBorderLeftWidth] -
                                                b[piPaddingRight] - b[piBorderRightWidth]);
  // The table's GivenWidth is set before the block's range is measured, so the table's own range
  // already sees it.
  if (Table) Table->GivenWidth = ClampToInt(given);
  TBlock::WidthRange(canvas, minWidth, maxWidth);
  // Example: a given width of 286 and a content minimum of 350 make both minimum and maximum 350;
  // the table is never narrower than its content needs.
  if (given > 0) minWidth = maxWidth = std::max(minWidth, ClampToInt(given));
  // The box values were resolved afresh: the BGCOLOR stays in them.
  ApplyAttrBackColor();
}

void TTableBlock::ApplyAttrBackColor() {
  int32_t& color = BoxValues[piBackgroundColor];
  if (HasAttrBackColor && color == NoColor) color = static_cast<int32_t>(AttrBackColor);
}

int TTableBlock::ComputeContentWidth(plat::TCanvas& canvas, int availWidth, int autoCount, int availHeight) {
  (void)autoCount;
  (void)availHeight;
  BoxLengths& b = BoxValues;
  int& ml = b[piMarginLeft];
  int& mr = b[piMarginRight];
  // Inside a caption pair the pair carries the margins, so the table block's side margins are 0.
  if (HasCaption) {
    ml = mr = 0;
  } else {
    ml = AutoToZero(ml);
    mr = AutoToZero(mr);
    if (IsFloating()) {
      // A floating table with no side or vertical margin uses HSPACE and VSPACE instead.
      if (ml == 0) ml = HorzSpace;
      if (mr == 0) mr = HorzSpace;
      if (b[piMarginTop] == 0) b[piMarginTop] = VertSpace;
      if (b[piMarginBottom] == 0) b[piMarginBottom] = VertSpace;
    }
  }

  ApplyAttrBackColor();
  if (!Table) return 0;
  // The table paints the background colour itself only when no background image is set.
  Table->HasBackColor = b[piBackgroundColor] != NoColor && !BackImage;
  Table->BackColor = static_cast<plat::TColor>(b[piBackgroundColor]);

  const int64_t sides = int64_t{b[piPaddingLeft]} + b[piBorderLeftWidth] + b[piPaddingRight] + b[piBorderRightWidth];
  const int64_t left = int64_t{ml} + b[piPaddingLeft] + b[piBorderLeftWidth];
  const int64_t right = int64_t{mr} + b[piPaddingRight] + b[piBorderRightWidth];
  // Without a caption the given width is worked out afresh below; with one it keeps the width the
  // pair computed.
  if (!HasCaption) Table->GivenWidth = 0;

  int tableMin = 0, tableMax = 0;
  int64_t w = 0;
  if (WidthAmount > 0) {
    if (HasCaption)
      w = Table->GivenWidth;  // worked out by the caption pair
    else if (WidthIsPercent)
      w = int64_t{plat::MulDiv(availWidth, WidthAmount, 1000)} - (left + right);
    else
      w = WidthAmount - sides;
    Table->GivenWidth = ClampToInt(w);
    // The table measures its range with the provisional width, then the width is raised to the
    // table's minimum and stored again.
    Table->WidthRange(canvas, tableMin, tableMax);
    w = std::max<int64_t>(tableMin, w);
    Table->GivenWidth = ClampToInt(w);
  } else {
    Table->WidthRange(canvas, tableMin, tableMax);
    w = ClampToRange(int64_t{availWidth} - left - right, tableMin, tableMax);
  }
  const int width = ClampToInt(w);
  b[piWidth] = width;

  // A narrower table is placed by its justification.
  const int64_t used = left + w + right;
  // Example: availWidth 800 and a used width of 500 give a left margin of 150 when Justify is 2
  // and 300 when it is 3.
  if (ml == 0 && mr == 0 && used < availWidth) {
    if (Justify == 2)
      ml = ClampToInt((availWidth - used) / 2);
    else if (Justify == 3)
      ml = ClampToInt(availWidth - used);
  }
  return width;
}

int TTableBlock::LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents,
                            int parentHeight, int availHeight, int availWidth, int reserved1, int reserved2, int y) {
  // FloatShift is cleared on each pass; floating, absolutely positioned or indent-free tables are
  // laid out as ordinary blocks.
  FloatShift = 0;
  if (IsFloating() || Positioning == PlaceAbsolute || !indents)
    return TBlock::LayoutPass(canvas, x, index, maxWidth, indents, parentHeight, availHeight, availWidth, reserved1,
                              reserved2, y);
  // Fitted between the floats at y.
  const int64_t left = std::max<int64_t>(x, indents->LeftIndentAt(y));
  const int64_t right = std::min<int64_t>(int64_t{x} + availWidth, indents->RightSideAt(y));
  FloatShift = ClampToInt(left - x);
  const int answer = TBlock::LayoutPass(canvas, ClampToInt(left), index, maxWidth, indents, parentHeight, availHeight,
                                        ClampToInt(std::max<int64_t>(0, right - left)), reserved1, reserved2, y);
  // The width is measured from the x given, like every section's.
  maxWidth = ClampToInt(int64_t{maxWidth} + FloatShift);
  return answer;
}

void TTableBlock::RegisterPosition() {
  // A hidden block, or one without a table, registers no position.
  if (DisplayNone || !Table) return;
  Table->RegisterPosition();
}

bool TTableBlock::TablePageData(TTablePageInfo& info) const {
  if (!Table) return false;
  info.Table = Table;
  info.RepeatsParts = Table->RepeatsParts;
  // The row just after the header rows is the first body row, whose height the paged output needs.
  const TCellList* first = Table->HeadRowsCount >= 0 ? Table->RowList[static_cast<size_t>(Table->HeadRowsCount)]
                                                     : nullptr;
  info.FirstBodyRowHeight = first ? first->RowHeight : 0;
  info.HeadRowsHeight = Table->HeadRowsHeight;
  info.FootRowsHeight = Table->FootRowsHeight;
  info.CellGap = Table->CellGap;
  return true;
}

// ---------------------------------------------------------------- TTableAndCaptionBlock

TTableAndCaptionBlock::TTableAndCaptionBlock(TSectionList* document, TTableBlock* tableBlock,
                                             const TAttributeList* attributes, TCellBasic* parentCell,
                                             TProperties& props)
    : TBlock(document, attributes, parentCell, props, TBlockKind::TableAndCaption), TableBlock(tableBlock) {
  // The pair starts from the table's justification; its own ALIGN can change it, and only the
  // first ID is kept.
  Justify = tableBlock ? tableBlock->Justify : 0;
  if (attributes) {
    for (const auto& a : *attributes) {
      if (a->AttrSymbol == syAlign)
        ReadAlign(a->StrValue, *this, Justify);
      else if (a->AttrSymbol == syId && IdName.empty())
        IdName = a->StrValue;
    }
  }
  if (IsFloating() && ZOrder == 0) ZOrder = 1;
  // The pair takes over the table's vertical margins; ComputeContentWidth then sets the table
  // block's margins to 0.
  if (tableBlock) {
    BoxValues[piMarginTop] = tableBlock->BoxValues[piMarginTop];
    BoxValues[piMarginBottom] = tableBlock->BoxValues[piMarginBottom];
  }
  TagClassText = "TableAndCaption.";
}

TTableAndCaptionBlock::TTableAndCaptionBlock(TSectionList* document, TCellBasic* parentCell)
    : TBlock(document, parentCell, TBlockKind::TableAndCaption), TableBlock(nullptr) {}

TTableAndCaptionBlock::~TTableAndCaptionBlock() = default;

void TTableAndCaptionBlock::SetCaption(bool topCaption, TBlock* captionBlock) {
  // A caption makes the table block give up its float, clear and position to the pair.
  TopCaption = topCaption;
  CaptionBlock = captionBlock;
  if (!TableBlock) return;
  TableBlock->HasCaption = captionBlock != nullptr;
  if (captionBlock) TableBlock->TakeIntoPair();
}

void TTableBlock::TakeIntoPair() {
  // The pair floats, clears and is positioned for both: the table inside
  // it does none of these again.
  FloatCode = AlignNone;
  ClearCode = ClearNone;
  Positioning = PlaceStatic;
  PosTop = PosLeft = 0;
  ZOrder = 0;
  if (Table) Table->IsFloating = false;
}

std::unique_ptr<TSectionBase> TTableAndCaptionBlock::CreateClone(TSectionList* document) const {
  // In the clone the first table block among the copied sections becomes TableBlock and the first
  // other block becomes CaptionBlock.
  auto c = std::unique_ptr<TTableAndCaptionBlock>(new TTableAndCaptionBlock(document, nullptr));
  CopyInto(*c);
  for (int i = 0; i < c->Content->Count(); ++i) {
    TSectionBase* s = c->Content->Section(i);
    if (auto* t = dynamic_cast<TTableBlock*>(s); t && !c->TableBlock)
      c->TableBlock = t;
    else if (auto* b = dynamic_cast<TBlock*>(s); b && !c->CaptionBlock)
      c->CaptionBlock = b;
  }
  c->TopCaption = TopCaption;
  c->Justify = Justify;
  c->IdName = IdName;
  return c;
}

void TTableAndCaptionBlock::WidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth) {
  minWidth = maxWidth = 0;
  TBlockNestingScope nest(Document);
  // Past the nesting limit, or when hidden, the pair reports a zero range.
  if (DisplayNone || nest.Level() > kMaxBlockNesting) return;
  int tableMin = 0, tableMax = 0, captionMin = 0, captionMax = 0;
  if (TableBlock) TableBlock->WidthRange(canvas, tableMin, tableMax);
  if (CaptionBlock) CaptionBlock->WidthRange(canvas, captionMin, captionMax);
  // The caption's maximum does not widen the pair.
  minWidth = std::max(tableMin, captionMin);
  // Example: a table of 200 to 600 and a caption of 100 to 900 give 200 to 600, so only the
  // caption's minimum can widen the pair.
  maxWidth = std::max(tableMax, captionMin);
}

int TTableAndCaptionBlock::ComputeContentWidth(plat::TCanvas& canvas, int availWidth, int autoCount,
                                               int availHeight) {
  (void)autoCount;
  (void)availHeight;
  // Padding, border and background are cleared on every call, since the box values may have been
  // resolved again since the last one.
  BoxLengths& b = BoxValues;
  // The pair has no box of its own: the table block draws the border and
  // background.
  for (int i : {piPaddingTop, piPaddingRight, piPaddingBottom, piPaddingLeft, piBorderTopWidth, piBorderRightWidth,
                piBorderBottomWidth, piBorderLeftWidth})
    b[i] = 0;
  BorderStyleCode = BorderNone;
  b[piBackgroundColor] = NoColor;
  int& ml = b[piMarginLeft];
  int& mr = b[piMarginRight];
  ml = AutoToZero(ml);
  mr = AutoToZero(mr);
  if (!TableBlock) return 0;
  TableBlock->TakeIntoPair();

  ThtmlTable* table = TableBlock->Table;
  BoxLengths& t = TableBlock->BoxValues;
  // The pair's margins hold for both parts, so the table block's margins are all 0.
  for (int i : {piMarginTop, piMarginRight, piMarginBottom, piMarginLeft}) t[i] = 0;
  const int64_t left = int64_t{t[piPaddingLeft]} + t[piBorderLeftWidth];
  const int64_t right = int64_t{t[piPaddingRight]} + t[piBorderRightWidth];
  int64_t w = 0;
  if (table) {
    table->GivenWidth = 0;
    int tableMin = 0, tableMax = 0;
    if (TableBlock->WidthAmount > 0) {
      // A percentage width is capped by the room left after the pair's side margins.
      if (TableBlock->WidthIsPercent)
        w = std::min<int64_t>(plat::MulDiv(availWidth, TableBlock->WidthAmount, 1000),
                              int64_t{availWidth} - (int64_t{ml} + mr));
      else
        w = TableBlock->WidthAmount;
      w -= left + right;
      table->GivenWidth = ClampToInt(w);
      table->WidthRange(canvas, tableMin, tableMax);
      w = std::max<int64_t>(tableMin, w);
      table->GivenWidth = ClampToInt(w);
    } else {
      table->WidthRange(canvas, tableMin, tableMax);
      w = ClampToRange(int64_t{availWidth} - left - right, tableMin, tableMax);
    }
  }
  // size is the table's border-box width; the pair is at least as wide as the caption's minimum.
  const int64_t size = w + left + right;

  int captionMin = 0, captionMax = 0;
  if (CaptionBlock) CaptionBlock->WidthRange(canvas, captionMin, captionMax);
  const int result = ClampToInt(std::max<int64_t>(size, captionMin));
  b[piWidth] = result;

  // The pair is placed by its justification as the table block is, only when both side margins are
  // 0.
  if (result < availWidth && ml == 0 && mr == 0) {
    if (Justify == 2)
      ml = ClampToInt((int64_t{availWidth} - result) / 2);
    else if (Justify == 3)
      ml = ClampToInt(int64_t{availWidth} - result);
  }
  // Centred over a wider caption.
  TableBlock->Justify = 2;
  return result;
}

// With prev the table is asked first and then the caption, otherwise the caption first; the first
// index found wins, and -1 means neither part has one.
int TTableAndCaptionBlock::DocIndexOf(int sourceIndex, bool prev) {
  TBlockNestingScope nest(Document);
  if (DisplayNone || Unreached(nest)) return -1;
  TBlock* first = prev ? static_cast<TBlock*>(TableBlock) : CaptionBlock;
  TBlock* second = prev ? CaptionBlock : static_cast<TBlock*>(TableBlock);
  for (TBlock* part : {first, second}) {
    if (!part) continue;
    const int i = part->DocIndexOf(sourceIndex, prev);
    if (i >= 0) return i;
  }
  return -1;
}

}  // namespace html
