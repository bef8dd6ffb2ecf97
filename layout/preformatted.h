#pragma once
// One source line of preformatted text: a text section that never wraps
// and never collapses its blanks; an empty line keeps one line of height.
#include "layout/text_section.h"

namespace html {

class TPreFormated : public TSection {
 public:
  TPreFormated(TSectionList* document, bool applyIndent, const TUrlTarget* linkTarget, TProperties& props,
               const TAttributeList* attributes);

  void FinishSection(int32_t sourceIndex) override;
  std::unique_ptr<TSectionBase> CreateClone(TSectionList* document) const override;
  void WidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth) override;
  int LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents, int parentHeight,
                 int availHeight, int availWidth, int reserved1, int reserved2, int y) override;

  // The height of an empty line: its first font run's, or the document's
  // default font's when it has no run.
  int EmptyLineHeight() const;

 private:
  explicit TPreFormated(TSectionList* document);  // for clones
  // Width of the whole text on one line; 0 until measured (the text does
  // not change once finished).
  int fullWidth_ = 0;
};

}  // namespace html
