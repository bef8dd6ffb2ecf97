#include "images/image_map.h"

#include <algorithm>

#include "support/attributes.h"
#include "support/text_util.h"
#include "support/url_target.h"

namespace html {

namespace {

int32_t ClampCoord(int32_t v) { return std::clamp(v, -kMaxMapCoord, kMaxMapCoord); }

int32_t CoordValue(std::string_view piece) {
  const std::optional<int32_t> v = ParseInteger(piece.substr(0, kMaxCoordChars));
  return v ? ClampCoord(*v) : 0;
}

bool IsCoordSeparator(char c) { return c == ',' || c == ' '; }

TAreaShape ShapeOf(std::string_view value) {
  const std::string head = LowerCase(value.substr(0, 4));
  if (head == "circ") return TAreaShape::Circle;
  if (head == "poly") return TAreaShape::Poly;
  return TAreaShape::Rect;
}

}  // namespace

std::vector<int32_t> SplitCoords(std::string_view value) {
  std::vector<int32_t> numbers;
  std::string_view rest = TrimView(value);
  // One search per number, for whichever separator comes first, and each
  // step consumes what it searched: the walk is linear in the text.
  while (!rest.empty() && numbers.size() < kMaxAreaCoords) {
    const size_t at = rest.find_first_of(", ");
    std::string_view piece;
    if (at == std::string_view::npos) {
      piece = TrimView(rest);
      rest = {};
    } else {
      piece = rest.substr(0, at);
      rest.remove_prefix(at + 1);
    }
    if (piece.empty()) break;
    numbers.push_back(CoordValue(piece));
    while (!rest.empty() && IsCoordSeparator(rest.front())) rest.remove_prefix(1);
  }
  return numbers;
}

std::optional<TAreaRegion> TAreaRegion::Make(TAreaShape shape, std::span<const int32_t> coords) {
  TAreaRegion r;
  r.shape_ = shape;
  auto c = [&](size_t i) { return ClampCoord(coords[i]); };
  switch (shape) {
    case TAreaShape::Rect:
      if (coords.size() < 4) return std::nullopt;
      // The rectangle (x1, y1) .. (x2 + 1, y2 + 1), normalised: corners
      // given the wrong way round cover x2 + 1 .. x1 - 1, and equal
      // exclusive edges cover nothing. right_ and bottom_ are inclusive.
      r.left_ = std::min(c(0), c(2) + 1);
      r.right_ = std::max(c(0), c(2) + 1) - 1;
      r.top_ = std::min(c(1), c(3) + 1);
      r.bottom_ = std::max(c(1), c(3) + 1) - 1;
      return r;
    case TAreaShape::Circle:
      if (coords.size() < 3 || coords[2] < 0) return std::nullopt;
      r.cx_ = c(0);
      r.cy_ = c(1);
      r.radius_ = c(2);
      // Within +-2^28: no overflow.
      r.left_ = r.cx_ - r.radius_;
      r.right_ = r.cx_ + r.radius_;
      r.top_ = r.cy_ - r.radius_;
      r.bottom_ = r.cy_ + r.radius_;
      return r;
    case TAreaShape::Poly: {
      if (coords.size() < 6) return std::nullopt;
      const size_t n = coords.size() / 2 * 2;
      r.points_.reserve(n);
      for (size_t i = 0; i < n; ++i) r.points_.push_back(c(i));
      int32_t minX = r.points_[0], maxX = minX, minY = r.points_[1], maxY = minY;
      for (size_t i = 0; i < n; i += 2) {
        minX = std::min(minX, r.points_[i]);
        maxX = std::max(maxX, r.points_[i]);
        minY = std::min(minY, r.points_[i + 1]);
        maxY = std::max(maxY, r.points_[i + 1]);
      }
      // A pixel's centre x + 0.5 lies in [minX, maxX] only when minX <= x < maxX.
      r.left_ = minX;
      r.right_ = maxX - 1;
      r.top_ = minY;
      r.bottom_ = maxY - 1;
      return r;
    }
  }
  return std::nullopt;
}

bool TAreaRegion::Contains(int x, int y) const {
  if (x < left_ || x > right_ || y < top_ || y > bottom_) return false;
  switch (shape_) {
    case TAreaShape::Rect:
      return true;
    case TAreaShape::Circle: {
      // The ellipse inscribed in the box of side 2r + 1 has its centre at
      // (cx + 1/2, cy + 1/2) and radius r + 1/2; the pixel's centre is
      // inside when dx^2 + dy^2 <= r^2 + r (the sides are whole numbers).
      // The box test above keeps |dx|, |dy| <= r <= 2^27.
      const int64_t dx = int64_t{x} - cx_, dy = int64_t{y} - cy_, r = radius_;
      return dx * dx + dy * dy <= r * r + r;
    }
    case TAreaShape::Poly:
      return PolygonContains(x, y);
  }
  return false;
}

bool TAreaRegion::PolygonContains(int x, int y) const {
  // Winding number of the pixel's centre, in doubled coordinates so that
  // the centre (2x + 1, 2y + 1) is whole and never on a vertex's row. The
  // box test bounds every difference by 2^29, every product by 2^58.
  const int64_t px = 2 * int64_t{x} + 1, py = 2 * int64_t{y} + 1;
  const size_t n = points_.size();
  int winding = 0;
  for (size_t i = 0; i < n; i += 2) {
    const size_t j = i + 2 < n ? i + 2 : 0;
    const int64_t ax = 2 * int64_t{points_[i]}, ay = 2 * int64_t{points_[i + 1]};
    const int64_t bx = 2 * int64_t{points_[j]}, by = 2 * int64_t{points_[j + 1]};
    const int64_t side = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
    if (ay < py) {
      if (by > py && side > 0) ++winding;
    } else if (by < py && side < 0) {
      --winding;
    }
  }
  return winding != 0;
}

void TMapItem::AddArea(const TAttributeList& attributes) {
  if (areas_.size() >= kMaxMapAreas) return;
  std::string link, target, title;
  TAreaShape shape = TAreaShape::Rect;
  std::vector<int32_t> coords;
  for (const auto& a : attributes) {
    switch (a->AttrSymbol) {
      case syTitle: title = a->StrValue; break;
      case syHref: link = a->StrValue; break;
      case syNoHref: link.clear(); break;
      case syTarget: target = a->StrValue; break;
      case syShape: shape = ShapeOf(a->StrValue); break;
      case syCoords: coords = SplitCoords(a->StrValue); break;
      default: break;
    }
  }
  std::optional<TAreaRegion> region = TAreaRegion::Make(shape, coords);
  if (!region) return;
  areas_.push_back({TSharedText(std::move(link)), std::move(*region)});
  targets_.emplace_back(std::move(target));
  titles_.push_back(std::move(title));
}

bool TMapItem::AreaAt(int x, int y, std::string& title, std::unique_ptr<TUrlTarget>& link) const {
  for (size_t i = 0; i < areas_.size(); ++i) {
    if (!areas_[i].Region.Contains(x, y)) continue;
    if (areas_[i].Link.empty()) return false;
    auto answer = std::make_unique<TUrlTarget>();
    answer->Url = areas_[i].Link;
    answer->Target = targets_[i];
    link = std::move(answer);
    title = titles_[i];
    return true;
  }
  return false;
}

}  // namespace html
