#pragma once
// The style sheet parser: reads sheets into a document's style list and
// the declarations of a STYLE attribute into a property set. It skips what
// it does not understand and reports nothing. One parse at a time.
#include <cstddef>
#include <cstdint>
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
// The character the source would answer next, without taking it (the
// scanner's PeekRawChar). With it the parser looks past a "<" at the start
// of a sheet ("<!--") without taking what follows; without it a "<" there
// ends a sheet that a "<" ends, so a "</style>" is never read into.
using TCssCharPeek = std::function<char()>;
void ParseStyleSheet(TStyleList& styles, const TCssCharSource& source, const TCssCharPeek& peek,
                     char& firstChar, bool stopAtTag, const std::string& baseLocation);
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

// ---- declarations
// Receives one declaration (property name, value text).
using TCssSink = std::function<void(std::string_view name, std::string_view value)>;
// Selectors of one comma-separated group beyond this many are not read, so
// that one hostile group cannot make every declaration cost without bound.
constexpr size_t kMaxGroupSelectors = 1024;
// A selector written longer than this is dropped: every declaration would
// otherwise cost its length again.
constexpr size_t kMaxSelectorLength = 1024;
// One sheet stores at most this many declarations into rules (a
// declaration counts once per selector of its group); the rest are dropped.
constexpr int64_t kMaxSheetStores = 1'000'000;
// One declaration as read (name lower case, value untrimmed): the value is
// lower-cased outside "url(...)", loses a trailing "!important", is trimmed
// and unquoted, and shorthands are expanded into `sink`. `baseLocation`
// (empty for none) makes "url(" values absolute.
void StoreCssDeclaration(std::string_view name, std::string_view rawValue, const std::string& baseLocation,
                         const TCssSink& sink);
// The text lower-cased except the address inside each "url(...)".
std::string LowerCaseOutsideUrls(std::string_view text);

// Shorthand expanders. `shorthand` of ExpandBox is "margin", "padding",
// "border-width", "border-color" or "border-style"; `name` of ExpandBorder
// is "border" or "border-top" ... "border-left".
void ExpandBox(std::string_view shorthand, std::string_view value, const TCssSink& sink);
void ExpandBorder(std::string_view name, std::string_view value, const TCssSink& sink);
void ExpandFont(std::string_view value, const TCssSink& sink);
void ExpandBackground(std::string_view value, const std::string& baseLocation, const TCssSink& sink);
void ExpandListStyle(std::string_view value, const std::string& baseLocation, const TCssSink& sink);
// "url(" + the address of the value's "url(...)" taken against
// `baseLocation` + ")": a URL base ("://") combines a relative address; a
// local base (a folder ending in "/") prefixes a relative path, while an
// absolute path ("/x", "\x"), a drive path ("c:...") or a network path
// ("\\server...") is kept.
std::string AbsoluteUrl(std::string_view value, const std::string& baseLocation);

}  // namespace html
