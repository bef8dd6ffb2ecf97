// The block's layout: width range, content width from the available width
// and the auto values, the layout pass with floats, clearing and
// positioning, and the paint order of the children.
//
// Document values can be anything up to the length clamp (or any integer
// an attribute gives), so sums are made in 64 bits and clamped.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "layout/block.h"
#include "layout/section_list.h"
#include "platform/numeric.h"
#include "styles/lengths.h"

namespace html {

using plat::ClampToInt;

namespace {

// How far a block with this clear moves down past the floats above y.
int ClearDistance(ClearKind clear, const IndentManagerBasic& floats, int y) {
  if (clear == ClearNone) return 0;
  int left = 0, right = 0;
  floats.ClearBottoms(left, right);
  const int64_t l = std::max<int64_t>(0, int64_t{left} - y - 1);
  const int64_t r = std::max<int64_t>(0, int64_t{right} - y - 1);
  switch (clear) {
    case ClearLeft:
      return ClampToInt(l);
    case ClearRight:
      return ClampToInt(r);
    default:
      return ClampToInt(std::max(l, r));
  }
}

int AutoToZero(int v) { return v == LengthAuto ? 0 : v; }

}  // namespace

void TBlock::ContentRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth) {
  TRangeCache& c = rangeCache_;
  if (Document && c.Cycle == Document->LayoutCycle && c.Canvas == &canvas && c.Sections == Content->Count()) {
    minWidth = c.Min;
    maxWidth = c.Max;
    return;
  }
  Content->CellWidthRange(canvas, minWidth, maxWidth);
  if (Document) c = {&canvas, Document->LayoutCycle, Content->Count(), minWidth, maxWidth};
}

void TBlock::WidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth) {
  minWidth = maxWidth = 0;
  // Asked during the layout of the block around it: a block too deep to be
  // laid out has no width either.
  TBlockNestingScope nest(Document);
  if (DisplayNone || Positioning == PlaceAbsolute || nest.Level() > kMaxBlockNesting) return;
  int autoCount = 0;
  ResolveBox(0, 400, autoCount);
  BoxLengths& b = BoxValues;
  // Worked out from the element's flag every time: a width that clips at
  // one layout may not at the next.
  UpdateClipContent();
  int cmin = 0, cmax = 0;
  if (ClipContent)
    cmin = cmax = b[piWidth];
  else
    ContentRange(canvas, cmin, cmax);
  b[piMarginLeft] = AutoToZero(b[piMarginLeft]);
  b[piMarginRight] = AutoToZero(b[piMarginRight]);
  b[piWidth] = AutoToZero(b[piWidth]);
  const int64_t e = int64_t{b[piMarginLeft]} + b[piBorderLeftWidth] + b[piPaddingLeft] + b[piMarginRight] +
                    b[piBorderRightWidth] + b[piPaddingRight];
  const int64_t w = b[piWidth];
  const int64_t mn = e + std::max<int64_t>(cmin, w);
  minWidth = ClampToInt(mn);
  maxWidth = w <= 0 ? ClampToInt(e + std::max<int64_t>(cmax, w)) : minWidth;
}

int TBlock::ComputeContentWidth(plat::TCanvas& canvas, int availWidth, int autoCount, int availHeight) {
  (void)availHeight;
  int cmin = 0, cmax = 0;
  ContentRange(canvas, cmin, cmax);
  BoxLengths& b = BoxValues;
  int& width = b[piWidth];
  int& ml = b[piMarginLeft];
  int& mr = b[piMarginRight];
  UpdateClipContent();
  const int64_t W = availWidth;
  const int64_t h =
      int64_t{b[piBorderLeftWidth]} + b[piBorderRightWidth] + b[piPaddingLeft] + b[piPaddingRight];
  const bool floating = IsFloating();
  auto fill = [&] {
    int64_t room = W - h - ml - mr;
    if (Positioning == PlaceAbsolute) room -= PosLeft;
    // A float shrinks to its content, or to the room when that is less.
    width = ClampToInt(floating ? std::min<int64_t>(cmax, room) : std::max<int64_t>(cmin, room));
  };
  auto atLeastContent = [&] {
    if (!ClipContent) width = std::max(width, cmin);
  };

  switch (autoCount) {
    case 0:
      atLeastContent();
      if ((HorzAlign == 2 || HorzAlign == 3) && Positioning == PlaceStatic && !floating && ml == 0 && mr == 0) {
        const int64_t c = std::max<int64_t>(0, W - width - h);
        if (HorzAlign == 2)
          ml = mr = ClampToInt(c / 2);
        else
          ml = ClampToInt(c);
      }
      break;
    case 1:
      if (width == LengthAuto) {
        fill();
      } else {
        atLeastContent();
        if (mr != LengthAuto)
          ml = ClampToInt(std::max<int64_t>(0, W - h - mr - width));
        else if (!floating)
          mr = ClampToInt(std::max<int64_t>(0, W - h - ml - width));
        else
          mr = 0;
      }
      break;
    case 2:
      if (width == LengthAuto) {
        (ml == LengthAuto ? ml : mr) = 0;
        fill();
      } else {
        atLeastContent();
        ml = mr = ClampToInt(std::max<int64_t>(0, W - width - h) / 2);
      }
      break;
    default:
      ml = mr = 0;
      fill();
      break;
  }
  // A float in less room than nothing is still no narrower than nothing.
  width = std::max(width, 0);
  return width;
}

int TBlock::LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents,
                       int parentHeight, int availHeight, int availWidth, int reserved1, int reserved2, int y) {
  TBlockNestingScope nest(Document);
  if (LaidOutEmptyWhenTooDeep(nest, index, maxWidth, y)) return 0;
  if (DisplayNone) {
    StartIndex = index;
    IndexCount = 0;
    NaturalHeight = SectionHeight = 0;
    TopY = ContentTop = DrawTop = DrawBottom = ContentBottom = y;
    maxWidth = 0;
    return 0;
  }
  // Without a float manager the block has the available width to itself,
  // in a manager it keeps (its content refers to it until the next layout).
  if (!indents) indents = &OwnColumn(availWidth);
  const int64_t givenX = x;
  int64_t refY = reserved1, refX = reserved2;
  int64_t bx = x, by = y;

  ContentTop = y;
  ClearShift = ClearDistance(ClearCode, *indents, y);
  StartIndex = index;
  maxWidth = availWidth;

  int autoCount = 0;
  ResolveBox(availWidth, availHeight, autoCount);
  BoxLengths& b = BoxValues;

  PosTop = PosLeft = 0;
  if (Positioning == PlaceRelative) {
    PosTop = AutoToZero(b[piTop]);
    PosLeft = AutoToZero(b[piLeft]);
  } else if (Positioning == PlaceAbsolute) {
    PosTop = AutoToZero(b[piTop]);
    if (b[piLeft] != LengthAuto)
      PosLeft = b[piLeft];
    else if (b[piRight] == LengthAuto || autoCount > 0)
      PosLeft = 0;
    else
      PosLeft = ClampToInt(int64_t{availWidth} - b[piRight] - b[piWidth] - b[piMarginRight] - b[piMarginLeft] -
                           b[piPaddingLeft] - b[piPaddingRight] - b[piBorderLeftWidth] - b[piBorderRightWidth]);
    // Placed from the reference point of its containing block (refX +
    // PosLeft, not PosLeft alone): painting places the block there, and
    // the lines of its content must be laid out where they are painted.
    bx = refX + PosLeft;
    by = refY + PosTop;
  }

  // From the width as resolved, before it is filled in; for every kind of
  // block, whatever its own ComputeContentWidth does.
  UpdateClipContent();
  ContentWidth = ComputeContentWidth(canvas, availWidth, autoCount, availHeight);

  // The content's float manager: an absolutely positioned block lays out
  // a column of its own.
  IndentManager* floats = indents;
  if (Positioning == PlaceAbsolute) {
    OuterFloats = indents;
    floats = &OwnColumn(ContentWidth);
  }
  Content->Indents = floats;
  Content->ClipContent = ClipContent;

  const int64_t ml = b[piMarginLeft], mr = b[piMarginRight], mt = b[piMarginTop], mb = b[piMarginBottom];
  const int64_t pl = b[piPaddingLeft], pr = b[piPaddingRight], pt = b[piPaddingTop], pb = b[piPaddingBottom];
  const int64_t bl = b[piBorderLeftWidth], br = b[piBorderRightWidth], bt = b[piBorderTopWidth],
                bb = b[piBorderBottomWidth];
  const int64_t e = ml + pl + bl + mr + pr + br;
  const int64_t top = by + ClearShift;  // the margin box's top
  int64_t cx = 0, cy = 0, contentY = 0, s64 = 0;
  int64_t answer = 0;
  {
    TCurrentBlockScope current(*floats, this);
    DrawTop = ClampToInt(mt < 1 ? top + mt : top);

    const int clearY = ClampToInt(top);
    if (FloatCode == AlignLeft)
      ContentOffset = ClampToInt(std::max<int64_t>(bx, floats->LeftIndentAt(clearY)) + ml + pl + bl - bx);
    else if (FloatCode == AlignRight)
      // The right edge of the room is the container's own (x + W) unless a
      // float narrows it.
      ContentOffset = ClampToInt(std::min<int64_t>(bx + availWidth, floats->RightSideAt(clearY)) - bx - mr - pr -
                                 br - ContentWidth);
    else
      ContentOffset = ClampToInt(ml + pl + bl);

    cy = top + mt + pt + bt;
    TopY = ClampToInt(cy);
    cx = bx + ContentOffset;

    const int64_t height = b[piHeight];
    const int pctHeight = height >= 1 ? static_cast<int>(height) : availHeight >= 1 ? availHeight : parentHeight;

    // The reference point handed to the content, in layout coordinates.
    // Painting uses the same one, offset to the canvas: a relative block
    // gives its (moved) content box, an absolute one its padding box.
    contentY = cy;
    int64_t childRefY = refY, childRefX = refX;
    if (Positioning == PlaceRelative) {
      // The content box where it is painted, moved by the offset in x too
      // (not the refX given): painting hands the same point to absolutely
      // positioned children, which must be laid out where they show.
      contentY = cy + PosTop;
      childRefY = contentY;
      childRefX = cx + PosLeft;
    } else if (Positioning == PlaceAbsolute) {
      childRefY = refY + PosTop + mt + bt;
      childRefX = refX + PosLeft + ml + bl;
    }

    int s = 0;
    {
      // The content box narrows the column while the content is laid out;
      // it starts where the content does when a relative offset moves the
      // content up.
      TIndentBandScope box(*floats, ClampToInt(cx), ClampToInt(cx + ContentWidth),
                           ClampToInt(std::min(cy, contentY)));
      Content->LayoutBlockCell(canvas, ClampToInt(cx), index, s, pctHeight, static_cast<int>(height), ContentWidth,
                               ClampToInt(childRefY), ClampToInt(childRefX), ClampToInt(contentY));
    }
    s64 = s;
    IndexCount = index - StartIndex;

    if (Positioning == PlaceStatic)
      maxWidth = ClampToInt(s64 + mr + pr + br + ContentOffset);
    else
      // The right edge of the border box where it is placed, measured from
      // the x given like every width answered here (a relative block is
      // moved only when painted). Taking x off once more would lose x of the
      // document's width for a block inside an indented container.
      maxWidth = ClampToInt(
          std::max<int64_t>(0, (Positioning == PlaceRelative ? PosLeft : bx - givenX) + s64 + e - mr));

    int64_t boxBottom =
        std::max<int64_t>(cy, int64_t{Content->ContentBottom} - (Positioning == PlaceRelative ? PosTop : 0));
    if (ClipContent && height > 3)
      boxBottom = cy + height;
    else if (boxBottom - cy < height)
      boxBottom = cy + height;
    if (Positioning == PlaceAbsolute) boxBottom = std::max<int64_t>(boxBottom, floats->FloatBottom());
    ContentBoxBottom = ClampToInt(boxBottom);

    ContentBottom = ClampToInt(boxBottom + pb + bb + mb);
    DrawBottom = ClampToInt(std::max<int64_t>(boxBottom, Content->DrawBottom) + pb + bb);
    // Children pulled up by negative margins or offsets paint above the
    // block; hit tests must reach them there.
    if (Content->Count() > 0) DrawTop = std::min(DrawTop, Content->DrawTop);
    answer = int64_t{ContentBottom} - by;
    NaturalHeight = ClampToInt(answer);

    if (BackImage && Document && Document->ImagesEnabled) {
      if (BackImage->FetchImage() == TPictureState::Failed) {
        BackImage.reset();
        Tiles.Drop();
      } else {
        BackImage->SizeKnown = true;
        TilePending = true;
      }
    }
  }

  // Floats and absolutely positioned blocks take no room in the flow; a
  // float's band is placed with the container current again, so that its
  // edges are the container's. The band starts where the float does,
  // below what it cleared: its edges there are the ones its place was
  // worked out from.
  if (Positioning == PlaceAbsolute || IsFloating()) {
    SectionHeight = Positioning == PlaceAbsolute ? 0 : NaturalHeight;
    const int bandTop = ClampToInt(top);
    const int floatHeight = ClampToInt(std::max<int64_t>(0, int64_t{DrawBottom} - top));
    if (FloatCode == AlignLeft)
      indents->AddFloatBlock(bandTop, ClampToInt(cx + ContentWidth + mr + pr + br), AlignLeft, floatHeight);
    else if (FloatCode == AlignRight)
      indents->AddFloatBlock(bandTop, ClampToInt(e + ContentWidth), AlignRight, floatHeight);
    NaturalHeight = 0;
    answer = 0;
  } else {
    SectionHeight = ClampToInt(std::max<int64_t>(answer, int64_t{indents->FloatBottom()} - by));
  }

  if (DrawList.size() != static_cast<size_t>(Content->Count())) BuildDrawList();
  IndexPaintExtents();
  return ClampToInt(answer);
}

IndentManager& TBlock::OwnColumn(int width) {
  if (!ownFloats_) ownFloats_ = std::make_unique<IndentManager>();
  ownFloats_->Reset();
  ownFloats_->Init(0, width);
  ownFloats_->Width = width;
  return *ownFloats_;
}

void TBlock::IndexPaintExtents() {
  const size_t n = DrawList.size();
  // A short list is looked through whole when it paints: most blocks hold
  // a section or two, and their trees would cost more than they save.
  if (n <= kPaintWalkedWhole) {
    paintBottoms_.Clear();
    paintTops_.Clear();
    return;
  }
  std::vector<std::pair<int64_t, int64_t>> extents(n);  // top, bottom
  for (size_t i = 0; i < n; ++i) DrawList[i]->PaintExtent(extents[i].first, extents[i].second);
  paintBottoms_.AssignFrom(n, [&](size_t i) { return extents[i].second; });
  paintTops_.AssignFrom(n, [&](size_t i) { return -extents[i].first; });
}

void TBlock::PaintExtent(int64_t& top, int64_t& bottom) const {
  TSectionBase::PaintExtent(top, bottom);
  // A relative block paints its own box moved by its offset (its content
  // was laid out moved already).
  if (Positioning == PlaceRelative) {
    top = std::min(top, top + PosTop);
    bottom = std::max(bottom, bottom + PosTop);
  }
}

void TBlock::BuildDrawList() {
  DrawList.clear();
  DrawList.reserve(static_cast<size_t>(Content->Count()));
  for (int i = 0; i < Content->Count(); ++i) {
    TSectionBase* s = Content->Section(i);
    s->OwnerBlock = this;
    DrawList.push_back(s);
  }
  // Negative orders first, the flow (0) next, positive orders last; equal
  // orders keep the document order.
  auto byOrder = [](const TSectionBase* a, const TSectionBase* b) { return a->ZOrder < b->ZOrder; };
  if (!std::is_sorted(DrawList.begin(), DrawList.end(), byOrder))
    std::stable_sort(DrawList.begin(), DrawList.end(), byOrder);
}

}  // namespace html
