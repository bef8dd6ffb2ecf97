#pragma once
// The document background the paint panel lays under the document: the
// background colour over the whole area painted, and over it the
// background picture in tiles placed by the document's placement pair.
//
// Only the area painted is visited: tile places are worked out in 64 bits
// from the placement and cut to a margin around that area, so that a
// document of any height costs what the area costs. A small picture is
// first repeated into one larger tile, so that a 2 x 2 picture takes a
// handful of transfers rather than one per four pixels; a picture one
// pixel thin along a repeating axis is stretched across the area instead.
#include <cstdint>

#include "layout/image_obj.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/geometry.h"
#include "styles/style_types.h"

namespace html {

// A picture shorter than this along a repeating axis is repeated into a
// tile at least this long before it is laid.
constexpr int kMinTileSide = 256;
// Tiles reach at most this far beyond the area painted.
constexpr int kTileClampMargin = 200;
// A repeated tile holds at most this many pixels.
constexpr int64_t kMaxRepeatedTilePixels = int64_t{1} << 22;

struct TDocumentBackground {
  plat::TColor Color = plat::clWindow;
  // Without pixels (or without a picture) only the colour is painted.
  TPictureSource Picture;
  BackgroundPlacement Place[2]{};  // horizontal, vertical
  // The area the placement refers to, in the canvas's coordinates: its
  // top-left corner (far above the canvas for a scrolled document) and size.
  int64_t AreaLeft = 0;
  int64_t AreaTop = 0;
  int64_t AreaWidth = 0;
  int64_t AreaHeight = 0;
};

// What one paint of the background did.
struct TBackgroundPaintCount {
  int TilesMade = 0;  // repeated tiles built (at most one a paint)
  int Transfers = 0;  // tiles (or stretches) laid on the canvas
};

// Fills `area` of the canvas with the colour, then lays the picture's tiles
// that meet it: along a repeating axis every picture length from the
// placement's start, along another once.
TBackgroundPaintCount PaintBackgroundArea(plat::TCanvas& canvas, const plat::TRect& area,
                                          const TDocumentBackground& background);

}  // namespace html
