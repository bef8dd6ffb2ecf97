// Painting text sections: text at the line's baseline in its run's font,
// selection colours, decorations, justification, sub- and superscripts,
// soft hyphens, inline boxes, the clip margins, the dummy caret, and paged
// output (page limit, printed colours). Expected pictures are drawn with
// plain canvas calls at positions worked out from the font metrics and
// measured widths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/image_obj.h"
#include "tests/layout/text_paint_fixture.h"

using namespace html;
using html::testing::CountColor;
using html::testing::Ink;
using html::testing::InkIn;
using html::testing::kWhitePixel;
using html::testing::PaintFixture;
using html::testing::SamePicture;

namespace {

// Pixel values of colours given as "#rrggbb" (red in the low byte).
constexpr uint32_t kBlue = 0xFF0000, kYellow = 0x00FFFF, kLime = 0x00FF00, kRed = 0x0000FF, kBlack = 0;

// A finished section laid out alone.
struct Laid {
  std::unique_ptr<TSection> s;
  TSection* operator->() const { return s.get(); }
  TSection& operator*() const { return *s; }
};

}  // namespace

class TextPaint : public PaintFixture {
 protected:
  Laid Make(const std::u16string& text, int width, int y = 0, TProperties* props = nullptr) {
    Laid l{Section(text, props)};
    l->FinishSection(static_cast<int>(text.size()));
    Layout(*l, width, y);
    return l;
  }
  // The picture the painter should make of a one-line section whose runs
  // are all of one font: the line's text less its final space.
  plat::TBitmap ReferenceLine(const TSection& s, int w, int h, int cellX) {
    plat::TBitmap ref(w, h);
    const LineRec& l = s.Lines[0];
    std::u16string text = s.SectionText.substr(static_cast<size_t>(l.FirstChar), static_cast<size_t>(l.CharCount));
    if (!text.empty() && text.back() == u' ') text.pop_back();
    Reference(ref, *s.Fonts[0], cellX + l.IndentX, static_cast<int>(Baseline(s, 0)), text);
    return ref;
  }
};

TEST_F(TextPaint, TextIsDrawnOnTheBaselineInsideItsMeasuredWidth) {
  auto s = Make(u"Hello world", 300, 7);
  ASSERT_EQ(s->Lines.size(), 1u);
  const TFontObj& run = *s->Fonts[0];
  const plat::TTextMetric tm = Metrics(run);
  const int cellX = 13;
  // Baseline: the line's top, the font height (cell and external leading), less the descent.
  const int baseline = 7 + tm.tmHeight + tm.tmExternalLeading - tm.tmDescent;
  ASSERT_EQ(Baseline(*s, 0), baseline);
  plat::TBitmap painted = Paint(*s, 320, 60, cellX);
  const int w = RunWidth(run, u"Hello world");
  const plat::TRect ink = Ink(painted);
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.Left, cellX - 1);
  EXPECT_LE(ink.Right, cellX + w + 1);
  EXPECT_GT(ink.Right, cellX + w - tm.tmMaxCharWidth);
  EXPECT_GE(ink.Top, baseline - tm.tmAscent);
  EXPECT_LE(ink.Bottom, baseline + tm.tmDescent);
  EXPECT_TRUE(SamePicture(painted, ReferenceLine(*s, 320, 60, cellX)));
  EXPECT_EQ(s->Lines[0].PaintedX, cellX);
  EXPECT_EQ(s->Lines[0].PaintedTop, 7);
}

TEST_F(TextPaint, SelectionInvertsTheColoursOfTheSelectedCells) {
  struct Case {
    const char* name;
    bool withBackground;  // the text has a lime background colour of its own
    uint32_t selectedBack, selectedText, otherBack;
  };
  const Case cases[] = {
      {"no background: text in the inverse colour", false, kBlue, kYellow, kWhitePixel},
      {"background: text in the background colour", true, kBlue, kLime, kLime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProperties& props = c.withBackground
                             ? OpenStyled("span", {{"color", "#0000ff"}, {"background-color", "#00ff00"}})
                             : OpenStyled("span", {{"color", "#0000ff"}});
    if (c.withBackground) props.TakeTextBackground();
    auto s = Make(u"abc def", 300, 0, &props);
    root.SelStart = 2;  // "c d"
    root.SelEnd = 5;
    plat::TBitmap painted = Paint(*s, 200, 40);
    root.SelStart = root.SelEnd = 0;
    Close();

    const TFontObj& run = *s->Fonts[0];
    const plat::TTextMetric tm = Metrics(run);
    const int baseline = static_cast<int>(Baseline(*s, 0));
    const int top = baseline - tm.tmAscent, bottom = baseline + tm.tmDescent;
    const int x0 = RunWidth(run, u"ab"), x1 = RunWidth(run, u"abc d"), x2 = RunWidth(run, u"abc def");
    const plat::TRect selected{x0, top, x1, bottom};
    EXPECT_EQ(CountColor(painted, selected, kWhitePixel), 0) << "the selected cells are filled";
    EXPECT_GT(CountColor(painted, selected, c.selectedBack), selected.Width() * selected.Height() / 3);
    EXPECT_GT(CountColor(painted, selected, c.selectedText), 0) << "selected text";
    // The fill covers exactly the cells: the row above the ascenders shows it.
    EXPECT_EQ(painted.GetPixel(x0, top), c.selectedBack);
    EXPECT_EQ(painted.GetPixel(x1 - 1, top), c.selectedBack);
    EXPECT_EQ(painted.GetPixel(x0 - 1, top), c.otherBack);
    EXPECT_EQ(painted.GetPixel(x1, top), c.otherBack);
    EXPECT_EQ(painted.GetPixel(x0, top - 1), kWhitePixel);
    EXPECT_EQ(painted.GetPixel(x0, bottom), kWhitePixel);
    if (!c.withBackground) {
      EXPECT_EQ(CountColor(painted, {0, 0, x0, 40}, kYellow) + CountColor(painted, {x1, 0, 200, 40}, kYellow), 0);
    }
    // The text after the selection ends before the final space.
    EXPECT_EQ(painted.GetPixel(x2 + 1, top), kWhitePixel);
  }
}

TEST_F(TextPaint, DecorationsShowInThePaintedPicture) {
  struct Case {
    const char* decoration;
    const char16_t* text;
    bool below;  // the full-width row lies below the baseline (underline) or above it
  };
  const Case cases[] = {{"underline", u"xxxx", true}, {"line-through", u"....", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decoration);
    for (bool decorated : {false, true}) {
      TProperties& props = decorated ? OpenStyled("span", {{"text-decoration", c.decoration}}) : OpenStyled("span", {});
      auto s = Make(c.text, 300, 0, &props);
      const TFontObj& run = *s->Fonts[0];
      const plat::TTextMetric tm = Metrics(run);
      const int w = RunWidth(run, c.text);
      const int baseline = static_cast<int>(Baseline(*s, 0));
      plat::TBitmap painted = Paint(*s, 120, 40);
      // Rows inked across 90% of the text's width.
      int fullRows = 0;
      // The dots reach two rows above the baseline.
      const int from = c.below ? baseline : baseline - tm.tmAscent, to = c.below ? baseline + tm.tmDescent : baseline - 2;
      for (int y = from; y < to; ++y) {
        const int n = w - CountColor(painted, {0, y, w, y + 1}, kWhitePixel);
        if (n * 10 >= w * 9) ++fullRows;
      }
      if (decorated)
        EXPECT_GT(fullRows, 0);
      else
        EXPECT_EQ(fullRows, 0);
      Close();
    }
  }
}

TEST_F(TextPaint, JustifiedLinesReachTheColumnsRightEdge) {
  TProperties& props = OpenStyled("p", {{"text-align", "justify"}});
  const int column = 120;
  auto s = Make(u"aa bb cc dd ee ff gg hh ii jj kk", column, 0, &props);
  ASSERT_GE(s->Lines.size(), 2u);
  const TFontObj& run = *s->Fonts[0];
  plat::TBitmap painted = Paint(*s, 200, 120);

  // Each line's words: justified lines share extra = column - width over
  // their gaps, gap k getting extra / gaps and one more while k < extra mod gaps.
  plat::TBitmap ref(200, 120);
  const int space = RunWidth(run, u" ");
  for (size_t k = 0; k < s->Lines.size(); ++k) {
    const LineRec& l = s->Lines[k];
    std::u16string text = s->SectionText.substr(static_cast<size_t>(l.FirstChar), static_cast<size_t>(l.CharCount));
    while (!text.empty() && text.back() == u' ') text.pop_back();
    std::vector<std::u16string> words;
    for (size_t p = 0; p <= text.size();) {
      size_t q = text.find(u' ', p);
      if (q == std::u16string::npos) q = text.size();
      words.push_back(text.substr(p, q - p));
      p = q + 1;
    }
    const bool last = k + 1 == s->Lines.size();
    const int gaps = static_cast<int>(words.size()) - 1;
    const int extra = last ? 0 : column - RunWidth(run, text);
    int x = 0;
    const int baseline = static_cast<int>(Baseline(*s, k));
    for (int g = 0; g <= gaps; ++g) {
      Reference(ref, run, x, baseline, words[static_cast<size_t>(g)]);
      x += RunWidth(run, words[static_cast<size_t>(g)]) + space;
      if (gaps > 0) x += extra / gaps + (g < extra % gaps ? 1 : 0);
    }
    if (!last) {
      // The last word ends at the column's edge.
      const plat::TRect band = InkIn(painted, {0, static_cast<int>(LineTop(*s, k)), 200,
                                               static_cast<int>(LineTop(*s, k) + l.TextHeight())});
      EXPECT_LE(band.Right, column + 1);
      EXPECT_GE(band.Right, column - 2);
    }
  }
  EXPECT_TRUE(SamePicture(painted, ref));
}

TEST_F(TextPaint, SubscriptsAndSuperscriptsMoveOffTheBaseline) {
  struct Case {
    const char* align;
    int expectedShift;  // worked out below from the metrics
  };
  plat::TRect normal;
  int descent = 0, fontHeight = 0;
  {
    auto s = Make(u"x", 100, 10);
    const plat::TTextMetric tm = Metrics(*s->Fonts[0]);
    descent = tm.tmDescent;
    fontHeight = tm.tmHeight + tm.tmExternalLeading;
    normal = Ink(Paint(*s, 60, 40));
    ASSERT_FALSE(normal.IsEmpty());
  }
  const Case cases[] = {{"sub", 1 + descent / 2}, {"super", -(fontHeight / 3)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    auto s = std::make_unique<TSection>(&root, false, nullptr, stack.Top(), nullptr);
    s->SwitchFont(OpenStyled("span", {{"vertical-align", c.align}}));
    Append(*s, u"x", 0);
    s->FinishSection(1);
    Layout(*s, 100, 10);
    ASSERT_EQ(s->Fonts[0]->Script, std::string(c.align) == "sub" ? 8 : 9);
    ASSERT_EQ(s->Fonts[0]->FontHeight, fontHeight) << "the same font as the plain text";
    EXPECT_EQ(Ink(Paint(*s, 60, 40)), normal.Offset(0, c.expectedShift));
    Close();
  }
}

TEST_F(TextPaint, LineEndingAtASoftHyphenShowsAHyphen) {
  auto probe = Section(u"x");
  const int column = RunWidth(*probe->Fonts[0], u"abcdef-") + 1;
  ASSERT_LT(column, RunWidth(*probe->Fonts[0], u"abcdefg"));
  auto s = Make(u"abcdef\u00ADghijkl", column, 3);
  ASSERT_EQ(s->Lines.size(), 2u);
  ASSERT_TRUE(s->Lines[0].EndsWithSoftHyphen);
  plat::TBitmap painted = Paint(*s, 120, 60);
  plat::TBitmap ref(120, 60);
  Reference(ref, *s->Fonts[0], 0, static_cast<int>(Baseline(*s, 0)), u"abcdef-");
  Reference(ref, *s->Fonts[0], 0, static_cast<int>(Baseline(*s, 1)), u"ghijkl");
  EXPECT_TRUE(SamePicture(painted, ref));
}

class InlineBoxes : public PaintFixture {
 protected:
  // "aa " + a span of `inner` + `after`, the span with a 2-pixel red
  // border, 3 pixels of padding and a lime background, laid out in the
  // document root at y 10 in a column of `width`.
  TSection* Build(const std::u16string& inner, const std::u16string& after, int width) {
    TProperties& base = stack.Top();
    auto s = std::make_unique<TSection>(&root, false, nullptr, base, nullptr);
    Append(*s, u"aa ", 0);
    Declarations style = BoxStyle("2px", "solid", "#ff0000", "3px");
    style.emplace_back("background-color", "#00ff00");
    TProperties& span = OpenStyled("span", style);
    s->SwitchFont(span);
    root.InlineStart(3, span, true);
    Append(*s, inner, 3);
    const int end = 3 + static_cast<int>(inner.size());
    root.InlineStart(end, span, false);
    s->SwitchFont(base);
    Append(*s, after, end);
    TSection* raw = s.get();
    root.AddSection(std::move(s), end + static_cast<int>(after.size()));
    int index = 0, maxWidth = 0;
    root.LayoutCell(canvas(), 10, index, maxWidth, 0, 0, width);
    return raw;
  }
  plat::TBitmap PaintRoot(int w, int h) {
    plat::TBitmap surface(w, h);
    root.PaintCell(surface.Canvas(), {0, 0, w, h}, w, 0, 0, 0, 0);
    return surface;
  }
};

TEST_F(InlineBoxes, BackgroundAndBorderFrameTheSpan) {
  TSection* s = Build(u"bb", u" cc", 300);
  ASSERT_EQ(s->Lines.size(), 1u);
  const TFontObj& run = *s->Fonts[1];
  const plat::TTextMetric tm = Metrics(run);
  const int f = tm.tmHeight + tm.tmExternalLeading, d = tm.tmDescent;
  const int baseline = 10 + f - d;
  // Content: from where "bb" is painted to its end, from one row below the
  // cell's top to the cell's bottom.
  const int left = RunWidth(*s->Fonts[0], u"aa "), right = left + RunWidth(run, u"bb");
  const plat::TRect content{left, baseline + d - f + 1, right, baseline + d};
  plat::TBitmap painted = PaintRoot(200, 60);
  ASSERT_EQ(s->Lines[0].InlineBoxes.size(), 1u);
  const int area = content.Width() * content.Height();
  EXPECT_GT(CountColor(painted, content, kLime), area / 2);
  EXPECT_EQ(CountColor(painted, {0, 0, 200, 60}, kLime), CountColor(painted, content, kLime))
      << "the background fills only the content";
  // Sides are looked at on the content's second row, above the
  // lower-case letters beside the box.
  const int midY = content.Top + 1, midX = (left + right) / 2;
  // Padding 3, then 2 pixels of border on each side.
  EXPECT_EQ(painted.GetPixel(left - 5, midY), kRed);
  EXPECT_EQ(painted.GetPixel(left - 4, midY), kRed);
  EXPECT_EQ(painted.GetPixel(left - 3, midY), kWhitePixel);
  EXPECT_EQ(painted.GetPixel(left - 6, midY), kWhitePixel);
  EXPECT_EQ(painted.GetPixel(right + 4, midY), kRed);
  EXPECT_EQ(painted.GetPixel(right + 2, midY), kWhitePixel);
  EXPECT_EQ(painted.GetPixel(right + 5, midY), kWhitePixel);
  EXPECT_EQ(painted.GetPixel(midX, content.Top - 5), kRed);
  EXPECT_EQ(painted.GetPixel(midX, content.Top - 4), kRed);
  EXPECT_EQ(painted.GetPixel(midX, content.Top - 3), kWhitePixel);
  EXPECT_EQ(painted.GetPixel(midX, content.Bottom + 4), kRed);
  EXPECT_EQ(painted.GetPixel(midX, content.Bottom + 2), kWhitePixel);

  // The boxes are kept: a later paint scrolled by 4 draws them 4 higher.
  root.ScrollTop = 4;
  plat::TBitmap scrolled = PaintRoot(200, 60);
  EXPECT_EQ(scrolled.GetPixel(left - 5, midY - 4), kRed);
  EXPECT_EQ(CountColor(scrolled, content.Offset(0, -4), kLime), CountColor(painted, content, kLime));
}

TEST_F(InlineBoxes, ASpanSplitOverTwoLinesIsOpenWhereItContinues) {
  auto probe = Section(u"x");
  const int column = RunWidth(*probe->Fonts[0], u"aa bbbb cc");
  TSection* s = Build(u"bbbb cccc", u" xx", column);
  ASSERT_EQ(s->Lines.size(), 2u);
  ASSERT_EQ(s->Lines[0].CharCount, 8);  // "aa bbbb "
  plat::TBitmap painted = PaintRoot(200, 80);
  ASSERT_EQ(s->Lines[0].InlineBoxes.size(), 1u);
  ASSERT_EQ(s->Lines[1].InlineBoxes.size(), 1u);
  EXPECT_TRUE(s->Lines[0].InlineBoxes[0].ContinuesAfter);
  EXPECT_TRUE(s->Lines[1].InlineBoxes[0].OpensBefore);
  const TFontObj& run = *s->Fonts[1];
  const plat::TTextMetric tm = Metrics(run);
  const int f = tm.tmHeight + tm.tmExternalLeading;
  // First line: a left side, no right side after "bbbb" (looked at on the
  // content's second row).
  const int y0 = 10 + 2;
  const int left0 = RunWidth(*s->Fonts[0], u"aa "), right0 = left0 + RunWidth(run, u"bbbb");
  EXPECT_EQ(painted.GetPixel(left0 - 5, y0), kRed);
  EXPECT_EQ(painted.GetPixel(right0 + 4, y0), kWhitePixel);
  EXPECT_EQ(painted.GetPixel(right0 + 1, 10 - 4), kRed) << "top side runs on to the padding's end";
  // Second line: no left side, a right side after "cccc".
  const int y1 = 10 + f + 2;
  const int right1 = RunWidth(run, u"cccc");
  EXPECT_NE(painted.GetPixel(0, y1), kRed);
  EXPECT_NE(painted.GetPixel(1, y1), kRed);
  EXPECT_EQ(painted.GetPixel(right1 + 4, y1), kRed);
}

// An object of a fixed width, painted by nobody.
class TBlank : public TFloatingObj {
 public:
  TBlank(int w, int h, AlignKind align) {
    OuterWidth = w;
    OuterHeight = h;
    ObjectAlign = align;
  }
};

// A box whose element ends right before an object ends there, not at the
// line's end; a float inside a box gives it no height of its own.
TEST_F(InlineBoxes, ObjectsInAndAfterABoxKeepItToItsText) {
  struct Case {
    const char* name;
    AlignKind align;  // of the object after "bb" (inside the span when floating)
  };
  for (const Case& c : {Case{"an inline object after the span", AlignBottom}, Case{"a float in the span", AlignLeft}}) {
    SCOPED_TRACE(c.name);
    root.Clear();
    TProperties& base = stack.Top();
    auto owned = std::make_unique<TSection>(&root, false, nullptr, base, nullptr);
    TSection& s = *owned;
    Append(s, u"aa ", 0);
    TProperties& span = OpenStyled("span", BoxStyle("2px", "solid", "#ff0000", "0px"));
    s.SwitchFont(span);
    root.InlineStart(3, span, true);
    Append(s, u"bb", 3);
    const bool inside = c.align == AlignLeft;
    if (inside) {
      s.PlaceObject(std::make_unique<TBlank>(20, 30, c.align), 5);
      Append(s, u"b", 6);
    }
    const int end = inside ? 7 : 5;
    root.InlineStart(end, span, false);
    s.SwitchFont(base);
    if (!inside) s.PlaceObject(std::make_unique<TBlank>(30, 0, c.align), end);
    Append(s, u" cc", end + 1);
    root.AddSection(std::move(owned), end + 4);
    int index = 0, maxWidth = 0;
    root.LayoutCell(canvas(), 10, index, maxWidth, 0, 0, 300);
    plat::TBitmap painted = PaintRoot(200, 60);
    Close();

    const TFontObj& run = *s.Fonts[1];
    const int left = RunWidth(*s.Fonts[0], u"aa "), right = left + RunWidth(run, inside ? u"bbb" : u"bb");
    const int row = 10 + 2;  // the content's second row, above the lower-case letters
    EXPECT_EQ(painted.GetPixel(left - 1, row), kRed);
    EXPECT_EQ(painted.GetPixel(right + 1, row), kRed) << "the right side follows the span's text";
    const int lineEnd = inside ? right + RunWidth(run, u" cc") : right + 30 + RunWidth(run, u" cc");
    EXPECT_EQ(CountColor(painted, {right + 2, 0, lineEnd + 4, 60}, kRed), 0) << "nothing beyond it";
    EXPECT_EQ(CountColor(painted, {0, 0, 200, 10 - 2}, kRed), 0) << "nothing above the text's top";
  }
}

// The first paint of a line with boxes measures the line once to record
// them; that pass draws nothing, places nothing and adds nothing.
TEST_F(InlineBoxes, RecordingTheBoxesIsMeasureOnly) {
  TProperties& base = stack.Top();
  auto owned = std::make_unique<TSection>(&root, false, nullptr, base, nullptr);
  TSection& s = *owned;
  auto img = std::make_unique<TImageObj>(&root, "float.png");
  img->ObjectAlign = AlignLeft;
  img->OuterWidth = 20;
  img->OuterHeight = 10;
  TImageObj* image = img.get();
  s.PlaceObject(std::move(img), 0);
  Append(s, u"aa ", 1);
  TProperties& span = OpenStyled("span", {{"background-color", "#00ff00"}});
  s.SwitchFont(span);
  root.InlineStart(4, span, true);
  Append(s, u"bb", 4);
  root.InlineStart(6, span, false);
  s.SwitchFont(base);
  Append(s, u" cc", 6);
  root.AddSection(std::move(owned), 9);
  int index = 0, maxWidth = 0;
  root.LayoutCell(canvas(), 0, index, maxWidth, 0, 0, 300);
  TFontObj& run = *s.Fonts[1];
  ASSERT_EQ(run.Pos, 4);
  run.Focused = true;

  plat::TBitmap surface(300, 40);
  ASSERT_TRUE(s.Lines[0].NeedsInlineBoxes);
  s.PaintSection(surface.Canvas(), {0, 0, 300, 40}, root.Indents, 0, 0, 0);
  EXPECT_FALSE(s.Lines[0].NeedsInlineBoxes);
  ASSERT_EQ(root.DrawList.size(), 1u) << "the float goes to the draw list once";
  EXPECT_EQ(root.DrawList[0].Image, image);
  // The focus frame (drawn by exclusive or) shows on the cell's top row,
  // which neither the text nor the box's background reaches.
  const int left = s.Lines[0].PaintedX + RunWidth(*s.Fonts[0], u"aa ");
  const int right = left + RunWidth(run, u"bb");
  const int cellTop = 0;  // baseline + descent - font height: the line's top
  const int framed = (right + 1 - left) - CountColor(surface, {left, cellTop, right + 1, cellTop + 1}, kWhitePixel);
  EXPECT_GT(framed, (right - left) / 3);
}

class TextPaintClip : public TextPaint {
 protected:
  // "ab " lines, one per line.
  Laid Lines(int count, int y = 0) {
    std::u16string text;
    for (int i = 0; i < count; ++i) text += u"ab ";
    auto probe = Section(u"x");
    return Make(text, RunWidth(*probe->Fonts[0], u"ab") + 1, y);
  }
  static bool InkInBand(const plat::TBitmap& b, int64_t top, int64_t height) {
    return !InkIn(b, {0, static_cast<int>(top), b.Width(), static_cast<int>(top + height)}).IsEmpty();
  }
};

TEST_F(TextPaintClip, LinesBeyondTheClipMarginAreNotPainted) {
  auto s = Lines(12);
  ASSERT_EQ(s->Lines.size(), 12u);
  const int h = s->Lines[0].LineFontHeight;
  const plat::TRect clip{0, 0, 100, 20};
  plat::TBitmap painted = Paint(*s, 100, 400, 0, &clip);
  // A line is painted while its top is less than 40 pixels below the clip.
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(InkInBand(painted, int64_t{k} * h, h), k * h - 40 < clip.Bottom);
  }
}

TEST_F(TextPaintClip, ASectionBeyondTheClipMarginIsNotPainted) {
  const plat::TRect clip{0, 0, 100, 150};
  for (int y : {189, 191}) {
    SCOPED_TRACE(y);
    auto s = Lines(1, y);
    plat::TBitmap painted = Paint(*s, 100, 300, 0, &clip);
    // Painted when its top is less than 40 pixels below the clip's bottom.
    EXPECT_EQ(!Ink(painted).IsEmpty(), y - 40 < clip.Bottom);
    EXPECT_EQ(s->PaintSection(canvas(), clip, &indents, 0, 0, 0), y + s->NaturalHeight);
  }
}

TEST_F(TextPaintClip, ALineCrossingThePageLimitBeginsTheNextPage) {
  auto s = Lines(6);
  const int h = s->Lines[0].LineFontHeight;
  ASSERT_EQ(s->Lines[0].FullHeight, h);
  root.IsPrinting = true;
  const plat::TRect page{0, 0, 100, 400};
  struct Case {
    const char* name;
    bool breakPending;
    int paintedLines;
    int limitAfter;
  };
  const int limit = 2 * h + h / 2;  // inside the third line
  const Case cases[] = {{"the third line moves on", false, 2, 2 * h}, {"a pending break paints on", true, 6, limit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root.PageLimitY = limit;
    root.PageBreakPending = c.breakPending;
    root.NothingPrintedYet = true;
    plat::TBitmap painted = Paint(*s, 100, 400, 0, &page);
    EXPECT_EQ(root.PageLimitY, c.limitAfter);
    EXPECT_FALSE(root.NothingPrintedYet);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(InkInBand(painted, int64_t{k} * h, h), k < c.paintedLines) << k;
  }
  // A line taller than the page is painted where it is.
  root.PageBreakPending = false;
  root.PageLimitY = limit;
  const plat::TRect shortPage{0, 0, 100, h};
  plat::TBitmap painted = Paint(*s, 100, 400, 0, &shortPage);
  EXPECT_TRUE(InkInBand(painted, 2 * h, h));
  // Lines that ended on an earlier page are passed.
  root.PageLimitY = 10 * h;
  root.ScrollTop = 2 * h;
  painted = Paint(*s, 100, 400, 0, &page);
  EXPECT_TRUE(InkInBand(painted, 0, h)) << "the third line at the page's top";
  root.ScrollTop = 0;
  root.IsPrinting = false;
}

TEST_F(TextPaint, PrintedTextColours) {
  struct Case {
    const char* name;
    const char* color;
    bool printing, tableBackground, monoBlack;
    int numColors;
    uint32_t expected;  // pixel value of fully covered glyph pixels
  };
  const Case cases[] = {
      {"screen", "#f0f0f0", false, false, false, -1, 0xF0F0F0},
      {"light text turns grey", "#f0f0f0", true, false, false, -1, 0xA0A0A0},
      {"light in red and green only", "#e0e000", true, false, false, -1, 0xA0A0A0},
      {"with backgrounds printed", "#f0f0f0", true, true, false, -1, 0xF0F0F0},
      {"red below the limit", "#dff0f0", true, false, false, -1, 0xF0F0DF},
      {"monochrome device: black", "#ff0000", true, true, true, 2, kBlack},
      {"many colours (-1) keep red", "#ff0000", true, true, true, -1, kRed},
      {"unknown colour count keeps red", "#ff0000", true, true, true, 0, kRed},
      {"white stays white, then grey", "#ffffff", true, false, true, 2, 0xA0A0A0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProperties& props = OpenStyled("span", {{"color", c.color}, {"font-size", "30px"}});
    auto s = Make(u"HHH", 300, 0, &props);
    root.IsPrinting = c.printing;
    root.PrintTableBackground = c.tableBackground;
    root.PrintMonochromeBlack = c.monoBlack;
    root.PageLimitY = 1000;
    plat::TBitmap surface(120, 50);
    plat::TDeviceCaps caps;
    caps.NumColors = c.numColors;
    surface.Canvas().SetDeviceCaps(caps);
    PaintOn(surface, *s);
    Close();
    EXPECT_GT(CountColor(surface, {0, 0, 120, 50}, c.expected), 10);
  }
  root.IsPrinting = false;
}

TEST_F(TextPaint, DummyCaretStandsBeforeTheCharacterAtTheCaret) {
  auto s = Make(u"abc", 200, 4);
  root.ShowDummyCaret = true;
  root.SelStart = root.SelEnd = 2;
  plat::TBitmap painted = Paint(*s, 100, 40);
  root.ShowDummyCaret = false;
  root.SelStart = root.SelEnd = 0;
  const TFontObj& run = *s->Fonts[0];
  const plat::TTextMetric tm = Metrics(run);
  const int x = RunWidth(run, u"ab");
  const int bottom = 4 + tm.tmHeight + tm.tmExternalLeading, top = bottom - (tm.tmHeight + tm.tmExternalLeading);
  // One pixel wide, the font's height up from the text's bottom, in the text colour.
  EXPECT_EQ(CountColor(painted, {x, top, x + 1, bottom}, kBlack), bottom - top);
  EXPECT_EQ(painted.GetPixel(x, top - 1), kWhitePixel);
  EXPECT_EQ(painted.GetPixel(x, bottom), kWhitePixel);
  // The rest is the text as painted without a caret.
  plat::TBitmap plain = Paint(*s, 100, 40);
  for (int y = 0; y < 40; ++y)
    for (int xx = 0; xx < 100; ++xx)
      if (xx != x) {
        ASSERT_EQ(painted.GetPixel(xx, y), plain.GetPixel(xx, y)) << xx << "," << y;
      }
}

// Every line finds the boxes of the elements on it, also under an element
// that spans all the lines: each word's own box, inside the outer one.
TEST_F(InlineBoxes, EachLineFindsItsBoxesUnderAnElementAroundThemAll) {
  TProperties& base = stack.Top();
  auto owned = std::make_unique<TSection>(&root, false, nullptr, base, nullptr);
  TSection& s = *owned;
  TProperties& outer = OpenStyled("span", {{"background-color", "#ffff00"}});
  s.SwitchFont(outer);
  root.InlineStart(0, outer, true);
  constexpr int kWords = 30;
  int source = 0;
  for (int k = 0; k < kWords; ++k) {
    TProperties& word = OpenStyled("span", BoxStyle("1px", "solid", "#ff0000", "0px"));
    s.SwitchFont(word);
    root.InlineStart(source, word, true);
    Append(s, u"ab", source);
    source += 2;
    root.InlineStart(source, word, false);
    Close();
    s.SwitchFont(outer);
    Append(s, u" ", source++);
  }
  root.InlineStart(source - 1, outer, false);  // before the last space
  Close();
  s.SwitchFont(base);
  root.AddSection(std::move(owned), source);
  const int wordWidth = RunWidth(*s.Fonts[1], u"ab");
  int index = 0, maxWidth = 0;
  root.LayoutCell(canvas(), 0, index, maxWidth, 0, 0, wordWidth + 2);
  ASSERT_EQ(s.Lines.size(), static_cast<size_t>(kWords));
  PaintRoot(60, 40 * kWords);

  for (int k = 0; k < kWords; ++k) {
    SCOPED_TRACE(k);
    const LineRec& l = s.Lines[static_cast<size_t>(k)];
    ASSERT_EQ(l.FirstChar, 3 * k);
    ASSERT_EQ(l.InlineBoxes.size(), 2u);
    const BorderRec& o = l.InlineBoxes[0];  // list order: the outer element first
    const BorderRec& w = l.InlineBoxes[1];
    EXPECT_EQ(o.OpensBefore, k > 0);
    EXPECT_EQ(o.ContinuesAfter, k + 1 < kWords);
    EXPECT_EQ(o.StartPos, 3 * k);
    EXPECT_EQ(o.EndPos, k + 1 < kWords ? 3 * k + 3 : 3 * k + 2);
    EXPECT_EQ(o.BackColor, static_cast<plat::TColor>(kYellow));
    EXPECT_FALSE(w.OpensBefore);
    EXPECT_FALSE(w.ContinuesAfter);
    EXPECT_EQ(w.StartPos, 3 * k);
    EXPECT_EQ(w.EndPos, 3 * k + 2);
    // The word's box ends after it; the outer one at the line's final x,
    // which is after the word too (the line's last space is not painted).
    EXPECT_EQ(w.Box.Left, 0);
    EXPECT_EQ(w.Box.Right, wordWidth);
    EXPECT_EQ(o.Box.Left, 0);
    EXPECT_EQ(o.Box.Right, wordWidth);
  }
}

// A box reaches as high and as low as what it holds: a larger font inside
// an element raises its top and lowers its bottom; each box's sides stand
// where its first character is painted and after its last one.
TEST_F(InlineBoxes, NestedBoxesTakeTheExtentOfWhatTheyHold) {
  TProperties& base = stack.Top();
  auto owned = std::make_unique<TSection>(&root, false, nullptr, base, nullptr);
  TSection& s = *owned;
  Append(s, u"aa ", 0);
  TProperties& a = OpenStyled("span", BoxStyle("1px", "solid", "#ff0000", "0px"));
  s.SwitchFont(a);
  root.InlineStart(3, a, true);
  Append(s, u"bb ", 3);
  Declarations big = BoxStyle("1px", "solid", "#0000ff", "0px");
  big.emplace_back("font-size", "30px");
  TProperties& b = OpenStyled("span", big);
  s.SwitchFont(b);
  root.InlineStart(6, b, true);
  Append(s, u"cc", 6);
  root.InlineStart(8, b, false);
  Close();
  s.SwitchFont(a);
  Append(s, u" dd", 8);
  root.InlineStart(11, a, false);
  Close();
  s.SwitchFont(base);
  Append(s, u" ee", 11);
  root.AddSection(std::move(owned), 14);
  int index = 0, maxWidth = 0;
  root.LayoutCell(canvas(), 10, index, maxWidth, 0, 0, 400);
  ASSERT_EQ(s.Lines.size(), 1u);
  PaintRoot(400, 80);
  const LineRec& l = s.Lines[0];
  ASSERT_EQ(l.InlineBoxes.size(), 2u);

  const TFontObj& small = *s.Fonts[1];
  const TFontObj& large = *s.Fonts[2];
  ASSERT_EQ(large.Pos, 6);
  const plat::TTextMetric ts = Metrics(small), tl = Metrics(large);
  const int fs = ts.tmHeight + ts.tmExternalLeading, fl = tl.tmHeight + tl.tmExternalLeading;
  // A text piece spans Y - D + d - f + 1 .. Y - D + d.
  const int64_t y = LineTop(s, 0) + l.GapAbove + l.LineFontHeight, base0 = y - l.LineDescent;
  const int x0 = RunWidth(*s.Fonts[0], u"aa "), x1 = x0 + RunWidth(small, u"bb "), x2 = x1 + RunWidth(large, u"cc"),
            x3 = x2 + RunWidth(small, u" dd");
  const BorderRec& outer = l.InlineBoxes[0];
  const BorderRec& inner = l.InlineBoxes[1];
  EXPECT_EQ(outer.Box, (plat::TRect{x0, static_cast<int>(base0 + std::min(ts.tmDescent - fs, tl.tmDescent - fl) + 1),
                                    x3, static_cast<int>(base0 + std::max(ts.tmDescent, tl.tmDescent))}));
  EXPECT_EQ(inner.Box, (plat::TRect{x1, static_cast<int>(base0 + tl.tmDescent - fl + 1), x2,
                                    static_cast<int>(base0 + tl.tmDescent)}));
}

// An element that holds nothing on the line but a float gets no box there;
// one that holds the float and text keeps its box.
TEST_F(InlineBoxes, ElementsHoldingOnlyAFloatGetNoBox) {
  TProperties& base = stack.Top();
  auto owned = std::make_unique<TSection>(&root, false, nullptr, base, nullptr);
  TSection& s = *owned;
  Append(s, u"aa ", 0);
  TProperties& keep = OpenStyled("span", BoxStyle("1px", "solid", "#ff0000", "0px"));
  root.InlineStart(3, keep, true);
  TProperties& outer = OpenStyled("span", BoxStyle("1px", "solid", "#0000ff", "0px"));
  root.InlineStart(3, outer, true);
  TProperties& inner = OpenStyled("span", {{"background-color", "#00ff00"}});
  root.InlineStart(3, inner, true);
  s.PlaceObject(std::make_unique<TBlank>(20, 10, AlignLeft), 3);
  root.InlineStart(4, inner, false);
  Close();
  root.InlineStart(4, outer, false);
  Close();
  Append(s, u"bb", 4);
  root.InlineStart(6, keep, false);
  Close();
  Append(s, u" cc", 6);
  root.AddSection(std::move(owned), 9);
  int index = 0, maxWidth = 0;
  root.LayoutCell(canvas(), 0, index, maxWidth, 0, 0, 300);
  PaintRoot(300, 60);
  ASSERT_EQ(s.Lines.size(), 1u);
  const std::vector<BorderRec>& boxes = s.Lines[0].InlineBoxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].StartPos, 3);
  EXPECT_EQ(boxes[0].EndPos, 6);
  EXPECT_EQ(boxes[0].BoxData[piBorderTopColor], static_cast<plat::TColor>(kRed));
}

// The reader gives both halves of a supplementary character its one source
// position, which maps to the second half: a box starting or ending there
// stands before the pair, never at the line's left edge or its end.
TEST_F(InlineBoxes, AnEdgeAtASupplementaryCharacterStandsBeforeIt) {
  struct Case {
    const char* name;
    bool startsAtPair;  // "aa <A>(pair)b</A> cc", else "aa <A>b</A>(pair) cc"
  };
  for (const Case& c : {Case{"starts at the pair", true}, Case{"ends at the pair", false}}) {
    SCOPED_TRACE(c.name);
    root.Clear();
    TProperties& base = stack.Top();
    auto owned = std::make_unique<TSection>(&root, false, nullptr, base, nullptr);
    TSection& s = *owned;
    Append(s, u"aa ", 0);
    TProperties& a = OpenStyled("span", BoxStyle("1px", "solid", "#ff0000", "0px"));
    auto appendPair = [&](int source) {
      TokenObj token;
      token.AppendChar(0xD83D, source);
      token.AppendChar(0xDE00, source);
      s.AddTokenText(token);
    };
    root.InlineStart(3, a, true);
    if (c.startsAtPair) {
      appendPair(3);
      Append(s, u"b", 4);
      root.InlineStart(5, a, false);
    } else {
      Append(s, u"b", 3);
      root.InlineStart(4, a, false);
      appendPair(4);
    }
    Close();
    Append(s, u" cc", 5);
    root.AddSection(std::move(owned), 8);
    int index = 0, maxWidth = 0;
    root.LayoutCell(canvas(), 0, index, maxWidth, 0, 0, 300);
    PaintRoot(300, 60);
    ASSERT_EQ(s.Lines.size(), 1u);
    ASSERT_EQ(s.Lines[0].InlineBoxes.size(), 1u);
    const plat::TRect box = s.Lines[0].InlineBoxes[0].Box;
    const int left = RunWidth(*s.Fonts[0], u"aa ");
    const TFontObj& run = *s.Fonts[0];  // one font throughout
    EXPECT_EQ(box.Left, left);
    EXPECT_EQ(box.Right, c.startsAtPair ? left + RunWidth(run, u"\U0001F600") + RunWidth(run, u"b")
                                        : left + RunWidth(run, u"b"));
  }
}

TEST_F(TextPaintClip, LinesAboveTheClipAreSkippedWhenScrolled) {
  auto s = Lines(12);
  ASSERT_EQ(s->Lines.size(), 12u);
  const int h = s->Lines[0].LineFontHeight;
  const plat::TRect clip{0, 60, 100, 80};
  const int cellX = 7;
  // With the lines' tops at multiples of h, the last four put a line just
  // at and just past the margin above the clip, and below it.
  ASSERT_GE(h, 12);
  for (int scroll : {0, 2 * h, 5 * h, 100, 8 * h + 3, 4 * h - 20, 4 * h - 19, 10 * h - 120, 10 * h - 119}) {
    SCOPED_TRACE(scroll);
    for (LineRec& l : s->Lines) l.PaintedX = -1;
    root.ScrollTop = scroll;
    plat::TBitmap painted = Paint(*s, 100, 400, cellX, &clip);
    root.ScrollTop = 0;
    for (int k = 0; k < 12; ++k) {
      // Painted while its bottom is no more than 40 pixels above the clip
      // and its top less than 40 below.
      const int top = k * h - scroll;
      const bool visible = top + h + 40 >= clip.Top && top - 40 < clip.Bottom;
      EXPECT_EQ(s->Lines[static_cast<size_t>(k)].PaintedX, visible ? cellX : -1) << k;
      if (top >= 0) {
        EXPECT_EQ(InkInBand(painted, top, h), visible) << k;
      }
    }
  }
}

// A first line made tall by a float beside it is painted while the float
// reaches the clip, though the lines after it are above the clip.
TEST_F(TextPaintClip, ATallFirstLineIsPaintedWithoutTheLinesAfterIt) {
  auto s = Section(u"");
  s->PlaceObject(std::make_unique<TBlank>(10, 300, AlignLeft), 0);
  std::u16string text;
  for (int i = 0; i < 30; ++i) text += u"ab ";
  Append(*s, text, 1);
  s->FinishSection(1 + static_cast<int>(text.size()));
  Layout(*s, 10 + RunWidth(*s->Fonts[0], u"ab") + 1);
  ASSERT_GE(s->Lines.size(), 20u);
  ASSERT_GE(s->Lines[0].FullHeight, 300);
  const plat::TRect clip{0, 0, 100, 20};
  const int scroll = 150;
  for (LineRec& l : s->Lines) l.PaintedX = -1;
  root.ScrollTop = scroll;
  Paint(*s, 100, 100, 0, &clip);
  root.ScrollTop = 0;
  for (size_t k = 0; k < s->Lines.size(); ++k) {
    const LineRec& l = s->Lines[k];
    const int64_t top = LineTop(*s, k) - scroll;
    const bool visible = top + l.FullHeight + 40 >= clip.Top && top - 40 < clip.Bottom;
    EXPECT_EQ(l.PaintedX != -1, visible) << k;
  }
  EXPECT_NE(s->Lines[0].PaintedX, -1);
  EXPECT_EQ(s->Lines[1].PaintedX, -1);
}

// A paint after a new layout finds the new lines, not those of the last one.
TEST_F(TextPaintClip, APaintAfterANewLayoutFindsTheNewLines) {
  auto s = Lines(12);
  const int h = s->Lines[0].LineFontHeight;
  const plat::TRect clip{0, 0, 100, 10};
  root.ScrollTop = 6 * h;
  Paint(*s, 100, 100, 0, &clip);
  // Lines twice as high, two words each: half as many, their tops doubled.
  s->LineHeight = 2 * h;
  Layout(*s, RunWidth(*s->Fonts[0], u"ab ab") + 1);
  ASSERT_EQ(s->Lines.size(), 6u);
  ASSERT_EQ(s->Lines[1].TextHeight(), 2 * h);
  for (LineRec& l : s->Lines) l.PaintedX = -1;
  Paint(*s, 100, 100, 0, &clip);
  root.ScrollTop = 0;
  int painted = 0;
  for (int k = 0; k < 6; ++k) {
    const int top = 2 * k * h - 6 * h;
    const bool visible = top + s->Lines[static_cast<size_t>(k)].FullHeight + 40 >= clip.Top && top - 40 < clip.Bottom;
    EXPECT_EQ(s->Lines[static_cast<size_t>(k)].PaintedX != -1, visible) << k;
    painted += visible;
  }
  EXPECT_GT(painted, 0);
}
