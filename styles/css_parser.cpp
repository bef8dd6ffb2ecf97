// The style sheet reader: STYLE elements, linked sheets and STYLE
// attributes. Every construct it does not understand is skipped; nothing
// is reported.
#include "styles/css_parser.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "styles/properties.h"
#include "styles/style_list.h"
#include "support/attributes.h"
#include "support/text_util.h"

namespace html {

namespace {

// Line ends and tabs read as blanks; so does carriage return, which the
// document reader turns every line end into.
constexpr char BlankFolded(char c) { return c == '\r' || c == '\n' || c == '\t' ? ' ' : c; }

constexpr bool IsNameChar(char c) { return c == '-' || IsAsciiDigit(c) || IsAsciiLetter(c); }

constexpr bool IsSelectorChar(char c) {
  return c == ' ' || c == '#' || c == '*' || c == '-' || c == '.' || IsAsciiDigit(c) || c == ':' || c == '>' ||
         c == '_' || IsAsciiLetter(c);
}

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool IsBoxShorthand(std::string_view n) {
  return n == "margin" || n == "padding" || n == "border-width" || n == "border-color" || n == "border-style";
}

bool IsBorderShorthand(std::string_view n) {
  return n == "border" || n == "border-top" || n == "border-right" || n == "border-bottom" || n == "border-left";
}

// The value without a trailing "!important" (the priority is not kept).
std::string_view WithoutImportant(std::string_view value) {
  const size_t bang = value.rfind('!');
  if (bang != std::string_view::npos && TrimView(value.substr(bang + 1)) == "important") return value.substr(0, bang);
  return value;
}

// Reads one sheet from a character source, a character at a time, with
// one character of push-back.
class TSheetReader {
 public:
  TSheetReader(TStyleList& styles, const TCssCharSource& source, const TCssCharPeek& peek, bool stopAtTag,
               const std::string& baseLocation)
      : styles_(styles), source_(source), peek_(peek), stopAtTag_(stopAtTag), base_(baseLocation) {}

  void Read(char& firstChar) {
    firstStore_ = styles_.RuleStores();
    ch_ = ' ';
    pushed_ = BlankFolded(firstChar);
    // A leading "<!--" is passed over; any other "<" may end the sheet.
    while (ch_ == ' ' || ch_ == '!' || ch_ == '-' || ch_ == '>' || (ch_ == '<' && NextIs('!'))) Advance();
    while (ch_ != 0 && !(ch_ == '<' && stopAtTag_)) {
      if (ch_ == '@') {
        ReadAtRule();
      } else if (ch_ == '<') {
        while (ch_ != 0 && ch_ != ' ') Advance();
        SkipBlanks();
      } else {
        ReadRule();
      }
      while (ch_ == ' ' || ch_ == '-' || ch_ == '>') Advance();  // a closing "-->"
    }
    firstChar = AsciiUpper(ch_);
  }

 private:
  char NextChar() {
    if (pushed_) {
      const char c = *pushed_;
      pushed_.reset();
      if (c == 0) ended_ = true;
      return c;
    }
    if (ended_) return 0;
    const char c = source_ ? source_() : 0;
    if (c == 0) ended_ = true;
    return BlankFolded(c);
  }

  // Whether the character after the current one is `c`, without taking it.
  bool NextIs(char c) {
    if (pushed_) return *pushed_ == c;
    if (ended_ || !peek_) return false;
    return BlankFolded(peek_()) == c;
  }

  // The next character, comments skipped. A comment ends at "*/", at the
  // end, or (in a sheet that a "<" ends) at a "<", which is left current.
  void Advance() {
    ch_ = NextChar();
    while (ch_ == '/') {
      const char after = NextChar();
      if (after != '*') {
        pushed_ = after;
        return;
      }
      char prev = 0;
      for (;;) {
        const char c = NextChar();
        if (c == 0 || (c == '<' && stopAtTag_)) {
          ch_ = c;
          return;
        }
        if (prev == '*' && c == '/') break;
        prev = c;
      }
      ch_ = NextChar();
    }
  }

  void SkipBlanks() {
    while (ch_ == ' ') Advance();
  }

  void ReadRule() {
    selectors_.clear();
    ReadSelectors();
    DropRepeatedSelectors();
    ReadDeclarationBlock();
  }

  // A key named twice in a group would take each declaration twice, to the
  // same effect: only its last place is kept, so that the rules still take
  // the declarations in the order they would have.
  void DropRepeatedSelectors() {
    if (selectors_.size() < 2) return;
    std::unordered_set<std::string_view> seen;
    std::vector<bool> keep(selectors_.size());
    for (size_t i = selectors_.size(); i-- > 0;) keep[i] = seen.insert(selectors_[i].Key()).second;
    size_t out = 0;
    for (size_t i = 0; i < selectors_.size(); ++i)
      if (keep[i]) {
        if (out != i) selectors_[out] = std::move(selectors_[i]);
        ++out;
      }
    selectors_.erase(selectors_.begin() + static_cast<std::ptrdiff_t>(out), selectors_.end());
  }

  void ReadSelectors() {
    do {
      if (ch_ == ',') Advance();
      SkipBlanks();
      std::string text;
      int marks = 0;
      bool normalise = false, tooLong = false;
      while (IsSelectorChar(ch_)) {
        const char c = ch_ == '*' ? ' ' : AsciiLower(ch_);
        if (c == ' ') {
          marks = 0;
        } else if ((c == '#' || c == '.' || c == ':') && ++marks >= 2) {
          normalise = true;
        }
        if (text.size() < kMaxSelectorLength) {
          text += c;
        } else {
          tooLong = true;
        }
        Advance();
      }
      if (ch_ == ',' || ch_ == '{' || ch_ == '<' || ch_ == 0) {
        const std::string_view trimmed = TrimView(text);
        if (!trimmed.empty() && !tooLong && selectors_.size() < kMaxGroupSelectors) {
          selectors_.emplace_back(MakeSelectorKey(trimmed, normalise, styles_));
        }
      } else {
        // A selector this reader cannot follow ("h1 + p", "a[href]",
        // "p ~ q") is dropped whole, not cut short into one that would
        // style more than it says.
        while (ch_ != 0 && ch_ != ',' && ch_ != '{' && ch_ != '<') Advance();
      }
    } while (ch_ == ',');
    while (ch_ != 0 && ch_ != '<' && ch_ != '{') Advance();
  }

  void ReadDeclarationBlock() {
    if (ch_ != '{') return;
    Advance();
    const TCssSink sink = [this](std::string_view name, std::string_view value) {
      const auto index = FindPropertyIndex(name);
      if (!index) return;  // the style list drops it for every key
      for (TStyleList::TRuleTarget& target : selectors_) {
        if (styles_.RuleStores() - firstStore_ >= kMaxSheetStores) return;
        styles_.StoreRuleDeclaration(target, *index, value);
      }
    };
    for (;;) {
      SkipBlanks();
      std::string name;
      while (IsNameChar(ch_)) {
        name += AsciiLower(ch_);
        Advance();
      }
      SkipBlanks();
      if (ch_ == ':' || ch_ == '=') {
        Advance();
        std::string value;
        while (ch_ != 0 && ch_ != ';' && ch_ != '<' && ch_ != '}') {
          value += ch_;
          Advance();
        }
        if (!selectors_.empty()) StoreCssDeclaration(name, value, base_, sink);
      }
      SkipBlanks();
      if (ch_ == ';') Advance();
      while (ch_ != 0 && !IsNameChar(ch_) && ch_ != '<' && ch_ != '}') Advance();
      if (ch_ == '}') {
        Advance();
        return;
      }
      if (ch_ == 0 || ch_ == '<') return;
    }
  }

  void ReadAtRule() {
    std::string text;
    while (ch_ != 0 && ch_ != ';' && ch_ != '<' && ch_ != '{') {
      text += AsciiLower(ch_);
      Advance();
    }
    if (ch_ == ';') {
      Advance();
      return;
    }
    if (ch_ != '{') return;
    if (Contains(text, "screen")) {
      // Media rules for the screen are read as if they stood outside.
      Advance();
      SkipBlanks();
      while (ch_ != 0 && ch_ != '<' && ch_ != '}') {
        ReadRule();
        SkipBlanks();
      }
    } else {
      // Any other block is passed over, nested blocks with it.
      size_t depth = 1;
      Advance();
      while (ch_ != 0 && ch_ != '<') {
        if (ch_ == '{') {
          ++depth;
        } else if (ch_ == '}' && --depth == 0) {
          break;
        }
        Advance();
      }
    }
    if (ch_ == '}') Advance();
  }

  TStyleList& styles_;
  const TCssCharSource& source_;
  const TCssCharPeek& peek_;
  const bool stopAtTag_;
  const std::string& base_;
  char ch_ = ' ';
  std::optional<char> pushed_;
  bool ended_ = false;
  std::vector<TStyleList::TRuleTarget> selectors_;
  int64_t firstStore_ = 0;  // the list's store count when the sheet began
};

// A linked sheet's text: every line end (CR LF, LF CR, CR or LF) and every
// tab reads as one blank; a NUL byte reads as a blank too, so it does not
// end the sheet early.
class TTextSource {
 public:
  explicit TTextSource(std::string_view text) : text_(text) {}
  char Next() {
    if (pos_ >= text_.size()) return 0;
    const char c = text_[pos_++];
    if ((c == '\r' || c == '\n') && pos_ < text_.size()) {
      const char d = text_[pos_];
      if ((d == '\r' || d == '\n') && d != c) ++pos_;
    }
    return c == 0 ? ' ' : BlankFolded(c);
  }
  char Peek() const {
    TTextSource copy = *this;
    return copy.Next();
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::string LowerCaseOutsideUrls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (i + 4 <= text.size() && SameText(text.substr(i, 4), "url(")) {
      // The address keeps its letters: file names and URLs may depend on them.
      const size_t close = text.find(')', i + 4);
      const size_t end = close == std::string_view::npos ? text.size() : close + 1;
      out += "url(";
      out.append(text.substr(i + 4, end - i - 4));
      i = end;
      continue;
    }
    out += AsciiLower(text[i++]);
  }
  return out;
}

void StoreCssDeclaration(std::string_view name, std::string_view rawValue, const std::string& baseLocation,
                         const TCssSink& sink) {
  const std::string lowered = LowerCaseOutsideUrls(rawValue);
  const std::string_view trimmed = TrimView(WithoutImportant(lowered));
  const std::string value = Unquote(trimmed);
  if (IsBorderShorthand(name)) {
    ExpandBorder(name, value, sink);
  } else if (name == "font") {
    ExpandFont(trimmed, sink);  // quotes belong to the family names
  } else if (name == "background") {
    ExpandBackground(value, baseLocation, sink);
  } else if (name == "list-style") {
    ExpandListStyle(value, baseLocation, sink);
  } else if (IsBoxShorthand(name)) {
    ExpandBox(name, value, sink);
  } else if (!baseLocation.empty() && Contains(value, "url(")) {
    sink(name, AbsoluteUrl(value, baseLocation));
  } else {
    sink(name, value);
  }
}

void ParseStyleSheet(TStyleList& styles, const TCssCharSource& source, const TCssCharPeek& peek, char& firstChar,
                     bool stopAtTag, const std::string& baseLocation) {
  TSheetReader(styles, source, peek, stopAtTag, baseLocation).Read(firstChar);
}

void ParseStyleSheet(TStyleList& styles, const TCssCharSource& source, char& firstChar, bool stopAtTag,
                     const std::string& baseLocation) {
  ParseStyleSheet(styles, source, TCssCharPeek(), firstChar, stopAtTag, baseLocation);
}

void ParseLinkedStyleSheet(TStyleList& styles, std::string_view text, const std::string& baseLocation) {
  TTextSource src(text);
  char first = src.Next();
  ParseStyleSheet(
      styles, [&src] { return src.Next(); }, [&src] { return src.Peek(); }, first, false, baseLocation);
}

void ParseInlineStyle(std::string_view text, TProperties& properties) {
  const TCssSink sink = [&properties](std::string_view name, std::string_view value) {
    properties.StoreDeclarationByName(name, value);
  };
  // The text ends at its end or at a NUL.
  const size_t end = std::min(text.find('\0'), text.size());
  size_t pos = 0;
  auto cur = [&]() -> char { return pos < end ? BlankFolded(text[pos]) : 0; };
  auto skipBlanks = [&] {
    while (cur() == ' ') ++pos;
  };
  while (pos < end) {
    skipBlanks();
    std::string name;
    while (IsNameChar(cur())) name += AsciiLower(text[pos++]);
    skipBlanks();
    if (cur() == ':' || cur() == '=') {
      const size_t from = ++pos;
      while (pos < end && text[pos] != ';') ++pos;  // a "}" or "<" belongs to the value
      std::string value(text.substr(from, pos - from));
      for (char& c : value) c = BlankFolded(c);
      StoreCssDeclaration(name, value, std::string(), sink);
    }
    skipBlanks();
    if (cur() == ';') ++pos;
    while (pos < end && !IsNameChar(cur())) ++pos;
  }
}

void InstallInlineStyleParser() {
  TAttributeList::SetInlineStyleParser([](const TAttribute& style) -> std::shared_ptr<const TProperties> {
    std::shared_ptr<TProperties> set = NewInlineStyleSet();
    ParseInlineStyle(style.StrValue, *set);
    return set;
  });
}

}  // namespace html
