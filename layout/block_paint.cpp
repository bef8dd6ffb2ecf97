// The block's paint: its place (moved by relative and absolute
// positioning), the background over the padding box, the content clipped
// when asked and painted in z-order, then the four borders.
#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>

#include "layout/block.h"
#include "layout/box_border.h"
#include "layout/section_list.h"
#include "platform/numeric.h"

namespace html {

using plat::ClampToInt;

namespace {

plat::TRect RectOf(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return {ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)};
}

BorderKind BorderKindOf(int code) {
  return code >= BorderNone && code <= BorderDouble ? static_cast<BorderKind>(code) : BorderNone;
}

// How far outside the clip a section may still paint something (glyph ink,
// focus frames, list markers), in pixels.
constexpr int64_t kPaintReach = 200;

}  // namespace

int TBlock::PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x, int xRef,
                         int yRef) {
  (void)indents;  // the content paints with the manager it was laid out with
  TBlockNestingScope nest(Document);
  if (DisplayNone) return 0;
  const int answer = ClampToInt(int64_t{ContentTop} + NaturalHeight);
  // A block too deep to be laid out has nothing to show.
  if (Unreached(nest)) return answer;
  if (Document && Document->IsPrinting && PageBreakStops(clipRect)) return answer;
  // Hidden: the space stays, nothing of the block or its children shows.
  if (Visibility == VisHidden) return answer;
  int64_t y = ContentTop, px = x;
  if (Positioning == PlaceRelative) {
    y += PosTop;
    px += PosLeft;
  } else if (Positioning == PlaceAbsolute) {
    y = int64_t{yRef} + PosTop;
    px = int64_t{xRef} + PosLeft;
  }
  PaintBlock(canvas, clipRect, xRef, yRef, ClampToInt(y), ClampToInt(px));
  return answer;
}

void TBlock::PaintBlock(plat::TCanvas& canvas, const plat::TRect& clipRect, int xRef, int yRef, int y, int x) {
  const int64_t o = Document ? Document->ScrollTop : 0;
  const BoxLengths& b = BoxValues;
  const int64_t ml = b[piMarginLeft], mt = b[piMarginTop], mb = b[piMarginBottom];
  const int64_t pl = b[piPaddingLeft], pr = b[piPaddingRight], pt = b[piPaddingTop], pb = b[piPaddingBottom];
  const int64_t bl = b[piBorderLeftWidth], br = b[piBorderRightWidth], bt = b[piBorderTopWidth],
                bb = b[piBorderBottomWidth];
  const bool floating = IsFloating();

  // The margin box's left, then the border box in canvas coordinates.
  const int64_t marginLeft = floating ? int64_t{x} + ContentOffset - ml - pl - bl : int64_t{x};
  const int64_t left = marginLeft + ml;
  const int64_t right = left + bl + pl + ContentWidth + pr + br;
  const int64_t top = int64_t{y} + ClearShift + mt - o;
  const int64_t bottomY = Positioning == PlaceRelative ? int64_t{ContentBottom} + PosTop
                          : floating                   ? int64_t{DrawBottom} + mb
                                                       : int64_t{ContentBottom};
  const int64_t bottom = bottomY - o - mb;
  const plat::TRect borderBox = RectOf(left, top, right, bottom);
  const plat::TRect paddingBox = RectOf(left + bl, top + bt, right - br, bottom - bb);

  // Inside a table a positioned block paints outside its cell.
  std::optional<plat::TClipRegionSaver> unclipped;
  if (Positioning != PlaceStatic && Document && Document->TableNesting > 0) {
    unclipped.emplace(canvas);
    canvas.SelectClipRgn(nullptr);
  }
  TitleRect = borderBox;

  if (clipRect.Bottom >= borderBox.Top && borderBox.Bottom >= clipRect.Top) {
    try {
      if (BackImage && TilePending && BackImage->PictureState() != TPictureState::Loading) {
        TilePending = false;
        if (BackImage->PictureState() == TPictureState::Failed) {
          BackImage.reset();
          Tiles.Drop();
        } else {
          const int64_t w = pl + ContentWidth + pr;
          const int64_t h = int64_t{floating ? DrawBottom : ContentBoxBottom} + pt + pb - TopY;
          TileBackground(BackImage->Pixels(), BackPlacement, ClampToInt(w), ClampToInt(h), Tiles);
        }
      }
      TBackgroundTiles* tiles = BackImage && !Tiles.Empty() ? &Tiles : nullptr;
      const bool printing = Document && Document->IsPrinting;
      PaintBackground(canvas, paddingBox, clipRect, b[piBackgroundColor], tiles, printing,
                      Document && Document->PrintBackground, !Document || Document->ImagesEnabled);
    } catch (const std::exception&) {
      // The picture goes; the block paints on without it.
      BackImage.reset();
      Tiles.Drop();
      TilePending = false;
    }
  }

  {
    std::optional<plat::TClipRegionSaver> clipped;
    if (ClipContent) {
      clipped.emplace(canvas);
      canvas.IntersectClipRect(ClampToInt(int64_t{paddingBox.Left} + pl), ClampToInt(int64_t{paddingBox.Top} + pt),
                               ClampToInt(int64_t{paddingBox.Right} - pr),
                               ClampToInt(int64_t{paddingBox.Bottom} - pb));
    }
    // The reference point for positioned children: a relative block gives
    // its content box, an absolute one its padding box, each where it is
    // painted (the layout hands its content the same point).
    int64_t refX = xRef, refY = yRef;
    if (Positioning == PlaceRelative) {
      refX = marginLeft + ml + bl + pl;
      refY = int64_t{y} + ClearShift + mt + bt + pt;
    } else if (Positioning == PlaceAbsolute) {
      refX = marginLeft + ml + bl;
      refY = int64_t{y} + mt + bt;
    }
    PaintContent(canvas, clipRect, ClampToInt(refX), ClampToInt(refY), ClampToInt(int64_t{x} + ContentOffset));
  }
  PaintBorder(canvas, borderBox, paddingBox);
}

void TBlock::PaintContent(plat::TCanvas& canvas, const plat::TRect& clipRect, int xRef, int yRef, int contentX) {
  IndentManager* floats = ContentFloats();
  if (Positioning == PlaceAbsolute && ownFloats_) {
    const int edge = OuterFloats ? OuterFloats->LeftEdge : 0;
    ownFloats_->Init(edge, ClampToInt(int64_t{edge} + ownFloats_->Width));
    floats = ownFloats_.get();
  }
  std::optional<TCurrentBlockScope> current;
  if (floats) current.emplace(*floats, this);
  // On screen only the sections that reach the clip are visited, each
  // found by search; a printed page visits all of them, since the
  // page-break rules look past the page.
  const size_t n = DrawList.size();
  const bool indexed = n > kPaintWalkedWhole && paintBottoms_.Size() == n && paintTops_.Size() == n;
  if (!Document || Document->IsPrinting || (!indexed && n > kPaintWalkedWhole)) {
    for (TSectionBase* s : DrawList) s->PaintSection(canvas, clipRect, floats, contentX, xRef, yRef);
    return;
  }
  const int64_t top = int64_t{clipRect.Top} + Document->ScrollTop - kPaintReach;
  const int64_t bottom = int64_t{clipRect.Bottom} + Document->ScrollTop + kPaintReach;
  if (!indexed) {
    // A short list: each section's extent is looked at in turn.
    for (TSectionBase* s : DrawList) {
      int64_t sTop = 0, sBottom = 0;
      s->PaintExtent(sTop, sBottom);
      if (sBottom >= top && sTop <= bottom) s->PaintSection(canvas, clipRect, floats, contentX, xRef, yRef);
    }
    return;
  }
  size_t i = 0;
  while (i < n) {
    // The next section whose bottom reaches the clip's top and whose top
    // reaches its bottom.
    i = paintBottoms_.NextAbove(i, top - 1);
    if (i >= n) break;
    const size_t j = paintTops_.NextAbove(i, -bottom - 1);
    if (j != i) {
      i = j;
      continue;
    }
    DrawList[i]->PaintSection(canvas, clipRect, floats, contentX, xRef, yRef);
    ++i;
  }
}

void TBlock::PaintBorder(plat::TCanvas& canvas, const plat::TRect& borderBox, const plat::TRect& paddingBox) {
  if (BorderStyleCode == BorderNone) return;
  const BoxLengths& b = BoxValues;
  const uint32_t styles =
      PackBorderStyles(BorderKindOf(b[piBorderLeftStyle]), BorderKindOf(b[piBorderTopStyle]),
                       BorderKindOf(b[piBorderRightStyle]), BorderKindOf(b[piBorderBottomStyle]));
  const std::array<plat::TColor, 4> colors = {
      static_cast<plat::TColor>(b[piBorderLeftColor]), static_cast<plat::TColor>(b[piBorderTopColor]),
      static_cast<plat::TColor>(b[piBorderRightColor]), static_cast<plat::TColor>(b[piBorderBottomColor])};
  DrawBoxBorder(canvas, borderBox, paddingBox, Document && Document->IsPrinting, b[piBackgroundColor], styles,
                colors);
}

}  // namespace html
