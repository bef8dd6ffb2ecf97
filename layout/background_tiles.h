#pragma once
// A box's background image laid out over its padding box once (the tiles,
// with a mask for transparent pictures), and the background colour and
// tiles painted for the part of the box that is visible.
//
// The tiles are not a picture of the whole padding box: that could be far
// larger than any screen (height:1000000px). They are one tile, the
// picture repeated along each repeating axis to about kTileSpan pixels (a
// 1-pixel-thin picture is so stretched), with the place of the first tile
// in the box; painting lays the tile over the visible rows only. Nor is
// the tile ever longer than the box along an axis: a picture that does not
// repeat is cut to the part inside the box, and repeated copies that would
// reach past the box become one tile of the box's length. The pixels
// painted are those of the picture tiled over the whole box.
#include <cstdint>
#include <memory>

#include "layout/image_obj.h"
#include "platform/argb_image.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "styles/style_types.h"

namespace html {

// A repeating axis of the tile holds the picture as many times as fit in
// this many pixels (at least once).
constexpr int kTileSpan = 100;
// Fewer copies are made when the tile would hold more pixels than this.
constexpr int64_t kMaxTilePixels = int64_t{1} << 22;

// The tiling state of one box, owned by the box.
struct TBackgroundTiles {
  std::unique_ptr<plat::TBitmap> TileImage;    // the tile as a bitmap, or
  std::unique_ptr<plat::TArgbImage> TileArgb;  // as an alpha image
  std::unique_ptr<plat::TBitmap> TileMask;     // 1-bit, for a bitmap with a mask; or none
  // Scratch used while a printing copy paints (colour and tiles are
  // composed in it and then transferred); released after each paint.
  std::unique_ptr<plat::TBitmap> ComposeBitmap;
  // No mask and both axes repeat: the tiles cover the whole area.
  bool TileOpaque = false;

  // The area tiled (the padding box's size when the tiles were made).
  int AreaWidth = 0;
  int AreaHeight = 0;
  // Where the first tile's top-left corner lies in the area; along an
  // axis that repeats here the tile is laid again every tile's length to
  // the area's end, along the other it is laid once (a repeating picture
  // whose tile already spans the area is laid once).
  int StartX = 0;
  int StartY = 0;
  bool RepeatX = false;
  bool RepeatY = false;
  // The picture's own size.
  int PictureWidth = 0;
  int PictureHeight = 0;

  bool Empty() const { return !TileImage && !TileArgb; }
  void Drop() { *this = TBackgroundTiles{}; }
};

// Covers an area of areaWidth x areaHeight with the picture as the two
// placements (horizontal, vertical) say. A picture or area without pixels
// leaves the tiles empty.
void TileBackground(const TPictureSource& picture, const BackgroundPlacement (&placement)[2], int areaWidth,
                    int areaHeight, TBackgroundTiles& tiles);

// Paints the background colour (unless NoColor) and the tiles (unless
// none or `showImages` is off) over the visible rows of the padding box.
// `printBackgrounds`: when printing, the colour is painted only with it.
void PaintBackground(plat::TCanvas& canvas, const plat::TRect& paddingBox, const plat::TRect& clipRect,
                     plat::TColor backColor, TBackgroundTiles* tiles, bool printing, bool printBackgrounds,
                     bool showImages);

}  // namespace html
