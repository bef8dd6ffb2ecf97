// Selector keys as the style list keeps them: simple selectors in one
// normal form, descendant selectors with their subject first.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "styles/css_parser.h"
#include "styles/style_list.h"
#include "support/text_util.h"

namespace html {

namespace {

constexpr bool ContinuesPiece(char c) { return c == '-' || c == '_' || IsAsciiDigit(c) || (c >= 'a' && c <= 'z'); }

int PieceOrder(char first) {
  switch (first) {
    case '.':
      return 1;
    case ':':
      return 2;
    case '#':
      return 3;
    default:
      return 0;
  }
}

// A component of a descendant selector; a trailing ">" (must be the direct
// parent) stays at its end.
std::string KeyComponent(std::string_view text, bool normalise) {
  if (!normalise) return std::string(text);
  size_t end = text.size();
  while (end > 0 && text[end - 1] == '>') --end;
  return NormaliseSimpleSelector(text.substr(0, end)) + std::string(text.substr(end));
}

}  // namespace

std::string NormaliseSimpleSelector(std::string_view text) {
  // Lower case first, and pieces in byte order: the order in which the
  // element's class selector (the sorted, lower-cased CLASS words) and the
  // lookups of the resolver write classes, so that both spell a key alike.
  const std::string lower = LowerCase(text);
  std::vector<std::pair<int, std::string_view>> pieces;
  size_t start = 0;
  for (size_t i = 1; i <= lower.size(); ++i) {
    if (i < lower.size() && ContinuesPiece(lower[i])) continue;
    std::string_view piece(lower.data() + start, i - start);
    pieces.emplace_back(PieceOrder(piece[0]), piece);
    start = i;
  }
  std::stable_sort(pieces.begin(), pieces.end());
  std::string out;
  out.reserve(lower.size());
  for (const auto& p : pieces) out += p.second;
  return out;
}

std::string MakeSelectorKey(std::string_view text, bool normalise, TStyleList& styles) {
  // Child combinators: "ul > li" becomes "ul> li"; a ">" at either end goes.
  std::string t;
  t.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '>') {
      t += c;
      continue;
    }
    if (i == 0 || i + 1 == text.size()) continue;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    t += '>';
    if (text[i + 1] != ' ') t += ' ';
  }
  const std::string_view trimmed = TrimView(t);
  if (trimmed.find(' ') == std::string_view::npos) return KeyComponent(trimmed, normalise);

  // The components are the blank-separated words. The key holds the
  // subject, the number of ancestors and the serial, then the ancestors
  // from the nearest to the farthest, each followed by a blank; it is built
  // from the end of the text backwards.
  size_t count = 0;
  for (size_t i = 0; i < trimmed.size(); ++i)
    if (trimmed[i] != ' ' && (i == 0 || trimmed[i - 1] == ' ')) ++count;
  size_t end = trimmed.size();
  auto previousComponent = [&]() {
    while (end > 0 && trimmed[end - 1] == ' ') --end;
    size_t start = trimmed.rfind(' ', end - 1);
    start = start == std::string_view::npos ? 0 : start + 1;
    std::string_view c = trimmed.substr(start, end - start);
    end = start;
    return c;
  };
  std::string key = KeyComponent(previousComponent(), normalise);
  key.reserve(trimmed.size() + 24);
  key += ' ';
  key += std::to_string(count - 1);
  key += styles.NextSerialText();
  for (size_t k = 1; k < count; ++k) {
    key += KeyComponent(previousComponent(), normalise);
    key += ' ';
  }
  return key;
}

}  // namespace html
