// Hostile nesting: a hundred thousand start tags of one kind (ten thousand
// for the rarer kinds), then text, as many end tags, more text. Reading ends
// cleanly, blocks nest no deeper than the reader's limit, the text after the
// end tags has the document's own look again, and a normal document read
// afterwards is built as usual.
#include <gtest/gtest.h>

#include <string>

#include "layout/text_section.h"
#include "reader/doc_reader.h"
#include "tests/reader/reader_fixture.h"
#include "tests/sanitizer_build.h"

using namespace html;
using reader_test::Doc;

namespace {

// A tenth under the sanitizer: the depth limits act long before either.
constexpr int kDepth = testing_support::kSanitizerBuild ? 10000 : 100000;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct TNestingCase {
  const char* open;
  const char* close;
};

// Reads `depth` start tags, "x", as many end tags and "y": reading ends
// cleanly, blocks nest no deeper than the limit, and "y" has the document's
// own look again (except after BASEFONT, which sets the size for the rest
// of the document).
void ReadNested(const TNestingCase& c, int depth) {
  SCOPED_TRACE(c.open);
  Doc doc(Repeat(c.open, depth) + "x" + Repeat(c.close, depth) + "y");
  EXPECT_LE(reader_test::NestedBlockDepth(doc.root), kMaxReadNesting + 1);
  EXPECT_NE(doc.Text().find('y'), std::string::npos);
  if (*c.close) {
    const html::TFontObj* y = doc.RunOf(u'y');
    ASSERT_TRUE(y);
    EXPECT_EQ(y->RunFont->Style, plat::TFontStyles{});
    EXPECT_EQ(y->RunFont->Size(), 12);
    EXPECT_EQ(y->Link.Url, "");
  }
}

}  // namespace

TEST(DocNesting, HundredThousandOpenElements) {
  const TNestingCase cases[] = {
      {"<div>", "</div>"},           {"<b>", "</b>"},       {"<font size=+1 color=red>", "</font>"},
      {"<a href=x>", "</a>"},        {"<span>", "</span>"}, {"<ul><li>", "</li></ul>"},
      {"<blockquote>", "</blockquote>"}, {"<center>", "</center>"},
  };
  for (const auto& c : cases) ReadNested(c, kDepth);
  // The process keeps nothing of them: an ordinary document reads as usual.
  Doc normal("<b>a</b> <i>b</i><page>c");
  EXPECT_EQ(normal.Structure(), "body[\"a b \" page \"c \"]");
  EXPECT_TRUE(normal.FontOf(u'a')->Style.Bold);
  EXPECT_FALSE(normal.FontOf(u'c')->Style.Bold);
}

// Every other kind, ten thousand deep: still far past every limit.
TEST(DocNesting, TenThousandOpenElementsOfEveryOtherKind) {
  const TNestingCase cases[] = {
      {"<basefont size=7>", ""},
      {"<a name=n>", "</a>"},
      {"<sub>", "</sub>"},
      {"<ol>", "</ol>"},
      {"<li>", ""},
      {"<dl><dt>", "</dl>"},
      {"<address>", "</address>"},
      {"<form>", "</form>"},
      {"<p>", "</p>"},
      {"<h1>", "</h1>"},
      {"<pre>", "</pre>"},
      {"<pre wrap>", "</pre>"},
      {"<select>", "</select>"},
      {"<map>", "</map>"},
      {"<table><tr><td>", "</td></tr></table>"},
  };
  for (const auto& c : cases) ReadNested(c, kDepth / 10);
}

// Open elements beyond the stack's limit look like their parent; their end
// tags find the elements that were pushed.
TEST(DocNesting, ElementsBeyondTheStackLimit) {
  Doc doc(Repeat("<i>", kMaxOpenElements) + "<b>x</b>y" + Repeat("</i>", kMaxOpenElements) + "z");
  EXPECT_TRUE(doc.FontOf(u'x')->Style.Italic);
  EXPECT_FALSE(doc.FontOf(u'x')->Style.Bold);  // not pushed: the stack was full
  EXPECT_TRUE(doc.FontOf(u'y')->Style.Italic);
  EXPECT_FALSE(doc.FontOf(u'z')->Style.Italic);

  // A BODY that finds the stack full cannot open its element: it changes nothing.
  Doc full(Repeat("<b>", kMaxOpenElements) + "<body bgcolor=#0000ff>x");
  EXPECT_EQ(full.root.Background, plat::clWhite);
  EXPECT_EQ(full.Text(), "x ");
}
