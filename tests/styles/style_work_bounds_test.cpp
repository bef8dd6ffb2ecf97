// The work hostile sheets and documents can cause is bounded: counted
// stores into rules while a sheet is read, counted descendant tests while
// elements are resolved.
#include <gtest/gtest.h>

#include <string>

#include "styles/css_parser.h"
#include "tests/styles/style_fixture.h"

namespace html::testing {
namespace {

constexpr plat::TColor kRed = plat::RGB(255, 0, 0), kBlue = plat::RGB(0, 0, 255);

std::string Repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A group of selectors, comma-separated, then `declarations` copies of `declaration`.
std::string GroupSheet(const std::string& selectors, int declarations, const std::string& declaration) {
  return selectors + "{" + Repeated(declaration, declarations) + "}";
}

class SheetStores : public StyleFixture {
 protected:
  // The stores made for `sheet`.
  int64_t Read(const std::string& sheet) {
    const int64_t before = styles.RuleStores();
    ParseLinkedStyleSheet(styles, sheet, "");
    return styles.RuleStores() - before;
  }
  const TProperties* RuleOf(const std::string& key) { return styles.Find(key); }
};

TEST_F(SheetStores, ARepeatedSelectorIsStoredOnce) {
  // 1024 times "a": each declaration goes to "a" and to "::link", once.
  const std::string group = "a" + Repeated(",a", 1023);
  EXPECT_EQ(Read(GroupSheet(group, 1000, "color:red;")), 2 * 1000);
  ASSERT_NE(RuleOf("a"), nullptr);
  EXPECT_EQ(RuleOf("a")->Values[piColor], Color(kRed));
  EXPECT_EQ(RuleOf("::link")->Values[piColor], Color(kRed));
}

TEST_F(SheetStores, EveryDistinctSelectorStillTakesEveryDeclaration) {
  struct Case {
    std::string sheet;
    int64_t stores;
  } cases[] = {
      {"h1, h2, h1 { color: blue; font-weight: bold }", 2 * 2},
      {"a, b, a { color: blue }", 3},  // a, "::link", b
      {"p q, p q { color: blue }", 2},  // descendant keys are numbered apart
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    EXPECT_EQ(Read(c.sheet), c.stores);
  }
  EXPECT_EQ(RuleOf("h1")->Values[piColor], Color(kBlue));
  EXPECT_EQ(RuleOf("h2")->Values[piColor], Color(kBlue));
  EXPECT_EQ(RuleOf("b")->Values[piColor], Color(kBlue));
  EXPECT_EQ(RuleOf("::link")->Values[piColor], Color(kBlue));
}

TEST_F(SheetStores, ASheetStopsStoringAtItsBudget) {
  // 1024 distinct selectors times 2000 declarations would be 2 048 000 stores.
  std::string group = "p0";
  for (int i = 1; i < 1024; ++i) group += ",p" + std::to_string(i);
  const std::string sheet = GroupSheet(group, 2000, "color:red;") + " q.z { color: blue }";
  EXPECT_EQ(Read(sheet), kMaxSheetStores);
  EXPECT_EQ(RuleOf("q.z"), nullptr);  // read after the budget was spent
  // The next sheet has a budget of its own.
  EXPECT_EQ(Read("q.z { color: blue }"), 1);
  EXPECT_EQ(RuleOf("q.z")->Values[piColor], Color(kBlue));
}

TEST_F(SheetStores, OverlongSelectorsAreDropped) {
  const int count = styles.Count();
  const std::string atLimit(kMaxSelectorLength, 'x'), overLimit(kMaxSelectorLength + 1, 'y');
  const std::string longDescendant = Repeated("div ", 1000) + "b";
  EXPECT_EQ(Read(GroupSheet(overLimit, 1000, "color:red;")), 0);
  EXPECT_EQ(Read(GroupSheet(longDescendant + ", q.w", 10, "color:red;")), 10);
  EXPECT_EQ(Read(GroupSheet(atLimit, 10, "color:red;")), 10);
  EXPECT_EQ(styles.Count(), count + 2);
  EXPECT_EQ(RuleOf(overLimit), nullptr);
  ASSERT_NE(RuleOf(atLimit), nullptr);
  EXPECT_EQ(RuleOf("q.w")->Values[piColor], Color(kRed));
}

TEST_F(SheetStores, ClearResetsTheCounters) {
  Read("h1 { color: red }");
  styles.Clear();
  EXPECT_EQ(styles.RuleStores(), 0);
  EXPECT_EQ(styles.DescendantTests(), 0);
  EXPECT_EQ(styles.DescendantTestLimit(), kMaxDescendantTests);
}

class DescendantTests : public StyleFixture {
 protected:
  // The tests made to resolve one element `tag` under BODY.
  int64_t TestsFor(const std::string& tag) {
    Open("body");
    const int64_t before = styles.DescendantTests();
    Open(tag);
    const int64_t tests = styles.DescendantTests() - before;
    Close();
    Close();
    return tests;
  }
};

TEST_F(DescendantTests, OnlyKeysOfTheElementItselfAreVisited) {
  const int64_t baseB = TestsFor("b"), baseBody = TestsFor("body"), baseBr = TestsFor("br");
  for (int i = 0; i < 100; ++i) {
    Rule(Desc("body", {"x" + std::to_string(i)}), "color", "red");
    Rule(Desc("br", {"x" + std::to_string(i)}), "color", "red");
  }
  // "b" shares a first letter with "body" and "br", not a subject.
  EXPECT_EQ(TestsFor("b"), baseB);
  for (int i = 0; i < 100; ++i) {
    Rule(Desc("b", {"x" + std::to_string(i)}), "color", "red");
    Rule(Desc("b.c", {"x" + std::to_string(i)}), "color", "red");
  }
  // Each "b" key: one visit and one compare with BODY, its only ancestor;
  // "b.c" keys are visited and passed over for their class.
  EXPECT_EQ(TestsFor("b"), baseB + 100 * 2 + 100);
  EXPECT_EQ(TestsFor("body"), baseBody + 100 * 2);  // its own keys only
  EXPECT_EQ(TestsFor("br"), baseBr + 100 * 2);
}

TEST_F(DescendantTests, ManyRulesForManyElementsStayWithinTheBudget) {
  // 16000 rules "x<N> b" and one "body b", then 5000 B elements in BODY.
  for (int i = 0; i < 16000; ++i) Rule(Desc("b", {"x" + std::to_string(i)}), "color", "red");
  Rule(Desc("b", {"body"}), "color", "blue");
  Open("body");
  EXPECT_EQ(Open("b").Values[piColor], Color(kBlue));  // within the budget: applied
  Close();
  constexpr int kElements = 5000;
  for (int e = 0; e < kElements; ++e) {
    Open("b");
    Close();
  }
  EXPECT_NE(Open("b").Values[piColor], Color(kBlue));  // past it: not applied
  Close();
  Close();
  // Each resolve raises the limit by kDescendantTestsPerElement; a scan
  // stops at the limit once past the key it is testing (at most one visit
  // and a compare with each of the two ancestors).
  EXPECT_GE(styles.DescendantTests(), kMaxDescendantTests);
  EXPECT_LE(styles.DescendantTestLimit(), kMaxDescendantTests + (kElements + 4) * kDescendantTestsPerElement);
  EXPECT_LE(styles.DescendantTests(), styles.DescendantTestLimit() + 3);
}

}  // namespace
}  // namespace html::testing
