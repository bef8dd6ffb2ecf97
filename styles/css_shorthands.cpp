// Shorthand declarations ("margin", "border", "font", "background",
// "list-style") cut into the properties they stand for, and the word
// helpers they share.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "styles/colors.h"
#include "styles/css_parser.h"
#include "support/text_util.h"

namespace html {

namespace {

// The order of these words decides the property in ExpandFont: indices 0 and 1 are font-style, 2
// to 5 font-weight (so "normal" counts as a weight), 6 font-variant, and 7 to 15 font-size.
// Reordering or inserting a word moves words to another property.
constexpr std::array<std::string_view, 16> kFontKeywords = {
    "italic",  "oblique",  "normal",  "bolder", "lighter", "bold",  "small-caps", "larger",
    "smaller", "xx-small", "x-small", "small",  "medium",  "large", "x-large",    "xx-large"};

constexpr std::array<std::string_view, 9> kBorderStyles = {"none",   "solid", "dashed", "dotted", "double",
                                                           "groove", "inset", "outset", "ridge"};

int FontKeywordIndex(std::string_view word) {
  for (size_t i = 0; i < kFontKeywords.size(); ++i)
    if (word == kFontKeywords[i]) return static_cast<int>(i);
  return -1;
}

// These are the words ExpandBorder sends to "-style". It checks them only after a word has failed
// ParseColor.
bool IsBorderStyleWord(std::string_view word) {
  for (std::string_view s : kBorderStyles)
    if (word == s) return true;
  return false;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

}  // namespace

// A quote is stripped only when the text has at least two characters and starts and ends with the
// same quote. "'" alone and "'a\"" are returned unchanged.
std::string Unquote(std::string_view text) {
  if (text.size() > 1 && IsQuote(text.front()) && text.back() == text.front())
    return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

// Returns at most limit + 1 words, and a negative limit gives none. Words past that count are
// dropped without notice. Only the space character separates words.
std::vector<std::string> SplitWords(std::string_view text, int limit) {
  std::vector<std::string> words;
  if (limit < 0) return words;
  const size_t maxWords = static_cast<size_t>(limit) + 1;
  // Runs of blanks become one blank, and a blank after a comma goes, so
  // that "arial, serif" stays one word.
  std::string s;
  s.reserve(text.size());
  for (char c : TrimView(text)) {
    if (c == ' ' && !s.empty() && (s.back() == ' ' || s.back() == ',')) continue;
    s += c;
  }
  size_t pos = 0;
  // A word split at its "/" yields two entries, and both count towards maxWords.
  while (pos < s.size() && words.size() < maxWords) {
    std::string word;
    // A "/" at the start of a word is not recorded, so "/1.5" on its own stays whole and is not
    // split again.
    size_t slash = std::string::npos;  // the first "/" outside quotes, after the first character
    while (pos < s.size() && s[pos] != ' ') {
      const char c = s[pos];
      if (IsQuote(c)) {
        // A quoted part is taken whole; an unclosed one takes the rest.
        size_t close = s.find(c, pos + 1);
        size_t end = close == std::string::npos ? s.size() : close + 1;
        word.append(s, pos, end - pos);
        pos = end;
        continue;
      }
      if (c == '/' && !word.empty() && slash == std::string::npos) slash = word.size();
      word += c;
      ++pos;
    }
    // Runs of blanks were collapsed above, so skipping a single blank always reaches the next
    // word.
    if (pos < s.size()) ++pos;  // the one blank between words
    if (slash != std::string::npos) {
      words.push_back(word.substr(0, slash));  // "12px/1.5" gives "12px" and "/1.5"
      // When the first half fills the last free place, the "/..." half is dropped.
      if (words.size() < maxWords) words.push_back(word.substr(slash));
    } else {
      words.push_back(std::move(word));
    }
  }
  return words;
}

// Every "url(" item is taken before any "rgb(" item is searched for. The search is case-sensitive.
// An unclosed function stops the loop and leaves the rest of the text untouched.
std::vector<std::string> TakeFunctions(std::string& text, int limit) {
  std::vector<std::string> items;
  // Each item removes a piece of the text, at most limit + 1 times.
  while (!text.empty() && static_cast<int>(items.size()) <= limit) {
    size_t at = text.find("url(");
    if (at == std::string::npos) at = text.find("rgb(");
    if (at == std::string::npos) break;
    // The function ends at the first ")" after its name, not at an earlier
    // one that belongs to another function.
    size_t close = text.find(')', at + 4);
    if (close == std::string::npos) break;
    items.push_back(text.substr(at, close - at + 1));
    text.erase(at, close - at + 1);
  }
  return items;
}

void ExpandBox(std::string_view shorthand, std::string_view value, const TCssSink& sink) {
  std::string top, right, bottom, left;
  if (shorthand == "margin" || shorthand == "padding") {
    const std::string base(shorthand);
    top = base + "-top";
    right = base + "-right";
    bottom = base + "-bottom";
    left = base + "-left";
  } else if (shorthand == "border-width" || shorthand == "border-color" || shorthand == "border-style") {
    // The substring keeps its hyphen: "border-color" gives "-color", so top becomes
    // "border-top-color".
    const std::string kind(shorthand.substr(6));  // "width", "color" or "style"
    top = "border-top" + kind;
    right = "border-right" + kind;
    bottom = "border-bottom" + kind;
    left = "border-left" + kind;
  } else {
    return;
  }
  // With a limit of 3 there are at most four words. For "1px 2px 3px", top is 1px, right is 2px,
  // bottom is 3px, and left repeats 2px.
  const std::vector<std::string> w = SplitWords(value, 3);
  auto sides = [&](const std::string& t, const std::string& r, const std::string& b, const std::string& l) {
    sink(top, t);
    sink(right, r);
    sink(bottom, b);
    sink(left, l);
  };
  switch (w.size()) {
    case 1:
      sides(w[0], w[0], w[0], w[0]);
      break;
    case 2:
      sides(w[0], w[1], w[0], w[1]);
      break;
    case 3:
      sides(w[0], w[1], w[2], w[1]);
      break;
    case 4:
      sides(w[0], w[1], w[2], w[3]);
      break;
    default:  // no words: nothing was given
      break;
  }
}

// Functions come out first, so the blanks inside "rgb(1, 2, 3)" do not cut it into words. For
// "border", colour and style go to "border-color" and "border-style" as given, and only a width is
// copied to all four sides.
void ExpandBorder(std::string_view name, std::string_view value, const TCssSink& sink) {
  const std::string n(name);
  const bool all = name == "border";
  std::string rest(value);
  for (const std::string& item : TakeFunctions(rest, 6))
    if (ParseColor(item, true)) sink(n + "-color", item);
  for (const std::string& word : SplitWords(rest, 6)) {
    if (ParseColor(word, true)) {
      sink(n + "-color", word);
    } else if (IsBorderStyleWord(word)) {
      sink(n + "-style", word);
    } else if (!all) {
      sink(n + "-width", word);
    } else {
      for (const char* side : {"border-top-width", "border-right-width", "border-bottom-width", "border-left-width"})
        sink(side, word);
    }
  }
}

void ExpandFont(std::string_view value, const TCssSink& sink) {
  // "bold 12px/1.5 arial,serif" gives font-weight bold, font-size 12px, line-height 1.5 and
  // font-family arial,serif.
  for (const std::string& word : SplitWords(value, 6)) {
    if (word.empty()) continue;
    if (word[0] == '/') {
      if (word.size() > 1) sink("line-height", std::string_view(word).substr(1));
      continue;
    }
    const int k = FontKeywordIndex(word);
    if (k >= 0) {
      sink(k <= 1 ? "font-style" : k <= 5 ? "font-weight" : k == 6 ? "font-variant" : "font-size", word);
    } else if (!IsAsciiDigit(word[0])) {
      sink("font-family", word);
    } else if (ParseInteger(word).value_or(-1) < 100) {
      sink("font-size", word);
    }
    // A plain number of 100 or more is a weight: not taken.
  }
}

// Words are claimed in passes: functions, then colours and "none", then repeat words, then
// attachment. Only what remains becomes the position.
void ExpandBackground(std::string_view value, const std::string& baseLocation, const TCssSink& sink) {
  std::string rest(value);
  for (const std::string& item : TakeFunctions(rest, 6)) {
    if (Contains(item, "rgb("))
      sink("background-color", item);
    else if (Contains(item, "url("))
      sink("background-image", baseLocation.empty() ? item : AbsoluteUrl(item, baseLocation));
  }
  std::vector<std::string> words = SplitWords(rest, 6);
  std::vector<bool> used(words.size(), false);
  for (size_t i = 0; i < words.size(); ++i) {
    if (ParseColor(words[i], true)) {
      sink("background-color", words[i]);
      used[i] = true;
    } else if (words[i] == "none") {
      // "none" clears both the image and the colour.
      sink("background-image", "none");
      sink("background-color", "transparent");
      used[i] = true;
    }
  }
  for (size_t i = 0; i < words.size(); ++i)
    if (!used[i] && Contains(words[i], "repeat")) {
      sink("background-repeat", words[i]);
      used[i] = true;
    }
  for (size_t i = 0; i < words.size(); ++i)
    if (!used[i] && (words[i] == "fixed" || words[i] == "scroll")) {
      sink("background-attachment", words[i]);
      used[i] = true;
    }
  // The last two words left, each followed by a blank.
  std::vector<const std::string*> left;
  for (size_t i = 0; i < words.size(); ++i)
    if (!used[i]) left.push_back(&words[i]);
  if (left.empty()) return;
  std::string position;
  // Starts two before the end, so "red no-repeat left top" gives "left top " and a single leftover
  // "center" gives "center ". With three leftovers "a b c", only "b c " is sent.
  for (size_t i = left.size() >= 2 ? left.size() - 2 : 0; i < left.size(); ++i) position += *left[i] + " ";
  sink("background-position", position);
}

// Anything not holding "url(" goes to list-style-type, so "square inside" sends list-style-type
// twice, "square" then "inside".
void ExpandListStyle(std::string_view value, const std::string& baseLocation, const TCssSink& sink) {
  auto image = [&](const std::string& item) {
    sink("list-style-image", baseLocation.empty() ? item : AbsoluteUrl(item, baseLocation));
  };
  // The address comes out first, so that its "/" and blanks do not cut it.
  std::string rest(value);
  for (const std::string& item : TakeFunctions(rest, 6)) {
    if (Contains(item, "url("))
      image(item);
    else
      sink("list-style-type", item);
  }
  for (const std::string& word : SplitWords(rest, 6)) {
    if (Contains(word, "url("))
      image(word);
    else
      sink("list-style-type", word);
  }
}

}  // namespace html
