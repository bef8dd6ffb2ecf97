// An IMG element as the markup and the style sheets describe it: the
// image object's fields from its attributes and from the element's
// computed style, its copy for a printing copy, and the client-side map
// its USEMAP names.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "images/image_map.h"
#include "layout/image_obj.h"
#include "layout/section_list.h"
#include "platform/numeric.h"
#include "styles/lengths.h"
#include "styles/properties.h"
#include "support/attributes.h"
#include "support/text_helpers.h"
#include "support/text_util.h"
#include "support/url_target.h"

namespace html {

namespace {

// HSPACE and VSPACE give at most this much space on a side.
constexpr int64_t kMaxAttributeSpace = 40;
// BORDER gives at most this wide a border.
constexpr int32_t kMaxBorderSize = 10;
// Floats get this much space on each side when the markup gives none.
constexpr int32_t kFloatSpace = 3;
// A given width or height stays within the lengths style sheets can give.
constexpr int64_t kMaxGivenSize = static_cast<int64_t>(kMaxLengthPixels);

// min(40, abs(n)), without overflowing on the lowest 32-bit value.
int32_t AttributeSpace(int32_t n) {
  return static_cast<int32_t>(std::min(kMaxAttributeSpace, std::abs(int64_t{n})));
}

// WIDTH or HEIGHT: pixels (a negative number is not a size: not given), or
// a percentage from 0 to 100 (others are ignored).
void TakeGivenSize(const TAttribute& a, int32_t& spec, bool& isPercent) {
  if (Contains(a.StrValue, "%")) {
    if (a.NumValue >= 0 && a.NumValue <= 100) {
      spec = a.NumValue;
      isPercent = true;
    }
    return;
  }
  spec = a.NumValue < 0 ? -1 : static_cast<int32_t>(std::min<int64_t>(a.NumValue, kMaxGivenSize));
  isPercent = false;
}

// ALT's text without its trailing line ends.
std::string_view WithoutTrailingLineEnds(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// A style margin in pixels; a marker integer that is no length counts as 0.
int32_t MarginPixels(int32_t v) { return v < -kMaxGivenSize || v > kMaxGivenSize ? 0 : v; }

// "width" or "height" from the box lengths (resolved against 200): nothing
// when unset; "auto" is not given; a percentage is the length's share of
// 200; a negative size is not given.
void TakeStyleSize(const PropValue& value, int32_t length, int32_t& spec, bool& isPercent) {
  if (length == LengthUnset) return;
  isPercent = false;
  spec = -1;
  if (length == LengthAuto || length < 0) return;
  if (value.IsText() && Contains(value.Text(), "%")) {
    isPercent = true;
    spec = plat::MulDiv(length, 100, 200);
  } else {
    spec = length;
  }
}

}  // namespace

TImageObj::TImageObj(TSectionList* document, const TAttributeList& attributes, int charPos) : Document(document) {
  CharPos = charPos;
  ObjectAlign = AlignBottom;
  SpecWidth = SpecHeight = -1;
  bool spaceGiven = false;
  int32_t hSpace = 0;
  const std::string* name = nullptr;
  for (const auto& owned : attributes) {
    const TAttribute& a = *owned;
    switch (a.AttrSymbol) {
      case syName:
        name = &a.StrValue;  // registered once the object is whole
        break;
      case sySrc:
        Source = Trim(a.StrValue);
        break;
      case syAlt:
        AltText = std::string(WithoutTrailingLineEnds(a.StrValue));
        Title = AltText;
        AltTextW = MultiByteToWide(a.CodePage, AltText);
        break;
      case syAlign: {
        const std::string v = UpperCase(a.StrValue);
        if (v == "TOP")
          ObjectAlign = AlignTop;
        else if (v == "MIDDLE" || v == "ABSMIDDLE")
          ObjectAlign = AlignMiddle;
        else if (v == "LEFT")
          ObjectAlign = AlignLeft;
        else if (v == "RIGHT")
          ObjectAlign = AlignRight;
        break;
      }
      case syBorder:
        NoBorder = a.NumValue == 0;
        BorderSize = std::clamp(a.NumValue, 0, kMaxBorderSize);
        break;
      case syWidth:
        TakeGivenSize(a, SpecWidth, WidthIsPercent);
        break;
      case syHeight:
        TakeGivenSize(a, SpecHeight, HeightIsPercent);
        break;
      case syTransp:
        Transparency = TransCorner;
        break;
      case syIsMap:
        IsMap = true;
        break;
      case syUseMap:
        UseMap = true;
        MapName = UpperCase(TrimView(a.StrValue));
        if (MapName.size() > 1 && MapName[0] == '#') MapName.erase(0, 1);
        break;
      case syHSpace:
        hSpace = AttributeSpace(a.NumValue);
        spaceGiven = true;
        break;
      case syVSpace:
        VSpaceTop = AttributeSpace(a.NumValue);
        break;
      case syActive:
        HoverAnimate = true;
        break;
      default:
        break;
    }
  }
  if (const TAttribute* title = attributes.Find(syTitle)) Title = title->StrValue;
  // Registered last, so that nothing that throws on the way leaves a name
  // pointing at an object that was never made.
  if (name && document && !name->empty()) document->IDNames.AddObject(*name, this);
  if (const TAttribute* id = attributes.Find(syId); id && document && !id->StrValue.empty())
    document->IDNames.AddObject(id->StrValue, this);
  if (!spaceGiven) hSpace = IsFloating() ? kFloatSpace : 0;
  HSpaceLeft = HSpaceRight = hSpace;
  VSpaceBottom = VSpaceTop;
}

void TImageObj::ApplyProperties(TProperties& props) {
  AlignKind code = AlignNone;
  if (props.VerticalAlignCode(code)) ObjectAlign = code;
  if (props.FloatCode(code) && (code == AlignLeft || code == AlignRight)) {
    if (HSpaceRight == 0) HSpaceLeft = HSpaceRight = kFloatSpace;
    ObjectAlign = code;
  }
  if (Title.empty()) Title = props.Title;

  const TVMarginArray values = props.CopyBoxValues();
  BoxLengths box;
  ResolveObjectLengths(values, 200, props.EmPixels, props.ExPixels, box);
  auto margin = [&box](int index, int32_t& space) {
    if (box[index] != LengthUnset) space = MarginPixels(box[index]);
  };
  margin(piMarginLeft, HSpaceLeft);
  margin(piMarginRight, HSpaceRight);
  margin(piMarginTop, VSpaceTop);
  margin(piMarginBottom, VSpaceBottom);

  if (props.BorderStyleCode() != BorderNone) {
    // A border width below 0 is no width.
    auto widen = [&box](int index, int32_t& space) {
      space = plat::ClampToInt(int64_t{space} + std::max(box[index], 0));
    };
    widen(piBorderLeftWidth, HSpaceLeft);
    widen(piBorderRightWidth, HSpaceRight);
    widen(piBorderTopWidth, VSpaceTop);
    widen(piBorderBottomWidth, VSpaceBottom);
  }

  TakeStyleSize(values[piWidth], box[piWidth], SpecWidth, WidthIsPercent);
  TakeStyleSize(values[piHeight], box[piHeight], SpecHeight, HeightIsPercent);

  if (props.HasBorderStyleText()) {
    // A style sheet's border replaces the image's own; its widths only add space.
    NoBorder = true;
    BorderSize = 0;
  }
}

std::unique_ptr<TFloatingObj> TImageObj::CloneFor(TSectionList* document) const {
  return CreateClone(document, *this);
}

const TMapItem* TImageObj::FindMap() const {
  if (!UseMap || !Document) return nullptr;
  for (const auto& map : Document->MiscOwned)
    if (map && map->MapName == MapName) return map.get();
  return nullptr;
}

bool TImageObj::AreaLinkAt(int relX, int relY, TUrlTarget& link, std::string& title) const {
  const TMapItem* map = FindMap();
  if (!map) return false;
  std::unique_ptr<TUrlTarget> found;
  std::string areaTitle;
  if (!map->AreaAt(relX, relY, areaTitle, found) || !found) return false;
  link = *found;
  title = std::move(areaTitle);
  return true;
}

}  // namespace html
