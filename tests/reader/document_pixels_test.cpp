// Whole small documents end to end: read, styled by the default sheet and
// the documents' own rules, laid out at a fixed width and painted by the
// viewer. Each picture is held against what the block, text and marker
// rules put where, worked out from the fonts' metrics.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reader/doc_picture.h"

using namespace doc_picture;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 220;

// One line of text expected in a picture: its font and colour, its text,
// its left end and its top.
struct TextLine {
  plat::TFont font;
  std::u16string text;
  int x = kBodyLeft;
  int top = 0;
  plat::TColor color = kInk;
};

plat::TBitmap PictureOf(const std::vector<TextLine>& lines, int w = kWidth, int h = kHeight) {
  plat::TBitmap want = Page(w, h);
  for (const TextLine& l : lines) DrawText(want, l.font, l.color, l.x, l.top + MetricsOf(l.font).baseline, l.text);
  return want;
}

// ---- headings and paragraphs

struct SpacingCase {
  const char* name;
  const char* html;
  // Worked out per case: the lines with their tops.
  std::vector<TextLine> (*lines)();
};

// The first block of the body loses as much of its top margin as the
// body's own (kBodyTop); a top paragraph space first in its container is
// none; between blocks the larger margin stands.
const SpacingCase kSpacing[] = {
    {"h1 then p", "<h1>Heading</h1><p>Paragraph text</p>",
     [] {
       const plat::TFont h1 = Serif(24, true), p = Serif(12);
       const int h1Top = kBodyTop + (19 - kBodyTop);
       const int pTop = h1Top + MetricsOf(h1).height + std::max(19, kParaSpace);
       return std::vector<TextLine>{{h1, u"Heading", kBodyLeft, h1Top}, {p, u"Paragraph text", kBodyLeft, pTop}};
     }},
    {"two paragraphs", "<p>One</p><p>Two</p>",
     [] {
       const plat::TFont p = Serif(12);
       const int top = kBodyTop;
       return std::vector<TextLine>{{p, u"One", kBodyLeft, top},
                                    {p, u"Two", kBodyLeft, top + MetricsOf(p).height + kParaSpace}};
     }},
    {"h2 then h3", "<h2>Second</h2><h3>Third</h3>",
     [] {
       const plat::TFont h2 = Serif(18, true), h3 = Serif(14, true);
       const int h2Top = kBodyTop + (19 - kBodyTop);
       return std::vector<TextLine>{{h2, u"Second", kBodyLeft, h2Top},
                                    {h3, u"Third", kBodyLeft, h2Top + MetricsOf(h2).height + 19}};
     }},
    {"text then h1", "Text<h1>Head</h1>after",
     [] {
       const plat::TFont p = Serif(12), h1 = Serif(24, true);
       const int h1Top = kBodyTop + MetricsOf(p).height + 19;
       const int afterTop = h1Top + MetricsOf(h1).height + 19;
       return std::vector<TextLine>{
           {p, u"Text", kBodyLeft, kBodyTop}, {h1, u"Head", kBodyLeft, h1Top}, {p, u"after", kBodyLeft, afterTop}};
     }},
    {"h1 then text", "<h1>Head</h1>text",
     [] {
       const plat::TFont p = Serif(12), h1 = Serif(24, true);
       const int h1Top = kBodyTop + (19 - kBodyTop);
       return std::vector<TextLine>{{h1, u"Head", kBodyLeft, h1Top},
                                    {p, u"text", kBodyLeft, h1Top + MetricsOf(h1).height + 19}};
     }},
    // One margin negative: their sum; both negative: the more negative.
    {"a negative margin", "<p style=\"margin-bottom:20px\">One</p><p style=\"margin-top:-5px\">Two</p>",
     [] {
       const plat::TFont p = Serif(12);
       return std::vector<TextLine>{{p, u"One", kBodyLeft, kBodyTop},
                                    {p, u"Two", kBodyLeft, kBodyTop + MetricsOf(p).height + 20 - 5}};
     }},
    {"two negative margins", "<p style=\"margin-bottom:-5px\">One</p><p style=\"margin-top:-8px\">Two</p>",
     [] {
       const plat::TFont p = Serif(12);
       return std::vector<TextLine>{{p, u"One", kBodyLeft, kBodyTop},
                                    {p, u"Two", kBodyLeft, kBodyTop + MetricsOf(p).height - 8}};
     }},
    // The last paragraph's space moves out of the division, whose first
    // paragraph has none at its top.
    {"paragraphs in a division", "<p>One</p><div><p>Two</p></div><p>Three</p>",
     [] {
       const plat::TFont p = Serif(12);
       const int h = MetricsOf(p).height, two = kBodyTop + h + kParaSpace;
       return std::vector<TextLine>{{p, u"One", kBodyLeft, kBodyTop},
                                    {p, u"Two", kBodyLeft, two},
                                    {p, u"Three", kBodyLeft, two + h + kParaSpace}};
     }},
    {"body margins", "<body marginwidth=30 marginheight=20><h1>Head</h1>text",
     [] {
       const plat::TFont p = Serif(12), h1 = Serif(24, true);
       const int h1Top = 20 + std::max(0, 19 - 20);
       return std::vector<TextLine>{{h1, u"Head", 30, h1Top}, {p, u"text", 30, h1Top + MetricsOf(h1).height + 19}};
     }},
    // Margins from BODY are at most 200.
    {"body margins clamped", "<body marginwidth=250 marginheight=500>x",
     [] {
       return std::vector<TextLine>{{Serif(12), u"x", 200, 200}};
     }},
    // Definition lists have no margins; a definition is indented 35.
    {"definition list", "<p>One</p><dl><dt>term<dd>definition</dl>after",
     [] {
       const plat::TFont p = Serif(12);
       const int h = MetricsOf(p).height, term = kBodyTop + h + kParaSpace;
       return std::vector<TextLine>{{p, u"One", kBodyLeft, kBodyTop},
                                    {p, u"term", kBodyLeft, term},
                                    {p, u"definition", kBodyLeft + 35, term + h},
                                    {p, u"after", kBodyLeft, term + 2 * h}};
     }},
    // A quotation: indented 35, paragraph space above, 14 pixels below.
    {"blockquote", "before<blockquote>quoted</blockquote>after",
     [] {
       const plat::TFont p = Serif(12);
       const int h = MetricsOf(p).height, quote = kBodyTop + h + kParaSpace;
       return std::vector<TextLine>{{p, u"before", kBodyLeft, kBodyTop},
                                    {p, u"quoted", kBodyLeft + 35, quote},
                                    {p, u"after", kBodyLeft, quote + h + 14}};
     }},
    {"line break", "one<br>two<br><br>four",
     [] {
       const plat::TFont p = Serif(12);
       const int h = MetricsOf(p).height;
       return std::vector<TextLine>{{p, u"one", kBodyLeft, kBodyTop},
                                    {p, u"two", kBodyLeft, kBodyTop + h},
                                    {p, u"four", kBodyLeft, kBodyTop + 3 * h}};
     }},
    // Alignment within the body's content box (from 10 to width - 10).
    {"aligned",
     "<p align=center>centred</p><center>middle</center><h2 align=right>Right</h2>"
     "<p style=\"text-align:right\">styled</p>",
     [] {
       const plat::TFont p = Serif(12), h2 = Serif(18, true);
       const int l = kBodyLeft, r = kWidth - kBodyLeft, h = MetricsOf(p).height;
       const int middle = kBodyTop + h + kParaSpace, right = middle + h + 19;
       const int styled = right + MetricsOf(h2).height + 19;
       return std::vector<TextLine>{{p, u"centred", (l + r - WidthOf(p, u"centred")) / 2, kBodyTop},
                                    {p, u"middle", (l + r - WidthOf(p, u"middle")) / 2, middle},
                                    {h2, u"Right", r - WidthOf(h2, u"Right"), right},
                                    {p, u"styled", r - WidthOf(p, u"styled"), styled}};
     }},
};

TEST(DocumentPixels, HeadingsAndParagraphsStandAtTheirMarginsCollapsed) {
  Snapshot snap(kWidth, kHeight);
  for (const SpacingCase& c : kSpacing) {
    SCOPED_TRACE(c.name);
    const std::vector<TextLine> lines = c.lines();
    const plat::TBitmap got = snap.Paint(c.html);
    // Each line's ink lies within its own rows, and nothing between them.
    int below = 0;
    for (const TextLine& l : lines) {
      const int h = MetricsOf(l.font).height;
      const plat::TRect ink = InkIn(got, {0, l.top, kWidth, l.top + h});
      EXPECT_FALSE(ink.IsEmpty()) << "no ink in rows " << l.top << " to " << l.top + h;
      EXPECT_TRUE(InkIn(got, {0, below, kWidth, l.top}).IsEmpty()) << "ink above row " << l.top;
      below = l.top + h;
    }
    EXPECT_TRUE(InkIn(got, {0, below, kWidth, kHeight}).IsEmpty()) << "ink below row " << below;
    EXPECT_EQ(FirstDifference(got, PictureOf(lines)), "");
  }
}

// ---- lists

// List items one under the other, each with its marker left of its first
// line on its baseline: bullets drawn in the item's colour, numbers in its
// font ending 10 pixels left of the text.
enum class Marker { Disc, Circle, Square, None, Label };
struct ListItem {
  std::u16string text;
  int x;  // the left of the item's content box
  Marker marker;
  std::u16string label = u"";
};
struct ListCase {
  const char* name;
  const char* html;
  std::vector<ListItem> items;
};

// Lists are indented by their padding (35); a list first in the body, or
// right after its item's text, has no top space.
constexpr int kItemX = kBodyLeft + 35;
const ListCase kLists[] = {
    {"bullets",
     "<ul><li>First<li>Second<li>Third</ul>",
     {{u"First", kItemX, Marker::Disc}, {u"Second", kItemX, Marker::Disc}, {u"Third", kItemX, Marker::Disc}}},
    {"numbers",
     "<ol><li>First<li>Second<li>Third</ol>",
     {{u"First", kItemX, Marker::Label, u"1."},
      {u"Second", kItemX, Marker::Label, u"2."},
      {u"Third", kItemX, Marker::Label, u"3."}}},
    // Disc, circle, square by depth, then disc again.
    {"nested bullets",
     "<ul><li>one<ul><li>two<ul><li>three<ul><li>four</ul></ul></ul></ul>",
     {{u"one", kItemX, Marker::Disc},
      {u"two", kItemX + 35, Marker::Circle},
      {u"three", kItemX + 70, Marker::Square},
      {u"four", kItemX + 105, Marker::Disc}}},
    {"roman from 3 with a value",
     "<ol type=i start=3><li>a<li value=9>b<li>c</ol>",
     {{u"a", kItemX, Marker::Label, u"iii."},
      {u"b", kItemX, Marker::Label, u"ix."},
      {u"c", kItemX, Marker::Label, u"x."}}},
    {"letters past z",
     "<ol type=A start=26><li>a<li>b</ol>",
     {{u"a", kItemX, Marker::Label, u"Z."}, {u"b", kItemX, Marker::Label, u"Z."}}},
    {"style sheet marker",
     "<style>li { list-style-type: square }</style><ul><li>a<li>b</ul>",
     {{u"a", kItemX, Marker::Square}, {u"b", kItemX, Marker::Square}}},
    {"plain list", "<ul plain><li>a<li>b</ul>", {{u"a", kItemX, Marker::None}, {u"b", kItemX, Marker::None}}},
    // An item outside any list is indented 16.
    {"stray item", "<li>stray", {{u"stray", kBodyLeft + 16, Marker::Disc}}},
};

TEST(DocumentPixels, ListMarkersStandLeftOfEachItemsFirstLine) {
  Snapshot snap(kWidth, kHeight);
  const plat::TFont font = Serif(12);
  const LineMetrics m = MetricsOf(font);
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.name);
    const plat::TBitmap got = snap.Paint(c.html);
    plat::TBitmap want = Page(kWidth, kHeight);
    plat::TCanvas& canvas = want.Canvas();
    canvas.Pen().Color = kInk;
    for (size_t k = 0; k < c.items.size(); ++k) {
      const ListItem& item = c.items[k];
      const int x = item.x, top = kBodyTop + static_cast<int>(k) * m.height, e = top + m.baseline;
      DrawText(want, font, kInk, x, e, item.text);
      switch (item.marker) {
        case Marker::Disc:
          canvas.Brush() = plat::TBrush{kInk, plat::TBrushStyle::bsSolid};
          canvas.Ellipse(x - 15, e - 6, x - 10, e - 1);
          break;
        case Marker::Circle:
          canvas.Brush().Style = plat::TBrushStyle::bsClear;
          canvas.Ellipse(x - 16, e - 7, x - 9, e);
          break;
        case Marker::Square:
          canvas.Brush() = plat::TBrush{kInk, plat::TBrushStyle::bsSolid};
          canvas.Rectangle(x - 15, e - 6, x - 10, e - 1);
          break;
        case Marker::Label:
          DrawText(want, font, kInk, x - 10 - WidthOf(font, item.label), e, item.label);
          break;
        case Marker::None:
          break;
      }
      // The marker's ink is left of the text, the text's from x on.
      const plat::TRect marker = InkIn(got, {0, top, x - 9, top + m.height});
      EXPECT_EQ(marker.IsEmpty(), item.marker == Marker::None) << "item " << k << " marker " << Describe(marker);
      const plat::TRect text = InkIn(got, {x - 9, top, kWidth, top + m.height});
      EXPECT_FALSE(text.IsEmpty()) << "item " << k;
      EXPECT_GE(text.Left, x) << "item " << k;
    }
    EXPECT_EQ(FirstDifference(got, want), "");
  }
}

// ---- boxes

// A division with a border, a background, a width and a height: border
// colour on exactly the border's rows and columns, the background over the
// padding box, the page everywhere else.
struct BoxCase {
  const char* name;
  const char* style;
  int margin, border, padding;
};
const BoxCase kBoxes[] = {
    {"border and background", "border:3px solid #ff0000; background:#00ff00; width:100px; height:40px", 0, 3, 0},
    {"with margin and padding",
     "border:3px solid #ff0000; background:#00ff00; width:100px; height:40px; margin:7px; padding:4px", 7, 3, 4},
    {"thin border", "border:1px solid #ff0000; background:#00ff00; width:100px; height:40px", 0, 1, 0},
};

TEST(DocumentPixels, ABorderedDivisionPaintsItsBorderAndBackgroundExactly) {
  constexpr plat::TColor kRed = plat::RGB(255, 0, 0), kGreen = plat::RGB(0, 255, 0);
  Snapshot snap(kWidth, kHeight);
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.name);
    const plat::TBitmap got = snap.Paint(std::string("<div style=\"") + c.style + "\"></div>");
    // First in the body, the division's top margin loses the body's own.
    const int left = kBodyLeft + c.margin, top = kBodyTop + std::max(0, c.margin - kBodyTop);
    const int right = left + 2 * (c.border + c.padding) + 100, bottom = top + 2 * (c.border + c.padding) + 40;
    const plat::TRect outer{left, top, right, bottom};
    const plat::TRect inner{left + c.border, top + c.border, right - c.border, bottom - c.border};
    plat::TBitmap want = Page(kWidth, kHeight);
    want.Canvas().FillRect(outer, kRed);
    want.Canvas().FillRect(inner, kGreen);
    EXPECT_EQ(FirstDifference(got, want), "");
    EXPECT_EQ(CountColor(got, outer, kRed), outer.Width() * outer.Height() - inner.Width() * inner.Height());
  }
}

// Empty blocks of one colour each, placed by their widths, alignment,
// positioning, floating and clearing; each case lists the rectangles it
// should fill on the white page.
struct Fill {
  plat::TRect rect;
  plat::TColor color;
};
struct PlacementCase {
  const char* name;
  const char* html;
  std::vector<Fill> fills;
};

constexpr plat::TColor kRedBox = plat::RGB(255, 0, 0), kBlueBox = plat::RGB(0, 0, 255);
// The body's content box spans columns 10 to 390 of a 400 pixel page.
constexpr int kContentRight = kWidth - kBodyLeft, kContentWidth = kContentRight - kBodyLeft;
const PlacementCase kPlacements[] = {
    {"auto side margins centre",
     "<div style=\"width:100px; height:20px; margin-left:auto; margin-right:auto; background:#ff0000\"></div>",
     {{{kBodyLeft + (kContentWidth - 100) / 2, kBodyTop, kBodyLeft + (kContentWidth + 100) / 2, kBodyTop + 20},
       kRedBox}}},
    {"centred by the alignment it inherits",
     "<div align=center><div style=\"width:100px; height:20px; background:#ff0000\"></div></div>",
     {{{kBodyLeft + (kContentWidth - 100) / 2, kBodyTop, kBodyLeft + (kContentWidth + 100) / 2, kBodyTop + 20},
       kRedBox}}},
    {"right by the alignment it inherits",
     "<div align=right><div style=\"width:100px; height:20px; background:#ff0000\"></div></div>",
     {{{kContentRight - 100, kBodyTop, kContentRight, kBodyTop + 20}, kRedBox}}},
    {"percentage width",
     "<div style=\"width:50%; height:10px; background:#ff0000\"></div>",
     {{{kBodyLeft, kBodyTop, kBodyLeft + kContentWidth / 2, kBodyTop + 10}, kRedBox}}},
    {"relative",
     "<div style=\"position:relative; left:20px; top:10px; width:50px; height:20px; background:#ff0000\"></div>"
     "<div style=\"height:10px; background:#0000ff\"></div>",
     {{{kBodyLeft + 20, kBodyTop + 10, kBodyLeft + 70, kBodyTop + 30}, kRedBox},
      {{kBodyLeft, kBodyTop + 20, kContentRight, kBodyTop + 30}, kBlueBox}}},
    // Positioned against the document's corner, taking no room in the flow.
    {"absolute",
     "<div style=\"position:absolute; left:100px; top:50px; width:30px; height:30px; background:#ff0000\"></div>"
     "<div style=\"height:10px; background:#0000ff\"></div>",
     {{{kBodyLeft, kBodyTop, kContentRight, kBodyTop + 10}, kBlueBox}, {{100, 50, 130, 80}, kRedBox}}},
    {"display none",
     "<div style=\"display:none; height:20px; background:#ff0000\"></div>"
     "<div style=\"height:10px; background:#0000ff\"></div>",
     {{{kBodyLeft, kBodyTop, kContentRight, kBodyTop + 10}, kBlueBox}}},
    {"hidden keeps its room",
     "<div style=\"visibility:hidden; height:20px; background:#ff0000\"></div>"
     "<div style=\"height:10px; background:#0000ff\"></div>",
     {{{kBodyLeft, kBodyTop + 20, kContentRight, kBodyTop + 30}, kBlueBox}}},
    {"two left floats side by side",
     "<div style=\"float:left; width:50px; height:20px; background:#ff0000\"></div>"
     "<div style=\"float:left; width:60px; height:30px; background:#0000ff\"></div>",
     {{{kBodyLeft, kBodyTop, kBodyLeft + 50, kBodyTop + 20}, kRedBox},
      {{kBodyLeft + 50, kBodyTop, kBodyLeft + 110, kBodyTop + 30}, kBlueBox}}},
    {"clearing a float",
     "<div style=\"float:left; width:50px; height:20px; background:#ff0000\"></div>"
     "<div style=\"clear:left; height:10px; background:#0000ff\"></div>",
     {{{kBodyLeft, kBodyTop, kBodyLeft + 50, kBodyTop + 20}, kRedBox},
      {{kBodyLeft, kBodyTop + 20, kContentRight, kBodyTop + 30}, kBlueBox}}},
    // A rule first in the body: its top margin (10) loses the body's.
    {"rule of half the width on the right",
     "<hr width=50% align=right color=red>",
     {{{kContentRight - kContentWidth / 2, 10, kContentRight, 12}, kRedBox}}},
    {"rule of a given width centred",
     "<hr width=100 size=4 color=red>",
     {{{kBodyLeft + (kContentWidth - 100) / 2, 10, kBodyLeft + (kContentWidth + 100) / 2, 14}, kRedBox}}},
};

TEST(DocumentPixels, BlocksArePlacedByWidthAlignmentPositionAndFloat) {
  Snapshot snap(kWidth, kHeight);
  for (const PlacementCase& c : kPlacements) {
    SCOPED_TRACE(c.name);
    const plat::TBitmap got = snap.Paint(c.html);
    plat::TBitmap want = Page(kWidth, kHeight);
    for (const Fill& f : c.fills) want.Canvas().FillRect(f.rect, f.color);
    EXPECT_EQ(FirstDifference(got, want), "");
  }
}

// ---- floats

// The lines a paragraph breaks into: each takes the most whole words that
// fit the width free at its top (words measured without the blank after
// them).
std::vector<std::u16string> BreakLines(const plat::TFont& font, const std::vector<std::u16string>& words, int top,
                                       int lineHeight, const std::function<int(size_t line, int top)>& freeWidth) {
  std::vector<std::u16string> lines;
  size_t next = 0;
  for (int y = top; next < words.size(); y += lineHeight) {
    std::u16string line = words[next++];
    while (next < words.size() && WidthOf(font, line + u" " + words[next]) <= freeWidth(lines.size(), y))
      line += u" " + words[next++];
    lines.push_back(line);
  }
  return lines;
}
std::vector<std::u16string> Words(int sentences) {
  std::vector<std::u16string> words;
  for (int i = 0; i < sentences; ++i)
    for (const char16_t* w : {u"The", u"quick", u"brown", u"fox", u"jumps", u"over", u"the", u"lazy", u"dog."})
      words.push_back(w);
  return words;
}
std::string Sentences(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "The quick brown fox jumps over the lazy dog. ";
  return text;
}

TEST(DocumentPixels, TextFlowsLeftOfARightFloatAndUsesTheFullWidthBelowIt) {
  constexpr plat::TColor kBlue = plat::RGB(0, 0, 255);
  constexpr int kFloatWidth = 100, kFloatHeight = 50;
  // The float stands at the right of the body's content box, at its top.
  constexpr int kRight = kWidth - kBodyLeft, kFloatLeft = kRight - kFloatWidth;
  constexpr int kFloatBottom = kBodyTop + kFloatHeight;
  const std::vector<std::u16string> words = Words(6);
  Snapshot snap(kWidth, kHeight);
  const plat::TBitmap got = snap.Paint(
      "<div style=\"float:right; width:100px; height:50px; background:#0000ff\"></div><p>" + Sentences(6) + "</p>");

  const plat::TFont font = Serif(12);
  const LineMetrics m = MetricsOf(font);
  // The paragraph's space collapses with the float's bottom margin (0).
  const int top = kBodyTop + kParaSpace;
  auto freeWidth = [](size_t, int y) { return (y < kFloatBottom ? kFloatLeft : kRight) - kBodyLeft; };
  const std::vector<std::u16string> lines = BreakLines(font, words, top, m.height, freeWidth);
  ASSERT_GT(lines.size(), 4u);

  plat::TBitmap want = Page(kWidth, kHeight);
  want.Canvas().FillRect({kFloatLeft, kBodyTop, kRight, kFloatBottom}, kBlue);
  bool besideFloat = false, belowFloat = false;
  for (size_t k = 0; k < lines.size(); ++k) {
    const int y = top + static_cast<int>(k) * m.height;
    DrawText(want, font, kInk, kBodyLeft, y + m.baseline, lines[k]);
    if (y < kFloatBottom) {
      // Beside the float: the text stays left of it, nothing but the
      // float's colour and the page from its left edge on.
      besideFloat = true;
      EXPECT_FALSE(InkIn(got, {0, y, kFloatLeft, y + m.height}).IsEmpty()) << "line " << k;
      const plat::TRect right{kFloatLeft, y, kWidth, y + m.height};
      EXPECT_EQ(CountColor(got, right, kBlue) + CountColor(got, right, kPage), right.Width() * right.Height())
          << "line " << k;
    } else if (k + 1 < lines.size()) {
      // Below it every full line reaches past the float's left edge.
      belowFloat = true;
      EXPECT_GT(InkIn(got, {kFloatLeft, y, kWidth, y + m.height}).Right, kFloatLeft) << "line " << k;
    }
  }
  EXPECT_TRUE(besideFloat && belowFloat);
  EXPECT_EQ(CountColor(got, {kFloatLeft, kBodyTop, kRight, kFloatBottom}, kBlue), kFloatWidth * kFloatHeight);
  EXPECT_EQ(FirstDifference(got, want), "");
}

// ---- text within its paragraph

// Paragraph and inline styles that move or widen the text: each case draws
// what it expects on the white page.
struct TextCase {
  const char* name;
  std::string html;
  std::function<void(plat::TBitmap&)> draw;
};

// Words drawn one by one from x, the gaps between them widened as a
// justified line shares `extra` pixels among them (the first ones take the
// remainder).
void DrawJustified(plat::TBitmap& b, const plat::TFont& font, int x, int baseline, const std::u16string& line,
                   int extra) {
  std::vector<std::u16string> words;
  for (size_t start = 0, end; start <= line.size(); start = end + 1) {
    end = std::min(line.find(u' ', start), line.size());
    words.push_back(line.substr(start, end - start));
  }
  const int gaps = static_cast<int>(words.size()) - 1;
  for (int k = 0; k <= gaps; ++k) {
    DrawText(b, font, kInk, x, baseline, words[k]);
    if (k < gaps) x += WidthOf(font, words[k] + u" ") + extra / gaps + (k < extra % gaps ? 1 : 0);
  }
}

TEST(DocumentPixels, TextIsSetAsItsParagraphAndInlineStylesSay) {
  const plat::TFont serif = Serif(12);
  const LineMetrics m = MetricsOf(serif);
  const TextCase cases[] = {
      {"blanks collapse", "  a    b \n\n  c",
       [&](plat::TBitmap& b) { DrawText(b, serif, kInk, kBodyLeft, kBodyTop + m.baseline, u"a b c"); }},
      {"character references", "a&amp;b &lt;c&gt; &#65;&#x42; caf&eacute;",
       [&](plat::TBitmap& b) { DrawText(b, serif, kInk, kBodyLeft, kBodyTop + m.baseline, u"a&b <c> AB caf\u00e9"); }},
      {"no-break spaces stay", "a&nbsp;&nbsp;&nbsp;b",
       [&](plat::TBitmap& b) { DrawText(b, serif, kInk, kBodyLeft, kBodyTop + m.baseline, u"a\u00a0\u00a0\u00a0b"); }},
      {"letter spacing", "<p style=\"letter-spacing:3px\">spaced</p>",
       [&](plat::TBitmap& b) {
         int x = kBodyLeft;
         for (char16_t c : std::u16string(u"spaced")) {
           DrawText(b, serif, kInk, x, kBodyTop + m.baseline, std::u16string(1, c));
           x += WidthOf(serif, std::u16string(1, c)) + 3;
         }
       }},
      // The line's height share is split above and below the text.
      {"line height", "<p style=\"line-height:30px\">one<br>two</p>after",
       [&](plat::TBitmap& b) {
         const int above = (30 - m.height) / 2;
         DrawText(b, serif, kInk, kBodyLeft, kBodyTop + above + m.baseline, u"one");
         DrawText(b, serif, kInk, kBodyLeft, kBodyTop + 30 + above + m.baseline, u"two");
         DrawText(b, serif, kInk, kBodyLeft, kBodyTop + 60 + kParaSpace + m.baseline, u"after");
       }},
      {"text indent", "<p style=\"text-indent:40px\">" + Sentences(3) + "</p>",
       [&](plat::TBitmap& b) {
         const auto lines = BreakLines(serif, Words(3), kBodyTop, m.height,
                                       [](size_t k, int) { return kContentWidth - (k == 0 ? 40 : 0); });
         for (size_t k = 0; k < lines.size(); ++k)
           DrawText(b, serif, kInk, kBodyLeft + (k == 0 ? 40 : 0), kBodyTop + int(k) * m.height + m.baseline, lines[k]);
       }},
      // Every line but the last fills the column.
      {"justified", "<p align=justify>" + Sentences(4) + "</p>",
       [&](plat::TBitmap& b) {
         const auto lines = BreakLines(serif, Words(4), kBodyTop, m.height, [](size_t, int) { return kContentWidth; });
         for (size_t k = 0; k < lines.size(); ++k) {
           const int extra = k + 1 < lines.size() ? kContentWidth - WidthOf(serif, lines[k]) : 0;
           DrawJustified(b, serif, kBodyLeft, kBodyTop + int(k) * m.height + m.baseline, lines[k], extra);
         }
       }},
      // A text background fills the text's cell behind it.
      {"text background", "<span style=\"background:#ffff00\">marked</span> plain",
       [&](plat::TBitmap& b) {
         const int top = kBodyTop + m.baseline - plat::RealizedFont(serif).Metrics().tmAscent;
         const int bottom = top + plat::RealizedFont(serif).Metrics().tmHeight;
         b.Canvas().FillRect({kBodyLeft, top, kBodyLeft + WidthOf(serif, u"marked"), bottom}, plat::RGB(255, 255, 0));
         DrawText(b, serif, kInk, kBodyLeft, kBodyTop + m.baseline, u"marked");
         DrawText(b, serif, kInk, kBodyLeft + WidthOf(serif, u"marked"), kBodyTop + m.baseline, u" plain");
       }},
  };
  Snapshot snap(kWidth, kHeight);
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const plat::TBitmap got = snap.Paint(c.html);
    plat::TBitmap want = Page(kWidth, kHeight);
    c.draw(want);
    EXPECT_EQ(FirstDifference(got, want), "");
  }
}

// ---- preformatted text

// Preformatted lines in the monospace face, one under the other at the
// face's line height, every character (blanks too) in its own cell of the
// face's advance; the text after the block starts below its last line.
struct PrePiece {
  std::u16string text;
  bool bold = false;
};
struct PreCase {
  const char* name;
  const char* html;  // followed by "after"
  std::vector<std::vector<PrePiece>> rows;
};
const PreCase kPre[] = {
    {"blanks kept", "<pre>ab   cd\n  ef  g</pre>", {{{u"ab   cd"}}, {{u"  ef  g"}}}},
    {"an empty line keeps its height", "<pre>one\n\nthree</pre>", {{{u"one"}}, {}, {{u"three"}}}},
    // A line break ends the line; the line end right after it is skipped.
    {"line break tag", "<pre>one<br>\ntwo</pre>", {{{u"one"}}, {{u"two"}}}},
    {"bold within the line", "<pre>a <b>bold</b>  c</pre>", {{{u"a "}, {u"bold", true}, {u"  c"}}}},
    {"tab read as a blank", "<pre>a\tb</pre>", {{{u"a b"}}}},
    {"character references", "<pre>&lt;x&gt;  &amp;</pre>", {{{u"<x>  &"}}}},
};

TEST(DocumentPixels, PreformattedLinesKeepTheirBlanksInTheMonospaceFace) {
  const plat::TFont mono = Mono(10), monoBold = Face("Courier New", 10, true), serif = Serif(12);
  const LineMetrics m = MetricsOf(mono);
  const int adv = Advance(mono, U'a');
  for (char32_t c : {U' ', U'b', U'c', U'e', U'g', U'i', U'W', U'<', U'&'}) {
    ASSERT_EQ(Advance(mono, c), adv) << "not monospace";
    ASSERT_EQ(Advance(monoBold, c), adv) << "bold not monospace";
  }
  ASSERT_EQ(MetricsOf(monoBold).height, m.height);
  Snapshot snap(kWidth, kHeight);
  for (const PreCase& c : kPre) {
    SCOPED_TRACE(c.name);
    const plat::TBitmap got = snap.Paint(std::string(c.html) + "after");
    plat::TBitmap want = Page(kWidth, kHeight);
    int line = 0;
    for (const auto& row : c.rows) {
      const int top = kBodyTop + line++ * m.height;
      int column = 0;
      for (const PrePiece& piece : row)
        for (char16_t ch : piece.text) {
          const int x = kBodyLeft + column++ * adv;
          if (ch != u' ')
            DrawText(want, piece.bold ? monoBold : mono, kInk, x, top + m.baseline, std::u16string(1, ch));
        }
    }
    DrawText(want, serif, kInk, kBodyLeft, kBodyTop + line * m.height + MetricsOf(serif).baseline, u"after");
    EXPECT_EQ(FirstDifference(got, want), "");
  }
}

// ---- rules

// A rule between two lines of text: 10 pixels of margin above and below it,
// across the body's content width. Engraved (dark top and left edges, light
// bottom and right ones on a white page), solid with NOSHADE, a filled bar
// with a colour.
enum class RuleKind { Engraved, Solid, Filled };
struct RuleCase {
  const char* name;
  const char* tag;
  int thickness;
  RuleKind kind;
};
const RuleCase kRules[] = {
    {"engraved", "<hr>", 2, RuleKind::Engraved},
    {"noshade", "<hr noshade>", 2, RuleKind::Solid},
    {"noshade size 5", "<hr size=5 noshade>", 5, RuleKind::Solid},
    {"engraved size 4", "<hr size=4>", 4, RuleKind::Engraved},
    {"coloured", "<hr color=red>", 2, RuleKind::Filled},
};

TEST(DocumentPixels, RulesStandAtTheirMarginsFromTheTextAroundThem) {
  const plat::TColor dark = plat::clBtnShadow, light = plat::clSilver;
  const plat::TFont serif = Serif(12);
  const LineMetrics m = MetricsOf(serif);
  Snapshot snap(kWidth, kHeight);
  for (const RuleCase& c : kRules) {
    SCOPED_TRACE(c.name);
    const plat::TBitmap got = snap.Paint(std::string("above") + c.tag + "below");
    const int t = kBodyTop + m.height + 10, b = t + c.thickness - 1;
    const int x = kBodyLeft, r = kWidth - kBodyLeft - 1;
    plat::TBitmap want = Page(kWidth, kHeight);
    plat::TCanvas& canvas = want.Canvas();
    DrawText(want, serif, kInk, kBodyLeft, kBodyTop + m.baseline, u"above");
    DrawText(want, serif, kInk, kBodyLeft, b + 1 + 10 + m.baseline, u"below");
    switch (c.kind) {
      case RuleKind::Filled:
        canvas.FillRect({x, t, r + 1, b + 1}, plat::RGB(255, 0, 0));
        break;
      case RuleKind::Solid:
      case RuleKind::Engraved: {
        const bool solid = c.kind == RuleKind::Solid;
        // The outline's pixels: the top row and the left column but their
        // far ends dark, the right column and the bottom row but their
        // near ends light.
        canvas.FillRect({x, t, r, t + 1}, solid ? kInk : dark);
        canvas.FillRect({x, t + 1, x + 1, b + 1}, solid ? kInk : dark);
        canvas.FillRect({r, t, r + 1, b}, solid ? kInk : light);
        canvas.FillRect({x + 1, b, r + 1, b + 1}, solid ? kInk : light);
        break;
      }
    }
    // Nothing between the text and the rule but the margins.
    EXPECT_TRUE(InkIn(got, {0, kBodyTop + m.height, kWidth, t}).IsEmpty());
    EXPECT_TRUE(InkIn(got, {0, b + 1, kWidth, b + 11}).IsEmpty());
    EXPECT_EQ(InkIn(got, {0, t, kWidth, b + 1}), (plat::TRect{x, t, r + 1, b + 1}));
    EXPECT_EQ(FirstDifference(got, want), "");
  }
}

// ---- inline elements and colours

// Whether a pixel is `color` laid over the white page with some coverage:
// each channel lies the same share of the way from white to the colour.
bool IsShadeOf(uint32_t pixel, plat::TColor color) {
  const uint32_t c = plat::ColorToRGB(color);
  const int want[3] = {plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c)};
  const int got[3] = {plat::GetRValue(pixel), plat::GetGValue(pixel), plat::GetBValue(pixel)};
  // The coverage from the channel that moves furthest.
  int far = 0;
  for (int i = 1; i < 3; ++i)
    if (255 - want[i] > 255 - want[far]) far = i;
  if (want[far] == 255) return pixel == c;
  const double share = double(255 - got[far]) / (255 - want[far]);
  for (int i = 0; i < 3; ++i)
    if (std::abs(255 - got[i] - share * (255 - want[i])) > 2.0) return false;
  return true;
}

// One run of text on a line: its font (with its decorations), colour, and
// how far it is raised above the line's baseline (superscripts) or lowered
// below it (subscripts).
struct TextRun {
  std::u16string text;
  plat::TFont font;
  plat::TColor color = kInk;
  enum Shift { None, Super, Sub } shift = None;
};
plat::TFont Struck(plat::TFont f) {
  f.Style.StrikeOut = true;
  return f;
}

struct InlineCase {
  const char* name;
  std::string html;
  std::vector<TextRun> runs;
};

TEST(DocumentPixels, InlineElementsPaintInTheirFontsAndColours) {
  constexpr plat::TColor kRed = plat::RGB(255, 0, 0), kBlue = plat::RGB(0, 0, 255), kGreen = plat::RGB(0, 0x80, 0);
  const plat::TFont plain = Serif(12), bold = Serif(12, true), italic = Serif(12, false, true),
                    underlined = Serif(12, false, false, true);
  const InlineCase cases[] = {
      {"link", "<a href=\"next.htm\">link text</a>", {{u"link text", underlined, plat::clBlue}}},
      {"bold in a link",
       "<a href=\"next.htm\">go <b>there</b></a>",
       {{u"go ", underlined, plat::clBlue}, {u"there", Serif(12, true, false, true), plat::clBlue}}},
      {"font color", "<font color=red>red text</font>", {{u"red text", plain, kRed}}},
      {"underline", "<u>under text</u>", {{u"under text", underlined}}},
      {"strike", "<s>struck</s> out", {{u"struck", Struck(plain)}, {u" out", plain}}},
      {"bold", "<b>Wide words</b>", {{u"Wide words", bold}}},
      {"italic", "<i>slanted</i>", {{u"slanted", italic}}},
      {"bold red", "<font color=red><b>both</b></font>", {{u"both", bold, kRed}}},
      // Closing an element that is not the innermost takes its style from
      // what stays open only.
      {"overlapping b and i", "<b><i>xx</b>yy", {{u"xx", Serif(12, true, true)}, {u"yy", italic}}},
      {"sizes",
       "<big>big</big><small>small</small><font size=5>five</font><tt>tt</tt>",
       {{u"big", Serif(15)}, {u"small", Serif(9)}, {u"five", Serif(18)}, {u"tt", Mono(10)}}},
      {"face", "<font face=\"Courier New\">mono</font> serif", {{u"mono", Mono(12)}, {u" serif", plain}}},
      {"sup and sub",
       "x<sup>2</sup>y<sub>3</sub>z",
       {{u"x", plain},
        {u"2", Serif(9), kInk, TextRun::Super},
        {u"y", plain},
        {u"3", Serif(9), kInk, TextRun::Sub},
        {u"z", plain}}},
      // FONT sizes 1 to 7 are 8, 10, 12, 14, 18, 24 and 36 points, relative
      // ones counted from the base size (3 unless BASEFONT says).
      {"relative font size", "<font size=+2>big</font>", {{u"big", Serif(18)}}},
      {"base font size", "<basefont size=5><font size=-1>four</font>", {{u"four", Serif(14)}}},
      {"body link colour",
       "<body link=#ff0000>Text <a href=y>link</a>",
       {{u"Text ", plain}, {u"link", underlined, kRed}}},
      {"sheet link colour",
       "<style>a:link { color: #00ff00 }</style><a href=x>link</a>",
       {{u"link", underlined, plat::RGB(0, 255, 0)}}},
      {"body text colour", "<body text=#008000>green", {{u"green", plain, kGreen}}},
      {"link inside a font colour", "<font color=red><a href=x>link</a></font>", {{u"link", underlined, plat::clBlue}}},
      {"font colour inside a link", "<a href=x><font color=red>link</font></a>", {{u"link", underlined, kRed}}},
      {"anchor without a reference", "<a name=here>anchor</a>", {{u"anchor", plain}}},
      // PRE with WRAP flows; its end tag gives the text back its own face.
      {"pre wrap", "<pre wrap>aa</pre>bb", {{u"aa", Mono(10)}, {u"bb", plain}}},
      // A STYLE attribute wins over the element's own attribute.
      {"style over color", "<font color=red style=\"color:#0000ff\">blue text</font>", {{u"blue text", plain, kBlue}}},
      {"class rule",
       "<style>.x { color: #008000 }</style><span class=x>green text</span>",
       {{u"green text", plain, kGreen}}},
      {"class rule over font color",
       "<style>.x { color: #008000 }</style><font class=x color=red>green</font>",
       {{u"green", plain, kGreen}}},
  };
  Snapshot snap(kWidth, 60);
  for (const InlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const plat::TBitmap got = snap.Paint(c.html);
    // The line is as high as its tallest font and its baseline as far above
    // its bottom as the deepest descent.
    int height = 0, descent = 0;
    for (const TextRun& r : c.runs) {
      height = std::max(height, MetricsOf(r.font).height);
      descent = std::max(descent, MetricsOf(r.font).descent);
    }
    const int baseline = kBodyTop + height - descent;
    plat::TBitmap want = Page(kWidth, 60);
    int x = kBodyLeft;
    for (const TextRun& r : c.runs) {
      const LineMetrics m = MetricsOf(r.font);
      const int y = r.shift == TextRun::Super ? baseline - m.height / 3
                    : r.shift == TextRun::Sub ? baseline + m.descent / 2 + 1
                                              : baseline;
      DrawText(want, r.font, r.color, x, y, r.text);
      // An underline: the font's underline rows below the baseline, across
      // the run's width, wholly in its colour.
      const int underTop = y + plat::RealizedFont(r.font).UnderlineTop();
      const int underBottom = underTop + plat::RealizedFont(r.font).UnderlineThickness();
      const plat::TRect under{x, underTop, x + WidthOf(r.font, r.text), underBottom};
      EXPECT_GE(under.Top, y);
      const int area = under.Width() * under.Height();
      if (r.font.Style.Underline)
        EXPECT_EQ(CountColor(got, under, r.color), area) << "underline " << Describe(under);
      else
        EXPECT_LT(CountColor(got, under, r.color), area / 2) << "an underline in " << Describe(under);
      x += WidthOf(r.font, r.text);
    }
    EXPECT_EQ(FirstDifference(got, want), "");

    // All ink is a run's colour, fully covered somewhere.
    const plat::TRect ink = Ink(got);
    ASSERT_FALSE(ink.IsEmpty());
    int other = 0;
    std::vector<int> solid(c.runs.size());
    for (int y = ink.Top; y < ink.Bottom; ++y)
      for (int x = ink.Left; x < ink.Right; ++x) {
        const uint32_t p = got.GetPixel(x, y);
        bool known = false;
        for (size_t k = 0; k < c.runs.size(); ++k) {
          solid[k] += p == plat::ColorToRGB(c.runs[k].color);
          known = known || IsShadeOf(p, c.runs[k].color);
        }
        other += !known;
      }
    for (size_t k = 0; k < c.runs.size(); ++k) EXPECT_GT(solid[k], 0) << "no ink of run " << k;
    EXPECT_EQ(other, 0) << "ink of another colour";
  }
}

// A bordered inline element: its box hugs its own text, from the line's
// text top to its bottom with the border just outside, painted before the
// text; the text after it is outside the box wherever the element ends
// (also in the document's last section, where the last tag lies before the
// section's last characters).
TEST(DocumentPixels, AnInlineBoxEndsWhereItsElementEnds) {
  constexpr plat::TColor kRed = plat::RGB(255, 0, 0);
  const plat::TFont serif = Serif(12), bold = Serif(12, true);
  const struct {
    const char* html;
    bool boldFirst;
  } cases[] = {
      {"Tx<span style=\"border:1px solid red\">boxed</span>yT", false},
      {"Tx<span style=\"border:1px solid red\">boxed</span>yT<br>", false},
      {"<p>Tx<span style=\"border:1px solid red\">boxed</span>yT</p>", false},
      {"<b>Tx</b><span style=\"border:1px solid red\">boxed</span>yT", true},
      {"<ul><li>Tx<span style=\"border:1px solid red\">boxed</span>yT", false},
  };
  const LineMetrics m = MetricsOf(serif);
  Snapshot snap(kWidth, 60);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    const plat::TBitmap got = snap.Paint(c.html);
    const int x = std::string(c.html).starts_with("<ul>") ? kBodyLeft + 35 : kBodyLeft;
    const plat::TFont& first = c.boldFirst ? bold : serif;
    const int left = x + WidthOf(first, u"Tx"), right = left + WidthOf(serif, u"boxed");
    const int bottom = kBodyTop + m.height, baseline = kBodyTop + m.baseline;  // the text's bottom
    const plat::TRect box{left - 1, bottom - m.height, right + 1, bottom + 1};
    plat::TBitmap want = Page(kWidth, 60);
    plat::TCanvas& canvas = want.Canvas();
    canvas.FillRect(box, kRed);
    canvas.FillRect({box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1}, kPage);
    DrawText(want, first, kInk, x, baseline, u"Tx");
    DrawText(want, serif, kInk, left, baseline, u"boxed");
    DrawText(want, serif, kInk, right, baseline, u"yT");
    if (x != kBodyLeft) {
      canvas.Pen().Color = kInk;
      canvas.Brush() = plat::TBrush{kInk, plat::TBrushStyle::bsSolid};
      canvas.Ellipse(x - 15, baseline - 6, x - 10, baseline - 1);
    }
    EXPECT_EQ(FirstDifference(got, want), "") << "box " << Describe(box);
    // No red right of the box.
    EXPECT_EQ(CountColor(got, {box.Right, 0, kWidth, 60}, kRed), 0);
  }
}

TEST(DocumentPixels, BoldInkIsWiderThanThePlainWord) {
  const plat::TFont plain = Serif(12), bold = Serif(12, true);
  ASSERT_GT(WidthOf(bold, u"Wide words"), WidthOf(plain, u"Wide words"));
  Snapshot snap(kWidth, 60);
  const plat::TRect boldInk = Ink(snap.Paint("<b>Wide words</b>"));
  const plat::TRect plainInk = Ink(snap.Paint("Wide words"));
  plat::TBitmap alone = Page(kWidth, 60);
  DrawText(alone, bold, kInk, kBodyLeft, kBodyTop + MetricsOf(bold).baseline, u"Wide words");
  EXPECT_EQ(boldInk, Ink(alone));
  EXPECT_GT(boldInk.Width(), plainInk.Width());
  EXPECT_EQ(boldInk.Left, plainInk.Left);
}

// The body's background colour fills the whole page, also where no block is.
TEST(DocumentPixels, BodyBackgroundFillsThePage) {
  constexpr plat::TColor kYellow = plat::RGB(255, 255, 0xC0);
  Snapshot snap(kWidth, 60);
  const struct {
    const char* html;
  } cases[] = {{"<body bgcolor=#ffffc0>text"},
               {"<body style=\"background:#ffffc0\">text"},
               {"<style>body { background-color: #ffffc0 }</style><body bgcolor=red>text"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    const plat::TBitmap got = snap.Paint(c.html);
    plat::TBitmap want = Page(kWidth, 60, kYellow);
    const plat::TFont serif = Serif(12);
    DrawText(want, serif, kInk, kBodyLeft, kBodyTop + MetricsOf(serif).baseline, u"text");
    EXPECT_EQ(FirstDifference(got, want), "");
  }
}

// ---- one notice in four encodings

std::string ReadExample(const std::string& name) {
  std::ifstream in(std::string(HTML_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DocumentPixels, AJapaneseNoticePaintsAlikeInEachEncoding) {
  constexpr plat::TColor kHeading = plat::RGB(0xB0, 0x00, 0x20);
  const char* const files[] = {"japanese_notice_utf8.html", "japanese_notice_sjis.html", "japanese_notice_eucjp.html",
                               "japanese_notice_jis.html"};
  Snapshot snap(600, 400);
  const std::string utf8 = ReadExample(files[0]);
  ASSERT_FALSE(utf8.empty()) << "examples not found under " << HTML_SOURCE_DIR;
  const plat::TBitmap first = snap.Paint(utf8);
  // The heading (24 points, bold, in its colour, in the first installed
  // family of its sheet's list) stands first in the body, above its border;
  // more text follows below.
  const plat::TFont heading = Face(plat::IsFontInstalled("MS Mincho") ? "MS Mincho" : "Times New Roman", 24, true);
  const LineMetrics m = MetricsOf(heading);
  const int top = kBodyTop + (19 - kBodyTop);
  const plat::TRect headingRows{0, 0, 600, top + m.height};
  plat::TBitmap want = Page(600, 400);
  DrawText(want, heading, kHeading, kBodyLeft, top + m.baseline, u"営業時間のお知らせ");
  EXPECT_EQ(FirstDifferenceIn(first, want, headingRows), "");
  EXPECT_GT(CountColor(first, headingRows, kHeading), 100);
  EXPECT_GT(Ink(first).Bottom, 200) << Describe(Ink(first));
  for (const char* name : files) {
    SCOPED_TRACE(name);
    const std::string text = ReadExample(name);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(FirstDifference(snap.Paint(text), first), "");
  }
}

}  // namespace
