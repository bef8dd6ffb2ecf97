// Justified text: the extra pixels per gap, lines handled in pieces,
// measuring and drawing leaving the setting unchanged, and which faces
// draw a string (the width bound line layout relies on).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/font_face.h"
#include "text_support.h"

using namespace plat;
using text_support::InkBox;
using text_support::MakeFont;
using text_support::SamePixels;
using text_support::TTextSurface;

namespace {

bool IsGap(char16_t c) { return c == u' ' || c == u'\xA0'; }

// Widths worked out from the font alone: each character measured by
// itself with no spacing (the faces have no kerning, so widths add up).
struct TPlain {
  TBitmap bmp{1, 1};
  explicit TPlain(const TFont& f) { bmp.Canvas().Font() = f; }
  int Char(char16_t c) { return bmp.Canvas().TextWidth(std::u16string_view(&c, 1)); }
  int Sum(std::u16string_view s) {
    int w = 0;
    for (char16_t c : s) w += Char(c);
    return w;
  }
};

// The extra pixels gap k of a line gets.
int GapExtra(int extra, int count, int k) { return extra / count + (k < extra % count ? 1 : 0); }

// The width the rule gives a piece of a justified line.
int Expected(TPlain& plain, std::u16string_view piece, int extra, int count, int before) {
  int w = plain.Sum(piece), k = before;
  for (char16_t c : piece)
    if (IsGap(c)) w += GapExtra(extra, count, k++);
  return w;
}

int Gaps(std::u16string_view s) {
  int n = 0;
  for (char16_t c : s) n += IsGap(c);
  return n;
}

}  // namespace

// Extra pixels per gap: extra div count each, the first extra mod count
// gaps one more.
TEST(TextJustify, RemainderGoesToTheFirstGaps) {
  const TFont font = MakeFont("Arial", -16);
  TPlain plain(font);
  const int space = plain.Char(u' ');
  struct Case {
    int extra, count;
    std::vector<int> gaps;  // extra pixels of each gap, worked out by hand
  } cases[] = {
      {7, 3, {3, 2, 2}},
      {8, 3, {3, 3, 2}},
      {9, 3, {3, 3, 3}},
      {2, 5, {1, 1, 0, 0, 0}},
      {1, 1, {1}},
      {13, 4, {4, 3, 3, 3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.extra << " over " << k.count);
    std::u16string line = u"w";
    for (size_t g = 0; g < k.gaps.size(); ++g) line += u" w";
    TTextSurface s(1, 1, font);
    s.c().SetTextJustification(k.extra, k.count);
    std::vector<int> ext(line.size());
    s.c().GetTextExtentExPointW(line, 0, nullptr, ext.data());
    for (size_t g = 0; g < k.gaps.size(); ++g) {
      const size_t at = 1 + 2 * g;  // the gap's index in the line
      EXPECT_EQ(ext[at] - ext[at - 1], space + k.gaps[g]) << "gap " << g;
    }
    EXPECT_EQ(s.c().TextWidth(line), plain.Sum(line) + k.extra) << "the line ends flush";
  }
}

// A justified line measured whole equals the sum of its pieces, each
// measured with the number of gaps before it, for every place of a cut.
TEST(TextJustify, PiecesAddUpToTheWholeLine) {
  const TFont font = MakeFont("Times New Roman", -16);
  TPlain plain(font);
  struct Case {
    std::u16string line;
    int extra;
  } cases[] = {
      {u"The quick brown fox jumps", 11},
      {u"a\xA0" u"b c\xA0\xA0" u"d e", 17},
      {u"one two", 1},
      {u"  lead and trail  ", 23},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "extra " << k.extra);
    const int count = Gaps(k.line);
    const int whole = plain.Sum(k.line) + k.extra;
    TTextSurface s(1, 1, font);
    s.c().SetTextJustification(k.extra, count);
    ASSERT_EQ(s.c().TextWidth(k.line), whole);
    for (size_t cut = 0; cut <= k.line.size(); ++cut) {
      const std::u16string_view head(k.line.data(), cut), tail(k.line.data() + cut, k.line.size() - cut);
      s.c().SetTextJustification(k.extra, count, 0);
      const int a = s.c().TextWidth(head);
      s.c().SetTextJustification(k.extra, count, Gaps(head));
      const int b = s.c().TextWidth(tail);
      EXPECT_EQ(a, Expected(plain, head, k.extra, count, 0)) << "cut " << cut;
      EXPECT_EQ(b, Expected(plain, tail, k.extra, count, Gaps(head))) << "cut " << cut;
      EXPECT_EQ(a + b, whole) << "cut " << cut;
    }
    // Three pieces, one word each side of the middle.
    const size_t c1 = k.line.size() / 3, c2 = 2 * k.line.size() / 3;
    int sum = 0, before = 0;
    for (auto [from, to] : {std::pair{size_t{0}, c1}, std::pair{c1, c2}, std::pair{c2, k.line.size()}}) {
      const std::u16string_view piece(k.line.data() + from, to - from);
      s.c().SetTextJustification(k.extra, count, before);
      sum += s.c().TextWidth(piece);
      before += Gaps(piece);
    }
    EXPECT_EQ(sum, whole);
  }
}

// The no-break space is a gap as layout counts them: it gets its share.
TEST(TextJustify, NoBreakSpaceGetsTheExtra) {
  const TFont font = MakeFont("Arial", -16);
  TPlain plain(font);
  const int a = plain.Char(u'a'), b = plain.Char(u'b'), c = plain.Char(u'c');
  const int nbsp = plain.Char(u'\xA0'), space = plain.Char(u' ');
  TTextSurface s(1, 1, font);
  s.c().SetTextJustification(5, 1);
  EXPECT_EQ(s.c().TextWidth(u"a\xA0" u"b"), a + nbsp + b + 5);
  s.c().SetTextJustification(7, 2);  // the first gap 4, the second 3, whichever kind
  EXPECT_EQ(s.c().TextWidth(u"a\xA0" u"b c"), a + nbsp + 4 + b + space + 3 + c);
  EXPECT_EQ(s.c().TextWidth(u"a b\xA0" u"c"), a + space + 4 + b + nbsp + 3 + c);
  std::vector<int> ext(5);
  s.c().GetTextExtentExPointW(u"a\xA0" u"b c", 0, nullptr, ext.data());
  EXPECT_EQ(ext[1] - ext[0], nbsp + 4);
  EXPECT_EQ(ext[3] - ext[2], space + 3);

  // Drawn, the letter after the no-break space moves by its share.
  TTextSurface justified(100, 30, font), placed(100, 30, font);
  justified.c().SetTextJustification(6, 1);
  justified.c().TextOut(2, 2, u"a\xA0" u"b");
  placed.c().TextOut(2, 2, u"a");
  placed.c().TextOut(2 + a + nbsp + 6, 2, u"b");
  EXPECT_TRUE(SamePixels(justified.bmp, placed.bmp));
}

// Measuring and drawing leave the justification as it was: a line drawn
// twice paints the same both times, and measuring between two draws does
// not change what the second one paints.
TEST(TextJustify, MeasuringAndDrawingKeepTheSetting) {
  const TFont font = MakeFont("Times New Roman", -16);
  const std::u16string line = u"a b c d e";  // four gaps
  const int rowsApart = 30;
  auto draw = [&](bool measureBetween) {
    auto s = std::make_unique<TTextSurface>(160, 2 * rowsApart, font);
    s->c().SetTextJustification(7, 4);  // 2, 2, 2, 1
    s->c().TextOut(3, 2, line);
    if (measureBetween) {
      s->c().TextWidth(line);
      s->c().TextWidth(u"   ");
      std::vector<int> ext(line.size());
      int fit = 0;
      s->c().GetTextExtentExPointW(line, 40, &fit, ext.data());
    }
    s->c().TextOut(3, 2 + rowsApart, line);
    return s;
  };
  auto plain = draw(false), measured = draw(true);
  EXPECT_TRUE(SamePixels(plain->bmp, measured->bmp));
  // The second line is the first one moved down.
  const TBitmap& b = plain->bmp;
  ASSERT_FALSE(InkBox(b).IsEmpty());
  for (int y = 0; y < rowsApart; ++y)
    for (int x = 0; x < b.Width(); ++x)
      ASSERT_EQ(b.GetPixel(x, y), b.GetPixel(x, y + rowsApart)) << x << "," << y;

  // Against the letters placed by hand with the rule's gaps.
  TPlain p(font);
  TTextSurface hand(160, 2 * rowsApart, font);
  int x = 3;
  const int gaps[] = {2, 2, 2, 1};
  for (int k = 0; k < 5; ++k) {
    const char16_t letter = line[size_t(2 * k)];
    hand.c().TextOut(x, 2, std::u16string_view(&letter, 1));
    hand.c().TextOut(x, 2 + rowsApart, std::u16string_view(&letter, 1));
    if (k < 4) x += p.Char(letter) + p.Char(u' ') + gaps[k];
  }
  EXPECT_TRUE(SamePixels(plain->bmp, hand.bmp));
}

// A line drawn in pieces, each told the gaps before it and placed at the
// end of the one before, paints what the whole line paints and ends flush.
TEST(TextJustify, LineDrawnInPiecesMatchesTheWholeLine) {
  const TFont font = MakeFont("Arial", -16);
  TPlain plain(font);
  const std::u16string line = u"ab cd\xA0" u"ef gh ij";
  const int count = Gaps(line), extra = 10;  // 3, 3, 2, 2
  const std::u16string_view pieces[] = {u"ab c", u"d\xA0" u"ef ", u"gh ij"};
  TTextSurface whole(200, 30, font), parts(200, 30, font);
  whole.c().SetTextJustification(extra, count);
  whole.c().TextOut(4, 4, line);
  int x = 4, before = 0;
  for (std::u16string_view piece : pieces) {
    parts.c().SetTextJustification(extra, count, before);
    parts.c().TextOut(x, 4, piece);
    x += Expected(plain, piece, extra, count, before);
    before += Gaps(piece);
  }
  EXPECT_EQ(x - 4, plain.Sum(line) + extra);
  EXPECT_TRUE(SamePixels(whole.bmp, parts.bmp));
  // TA_UPDATECP moves the pen by each piece's extent: the same pixels again.
  TTextSurface cp(200, 30, font);
  cp.c().SetTextAlign(TA_UPDATECP);
  cp.c().MoveTo(4, 4);
  before = 0;
  for (std::u16string_view piece : pieces) {
    cp.c().SetTextJustification(extra, count, before);
    cp.c().TextOut(0, 0, piece);
    before += Gaps(piece);
  }
  EXPECT_EQ(cp.c().PenPos().x, 4 + plain.Sum(line) + extra);
  EXPECT_TRUE(SamePixels(whole.bmp, cp.bmp));
}

TEST(TextJustify, OffSettingsAddNothing) {
  const TFont font = MakeFont("Arial", -16);
  TPlain plain(font);
  const std::u16string line = u"a b\xA0" u"c";
  struct Case {
    int extra, count, before;
  } cases[] = {{0, 0, 0}, {0, 3, 0}, {-5, 2, 0}, {5, 0, 0}, {5, -1, 3}, {INT32_MIN, INT32_MIN, INT32_MIN}};
  for (const Case& k : cases) {
    TTextSurface s(1, 1, font);
    s.c().SetTextJustification(9, 2);
    s.c().SetTextJustification(k.extra, k.count, k.before);
    EXPECT_EQ(s.c().TextWidth(line), plain.Sum(line)) << k.extra << " " << k.count;
  }
}

// Which face draws the text: ASCII in Liberation Sans is its own; an
// ideograph or an emoji comes from a fallback face.
TEST(TextJustify, PrimaryFaceCovers) {
  const TFont sans = MakeFont("Liberation Sans", -16);
  std::shared_ptr<TRealFont> real = RealizeFont(sans);
  ASSERT_EQ(real->FamilyFor(U'a'), "Liberation Sans");
  TTextSurface s(1, 1, sans);
  TTextMetric tm;
  s.c().GetTextMetrics(tm);
  std::u16string ascii;
  for (char16_t c = 0x20; c < 0x7F; ++c) ascii += c;
  EXPECT_TRUE(s.c().PrimaryFaceCovers(ascii));
  TPlain plain(sans);
  for (char16_t c : ascii) EXPECT_LE(plain.Char(c), tm.tmMaxCharWidth) << char(c);
  EXPECT_TRUE(s.c().PrimaryFaceCovers(u""));
  EXPECT_TRUE(s.c().PrimaryFaceCovers(u"caf\xE9\xA0\t\n\x7F")) << "Latin-1 and controls";
  EXPECT_TRUE(s.c().PrimaryFaceCovers(u"\xD800x")) << "an unpaired surrogate is the face's missing glyph";

  const char32_t ideograph = 0x65E5;
  ASSERT_NE(real->FamilyFor(ideograph), "Liberation Sans");
  EXPECT_FALSE(s.c().PrimaryFaceCovers(u"ab\x65E5"));
  EXPECT_FALSE(s.c().PrimaryFaceCovers(u"ab\x65E5")) << "the same from the cache";
  EXPECT_TRUE(s.c().PrimaryFaceCovers(u"ab")) << "the answer is per string";

  const char32_t emoji = 0x1F600;
  if (real->FamilyFor(emoji) != "Liberation Sans") {
    EXPECT_FALSE(s.c().PrimaryFaceCovers(u"x\xD83D\xDE00"));
    EXPECT_FALSE(s.c().PrimaryFaceCovers(u"x\xD83D\xDE00")) << "the same from the cache";
  }

  // It follows the selected font: a Japanese face draws the ideograph itself.
  const std::string japanese = real->FamilyFor(ideograph);
  s.c().Font() = MakeFont(japanese, -16);
  EXPECT_TRUE(s.c().PrimaryFaceCovers(u"\x65E5\x672C"));
  s.c().Font() = sans;
  EXPECT_FALSE(s.c().PrimaryFaceCovers(u"\x65E5"));
}
