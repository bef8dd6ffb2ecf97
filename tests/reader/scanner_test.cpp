// The scanner's token stream: text with source positions, tags, markup
// that is removed, character references, preparation of the document.
#include "reader/scanner.h"

#include <gtest/gtest.h>

#include "scanner_fixture.h"

using namespace html;
using html::testing::Describe;
using html::testing::ScannerFixture;
using html::testing::Tok;

namespace {

// Gives count consecutive positions from first; for example, Span(0, 8) is 0 to 7, one for each
// character of an unchanged run.
std::vector<int32_t> Span(int32_t first, int32_t count) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < count; ++i) v.push_back(first + i);
  return v;
}

using ScannerTokens = ScannerFixture;

// Positions are source byte offsets. In "a \r\n\t b", the blanks collapse to the blank at 1 and
// "b" is at 6. A reference takes the position of its "&", so "a&amp;b" gives 0, 1, 6.
TEST_F(ScannerTokens, TokenStreamsWithSourcePositions) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<Tok> want;
  } cases[] = {
      {"plain text", "ab", {{syText, u"ab", {0, 1}}}},
      {"blanks and line ends collapse to the first", "a \r\n\t b",
       {{syText, u"a b", {0, 1, 6}}}},
      {"a comment with a lone -- pair vanishes between two letters", "a<!-- x -- y -->b",
       {{syText, u"ab", {0, 16}}}},
      {"a comment closed after blanks and !", "a<!-- x --  !>b", {{syText, u"ab", {0, 14}}}},
      {"a single dash does not close", "a<!-- - -> -->b", {{syText, u"ab", {0, 14}}}},
      {"a declaration is skipped", "<!DOCTYPE html>x", {{syText, u"x", {15}}}},
      {"server block", "a<%= x %>b", {{syText, u"ab", {0, 9}}}},
      {"markup after markup", "<!x><!--y-->z", {{syText, u"z", {12}}}},
      {"a lone < is text", "x < y",
       {{syText, u"x ", {0, 1}}, {syText, u"<", {2}}, {syText, u" y", {3, 4}}}},
      {"< before a digit", "<3", {{syText, u"<", {0}}, {syText, u"3", {1}}}},
      {"tags", "<p>a</p>", {{syP, u"", {}}, {syText, u"a", {3}}, {syPEnd, u"", {}}}},
      {"empty element slash", "<br/>x", {{syBr, u"", {}}, {syText, u"x", {5}}}},
      {"unknown tag, end tag without end symbol, tag-like attribute name", "<blink></li><selected>",
       {{syUnknownTag, u"", {}}, {syUnknownTag, u"", {}}, {sySelected, u"", {}}}},
      {"processing instruction", "<?xml version='1.0'?>x", {{syUnknownTag, u"", {}}, {syText, u"x", {21}}}},
      {"> inside a quoted value", "<a href=\"x>y\">z", {{syA, u"", {}}, {syText, u"z", {14}}}},
      {"13 letters are not a known tag", "<blockquotexy>", {{syUnknownTag, u"", {}}}},
      {"named reference", "a&amp;b", {{syText, u"a&b", {0, 1, 6}}}},
      {"named reference without ;", "&amp x", {{syText, u"& x", {0, 4, 5}}}},
      {"unknown name stays as written", "&nosuch;", {{syText, u"&nosuch;", Span(0, 8)}}},
      {"names are taken up to 11 characters", "&abcdefghijkl",
       {{syText, u"&abcdefghijkl", Span(0, 13)}}},
      {"case matters", "&AUML;&Auml;", {{syText, u"&AUML;\u00C4", {0, 1, 2, 3, 4, 5, 6}}}},
      {"apos is the right quotation mark", "&apos;", {{syText, u"\u2019", {0}}}},
      {"hexadecimal and decimal", "&#x41;&#X41&#65;", {{syText, u"AAA", {0, 6, 11}}}},
      {"&#x without a digit", "&#xZ", {{syText, u"&#xZ", {0, 1, 2, 3}}}},
      {"&# without a digit", "&#;", {{syText, u"&#;", {0, 1, 2}}}},
      {"tab reference", "a&#9;b", {{syText, u"a b", {0, 1, 5}}}},
      {"control references", "&#7;&#0;&#31;", {{syText, u"???", {0, 4, 8}}}},
      {"placeholder codes never come from a reference", "&#2;&#4;&#8;&#65538;&#x10004;&#65544;",
       {{syText, u"??????", {0, 4, 8, 12, 20, 29}}}},
      {"code points above 16 bits are cut", "&#128512;&#x1F600;", {{syText, u"\uF600\uF600", {0, 9}}}},
      {"127 to 159 are bytes of the code page", "&#150;&#x80;", {{syText, u"\u2013\u20AC", {0, 6}}}},
      {"a reference ends the run only for itself", "x&lt;y", {{syText, u"x<y", {0, 1, 5}}}},
      {"control characters", "a\x01" "b",
       {{syText, u"a", {0}}, {syText, u"", {}}, {syText, u"?b", {1, 2}}}},
      {"characters 11 and 12 are text", "a\x0B\x0C", {{syText, u"a\u000B\u000C", {0, 1, 2}}}},
      {"a comment inside a reference", "&am<!--x-->p;", {{syText, u"&", {0}}}},
      {"a comment between a name and its end", "<b<!-- -->>x", {{syB, u"", {}}, {syText, u"x", {11}}}},
  };
  // Each case starts from fresh text through ReadAll, so the cases do not share scanner state.
  for (const auto& c : cases) {
    std::vector<Tok> got = ReadAll(c.input);
    EXPECT_EQ(got, c.want) << c.name << "\ngot:\n" << Describe(got) << "want:\n" << Describe(c.want);
  }
}

// Each text holds one reference followed by "x". The reference must give exactly one character,
// and "x" must keep its true offset after all the digits.
TEST_F(ScannerTokens, NumbersBeyond32BitsAreTakenWhole) {
  // Every digit is read (wrapping in 32 bits), and the result is cut to 16
  // bits: whatever it is, it is one character and never a placeholder.
  for (const char* text : {"&#99999999999999999999;x", "&#xFFFFFFFFFFFFFFFF0002;x", "&#4294967298;x"}) {
    std::vector<Tok> got = ReadAll(text);
    ASSERT_EQ(got.size(), 1u) << text;
    ASSERT_EQ(got[0].Text.size(), 2u) << text;
    char16_t c = got[0].Text[0];
    EXPECT_TRUE(c != 0 && c != 2 && c != 4 && c != 8) << text;
    EXPECT_EQ(got[0].Text[1], u'x');
    EXPECT_EQ(got[0].Positions[1], int32_t(std::string_view(text).find('x', 3))) << text;
  }
  // 4294967298 wraps to 2, a placeholder code: it gives "?".
  EXPECT_EQ(ReadAll("&#4294967298;")[0].Text, u"?");
}

// The level is the digit after the h, so "<h1x>" is level 1. A blank is allowed before it, as in
// "<h 4>". Level 7 is not a heading, and no digit gives level 0.
TEST_F(ScannerTokens, HeadingLevels) {
  struct Case {
    const char* input;
    THtmlSymbol symbol;
    int level;
  } cases[] = {
      {"<h3 class=a>", syH, 3}, {"</H2>", syHEnd, 2}, {"<h7>", syUnknownTag, 0},
      {"<h>", syH, 0},          {"<h 4>", syH, 4},    {"<h1x>", syH, 1},
  };
  for (const auto& c : cases) {
    Begin(c.input);
    scanner.NextToken();
    EXPECT_EQ(scanner.CurSymbol, c.symbol) << c.input;
    EXPECT_EQ(scanner.HeadingLevel, c.level) << c.input;
  }
  Begin("<h3>x");
  scanner.NextToken();
  scanner.NextToken();
  // The level belongs only to the heading token and returns to 0 for the next one.
  EXPECT_EQ(scanner.HeadingLevel, 0) << "a text token has no level";
}

// TagStart is the offset of "<": 3 in "ab <i>c".
TEST_F(ScannerTokens, TagStartIsThePositionOfTheAngleBracket) {
  Begin("ab <i>c");
  scanner.NextToken();
  scanner.NextToken();
  EXPECT_EQ(scanner.CurSymbol, syI);
  EXPECT_EQ(scanner.TagStart, 3);
}

// Start tags leave ">" current so that ReadScript, ReadStyleContent and the style hook start from
// it. An end tag is read past its ">".
TEST_F(ScannerTokens, ScriptAndStyleStartTagsLeaveTheirAngleBracketCurrent) {
  Begin("<script type=x>");
  scanner.NextToken();
  EXPECT_EQ(scanner.CurSymbol, syScript);
  EXPECT_EQ(scanner.CurChar, '>');
  Begin("<style>");
  scanner.NextToken();
  EXPECT_EQ(scanner.CurSymbol, syStyle);
  EXPECT_EQ(scanner.CurChar, '>');
  Begin("</script>x");
  scanner.NextToken();
  EXPECT_EQ(scanner.CurSymbol, syScriptEnd);
  EXPECT_EQ(scanner.CurChar, 'x');
}

// An unclosed comment, an unclosed declaration, or "<!--" inside a quoted value at the end raises
// EParseError with this message. An unclosed server block just ends the text.
TEST_F(ScannerTokens, AnOpenCommentAtTheEndRaisesTheParseError) {
  for (const char* text : {"a<!-- never closed", "<!DOCTYPE html", "a<!-- x --", "<p title=\"<!--\">"}) {
    bool raised = false;
    try {
      Begin(text);
      for (int i = 0; i < 100; ++i) {
        scanner.NextToken();
        if (scanner.CurSymbol == syEof) break;
      }
    } catch (const EParseError& e) {
      raised = true;
      EXPECT_STREQ(e.what(), "Open Comment at End of HTML File");
    }
    EXPECT_TRUE(raised) << text;
  }
  // An open server block ends quietly.
  std::vector<Tok> got = ReadAll("a<% b");
  EXPECT_EQ(got, (std::vector<Tok>{{syText, u"a", {0}}}));
}

// CR LF and LF CR each fold to one line end, while the same character twice gives two. So
// "a\r\n\nb" is a CR LF pair and then an LF: 2.
TEST_F(ScannerTokens, LineEndsFoldInPairs) {
  // Each line end becomes one CR, which the text area reader reports.
  struct Case {
    const char* input;
    int lineEnds;
  } cases[] = {
      {"a\rb", 1},     {"a\nb", 1},         {"a\r\nb", 1},   {"a\n\rb", 1},     {"a\r\rb", 2},
      {"a\n\nb", 2},   {"a\r\n\r\nb", 2},   {"a\r\n\nb", 2}, {"a\n\r\nb", 2},   {"a\r\n\r\n\r\nb", 3},
  };
  for (const auto& c : cases) {
    Begin(c.input);
    int eols = 0;
    std::string text;
    for (int i = 0; i < 20; ++i) {
      THtmlSymbol sy = scanner.NextTextAreaToken(text);
      if (sy == syEof) break;
      if (sy == syEol) ++eols;
    }
    EXPECT_EQ(eols, c.lineEnds) << ::testing::PrintToString(std::string(c.input));
  }
}

// A folded line end becomes a blank at its first byte, and the next letter keeps its own offset:
// "b" at 3 and "c" at 6.
TEST_F(ScannerTokens, SourcePositionsCountEveryByteOfAFoldedLineEnd) {
  std::vector<Tok> got = ReadAll("a\r\nb\n\rc");
  EXPECT_EQ(got, (std::vector<Tok>{{syText, u"a b c", {0, 1, 3, 4, 6}}}));
}

// ---- preparation

TEST_F(ScannerTokens, NulBytesBecomeSpacesUpToAHundredThenTheDocumentEnds) {
  // Of 150 NULs, the first 100 become blanks and the document ends there, dropping "b". With
  // exactly 100, all become blanks and "b" is kept.
  Begin(std::string("a") + std::string(150, '\0') + "b");
  EXPECT_EQ(scanner.DocText(), "a" + std::string(100, ' '));
  EXPECT_EQ(Next(), (Tok{syText, u"a ", {0, 1}}));
  EXPECT_EQ(Next().Symbol, syEof);

  Begin(std::string("a") + std::string(100, '\0') + "b");
  EXPECT_EQ(scanner.DocText(), "a" + std::string(100, ' ') + "b");
}

// After the mark, the base code page becomes 65001, the viewer is told once, and positions start
// at 3, counting the mark's three bytes.
TEST_F(ScannerTokens, ByteOrderMarkSelectsUtf8AndPositionsCountTheMark) {
  std::vector<int32_t> codePages;
  scanner.OnViewerCodePage = [&](int32_t cp) { codePages.push_back(cp); };
  std::vector<Tok> got = ReadAll("\xEF\xBB\xBF" "a\xC3\xA9<meta http-equiv=content-type content=\"text/html; charset=iso-8859-1\">");
  ASSERT_GE(got.size(), 1u);
  EXPECT_EQ(got[0], (Tok{syText, u"a\u00E9", {3, 4}}));
  EXPECT_TRUE(scanner.Utf8BomSeen);
  EXPECT_EQ(base->CodePage, 65001);
  EXPECT_EQ(codePages, std::vector<int32_t>{65001});
  scanner.ApplyMetaCharset("Content-Type", "text/html; charset=iso-8859-1");
  EXPECT_EQ(base->CodePage, 65001) << "a META character set is ignored after a byte-order mark";

  // A document of the mark alone is not taken as UTF-8.
  Begin("\xEF\xBB\xBF");
  EXPECT_FALSE(scanner.Utf8BomSeen);
}

// Positions refer to the converted text, where the escapes are gone and "y" is at 3.
TEST_F(ScannerTokens, JisDocumentsAreConvertedToShiftJis) {
  // あ is row 0x24, cell 0x22 in JIS; Shift-JIS 82 A0.
  std::vector<Tok> got = ReadAll("x\x1B$B\x24\x22\x1B(By");
  EXPECT_TRUE(scanner.JisConverted);
  EXPECT_EQ(scanner.DocText(), "x\x82\xA0y");
  EXPECT_EQ(base->CodePage, 932);
  EXPECT_EQ(got, (std::vector<Tok>{{syText, u"x\u3042y", {0, 1, 3}}}));

  // A kanji-in escape without a kanji-out after it leaves the text alone.
  Begin("\x1B(Bx\x1B$B\x24\x22");
  EXPECT_FALSE(scanner.JisConverted);
}

// The EUC-JP text is converted in place at the same length. The current character is taken again
// from the converted bytes, so the two-byte character is at "at" and "x" at at + 2.
TEST_F(ScannerTokens, EucJpMetaConvertsTheDocumentAndTheCurrentCharacter) {
  // EUC-JP あ is A4 A2; the character after the META tag was read from the
  // text before it was converted.
  const std::string text = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">\xA4\xA2x";
  Begin(text);
  scanner.NextToken();
  ASSERT_EQ(scanner.CurSymbol, syMeta);
  int32_t told = 0;
  scanner.OnViewerCodePage = [&](int32_t cp) { told = cp; };
  const TAttribute* http = scanner.TagAttributes.Find(syHttpEquiv);
  const TAttribute* content = scanner.TagAttributes.Find(syContent);
  ASSERT_TRUE(http && content);
  scanner.ApplyMetaCharset(http->StrValue, content->StrValue);
  EXPECT_TRUE(scanner.JisConverted);
  EXPECT_EQ(base->CodePage, 932);
  EXPECT_EQ(told, 932);
  EXPECT_EQ(scanner.DocText().size(), text.size()) << "offsets are kept";
  const auto at = static_cast<int32_t>(text.find('>') + 1);
  EXPECT_EQ(Next(), (Tok{syText, u"\u3042x", {at, at + 2}}));
}

TEST_F(ScannerTokens, EucJpConversionAtTheEndKeepsTheEnd) {
  // A tag cut off by the end of the document: reading stands at the end,
  // and the converted last byte must not be read again.
  Begin("<meta http-equiv=content-type content=euc-jp \xA4\xA2");
  scanner.NextToken();
  ASSERT_EQ(scanner.CurSymbol, syMeta);
  ASSERT_EQ(scanner.CurChar, 0);
  scanner.ApplyMetaCharset("content-type", "euc-jp");
  EXPECT_TRUE(scanner.JisConverted);
  EXPECT_EQ(scanner.CurChar, 0);
  EXPECT_EQ(Next().Symbol, syEof);
}

// Naming EUC-JP converts the document and gives character set 128. A second EUC-JP name gives 128
// again without converting again. Decoding as 932 then reads the converted bytes at offset 21.
TEST_F(ScannerTokens, FontCharsetNamingEucJpConvertsOnce) {
  Begin("<font charset=euc-jp>\xA4\xA2");
  scanner.NextToken();
  EXPECT_EQ(scanner.CharsetFromText("euc-jp"), std::optional<uint8_t>(128));
  EXPECT_EQ(scanner.DocText().substr(21), "\x82\xA0");
  // A second conversion would garble the Shift-JIS bytes.
  EXPECT_EQ(scanner.CharsetFromText("x-euc-jp"), std::optional<uint8_t>(128));
  EXPECT_EQ(scanner.DocText().substr(21), "\x82\xA0");
  base->CodePage = 932;
  EXPECT_EQ(Next(), (Tok{syText, u"\u3042", {21}}));
}

// CharsetNameLookup answers a character set number, or nothing for UTF-8 or when no charset is
// named. ApplyMetaCharset matches http-equiv without regard to case, acts only on content-type,
// and sets code pages such as 1251, 65001 and 28592.
TEST_F(ScannerTokens, MetaCharsetTable) {
  struct Case {
    const char* content;
    std::optional<uint8_t> charset;
  } cases[] = {
      {"text/html; charset=iso-8859-15", 0},  // "8859-1" comes first and matches
      {"text/html; charset=windows-1251", 204},
      {"text/html; charset=KOI8-R", 204},
      {"text/html; charset=iso-8859-2", 31},
      {"text/html; charset=Shift_JIS", 128},
      {"text/html; charset=big5", 136},
      {"text/html; charset=utf-8", std::nullopt},
      {"text/html", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CharsetNameLookup(c.content), c.charset) << c.content;

  Begin("");
  scanner.ApplyMetaCharset("content-type", "text/html; charset=windows-1251");
  EXPECT_EQ(base->CodePage, 1251);
  scanner.ApplyMetaCharset("refresh", "text/html; charset=windows-1253");
  EXPECT_EQ(base->CodePage, 1251) << "only a content-type names a character set";
  scanner.ApplyMetaCharset("CONTENT-TYPE", "text/html; charset=UTF-8");
  EXPECT_EQ(base->CodePage, 65001);
  scanner.ApplyMetaCharset("content-type", "text/html; charset=iso-8859-2");
  EXPECT_EQ(base->CodePage, 28592);
}

// A Shift-JIS lead byte with nothing after it, or with "<" after it, decodes as U+30FB, and the
// "<" is still read as a tag.
TEST_F(ScannerTokens, ShiftJisLeadByteAtTheEndOrBeforeMarkup) {
  base->CodePage = 932;
  EXPECT_EQ(ReadAll("a\x82"), (std::vector<Tok>{{syText, u"a\u30FB", {0, 1}}}));
  EXPECT_EQ(ReadAll("\x82<b>c"),
            (std::vector<Tok>{{syText, u"\u30FB", {0}}, {syB, u"", {}}, {syText, u"c", {4}}}));
}

// A cut-off UTF-8 sequence gives one U+FFFD at its first byte, and later characters keep their
// true offsets: in the second text, U+3042 is at 3 and "y" at 6.
TEST_F(ScannerTokens, MalformedUtf8KeepsThePositionsAfterIt) {
  base->CodePage = 65001;
  EXPECT_EQ(ReadAll("\xE3\x81" "ab"), (std::vector<Tok>{{syText, u"\uFFFDab", {0, 2, 3}}}));
  EXPECT_EQ(ReadAll("x\xE3\x81\xE3\x81\x82y"), (std::vector<Tok>{{syText, u"x\uFFFD\u3042y", {0, 1, 3, 6}}}));
}

// The top properties' code page, 65001, is used for both raw bytes and references, although the
// base stays at 1252.
TEST_F(ScannerTokens, TextIsDecodedWithTheTopElementsCodePage) {
  auto top = std::make_unique<TProperties>();
  top->CodePage = 65001;
  stack.Push(std::move(top));
  EXPECT_EQ(ReadAll("\xC3\xA9&eacute;"), (std::vector<Tok>{{syText, u"\u00E9\u00E9", {0, 2}}}));
}

// ReadPreText keeps both blanks, turns the tab into a blank, resolves "&amp;" at its "&" (so "c"
// is at 9), and stops with "<" current.
TEST_F(ScannerTokens, PreformattedTextKeepsItsBlanks) {
  Begin("a  b&amp;c\t<b>");
  TokenObj line;
  scanner.ReadPreText(line);
  EXPECT_EQ(line.Text(), u"a  b&c ");
  std::vector<int32_t> got;
  for (size_t i = 0; i < line.Size(); ++i) got.push_back(line.Index(i));
  EXPECT_EQ(got, (std::vector<int32_t>{0, 1, 2, 3, 4, 9, 10}));
  EXPECT_EQ(scanner.CurChar, '<');
  Begin("x\r\ny");
  line.Clear();
  scanner.ReadPreText(line);
  EXPECT_EQ(line.Text(), u"x");
  EXPECT_EQ(scanner.CurChar, '\r') << "a line end is left to the caller";
  Begin("&lt;");
  line.Clear();
  scanner.ReadTextReference(line);
  EXPECT_EQ(line.Text(), u"<");
}

// RestartReading followed by ReadChar, as in Begin, replays the same tokens, and positions still
// count the mark.
TEST_F(ScannerTokens, RestartReadsTheSameTokensAgain) {
  const std::string text = "\xEF\xBB\xBF<p class=x>ab &amp; c<!-- d -->e";
  std::vector<Tok> first = ReadAll(text);
  scanner.RestartReading();
  scanner.ReadChar();
  std::vector<Tok> second;
  for (Tok t = Next(); t.Symbol != syEof; t = Next()) second.push_back(t);
  EXPECT_EQ(first, second);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1].Positions.front(), 14) << "3 for the mark and 11 for the tag";
}

// The 1000-letter run sets a capacity; the second 1000-letter run, after the tag, must fit in the
// same storage.
TEST_F(ScannerTokens, BuffersKeepTheirStorageFromTokenToToken) {
  // Buffers keep their storage from token to token.
  Begin(std::string(1000, 'a') + "<b>" + std::string(1000, 'b'));
  scanner.NextToken();
  size_t capacity = scanner.Token.Capacity();
  scanner.NextToken();
  scanner.NextToken();
  EXPECT_EQ(scanner.Token.Size(), 1000u);
  EXPECT_EQ(scanner.Token.Capacity(), capacity);
}

}  // namespace
