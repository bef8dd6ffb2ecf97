/*
 * Looks up an element's attributes by symbol and gives derived views of them: the class text in
 * selector form, the lowercased id kept in a cache, the title, and the inline style. The inline
 * style is turned into properties by one parser shared by the whole process and installed with
 * SetInlineStyleParser. Until a parser is installed, InlineStyleProps returns nullptr.
 */
#include "support/attributes.h"

#include <algorithm>
#include "support/text_util.h"

namespace html {

namespace {

TAttributeList::TInlineStyleParser& InlineStyleParser() {
  // A function-local static: every list uses this one parser, set once for all of them.
  static TAttributeList::TInlineStyleParser parser;
  return parser;
}

}  // namespace

void TAttributeList::SetInlineStyleParser(TInlineStyleParser parser) { InlineStyleParser() = std::move(parser); }

void TAttributeList::Clear() {
  // The id cache is reset so that IdName reads the new attributes.
  cachedId_.clear();
  idCached_ = false;
  TFreeList<TAttribute>::Clear();
}

TAttribute* TAttributeList::Find(THtmlSymbol symbol) const {
  // A linear scan; when a symbol is repeated, the first attribute wins.
  for (const auto& a : *this)
    if (a->AttrSymbol == symbol) return a.get();
  return nullptr;
}

std::vector<std::string> TAttributeList::AsStringList() const {
  std::vector<std::string> lines;
  lines.reserve(Count());
  for (const auto& a : *this) lines.push_back(a->AttrName + "=" + a->StrValue);
  return lines;
}

std::string TAttributeList::AsText() const {
  std::string text;
  auto lines = AsStringList();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  return text;
}

std::string TAttributeList::ClassSelector() const {
  const TAttribute* a = Find(syClass);
  if (!a) return {};
  std::string value = LowerCase(TrimView(a->StrValue));
  // Classes are separated by any blank: spaces, tabs, line ends.
  for (char& c : value)
    if (static_cast<unsigned char>(c) <= ' ') c = ' ';
  if (value.find(' ') == std::string::npos) return value;
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs of blanks give empty parts, which are skipped. Example: " Menu\tTop " becomes "menu top",
  // giving the parts "menu" and "top", which join as "menu.top".
  while (start <= value.size()) {
    size_t blank = value.find(' ', start);
    std::string part = Trim(value.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
    if (!part.empty()) parts.push_back(part);
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  // Class components of a compound selector are kept in alphabetical order.
  std::sort(parts.begin(), parts.end());
  std::string joined;
  for (const auto& p : parts) joined += (joined.empty() ? "" : ".") + p;
  return joined;
}

std::string TAttributeList::IdName() {
  // An empty cached id is not served, so an element without an id searches again on every call.
  if (idCached_ && !cachedId_.empty()) return cachedId_;
  const TAttribute* a = Find(syId);
  cachedId_ = a ? LowerCase(a->StrValue) : std::string();
  idCached_ = true;
  return cachedId_;
}

std::string TAttributeList::TitleText() const {
  const TAttribute* a = Find(syTitle);
  return a ? a->StrValue : std::string();
}

std::shared_ptr<const TProperties> TAttributeList::InlineStyleProps() {
  const TAttribute* a = Find(syStyle);
  if (!a) return nullptr;
  // Each call parses the style again and replaces the last result; callers still holding the
  // previous pointer keep it alive.
  ownedStyle_.reset();
  if (InlineStyleParser()) ownedStyle_ = InlineStyleParser()(*a);
  return ownedStyle_;
}

}  // namespace html
