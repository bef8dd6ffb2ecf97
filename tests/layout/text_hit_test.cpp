// Text section queries: the caret for a point, the point of an index, the
// link and object under a point, the selection state and its text, search,
// and the one-entry cache of the character count left of a point.
// Positions come from the last paint; widths are measured here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "images/image_map.h"
#include "layout/image_obj.h"
#include "support/attributes.h"
#include "support/text_util.h"
#include "support/url_target.h"
#include "tests/layout/text_paint_fixture.h"

using namespace html;
using html::testing::PaintFixture;

namespace {

// Builds a link target for the URL. Every link made here carries the same link number, so the
// checks tell links apart only by their URL.
TUrlTarget Link(const std::string& url) {
  TUrlTarget t;
  t.Url = url;
  t.LinkNumber = 77;
  return t;
}

// The attributes of a tag with the given attributes (text values only).
TAttributeList TagAttributes(const std::vector<std::pair<THtmlSymbol, std::string>>& attrs) {
  // Only the symbol and the text value are set; each attribute's name stays empty.
  TAttributeList list;
  for (const auto& [symbol, value] : attrs) {
    auto a = std::make_unique<TAttribute>();
    a->AttrSymbol = symbol;
    a->StrValue = value;
    list.Add(std::move(a));
  }
  return list;
}

// Records the point that SetHitPoint receives. -1 in both fields means it was never called; the
// image case expects the point relative to the image's top-left corner.
class TTestButton : public TFormControlObj {
 public:
  void SetHitPoint(int x, int y) override {
    HitX = x;
    HitY = y;
  }
  int HitX = -1, HitY = -1;
};

// A box standing in a line with a width of its own.
class TBox : public TFloatingObj {
 public:
  // Only the outer width is set, so the box's width is the only thing a line takes from it.
  explicit TBox(int w) { OuterWidth = w; }
};

}  // namespace

class TextHit : public PaintFixture {
 protected:
  // FinishSection gets the source position one past the last character, because Section numbers
  // the characters from 0. The section is then laid out alone in a column of the given width, with
  // its top at y.
  std::unique_ptr<TSection> Make(const std::u16string& text, int width, int y = 0, TProperties* props = nullptr) {
    auto s = Section(text, props);
    s->FinishSection(static_cast<int>(text.size()));
    Layout(*s, width, y);
    return s;
  }
  // Measures with the font of the given run rather than the first, for sections whose text spans
  // several runs.
  int W(const TSection& s, std::u16string_view text, size_t run = 0) { return RunWidth(*s.Fonts[run], text); }
};

// The section is laid out at y = 5 and painted with its cell at x = 20. A point exactly on the
// middle of "b" counts as its left half. Up to 10 pixels left of the line still answers index 0,
// though not in the text. Past the text, the answer is 8, the length including the space the
// section appends.
TEST_F(TextHit, CaretGoesToTheNearerSideOfACharacter) {
  auto s = Make(u"abc def", 300, 5);
  const int cellX = 20;
  Paint(*s, 400, 40, cellX);
  const int wa = W(*s, u"a"), wb = W(*s, u"b");
  struct Case {
    const char* name;
    int x;
    int index;  // -1: not in the section
    bool inText;
    int caretX;  // checked when the point is in the text
  };
  const Case cases[] = {
      {"left half of b", cellX + wa + wb / 2, 1, true, cellX + wa},
      {"right half of b", cellX + wa + wb / 2 + 1, 2, true, cellX + wa + wb},
      {"first pixel of a", cellX, 0, true, cellX},
      {"9 pixels left of the line", cellX - 9, 0, false, 0},
      {"10 pixels left of the line", cellX - 10, 0, false, 0},
      {"11 pixels left of the line", cellX - 11, -1, false, 0},
      {"right of the line's width", cellX + 301, -1, false, 0},
      {"past the text", cellX + 290, 8, false, cellX + W(*s, u"abc def ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool inText = false;
    int lineHeight = 0, lineY = 0, caretX = -1;
    // The last argument, 5 + 3, is a y inside the single line, which starts at 5.
    const int index = s->CaretAt(canvas(), c.x, inText, lineHeight, lineY, caretX, 5 + 3);
    EXPECT_EQ(index, c.index);
    if (index < 0) continue;
    EXPECT_EQ(inText, c.inText);
    EXPECT_EQ(lineHeight, s->Fonts[0]->FontHeight);
    EXPECT_EQ(lineY, 5);
    // The caret x is checked only for points at or right of the line's start; for points left of
    // it the value is not defined by these cases.
    if (c.x >= cellX) {
      EXPECT_EQ(caretX, c.caretX);
    }
  }
  // Below the section: no line.
  bool inText = false;
  int lineHeight = 0, lineY = 0, caretX = 0;
  // The first row below the section belongs to no line, so no index is answered.
  EXPECT_EQ(s->CaretAt(canvas(), cellX + 1, inText, lineHeight, lineY, caretX, 5 + s->NaturalHeight), -1);
}

TEST_F(TextHit, CaretAndPointOfIndexFollowTheJustifiedGaps) {
  TProperties& props = OpenStyled("p", {{"text-align", "justify"}});
  const int column = 150;
  auto s = Make(u"aa bb cc dd ee ff gg hh ii jj kk ll mm", column, 0, &props);
  ASSERT_GE(s->Lines.size(), 2u);
  Paint(*s, 200, 100);
  // The first line's text, without its trailing spaces, is what the justification spreads over.
  // Its gaps and its shortfall from the column give each gap's widening.
  const LineRec& l = s->Lines[0];
  std::u16string text = s->SectionText.substr(0, static_cast<size_t>(l.CharCount));
  while (text.back() == u' ') text.pop_back();
  int gaps = 0;
  for (char16_t c : text) gaps += c == u' ';
  const int extra = column - W(*s, text);
  ASSERT_GT(gaps, 1);
  // Gap k is widened by extra / gaps, and by one more while k < extra mod gaps.
  auto share = [&](int k) { return extra / gaps + (k < extra % gaps ? 1 : 0); };
  // "cc" comes after two gaps: its x is the natural width of "aa bb " plus the widening of gaps 0
  // and 1.
  const int third = W(*s, u"aa bb ") + share(0) + share(1);  // where "cc" starts
  int y = 0, x = 0;
  // Index 6 is the first "c", since "aa bb " has 6 characters.
  ASSERT_TRUE(s->PointOfIndex(&canvas(), 6, y, x));
  EXPECT_EQ(x, third);
  EXPECT_EQ(y, 0);
  ASSERT_TRUE(s->PointOfIndex(nullptr, 6, y, x));
  EXPECT_EQ(x, 0) << "without a canvas, the line's start";
  // The caret for a point just right of that start lands on "cc".
  bool inText = false;
  int lineHeight = 0, lineY = 0, caretX = 0;
  // A y of 2 falls inside the first line, so the point is matched against that line's widened
  // gaps.
  EXPECT_EQ(s->CaretAt(canvas(), third + 1, inText, lineHeight, lineY, caretX, 2), 6);
  EXPECT_EQ(caretX, third);
  // The second line starts at its own top; an index past the end has no point.
  ASSERT_TRUE(s->PointOfIndex(&canvas(), l.CharCount, y, x));
  // Index CharCount of the first line is the first character of the second line, and its y is the
  // first line's text height.
  EXPECT_EQ(y, l.TextHeight());
  EXPECT_EQ(x, 0);
  // Both IndexCount, one past the last index, and -1 lie outside the section and have no point.
  EXPECT_FALSE(s->PointOfIndex(&canvas(), s->IndexCount, y, x));
  EXPECT_FALSE(s->PointOfIndex(&canvas(), -1, y, x));
}

TEST_F(TextHit, ALinkSplitOverLinesAnswersOnEachLine) {
  TProperties& base = stack.Top();
  // Source positions run on across the three appends: "see " is 0..3, the linked text 4..16 and "
  // after" 17..22, so FinishSection gets 23.
  auto s = std::make_unique<TSection>(&root, false, nullptr, base, nullptr);
  Append(*s, u"see ", 0);
  s->LinkChange(true, base, Link("x.html"));
  Append(*s, u"one two three", 4);
  s->LinkChange(false, base, TUrlTarget{});
  Append(*s, u" after", 17);
  s->FinishSection(23);
  // The column holds "see one two" with 2 pixels to spare, so "three" wraps and the link is split
  // over both lines.
  const int column = W(*s, u"see one two") + 2;
  Layout(*s, column);
  ASSERT_EQ(s->Lines.size(), 2u);
  Paint(*s, 200, 60);
  // The second run is the one LinkChange started, so it carries the link.
  TFontObj* linkRun = s->Fonts[1];
  ASSERT_EQ(linkRun->Link.Url, "x.html");
  // The second line's y comes from where the last paint put it, not from the layout.
  const int top1 = s->Lines[1].PaintedTop;
  struct Case {
    const char* name;
    int x, y;
    bool link;
  };
  const Case cases[] = {
      {"first line, on \"one\"", W(*s, u"see ") + 2, 2, true},
      {"first line, on \"two\"", W(*s, u"see one ") + 2, 2, true},
      {"first line, on \"see\"", 2, 2, false},
      {"second line, on \"three\"", 2, top1 + 2, true},
      {"second line, on \"after\"", W(*s, u"three a"), top1 + 2, false},
      {"second line's last row", 2, top1 + s->Lines[1].LineFontHeight, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string title;
    TFormControlObj* control = nullptr;
    std::unique_ptr<TUrlTarget> url;
    // Cleared before each query, so the check that LinkAt sets the hover link to the link run
    // means something.
    root.HoverLink = nullptr;
    const int flags = s->LinkAt(canvas(), c.x, title, control, url, c.y);
    EXPECT_EQ(flags, c.link ? kHitLink : 0);
    if (!c.link) continue;
    ASSERT_TRUE(url);
    EXPECT_EQ(url->Url, "x.html");
    EXPECT_EQ(root.HoverLink, linkRun);
  }
}

TEST_F(TextHit, AnImageUnderThePointDecides) {
  // The document's map NAV covers the left half of the image: its upper
  // and its lower part link to places of their own.
  auto nav = std::make_unique<TMapItem>();
  // The areas split the map's left half at y = 20. The test point (10, 20) falls in the lower
  // area, while (30, 20) is in neither.
  nav->MapName = "NAV";
  nav->AddArea(TagAttributes({{syCoords, "0,0,24,19"}, {syHref, "area.html#top"}, {syTitle, "upper"}}));
  nav->AddArea(TagAttributes({{syCoords, "0,20,24,39"}, {syHref, "area.html#bottom"}, {syTitle, "area"}}));
  root.MiscOwned.push_back(std::move(nav));
  struct Case {
    const char* name;
    bool serverMap;
    const char* useMap;  // the USEMAP value, or none
    bool button;
    int x, y;  // relative to the image's top-left corner
    int flags;
    std::string url, title;
  };
  const Case cases[] = {
      {"plain image in a link", false, nullptr, false, 10, 20, kHitLink | kHitTitle, "x.html", "picture"},
      {"server-side map", true, nullptr, false, 10, 20, kHitLink | kHitTitle, "x.html?10,20", "picture"},
      {"client-side map area", false, "#nav", false, 10, 20, kHitLink | kHitTitle, "area.html#bottom", "area"},
      {"client-side map outside the areas", false, "#nav", false, 30, 20, kHitTitle, "", "picture"},
      {"a map the document lacks leaves the link", false, "#none", false, 10, 20, kHitLink | kHitTitle, "x.html",
       "picture"},
      {"image button", false, nullptr, true, 10, 20, kHitFormControl | kHitTitle, "", "picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TUrlTarget link = Link("x.html");
    // The section itself is created inside the link, so a plain image inherits "x.html".
    auto s = std::make_unique<TSection>(&root, false, &link, stack.Top(), nullptr);
    auto owned = std::make_unique<TImageObj>(&root, "map.png");
    TImageObj* img = owned.get();
    img->IsMap = c.serverMap;
    img->UseMap = c.useMap != nullptr;
    // The USEMAP value loses its leading "#" and is upper-cased, so "#nav" matches the map named
    // NAV.
    if (c.useMap) img->MapName = UpperCase(std::string(c.useMap).substr(1));
    // The image takes source position 0, so the text starts at 1 and the section finishes at 2.
    s->PlaceObject(std::move(owned), 0);
    Append(*s, u"x", 1);
    s->FinishSection(2);
    TTestButton button;
    if (c.button) img->FormControl = &button;
    img->AltText = "picture";
    img->OuterWidth = 50;
    img->OuterHeight = 40;
    // Hit tests read the position the last paint stored, so setting it by hand puts the image at
    // (30, 60) without painting.
    img->DrawX = 30;  // where the last paint put it
    img->DrawY = 60;
    std::string title;
    TFormControlObj* control = nullptr;
    std::unique_ptr<TUrlTarget> url;
    root.HoverImage = nullptr;
    // The point is given in document coordinates: the image's corner at (30, 60) plus the case's
    // offset.
    EXPECT_EQ(s->LinkAt(canvas(), 30 + c.x, title, control, url, 60 + c.y), c.flags);
    EXPECT_EQ(url ? url->Url : "", c.url);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(root.HoverImage, img);
    if (c.button) {
      EXPECT_EQ(control, &button);
      EXPECT_EQ(button.HitX, 10);
      EXPECT_EQ(button.HitY, 20);
    }
    int objX = 0, objY = 0;
    TFloatingObj* obj = nullptr;
    // ObjectAt answers the point relative to the image's corner, the same offset the case started
    // from.
    ASSERT_TRUE(s->ObjectAt(30 + c.x, 60 + c.y, objX, objY, obj));
    EXPECT_EQ(obj, img);
    EXPECT_EQ(objX, c.x);
    EXPECT_EQ(objY, c.y);
    // The picture area leaves out the border.
    img->BorderSize = 2;
    EXPECT_TRUE(s->ObjectAt(30 + 45, 60, objX, objY, obj));
    EXPECT_FALSE(s->ObjectAt(30 + 46, 60, objX, objY, obj));
    EXPECT_FALSE(s->ObjectAt(29, 60, objX, objY, obj));
    // Each case's section leaves the document and the hover fields are cleared, so no later case
    // finds them pointing at this case's image or button.
    s->RemoveFromDocument();
    root.HoverLink = nullptr;
    root.HoverImage = nullptr;
  }
}

TEST_F(TextHit, SelectionStateAndItsRuns) {
  auto s = Make(u"0123456789", 300);
  // With StartIndex 10, positions in InSelection are offsets from document index 10.
  s->StartIndex = 10;
  struct Case {
    int selStart, selEnd;
    bool caret, printCopy;
    int pos;
    bool selected;
    int count;
  };
  // The count is the number of characters until the selected state next changes, or 32000 when it
  // does not change within the section. For 12..15 from position 0, 2 characters come before the
  // selection starts. From 2, 3 characters are selected, and from 4, 1 is. A reversed or empty
  // range selects nothing. An empty range with the dummy caret shown still changes state at the
  // caret, 3 characters on. A print copy shows no selection.
  const Case cases[] = {
      {12, 15, false, false, 0, false, 2},   {12, 15, false, false, 2, true, 3},
      {12, 15, false, false, 4, true, 1},    {12, 15, false, false, 5, false, 32000},
      {15, 12, false, false, 0, false, 32000}, {13, 13, false, false, 0, false, 32000},
      {13, 13, true, false, 0, false, 3},    {13, 13, true, false, 3, false, 32000},
      {12, 15, false, true, 2, false, 32000}, {0, 100000, false, false, 0, true, 32000},
      {50000, 60000, false, false, 0, false, 32000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.selStart << ".." << c.selEnd << " at " << c.pos);
    root.SelStart = c.selStart;
    root.SelEnd = c.selEnd;
    root.ShowDummyCaret = c.caret;
    root.IsPrintCopy = c.printCopy;
    int count = 0;
    EXPECT_EQ(s->InSelection(c.pos, count), c.selected);
    EXPECT_EQ(count, c.count);
  }
  // Restored so that the shared root does not carry these flags into later queries.
  root.IsPrintCopy = false;
  root.ShowDummyCaret = false;
}

TEST_F(TextHit, CopiedSelectionBreaksBetweenSectionsWithoutTheAppendedSpace) {
  for (const char16_t* text : {u"Hello world", u"Second part"}) {
    auto s = Section(text);
    root.AddSection(std::move(s), 99);
  }
  int index = 0, maxWidth = 0;
  // Laying out the cell numbers the characters: each 11-character text plus its appended space
  // takes 12 indexes, 24 in all.
  root.LayoutCell(canvas(), 0, index, maxWidth, 0, 0, 400);
  ASSERT_EQ(root.IndexCount, 24);  // each "... " of 12 characters
  struct Case {
    int selStart, selEnd;
    std::u16string text;
  };
  // Where a selection crosses from one section into the next, the appended space becomes "\r\n". A
  // selection ending on that space (6..12) leaves it out. One starting on it (11..15) begins with
  // the line break.
  const Case cases[] = {
      {6, 9, u"wor"},
      {6, 12, u"world"},
      {6, 15, u"world\r\nSec"},
      {0, 24, u"Hello world\r\nSecond part"},
      {12, 15, u"Sec"},
      {11, 15, u"\r\nSec"},
      {19, 24, u"part"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.selStart << ".." << c.selEnd);
    root.SelStart = c.selStart;
    root.SelEnd = c.selEnd;
    char16_t buffer[64] = {};
    const int n = root.CopySelectionTo(buffer, 64);
    EXPECT_EQ(std::u16string(buffer), c.text);
    // The returned count includes the terminating zero, whereas SelectionLength does not.
    EXPECT_EQ(n, static_cast<int>(c.text.size()) + 1);
    EXPECT_EQ(root.SelectionLength(), static_cast<int>(c.text.size()));
  }
}

TEST_F(TextHit, CopiedSelectionOverSeveralLines) {
  auto s = Section(u"one two three");
  TSection* raw = s.get();
  root.AddSection(std::move(s), 99);
  int index = 0, maxWidth = 0;
  // The column fits "one two" with 2 pixels to spare, so "three" goes to a second line.
  root.LayoutCell(canvas(), 0, index, maxWidth, 0, 0, W(*raw, u"one two") + 2);
  ASSERT_EQ(raw->Lines.size(), 2u);
  root.SelStart = 2;
  root.SelEnd = 14;  // to the end, appended space included
  char16_t buffer[64] = {};
  // A line break inside one section adds no "\r\n", and the appended space at the end of the
  // selection is dropped.
  root.CopySelectionTo(buffer, 64);
  EXPECT_EQ(std::u16string(buffer), u"e two three");
}

TEST_F(TextHit, SearchForwardAndBackward) {
  auto s = Section(u"One the THE theme");
  s->FinishSection(20);
  ASSERT_EQ(s->SectionText, u"One the THE theme ");
  s->StartIndex = 10;  // characters 10 .. 27
  struct Case {
    bool forward;
    int from;
    std::u16string text;
    bool matchCase;
    int answer;
  };
  // Answers are document indexes: "One" at 10, "the" at 14, "THE" at 18 and "theme" at 22.
  // Forward, a match may start at the given index, and the appended space at 27 can be found too.
  // Backward, a match has to lie wholly before the given index: from 12, "One" at 10..12 is missed
  // while from 14 it is found, and from 22 the search skips the match at 22 for the one at 14. An
  // empty search text, or one longer than the section, finds nothing.
  const Case cases[] = {
      {true, 10, u"the", true, 14},     {true, 15, u"the", true, 22},   {true, 15, u"THE", true, 18},
      {true, 19, u"the", false, 22},    {true, 16, u"the", false, 18},  {true, 23, u"the", true, -1},
      {true, 28, u"e", true, -1},       {true, 0, u"one", false, 10},   {true, 0, u"one", true, -1},
      {true, 10, u"", true, -1},        {true, 27, u" ", true, 27},
      {false, 28, u"the", true, 22},    {false, 22, u"the", true, 14},  {false, 99, u"THE", true, 18},
      {false, 99, u"the", false, 22},   {false, 13, u"the", true, -1},  {false, 9, u"One", true, -1},
      {false, 14, u"One", true, 10},    {false, 12, u"One", true, -1},  {false, 99, u"", true, -1},
      {false, 99, u"One the THE theme and more", true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.forward ? "forward" : "backward") << " from " << c.from);
    EXPECT_EQ(c.forward ? s->SearchForward(c.from, c.text, c.matchCase)
                        : s->SearchBackward(c.from, c.text, c.matchCase),
              c.answer);
  }
}

// The cached answer of CountBefore is keyed by the count, the layout pass
// and the justification as well as the point and the line: after a new
// layout it never answers for the old one.
TEST_F(TextHit, CountBeforeNeverAnswersFromAnOldLayout) {
  auto s = Make(u"aaaa bbbb cccc dddd", 400);
  ASSERT_EQ(s->Lines.size(), 1u);
  // A point far right of the line counts all 20 characters, the appended space included.
  EXPECT_EQ(s->CountBefore(canvas(), 1000, s->Lines[0].CharCount, 0), 20);
  // Laid out again narrower: the same point and line start, fewer characters.
  Layout(*s, W(*s, u"aaaa bbbb") + 2);
  ASSERT_EQ(s->Lines[0].CharCount, 10);
  // Same point and same line start as before, but the new layout gives the line only 10
  // characters, and the answer follows it.
  EXPECT_EQ(s->CountBefore(canvas(), 1000, s->Lines[0].CharCount, 0), 10);

  // Justification set on the canvas widens the space.
  const int px = W(*s, u"aaaa b");
  EXPECT_EQ(s->CountBefore(canvas(), px, 10, 0), 6);
  // Spreading 40 pixels over one break widens the space, so the point at the width of "aaaa b" now
  // falls before the space.
  canvas().SetTextJustification(40, 1);
  EXPECT_EQ(s->CountBefore(canvas(), px, 10, 0), 4);
  canvas().SetTextJustification(0, 0);
  // With the justification cleared, the answer returns to 6, so the cached value was not reused
  // across the justification change.
  EXPECT_EQ(s->CountBefore(canvas(), px, 10, 0), 6);

  // An object whose width a new layout pass changed.
  auto t = Section(u"");
  // The box takes source position 0 and the text follows from 1. A point one "a" past the box's 20
  // pixels counts 2: the box and "a".
  auto owned = std::make_unique<TBox>(20);
  TBox* box = owned.get();
  t->PlaceObject(std::move(owned), 0);
  Append(*t, u"abc", 1);
  t->FinishSection(4);
  Layout(*t, 400);
  const int at = 20 + W(*t, u"a");
  EXPECT_EQ(t->CountBefore(canvas(), at, 4, 0), 2);
  box->OuterWidth = 40;
  // With the box widened to 40, the same point now falls inside the box. Only the new layout pass
  // tells the cache its answer is stale.
  ++root.LayoutCycle;  // as the document's layout does
  EXPECT_EQ(t->CountBefore(canvas(), at, 4, 0), 0);
}

// Measuring along a justified line sets the justification piece by piece;
// the canvas gets back what it had, whatever the query.
TEST_F(TextHit, MeasuringLeavesTheCanvasJustificationAsItWas) {
  TProperties& props = OpenStyled("p", {{"text-align", "justify"}});
  auto s = std::make_unique<TSection>(&root, false, nullptr, props, nullptr);
  Append(*s, u"aa bb ", 0);
  // A second run with the bold style sets part of the line in another font, so measuring switches
  // justification per run.
  s->SwitchFont(OpenStyled("b", {}));
  Append(*s, u"cc dd ", 6);
  // Close takes the bold properties off the stack before the section switches back to the
  // paragraph's own.
  Close();
  s->SwitchFont(props);
  Append(*s, u"ee ff gg hh ii jj kk ll", 12);
  s->FinishSection(35);
  Layout(*s, 120);
  ASSERT_GE(s->Lines.size(), 2u);
  ASSERT_GT(s->Lines[0].JustifyGaps, 0);
  Paint(*s, 200, 100);
  const LineRec& l = s->Lines[0];
  plat::TCanvas& c = canvas();
  auto expectKept = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(c.State().BreakExtra, 7);
    EXPECT_EQ(c.State().BreakCount, 3);
    EXPECT_EQ(c.State().BreakBefore, 1);
  };
  // Every query below is measured along the justified first line, and each must restore exactly
  // these three values.
  c.SetTextJustification(7, 3, 1);
  s->CountBefore(c, 100, l.CharCount, l.FirstChar);
  expectKept("CountBefore");
  int y = 0, x = 0;
  ASSERT_TRUE(s->PointOfIndex(&c, 8, y, x));
  expectKept("PointOfIndex");
  bool inText = false;
  int lineHeight = 0, lineY = 0, caretX = 0;
  EXPECT_GE(s->CaretAt(c, 60, inText, lineHeight, lineY, caretX, 2), 0);
  expectKept("CaretAt");
  std::string title;
  TFormControlObj* control = nullptr;
  std::unique_ptr<TUrlTarget> link;
  s->LinkAt(c, 60, title, control, link, l.PaintedTop + 2);
  expectKept("LinkAt");
  // Cleared so that later use of the fixture's canvas starts with no justification.
  c.SetTextJustification(0, 0);
}
