/*
 * Keeps a document's style rules in a vector sorted by case-insensitive key, with two hashed bit
 * filters beside it so that most failed lookups skip the binary search. Add keeps that order and
 * marks the filters; IndexOf, Find and MayHaveDescendantLead check a filter first.
 * StoreRuleDeclaration uses a TRuleTarget to find or create its rule once per selector, and sends
 * colour and anchor declarations on to the "::" link-state rules. Clear frees the rules and resets
 * the filters and the work counters.
 */
#include "styles/style_list.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "styles/colors.h"
#include "support/text_util.h"

namespace html {

namespace {

// Only ASCII "A" to "Z" are folded, so keys that SameText may treat as equal in other scripts
// could hash apart. The final shift folds high bits into the low ones, which the modulo in SetBit
// and HasBit keeps.
uint64_t FoldedHash(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    h *= 1099511628211ull;
  }
  return h ^ (h >> 29);
}

template <size_t N>
void SetBit(std::array<uint64_t, N>& bits, uint64_t hash) {
  // With kFilterWords 64 this is bit hash % 4096; for example bit 130 is word 2, bit 2.
  const uint64_t bit = hash % (N * 64);
  bits[bit / 64] |= uint64_t{1} << (bit % 64);
}

template <size_t N>
bool HasBit(const std::array<uint64_t, N>& bits, uint64_t hash) {
  // False proves no key with this hash was added; true may be another key sharing the bit.
  const uint64_t bit = hash % (N * 64);
  return (bits[bit / 64] >> (bit % 64)) & 1;
}

// The subject's first simple part: up to the first blank, "#", "." or ":"
// after its first character.
std::string_view LeadOf(std::string_view key) {
  // The search starts at 1 so that a leading mark stays in the lead: "ul.menu li" gives "ul",
  // ".menu li" gives ".menu".
  const size_t end = key.find_first_of(" #.:", 1);
  return end == std::string_view::npos ? key : key.substr(0, end);
}

}  // namespace

TStyleList::TStyleList(std::function<void()> onHoverRule) : onHoverRule_(std::move(onHoverRule)) {}

TStyleList::~TStyleList() { Clear(); }

void TStyleList::Clear() {
  defaultRule_ = nullptr;
  // Each rule is freed in index order before the entries themselves are dropped.
  for (auto& e : items_) e->rule.reset();
  items_.clear();
  keyBits_.fill(0);
  leadBits_.fill(0);
  DescendantSerial = 10;
  ruleStores_ = 0;
  descendantTests_ = 0;
  descendantLimit_ = kMaxDescendantTests;
}

int TStyleList::LowerBound(std::string_view key) const {
  auto before = [](const std::unique_ptr<TEntry>& e, std::string_view k) { return CompareText(e->key, k) < 0; };
  // This depends on items_ staying sorted by CompareText, which Add keeps by inserting at this
  // same position.
  auto it = std::lower_bound(items_.begin(), items_.end(), key, before);
  return static_cast<int>(it - items_.begin());
}

int TStyleList::IndexOf(std::string_view key) const {
  if (!HasBit(keyBits_, FoldedHash(key))) return -1;
  // Keys equal ignoring case sort together, and the lower bound lands on the first of them.
  int i = LowerBound(key);
  return i < Count() && SameText(Key(i), key) ? i : -1;
}

bool TStyleList::MayHaveDescendantLead(std::string_view lead) const {
  // A lead with a mark inside it is not one the bits were made from.
  if (lead.find_first_of(" #.:", 1) != std::string_view::npos) return true;
  // Only descendant keys set lead bits, so a plain rule never makes this true.
  return HasBit(leadBits_, FoldedHash(lead));
}

TProperties* TStyleList::Find(std::string_view key) {
  int i = IndexOf(key);
  return i < 0 ? nullptr : &Rule(i);
}

TProperties& TStyleList::Add(std::string_view key, std::unique_ptr<TProperties> rule) {
  if (!rule) throw std::invalid_argument("TStyleList: no rule");
  rule->TagName = std::string(key);
  // The reference is taken before the rule is moved into its entry; the entry owns it by pointer,
  // so it stays valid.
  TProperties& ref = *rule;
  std::unique_ptr<const TDescendantKey> descendant;
  // Only keys with a blank are parsed. A parse that fails leaves a plain entry that sets no lead
  // bit.
  if (key.find(' ') != std::string_view::npos)
    if (auto parsed = ParseDescendantKey(key)) descendant = std::make_unique<const TDescendantKey>(std::move(*parsed));
  const bool isDescendant = descendant != nullptr;
  items_.insert(items_.begin() + LowerBound(key),
                std::make_unique<TEntry>(TEntry{std::string(key), std::move(rule), std::move(descendant)}));
  SetBit(keyBits_, FoldedHash(key));
  if (isDescendant) SetBit(leadBits_, FoldedHash(LeadOf(key)));
  return ref;
}

TStyleList::TRuleTarget::TRuleTarget(std::string key)
    : key_(std::move(key)),
      hover_(Contains(key_, ":hover")),
      anchor_(key_ == "a"),
      link_(key_ == ":link"),
      visited_(key_ == ":visited") {}

TProperties* TStyleList::RuleFor(std::string_view key, TProperties*& cached) {
  if (cached) return cached;
  // Rules are kept by pointer, so a found or added rule stays where it is.
  if ((cached = Find(key))) return cached;
  // At the cap, cached stays null, so every later declaration for this key searches again and is
  // dropped.
  if (Count() >= kMaxStyleRules) return nullptr;
  cached = &Add(key, std::make_unique<TProperties>(TPropSetKind::Rule));
  return cached;
}

void TStyleList::StoreRuleDeclaration(std::string_view key, std::string_view propertyName,
                                      std::string_view valueText) {
  auto index = FindPropertyIndex(propertyName);
  if (!index) return;
  TRuleTarget target{std::string(key)};
  StoreRuleDeclaration(target, *index, valueText);
}

void TStyleList::StoreRuleDeclaration(TRuleTarget& target, int propertyIndex, std::string_view valueText) {
  // The store is counted even when no rule can be created.
  ++ruleStores_;
  TProperties* rule = RuleFor(target.key_, target.rule_);
  if (!rule) return;
  // A ":link" colour goes to "::hover" and "::visited", and a ":visited" colour goes only to
  // "::hover". Both reach only rules that already exist.
  if (propertyIndex == piColor && (target.link_ || target.visited_)) {
    // A document's link colours also reach the states that follow from them.
    if (auto c = ParseColor(valueText, false)) {
      SetPseudoLinkColor("hover", *c);
      if (target.link_) SetPseudoLinkColor("visited", *c);
    }
  }
  StoreDeclarationValue(*rule, propertyIndex, valueText, TDeclarationTarget::Rule);
  // The callback runs for every declaration under a hover key, not just the first.
  if (target.hover_ && onHoverRule_) onHoverRule_();
  if (target.anchor_) {
    ++ruleStores_;
    if (TProperties* link = RuleFor("::link", target.linkRule_))
      StoreDeclarationValue(*link, propertyIndex, valueText, TDeclarationTarget::Rule);
  }
}

TProperties& TStyleList::CopyRuleAs(std::string_view key, const TProperties& rule) {
  auto copy = std::make_unique<TProperties>(TPropSetKind::Rule);
  copy->CopyValues(rule);
  return Add(key, std::move(copy));
}

void TStyleList::SetPseudoLinkColor(std::string_view stateName, plat::TColor color) {
  if (TProperties* rule = Find("::" + std::string(stateName))) rule->Values[piColor] = int32_t{color};
}

std::string TStyleList::NextSerialText() {
  std::string s = std::to_string(DescendantSerial);
  // The value stops at INT32_MAX, so from then on every call returns the same text.
  if (DescendantSerial < INT32_MAX) ++DescendantSerial;
  return s;
}

}  // namespace html
