#pragma once
// Whole documents painted as the snapshot's viewer paints them: a viewer
// on a hidden form, without border or scroll bars, on a white page with
// black text, loads the markup, lays it out at its width and paints itself
// into a bitmap at (0, 0), so that bitmap pixel (x, y) is document pixel
// (x, y). Expected pictures are drawn with plain canvas calls in the fonts
// the default sheet gives the elements, at places worked out from the
// fonts' metrics in the tests.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/controls.h"
#include "platform/font.h"
#include "platform/font_face.h"
#include "platform/numeric.h"
#include "viewer/folio.h"

namespace doc_picture {

// The viewer's margins (MarginWidth, MarginHeight): the body's content
// starts here when the document sets none.
constexpr int kBodyLeft = 10;
constexpr int kBodyTop = 5;
// The default paragraph space once resolved.
constexpr int kParaSpace = 14;

constexpr plat::TColor kPage = plat::clWhite;
constexpr plat::TColor kInk = plat::clBlack;

// A face at a size in points, as the style code asks the platform for it.
inline plat::TFont Face(const std::string& name, double points, bool bold = false, bool italic = false,
                        bool underline = false) {
  plat::TFont f;
  f.Name = name;
  f.Height = -plat::Round(plat::kScreenPixelsPerInch * points / 72.0);
  f.Style.Bold = bold;
  f.Style.Italic = italic;
  f.Style.Underline = underline;
  f.Charset = plat::DEFAULT_CHARSET;
  return f;
}
// The default faces of the viewer (DefFontName 12 points, DefPreFontName 10).
inline plat::TFont Serif(double points = 12, bool bold = false, bool italic = false, bool underline = false) {
  return Face("Times New Roman", points, bold, italic, underline);
}
inline plat::TFont Mono(double points = 10) { return Face("Courier New", points); }

// A line of text in one font: its height (the font's height plus external
// leading) and its baseline below the line's top.
struct LineMetrics {
  int height = 0;
  int descent = 0;
  int baseline = 0;  // from the line top
};
inline LineMetrics MetricsOf(const plat::TFont& f) {
  const plat::TTextMetric& tm = plat::RealizedFont(f).Metrics();
  LineMetrics m;
  m.height = tm.tmHeight + tm.tmExternalLeading;
  m.descent = tm.tmDescent;
  m.baseline = m.height - m.descent;
  return m;
}
inline int Advance(const plat::TFont& f, char32_t c) { return plat::RealizedFont(f).Advance(c); }
inline int WidthOf(const plat::TFont& f, std::u16string_view text) {
  plat::TBitmap scratch(1, 1);
  scratch.Canvas().Font() = f;
  return scratch.Canvas().TextWidth(text);
}

// A page of the given size in one colour.
inline plat::TBitmap Page(int w, int h, plat::TColor color = kPage) {
  plat::TBitmap b(w, h);
  b.Canvas().FillRect({0, 0, w, h}, color);
  return b;
}
// Text as the text painter draws it: transparent, on its baseline.
inline void DrawText(plat::TBitmap& b, const plat::TFont& font, plat::TColor color, int x, int baseline,
                     std::u16string_view text) {
  plat::TCanvas& c = b.Canvas();
  plat::TCanvasStateSaver saver(c);
  c.Font() = font;
  c.Font().Color = color;
  c.SetTextColor(color);
  c.SetBkMode(plat::TRANSPARENT);
  c.SetTextAlign(plat::TA_BASELINE);
  c.TextOut(x, baseline, text);
}

// The smallest rectangle of `area` holding every pixel that is not `page`
// (empty when there is none).
inline plat::TRect InkIn(const plat::TBitmap& b, const plat::TRect& area, plat::TColor page = kPage) {
  const uint32_t bg = plat::ColorToRGB(page);
  plat::TRect r{area.Right, area.Bottom, area.Left, area.Top};
  for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, b.Height()); ++y)
    for (int x = std::max(area.Left, 0); x < std::min(area.Right, b.Width()); ++x)
      if (b.GetPixel(x, y) != bg) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r.IsEmpty() ? plat::TRect{} : r;
}
inline plat::TRect Ink(const plat::TBitmap& b, plat::TColor page = kPage) {
  return InkIn(b, {0, 0, b.Width(), b.Height()}, page);
}
inline int CountColor(const plat::TBitmap& b, const plat::TRect& area, plat::TColor color) {
  const uint32_t want = plat::ColorToRGB(color);
  int n = 0;
  for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, b.Height()); ++y)
    for (int x = std::max(area.Left, 0); x < std::min(area.Right, b.Width()); ++x) n += b.GetPixel(x, y) == want;
  return n;
}

inline std::string Describe(const plat::TRect& r) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "[%d,%d)x[%d,%d)", r.Left, r.Right, r.Top, r.Bottom);
  return buf;
}

// The first pixel of `area` where two pictures differ, described; empty
// when they agree.
inline std::string FirstDifferenceIn(const plat::TBitmap& got, const plat::TBitmap& want, const plat::TRect& area) {
  if (got.Width() != want.Width() || got.Height() != want.Height()) return "sizes differ";
  for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, got.Height()); ++y)
    for (int x = std::max(area.Left, 0); x < std::min(area.Right, got.Width()); ++x)
      if (got.GetPixel(x, y) != want.GetPixel(x, y)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "(%d,%d) is %06X, expected %06X", x, y, unsigned(got.GetPixel(x, y)),
                      unsigned(want.GetPixel(x, y)));
        return buf;
      }
  return "";
}
inline std::string FirstDifference(const plat::TBitmap& got, const plat::TBitmap& want) {
  return FirstDifferenceIn(got, want, {0, 0, got.Width(), got.Height()});
}

// A viewer as the snapshot holds one, `width` x `height`, white page and
// black text.
class Snapshot {
 public:
  Snapshot(int width, int height) : width_(width), height_(height) {
    folio_.SetBorderStyle(html::THTMLBorderStyle::htNone);
    folio_.SetScrollBars(html::TScrollStyle::ssNone);
    folio_.SetDefBackground(kPage);
    folio_.SetDefFontColor(kInk);
    folio_.SetBounds(0, 0, width, height);
  }
  // Loads the markup and answers the picture of the viewer (its first row
  // shows the page only: the document is painted from row 1 on).
  plat::TBitmap Paint(const std::string& html) {
    folio_.LoadHtml(html);
    plat::TBitmap b(width_, height_);
    folio_.PaintTo(b.Canvas(), 0, 0);
    return b;
  }

 private:
  int width_, height_;
  plat::TForm form_;
  html::TFolio folio_{&form_};
};

}  // namespace doc_picture
