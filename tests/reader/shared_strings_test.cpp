// A long link address, target, attribute text or title given once in a
// document is held once: every run, section and block made below it
// shares the one buffer, so a small hostile document cannot multiply it
// by the number of its runs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "layout/block.h"
#include "layout/preformatted.h"
#include "layout/text_section.h"
#include "styles/properties.h"
#include "tests/reader/doc_fixture.h"
#include "tests/reader/reader_fixture.h"

using namespace html;
using reader_test::DocRoot;

namespace {

constexpr int kRuns = 2000;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string LongText(char c, size_t size = 100 * 1024) { return std::string(size, c); }

// The run of every `c` in the document, in document order.
std::vector<TFontObj*> RunsOf(const DocRoot& doc, char16_t c) {
  std::vector<TFontObj*> runs;
  for (TSection* s : reader_test::TextSections(doc.root))
    for (size_t i = 0; i < s->SectionText.size(); ++i)
      if (s->SectionText[i] == c) {
        int index = 0;
        runs.push_back(s->Fonts.RunAt(static_cast<int>(i), index));
      }
  return runs;
}

size_t DistinctCount(const std::vector<TFontObj*>& runs) {
  return std::set<TFontObj*>(runs.begin(), runs.end()).size();
}

// Every block below `cell`, in document order.
void CollectBlocks(const TCellBasic& cell, std::vector<TBlock*>& out) {
  for (int i = 0; i < cell.Count(); ++i)
    if (auto* block = dynamic_cast<TBlock*>(cell.Section(i))) {
      out.push_back(block);
      if (block->Content) CollectBlocks(*block->Content, out);
    }
}

}  // namespace

TEST(SharedStrings, LinkRunsShareAddressTargetAndAttributes) {
  const std::string url = LongText('u');
  const std::string target = LongText('t');
  DocRoot doc("<a href=\"" + url + "\" target=\"" + target + "\">" + Repeat("<b>x</b>", kRuns) + "</a>");
  const std::vector<TFontObj*> runs = RunsOf(doc, u'x');
  ASSERT_EQ(runs.size(), static_cast<size_t>(kRuns));
  ASSERT_EQ(DistinctCount(runs), static_cast<size_t>(kRuns));  // a font switch before each x
  const TUrlTarget& first = runs.front()->Link;
  ASSERT_EQ(first.Url, url);
  ASSERT_EQ(first.Target, target);
  ASSERT_EQ(first.AttrText, "HREF=" + url + "\r\nTARGET=" + target);
  int unshared = 0;
  for (const TFontObj* run : runs) {
    const TUrlTarget& link = run->Link;
    if (link.Url.data() != first.Url.data() || link.Target.data() != first.Target.data() ||
        link.AttrText.data() != first.AttrText.data())
      ++unshared;
  }
  EXPECT_EQ(unshared, 0);
  // The link runs the root keeps are the same runs.
  ASSERT_FALSE(doc.root.LinkRuns.empty());
  EXPECT_EQ(doc.root.LinkRuns.back()->Link.Url.data(), first.Url.data());

  // A copy for another root shares them too.
  const std::unique_ptr<TFontObj> clone = TFontObj::CreateClone(runs.back()->Section, *runs.back());
  EXPECT_EQ(clone->Link.Url.data(), first.Url.data());
  EXPECT_EQ(clone->Link.AttrText.data(), first.AttrText.data());
}

TEST(SharedStrings, PreformattedLinesShareTheLink) {
  const std::string url = LongText('u');
  DocRoot doc("<pre><a href=\"" + url + "\">" + Repeat("x\n", kRuns) + "</a></pre>");
  const std::vector<TFontObj*> runs = RunsOf(doc, u'x');
  ASSERT_EQ(runs.size(), static_cast<size_t>(kRuns));
  std::set<const TSection*> lines;
  for (const TFontObj* run : runs) lines.insert(run->Section);
  ASSERT_EQ(lines.size(), static_cast<size_t>(kRuns));  // a section per line
  ASSERT_EQ(runs.front()->Link.Url, url);
  int unshared = 0;
  for (const TFontObj* run : runs)
    if (run->Link.Url.data() != runs.front()->Link.Url.data()) ++unshared;
  EXPECT_EQ(unshared, 0);
}

TEST(SharedStrings, RunsShareTheElementTitle) {
  const std::string title = LongText('i');
  DocRoot doc("<span title=\"" + title + "\">" + Repeat("<b>x</b>", kRuns) + "</span>");
  const std::vector<TFontObj*> runs = RunsOf(doc, u'x');
  ASSERT_EQ(DistinctCount(runs), static_cast<size_t>(kRuns));
  ASSERT_EQ(runs.front()->RunTitle, title);
  int unshared = 0;
  for (const TFontObj* run : runs)
    if (run->RunTitle.data() != runs.front()->RunTitle.data()) ++unshared;
  EXPECT_EQ(unshared, 0);
}

TEST(SharedStrings, InheritedTitleSharedThroughManyElements) {
  // The text after twenty thousand elements opened and closed inside the
  // span still has the span's title, from the same buffer as the first.
  const std::string title = LongText('m', 1024 * 1024);
  DocRoot doc("<span title=\"" + title + "\">a" + Repeat("<b></b>", kRuns) + "<i>z</i></span>");
  const TFontObj* a = RunsOf(doc, u'a').at(0);
  const TFontObj* z = RunsOf(doc, u'z').at(0);
  ASSERT_NE(a, z);
  ASSERT_EQ(a->RunTitle, title);
  EXPECT_EQ(z->RunTitle.data(), a->RunTitle.data());
}

TEST(SharedStrings, DerivedPropertiesShareTheTitle) {
  const std::string title = LongText('p');
  TProperties parent;
  parent.Title = title;
  TProperties child;
  child.DeriveFrom(parent, "b");
  EXPECT_EQ(child.Title, title);
  EXPECT_TRUE(child.Title.SharesBufferWith(parent.Title));
}

TEST(SharedStrings, BlocksShareTheElementTitle) {
  const std::string title = LongText('d');
  DocRoot doc("<div title=\"" + title + "\">" + Repeat("<p>x</p>", kRuns) + "</div>");
  std::vector<TBlock*> blocks;
  CollectBlocks(doc.root, blocks);
  std::vector<TBlock*> paragraphs;
  const TBlock* div = nullptr;
  for (TBlock* b : blocks) {
    if (b->TagClassText.rfind("p.", 0) == 0) paragraphs.push_back(b);
    if (b->TagClassText.rfind("div.", 0) == 0) div = b;
  }
  ASSERT_TRUE(div);
  ASSERT_EQ(paragraphs.size(), static_cast<size_t>(kRuns));
  ASSERT_EQ(div->Title, title);
  int unshared = 0;
  for (const TBlock* p : paragraphs)
    if (p->Title.data() != div->Title.data()) ++unshared;
  EXPECT_EQ(unshared, 0);
}
