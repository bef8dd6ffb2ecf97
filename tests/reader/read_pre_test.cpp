// Preformatted text: one section per source line, blanks kept, the tags a
// PRE understands, what ends it, and the look it leaves behind; PRE WRAP;
// plain text documents with their batches and code pages.
#include <gtest/gtest.h>

#include <string>

#include "block_probe.h"
#include "doc_fixture.h"
#include "layout/preformatted.h"
#include "layout/section_list.h"
#include "platform/font.h"
#include "scanner_fixture.h"

namespace reader_test {
namespace {

struct StructureCase {
  const char* html;
  std::string structure;
};

class PreStructure : public ::testing::TestWithParam<StructureCase> {};

TEST_P(PreStructure, Builds) {
  DocRoot doc(GetParam().html);
  EXPECT_EQ(doc.Structure(), "body[" + GetParam().structure + "]") << GetParam().html;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PreStructure,
    ::testing::Values(
        StructureCase{"<pre>a\nb</pre>c", "pre[pre\"a \" pre\"b \"] \"c \""},
        StructureCase{"<pre>a  &amp;  b</pre>", "pre[pre\"a  &  b \"]"},
        // The character reader makes a tab a blank.
        StructureCase{"<pre>a\tb</pre>", "pre[pre\"a b \"]"},
        // Control characters are skipped.
        StructureCase{"<pre>a\x01\x08" "b</pre>", "pre[pre\"ab \"]"},
        // Every line is kept, also an empty one (the line after the tag too).
        StructureCase{"<pre>\na</pre>", "pre[pre\"\" pre\"a \"]"},
        StructureCase{"<pre>a\n\nb</pre>", "pre[pre\"a \" pre\"\" pre\"b \"]"}));

INSTANTIATE_TEST_SUITE_P(
    Tags, PreStructure,
    ::testing::Values(
        // Font elements change the font inside the line; CODE and TT are
        // dropped, as are unknown tags.
        StructureCase{"<pre>a<b>b</b>c</pre>", "pre[pre\"abc \"]"},
        StructureCase{"<pre>a<code>b</code><tt>c</tt>d</pre>", "pre[pre\"abcd \"]"},
        StructureCase{"<pre>a<foo>b</foo>c</pre>", "pre[pre\"abc \"]"},
        // A `<` that starts no tag is text.
        StructureCase{"<pre>a < b</pre>", "pre[pre\"a < b \"]"},
        StructureCase{"<pre>a <\nb</pre>", "pre[pre\"a < \" pre\"b \"]"},
        // BR ends the line without a break character; one CR after it goes.
        StructureCase{"<pre>a<br>\nb</pre>", "pre[pre\"a \" pre\"b \"]"},
        StructureCase{"<pre>a<br><br>b</pre>", "pre[pre\"a \" pre\"\" pre\"b \"]"},
        // Paragraphs inside; an empty line before one goes.
        StructureCase{"<pre>a<p>\nb</p>c</pre>", "pre[pre\"a \" p[pre\"b \"] pre\"c \"]"},
        StructureCase{"<pre><p>x</pre>", "pre[p[pre\"x \"]]"},
        StructureCase{"<pre>a<p>b<p>c</pre>", "pre[pre\"a \" p[pre\"b \"] p[pre\"c \"]]"},
        StructureCase{"<pre>a</p>b</pre>", "pre[pre\"ab \"]"},
        // Forms inside; a form inside a form ends it.
        StructureCase{"<pre>a<form>b</form>c</pre>", "pre[pre\"a \" form[pre\"b \"] pre\"c \"]"},
        StructureCase{"<pre>x<form>a<form>b</pre>y", "pre[pre\"x \" form[pre\"a \"] form[pre\"b \"]] \"y \""},
        StructureCase{"<pre>x<form>a<p>b</form>c</pre>", "pre[pre\"x \" form[pre\"a \" p[pre\"b \"]] pre\"c \"]"},
        // PAGE starts a new line after the page break.
        StructureCase{"<pre>x<page>  y</pre>", "pre[pre\"x \" page pre\"  y \"]"},
        // A style sheet inside is read as one, not shown.
        StructureCase{"<pre>a<style>p{}</style>b</pre>", "pre[pre\"ab \"]"}));

INSTANTIATE_TEST_SUITE_P(
    NoReadAhead, PreStructure,
    ::testing::Values(
        // After an inline element the text goes on character by character:
        // its blanks and line ends stay.
        StructureCase{"<pre>a<img src=i.gif>  b\n c</pre>", "pre[pre\"a\x04  b \" pre\" c \"]"},
        StructureCase{"<pre><font size=5>a  b</font>\n c</pre>", "pre[pre\"a  b \" pre\" c \"]"},
        StructureCase{"<pre>x<select><option>o</select>  y\nz</pre>", "pre[pre\"x  y \" pre\"z \"]"},
        StructureCase{"<pre>x<textarea>t\nu</textarea>  y\nz</pre>", "pre[pre\"x  y \" pre\"z \"]"},
        StructureCase{"<pre>x<script>s</script>  y\nz</pre>", "pre[pre\"x  y \" pre\"z \"]"},
        StructureCase{"<pre>x<a href=u>a  b</a>\n c</pre>", "pre[pre\"xa  b \" pre\" c \"]"},
        StructureCase{"<pre>x<a name=n>  y\nz</pre>", "pre[pre\"x  y \" pre\"z \"]"},
        StructureCase{"<pre>x</a>  y\nz</pre>", "pre[pre\"x  y \" pre\"z \"]"},
        StructureCase{"<pre>x<map name=m><area href=a></map>  y\nz</pre>", "pre[pre\"x  y \" pre\"z \"]"},
        // The third foreign token ends the areas and is handled here.
        StructureCase{"<pre>x<map><i><i><p>y</pre>", "pre[pre\"x \" p[pre\"y \"]]"},
        StructureCase{"<pre>x<object>  y\nz</pre>", "pre[pre\"x  y \" pre\"z \"]"},
        // The token that ends the options without being the SELECT's end
        // is handled as if read here.
        StructureCase{"<pre>x<select><option>o<p>y</pre>", "pre[pre\"x \" p[pre\"y \"]]"}));

INSTANTIATE_TEST_SUITE_P(
    Ends, PreStructure,
    ::testing::Values(
        // A table ends the block and is then read outside it.
        StructureCase{"<pre>a<table>b", "pre[pre\"a \"] \"b \" table[?]"},
        StructureCase{"<pre>a</td>b", "pre[pre\"a \"] \"b \""},
        StructureCase{"<pre>a</th>b", "pre[pre\"a \"] \"b \""},
        StructureCase{"<pre>a", "pre[pre\"a \"]"},
        StructureCase{"<ul><li>a<pre>b</pre>c</ul>", "ul[li[\"a \"] pre[pre\"b \"] \"c \"]"}));

INSTANTIATE_TEST_SUITE_P(
    Wrap, PreStructure,
    ::testing::Values(
        // PRE WRAP: flowing text in the preformatted look, ended by </pre>.
        StructureCase{"<pre wrap>a  b\nc</pre>d", "\"a b cd \""}));

// ---------------------------------------------------------------- the look

struct FontProbe {
  DocRoot doc;
  explicit FontProbe(const char* html) : doc(html) {}
  const html::TMyFont* At(std::initializer_list<int> path, int pos) const {
    return FontAt(TextAt(doc, path), pos);
  }
};

TEST(ReadPre, BoldChangesTheFontInsideTheLine) {
  FontProbe p("<pre>a<b>b</b>c</pre>");
  ASSERT_NE(p.At({0, 0}, 0), nullptr);
  EXPECT_FALSE(p.At({0, 0}, 0)->Style.Bold);
  EXPECT_TRUE(p.At({0, 0}, 1)->Style.Bold);
  EXPECT_FALSE(p.At({0, 0}, 2)->Style.Bold);
}

TEST(ReadPre, CodeKeepsThePreFont) {
  FontProbe p("<pre>a<code>b</code>c</pre>");
  ASSERT_NE(p.At({0, 0}, 0), nullptr);
  EXPECT_EQ(*p.At({0, 0}, 1), *p.At({0, 0}, 0));
}

TEST(ReadPre, FontEndPopsOnlyAFontOpenedInside) {
  // Opened inside: </font> ends it.
  FontProbe inside("<pre><font color=red>a</font>b</pre>");
  ASSERT_NE(inside.At({0, 0}, 0), nullptr);
  EXPECT_NE(inside.At({0, 0}, 0)->Color, inside.At({0, 0}, 1)->Color);
  // Opened outside: the colour goes on inside the block.
  FontProbe outside("<font color=red><pre>a</font>b</pre>");
  ASSERT_NE(outside.At({0, 0}, 0), nullptr);
  EXPECT_EQ(outside.At({0, 0}, 0)->Color, outside.At({0, 0}, 1)->Color);
  FontProbe plain("<pre>a</pre>");
  EXPECT_NE(outside.At({0, 0}, 1)->Color, plain.At({0, 0}, 0)->Color);
}

TEST(ReadPre, LeavesNothingOpenBehind) {
  FontProbe ref("y");
  const html::TMyFont* normal = ref.At({0}, 0);
  ASSERT_NE(normal, nullptr);
  for (const char* html : {"<pre><b>x</pre>y", "<b><pre></b>x</pre>y", "<pre><i><span><big>x</pre>y",
                           "<pre><p>x</pre>y", "<pre><form><p>x</pre>y"}) {
    FontProbe p(html);
    const html::TBlock* pre = BlockAt(p.doc, {0});
    ASSERT_NE(pre, nullptr) << html;
    const html::TMyFont* after = p.At({1}, 0);
    ASSERT_NE(after, nullptr) << html;
    EXPECT_EQ(*after, *normal) << html;
  }
}

TEST(ReadPre, TextInsideUsesThePreFont) {
  FontProbe pre("<pre>x</pre>");
  FontProbe ref("x");
  ASSERT_NE(pre.At({0, 0}, 0), nullptr);
  EXPECT_NE(pre.At({0, 0}, 0)->Name, ref.At({0}, 0)->Name);
  auto* line = dynamic_cast<html::TPreFormated*>(At(pre.doc, {0, 0}));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->Preformatted);
}

TEST(ReadPre, WrapEndsTheLookAtPreEnd) {
  FontProbe p("<pre wrap>ab</pre>cd");
  FontProbe ref("x");
  const html::TSection* s = TextAt(p.doc, {0});
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->Preformatted);
  EXPECT_NE(p.At({0}, 0)->Name, ref.At({0}, 0)->Name);
  EXPECT_EQ(*p.At({0}, 2), *ref.At({0}, 0));
}

// ---------------------------------------------------------------- plain text

TEST(ReadPlainText, LinesOfPreformattedText) {
  struct Case {
    std::string text;
    std::string structure;
  } cases[] = {
      {"ab\ncd", "pre[pre\"ab \" pre\"cd \"]"},
      {"ab\r\ncd\r\n", "pre[pre\"ab \" pre\"cd \" pre\"\"]"},
      {"<b>x</b> &amp;", "pre[pre\"<b>x</b> &amp; \"]"},
      // Bytes 1 to 8 show as "?".
      {std::string("a\x01\x05\x08" "b"), "pre[pre\"a???b \"]"},
      {"  two  blanks ", "pre[pre\"  two  blanks  \"]"},
  };
  for (const Case& c : cases) {
    DocRoot doc;
    doc.ReadPlain(c.text);
    EXPECT_EQ(doc.Structure(), "body[" + c.structure + "]") << c.text;
  }
}

TEST(ReadPlainText, LongLineIsOneSection) {
  // 450 characters without a line end: one section, read in three batches
  // of at most about 200 characters, every character in place.
  std::string line;
  for (int i = 0; i < 450; ++i) line.push_back(static_cast<char>('a' + i % 26));
  DocRoot doc;
  doc.ReadPlain(line);
  EXPECT_EQ(doc.Structure(), "body[pre[pre\"" + line + " \"]]");
  html::TSection* s = TextAt(doc, {0, 0});
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->Length(), 451);
  // Source positions follow the characters across the batches.
  EXPECT_EQ(s->SourceIndexOf(s->StartIndex + 200), 200);
  EXPECT_EQ(s->SourceIndexOf(s->StartIndex + 449), 449);
}

// The UTF-8 mark makes the document UTF-8: each sequence is one character,
// also where the batch of 200 characters ends inside it.
TEST(ReadPlainText, BatchesEndAtCharacterBoundaries) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    std::string character;  // UTF-8
    std::u16string expected;
  } cases[] = {
      {"\xC3\xA9", u"\u00E9"},             // two bytes
      {"\xE2\x82\xAC", u"\u20AC"},         // three bytes
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // four bytes: a surrogate pair
  };
  for (const Case& c : cases) {
    for (size_t before : {198u, 199u, 200u, 201u, 399u, 400u}) {
      DocRoot doc;
      doc.ReadPlain(bom + std::string(before, 'a') + c.character + "b");
      const html::TSection* s = TextAt(doc, {0, 0});
      ASSERT_NE(s, nullptr) << before;
      EXPECT_EQ(s->SectionText, std::u16string(before, u'a') + c.expected + u"b ") << before;
    }
  }
}

TEST(ReadPlainText, ConvertsWithTheCodePage) {
  html::testing::AnyCharsetFonts fonts;
  DocRoot doc;
  // Central European (code page 1250): byte 0xA5 is A with ogonek there.
  doc.root.SetDefaults("Times New Roman", "Courier New", 10, 5, plat::EASTEUROPE_CHARSET, true, false,
                       plat::clWhite, plat::clBlue, plat::clPurple, plat::clBlue, plat::clBlack, 12);
  doc.ReadPlain("x\xA5y");
  const html::TSection* s = TextAt(doc, {0, 0});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->SectionText, u"x\u0104y ");
}

}  // namespace
}  // namespace reader_test
