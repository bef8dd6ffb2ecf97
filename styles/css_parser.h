#pragma once
// The style sheet parser: reads sheets into a document's style list and
// the declarations of a STYLE attribute into a property set. It skips what
// it does not understand and reports nothing. One parse at a time.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace html {

class TStyleList;
class TProperties;

// The next character of a sheet, 0 at its end.
using TCssCharSource = std::function<char()>;

// Reads a whole sheet into `styles`. `firstChar` is the character the
// caller already holds; on return it holds the character that ended the
// sheet, upper-cased. With `stopAtTag` (a STYLE element) a "<" ends the
// sheet. `baseLocation` (a folder or URL ending in a separator, or empty)
// makes the "url(" values of a linked sheet absolute.
void ParseStyleSheet(TStyleList& styles, const TCssCharSource& source, char& firstChar, bool stopAtTag,
                     const std::string& baseLocation);
// A linked sheet's text: line ends made CR LF, then read with line feeds
// skipped and tabs as blanks, as a sheet that no "<" ends.
void ParseLinkedStyleSheet(TStyleList& styles, std::string_view text, const std::string& baseLocation);
// The declarations of a STYLE attribute into `properties`.
void ParseInlineStyle(std::string_view text, TProperties& properties);
// Makes ParseInlineStyle the attribute lists' STYLE parser (idempotent).
void InstallInlineStyleParser();

// Selector keys as the style list keeps them.
std::string NormaliseSimpleSelector(std::string_view text);
std::string MakeSelectorKey(std::string_view text, bool normalise, TStyleList& styles);

// Helpers of the shorthand expanders.
std::vector<std::string> SplitWords(std::string_view text, int limit);
// Takes "url(...)" (else "rgb(...)") items out of `text`.
std::vector<std::string> TakeFunctions(std::string& text, int limit);
std::string Unquote(std::string_view text);

}  // namespace html
