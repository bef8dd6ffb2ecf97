// Raw element content (TEXTAREA, SCRIPT, STYLE) and server-side includes.
#include <gtest/gtest.h>

#include "reader/scanner.h"
#include "scanner_fixture.h"

using namespace html;
using html::testing::Describe;
using html::testing::ScannerFixture;
using html::testing::Tok;

namespace {

using ScannerRaw = ScannerFixture;

// Holds one result of NextTextAreaToken: the symbol it returned and the text it filled in. They
// are compared as a pair, so a whole case fails with one readable message.
struct Piece {
  THtmlSymbol symbol;
  std::string text;
  friend bool operator==(const Piece&, const Piece&) = default;
};

// Lets gtest print a Piece when EXPECT_EQ fails, with the symbol as a number and the text quoted
// and escaped.
std::ostream& operator<<(std::ostream& os, const Piece& p) {
  return os << int(p.symbol) << ":" << ::testing::PrintToString(p.text);
}

// Each case is read with NextTextAreaToken alone, so references, line ends and tags come back as
// separate pieces. For example, "&lt;" is reported as syUnknownTag with the text "<", and "\r\n"
// is reported as one syEol with empty text.
TEST_F(ScannerRaw, TextAreaPieces) {
  struct Case {
    const char* input;
    std::vector<Piece> want;
  } cases[] = {
      {"a&lt;b\r\nc</textarea>x",
       {{syText, "a"}, {syUnknownTag, "<"}, {syText, "b"}, {syEol, ""}, {syText, "c"}, {syTextAreaEnd, "</textarea"}}},
      {"</TEXTAREA >", {{syTextAreaEnd, "</TEXTAREA"}}},
      {"<b>x", {{syUnknownTag, "<b"}, {syText, ">x"}}},
      {"x <", {{syText, "x "}, {syUnknownTag, "<"}, {syEof, ""}}},
      {"\t1", {{syText, " 1"}}},
      {"a<!-- gone -->b", {{syText, "ab"}}},
      {"&nosuch;&#65538;", {{syUnknownTag, "&nosuch"}, {syText, ";"}, {syUnknownTag, "?"}}},
  };
  for (const auto& c : cases) {
    Begin(c.input);
    std::vector<Piece> got;
    std::string text;
    // At most 50 pieces per case, so a reader that never reports an end fails the case instead of
    // hanging the test.
    for (int i = 0; i < 50; ++i) {
      THtmlSymbol sy = scanner.NextTextAreaToken(text);
      EXPECT_EQ(scanner.CurSymbol, sy);
      got.push_back({sy, text});
      if (sy == syEof || sy == syTextAreaEnd) break;
    }
    // A trailing syEof is dropped unless the case lists it, so only cases like "x <", where the
    // end matters, have to spell it out.
    if (got.back().symbol == syEof && c.want.back().symbol != syEof) got.pop_back();
    EXPECT_EQ(got, c.want) << ::testing::PrintToString(std::string(c.input));
  }
}

// 250 letters come back as runs of 100, 100 and 50, so the text area reader cuts a text run at 100
// characters.
TEST_F(ScannerRaw, TextAreaRunsAreAtMost100Characters) {
  Begin(std::string(250, 'q'));
  std::string text;
  std::vector<size_t> sizes;
  while (scanner.NextTextAreaToken(text) == syText) sizes.push_back(text.size());
  EXPECT_EQ(sizes, (std::vector<size_t>{100, 100, 50}));
}

// With code page 65001, each reference comes back as the UTF-8 bytes of its character: two bytes
// for the named one and three for the hexadecimal one.
TEST_F(ScannerRaw, TextAreaReferencesUseTheElementsCodePage) {
  base->CodePage = 65001;
  Begin("&eacute;&#x3042;");
  std::string text;
  EXPECT_EQ(scanner.NextTextAreaToken(text), syUnknownTag);
  EXPECT_EQ(text, "\xC3\xA9");
  EXPECT_EQ(scanner.NextTextAreaToken(text), syUnknownTag);
  EXPECT_EQ(text, "\xE3\x81\x82");
}

// Records the name, language and script text that one handler call received.
struct ScriptCall {
  std::string name, language, script;
};

// NextToken stops at the script start tag, and ReadScript hands the content to the handler
// unchanged, with the name and language attribute values. Here that content includes the "<" in
// a<b, the CR LF, a comment and a stray end tag.
TEST_F(ScannerRaw, ScriptContentGoesToTheHandlerAsItIs) {
  std::vector<ScriptCall> calls;
  scanner.ScriptHandler = [&](const std::string& n, const std::string& l, const std::string& s) {
    calls.push_back({n, l, s});
  };
  const std::string text = "<script language=\"js\" name=n>if (a<b) x();\r\n<!-- c --> y</b> </script\n>after";
  Begin(text);
  scanner.NextToken();
  ASSERT_EQ(scanner.CurSymbol, syScript);
  // After the handler returns, reading goes on after the closing ">", even though a line end
  // separates it from "</script".
  scanner.ReadScript();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "n");
  EXPECT_EQ(calls[0].language, "js");
  EXPECT_EQ(calls[0].script, "if (a<b) x();\r\n<!-- c --> y</b> ");
  EXPECT_FALSE(scanner.RawMarkup);
  // Each letter of "after" carries its own byte offset in the source, one apart.
  const auto at = static_cast<int32_t>(text.find("after"));
  EXPECT_EQ(Next(), (Tok{syText, u"after", {at, at + 1, at + 2, at + 3, at + 4}}));
}

// The same text is read twice. Without a handler, the "</script>" inside the comment is skipped
// with it, so reading ends at the last end tag and leaves "c". With a handler, the first
// "</script>" ends the script even inside "<!--", so " -->b" is read as text.
TEST_F(ScannerRaw, ScriptWithoutHandlerIsSkippedWithCommentsRemoved) {
  // Without a handler a comment hides an end tag; with one it does not.
  const std::string text = "<script>a<!-- </script> -->b</script>c";
  Begin(text);
  scanner.NextToken();
  scanner.ReadScript();
  EXPECT_EQ(Next(), (Tok{syText, u"c", {int32_t(text.size() - 1)}}));

  std::string script;
  scanner.ScriptHandler = [&](const std::string&, const std::string&, const std::string& s) { script = s; };
  Begin(text);
  scanner.NextToken();
  scanner.ReadScript();
  EXPECT_EQ(script, "a<!-- ");
  EXPECT_EQ(Next().Text, u" -->b");
}

// "</scripts>" is not an end tag, because the name goes on. After "</script", up to six characters
// are looked at for ">". The "   foo" case has six, so the ">" is left as text. A line end inside
// a broken end tag reaches the script as a blank.
TEST_F(ScannerRaw, ScriptPiecesNearTheEndTag) {
  std::string script;
  scanner.ScriptHandler = [&](const std::string&, const std::string&, const std::string& s) { script = s; };
  struct Case {
    const char* input;
    std::string script;
    std::u16string after;
  } cases[] = {
      {"<script>1</scripts>2</SCRIPT>3", "1</scripts>2", u"3"},
      {"<script>x</script   foo>y", "x", u">y"},  // six characters after the name, none of them >
      {"<script>x</script  >y", "x", u"y"},
      {"<script>a< b</script>", "a< b", u""},
      {"<script>unterminated", "unterminated", u""},
      {"<script>x</scr\nipt>", "x</scr ipt>", u""},
  };
  for (const auto& c : cases) {
    Begin(c.input);
    scanner.NextToken();
    scanner.ReadScript();
    EXPECT_EQ(script, c.script) << c.input;
    Tok t = Next();
    EXPECT_EQ(t.Text, c.after) << c.input;
  }
}

// Without a hook, ReadStyleContent skips to the "<" of the end tag and leaves it current, so the
// next NextToken gives syStyleEnd. An unclosed style runs to the end of the document.
TEST_F(ScannerRaw, StyleContentWithoutAHookIsSkipped) {
  Begin("<style>p { color: red }</p></STYLE>x");
  scanner.NextToken();
  ASSERT_EQ(scanner.CurSymbol, syStyle);
  scanner.ReadStyleContent();
  EXPECT_EQ(scanner.CurChar, '<');
  scanner.NextToken();
  EXPECT_EQ(scanner.CurSymbol, syStyleEnd);
  EXPECT_EQ(Next().Text, u"x");

  Begin("<style>never closed");
  scanner.NextToken();
  scanner.ReadStyleContent();
  EXPECT_EQ(Next().Symbol, syEof);
}

// The hook is called with the start tag's ">" current and reads raw characters itself up to "<".
// Even so, the tab comes back as a blank and the LF as a CR, and the end tag is still left for
// NextToken.
TEST_F(ScannerRaw, StyleContentIsReadByTheHookThroughTheRawReader) {
  std::string sheet;
  scanner.StyleSheetHook = [&](THtmlScanner& s) {
    EXPECT_EQ(s.CurChar, '>');
    for (s.ReadRawChar(); s.CurChar != '<' && s.CurChar != 0; s.ReadRawChar()) sheet.push_back(s.CurChar);
  };
  Begin("<style>b\t{}\n</style>y");
  scanner.NextToken();
  scanner.ReadStyleContent();
  EXPECT_EQ(sheet, "b {}\r");
  EXPECT_EQ(Next().Symbol, syStyleEnd);
  EXPECT_EQ(Next().Text, u"y");
}

// ---- server-side includes

TEST_F(ScannerRaw, IncludeTextIsReadInPlace) {
  // The handler receives the command and its parameters. The text it sets is read in place of the
  // comment, as markup, so "<b>" becomes syB.
  std::string command;
  std::vector<std::string> params;
  scanner.IncludeHandler = [&](const std::string& c, const std::vector<std::string>& p, std::string& text) {
    command = c;
    params = p;
    text = "<b>x</b>";
  };
  // Each parameter is passed as name=value, with quotes dropped and "&amp;" resolved. A bare name
  // like "ok" becomes "ok=".
  const std::string doc = "a<!--#include file=\"f&amp;g\" virtual=/v ok -->c";
  std::vector<Tok> got = ReadAll(doc);
  // last is the offset of the final ">" of "-->". Every character of the include text is placed
  // there, and "c" after it is at last + 1.
  const auto last = static_cast<int32_t>(doc.find("-->") + 2);
  EXPECT_EQ(command, "include");
  EXPECT_EQ(params, (std::vector<std::string>{"file=f&g", "virtual=/v", "ok="}));
  std::vector<Tok> want = {{syText, u"a", {0}},   {syB, u"", {}},   {syText, u"x", {last}},
                           {syBEnd, u"", {}}, {syText, u"c", {last + 1}}};
  EXPECT_EQ(got, want) << Describe(got);
}

// The include is removed like any comment: "b" keeps its source offset, 23.
TEST_F(ScannerRaw, WithoutAHandlerAnIncludeIsAComment) {
  EXPECT_EQ(ReadAll("a<!--#include file=x-->b"), (std::vector<Tok>{{syText, u"ab", {0, 23}}}));
}

// Each answer holds one more include, so the chain nests. That gives 16 handler calls and 16
// brackets on each side of the innermost text.
TEST_F(ScannerRaw, IncludesNestAtMost16Deep) {
  // Text 1 comes from the document, text k from text k - 1; the include
  // comment in text 16 is skipped without asking the handler.
  int calls = 0;
  scanner.IncludeHandler = [&](const std::string&, const std::vector<std::string>&, std::string& text) {
    ++calls;
    text = "[<!--#i-->]";
  };
  std::vector<Tok> got = ReadAll("<!--#i-->");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Text, std::u16string(16, u'[') + std::u16string(16, u']'));
  EXPECT_EQ(calls, 16);
}

// Each document include yields 16 x's, so the two includes need 32 calls in all.
TEST_F(ScannerRaw, AnIncludeAtTheEndOfIncludeTextIsOneLevelDeeper) {
  // The including text is used up when its include is read, yet the new
  // text is still one level deeper: each document include gives at most
  // 16 handler calls.
  int calls = 0;
  scanner.IncludeHandler = [&](const std::string&, const std::vector<std::string>&, std::string& text) {
    ++calls;
    text = "x<!--#inc-->";
  };
  std::vector<Tok> got = ReadAll("a<!--#inc-->b<!--#inc-->c");
  ASSERT_EQ(calls, 32);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Text, u"a" + std::u16string(16, u'x') + u"b" + std::u16string(16, u'x') + u"c");
}

// Each answer is 3 << 20 bytes. Five of them make 15 MiB, which fits in 16 MiB; a sixth would make
// 18 MiB. The handler is still called all seven times, but only 15 MiB of x's are read.
TEST_F(ScannerRaw, IncludeTextIsLimitedInTotalSize) {
  // Includes side by side in the document, each answered with 3 MiB: five
  // fit in the 16 MiB total, the sixth and seventh are dropped.
  const std::string chunk(size_t{3} << 20, 'x');
  int calls = 0;
  scanner.IncludeHandler = [&](const std::string&, const std::vector<std::string>&, std::string& text) {
    ++calls;
    text = chunk;
  };
  std::string doc;
  for (int i = 0; i < 7; ++i) doc += "<!--#i-->";
  Begin(doc + "y");
  size_t xs = 0;
  // Steps with ReadChar only, with no tokenising, until CurChar is 0, counting the x's that reach
  // the reader.
  while (scanner.CurChar != 0) {
    if (scanner.CurChar == 'x') ++xs;
    scanner.ReadChar();
  }
  EXPECT_EQ(calls, 7);
  EXPECT_EQ(xs, size_t{15} << 20);
}

// A NUL inside include text is read as a blank, so "x\0y" followed by "z" gives "x yz" and reading
// goes on to the end.
TEST_F(ScannerRaw, NulBytesInIncludeTextDoNotEndTheDocument) {
  scanner.IncludeHandler = [&](const std::string&, const std::vector<std::string>&, std::string& text) {
    text = std::string("x\0y", 3);
  };
  std::vector<Tok> got = ReadAll("<!--#i-->z");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Text, u"x yz");
}

}  // namespace
