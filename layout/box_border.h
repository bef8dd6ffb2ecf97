#pragma once
// The four sides of a box's border in any of the eight border styles,
// drawn between the border box and the padding box.
#include <array>
#include <cstdint>

#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/geometry.h"
#include "styles/style_types.h"

namespace html {

// Sides in this order everywhere: left, top, right, bottom.
enum BoxSide : int { SideLeft, SideTop, SideRight, SideBottom };

// Four BorderKind codes packed as one number: left in bits 0-7, top in
// 8-15, right in 16-23, bottom in 24-31.
constexpr uint32_t PackBorderStyles(BorderKind left, BorderKind top, BorderKind right, BorderKind bottom) {
  return uint32_t{left} | uint32_t{top} << 8 | uint32_t{right} << 16 | uint32_t{bottom} << 24;
}
constexpr BorderKind BorderStyleOf(uint32_t styles, int side) {
  return static_cast<BorderKind>((styles >> (8 * side)) & 0xFF);
}

// Three quarters of a colour's brightness (a system colour is resolved
// first).
plat::TColor Darker(plat::TColor color);

// Draws the border between `outer` (the border box) and `inner` (the
// padding box), canvas coordinates, right and bottom exclusive. `gapColor`
// (or NoColor) fills the gaps of dashed, dotted and double sides.
// `colors` are in side order.
void DrawBoxBorder(plat::TCanvas& canvas, const plat::TRect& outer, const plat::TRect& inner, bool printing,
                   plat::TColor gapColor, uint32_t styles, const std::array<plat::TColor, 4>& colors);

}  // namespace html
