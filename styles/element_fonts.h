#pragma once
// The rules that turn a font description into a realised font, shared by
// an element's own font and a text run's link fonts.
#include "platform/canvas.h"
#include "styles/font_info.h"
#include "styles/prop_value.h"

namespace html {

// The platform font height for a size in points: the negated character
// height in screen pixels, rounded half to even. Sizes that are not finite
// or outside 0..1000 points (hostile documents only) are clamped.
int FontHeightPixels(double sizePt);

// A "letter-spacing" value in pixels: an integer as it is, a length
// against the font's em size, "normal" and anything unreadable 0; within
// +-1000 pixels.
int LetterSpacingPixels(const PropValue& spacing, int emPixels);

// Copies the realised metrics into the font's metric fields.
void StoreRealisedMetrics(TMyFont& font, const plat::TTextMetric& tm);

}  // namespace html
