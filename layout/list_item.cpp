// List items: the marker style chosen from the list and the item's style,
// the first baseline found by layout, and the marker painted beside it.
#include "layout/list_item.h"

#include <algorithm>
#include <array>
#include <string>

#include "layout/section_list.h"
#include "platform/numeric.h"
#include "styles/properties.h"
#include "support/scope_guard.h"
#include "support/text_helpers.h"

namespace html {

namespace {

// The marker sits left of the content box: a bullet in the 16 pixels
// before it, a number text ending 10 pixels before it.
constexpr int kMarkerLeft = 16;
constexpr int kNumberGap = 10;
// A marker this far outside the clip rectangle is not painted.
constexpr int kMarkerReach = 50;
// An item outside any list is indented this much.
constexpr int kStrayItemIndent = 16;

constexpr std::array<const char*, 20> kRoman = {"i",  "ii",  "iii",  "iv", "v",  "vi",  "vii",
                                                "viii", "ix", "x",   "xi",   "xii", "xiii", "xiv",
                                                "xv", "xvi", "xvii", "xviii", "xix", "xx"};

BulletKind StyleOfType(char bulletChar) {
  switch (bulletChar) {
    case 'A': return BulletUpperAlpha;
    case 'I': return BulletUpperRoman;
    case 'a': return BulletLowerAlpha;
    case 'i': return BulletLowerRoman;
    default: return BulletDecimal;
  }
}

}  // namespace

std::u16string MarkerText(BulletKind style, int32_t number) {
  std::string t;
  // Letters and numerals exist only from 1 on: smaller numbers show in decimal.
  if (number >= 1) {
    switch (style) {
      case BulletLowerAlpha:
      case BulletUpperAlpha:
        t = static_cast<char>((style == BulletUpperAlpha ? 'A' : 'a') + std::min(number - 1, 25));
        break;
      case BulletLowerRoman:
      case BulletUpperRoman:
        t = kRoman[static_cast<size_t>(std::min(number, 20) - 1)];
        if (style == BulletUpperRoman)
          for (char& c : t) c = static_cast<char>(c - 'a' + 'A');
        break;
      default: break;
    }
  }
  if (t.empty()) t = std::to_string(number);
  t += '.';
  return std::u16string(t.begin(), t.end());
}

TBlockLI::TBlockLI(TSectionList* document, const TAttributeList* attributes, int level, int32_t number,
                   char bulletChar, bool plain, THtmlSymbol listKind, TCellBasic* parentCell, TProperties& props)
    : TBlock(document, attributes, parentCell, props, TBlockKind::ListItem) {
  switch (listKind) {
    case syOl:
      ListKind = kListOrdered;
      MarkerStyle = StyleOfType(bulletChar);
      break;
    case syUl:
    case syDir:
    case syMenu: {
      ListKind = kListBulleted;
      static constexpr BulletKind kByLevel[3] = {BulletSquare, BulletDisc, BulletCircle};
      MarkerStyle = plain ? BulletNone : kByLevel[((level % 3) + 3) % 3];
      break;
    }
    case syDl: ListKind = kListDefinition; break;
    default: {
      ListKind = kListNone;
      MarkerStyle = BulletDisc;
      PropValue& left = BoxSource[piMarginLeft];
      if (left.IsInteger(LengthUnset) || left.IsInteger(0)) left = int32_t{kStrayItemIndent};
      break;
    }
  }
  ItemNumber = number;
  // A style sheet's list-style-type wins over the markup.
  if (const BulletKind styled = props.BulletCode(); styled != BulletBlank) MarkerStyle = styled;
  MarkerFont = std::make_unique<TMyFont>(props.MakeFont());
  if (std::string url = props.ListImageUrl(); !url.empty())
    MarkerImage = std::make_unique<TImageObj>(document, std::move(url));
}

TBlockLI::TBlockLI(TSectionList* document, TCellBasic* parentCell)
    : TBlock(document, parentCell, TBlockKind::ListItem) {}

TBlockLI::~TBlockLI() = default;

void TBlockLI::CollectOwnParts(TOwnedObjects& out) const {
  TBlock::CollectOwnParts(out);
  if (MarkerImage) out.insert(MarkerImage.get());
}

std::unique_ptr<TSectionBase> TBlockLI::CreateClone(TSectionList* document) const {
  // The copy belongs to another document: no cell of this one is its parent.
  auto c = std::unique_ptr<TBlockLI>(new TBlockLI(document, nullptr));
  CopyInto(*c);
  c->ListKind = ListKind;
  c->ItemNumber = ItemNumber;
  c->MarkerStyle = MarkerStyle;
  if (MarkerFont) c->MarkerFont = std::make_unique<TMyFont>(*MarkerFont);
  if (MarkerImage) c->MarkerImage = TImageObj::CreateClone(document, *MarkerImage);
  return c;
}

int TBlockLI::LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents,
                         int parentHeight, int availHeight, int availWidth, int reserved1, int reserved2, int y) {
  if (MarkerImage && MarkerImage->FetchImage() == TPictureState::Failed) MarkerImage.reset();
  FirstLineY = 0;
  if (!Document)
    return TBlock::LayoutPass(canvas, x, index, maxWidth, indents, parentHeight, availHeight, availWidth,
                              reserved1, reserved2, y);
  // The first text section or table inside writes its first baseline here.
  Document->FirstBaselineRequest = &FirstLineY;
  TFinally done([this] { Document->FirstBaselineRequest = nullptr; });
  return TBlock::LayoutPass(canvas, x, index, maxWidth, indents, parentHeight, availHeight, availWidth, reserved1,
                            reserved2, y);
}

int TBlockLI::PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x,
                           int xRef, int yRef) {
  const int answer = TBlock::PaintSection(canvas, clipRect, indents, x, xRef, yRef);
  // A hidden item hides its marker with its text.
  if (!Document || DisplayNone || Visibility == VisHidden || FirstLineY <= 0) return answer;
  // The marker goes where the block painted its content: positioned
  // blocks paint away from x.
  int64_t left = x;
  if (Positioning == PlaceRelative)
    left += PosLeft;
  else if (Positioning == PlaceAbsolute)
    left = int64_t{xRef} + PosLeft;
  left += ContentOffset;
  const int64_t e = int64_t{FirstLineY} - Document->ScrollTop;
  if (e < int64_t{clipRect.Top} - kMarkerReach || e > int64_t{clipRect.Bottom} + kMarkerReach) return answer;
  // On a printer page the marker goes with its line: not above the page
  // and not when the line was left for the next page.
  if (Document->IsPrinting && (e < clipRect.Top || FirstLineY > Document->PageLimitY)) return answer;
  PaintMarker(canvas, plat::ClampToInt(left), static_cast<int>(e));
  return answer;
}

void TBlockLI::PaintMarker(plat::TCanvas& canvas, int x, int e) {
  // The content box may lie at the end of the coordinate range: the
  // marker's corners are worked out in 64 bits and clamped.
  auto atX = [x](int dx) { return plat::ClampToInt(int64_t{x} + dx); };
  auto atE = [e](int de) { return plat::ClampToInt(int64_t{e} + de); };
  if (MarkerImage && MarkerImage->PictureState() == TPictureState::Ready && Document->ImagesEnabled) {
    int h = MarkerImage->PictureHeight;
    if (h <= 0) h = MarkerImage->Pixels().Height();
    MarkerImage->DrawPicture(canvas, atX(-kMarkerLeft), plat::ClampToInt(int64_t{e} - h), MarkerImage->Mask,
                             MarkerImage->Picture);
    return;
  }
  if (ListKind == kListDefinition) return;
  plat::TCanvasStateSaver saved(canvas);
  const plat::TColor color = MarkerFont ? MarkerFont->Color : plat::clBlack;
  canvas.Pen() = plat::TPen{};
  canvas.Pen().Color = color;
  switch (MarkerStyle) {
    case BulletCircle:
      canvas.Brush().Style = plat::TBrushStyle::bsClear;
      canvas.Ellipse(atX(-16), atE(-7), atX(-9), e);
      break;
    case BulletDisc:
      canvas.Brush() = plat::TBrush{color, plat::TBrushStyle::bsSolid};
      canvas.Ellipse(atX(-15), atE(-6), atX(-10), atE(-1));
      break;
    case BulletSquare:
      canvas.Brush() = plat::TBrush{color, plat::TBrushStyle::bsSolid};
      canvas.Rectangle(atX(-15), atE(-6), atX(-10), atE(-1));
      break;
    case BulletDecimal:
    case BulletLowerAlpha:
    case BulletUpperAlpha:
    case BulletLowerRoman:
    case BulletUpperRoman: {
      const std::u16string t = MarkerText(MarkerStyle, ItemNumber);
      if (MarkerFont) MarkerFont->ApplyToCanvas(canvas);
      canvas.SetTextColor(color);
      canvas.SetBkMode(plat::TRANSPARENT);
      canvas.SetTextAlign(plat::TA_BASELINE);
      const int w = TextWidth(canvas, t);
      canvas.TextOut(plat::ClampToInt(int64_t{x} - kNumberGap - w), e, t);
      break;
    }
    default: break;  // blank, none
  }
}

}  // namespace html
