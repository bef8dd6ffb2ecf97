// Preformatted lines: finishing without collapsing blanks, the width of
// the whole line, and layout without wrapping.
#include "layout/preformatted.h"

#include <algorithm>

#include "layout/indent_manager.h"
#include "layout/section_list.h"
#include "platform/numeric.h"
#include "styles/element_fonts.h"
#include "styles/font_metrics.h"
#include "support/scope_guard.h"

namespace html {

namespace {

// The float manager's width while a line that never wraps is laid out.
constexpr int32_t kUnwrappedWidth = 32000;
// The narrowest a long preformatted line asks its column to be.
constexpr int kMaxPreMinWidth = 6000;

}  // namespace

TPreFormated::TPreFormated(TSectionList* document, bool applyIndent, const TUrlTarget* linkTarget,
                           TProperties& props, const TAttributeList* attributes)
    : TSection(document, applyIndent, linkTarget, props, attributes) {
  Preformatted = true;
}

TPreFormated::TPreFormated(TSectionList* document) : TSection(document) { Preformatted = true; }

void TPreFormated::FinishSection(int32_t sourceIndex) {
  if (Finished) return;
  Finished = true;
  PendingSources.resize(SectionText.size(), sourceIndex);
  // A blank after the text gives the line its break opportunity; an empty
  // line stays empty (it keeps its height in layout).
  if (!SectionText.empty()) {
    const int oldEnd = Length();
    const int32_t after = PendingSources.empty() ? sourceIndex : PendingSources.back() + 1;
    SectionText.push_back(u' ');
    BreakFlags.push_back(kBreakYes);
    PendingSources.push_back(after);
    // A run opened at the very end (with no character) must not take the blank.
    if (Fonts.Count() > 1 && Fonts.Last()->Pos == oldEnd) Fonts.Last()->Pos = oldEnd + 1;
  }
  FreezeSection();
}

std::unique_ptr<TSectionBase> TPreFormated::CreateClone(TSectionList* document) const {
  // The copy is a preformatted line too, so that it keeps its empty lines
  // and its width in the copy's layout.
  auto c = std::unique_ptr<TPreFormated>(new TPreFormated(document));
  CopyInto(*c, document);
  return c;
}

int TPreFormated::EmptyLineHeight() const {
  if (const TFontObj* run = Fonts[0]) return run->FontHeight;
  TMyFont font;
  TDocumentDefaults defaults;
  const TDocumentDefaults& d = Document ? Document->Defaults : defaults;
  font.Name = d.FontName;
  font.Height = FontHeightPixels(d.FontSize);
  const plat::TTextMetric tm = RealiseMetrics(font);
  return tm.tmHeight + tm.tmExternalLeading;
}

void TPreFormated::WidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth) {
  if (BreakWord) {
    TSection::WidthRange(canvas, minWidth, maxWidth);
    return;
  }
  minWidth = maxWidth = 0;
  if (Length() == 0) return;
  if (fullWidth_ == 0) fullWidth_ = MeasureChars(canvas, 0, true, Length());
  maxWidth = fullWidth_;
  minWidth = std::min(kMaxPreMinWidth, maxWidth);
}

int TPreFormated::LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents,
                             int parentHeight, int availHeight, int availWidth, int reserved1, int reserved2, int y) {
  if (Length() == 0) {
    // An empty line of the text keeps one line of height.
    TopY = DrawTop = ContentTop = y;
    StartIndex = index;
    Lines.clear();
    NaturalHeight = SectionHeight = EmptyLineHeight();
    maxWidth = 0;
    ContentBottom = DrawBottom = plat::ClampToInt(int64_t{y} + NaturalHeight);
    return NaturalHeight;
  }
  if (BreakWord)
    return TSection::LayoutPass(canvas, x, index, maxWidth, indents, parentHeight, availHeight, availWidth,
                                reserved1, reserved2, y);
  int answer = 0;
  if (indents) {
    const int32_t savedWidth = indents->Width;
    indents->Width = kUnwrappedWidth;
    TFinally restore([indents, savedWidth] { indents->Width = savedWidth; });
    answer = TSection::LayoutPass(canvas, x, index, maxWidth, indents, parentHeight, availHeight, availWidth,
                                  reserved1, reserved2, y);
  } else {
    answer = TSection::LayoutPass(canvas, x, index, maxWidth, indents, parentHeight, availHeight, availWidth,
                                  reserved1, reserved2, y);
  }
  int minWidth = 0;
  WidthRange(canvas, minWidth, maxWidth);
  return answer;
}

}  // namespace html
