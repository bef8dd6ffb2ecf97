#pragma once
// A document root with the default style sheet and a property stack, and
// helpers to build text sections in it as the reader does. Fonts are the
// installed ones: expected values are worked out from their metrics and
// measured widths in the tests themselves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "layout/indent_manager.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "platform/bitmap.h"
#include "styles/default_sheet.h"
#include "styles/font_metrics.h"
#include "styles/prop_stack.h"
#include "styles/style_list.h"
#include "support/attributes.h"
#include "support/char_buffers.h"
#include "support/text_helpers.h"

namespace html::testing {

// The attributes of a tag with one attribute.
inline TAttributeList OneAttribute(THtmlSymbol symbol, const std::string& name, const std::string& value) {
  TAttributeList list;
  auto a = std::make_unique<TAttribute>();
  a->AttrSymbol = symbol;
  a->AttrName = name;
  a->StrValue = value;
  list.Add(std::move(a));
  return list;
}

class TextFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    styles.BuildDefaultSheet(settings);
    auto base = std::make_unique<TProperties>();
    base->InitFromDefaults(*styles.DefaultRule());
    stack.Push(std::move(base));
    bitmap.SetSize(10, 10);
  }

  TProperties& Open(const std::string& tag) {
    auto set = std::make_unique<TProperties>();
    set->DeriveFrom(stack.Top(), tag);
    TProperties& ref = stack.Push(std::move(set));
    ref.ResolveStyle(styles, stack, tag, "", "", nullptr, "", "");
    return ref;
  }

  // A section holding `text` (UTF-16), characters at source positions 0, 1, 2, ...
  std::unique_ptr<TSection> Section(const std::u16string& text, TProperties* props = nullptr) {
    auto s = std::make_unique<TSection>(&root, false, nullptr, props ? *props : stack.Top(), nullptr);
    Append(*s, text, 0);
    return s;
  }
  static void Append(TSection& s, const std::u16string& text, int firstSource) {
    TokenObj token;
    for (size_t i = 0; i < text.size(); ++i) token.AppendChar(text[i], firstSource + static_cast<int>(i));
    s.AddTokenText(token);
  }

  // Width of text in the first run's font, measured on the canvas.
  int Width(const TSection& s, std::u16string_view text) {
    s.Fonts[0]->RunFont->ApplyToCanvas(canvas());
    return TextWidth(canvas(), text);
  }

  plat::TCanvas& canvas() { return bitmap.Canvas(); }

  // Lays a section out alone in a column of the given width.
  int Layout(TSection& s, int width, int y = 0) {
    indents.Reset();
    indents.Init(0, width);
    indents.Width = width;
    TCurrentBlockScope current(indents, this);
    TIndentBandScope column(indents, 0, width, y);
    int index = 0, maxWidth = 0;
    return s.LayoutPass(canvas(), 0, index, maxWidth, &indents, 0, 0, width, 0, 0, y);
  }

  TDefaultSheetSettings settings;
  TStyleList styles;
  TPropStack stack;
  TSectionList root{nullptr, nullptr};
  IndentManager indents;
  plat::TBitmap bitmap;
};

}  // namespace html::testing
