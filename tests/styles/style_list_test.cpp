/*
 * Tests TStyleList, a list of rule sets kept sorted by selector key without regard to case. Rules
 * are added through AddNumbered, which stamps each rule's creation number into z-index so the
 * order of duplicates can be read back, and Keys reads the keys in index order. The tests cover
 * lookup, descendant-key parsing and Clear. They also cover StoreRuleDeclaration: how it creates a
 * rule, how it handles bad values, how link colours pass between "a", ":link" and the default
 * sheet's "::" rules, and how hover rules call back through the constructor's callback. CopyRuleAs
 * is checked last.
 */
#include "styles/style_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "styles/default_sheet.h"

using namespace html;

namespace {

// Walks indices 0 to Count()-1, so the returned vector shows the stored sorted order directly.
std::vector<std::string> Keys(const TStyleList& list) {
  std::vector<std::string> keys;
  for (int i = 0; i < list.Count(); ++i) keys.push_back(list.Key(i));
  return keys;
}

// Each rule remembers its order of creation in "z-index".
TProperties& AddNumbered(TStyleList& list, const char* key, int n) {
  // A rule set leaves every undeclared value empty, so z-index holds only the number written here.
  auto rule = std::make_unique<TProperties>(TPropSetKind::Rule);
  rule->Values[piZIndex] = int32_t{n};
  return list.Add(key, std::move(rule));
}

}  // namespace

TEST(TStyleList, SortedIgnoringCaseWithDuplicatesFirst) {
  TStyleList list;
  AddNumbered(list, "p", 1);
  AddNumbered(list, "b", 2);
  AddNumbered(list, "P", 3);
  AddNumbered(list, "a.x", 4);
  AddNumbered(list, "p", 5);
  // Case is ignored in sorting, so "p", "P" and "p" form one run after "b". Within that run the
  // newest add comes first: the adds p(1), P(3), p(5) are stored as 5, 3, 1.
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"a.x", "b", "p", "P", "p"}));
  // A new duplicate goes before the rules already under its key.
  EXPECT_EQ(list.Rule(2).Values[piZIndex], PropValue(int32_t{5}));
  EXPECT_EQ(list.Rule(3).Values[piZIndex], PropValue(int32_t{3}));
  EXPECT_EQ(list.Rule(4).Values[piZIndex], PropValue(int32_t{1}));
  // The lookup returns 2, the first index of the run, although the key stored there is written
  // "p".
  EXPECT_EQ(list.IndexOf("P"), 2);
  EXPECT_EQ(list.IndexOf("q"), -1);
  // LowerBound gives the insert position for "c": after "a.x" and "b", before the "p" run.
  EXPECT_EQ(list.LowerBound("c"), 2);
  EXPECT_EQ(list.Rule(0).TagName, "a.x");  // a rule is named by its key
}

// Keys are found ignoring case whichever way they were written, also when
// added after earlier lookups missed; Clear forgets them.
TEST(TStyleList, LookupsIgnoreCaseAndFollowAdditions) {
  TStyleList list;
  // Tests a miss before anything is added, because a lookup that missed must not stop later
  // additions from being found.
  EXPECT_EQ(list.IndexOf("td.Amount"), -1);
  AddNumbered(list, "TD.amount", 1);
  EXPECT_EQ(list.IndexOf("td.Amount"), 0);
  // A longer key that starts with a stored key does not match it.
  EXPECT_EQ(list.IndexOf("td.amounts"), -1);
  AddNumbered(list, "Tr.Total TD", 2);
  AddNumbered(list, ".Note b", 3);
  // Descendant subjects begin with these leads; "td" leads only a plain rule.
  const struct {
    const char* lead;
    bool found;
  } cases[] = {{"tr", true}, {"TR", true}, {".note", true}, {".NOTE", true}, {"td", false}, {"b", false}};
  // Each lead is tried in both cases, showing that the lead test ignores case.
  for (const auto& c : cases) EXPECT_EQ(list.MayHaveDescendantLead(c.lead), c.found) << c.lead;
  // A lead with a mark inside is never answered from the bits.
  EXPECT_TRUE(list.MayHaveDescendantLead("td.x"));
  // Clear also empties whatever MayHaveDescendantLead consults, so "tr" is no longer reported.
  list.Clear();
  EXPECT_EQ(list.IndexOf("td.amount"), -1);
  EXPECT_FALSE(list.MayHaveDescendantLead("tr"));
}

TEST(TStyleList, ClearFreesRulesAndRestartsTheSerial) {
  TStyleList list;
  // The serial starts at 10, and each call returns it as decimal text and then advances it by one.
  EXPECT_EQ(list.NextSerialText(), "10");
  EXPECT_EQ(list.NextSerialText(), "11");
  AddNumbered(list, "p", 1);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // The two serials taken above are forgotten: the serial is back at 10.
  EXPECT_EQ(list.DescendantSerial, 10);
  EXPECT_EQ(list.DefaultRule(), nullptr);
}

TEST(TStyleList, DescendantKeysAreParsedWhenAdded) {
  TStyleList list;
  // Trailing spaces, "ul>" and "#top" all go through the parser here. The subject is the first
  // written component, "a.k:link", which is 8 characters long.
  AddNumbered(list, "a.k:link 312li.b.a.b ul> #top ", 1);
  AddNumbered(list, "p", 2);
  // "p " sorts after "p" because it is longer, and it has no descendant key because it has only
  // one component.
  AddNumbered(list, "p ", 3);  // one component only
  ASSERT_EQ(Keys(list), (std::vector<std::string>{"a.k:link 312li.b.a.b ul> #top ", "p", "p "}));
  EXPECT_EQ(list.Descendant(1), nullptr);
  EXPECT_EQ(list.Descendant(2), nullptr);
  const TDescendantKey* key = list.Descendant(0);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->count, 3);
  EXPECT_EQ(key->serial, 12);
  EXPECT_EQ(key->subjectLength, 8u);
  ASSERT_EQ(key->components.size(), 4u);
  const TKeyComponent& subject = key->components[0];
  EXPECT_EQ(subject.name, "a");
  EXPECT_EQ(subject.classes, "k");
  EXPECT_EQ(subject.pseudo, "link");
  EXPECT_FALSE(subject.directParent);
  EXPECT_EQ(key->components[1].name, "li");
  EXPECT_EQ(key->components[1].classes, "b.a.b");
  // classes keeps the classes as written, while classList holds them sorted with duplicates
  // removed: "b.a.b" gives a and b.
  EXPECT_EQ(key->components[1].classList, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(key->components[1].directParent);  // "ul>" is its direct parent
  EXPECT_EQ(key->components[2].name, "ul");
  EXPECT_EQ(key->components[3].id, "top");
}

TEST(StoreRuleDeclaration, CreatesOnceAndOverwrites) {
  TStyleList list;
  // The second store on "color" overwrites the first. The unknown property for "h2" creates no
  // rule, so the count stays 1.
  list.StoreRuleDeclaration("h1", "color", "red");
  list.StoreRuleDeclaration("h1", "color", "blue");
  list.StoreRuleDeclaration("h1", "font-size", "2em");
  list.StoreRuleDeclaration("h2", "no-such-property", "1");
  ASSERT_EQ(list.Count(), 1);
  // The colour name is stored as its number, 0xFF0000, while font-size is kept as the text "2em".
  EXPECT_EQ(list.Rule(0).Values[piColor], PropValue(int32_t{0xFF0000}));
  EXPECT_EQ(list.Rule(0).Values[piFontSize], PropValue("2em"));
  // Rule sets leave undeclared values empty, z-index included.
  EXPECT_EQ(list.Rule(0).Values[piZIndex], PropValue());

  list.StoreRuleDeclaration("p", "color", "nonsense");  // not a colour: nothing, unlike STYLE
  // The rule for "p" is created even though its first value was rejected.
  ASSERT_NE(list.Find("p"), nullptr);
  EXPECT_EQ(list.Find("p")->Values[piColor], PropValue());
  list.StoreRuleDeclaration("p", "background-color", "nonsense");
  // A bad background colour is stored as NoColor, not left empty as a bad "color" is.
  EXPECT_EQ(list.Find("p")->Values[piBackgroundColor], PropValue(int32_t{NoColor}));
  list.StoreRuleDeclaration("p", "visibility", "collapse");
  // "collapse" is not accepted for visibility, so the value stays empty.
  EXPECT_EQ(list.Find("p")->Values[piVisibility], PropValue());
}

TEST(StoreRuleDeclaration, DocumentLinkColoursReachTheLinkStates) {
  TStyleList list;
  // The default sheet provides "::link", "::visited" and "::hover", so the Find calls in color
  // never return null.
  list.BuildDefaultSheet({});
  auto color = [&](const char* key) { return list.Find(key)->Values[piColor]; };

  list.StoreRuleDeclaration("a", "color", "red");  // also reaches "::link"
  EXPECT_EQ(color("::link"), PropValue(int32_t{0x0000FF}));
  EXPECT_EQ(color("a"), PropValue(int32_t{0x0000FF}));
  EXPECT_EQ(color("::visited"), PropValue(int32_t{plat::clPurple}));

  list.StoreRuleDeclaration(":link", "color", "green");
  EXPECT_EQ(color("::hover"), PropValue(int32_t{0x008000}));
  EXPECT_EQ(color("::visited"), PropValue(int32_t{0x008000}));
  EXPECT_EQ(color("::link"), PropValue(int32_t{0x0000FF}));

  list.StoreRuleDeclaration(":visited", "color", "gray");
  EXPECT_EQ(color("::hover"), PropValue(int32_t{0x808080}));
  EXPECT_EQ(color("::visited"), PropValue(int32_t{0x008000}));

  list.StoreRuleDeclaration("a", "text-decoration", "none");
  // Declarations on "a" other than colour are copied to "::link" as well.
  EXPECT_EQ(list.Find("::link")->Values[piTextDecoration], PropValue("none"));

  // SetPseudoLinkColor writes the colour straight into an existing "::" rule.
  list.SetPseudoLinkColor("visited", 0x010203);
  EXPECT_EQ(color("::visited"), PropValue(int32_t{0x010203}));
  list.SetPseudoLinkColor("active", 0x010203);  // no such rule: nothing
  EXPECT_EQ(list.Find("::active"), nullptr);
}

TEST(StoreRuleDeclaration, HoverRulesTellTheDocument) {
  int told = 0;
  // The callback passed to the constructor is called once for each stored declaration whose key
  // has a hover pseudo-class.
  TStyleList list([&] { ++told; });
  list.StoreRuleDeclaration("a", "color", "red");
  EXPECT_EQ(told, 0);
  list.StoreRuleDeclaration("a:hover", "color", "red");
  list.StoreRuleDeclaration("a.x:hover", "font-weight", "bold");
  list.StoreRuleDeclaration("a:hover", "no-such-property", "x");  // dropped before anything
  // The callback ran for both the plain and the class-qualified hover key. The unknown property is
  // rejected before the callback is reached.
  EXPECT_EQ(told, 2);
}

TEST(CopyRuleAs, CopiesValuesUnderANewKey) {
  TStyleList list;
  list.StoreRuleDeclaration("b", "font-weight", "bold");
  // Returns the new rule, which is stored under "strong" and named by that key.
  TProperties& copy = list.CopyRuleAs("strong", *list.Find("b"));
  EXPECT_EQ(copy.Values[piFontWeight], PropValue("bold"));
  EXPECT_EQ(copy.TagName, "strong");
  // The values were copied, not shared, so changing "b" leaves the copy as it was.
  list.Find("b")->Values[piFontWeight] = "normal";
  EXPECT_EQ(copy.Values[piFontWeight], PropValue("bold"));
}
