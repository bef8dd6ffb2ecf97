#pragma once
// The style sheet of one document: rules under selector keys, sorted
// ignoring case, duplicate keys accepted (a new duplicate goes before the
// rules already under that key). The list owns its rules and frees them in
// index order.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "styles/descendant_key.h"
#include "styles/properties.h"

namespace html {

struct TDefaultSheetSettings;

// StoreRuleDeclaration creates no rule beyond this many in the list, so a
// hostile sheet cannot grow it without bound; existing rules still take
// declarations.
constexpr int kMaxStyleRules = 16384;
// Selector matching applies no more descendant rules once the tests made
// for the list (keys visited plus open elements compared) reach this many
// plus kDescendantTestsPerElement for each element resolved: a document
// cannot make every element pay for every descendant rule, while a large
// ordinary document keeps its descendant rules to the end.
constexpr int64_t kMaxDescendantTests = 2'000'000;
constexpr int64_t kDescendantTestsPerElement = 1000;

class TStyleList {
 public:
  // `onHoverRule` is called when a rule for ":hover" is stored, so that
  // the document knows to use hover fonts.
  explicit TStyleList(std::function<void()> onHoverRule = {});
  ~TStyleList();
  TStyleList(const TStyleList&) = delete;
  TStyleList& operator=(const TStyleList&) = delete;

  // Frees every rule; DescendantSerial restarts at 10.
  void Clear();

  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& Key(int i) const { return items_.at(static_cast<size_t>(i))->key; }
  const TProperties& Rule(int i) const { return *items_.at(static_cast<size_t>(i))->rule; }
  TProperties& Rule(int i) { return *items_.at(static_cast<size_t>(i))->rule; }
  // The parsed form of a descendant key, parsed when the rule was added;
  // nullptr for any other key.
  const TDescendantKey* Descendant(int i) const { return items_.at(static_cast<size_t>(i))->descendant.get(); }
  // The first rule whose key equals `key` ignoring case, or -1.
  int IndexOf(std::string_view key) const;
  // False when no descendant rule's subject begins with `lead` (a tag,
  // ".class", ":pseudo" or "#id") followed by a blank, "#", "." or ":";
  // true may also mean "look".
  bool MayHaveDescendantLead(std::string_view lead) const;
  // The first position whose key is not less than `key` (ignoring case).
  int LowerBound(std::string_view key) const;
  TProperties* Find(std::string_view key);
  // Adds a rule; its TagName becomes the key.
  TProperties& Add(std::string_view key, std::unique_ptr<TProperties> rule);

  // A selector key of the rule being read, with what its declarations
  // need worked out once: the rule is looked up at the first declaration and
  // kept, so that each further declaration costs no search. Valid while no
  // rule is removed from the list.
  class TRuleTarget {
   public:
    explicit TRuleTarget(std::string key);
    const std::string& Key() const { return key_; }

   private:
    friend class TStyleList;
    std::string key_;
    TProperties* rule_ = nullptr;
    TProperties* linkRule_ = nullptr;  // "::link", which an "a" rule also reaches
    bool hover_, anchor_, link_, visited_;
  };

  // One declaration of a style sheet rule, creating the rule when the key
  // is new (unless kMaxStyleRules are there).
  void StoreRuleDeclaration(std::string_view key, std::string_view propertyName, std::string_view valueText);
  void StoreRuleDeclaration(TRuleTarget& target, int propertyIndex, std::string_view valueText);
  // A new rule under `key` holding a copy of the values of `rule`.
  TProperties& CopyRuleAs(std::string_view key, const TProperties& rule);
  // Sets "color" of the rule "::" + stateName when it exists.
  void SetPseudoLinkColor(std::string_view stateName, plat::TColor color);
  // The next descendant rule number, as decimal text.
  std::string NextSerialText();
  // Clears the list and adds the built-in sheet (default_sheet.cpp).
  void BuildDefaultSheet(const TDefaultSheetSettings& settings);

  // The "default" rule of the last sheet built (nullptr before).
  const TProperties* DefaultRule() const { return defaultRule_; }

  int32_t DescendantSerial = 10;

  // Work counters, which the parser and selector matching bound. RuleStores
  // counts every store into a rule ("a" counts twice, for "::link");
  // DescendantTests counts the descendant keys visited and the open
  // elements compared with their components. Clear resets both.
  int64_t RuleStores() const { return ruleStores_; }
  int64_t DescendantTests() const { return descendantTests_; }
  int64_t DescendantTestLimit() const { return descendantLimit_; }
  // Raises the limit by kDescendantTestsPerElement, for one more element.
  void AllowDescendantTests() const { descendantLimit_ += kDescendantTestsPerElement; }
  bool DescendantBudgetLeft() const { return descendantTests_ < descendantLimit_; }
  void CountDescendantTests(int64_t tests) const { descendantTests_ += tests; }

 private:
  struct TEntry {
    std::string key;
    std::unique_ptr<TProperties> rule;
    std::unique_ptr<const TDescendantKey> descendant;
  };
  // Entries by pointer: a rule added amid many moves only pointers.
  std::vector<std::unique_ptr<TEntry>> items_;
  // Bits of the case-folded hashes of every key and of the leads of the
  // descendant keys: most lookups of an element's keys miss, and these
  // answer a miss without searching the list.
  static constexpr size_t kFilterWords = 64;
  std::array<uint64_t, kFilterWords> keyBits_{};
  std::array<uint64_t, kFilterWords> leadBits_{};
  std::function<void()> onHoverRule_;
  const TProperties* defaultRule_ = nullptr;
  int64_t ruleStores_ = 0;
  // Matching works on a const list; the count is bookkeeping, not content.
  mutable int64_t descendantTests_ = 0;
  mutable int64_t descendantLimit_ = kMaxDescendantTests;

  // The rule under `key`, kept in `cached` once found or created.
  TProperties* RuleFor(std::string_view key, TProperties*& cached);
};

}  // namespace html
