#pragma once
// A box's background image laid out over its padding box once (the tiles,
// with a mask for transparent pictures), and the background colour and
// tiles painted for the part of the box that is visible.
#include <memory>

#include "layout/image_obj.h"
#include "platform/argb_image.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "styles/style_types.h"

namespace html {

// The tiling state of one box, owned by the box.
struct TBackgroundTiles {
  std::unique_ptr<plat::TBitmap> TileImage;       // a bitmap, or
  std::unique_ptr<plat::TArgbImage> TileArgb;     // an alpha image
  std::unique_ptr<plat::TBitmap> TileMask;        // 1-bit, or none
  std::unique_ptr<plat::TBitmap> ComposeBitmap;   // scratch for masked painting
  bool TileOpaque = false;

  bool Empty() const { return !TileImage && !TileArgb; }
  void Drop() { *this = TBackgroundTiles{}; }
};

// Covers an area of areaWidth x areaHeight with the picture as the two
// placements (horizontal, vertical) say.
void TileBackground(const TPictureSource& picture, const BackgroundPlacement (&placement)[2], int areaWidth,
                    int areaHeight, TBackgroundTiles& tiles);

// Paints the background colour (unless NoColor) and the tiles (unless
// none or `showImages` is off) over the visible rows of the padding box.
// `printBackgrounds`: when printing, the colour is painted only with it.
void PaintBackground(plat::TCanvas& canvas, const plat::TRect& paddingBox, const plat::TRect& clipRect,
                     plat::TColor backColor, TBackgroundTiles* tiles, bool printing, bool printBackgrounds,
                     bool showImages);

}  // namespace html
