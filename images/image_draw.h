#pragma once
// Drawing chores the image, background and table code share: images of the
// alpha layer drawn the ways callers need, masked bitmaps stretched, masks
// turned into regions, tile sources, printing transfers and image sizes.
// Unless a comment says otherwise, a helper swallows its own failures: a
// picture that cannot be drawn is left out, the document still paints.
#include <memory>
#include <optional>

#include "platform/bitmap.h"
#include "platform/color.h"
#include "platform/region.h"

namespace plat {
class TCanvas;
}

namespace html {

class TGIFImage;
class TGpImage;

// ---- alpha images onto a canvas

// At the image's own size.
void GpDrawNatural(plat::TCanvas& canvas, const TGpImage& image, int x, int y);
// The part (srcX, srcY, w, h) of the image unscaled at (x, y).
void GpDrawPart(plat::TCanvas& canvas, const TGpImage& image, int x, int y, int w, int h, int srcX, int srcY);
// Scaled to (x, y, w, h) (see TGpGraphics::DrawScaled).
void GpDrawScaled(plat::TCanvas& canvas, const TGpImage& image, int x, int y, int w, int h);
// Scaled to (x, y, w, h), everything then scaled by (sx, sy) (printing).
void GpDrawScaledPrint(plat::TCanvas& canvas, const TGpImage& image, int x, int y, int w, int h, double sx,
                       double sy);
// At the image's own size, then scaled by (sx, sy).
void GpDrawNaturalScaled(plat::TCanvas& canvas, const TGpImage& image, int x, int y, double sx, double sy);
// The image flattened onto the colour at its own size, that bitmap then
// stretched onto (x, y, w, h) with the canvas's stretch mode. Failures
// pass to the caller.
void GpDrawOnColor(plat::TCanvas& canvas, const TGpImage& image, int x, int y, int w, int h, plat::TColor color);

// ---- sizes

// The width or height of a picture (of an animated GIF, its logical
// screen); a null picture raises EGDIPlus
// "Not a TBitmap, TGifImage, TMetafile, or TGpImage".
int ImageWidth(const plat::TBitmap* image);
int ImageWidth(const TGpImage* image);
int ImageWidth(const TGIFImage* image);
int ImageHeight(const plat::TBitmap* image);
int ImageHeight(const TGpImage* image);
int ImageHeight(const TGIFImage* image);

// ---- bitmaps

// A new bitmap, owned by the caller alone, holding the picture for tiling:
// a one pixel wide picture made min(100, w) wide and a one pixel high one
// min(100, h) high (so that tiling it takes fewer steps), but never past
// 2^22 pixels (a strip 2^20 high is made at most 4 wide); any other as it is.
// An image of the alpha layer is flattened onto white first. Null when
// the bitmap cannot be made.
std::unique_ptr<plat::TBitmap> TileSource(const plat::TBitmap& image, int w, int h);
std::unique_ptr<plat::TBitmap> TileSource(const TGpImage& image, int w, int h);

// Draws the bitmap stretched onto (x, y, w, h) where its mask is black and
// leaves the canvas alone where the mask is white (a mask is a bitmap of
// the picture's size, monochrome by rule; mask pixels it lacks count as
// white). Mask and picture are sampled at the same positions, so the
// picture's edges fall exactly where the mask's do. Draws nothing on a
// monochrome device.
void DrawMaskedStretch(plat::TCanvas& canvas, const plat::TBitmap& image, const plat::TBitmap& mask, int x, int y,
                       int w, int h);

// The pixels of the bitmap whose colour differs from `color`, one rectangle
// per horizontal run, each mapped by the transform; nothing when every
// pixel has that colour, or when the transform is not finite. A
// monochrome bitmap reads as black and white. Only memory exhaustion escapes.
std::optional<plat::TRegion> MaskToRegion(const plat::TBitmap& bitmap, const plat::TRegionTransform& transform,
                                          plat::TColor color);

// ---- printing

// The bitmap transferred device-independently onto (x, y, w, h): a
// monochrome bitmap prints black and white whatever the canvas's colours,
// and a monochrome canvas receives the nearest of black and white.
void PrintBitmap(plat::TCanvas& canvas, int x, int y, const plat::TBitmap& bitmap, int w, int h);
// Prints rows bandY .. bandY + bandH - 1 of a masked picture, scaled onto
// (x, y, w, h): the picture where the mask is black, the canvas left alone
// where it is white, both sampled at the same positions. Nothing when the
// picture is empty, bandH <= 0 or the band meets no row of the picture;
// only the rows it meets are copied.
void PrintMaskedBand(plat::TCanvas& canvas, int x, int y, int bandH, int bandY, const plat::TBitmap& mask,
                     const plat::TBitmap& image, int w, int h);

}  // namespace html
