#pragma once
// Painting and hit testing text sections: styled property sets, a white
// surface to paint on, reference drawings made with plain canvas calls,
// and pixel helpers. Expected positions are worked out from the fonts'
// metrics and measured widths in the tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "styles/properties.h"
#include "tests/layout/text_fixture.h"

namespace html::testing {

constexpr uint32_t kWhitePixel = 0xFFFFFF;

// The smallest rectangle holding every pixel of `area` that differs from
// `background` (empty when there is none).
inline plat::TRect InkIn(const plat::TBitmap& b, const plat::TRect& area, uint32_t background = kWhitePixel) {
  plat::TRect r{area.Right, area.Bottom, area.Left, area.Top};
  for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, b.Height()); ++y)
    for (int x = std::max(area.Left, 0); x < std::min(area.Right, b.Width()); ++x)
      if (b.GetPixel(x, y) != background) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r.IsEmpty() ? plat::TRect{} : r;
}
inline plat::TRect Ink(const plat::TBitmap& b) { return InkIn(b, {0, 0, b.Width(), b.Height()}); }

inline int CountColor(const plat::TBitmap& b, const plat::TRect& area, uint32_t color) {
  int n = 0;
  for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, b.Height()); ++y)
    for (int x = std::max(area.Left, 0); x < std::min(area.Right, b.Width()); ++x) n += b.GetPixel(x, y) == color;
  return n;
}

inline bool SamePicture(const plat::TBitmap& a, const plat::TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
  return true;
}

class PaintFixture : public TextFixture {
 protected:
  using Declarations = std::vector<std::pair<std::string, std::string>>;

  // Opens an element with an inline style of (property, value) pairs
  // (longhand properties: shorthands are the style parser's).
  TProperties& OpenStyled(const std::string& tag, const Declarations& declarations) {
    auto style = NewInlineStyleSet();
    for (const auto& [name, value] : declarations) style->StoreDeclarationByName(name, value);
    auto set = std::make_unique<TProperties>();
    set->DeriveFrom(stack.Top(), tag);
    TProperties& ref = stack.Push(std::move(set));
    ref.ResolveStyle(styles, stack, tag, "", "", style, "", "");
    return ref;
  }
  // Closes the innermost element.
  void Close() { stack.DeleteAt(stack.TopIndex()); }

  // A border of one width, style and colour on all four sides, and one padding.
  static Declarations BoxStyle(const std::string& width, const std::string& style, const std::string& color,
                               const std::string& padding) {
    Declarations d;
    for (const char* side : {"top", "right", "bottom", "left"}) {
      const std::string s(side);
      d.emplace_back("border-" + s + "-width", width);
      d.emplace_back("border-" + s + "-style", style);
      d.emplace_back("border-" + s + "-color", color);
      d.emplace_back("padding-" + s, padding);
    }
    return d;
  }

  // The metrics of a run's font.
  plat::TTextMetric Metrics(const TFontObj& run) {
    run.RunFont->ApplyToCanvas(canvas());
    plat::TTextMetric tm;
    canvas().GetTextMetrics(tm);
    return tm;
  }
  int RunWidth(const TFontObj& run, std::u16string_view text) {
    run.RunFont->ApplyToCanvas(canvas());
    return TextWidth(canvas(), text);
  }

  // Paints a section alone on a fresh white surface of w x h, the cell at
  // x, clipped to the surface unless a clip rectangle is given.
  plat::TBitmap Paint(TSection& s, int w, int h, int cellX = 0, const plat::TRect* clip = nullptr) {
    plat::TBitmap surface(w, h);
    PaintOn(surface, s, cellX, clip);
    return surface;
  }
  void PaintOn(plat::TBitmap& surface, TSection& s, int cellX = 0, const plat::TRect* clip = nullptr) {
    const plat::TRect whole{0, 0, surface.Width(), surface.Height()};
    indents.Init(cellX, cellX + surface.Width());
    indents.Limit = surface.Width();
    s.PaintSection(surface.Canvas(), clip ? *clip : whole, &indents, cellX, 0, 0);
  }

  // The document y of a line's baseline and top (from the layout's line
  // heights, which the layout tests check).
  static int64_t LineTop(const TSection& s, size_t k) {
    int64_t y = s.ContentTop;
    for (size_t i = 0; i < k; ++i) y += s.Lines[i].TextHeight();
    return y;
  }
  static int64_t Baseline(const TSection& s, size_t k) {
    const LineRec& l = s.Lines[k];
    return LineTop(s, k) + l.GapAbove + l.LineFontHeight - l.LineDescent;
  }

  // Draws text as the painter should: the run's font and colour, baseline
  // alignment, transparent.
  void Reference(plat::TBitmap& surface, const TFontObj& run, int x, int baseline, std::u16string_view text,
                 plat::TColor color = NoColor) {
    plat::TCanvas& c = surface.Canvas();
    run.RunFont->ApplyToCanvas(c);
    c.SetTextAlign(plat::TA_BASELINE);
    c.SetBkMode(plat::TRANSPARENT);
    c.SetTextColor(color == NoColor ? run.RunFont->Color : color);
    c.TextOut(x, baseline, text);
  }
};

}  // namespace html::testing
