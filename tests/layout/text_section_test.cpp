// Text sections: finishing, line breaking at widths, line heights, floats,
// justification and indices. Expected values come from the font's metrics
// and from widths measured here, word by word.
#include <gtest/gtest.h>

#include <vector>

#include "layout/floating_obj.h"
#include "tests/layout/text_fixture.h"

using namespace html;
using html::testing::TextFixture;

namespace {


// A floating or inline object of a fixed size.
class TBox : public TFloatingObj {
 public:
  TBox(int w, int h, AlignKind align) {
    OuterWidth = w;
    OuterHeight = h;
    ObjectAlign = align;
  }
};

}  // namespace

using TextSections = TextFixture;

TEST_F(TextSections, FinishingNormalisesWhiteSpace) {
  struct Case {
    std::u16string in;
    std::u16string out;
    std::string flags;  // final "y" included
  };
  const Case cases[] = {
      {u"a    b", u"a b ", "yyyyy"},
      {u"   lead", u"lead ", "yyyyyy"},
      {u"a\u00ADb", u"ab ", "syyy"},
      {u"x\bx", u"x\bx ", "yyyyy"},
      {u"x  \b  y", u"x\by ", "yyyyy"},
      {u"\b", u"\b", "yy"},
      {u"end \b", u"end ", "yyyyy"},
  };
  for (const Case& c : cases) {
    auto s = Section(c.in);
    s->FinishSection(99);
    EXPECT_EQ(s->SectionText, c.out) << "case " << std::string(c.in.begin(), c.in.end());
    EXPECT_EQ(s->BreakFlags, c.flags);
    EXPECT_EQ(s->IndexCount, static_cast<int>(c.out.size()));
  }
}

TEST_F(TextSections, SpaceInsideNobrGivesWayToTheSpaceAfterIt) {
  auto s = Section(u"a");
  Append(*s, u" ", 1);
  s->BreakFlags.back() = kBreakNo;  // as the reader flags text inside NOBR
  Append(*s, u" b", 2);
  s->FinishSection(9);
  EXPECT_EQ(s->SectionText, u"a b ");
  EXPECT_EQ(s->BreakFlags, "yyyyy");
  // The kept space is the second one: source position 2.
  s->StartIndex = 0;
  EXPECT_EQ(s->SourceIndexOf(1), 2);
}

TEST_F(TextSections, SourcePositionsSurviveDeletedSpaces) {
  auto s = Section(u"ab   cd");  // sources 0..6; two spaces go
  s->FinishSection(50);
  ASSERT_EQ(s->SectionText, u"ab cd ");
  s->StartIndex = 10;
  EXPECT_EQ(s->SourceIndexOf(10), 0);
  EXPECT_EQ(s->SourceIndexOf(12), 2);
  EXPECT_EQ(s->SourceIndexOf(13), 5);  // "c"
  EXPECT_EQ(s->SourceIndexOf(15), 50);  // the appended space
  EXPECT_EQ(s->SourceIndexOf(16), -1);
  // A source index on deleted white space maps to a neighbour.
  EXPECT_EQ(s->DocIndexOf(3, true), 12);
  EXPECT_EQ(s->DocIndexOf(3, false), 13);
  EXPECT_EQ(s->DocIndexOf(5, false), 13);
}

TEST_F(TextSections, EmptySectionsAreDroppedUnlessTheyMatter) {
  root.AddSection(Section(u"   "), 3);
  EXPECT_EQ(root.Count(), 0);
  auto anchored = Section(u"");
  anchored->HasAnchorName = true;
  root.AddSection(std::move(anchored), 0);
  EXPECT_EQ(root.Count(), 1);
  auto cleared = Section(u" ");
  cleared->ClearCode = ClearBoth;
  root.AddSection(std::move(cleared), 0);
  EXPECT_EQ(root.Count(), 2);
}

TEST_F(TextSections, LinesAtATableOfWidths) {
  // Words of known widths: the line holds as many words as fit, with the
  // spaces between them; the last space of a line may hang over.
  const std::u16string words[] = {u"alpha", u"beta", u"gamma", u"delta", u"epsilon"};
  std::u16string text;
  for (const auto& w : words) text += w + u" ";
  auto s = Section(text);
  s->FinishSection(0);
  const int space = Width(*s, u" ");
  std::vector<int> ww;
  for (const auto& w : words) ww.push_back(Width(*s, w));
  const int fontHeight = s->Fonts[0]->FontHeight;

  for (int width : {ww[4], ww[0] + space + ww[1], ww[0] + space + ww[1] + space + ww[2] - 1, 400, 2000}) {
    // Work the lines out word by word.
    int lines = 0, used = -1;
    for (int w : ww) {
      if (used >= 0 && used + space + w <= width) {
        used += space + w;
      } else {
        ++lines;
        used = w;
      }
    }
    int h = Layout(*s, width);
    EXPECT_EQ(static_cast<int>(s->Lines.size()), lines) << "width " << width;
    EXPECT_EQ(h, lines * fontHeight) << "width " << width;
    EXPECT_EQ(s->NaturalHeight, h);
  }
}

TEST_F(TextSections, LongWordOverflowsOrBreaks) {
  auto s = Section(std::u16string(30, u'm'));
  s->FinishSection(0);
  const int m = Width(*s, u"m");
  int index = 0, maxWidth = 0;
  indents.Reset();
  indents.Init(0, 100);
  s->LayoutPass(canvas(), 0, index, maxWidth, &indents, 0, 0, 100, 0, 0, 0);
  EXPECT_EQ(s->Lines.size(), 1u);
  EXPECT_EQ(maxWidth, 30 * m);

  s->BreakWord = true;
  const int perLine = 100 / m;
  Layout(*s, 100);
  ASSERT_GE(s->Lines.size(), 2u);
  EXPECT_EQ(s->Lines[0].CharCount, perLine);
}

TEST_F(TextSections, LineHeightShares) {
  struct Case {
    int delta;  // line-height minus the font height
    int above, below;
  };
  for (Case c : {Case{4, 2, 2}, Case{1, 0, 1}, Case{-2, -1, -1}, Case{-3, -1, -2}}) {
    auto s = Section(u"word");
    s->FinishSection(0);
    s->LineHeight = s->Fonts[0]->FontHeight + c.delta;
    Layout(*s, 500);
    ASSERT_EQ(s->Lines.size(), 1u);
    EXPECT_EQ(s->Lines[0].GapAbove, c.above) << c.delta;
    EXPECT_EQ(s->Lines[0].GapBelow, c.below) << c.delta;
    EXPECT_EQ(s->NaturalHeight, s->LineHeight);
  }
}

TEST_F(TextSections, TopAlignedImageDeepensTheLine) {
  auto s = Section(u"x");
  s->PlaceObject(std::make_unique<TBox>(10, 40, AlignTop), 1);
  Append(*s, u"y", 2);
  s->FinishSection(3);
  Layout(*s, 500);
  const int fh = s->Fonts[0]->FontHeight;
  ASSERT_EQ(s->Lines.size(), 1u);
  EXPECT_EQ(s->Lines[0].GapBelow, 40 - fh);
  EXPECT_EQ(s->NaturalHeight, 40);
}

TEST_F(TextSections, LinesBesideLeftAndRightFloats) {
  auto s = Section(u"aaa aaa aaa aaa aaa aaa aaa aaa aaa aaa");
  s->FinishSection(0);
  const int word = Width(*s, u"aaa"), space = Width(*s, u" ");
  const int fh = s->Fonts[0]->FontHeight;
  const int width = 4 * word + 3 * space + 2;  // four words a line in the free column
  const int floatW = 100, floatH = fh * 2 + 1;  // the float is beside three lines
  for (AlignKind side : {AlignLeft, AlignRight}) {
    indents.Reset();
    indents.Init(0, width + floatW);
    TCurrentBlockScope current(indents, this);
    TIndentBandScope column(indents, 0, width + floatW, 0);
    indents.AddFloatBlock(0, side == AlignLeft ? floatW : floatW, side, floatH);
    int index = 0, maxWidth = 0;
    s->LayoutPass(canvas(), 0, index, maxWidth, &indents, 0, 0, width + floatW, 0, 0, 0);
    // Beside the float: 4 words a line; below it the whole width holds 5.
    ASSERT_GE(s->Lines.size(), 3u);
    EXPECT_EQ(s->Lines[0].CharCount, 16);
    EXPECT_EQ(s->Lines[1].CharCount, 16);
    EXPECT_EQ(s->Lines[0].IndentX, side == AlignLeft ? floatW : 0);
    EXPECT_EQ(s->Lines[0].LineWidth, width);
    // The third line starts at 2 fh, still beside the float.
    EXPECT_EQ(s->Lines[2].CharCount, 8);
    EXPECT_EQ(s->Lines.size(), 3u);
  }
}

TEST_F(TextSections, FloatAtLineStartNarrowsThatLineAndOneAfterTextGoesBelow) {
  auto s = Section(u"");
  s->PlaceObject(std::make_unique<TBox>(50, 30, AlignLeft), 0);
  Append(*s, u"abc def", 1);
  s->PlaceObject(std::make_unique<TBox>(60, 20, AlignLeft), 8);
  s->FinishSection(9);
  const int fh = s->Fonts[0]->FontHeight;
  Layout(*s, 400);
  ASSERT_EQ(s->Lines.size(), 1u);
  EXPECT_EQ(s->Lines[0].IndentX, 50);
  // The second float waits for the line's end and hangs below it.
  TFloatingObj* second = s->Images[1];
  EXPECT_EQ(second->FloatX, fh < 30 ? 50 : 0);
  EXPECT_EQ(s->SectionHeight, std::max(30, fh + 20));
  EXPECT_EQ(indents.LeftIndentAt(fh), fh < 30 ? 50 + 60 : 60);
}

TEST_F(TextSections, FullJustificationEndsFlushExceptTheLastLine) {
  auto s = Section(u"one two three four five six seven eight nine ten");
  s->Justify = 4;
  s->FinishSection(0);
  Layout(*s, 150);
  ASSERT_GE(s->Lines.size(), 2u);
  for (size_t i = 0; i + 1 < s->Lines.size(); ++i) {
    const LineRec& l = s->Lines[i];
    int measured = s->MeasureChars(canvas(), l.FirstChar, true, l.CharCount);
    int gaps = 0;
    for (int k = l.FirstChar; k < l.FirstChar + l.CharCount - 1; ++k) gaps += s->SectionText[static_cast<size_t>(k)] == u' ';
    EXPECT_EQ(l.JustifyGaps, gaps);
    EXPECT_EQ(l.JustifyExtra, 150 - measured) << "line " << i;
  }
  EXPECT_EQ(s->Lines.back().JustifyExtra, 0);
  EXPECT_EQ(s->Lines.back().JustifyGaps, 0);
}

TEST_F(TextSections, SurrogatePairsAreNeverSplit) {
  std::u16string emoji = u"\U0001F600";
  std::u16string text;
  for (int i = 0; i < 12; ++i) text += emoji;
  auto s = Section(text);
  s->BreakWord = true;
  s->FinishSection(0);
  for (int width : {1, 20, 45, 70}) {
    Layout(*s, width);
    for (const LineRec& l : s->Lines) {
      if (l.CharCount == 0) continue;
      const char16_t first = s->SectionText[static_cast<size_t>(l.FirstChar)];
      EXPECT_FALSE(first >= 0xDC00 && first <= 0xDFFF) << "a line starts inside a pair at width " << width;
    }
  }
}

TEST_F(TextSections, FirstLineShortcutMeasuresFallbackCharacters) {
  // CJK characters come from a fallback face, wider than the primary
  // face's widest character: the line must still break where they stop fitting.
  std::u16string text;
  for (int i = 0; i < 20; ++i) text += u'\u6F22';
  auto s = Section(text);
  s->FinishSection(0);
  const int cw = Width(*s, u"\u6F22");
  const int width = cw * 5 + cw / 2;
  Layout(*s, width);
  ASSERT_GE(s->Lines.size(), 2u);
  EXPECT_EQ(s->Lines[0].CharCount, 5);
}

TEST_F(TextSections, ClearNoneClearsNothing) {
  auto s = Section(u"abc");
  s->FinishSection(0);
  indents.Reset();
  indents.Init(0, 300);
  indents.AddFloatBlock(0, 100, AlignLeft, 50);
  int index = 0, maxWidth = 0;
  s->ClearCode = ClearNone;
  s->LayoutPass(canvas(), 0, index, maxWidth, &indents, 0, 0, 300, 0, 0, 0);
  EXPECT_EQ(s->Lines[0].CharCount, 4);
  EXPECT_EQ(s->NaturalHeight, s->Fonts[0]->FontHeight);
  s->ClearCode = ClearLeft;
  s->LayoutPass(canvas(), 0, index, maxWidth, &indents, 0, 0, 300, 0, 0, 0);
  // Cleared below the float: a spacer up to its bottom, then the line.
  EXPECT_EQ(s->NaturalHeight, 50 + s->Fonts[0]->FontHeight);
}

TEST_F(TextSections, WithoutAFloatManagerTheSectionHasTheAvailableWidth) {
  auto s = Section(u"aaa aaa aaa aaa");
  s->FinishSection(0);
  const int word = Width(*s, u"aaa"), space = Width(*s, u" ");
  const int width = 2 * word + space + 1;  // two words a line
  int index = 0, maxWidth = 0;
  s->LayoutPass(canvas(), 0, index, maxWidth, nullptr, 0, 0, width, 0, 0, 0);
  ASSERT_EQ(s->Lines.size(), 2u);
  EXPECT_EQ(s->Lines[0].CharCount, 8);
  EXPECT_EQ(s->Lines[0].LineWidth, width);
}

TEST_F(TextSections, PreformattedLineMovesBelowAFloatBesideIt) {
  auto s = Section(u"pre text");
  s->Preformatted = true;
  s->FinishSection(0);
  indents.Reset();
  indents.Init(0, 300);
  TCurrentBlockScope current(indents, this);
  TIndentBandScope column(indents, 0, 300, 0);
  indents.AddFloatBlock(0, 100, AlignLeft, 40);
  int index = 0, maxWidth = 0;
  s->LayoutPass(canvas(), 0, index, maxWidth, &indents, 0, 0, 300, 0, 0, 0);
  // A spacer down to the float's bottom, then the whole text on one line at the left edge.
  ASSERT_EQ(s->Lines.size(), 2u);
  EXPECT_EQ(s->Lines[0].CharCount, 0);
  EXPECT_EQ(s->Lines[0].LineFontHeight, 40);
  EXPECT_EQ(s->Lines[1].IndentX, 0);
  EXPECT_EQ(s->NaturalHeight, 40 + s->Fonts[0]->FontHeight);
}

TEST_F(TextSections, PercentageIndentsApplyToTheFirstLineBothWays) {
  for (int percent : {20, -10}) {
    auto s = Section(u"indented text that runs over more than one line of this narrow column");
    s->FinishSection(0);
    s->TextIndentPercent = percent;
    Layout(*s, 200);
    ASSERT_GE(s->Lines.size(), 2u);
    EXPECT_EQ(s->TextIndent, 200 * percent / 100);
    EXPECT_EQ(s->Lines[0].IndentX, 200 * percent / 100);
    EXPECT_EQ(s->Lines[1].IndentX, 0);
  }
}

TEST_F(TextSections, BreakFlagsDecideWhereAWordMaySplit) {
  struct Case {
    const char* what;
    std::u16string first, second;  // the two halves of one word
    char flagAfterFirst;           // what joins them
  };
  const Case cases[] = {
      {"soft hyphen", u"abcd", u"efgh", kBreakSoftHyphen},
      {"word break", u"abcd", u"efgh", kBreakWbr},
      {"no break", u"abcd", u"efgh", kBreakNo},
      {"plain", u"abcd", u"efgh", kBreakYes},
  };
  for (const Case& c : cases) {
    auto s = Section(c.first);
    if (c.flagAfterFirst == kBreakSoftHyphen) Append(*s, u"\u00AD", 4);
    if (c.flagAfterFirst == kBreakWbr) s->MarkBreakAfterLast();
    Append(*s, c.second, 5);
    if (c.flagAfterFirst == kBreakNo) s->BreakFlags.assign(s->BreakFlags.size(), kBreakNo);
    s->FinishSection(9);
    // Room for the first half and a hyphen, not for the whole word.
    const int width = Width(*s, c.first + u"-") + 1;
    ASSERT_LT(width, Width(*s, c.first + c.second)) << c.what;
    Layout(*s, width);
    const bool splits = c.flagAfterFirst == kBreakSoftHyphen || c.flagAfterFirst == kBreakWbr;
    ASSERT_EQ(s->Lines.size(), splits ? 2u : 1u) << c.what;
    EXPECT_EQ(s->Lines[0].CharCount, splits ? 4 : s->Length()) << c.what;
    EXPECT_EQ(s->Lines[0].EndsWithSoftHyphen, c.flagAfterFirst == kBreakSoftHyphen) << c.what;
  }
}

TEST_F(TextSections, EachIdeographIsAWordOfItsOwn) {
  std::u16string text = u"\u6F22\u5B57\u6F22\u5B57\u6F22";
  auto s = Section(text);
  s->FinishSection(0);
  const int cw = Width(*s, u"\u6F22");
  ASSERT_EQ(cw, Width(*s, u"\u5B57"));
  Layout(*s, 2 * cw + cw / 2);
  ASSERT_EQ(s->Lines.size(), 3u);
  EXPECT_EQ(s->Lines[0].CharCount, 2);
  EXPECT_EQ(s->Lines[1].CharCount, 2);
  // The narrowest width is one ideograph, the widest the whole line.
  int mn = 0, mx = 0;
  s->WidthRange(canvas(), mn, mx);
  EXPECT_EQ(mn, cw);
  EXPECT_EQ(mx, 5 * cw);
}
