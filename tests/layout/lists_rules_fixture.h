#pragma once
// Blocks, rules and preformatted lines laid out alone in a column and
// painted on a white page: the text fixture's style sheet and property
// stack, a page bitmap, and helpers to read the painted pixels.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "layout/block.h"
#include "platform/bitmap.h"
#include "tests/layout/text_fixture.h"

namespace html::testing {

// One attribute as the scanner gives it: its symbol, name, text and number.
struct TAttrSpec {
  THtmlSymbol Symbol;
  const char* Name;
  const char* Value;
  int32_t Number = 0;
};
inline std::unique_ptr<TAttributeList> Attributes(std::initializer_list<TAttrSpec> specs) {
  auto list = std::make_unique<TAttributeList>();
  for (const TAttrSpec& s : specs) {
    auto a = std::make_unique<TAttribute>();
    a->AttrSymbol = s.Symbol;
    a->AttrName = s.Name;
    a->StrValue = s.Value;
    a->NumValue = s.Number;
    list->Add(std::move(a));
  }
  return list;
}

class ListsRulesFixture : public TextFixture {
 protected:
  static constexpr int kPageWidth = 400;
  static constexpr int kPageHeight = 200;

  void SetUp() override {
    TextFixture::SetUp();
    page.SetSize(kPageWidth, kPageHeight);
    root.Background = plat::clWhite;
  }

  // Closes the element opened last.
  void Close() { stack.DeleteAt(stack.TopIndex()); }

  plat::TCanvas& pageCanvas() { return page.Canvas(); }

  // Lays a section out alone at x in a column [0, x + width), as the
  // content of the fixture's own block; answers the section's answer.
  int LayoutAt(TSectionBase& s, int x, int width, int y = 0) {
    indents.Reset();
    indents.Init(0, x + width);
    indents.Width = x + width;
    TCurrentBlockScope current(indents, this);
    TIndentBandScope column(indents, x, x + width, y);
    int index = 0;
    lastMaxWidth = 0;
    return s.LayoutPass(pageCanvas(), x, index, lastMaxWidth, &indents, 0, 0, width, 0, 0, y);
  }

  // Paints a section laid out by LayoutAt on the whole page.
  int PaintAt(TSectionBase& s, int x, plat::TRect clip = {0, 0, kPageWidth, kPageHeight}) {
    TCurrentBlockScope current(indents, this);
    return s.PaintSection(pageCanvas(), clip, &indents, x, 0, 0);
  }

  // The pixel as a colour value (0x00BBGGRR); CLR_INVALID outside.
  uint32_t Pixel(int x, int y) const { return page.GetPixel(x, y); }
  static uint32_t Rgb(plat::TColor c) { return plat::ColorToRGB(c); }

  // Pixels in [left, right) x [top, bottom) that are not white.
  int InkIn(int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (page.GetPixel(x, y) != 0xFFFFFFu && page.GetPixel(x, y) != plat::CLR_INVALID) ++n;
    return n;
  }
  // Every pixel of the rectangle has the colour.
  bool AllOf(int left, int top, int right, int bottom, plat::TColor c) const {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (page.GetPixel(x, y) != Rgb(c)) return false;
    return true;
  }

  // A container for the blocks under test (its owner tag is none of the
  // ones that change a first block's top margin).
  TBlockCell column{&root};
  plat::TBitmap page;
  int lastMaxWidth = 0;
};

}  // namespace html::testing
