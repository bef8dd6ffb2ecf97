// Preformatted lines: finishing keeps every blank and adds one only to a
// line with text, an empty line keeps its height, long lines do not wrap
// and widen the layout, and what a tab given to the line becomes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "layout/list_item.h"
#include "layout/preformatted.h"
#include "layout/section_list.h"
#include "styles/element_fonts.h"
#include "styles/font_metrics.h"
#include "support/text_helpers.h"
#include "tests/layout/lists_rules_fixture.h"

using namespace html;

namespace {

class Preformatted : public html::testing::ListsRulesFixture {
 protected:
  void SetUp() override {
    ListsRulesFixture::SetUp();
    Open("pre");
  }

  // A finished line of a PRE element holding `text`, characters at source
  // positions 10, 11, ...
  std::unique_ptr<TPreFormated> Line(const std::u16string& text) {
    auto s = std::make_unique<TPreFormated>(&root, false, nullptr, stack.Top(), nullptr);
    Append(*s, text, 10);
    s->FinishSection(99);
    return s;
  }

  // Width of text in the line's font, measured on the page's canvas.
  int Measure(const TPreFormated& s, std::u16string_view text) {
    s.Fonts[0]->RunFont->ApplyToCanvas(pageCanvas());
    return TextWidth(pageCanvas(), text);
  }
};

}  // namespace

// A line with text gets one blank after it, its source index one above
// the last character's; blanks inside are all kept.
TEST_F(Preformatted, FinishingKeepsBlanksAndAddsOne) {
  auto s = Line(u"  a   b ");
  EXPECT_EQ(s->SectionText, u"  a   b  ");
  EXPECT_EQ(s->IndexCount, 9);
  EXPECT_EQ(s->SourceIndexOf(s->StartIndex + 7), 17);
  EXPECT_EQ(s->SourceIndexOf(s->StartIndex + 8), 18);  // the added blank
  EXPECT_EQ(s->DocIndexOf(18, false), s->StartIndex + 8);
  for (char f : s->BreakFlags.substr(0, 8)) EXPECT_EQ(f, kBreakNo);
}

// An empty line stays empty (no blank that would make its line zero
// high) and keeps one line of its font's height; it is kept by its cell.
TEST_F(Preformatted, EmptyLineKeepsItsHeight) {
  auto s = std::make_unique<TPreFormated>(&root, false, nullptr, stack.Top(), nullptr);
  TPreFormated* raw = s.get();
  column.AddSection(std::move(s), 5);
  ASSERT_EQ(column.Count(), 1);
  EXPECT_TRUE(raw->SectionText.empty());
  EXPECT_EQ(raw->IndexCount, 0);
  const int height = raw->Fonts[0]->FontHeight;
  ASSERT_GT(height, 0);
  EXPECT_EQ(LayoutAt(*raw, 0, 300, 20), height);
  EXPECT_EQ(raw->NaturalHeight, height);
  EXPECT_EQ(raw->SectionHeight, height);
  EXPECT_EQ(raw->ContentBottom, 20 + height);
  EXPECT_EQ(raw->DrawBottom, 20 + height);
  EXPECT_EQ(lastMaxWidth, 0);
  // As tall as a line with text in the same font.
  auto text = Line(u"x");
  EXPECT_EQ(LayoutAt(*text, 0, 300), height);
}

// A line without any font run takes the height of the document's
// default font.
TEST_F(Preformatted, EmptyLineWithoutRunTakesTheDefaultFont) {
  auto s = Line(u"");
  s->Fonts.Clear();
  root.Defaults.FontName = "Courier New";
  root.Defaults.FontSize = 20;
  TMyFont font;
  font.Name = "Courier New";
  font.Height = FontHeightPixels(20);
  const plat::TTextMetric tm = RealiseMetrics(font);
  const int expected = tm.tmHeight + tm.tmExternalLeading;
  ASSERT_GT(expected, 0);
  EXPECT_EQ(LayoutAt(*s, 0, 300), expected);
}

// A line longer than its column is not wrapped: one line, and the width
// it reports is the whole text's, so the document widens.
TEST_F(Preformatted, LongLineIsNotWrapped) {
  const std::u16string text = u"a long preformatted line that runs well past its narrow column";
  auto s = Line(text);
  const int full = Measure(*s, text);
  ASSERT_GT(full, 100);
  const int height = s->Fonts[0]->FontHeight;
  EXPECT_EQ(LayoutAt(*s, 0, 100), height);
  EXPECT_EQ(s->Lines.size(), 1u);
  EXPECT_EQ(lastMaxWidth, full);
  int mn = 0, mx = 0;
  s->WidthRange(pageCanvas(), mn, mx);
  EXPECT_EQ(mx, full);
  EXPECT_EQ(mn, full);
  // The float manager's width is given back after the layout.
  EXPECT_EQ(indents.Width, 100);
}

// The narrowest a preformatted line asks for is at most 6000 pixels.
TEST_F(Preformatted, MinimumWidthIsCapped) {
  auto s = Line(std::u16string(1500, u'W'));
  const int full = Measure(*s, std::u16string(1500, u'W'));
  ASSERT_GT(full, 6000);
  int mn = 0, mx = 0;
  s->WidthRange(pageCanvas(), mn, mx);
  EXPECT_EQ(mx, full);
  EXPECT_EQ(mn, 6000);
  auto empty = Line(u"");
  empty->WidthRange(pageCanvas(), mn, mx);
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mx, 0);
}

// The reader turns a tab into a blank before the line gets it; a tab that
// reaches the line anyway is kept as it is and measured by the text layer.
TEST_F(Preformatted, TabsAreKeptAsGiven) {
  auto blanks = Line(u"a b");
  auto tab = Line(u"a\tb");
  EXPECT_EQ(tab->SectionText, u"a\tb ");
  LayoutAt(*tab, 0, 300);
  EXPECT_EQ(tab->Lines.size(), 1u);
  EXPECT_EQ(lastMaxWidth, Measure(*tab, u"a\tb"));
  LayoutAt(*blanks, 0, 300);
  EXPECT_EQ(lastMaxWidth, Measure(*blanks, u"a b"));
}

// With "word-wrap: break-word" the line wraps like ordinary text.
TEST_F(Preformatted, BreakWordWraps) {
  stack.Top().Values[piWordWrap] = PropValue("break-word");
  const std::u16string text = u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
  auto s = Line(text);
  ASSERT_TRUE(s->BreakWord);
  ASSERT_GT(Measure(*s, text), 100);
  LayoutAt(*s, 0, 100);
  EXPECT_GT(s->Lines.size(), 1u);
}

// The first line of a PRE inside a list item gives the item its baseline.
TEST_F(Preformatted, LineGivesAListItemItsBaseline) {
  TProperties& props = Open("li");
  TBlockLI li(&root, nullptr, 1, 1, 0, false, syUl, &column, props);
  auto line = std::make_unique<TPreFormated>(&root, false, nullptr, props, nullptr);
  Append(*line, u"code", 0);
  const TFontObj* run = line->Fonts[0];
  const int expected = run->FontHeight - run->Descent;
  li.Content->AddSection(std::move(line), 4);
  Close();
  LayoutAt(li, 40, 300);
  EXPECT_EQ(li.FirstLineY, expected);
}

// The copy for printing is a preformatted line too: its empty lines keep
// their height and its long lines their width.
TEST_F(Preformatted, CopiesStayPreformatted) {
  TSectionList copyRoot(nullptr, nullptr);
  copyRoot.IsPrintCopy = true;
  auto empty = Line(u"");
  auto emptyCopy = empty->CreateClone(&copyRoot);
  ASSERT_NE(dynamic_cast<TPreFormated*>(emptyCopy.get()), nullptr);
  EXPECT_EQ(LayoutAt(*emptyCopy, 0, 300), empty->Fonts[0]->FontHeight);

  const std::u16string text = u"a long preformatted line that runs well past its narrow column";
  auto line = Line(text);
  auto copy = line->CreateClone(&copyRoot);
  LayoutAt(*copy, 0, 100);
  EXPECT_EQ(lastMaxWidth, Measure(*line, text));
  EXPECT_EQ(dynamic_cast<TPreFormated&>(*copy).SectionText, line->SectionText);
}
