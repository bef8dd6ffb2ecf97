// Code-page conversions both ways through the shared helpers: bytes that
// a page holds come back unchanged, characters a page cannot hold become
// one "?" each, and unknown pages read and write the system page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/text_helpers.h"

using namespace html;

namespace {

std::string Hex(std::string_view s) {
  static const char digits[] = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    r += digits[c >> 4];
    r += digits[c & 15];
    r += ' ';
  }
  return r;
}

std::string AllBytes() {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  return all;
}

}  // namespace

// Text in each page decodes to the characters it stands for and encodes
// back to the same bytes.
TEST(CodePageRoundTrip, BytesComeBackUnchanged) {
  struct Case {
    int32_t page;
    std::string bytes;
    std::u16string wide;  // what the bytes stand for
  } cases[] = {
      {CP_UTF8, "plain <b>ASCII</b>", u"plain <b>ASCII</b>"},
      {CP_UTF8, "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", u"caf\u00E9 \u65E5\u672C"},
      {CP_UTF8, "\xF0\x9F\x98\x80!", u"\U0001F600!"},
      {CP_UTF8, "\xEF\xBB\xBF\xEF\xBF\xBD\xEE\x80\x80", u"\uFEFF\uFFFD\uE000"},
      {CP_UTF8, "\xF4\x8F\xBF\xBF\xC2\x80\xDF\xBF", u"\U0010FFFF\u0080\u07FF"},
      {CP_UTF8, std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {CP_UTF8, "", u""},
      {932, "\x93\xFA\x96\x7B\x8C\xEA", u"\u65E5\u672C\u8A9E"},
      {932, "\x82\xA0\x82\xA2 \x83\x41", u"\u3042\u3044 \u30A2"},
      {932, "\xB1\xB2\xB3", u"\uFF71\uFF72\uFF73"},  // half-width katakana, one byte each
      {932, "\x81\x40\x81\x45\x81\x5B", u"\u3000\u30FB\u30FC"},
      {932, "a\\b~", u"a\\b~"},
      {932, "\x82\x60\x82\x81\x82\x4F", u"\uFF21\uFF41\uFF10"},  // full-width A, a, 0
      {932, "\x87\x40", u"\u2460"},  // circled digit one
      {1252, "caf\xE9 \x80 \x93q\x94 \xFF", u"caf\u00E9 \u20AC \u201Cq\u201D \u00FF"},
      {1252, "\x8A\x9F\xA0", u"\u0160\u0178\u00A0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << ": " << Hex(c.bytes));
    const std::u16string wide = MultiByteToWide(c.page, c.bytes);
    EXPECT_EQ(wide, c.wide);
    EXPECT_EQ(Hex(WideToMultiByte(c.page, wide)), Hex(c.bytes));
    EXPECT_EQ(MultiByteToWide(c.page, WideToMultiByte(c.page, c.wide)), c.wide);
  }
}

// Every byte of a single-byte page stands for a character of its own.
TEST(CodePageRoundTrip, EverySingleBytePageByteComesBack) {
  const std::string all = AllBytes();
  for (int32_t page : {1252, 1250, 1251, 437, 10000}) {
    const std::u16string wide = MultiByteToWide(page, all);
    ASSERT_EQ(wide.size(), 256u) << page;
    EXPECT_EQ(Hex(WideToMultiByte(page, wide)), Hex(all)) << page;
  }
}

// Every double-byte sequence of Shift-JIS that stands for a character
// encodes to a sequence of the same character. Where the page holds a
// character twice (some symbols and the extension ideographs), one of the
// sequences is written, as long as it reads back as the same character.
TEST(CodePageRoundTrip, EveryShiftJisCharacterComesBack) {
  const char16_t missing = plat::DefaultWideChar(932);
  int characters = 0, unchanged = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string wide = MultiByteToWide(932, bytes);
      ASSERT_EQ(wide.size(), 1u) << Hex(bytes);
      if (wide[0] == missing && bytes != "\x81\x45") continue;  // unassigned
      ++characters;
      const std::string back = WideToMultiByte(932, wide);
      ASSERT_EQ(MultiByteToWide(932, back), wide) << Hex(bytes) << "-> " << Hex(back);
      unchanged += back == bytes;
    }
  }
  EXPECT_GT(characters, 7000);  // JIS X 0208 alone has 6879
  // About 400 characters have two sequences (NEC and IBM extensions).
  EXPECT_GT(unchanged, characters - 450) << "only the duplicates take another sequence";
}

// Characters a page cannot hold become one "?" each (a surrogate pair is
// one character); there is no nearest-looking substitute.
TEST(CodePageRoundTrip, UnmappableCharactersBecomeQuestionMarks) {
  struct Case {
    int32_t page;
    std::u16string wide;
    std::string bytes;
  } cases[] = {
      {1252, u"a\u65E5b", "a?b"},
      {1252, u"\u65E5\u672C\u8A9E", "???"},
      {1252, u"x\U0001F600y", "x?y"},
      {1252, u"\u0100\u2460", "??"},
      {1252, u"\xD800z\xDC00", "?z?"},  // lone surrogates
      {932, u"x\U0001F600y", "x?y"},
      {932, u"\U0001F600\U0001F601", "??"},
      {932, u"\u00E9t\u00E9", "?t?"},  // no accented Latin letters in Shift-JIS
      {932, u"\u0100\uAC00", "??"},  // Latin extended, Hangul
      {932, u"a\xDBFF", "a?"},
      {CP_UTF8, u"a\xD800" u"b", "a\xEF\xBF\xBD" "b"},  // UTF-8 writes U+FFFD instead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << ": " << Hex(c.bytes));
    EXPECT_EQ(Hex(WideToMultiByte(c.page, c.wide)), Hex(c.bytes));
  }
  // Reading back gives the question marks, not the characters.
  EXPECT_EQ(MultiByteToWide(1252, WideToMultiByte(1252, u"\u65E5")), u"?");
  EXPECT_EQ(MultiByteToWide(932, WideToMultiByte(932, u"\U0001F600")), u"?");
}

// Pages the helpers do not know read and write as the system page.
TEST(CodePageRoundTrip, UnknownPagesUseTheSystemPage) {
  const std::string all = AllBytes();
  for (int32_t page : {-1, 12345, 99999, INT32_MIN}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(MultiByteToWide(page, all), MultiByteToWide(1252, all));
    EXPECT_EQ(WideToMultiByte(page, u"caf\u00E9 \u20AC \u65E5"), "caf\xE9 \x80 ?");
  }
}
