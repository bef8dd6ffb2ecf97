// Glyph ink beyond the text cell: accents on capitals and taller fallback
// faces reach above the font's ascent. Their ink is clipped only by the
// clip region, the surface and an ETO_CLIPPED rectangle; an opaque
// background still fills only the cell.
#include <gtest/gtest.h>

#include <string>

#include "platform/canvas.h"
#include "platform/font_face.h"
#include "text_support.h"

using namespace plat;
using text_support::InkBox;
using text_support::MakeFont;
using text_support::TTextSurface;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// The first row of a glyph picture with any coverage, relative to the
// picture's top; -1 for an empty picture.
int FirstInkRow(const TGlyphPicture& pic) {
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x)
      if (pic.Row(y)[x] != 0) return y;
  return -1;
}

struct TallGlyph {
  const char* font;
  char16_t ch;
};

// Capitals with marks above, in the stock faces at 16 pixels.
const TallGlyph kTallGlyphs[] = {
    {"Times New Roman", 0x01FA}, {"Times New Roman", 0x1EAA}, {"Arial", 0x00C5},
    {"Arial", 0x00C9},           {"Courier New", 0x00C5},
};

}  // namespace

TEST(TextInk, MarksAboveTheAscentAreDrawnWhole) {
  for (const TallGlyph& g : kTallGlyphs) {
    SCOPED_TRACE(std::string(g.font) + " U+" + std::to_string(int(g.ch)));
    const TFont f = MakeFont(g.font, -16);
    TTextSurface s(60, 60, f);
    TTextMetric tm;
    s.c().GetTextMetrics(tm);
    const TGlyphPicture* pic = RealizedFont(f).Picture(g.ch);
    ASSERT_NE(pic, nullptr);
    const int first = FirstInkRow(*pic);
    ASSERT_GE(first, 0);
    const int x = 10, y = 20;
    // The glyph's top row in canvas pixels: baseline less the picture's top.
    const int inkTop = y + tm.tmAscent - pic->top + first;
    ASSERT_LT(inkTop, y) << "this glyph must reach above the ascent for the test to mean anything";
    s.c().TextOut(x, y, std::u16string(1, g.ch));
    TRect ink = InkBox(s.bmp);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_EQ(ink.Top, inkTop) << "the mark above the cell is drawn";
    EXPECT_LE(ink.Bottom, y + tm.tmHeight);
  }
}

TEST(TextInk, ClippingStillAppliesToTheMarks) {
  const TFont f = MakeFont("Times New Roman", -16);
  TTextMetric tm;
  TTextSurface probe(10, 10, f);
  probe.c().GetTextMetrics(tm);
  const int x = 10, y = 20;
  const std::u16string text = u"\u01FA\u01FA";
  // An ETO_CLIPPED rectangle of the cell cuts the ring off.
  TTextSurface eto(60, 60, f);
  const TRect cell{x, y, x + eto.c().TextWidth(text), y + tm.tmHeight};
  eto.c().ExtTextOutW(x, y, ETO_CLIPPED, &cell, text);
  EXPECT_GE(InkBox(eto.bmp).Top, y);
  // So does a clip region that ends at the cell's top.
  TTextSurface region(60, 60, f);
  region.c().IntersectClipRect(0, y, 60, 60);
  region.c().TextOut(x, y, text);
  EXPECT_GE(InkBox(region.bmp).Top, y);
  // And the surface: text at the top edge draws what fits without failing.
  TTextSurface edge(60, 60, f);
  edge.c().TextOut(x, 0, text);
  EXPECT_EQ(InkBox(edge.bmp).Top, 0);
}

TEST(TextInk, OpaqueBackgroundFillsOnlyTheCell) {
  const TFont f = MakeFont("Arial", -16);
  TTextSurface s(60, 60, f);
  TTextMetric tm;
  s.c().GetTextMetrics(tm);
  s.c().SetBkMode(OPAQUE);
  s.c().SetBkColor(clYellow);
  s.c().SetTextColor(clBlue);
  const int x = 10, y = 20;
  const std::u16string text = u"\u00C5";
  const int w = s.c().TextWidth(text);
  s.c().TextOut(x, y, text);
  const uint32_t yellow = ColorToRGB(clYellow);
  bool inkAbove = false;
  for (int yy = 0; yy < 60; ++yy)
    for (int xx = 0; xx < 60; ++xx) {
      const uint32_t p = s.bmp.GetPixel(xx, yy);
      const bool inCell = xx >= x && xx < x + w && yy >= y && yy < y + tm.tmHeight;
      if (inCell) {
        ASSERT_NE(p, kWhite) << xx << "," << yy;
      } else {
        ASSERT_NE(p, yellow) << "background outside the cell at " << xx << "," << yy;
        if (yy < y && p != kWhite) inkAbove = true;
      }
    }
  EXPECT_TRUE(inkAbove) << "the ring above the cell is drawn over the white surface";
}
