// The body block: constructed like any block, laid out at the full width
// of the document's column, and painted as its content alone.
#include "layout/body_block.h"

#include <algorithm>

#include "layout/section_list.h"
#include "platform/numeric.h"
#include "styles/colors.h"
#include "styles/properties.h"

namespace html {

using plat::ClampToInt;

namespace {

// The body's margins are never "auto": an auto one (body{margin:0 auto})
// counts as none, so that the text stays in the window.
int AutoToZero(int v) { return v == LengthAuto ? 0 : v; }

// Far below anything: the body's content is always within reach.
constexpr int kBodyContentBottom = 999000;

}  // namespace

// Forces the body into static positioning, with ZOrder 1 when it floats and 0 otherwise, and
// passes its background image and colour to the document root rather than keeping them for itself.
TBodyBlock::TBodyBlock(TSectionList* document, const TAttributeList* attributes, TCellBasic* parentCell,
                       TProperties& props)
    : TBlock(document, attributes, parentCell, props, TBlockKind::Body) {
  if (Positioning != PlaceStatic) {
    Positioning = PlaceStatic;
    ZOrder = IsFloating() ? 1 : 0;
  }
  // The body always shows; its children decide for themselves.
  DisplayNone = false;
  // Without a document, only the block itself is set up; no background is handed on.
  if (!document) return;
  std::string url;
  // An image is handed on only when the properties give a non-empty URL; its placement is worked
  // out with zero sizes.
  if (props.BackgroundImageUrl(url) && !url.empty()) {
    BackgroundPlacement placement[2];
    props.BackgroundLayout(0, 0, placement);
    document->SetBackgroundImage(url, placement);
  }
  const plat::TColor color = props.StyledBackgroundColor();
  if (color != NoColor) document->SetBackgroundColor(static_cast<plat::TColor>(color | PaletteFlag()));
}

// Used by CreateClone alone: a body with no attributes, which CopyInto then fills in.
TBodyBlock::TBodyBlock(TSectionList* document) : TBlock(document, nullptr, TBlockKind::Body) {}

std::unique_ptr<TSectionBase> TBodyBlock::CreateClone(TSectionList* document) const {
  std::unique_ptr<TBodyBlock> clone(new TBodyBlock(document));
  CopyInto(*clone);
  return clone;
}

// Returns NaturalHeight, the height from y down to the bottom margin; maxWidth receives the widest
// the document must be.
int TBodyBlock::LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents,
                           int parentHeight, int availHeight, int availWidth, int reserved1, int reserved2, int y) {
  (void)x, (void)reserved1, (void)reserved2;
  TBlockNestingScope nest(Document);
  // When blocks nest too deeply, the body is laid out empty and its height is 0.
  if (LaidOutEmptyWhenTooDeep(nest, index, maxWidth, y)) return 0;
  // With no indent manager passed in, the body uses a column of its own that is availWidth wide.
  if (!indents) indents = &OwnColumn(availWidth);
  ContentTop = y;
  StartIndex = index;
  int autoCount = 0;
  ResolveBox(availWidth, availHeight, autoCount);
  BoxLengths& b = BoxValues;
  // Auto margins are turned into 0 before any width is derived from them.
  b[piMarginLeft] = AutoToZero(b[piMarginLeft]);
  b[piMarginRight] = AutoToZero(b[piMarginRight]);
  const int64_t ml = b[piMarginLeft], mr = b[piMarginRight], mt = b[piMarginTop], mb = b[piMarginBottom];
  const int64_t pl = b[piPaddingLeft], pr = b[piPaddingRight], pt = b[piPaddingTop], pb = b[piPaddingBottom];
  const int64_t bl = b[piBorderLeftWidth], br = b[piBorderRightWidth], bt = b[piBorderTopWidth],
                bb = b[piBorderBottomWidth];

  const int64_t l = ml + pl + bl;
  // Example: a column 800 wide with 8-pixel left and right margins and no padding or border gives
  // 784; the result is never below 0.
  ContentWidth = ClampToInt(std::max<int64_t>(0, int64_t{indents->Width} - l - mr - pr - br));
  ContentOffset = ClampToInt(l);
  DrawTop = ClampToInt(int64_t{y} + mt);
  ClipContent = false;
  Content->Indents = indents;
  Content->ClipContent = false;

  // The content starts below the top margin, padding and border; 64-bit sums keep huge lengths
  // from overflowing before they are clamped.
  const int64_t cy = int64_t{y} + mt + pt + bt;
  TopY = ClampToInt(cy);
  int s = 0;
  {
    // Both scopes last only for the content's layout: the band limits lines to the columns from l
    // to l + ContentWidth.
    TCurrentBlockScope current(*indents, this);
    TIndentBandScope box(*indents, ClampToInt(l), ClampToInt(l + ContentWidth), y);
    Content->LayoutBlockCell(canvas, ClampToInt(l), index, s, parentHeight, ClampToInt(int64_t{availHeight} - mt - mb),
                             ContentWidth, 0, 0, ClampToInt(cy));
  }
  IndexCount = index - StartIndex;

  // An empty content still gives a content box that ends at its top.
  const int64_t h = std::max<int64_t>(cy, Content->ContentBottom);
  ContentBoxBottom = ClampToInt(h);
  ContentBottom = ClampToInt(h + pb + bb + mb);
  DrawBottom = ClampToInt(std::max<int64_t>(h, Content->DrawBottom) + pb + bb);
  // These are set only after h and DrawBottom above have read the content's own values.
  Content->DrawTop = 0;
  Content->ContentBottom = kBodyContentBottom;
  NaturalHeight = ClampToInt(int64_t{DrawBottom} + mb - y);
  // Floats that reach below the content stretch the section down to their bottom.
  SectionHeight = ClampToInt(std::max<int64_t>(int64_t{indents->FloatBottom()} - y, NaturalHeight));
  // Content wider than the window widens the document.
  maxWidth = ClampToInt(std::max<int64_t>(indents->Width, std::max<int64_t>(s, ContentWidth) + ml + mr));

  // The draw list is rebuilt only when its size no longer matches the number of the content's
  // items.
  if (DrawList.size() != static_cast<size_t>(Content->Count())) BuildDrawList();
  IndexPaintExtents();
  return NaturalHeight;
}

int TBodyBlock::PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x,
                             int xRef, int yRef) {
  (void)xRef, (void)yRef;
  TBlockNestingScope nest(Document);
  // A body that is not reached returns the same bottom as a full paint would.
  if (Unreached(nest)) return ClampToInt(int64_t{ContentTop} + NaturalHeight);
  const BoxLengths& b = BoxValues;
  // Content is placed from the indent manager's left edge when there is one, otherwise from x.
  const int edge = indents ? indents->LeftEdge : x;
  const int64_t contentX = int64_t{edge} + b[piMarginLeft] + b[piBorderLeftWidth] + b[piPaddingLeft];
  PaintContent(canvas, clipRect, edge, 0, ClampToInt(contentX));
  return ClampToInt(int64_t{ContentTop} + NaturalHeight);
}

int TBodyBlock::LinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
                       std::unique_ptr<TUrlTarget>& urlTarget, int y) {
  TBlockNestingScope nest(Document);
  if (Unreached(nest)) return 0;
  // The content answers first; the body's title stands wherever it gave none.
  int flags = Content->CellLinkAt(canvas, x, title, formControl, urlTarget, y);
  // The body's title is used only when the content gave no title of its own.
  if ((flags & kHitTitle) == 0 && !Title.empty()) {
    title = Title;
    flags |= kHitTitle;
  }
  return flags;
}

}  // namespace html
