#pragma once
// A section that paints real ink: each of its document rows in a colour of
// its own, across a stretch of columns, only within the clip rectangle it
// is given. Rows of a picture can so be told apart and traced back to the
// document row they show. It counts its layouts and records its clips.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "layout/section_base.h"
#include "layout/section_list.h"
#include "platform/canvas.h"
#include "platform/color.h"

namespace folio_test {

// The ink of document row `row`: blue between 0x40 and 0x7F, so that it is
// never a background colour of the tests.
inline plat::TColor InkColor(int64_t row) {
  return plat::RGB(static_cast<uint8_t>(row & 0xFF), static_cast<uint8_t>((row >> 8) & 0xFF),
                   static_cast<uint8_t>(0x40 + ((row >> 16) & 0x3F)));
}
inline uint32_t InkPixel(int64_t row) { return plat::ColorToRGB(InkColor(row)); }

// What an ink section saw: its layouts (with the visible height each was
// given) and the clip rectangles it was painted with.
struct TInkLog {
  int layouts = 0;
  std::vector<int> visibleHeights;
  std::vector<plat::TRect> clips;
};

class TInkSection : public html::TSectionBase {
 public:
  // Columns [left, right) from the x the section is painted at.
  TInkSection(int height, int left, int right, TInkLog* log = nullptr)
      : TSectionBase(nullptr), height_(height), left_(left), right_(right), log_(log) {}

  int LayoutPass(plat::TCanvas& c, int x, int& index, int& maxWidth, html::IndentManager* indents, int ph, int ah,
                 int availWidth, int r1, int r2, int y) override {
    if (log_) {
      ++log_->layouts;
      log_->visibleHeights.push_back(ph);
    }
    NaturalHeight = height_;
    return TSectionBase::LayoutPass(c, x, index, maxWidth, indents, ph, ah, availWidth, r1, r2, y);
  }
  int PaintSection(plat::TCanvas& canvas, const plat::TRect& clip, html::IndentManager*, int x, int, int) override {
    if (log_) log_->clips.push_back(clip);
    const int64_t scroll = Document ? Document->ScrollTop : 0;
    const int64_t top = int64_t{ContentTop} - scroll, bottom = top + NaturalHeight;
    for (int64_t y = std::max<int64_t>(top, clip.Top); y < std::min<int64_t>(bottom, clip.Bottom); ++y)
      canvas.FillRect({x + left_, int(y), x + right_, int(y) + 1}, InkColor(y + scroll));
    return ContentTop + NaturalHeight;
  }

 private:
  int height_, left_, right_;
  TInkLog* log_;
};

}  // namespace folio_test
