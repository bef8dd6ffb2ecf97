#include "styles/style_list.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "styles/colors.h"
#include "support/text_util.h"

namespace html {

TStyleList::TStyleList(std::function<void()> onHoverRule) : onHoverRule_(std::move(onHoverRule)) {}

TStyleList::~TStyleList() { Clear(); }

void TStyleList::Clear() {
  defaultRule_ = nullptr;
  for (auto& e : items_) e->rule.reset();
  items_.clear();
  DescendantSerial = 10;
  ruleStores_ = 0;
  descendantTests_ = 0;
  descendantLimit_ = kMaxDescendantTests;
}

int TStyleList::LowerBound(std::string_view key) const {
  auto before = [](const std::unique_ptr<TEntry>& e, std::string_view k) { return CompareText(e->key, k) < 0; };
  auto it = std::lower_bound(items_.begin(), items_.end(), key, before);
  return static_cast<int>(it - items_.begin());
}

int TStyleList::IndexOf(std::string_view key) const {
  int i = LowerBound(key);
  return i < Count() && SameText(Key(i), key) ? i : -1;
}

TProperties* TStyleList::Find(std::string_view key) {
  int i = IndexOf(key);
  return i < 0 ? nullptr : &Rule(i);
}

TProperties& TStyleList::Add(std::string_view key, std::unique_ptr<TProperties> rule) {
  if (!rule) throw std::invalid_argument("TStyleList: no rule");
  rule->TagName = std::string(key);
  TProperties& ref = *rule;
  std::unique_ptr<const TDescendantKey> descendant;
  if (key.find(' ') != std::string_view::npos)
    if (auto parsed = ParseDescendantKey(key)) descendant = std::make_unique<const TDescendantKey>(std::move(*parsed));
  items_.insert(items_.begin() + LowerBound(key),
                std::make_unique<TEntry>(TEntry{std::string(key), std::move(rule), std::move(descendant)}));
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
  ++ruleStores_;
  TProperties* rule = RuleFor(target.key_, target.rule_);
  if (!rule) return;
  if (propertyIndex == piColor && (target.link_ || target.visited_)) {
    // A document's link colours also reach the states that follow from them.
    if (auto c = ParseColor(valueText, false)) {
      SetPseudoLinkColor("hover", *c);
      if (target.link_) SetPseudoLinkColor("visited", *c);
    }
  }
  StoreDeclarationValue(*rule, propertyIndex, valueText, TDeclarationTarget::Rule);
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
  if (DescendantSerial < INT32_MAX) ++DescendantSerial;
  return s;
}

}  // namespace html
