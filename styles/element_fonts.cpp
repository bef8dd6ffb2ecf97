// The fonts of an element set: its own font, its character set, and the
// four fonts of a link.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "styles/element_fonts.h"

#include "platform/numeric.h"
#include "styles/charsets.h"
#include "styles/font_metrics.h"
#include "styles/lengths.h"
#include "styles/prop_stack.h"
#include "styles/properties.h"
#include "styles/style_list.h"
#include "support/text_util.h"

namespace html {

namespace {

// Font sizes and letter spacing beyond these come only from hostile documents.
constexpr double kMaxFontPoints = 1000.0;
constexpr int kMaxLetterSpacing = 1000;

}  // namespace

// With PixelsPerInch() at 96, 12 points gives 96 * 12 / 72 = 16, so the result is -16. A NaN size
// becomes 0.
int FontHeightPixels(double sizePt) {
  const double pt = std::isfinite(sizePt) ? std::clamp(sizePt, 0.0, kMaxFontPoints) : 0.0;
  return -plat::Round(PixelsPerInch() * pt / 72.0);
}

int LetterSpacingPixels(const PropValue& spacing, int emPixels) {
  int px = 0;
  if (spacing.IsInteger())
    px = spacing.AsInteger();
  else if (spacing.IsText() && spacing.Text() != "normal")
    px = LengthPixels(TrimView(spacing.Text()), emPixels, false, 0, emPixels, emPixels / 2);
  // An integer 5000 or a length that works out to 5000 pixels ends as 1000.
  return std::clamp(px, -kMaxLetterSpacing, kMaxLetterSpacing);
}

void StoreRealisedMetrics(TMyFont& font, const plat::TTextMetric& tm) {
  font.MetricHeight = tm.tmHeight;
  font.MetricDescent = tm.tmDescent;
  font.MetricExternalLeading = tm.tmExternalLeading;
  font.MetricMaxCharWidth = tm.tmMaxCharWidth;
  font.MetricAveCharWidth = tm.tmAveCharWidth;
  font.MetricCharset = tm.tmCharSet;
}

void TProperties::FillFontInfo(ThtFontInfo& info) const {
  // Reset first, so no field of an earlier fill survives.
  info = ThtFontInfo{};
  info.BackColor = TextBackColor;
  info.TextColor = Values[piColor].AsInteger();
  const std::string weight = Values[piFontWeight].TextForm();
  auto weightNumber = ParseInteger(weight);
  // "bold" and "bolder" match by substring. A number counts only from 600 up, so 600 is bold and
  // 500 is not.
  info.Styles.Bold = Contains(weight, "bold") || (weightNumber && *weightNumber > 599);
  const std::string& style = Values[piFontStyle].Text();
  info.Styles.Italic = style == "italic" || style == "oblique";
  const std::string& decoration = Values[piTextDecoration].Text();
  // Exact matches: a value naming both decorations sets neither.
  info.Styles.Underline = decoration == "underline";
  info.Styles.StrikeOut = decoration == "line-through";
  info.SizePt = Values[piFontSize].AsReal();
  info.CharsetCode = Charset;
  info.LetterSpacing = Values[piLetterSpacing];
  info.FaceName = FirstInstalledFamily(Values[piFontFamily].TextForm()).value_or(DefaultFontName);
}

// The font is built once and later calls return the cached copy. EmPixels and ExPixels are set
// only while building, so they stay as they were on every call after the first.
TMyFont TProperties::MakeFont() {
  if (!CachedFont) {
    ThtFontInfo info;
    FillFontInfo(info);
    TMyFont f;
    f.Name = info.FaceName;
    f.Height = FontHeightPixels(info.SizePt);
    f.Style = info.Styles;
    f.BackColor = info.BackColor;
    f.Color = info.TextColor;
    // Probe: a face whose only character set is the symbol set keeps it,
    // whatever the document asks for.
    const uint8_t requested = info.CharsetCode;
    // The first realisation uses the default set only to learn the face's own set. A second one
    // runs when the final set differs, so the stored metrics belong to the font as used.
    f.Charset = plat::DEFAULT_CHARSET;
    plat::TTextMetric tm = RealiseMetrics(f);
    f.Charset = tm.tmCharSet == plat::SYMBOL_CHARSET ? uint8_t{plat::SYMBOL_CHARSET} : requested;
    if (f.Charset != plat::DEFAULT_CHARSET) tm = RealiseMetrics(f);

    // For example, tmHeight 19 with internal leading 3 gives EmPixels 16 and ExPixels 8.
    EmPixels = tm.tmHeight - tm.tmInternalLeading;
    ExPixels = EmPixels / 2;
    StoreRealisedMetrics(f, tm);

    // This must follow the EmPixels assignment, because em lengths are measured against it.
    f.LetterSpacingPx = LetterSpacingPixels(Values[piLetterSpacing], EmPixels);
    CachedFont = std::move(f);
  }
  return *CachedFont;
}

void TProperties::SetCharsetCode(uint8_t code) {
  if (code == kLatin2Charset) {
    Charset = kLatin2FontCharset;
    CodePage = kLatin2CodePage;
    if (LinkFonts)
      for (ThtFontInfo& f : *LinkFonts) f.CharsetCode = kLatin2FontCharset;
    return;
  }
  // Any set other than Latin2 is probed with an empty face name, and the platform's answer is
  // kept. The one exception is the default set, which stays the default. CodePage keeps its old
  // value when CodePageOfCharset has none.
  plat::TFont probe;
  probe.Name.clear();
  probe.Charset = code;
  const plat::TTextMetric tm = RealiseMetrics(probe);
  Charset = code == plat::DEFAULT_CHARSET ? uint8_t{plat::DEFAULT_CHARSET} : tm.tmCharSet;
  if (LinkFonts)
    for (ThtFontInfo& f : *LinkFonts) f.CharsetCode = Charset;
  if (auto cp = CodePageOfCharset(tm.tmCharSet)) CodePage = *cp;
}

namespace {

// Removes the temporary sets it inserted, also when resolving throws.
class TTemporaryEntries {
 public:
  TTemporaryEntries(TPropStack& stack, int at) : stack_(stack), at_(at) {}
  // Deletes from the highest inserted index down, so each remaining index stays valid while
  // earlier entries are removed.
  ~TTemporaryEntries() {
    while (count_ > 0) stack_.DeleteAt(at_ + --count_);
  }
  TTemporaryEntries(const TTemporaryEntries&) = delete;
  TTemporaryEntries& operator=(const TTemporaryEntries&) = delete;

  // The stack takes ownership of the new set. The reference is valid until that entry is deleted.
  TProperties& Push(const TProperties& parent) {
    auto set = std::make_unique<TProperties>();
    set->DeriveFrom(parent, "");
    TProperties& ref = stack_.Insert(at_ + count_, std::move(set));
    ++count_;
    return ref;
  }
  void PopAll() {
    while (count_ > 0) stack_.DeleteAt(at_ + --count_);
  }

 private:
  TPropStack& stack_;
  int at_;
  int count_ = 0;
};

}  // namespace

// Throws std::logic_error unless this set is the stack entry at stackIndex. The four link states
// are filled in a fixed order, and the temporary sets are removed when the block ends, even if
// resolving throws.
void TProperties::ComputeLinkFonts(const TStyleList& styles, TPropStack& stack, int stackIndex) {
  if (stackIndex < 0 || stackIndex >= stack.Count() || &stack.Item(stackIndex) != this)
    throw std::logic_error("ComputeLinkFonts: the anchor's set is not at that stack index");
  if (!LinkFonts) LinkFonts = std::make_unique<TFontInfoArray>();
  // Rules for the link states see the anchor's own ancestors, not the anchor.
  const int ancestorTop = stackIndex - 1;
  auto resolve = [&](TProperties& set, std::string_view pseudo) {
    set.ResolveWithAncestors(styles, stack, ancestorTop, TagName, ClassText, IdText, InlineStyle, Title,
                             pseudo);
    set.TakeTextBackground();
  };

  TakeTextBackground();
  FillFontInfo((*LinkFonts)[LinkNormal]);
  {
    TTemporaryEntries temp(stack, stackIndex + 1);
    TProperties& visited = temp.Push(*this);
    resolve(visited, "visited");
    visited.FillFontInfo((*LinkFonts)[LinkVisited]);
    // Visited-hover derives from the resolved visited set, so hover rules are layered over the
    // visited ones.
    TProperties& visitedHover = temp.Push(visited);
    resolve(visitedHover, "hover");
    visitedHover.FillFontInfo((*LinkFonts)[LinkVisitedHover]);
    // Clears both entries, so hover derives from the anchor itself and reuses the slot at
    // stackIndex + 1.
    temp.PopAll();
    TProperties& hover = temp.Push(*this);
    resolve(hover, "hover");
    hover.FillFontInfo((*LinkFonts)[LinkHover]);
  }
}

}  // namespace html
