// JIS and EUC-JP text converted to Shift-JIS.
#include "reader/jis_convert.h"

#include <gtest/gtest.h>

using namespace html;

TEST(JisConvert, KanjiEscapesAreFoundInOrder) {
  struct Case {
    const char* text;
    bool want;
  } cases[] = {
      {"a\x1B$B\x24\x22\x1B(Bb", true},
      {"\x1B$@x\x1B(J", true},
      {"\x1B(Bx\x1B$B\x24\x22", false},           // the kanji-out comes first
      {"\x1B$@ \x1B(B \x1B$B", false},            // the later kanji-in counts
      {"\x1B$B \x1B(B \x1B$@ \x1B(J", true},
      {"plain", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasJisEscapes(c.text), c.want) << ::testing::PrintToString(std::string(c.text));
}

TEST(JisConvert, PairsFollowTheRowAndCellFormula) {
  struct Case {
    std::string jis;
    std::string want;
  } cases[] = {
      // Row 0x30 (even): (0x31 div 2) + 0x70 = 0x88; cell 0x21 + 0x7E = 0x9F.
      {"\x1B$B\x30\x21\x1B(B", "\x88\x9F"},
      // Row 0x25 (odd): 0x83; cell 0x21 + 0x1F = 0x40, from 0x60 one more.
      {"\x1B$B\x25\x21\x25\x60\x1B(B", "\x83\x40\x83\x80"},
      // Rows above 0x5E use 0xB0: (0x61 div 2) + 0xB0 = 0xE0.
      {"\x1B$@\x60\x21\x1B(J", "\xE0\x9F"},
      // Single bytes are copied modulo 128; nothing becomes NUL.
      {"a\xC1\x80z", "aA z"},
      // A control byte or an odd byte at the end stands alone.
      {"\x1B$B\x24\x22\r\x24\x1B(Bx", "\x82\xA0\r$x"},
  };
  for (const auto& c : cases) EXPECT_EQ(JisToShiftJis(c.jis), c.want) << ::testing::PrintToString(c.jis);
}

TEST(JisConvert, EucJpKeepsEveryOffset) {
  struct Case {
    std::string euc;
    std::string want;
  } cases[] = {
      {"\xB0\xA1", "\x88\x9F"},
      {"a\xA4\xA2" "b", "a\x82\xA0" "b"},
      {"\xA4" "a", "\xA4" "a"},        // a lone byte stays
      {"\xA4\xA2\xA4", "\x82\xA0\xA4"},  // also at the end
      {"\x8E\xB1", "\x8E\xB1"},
      {"<p>\xA0\xA1", "<p>\xA0\xA1"},
  };
  for (const auto& c : cases) {
    std::string got = EucJpToShiftJis(c.euc);
    EXPECT_EQ(got, c.want) << ::testing::PrintToString(c.euc);
    EXPECT_EQ(got.size(), c.euc.size());
  }
}
