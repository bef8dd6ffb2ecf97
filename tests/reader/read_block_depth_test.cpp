// Block constructs nested far deeper than the reader opens them: the
// reading ends cleanly, the blocks nest no deeper than kMaxReadNesting, and
// the content of the constructs not opened flows into the innermost open one.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "doc_fixture.h"
#include "layout/block.h"
#include "reader/doc_reader.h"
#include "tests/sanitizer_build.h"

namespace reader_test {
namespace {

// A tenth under the sanitizer: the depth limits act long before either.
constexpr int kDeep = testing_support::kSanitizerBuild ? 10000 : 100000;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The deepest block nesting below a cell, and whether a text section
// holding `text` exists anywhere; walked without recursion.
struct Walk {
  int MaxDepth = 0;
  bool FoundText = false;
};

Walk WalkBlocks(const html::TCellBasic& top, const std::string& text) {
  Walk w;
  std::vector<std::pair<const html::TCellBasic*, int>> work{{&top, 0}};
  while (!work.empty()) {
    auto [cell, depth] = work.back();
    work.pop_back();
    if (depth > w.MaxDepth) w.MaxDepth = depth;
    for (int i = 0; i < cell->Count(); ++i) {
      const html::TSectionBase* s = cell->Section(i);
      if (auto* b = dynamic_cast<const html::TBlock*>(s); b && b->Content)
        work.push_back({b->Content.get(), depth + 1});
      else if (auto* t = dynamic_cast<const html::TSection*>(s); t && SectionText(*t).find(text) != std::string::npos)
        w.FoundText = true;
    }
  }
  return w;
}

struct NestCase {
  const char* name;
  const char* open;  // repeated kDeep times, then the text "deepest"
};

class BlockDepth : public ::testing::TestWithParam<NestCase> {};

TEST_P(BlockDepth, EndsCleanlyWithItsText) {
  DocRoot doc(Repeat(GetParam().open, kDeep) + "deepest");
  html::TBodyBlock* body = doc.Body();
  ASSERT_NE(body, nullptr);
  const Walk w = WalkBlocks(*body->Content, "deepest");
  EXPECT_TRUE(w.FoundText);
  // Every construct counts towards the limit; a PRE's paragraph adds one
  // block that is no construct of its own.
  EXPECT_LE(w.MaxDepth, html::kMaxReadNesting + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, BlockDepth,
    ::testing::Values(NestCase{"ul", "<ul>"}, NestCase{"ol_li", "<ol><li>"}, NestCase{"blockquote", "<blockquote>"},
                      NestCase{"div", "<div>"}, NestCase{"p_h1", "<p>x<h1>y"}, NestCase{"h1_div", "<h1><div>"},
                      NestCase{"h1_p", "<h1><p>"}, NestCase{"dl_dd", "<dl><dd>"}, NestCase{"center", "<center>"},
                      NestCase{"form", "<form>"}, NestCase{"address", "<address>"}, NestCase{"li_div", "<li><div>"},
                      NestCase{"ul_li_pre", "<ul><li><pre>"}, NestCase{"div_pre_p", "<div><pre><p>"},
                      NestCase{"div_blockquote_ul", "<div><blockquote><ul><li>"}),
    [](const ::testing::TestParamInfo<NestCase>& info) { return std::string(info.param.name); });

TEST(BlockDepth, DivisionsOpenExactlyToTheLimit) {
  // Each DIV is one construct: the limit's number of them nest, and the
  // text goes into the innermost.
  DocRoot doc(Repeat("<div>", 1000) + "deepest");
  const Walk w = WalkBlocks(*doc.Body()->Content, "deepest");
  EXPECT_EQ(w.MaxDepth, html::kMaxReadNesting);
  EXPECT_TRUE(w.FoundText);
}

TEST(BlockDepth, ListsOpenExactlyToTheLimit) {
  DocRoot doc(Repeat("<ul>", 1000) + "deepest");
  const Walk w = WalkBlocks(*doc.Body()->Content, "deepest");
  EXPECT_EQ(w.MaxDepth, html::kMaxReadNesting);
  EXPECT_TRUE(w.FoundText);
}

TEST(BlockDepth, ClosedConstructsOpenAgain) {
  // Deep nesting that closes again leaves the count where it was: a second
  // run nests as deep as the first.
  const std::string run = Repeat("<div>", 400) + "x" + Repeat("</div>", 400);
  DocRoot doc(run + run);
  html::TCellBasic& content = *doc.Body()->Content;
  ASSERT_GE(content.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    auto* b = dynamic_cast<html::TBlock*>(content.Section(i));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(WalkBlocks(*b->Content, "x").MaxDepth + 1, html::kMaxReadNesting) << i;
  }
}

}  // namespace
}  // namespace reader_test
