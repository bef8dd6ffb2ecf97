// What the reader keeps when reading ends early, and the limits that bound
// what a hostile document can make it do: elements a full property stack
// refused, and the linked sheets one document may ask for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "layout/page_breaks.h"
#include "reader/doc_reader.h"
#include "tests/reader/reader_fixture.h"

using namespace html;
using reader_test::Doc;

namespace {

// A letter of its own for each of up to 52 sheets.
char16_t Letter(int i) { return static_cast<char16_t>(i <= 26 ? 'A' + i - 1 : 'a' + i - 27); }

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Enough elements to fill the property stack, whatever the document holds before.
const std::string kFill = Repeat("<span>", kMaxOpenElements + 5);

TEST(ReadEndsEarly, TextBeforeAnOpenCommentIsKept) {
  struct Case {
    const char* html;
    const char* text;  // all text of the document, without blanks
  } cases[] = {
      {"abc<!-- never closed", "abc"},
      {"abc <b>d<!-- never closed", "abcd"},
      {"<p>one</p>two &amp; three<!-- x", "onetwo&three"},
      {"<pre>abc<!-- never closed", "abc"},
      {"<pre>abc<b>def<!-- never closed", "abcdef"},
      {"<pre>line\nabc<!-- never closed", "lineabc"},
  };
  for (const Case& c : cases) {
    Doc doc(c.html);
    std::string text = doc.Text();
    std::erase(text, ' ');  // sections end in a blank
    EXPECT_EQ(text, c.text) << c.html;
  }
}

// An element the full stack refused is ended by its own end tag: an outer
// element of the same name stays open, with its look.
TEST(FullStack, AnEndTagEndsTheRefusedElementNotAnOuterOne) {
  {
    Doc doc("<div style=\"color:#ff0000\">a" + kFill + "<div>b</div>c</div>d");
    ASSERT_NE(doc.FontOf(u'c'), nullptr);
    EXPECT_EQ(doc.FontOf(u'c')->Color & 0xFFFFFF, 0x0000FFu) << "c is still inside the red division";
    EXPECT_NE(doc.FontOf(u'd')->Color & 0xFFFFFF, 0x0000FFu) << "d is outside it";
  }
  {
    Doc doc("<h1>a<div>" + kFill + "<h1>b</h1>c</div>d</h1>e");
    const plat::TFont* a = doc.FontOf(u'a');
    const plat::TFont* d = doc.FontOf(u'd');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Height, a->Height) << "d is still in the outer heading";
    EXPECT_TRUE(d->Style.Bold);
  }
  {
    Doc doc("<b>a" + kFill + "<b>b</b>c</b>d");
    EXPECT_TRUE(doc.FontOf(u'c')->Style.Bold) << "the refused <b> ended, the outer one not";
    EXPECT_FALSE(doc.FontOf(u'd')->Style.Bold);
  }
  {
    // A refused <b> left open in a cell goes with the cell: a later
    // <b> is ended by its own end tag.
    Doc doc("<table><tr><td>" + kFill + "<b>x<td>y</table><b>z</b>w");
    ASSERT_NE(doc.FontOf(u'z'), nullptr);
    EXPECT_TRUE(doc.FontOf(u'z')->Style.Bold);
    EXPECT_FALSE(doc.FontOf(u'w')->Style.Bold) << "the later <b> ended";
  }
}

int CountPages(const TCellBasic& cell) {
  int n = 0;
  for (int i = 0; i < cell.Count(); ++i) {
    const TSectionBase* s = cell.Section(i);
    if (dynamic_cast<const TPage*>(s)) ++n;
    if (auto* b = dynamic_cast<const TBlock*>(s); b && b->Content) n += CountPages(*b->Content);
  }
  return n;
}

// A line break whose element the full stack refused asks for no page
// break of its parent's.
TEST(FullStack, ARefusedBreakTakesNoPageBreakOfItsParent) {
  // The division (or PRE) is the last element the stack takes.
  const std::string below = Repeat("<span>", kMaxOpenElements - 2);
  EXPECT_EQ(CountPages(Doc(below + "<div style=\"page-break-before:always\">a<br>b<br>c</div>").root), 0);
  EXPECT_EQ(CountPages(Doc(below + "<pre style=\"page-break-after:always\">a<br>b</pre>").root), 0);
  // With room on the stack, a break's own style still asks for pages.
  EXPECT_EQ(CountPages(Doc("a<br style=\"page-break-after:always\">b").root), 1);
}

class LinkedSheetBudget : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("sheet_budget_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Sheet(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  std::filesystem::path dir_;
};

// The first kMaxLinkedSheets sheets asked for are read, missing ones
// counted too; those after them are passed by.
TEST_F(LinkedSheetBudget, OnlyTheFirstSheetsAreRead) {
  std::string html;
  html += "<link rel=stylesheet href=\"" + (dir_ / "missing.css").string() + "\">";
  for (int i = 1; i <= kMaxLinkedSheets + 3; ++i)
    html += "<link rel=stylesheet href=\"" +
            Sheet("s" + std::to_string(i) + ".css", ".c" + std::to_string(i) + " { color: #0000ff }") + "\">";
  for (int i = 1; i <= kMaxLinkedSheets + 3; ++i)
    html += "<p class=c" + std::to_string(i) + ">" + static_cast<char>(Letter(i)) + "</p>";
  Doc doc(html);
  // Sheet i is the (i + 1)th asked for.
  for (int i = 1; i <= kMaxLinkedSheets + 3; ++i) {
    const bool read = i + 1 <= kMaxLinkedSheets;
    const plat::TFont* f = doc.FontOf(Letter(i));
    ASSERT_NE(f, nullptr) << i;
    EXPECT_EQ((f->Color & 0xFFFFFF) == 0xFF0000u, read) << "sheet " << i;
  }
}

// Large sheets count with their bytes: after 16 MiB no more are read.
TEST_F(LinkedSheetBudget, TheirBytesAreBounded) {
  const std::string filler(3u << 20, ' ');
  std::string html;
  const int sheets = static_cast<int>(kMaxLinkedSheetTotal / filler.size()) + 2;
  for (int i = 1; i <= sheets; ++i)
    html += "<link rel=stylesheet href=\"" +
            Sheet("big" + std::to_string(i) + ".css", filler + ".c" + std::to_string(i) + " { color: #0000ff }") +
            "\">";
  for (int i = 1; i <= sheets; ++i) html += "<p class=c" + std::to_string(i) + ">" + static_cast<char>('a' + i) + "</p>";
  Doc doc(html);
  for (int i = 1; i <= sheets; ++i) {
    const bool fits = static_cast<size_t>(i) * (filler.size() + 32) <= kMaxLinkedSheetTotal;
    const plat::TFont* f = doc.FontOf(static_cast<char16_t>('a' + i));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ((f->Color & 0xFFFFFF) == 0xFF0000u, fits) << "sheet " << i;
  }
}

}  // namespace
