/*
 * Holds the property table (CSS name and what a child takes) and builds element style sets from
 * it. A new set is derived from its parent through TDerivation, then rules and the inline style
 * are merged with ApplyRule, and presentational attributes with SetIfNotStyled.
 * StoreDeclarationValue parses one declaration's text into the stored form of its property. When a
 * set carries link fonts, changes to font properties are mirrored into each link font entry. Sets
 * are allocated from a pool and numbered by a global serial counter.
 */
#include "styles/properties.h"

#include <algorithm>

#include "styles/charsets.h"
#include "styles/colors.h"
#include "styles/lengths.h"
#include "styles/prop_stack.h"
#include "styles/style_list.h"
#include "support/storage_pool.h"
#include "support/text_util.h"

namespace html {

namespace {

// What a child takes of a property when its parent is an ordinary element.
enum class TChildRule : uint8_t { Inherit, Unset, Empty };

// Rows are read by the pi index constants, so the table's order must match them.
struct TPropertyDef {
  const char* name;
  TChildRule child;
};

constexpr TChildRule I = TChildRule::Inherit, U = TChildRule::Unset, E = TChildRule::Empty;

constexpr TPropertyDef kProperties[kPropCount] = {
    {"font-family", I},
    {"font-size", I},
    {"font-style", I},
    {"font-weight", I},
    {"text-align", I},
    {"text-decoration", I},
    {"letter-spacing", I},
    {"border-style", E},
    {"color", I},
    {"background-color", E},
    {"border-color", E},
    {"margin-top", U},
    {"margin-right", U},
    {"margin-bottom", U},
    {"margin-left", U},
    {"padding-top", U},
    {"padding-right", U},
    {"padding-bottom", U},
    {"padding-left", U},
    {"border-top-width", U},
    {"border-right-width", U},
    {"border-bottom-width", U},
    {"border-left-width", U},
    {"border-top-color", U},
    {"border-right-color", U},
    {"border-bottom-color", U},
    {"border-left-color", U},
    {"border-top-style", U},
    {"border-right-style", U},
    {"border-bottom-style", U},
    {"border-left-style", U},
    {"width", U},
    {"height", U},
    {"top", U},
    {"bottom", U},
    {"right", U},
    {"left", U},
    {"visibility", I},
    {"line-height", I},
    {"background-image", E},
    {"background-position", E},
    {"background-repeat", E},
    {"background-attachment", E},
    {"vertical-align", I},
    {"position", E},
    {"z-index", I},
    {"list-style-type", I},
    {"list-style-image", I},
    {"float", E},
    {"clear", E},
    {"text-indent", I},
    {"page-break-before", E},
    {"page-break-after", E},
    {"page-break-inside", E},
    {"text-transform", I},
    {"word-wrap", I},
    {"font-variant", I},
    {"border-collapse", E},
    {"overflow", E},
    {"display", E},
};

uint32_t gSerialCounter = 0;

// Masks off the top bit so serials stay non-negative; after 2^31 sets the numbering wraps back to
// 0.
int32_t NextSerial() { return static_cast<int32_t>(gSerialCounter++ & 0x7FFFFFFFu); }

// The properties whose changes are mirrored into link fonts; others, font-variant included, leave
// them alone.
bool IsFontProperty(int i) {
  return i == piFontFamily || i == piFontSize || i == piFontStyle || i == piFontWeight ||
         i == piTextDecoration || i == piLetterSpacing || i == piColor || i == piBackgroundColor;
}

bool IsRowGroup(std::string_view tag) { return tag == "thead" || tag == "tbody" || tag == "tfoot"; }

// Both are needed: the flag is copied from a parent on its own and need not come with an array.
bool HasLinkFontsOf(const TProperties& p) { return p.HasLinkFonts && p.LinkFonts; }

// How a child takes its values from `parent`, worked out once per set
// rather than once per property.
struct TDerivation {
  // The tag tests run once here rather than per property; span and row-group tests look at the
  // parent's tag, the table test at the child's.
  TDerivation(const TProperties& parent, std::string_view tagName)
      : parent(parent), span(parent.TagName == "span"), rowGroup(IsRowGroup(parent.TagName)), table(tagName == "table") {}
  const TProperties& parent;
  bool span, rowGroup, table;

  // The value a child element takes for property i, and whether it counts
  // as styled (a row group hands its values on as styled).
  PropValue ValueOf(int i, bool& styled) const {
    styled = false;
    // Under a span every value passes unchanged, box lengths and backgrounds included, except
    // border-style, which falls through to the table rule and ends empty.
    if (span && i != piBorderStyle) return parent.Values[i];
    if (rowGroup) {
      // A row group (thead, tbody, tfoot) hands on values together with their styled flags, so a
      // cell keeps what its row group was styled with.
      styled = parent.StyledFlags[i];
      return parent.Values[i];
    }
    // A table resets word-wrap instead of inheriting it.
    if (i == piWordWrap && table) return PropValue("normal");
    switch (kProperties[i].child) {
      case TChildRule::Inherit:
        return parent.Values[i];
      case TChildRule::Unset:
        // Box properties start unset rather than copied, so a child never repeats its parent's
        // margin, padding, border or size.
        return PropValue(LengthUnset);
      case TChildRule::Empty:
        break;
    }
    return {};
  }
};

}  // namespace

std::string_view PropertyName(int index) {
  if (index < 0 || index >= kPropCount) return {};
  return kProperties[index].name;
}

std::optional<int> FindPropertyIndex(std::string_view name) {
  // A linear scan with an exact, case-sensitive match.
  for (int i = 0; i < kPropCount; ++i)
    if (name == kProperties[i].name) return i;
  return std::nullopt;
}

bool InheritedByChildren(int index) {
  return index >= 0 && index < kPropCount && kProperties[index].child == TChildRule::Inherit;
}

// Lower-cased first, so "Center" gives AlignMiddle; unknown words give AlignNone.
AlignKind AlignCodeOf(std::string_view text) {
  std::string t = LowerCase(text);
  if (t == "top") return AlignTop;
  if (t == "middle" || t == "absmiddle" || t == "center") return AlignMiddle;
  if (t == "left") return AlignLeft;
  if (t == "right") return AlignRight;
  if (t == "bottom") return AlignBottom;
  if (t == "baseline") return AlignBaseline;
  if (t == "justify") return AlignJustify;
  return AlignNone;
}

BorderKind BorderCodeOf(std::string_view text) {
  static constexpr std::pair<const char*, BorderKind> kNames[] = {
      {"none", BorderNone},     {"solid", BorderSolid},   {"inset", BorderInset},
      {"outset", BorderOutset}, {"groove", BorderGroove}, {"ridge", BorderRidge},
      {"dashed", BorderDashed}, {"dotted", BorderDotted}, {"double", BorderDouble},
  };
  // Exact match only: "Solid" gives BorderNone, the same as an unknown name.
  for (const auto& [name, kind] : kNames)
    if (text == name) return kind;
  return BorderNone;
}

// For 'url("a.png") no-repeat', rest becomes '"a.png"' once cut at the first ")", then 'a.png'
// once unquoted; without a ")" the rest runs to the end.
std::string UrlOf(const PropValue& value) {
  if (!value.IsText()) return {};
  const std::string& t = value.Text();
  size_t at = t.find("url(");
  if (at == std::string::npos) return {};
  std::string rest = t.substr(at + 4);
  if (size_t close = rest.find(')'); close != std::string::npos) rest.erase(close);
  if (rest.size() > 2 && (rest.front() == '"' || rest.front() == '\'')) {
    rest.pop_back();
    rest.erase(0, 1);
  }
  return rest;
}

namespace {
// The tag type gives these sets a pool of their own, with blocks of sizeof(TProperties).
struct TSetPoolTag;
using TSetPool = TStoragePool<TSetPoolTag, sizeof(TProperties), 128>;
}  // namespace

void* TProperties::operator new(std::size_t size) { return TSetPool::Allocate(size); }

void TProperties::operator delete(void* p, std::size_t size) noexcept { TSetPool::Release(p, size); }

// Only element sets get z-index 0; a rule set leaves it empty, so applying the rule never
// overrides it, and its LengthUnset box lengths are skipped by ApplyRule.
TProperties::TProperties(TPropSetKind kind) : Serial(NextSerial()) {
  for (int i = piMarginTop; i <= piLeft; ++i) Values[i] = LengthUnset;
  if (kind == TPropSetKind::Element) Values[piZIndex] = int32_t{0};
}

TProperties::~TProperties() = default;

void TProperties::DeriveFrom(const TProperties& parent, std::string_view tagName) {
  const TDerivation derive(parent, tagName);
  for (int i = 0; i < kPropCount; ++i) {
    bool styled = false;
    // Assignment replaces whatever the set held, while styled flags are only turned on here, so
    // they must start false on a fresh set.
    Values[i] = derive.ValueOf(i, styled);
    if (styled) StyledFlags[i] = true;
  }
  DefaultFontName = parent.DefaultFontName;
  TextBackColor = parent.TextBackColor;
  Charset = parent.Charset;
  CodePage = parent.CodePage;
  Title = parent.Title;
  HasLinkFonts = parent.HasLinkFonts;
  if (HasLinkFontsOf(parent)) {
    // Copied by value into an array that is reused when present, so later rules on the child
    // change only its own entries.
    if (!LinkFonts) LinkFonts = std::make_unique<TFontInfoArray>();
    *LinkFonts = *parent.LinkFonts;
  }
  EmPixels = parent.EmPixels;
  // The ex size is half the em by integer division: 16 gives 8, 15 gives 7.
  ExPixels = EmPixels / 2;
}

void TProperties::RefreshFromParent(const TProperties& parent, const TStyleList& styles, TPropStack& stack,
                                    int stackIndex) {
  // Unstyled values are re-derived rather than copied outright, so that a
  // block's margins, borders and backgrounds do not land on an inline
  // element that happened to be open inside it.
  const TDerivation derive(parent, TagName);
  for (int i = 0; i < kPropCount; ++i) {
    // Styled values stay; only values taken from the old parent are replaced.
    if (StyledFlags[i]) continue;
    bool styled = false;
    Values[i] = derive.ValueOf(i, styled);
    if (styled) StyledFlags[i] = true;
  }
  if (!StyledFlags[piBackgroundColor]) TextBackColor = parent.TextBackColor;
  // Dropped so MakeFont builds the font again from the new values.
  CachedFont.reset();
  // Only sets already holding link fonts are touched: the parent's are copied when it has them;
  // otherwise a non-link element loses them and a link anchor computes its own from the style
  // list.
  if (LinkFonts) {
    if (HasLinkFontsOf(parent)) {
      *LinkFonts = *parent.LinkFonts;
      HasLinkFonts = true;
    } else if (PseudoText != "link") {
      LinkFonts.reset();
      HasLinkFonts = false;
    } else {
      ComputeLinkFonts(styles, stack, stackIndex);
    }
  }
}

// Values only: styled flags, fonts and document facts are left as they were.
void TProperties::CopyValues(const TProperties& other) { Values = other.Values; }

void TProperties::InitFromDefaults(const TProperties& defaultRule) {
  // Styled flags stay false, so presentational attributes can still override every default value
  // through SetIfNotStyled.
  CopyValues(defaultRule);
  SetCharsetCode(defaultRule.Charset);
  DefaultFontName = defaultRule.DefaultFontName;
  TagName = "default";
}

void TProperties::ApplyRule(const TProperties& rule) {
  for (int i = 0; i < kPropCount; ++i) {
    const PropValue& v = rule.Values[i];
    // Empty means the rule did not declare the property.
    if (v.IsEmpty()) continue;
    if (i >= piMarginTop && i <= piLeft) {
      // An unset box length in a rule never erases a value.
      if (!(v.IsText() || (v.IsInteger() && v.AsInteger() != LengthUnset))) continue;
      Values[i] = v;
      StyledFlags[i] = true;
    } else {
      Values[i] = v;
      StyledFlags[i] = true;
      // A font property also updates every link font entry, so a later rule changes the anchor's
      // link states too.
      if (IsFontProperty(i) && HasLinkFontsOf(*this)) UpdateLinkFonts(i, v);
    }
  }
}

void TProperties::UpdateLinkFonts(int index, const PropValue& v) {
  // The text form lets numbers go through the same word tests: an integer weight 700 becomes
  // "700".
  const std::string text = v.TextForm();
  for (ThtFontInfo& f : *LinkFonts) {
    switch (index) {
      case piFontFamily:
        // A list with no installed family leaves the face unchanged.
        if (auto face = FirstInstalledFamily(text)) f.FaceName = *face;
        break;
      case piFontSize:
        // A number here is already a size in points.
        f.SizePt = v.IsNumber() ? v.AsReal() : FontSizePoints(TrimView(text), f.SizePt);
        break;
      case piFontStyle:
        if (text == "italic" || text == "oblique")
          f.Styles.Italic = true;
        else if (text == "normal")
          f.Styles.Italic = false;
        break;
      case piFontWeight:
        // Substring tests, so "bolder" also sets bold; a number of 600 or more sets bold, while
        // "400" leaves the weight as it was.
        if (Contains(text, "bold"))
          f.Styles.Bold = true;
        else if (Contains(text, "normal"))
          f.Styles.Bold = false;
        else if (auto n = ParseInteger(text); n && *n >= 600)
          f.Styles.Bold = true;
        break;
      case piTextDecoration:
        // Each of underline and line-through adds its style; only "none" clears both, and other
        // words change nothing.
        if (text == "underline")
          f.Styles.Underline = true;
        else if (text == "line-through")
          f.Styles.StrikeOut = true;
        else if (text == "none")
          f.Styles.Underline = f.Styles.StrikeOut = false;
        break;
      case piLetterSpacing:
        if (!v.IsText("inherit")) f.LetterSpacing = v;
        break;
      case piColor:
        if (v.IsInteger()) f.TextColor = v.AsInteger();  // "inherit" keeps the colour
        break;
      case piBackgroundColor:
        f.BackColor = v.AsInteger();
        break;
      default:
        break;
    }
  }
}

void TProperties::SetIfNotStyled(int index, const PropValue& value) {
  // Out-of-range indices and properties already styled are ignored; a taken value is marked
  // styled, so a second attribute for the same property is ignored too.
  if (index < 0 || index >= kPropCount || StyledFlags[index]) return;
  Values[index] = value;
  StyledFlags[index] = true;
  if (!HasLinkFontsOf(*this)) return;
  for (ThtFontInfo& f : *LinkFonts) {
    if (index == piFontFamily) {
      // The same face choice as the element's own font, never an empty face.
      f.FaceName = FirstInstalledFamily(value.TextForm()).value_or(DefaultFontName);
    } else if (index == piFontSize) {
      // A non-text value is taken as points directly.
      f.SizePt = value.IsText() ? FontSizePoints(TrimView(value.Text()), f.SizePt) : value.AsReal();
    } else if (index == piColor) {
      f.TextColor = value.AsInteger();
    }
  }
}

void StoreDeclarationValue(TProperties& set, int index, std::string_view text, TDeclarationTarget target) {
  // An out-of-range index stores nothing.
  if (index < 0 || index >= kPropCount) return;
  auto& v = set.Values;
  if (text == "inherit" && InheritedByChildren(index) && index != piVisibility && index != piFontVariant) {
    // Kept as a marker: ResolveStyle gives the element what it inherited,
    // also over a less specific rule that set the property. (Visibility and
    // font-variant store no word they do not know.)
    v[index] = text;
    return;
  }
  switch (index) {
    case piBorderStyle:
      // The shorthand writes the same text to all four sides: "dashed" sets top, right, bottom and
      // left to "dashed".
      v[piBorderStyle] = text;
      for (int i = piBorderTopStyle; i <= piBorderLeftStyle; ++i) v[i] = text;
      break;
    case piColor:
      // An unreadable colour becomes 0 in a STYLE attribute and is dropped in a sheet rule,
      // leaving any earlier value.
      if (auto c = ParseColor(text, false))
        v[index] = int32_t{*c};
      else if (target == TDeclarationTarget::InlineStyle)
        v[index] = int32_t{0};
      break;
    case piBackgroundColor:
      // An unreadable background colour is stored as NoColor rather than dropped.
      v[index] = int32_t{ParseColor(text, false).value_or(NoColor)};
      break;
    case piBorderColor:
      // Nothing is written unless the colour parses, so a bad value leaves all five entries as
      // they were.
      if (auto c = ParseColor(text, false)) {
        v[piBorderColor] = int32_t{*c};
        for (int i = piBorderTopColor; i <= piBorderLeftColor; ++i) v[i] = int32_t{*c};
      }
      break;
    case piBorderTopColor:
    case piBorderRightColor:
    case piBorderBottomColor:
    case piBorderLeftColor:
      if (auto c = ParseColor(text, false)) v[index] = int32_t{*c};
      break;
    case piBorderTopStyle:
    case piBorderRightStyle:
    case piBorderBottomStyle:
    case piBorderLeftStyle:
      v[index] = text;
      // A side style other than "none" also becomes the general border style, so the last such
      // side declared wins.
      if (text != "none") v[piBorderStyle] = text;
      break;
    case piVisibility:
      if (text == "visible")
        v[index] = uint8_t{VisVisible};
      else if (text == "hidden")
        v[index] = uint8_t{VisHidden};
      break;
    case piTextTransform:
      // Any other word, "capitalize" included, stores TransformNone.
      v[index] = uint8_t{text == "uppercase"   ? TransformUpper
                         : text == "lowercase" ? TransformLower
                                               : TransformNone};
      break;
    case piWordWrap:
      // Only "break-word" survives; every other text is stored as "normal".
      v[index] = text == "break-word" ? "break-word" : "normal";
      break;
    case piFontVariant:
      if (text == "small-caps" || text == "normal") v[index] = text;
      break;
    default:
      // Other properties keep the text as written.
      v[index] = text;
      break;
  }
}

void TProperties::StoreDeclaration(int index, std::string_view text) {
  // An unreadable colour here is stored as 0, as for a STYLE attribute.
  StoreDeclarationValue(*this, index, text, TDeclarationTarget::InlineStyle);
}

void TProperties::StoreDeclarationByName(std::string_view name, std::string_view text) {
  // An unknown name is ignored.
  if (auto i = FindPropertyIndex(name)) StoreDeclaration(*i, text);
}

void TProperties::UseUtf8() {
  CodePage = kUtf8CodePage;
  Charset = 0;
}

void TProperties::TakeTextBackground() {
  const PropValue& bg = Values[piBackgroundColor];
  // Only an integer colour styled for this element is taken; a value passed down without a styled
  // flag leaves TextBackColor as derived.
  if (bg.IsInteger() && StyledFlags[piBackgroundColor]) TextBackColor = bg.AsInteger();
}

}  // namespace html
