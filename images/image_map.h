#pragma once
// Client-side image maps: the areas of one MAP element, each a shape in the
// pixel coordinates of the picture as drawn (no scaling to its natural
// size), with its link, target and title, and the question which area lies
// under a point.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/shared_text.h"

namespace html {

class TAttributeList;
class TUrlTarget;

// Map coordinates are clamped to +-kMaxMapCoord, so that every hit test
// fits comfortably in 64-bit arithmetic.
constexpr int32_t kMaxMapCoord = int32_t{1} << 27;
// At most this many numbers are kept from one COORDS value.
constexpr size_t kMaxAreaCoords = 301;
// A map holds at most this many areas; later ones are ignored.
constexpr size_t kMaxMapAreas = 1000;
// A number is read from at most this many characters of its piece.
constexpr size_t kMaxCoordChars = 20;

enum class TAreaShape : uint8_t { Rect, Circle, Poly };

// Splits a COORDS value into numbers: pieces end at a comma or a blank,
// runs of commas and blanks between pieces are skipped, and the first
// empty piece ends the list (a value that begins with a comma has no
// numbers). A piece that is not a decimal 32-bit integer counts as 0; the
// rest are clamped to +-kMaxMapCoord. At most kMaxAreaCoords numbers.
std::vector<int32_t> SplitCoords(std::string_view value);

// The pixels of one area, tested straight from its shape (no raster of it
// is ever made, so huge shapes cost nothing).
class TAreaRegion {
 public:
  // The shape from its numbers: a rectangle x1, y1, x2, y2 (both corners
  // inclusive), a circle x, y, r (the ellipse inscribed in the box
  // (x - r, y - r) .. (x + r + 1, y + r + 1)), or a polygon of x, y pairs
  // (an odd last number ignored) filled by the winding rule. Nothing when
  // there are too few numbers (4, 3, 6) or the radius is negative.
  static std::optional<TAreaRegion> Make(TAreaShape shape, std::span<const int32_t> coords);

  // True when the pixel (x, y) belongs to the area: for circles and
  // polygons, when the pixel's centre lies inside the shape.
  bool Contains(int x, int y) const;
  TAreaShape Shape() const { return shape_; }

 private:
  TAreaRegion() = default;
  bool PolygonContains(int x, int y) const;

  TAreaShape shape_ = TAreaShape::Rect;
  // Pixels that can be inside at all: [left_, right_] x [top_, bottom_].
  int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  // Circle: centre and radius. Polygon: the points.
  int32_t cx_ = 0, cy_ = 0, radius_ = 0;
  std::vector<int32_t> points_;
};

// One area of a map: its link address (empty for NOHREF or without HREF)
// and its pixels.
struct TMapArea {
  TSharedText Link;
  TAreaRegion Region;
};

class TMapItem {
 public:
  // The map's name in upper case, compared exactly with an image's map name.
  std::string MapName;

  // Adds one AREA from its attributes (the first four letters of SHAPE
  // choose circle or polygon, anything else a rectangle). Ignored when the
  // map is full or the area's shape cannot be made from its COORDS.
  void AddArea(const TAttributeList& attributes);

  // The area under (x, y), relative to the picture: the first area added
  // that contains the point decides. When it has a link, `link` becomes a
  // new link object with its address and target, `title` its title, and
  // the answer is true. An area without a link answers false and so hides
  // the areas added after it where it covers them; false leaves both alone.
  bool AreaAt(int x, int y, std::string& title, std::unique_ptr<TUrlTarget>& link) const;

  // Parallel lists, one entry per area in the order added.
  const std::vector<TMapArea>& Areas() const { return areas_; }
  const std::vector<TSharedText>& Targets() const { return targets_; }
  const std::vector<std::string>& Titles() const { return titles_; }

 private:
  std::vector<TMapArea> areas_;
  std::vector<TSharedText> targets_;
  std::vector<std::string> titles_;
};

}  // namespace html
