#pragma once
// Style sheets read into the fixture's style list from a text, and a sink
// that records what the shorthand expanders give.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "styles/css_parser.h"
#include "tests/styles/style_fixture.h"

namespace html::testing {

// A character source over a text; it can tell what it has not handed out.
struct TextSource {
  std::string text;
  size_t pos = 0;
  char Next() { return pos < text.size() ? text[pos++] : 0; }
  char Peek() const { return pos < text.size() ? text[pos] : 0; }
  std::string Rest() const { return text.substr(pos); }
};

class CssFixture : public StyleFixture {
 protected:
  // Reads `text` as the reader hands a STYLE element (`stopAtTag`) or a
  // sheet: the first character is already held. Answers the ending character.
  char Sheet(const std::string& text, bool stopAtTag = false, const std::string& base = "", bool withPeek = true) {
    source = TextSource{text};
    char first = source.Next();
    TCssCharPeek peek;
    if (withPeek) peek = [this] { return source.Peek(); };
    ParseStyleSheet(
        styles, [this] { return source.Next(); }, peek, first, stopAtTag, base);
    return first;
  }
  // The rule under `key` (fails the test when there is none).
  const TProperties& RuleOf(const std::string& key) {
    const TProperties* rule = styles.Find(key);
    if (!rule) {
      ADD_FAILURE() << "no rule '" << key << "'";
      static const TProperties empty(TPropSetKind::Rule);
      return empty;
    }
    return *rule;
  }
  bool HasRule(const std::string& key) { return styles.IndexOf(key) >= 0; }

  TextSource source;
};

using Declarations = std::vector<std::pair<std::string, std::string>>;

// Records every declaration an expander gives, in order.
struct Recorder {
  Declarations got;
  TCssSink Sink() {
    return [this](std::string_view name, std::string_view value) { got.emplace_back(name, value); };
  }
};

}  // namespace html::testing
