// Horizontal rules: reading the rule's attributes, its width and
// alignment in its block, and painting it engraved or as a bar.
#include "layout/rules.h"

#include <algorithm>
#include <string>

#include "layout/indent_manager.h"
#include "layout/section_list.h"
#include "platform/numeric.h"
#include "styles/colors.h"
#include "styles/properties.h"
#include "support/attributes.h"
#include "support/sel_text.h"
#include "support/text_util.h"

namespace html {

using plat::ClampToInt;

namespace {

// SIZE outside this range is ignored.
constexpr int kMinRuleSize = 1;
// SIZE replaces the default thickness of 2 only from 1 through 20: SIZE=5 gives 5, while SIZE=0 or
// SIZE=21 leaves 2.
constexpr int kMaxRuleSize = 20;
// A rule without a width is never narrower than this.
constexpr int kMinRuleWidth = 15;
// The light-edge colour of an engraved rule when printing or on a pure white background; any other
// background uses clBtnHighlight.
constexpr plat::TColor kLightOnWhite = plat::clSilver;

// Maps a style's text-align text to a rule alignment by exact match, so only lowercase "left",
// "right" and "center" count; any other text keeps `otherwise`.
uint8_t AlignOfText(const std::string& text, uint8_t otherwise) {
  if (text == "left") return kRuleLeft;
  if (text == "right") return kRuleRight;
  if (text == "center") return kRuleCenter;
  return otherwise;
}

}  // namespace

// ---------------------------------------------------------------- the rule

THorzLine::THorzLine(TSectionList* document, TProperties& props, const TAttributeList* attributes)
    : TSectionBase(document) {
  // Without attributes only the properties below decide colour, alignment and height.
  if (attributes) {
    for (const auto& a : *attributes) {
      switch (a->AttrSymbol) {
        case syAlign: {
          const std::string v = LowerCase(a->StrValue);
          // The value is lowercased first; only left and right change the alignment, so any other
          // value, "center" included, keeps the default centre.
          if (v == "left") RuleAlign = kRuleLeft;
          else if (v == "right") RuleAlign = kRuleRight;
          break;
        }
        case syWidth:
          // A width of zero or less is ignored. The "%" in the text decides the unit: WIDTH=300
          // sets 300 pixels, WIDTH="50%" sets the text "50%".
          if (a->NumValue <= 0) break;
          if (!Contains(a->StrValue, "%"))
            props.SetIfNotStyled(piWidth, PropValue(int32_t{a->NumValue}));
          else if (a->NumValue <= 100)  // a wider percentage is ignored
            props.SetIfNotStyled(piWidth, PropValue(std::to_string(a->NumValue) + "%"));
          break;
        case sySize:
          if (a->NumValue >= kMinRuleSize && a->NumValue <= kMaxRuleSize) Thickness = a->NumValue;
          break;
        case syColor:
          // A colour that parses goes into the properties only; RuleColor is taken from the
          // properties below, so a style colour and COLOR arrive the same way.
          if (auto c = ParseColor(a->StrValue, false)) props.SetIfNotStyled(piColor, PropValue(int32_t{*c}));
          break;
        case syNoShade: NoShade = true; break;
        default: break;
      }
    }
  }
  // The thickness (after SIZE) becomes the element's height unless a style set one; the block
  // later reads that height back into Thickness.
  props.SetIfNotStyled(piHeight, PropValue(int32_t{Thickness}));
  // Any colour here switches painting from the engraved line to a filled bar.
  if (const plat::TColor c = props.StyledTextColor(); c != plat::NoColor) RuleColor = c;
  // A styled text-align overrides ALIGN; unknown text keeps what ALIGN gave.
  if (const PropValue& align = props.Values[piTextAlign]; align.IsText() && props.StyledFlags[piTextAlign])
    RuleAlign = AlignOfText(align.Text(), RuleAlign);
}

// The layout results (RuleWidth, RuleLeft, layoutX_) are not copied; they stay 0 until the copy is
// laid out.
std::unique_ptr<TSectionBase> THorzLine::CreateClone(TSectionList* document) const {
  auto c = std::unique_ptr<THorzLine>(new THorzLine(document));
  c->NaturalHeight = NaturalHeight;
  c->ZOrder = ZOrder;
  c->Thickness = Thickness;
  c->RuleColor = RuleColor;
  c->RuleAlign = RuleAlign;
  c->NoShade = NoShade;
  return c;
}

void THorzLine::CopySelection(SelTextCount& collector) {
  // A rule adds only a CR LF pair to copied text.
  static const char16_t kLineEnd[] = {u'\r', u'\n'};
  collector.AddText(kLineEnd, 2);
}

int THorzLine::LayoutPass(plat::TCanvas&, int x, int& index, int& maxWidth, IndentManager* indents, int, int,
                          int availWidth, int, int, int y) {
  ContentTop = TopY = DrawTop = y;
  StartIndex = index;
  layoutX_ = x;
  // 64-bit so x + availWidth cannot overflow before the clamp. With x = 0, availWidth 600 and a
  // left float reaching 120 at y, the rule gets RuleLeft 120 and RuleWidth 480.
  int64_t left = x, right = int64_t{x} + availWidth;
  if (indents) {
    left = std::max<int64_t>(left, indents->LeftIndentAt(y));
    right = std::min<int64_t>(right, indents->RightSideAt(y));
  }
  RuleLeft = ClampToInt(left);
  // Floats may leave no room: the rule is then empty, never inverted.
  RuleWidth = ClampToInt(std::max<int64_t>(0, right - left));
  maxWidth = RuleWidth;
  NaturalHeight = SectionHeight = Thickness;
  ContentBottom = DrawBottom = ClampToInt(int64_t{y} + Thickness);
  return Thickness;
}

int THorzLine::PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager*, int x, int, int) {
  const int answer = ClampToInt(int64_t{ContentTop} + NaturalHeight);
  const bool printing = Document && Document->IsPrinting;
  // t is the rule's top in view coordinates, after scrolling.
  const int64_t t = int64_t{ContentTop} - (Document ? Document->ScrollTop : 0);
  if (t + NaturalHeight < clipRect.Top || t >= clipRect.Bottom) return answer;
  // While printing, a rule whose top is at or below PageLimitY belongs to a later page.
  if (printing && ContentTop >= Document->PageLimitY) return answer;
  if (RuleWidth <= 0 || Thickness <= 0) return answer;

  // The rule moves as far as x moved since layout: laid out at x 10 with RuleLeft 130 and painted
  // at x 50, its left end is 170.
  const int left = ClampToInt(int64_t{x} + RuleLeft - layoutX_);
  // right and bottom are inclusive pixels: width 480 from 170 ends at 649.
  const int right = ClampToInt(int64_t{left} + RuleWidth - 1);
  const int top = ClampToInt(t);
  const int bottom = ClampToInt(t + Thickness - 1);
  plat::TCanvasStateSaver saved(canvas);
  if (RuleColor == plat::NoColor) {
    // Engraved: dark top and left edges, light bottom and right edges.
    const bool solid = NoShade || (printing && canvas.GetDeviceCaps(plat::BITSPIXEL) == 1 &&
                                   canvas.GetDeviceCaps(plat::PLANES) == 1);
    // Printing always counts as light; on screen, light needs a background of pure white, or the
    // window colour while the system window colour is white.
    bool light = printing;
    if (Document && !light) {
      const auto bg = static_cast<uint32_t>(Document->Background);
      light = (plat::GetRValue(bg) == 255 && plat::GetGValue(bg) == 255 && plat::GetBValue(bg) == 255) ||
              (Document->Background == plat::clWindow && plat::GetSysColor(plat::COLOR_WINDOW) == 0xFFFFFF);
    }
    canvas.Pen() = plat::TPen{};
    canvas.Pen().Color = solid ? plat::clBlack : light ? kLightOnWhite : plat::clBtnHighlight;
    // One continuous pen path: right and bottom edges in the light colour, then left and top edges
    // in the shadow colour.
    canvas.MoveTo(right, top);
    canvas.LineTo(right, bottom);
    canvas.LineTo(left, bottom);
    canvas.Pen().Color = solid ? plat::clBlack : plat::clBtnShadow;
    canvas.LineTo(left, top);
    canvas.LineTo(right, top);
  } else {
    // FillRect's right and bottom are exclusive, hence right + 1 and t + Thickness; the colour
    // gets the palette-relative flag.
    canvas.FillRect({left, top, ClampToInt(int64_t{right} + 1), ClampToInt(t + Thickness)},
                    static_cast<plat::TColor>(static_cast<uint32_t>(RuleColor) | plat::kPaletteRelativeFlag));
  }
  // Tells the printing pass that this page has content.
  if (Document) Document->NothingPrintedYet = false;
  return answer;
}

// ---------------------------------------------------------------- the block

THRBlock::THRBlock(TSectionList* document, const TAttributeList* attributes, TCellBasic* parentCell,
                   TProperties& props)
    : TBlock(document, attributes, parentCell, props, TBlockKind::Rule) {}

THRBlock::THRBlock(TSectionList* document, TCellBasic* parentCell) : TBlock(document, parentCell, TBlockKind::Rule) {}

THRBlock::~THRBlock() = default;

namespace {

// The rule in a block's content (the content may have dropped it).
THorzLine* FindRule(const TBlockCell* content) {
  if (!content) return nullptr;
  for (int i = 0; i < content->Count(); ++i)
    if (auto* rule = dynamic_cast<THorzLine*>(content->Section(i))) return rule;
  return nullptr;
}

}  // namespace

// A null rule, or a block without content, is ignored. Rule is looked up after adding because the
// content may refuse the section.
void THRBlock::TakeRule(std::unique_ptr<THorzLine> rule) {
  if (!rule || !Content) return;
  RuleAlign = rule->RuleAlign;
  Content->AddSection(std::move(rule), 0);
  Rule = FindRule(Content.get());
}

std::unique_ptr<TSectionBase> THRBlock::CreateClone(TSectionList* document) const {
  // The copy belongs to another document: no cell of this one is its parent.
  auto c = std::unique_ptr<THRBlock>(new THRBlock(document, nullptr));
  // Rule is searched in the copy's own content so it never points into the source block.
  CopyInto(*c);
  c->RuleAlign = RuleAlign;
  c->Rule = FindRule(c->Content.get());
  return c;
}

int THRBlock::ComputeContentWidth(plat::TCanvas&, int availWidth, int, int) {
  // An absolutely placed rule is always left-aligned.
  if (Positioning == PlaceAbsolute) RuleAlign = kRuleLeft;
  for (int side : {piMarginLeft, piMarginRight})
    if (BoxValues[side] == LengthAuto) BoxValues[side] = 0;
  const int64_t h = int64_t{BoxValues[piMarginLeft]} + BoxValues[piPaddingLeft] + BoxValues[piBorderLeftWidth];
  const int64_t v = int64_t{BoxValues[piMarginRight]} + BoxValues[piPaddingRight] + BoxValues[piBorderRightWidth];
  const int64_t room = int64_t{availWidth} - h - v;
  int64_t width = BoxValues[piWidth];
  // Without a width the rule takes the room, at least 15; a given width is cut to the room.
  // availWidth 600 and 10 of margin, padding and border on each side leave room 580: no width
  // gives 580, 800 gives 580, 200 gives 200.
  width = width < 1 ? std::max<int64_t>(kMinRuleWidth, room) : std::min(width, room);
  width = std::max<int64_t>(0, width);  // no room at all: an empty rule, never a negative box
  BoxValues[piWidth] = ClampToInt(width);
  // Leftover space moves only the left margin: from the 200-wide example, a = 380, so centre adds
  // 190 and right adds 380.
  if (const int64_t a = int64_t{availWidth} - (width + h + v); RuleAlign != kRuleLeft && a > 0) {
    const int64_t shift = RuleAlign == kRuleCenter ? a / 2 : a;
    BoxValues[piMarginLeft] = ClampToInt(BoxValues[piMarginLeft] + shift);
  }
  // The block's height is the rule's thickness ("height" or SIZE); a
  // block without a height keeps the thickness the rule has.
  Rule = FindRule(Content.get());
  // A box height of at least 1 sets the thickness, except in a printing copy, which keeps the
  // thickness it was cloned with.
  if (Rule && Document && !Document->IsPrintCopy && BoxValues[piHeight] >= 1) Rule->Thickness = BoxValues[piHeight];
  return BoxValues[piWidth];
}

}  // namespace html
