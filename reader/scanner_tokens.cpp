// The scanner's token readers: tags with their attributes and values,
// text runs, and the numeric value of attribute texts.
#include <charconv>
#include <cmath>
#include <memory>

#include "layout/section_list.h"
#include "reader/scanner.h"
#include "support/text_util.h"

namespace html {

namespace {

// Bytes 1 to 8 stop every text run. NextToken shows one as `?`.
inline bool IsControl(char c) { return c >= 1 && c <= 8; }

}  // namespace

// If the number, with an optional fraction and exponent, fills the rest of the text, it is parsed
// as a double and rounded. For example, "2.5" gives 2, "1e3" gives 1000 and "-2147483648" gives
// INT32_MIN. If text follows, the digits are joined as one integer: "50%" gives 50 and "3em" gives
// 3. Text with no digits, or a value out of range, gives 0.
int32_t AttributeNumber(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const size_t numberStart = i;
  // The digits of the mantissa, read as one integer without the point.
  uint64_t digits = 0;
  bool tooLong = false;
  int mantissaDigits = 0;
  auto takeDigits = [&] {
    while (i < n && IsAsciiDigit(s[i])) {
      digits = digits * 10 + static_cast<uint64_t>(s[i] - '0');
      // Resetting digits to 0 keeps the 64-bit sum from overflowing on long digit strings. The
      // flag alone decides the trailing-text result.
      if (digits > INT32_MAX) {
        tooLong = true;
        digits = 0;
      }
      ++mantissaDigits;
      ++i;
    }
  };
  takeDigits();
  if (i < n && s[i] == '.') {
    ++i;
    takeDigits();
  }
  if (mantissaDigits == 0) return 0;
  bool whole = true;
  // An `e` is an exponent only when digits follow it, after an optional sign. "3em" has none, so
  // it takes the trailing-text path.
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < n && IsAsciiDigit(s[j])) {
      while (j < n && IsAsciiDigit(s[j])) ++j;
      i = j;
    } else {
      whole = false;
    }
  }
  if (whole && i == n) {
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data() + numberStart, s.data() + n, v);
    if (ec != std::errc() || ptr != s.data() + n || !std::isfinite(v)) return 0;
    // The sign first, so that the lowest 32-bit value fits; halves go to the
    // even neighbour (the default rounding mode).
    const double r = std::nearbyint(negative ? -v : v);
    // The range check comes before the cast, because converting an out-of-range double to int32_t
    // is undefined.
    if (r < static_cast<double>(INT32_MIN) || r > static_cast<double>(INT32_MAX)) return 0;
    return static_cast<int32_t>(r);
  }
  // Something follows the number: its digits as one integer.
  if (tooLong) return 0;
  return static_cast<int32_t>(digits);
}

// A parse error that a text reader deferred is raised on the next call, after the text before it
// was delivered. The token left behind is syEof.
void THtmlScanner::NextToken() {
  Token.Clear();
  HeadingLevel = 0;
  if (pendingParseError_) {
    pendingParseError_ = false;
    CurSymbol = syEof;
    throw EParseError();
  }
  if (CurChar == 0) {
    CurSymbol = syEof;
  } else if (CurChar == '<') {
    ReadTag();
  } else if (IsControl(CurChar)) {
    // An empty text token; the character is read as "?" next time.
    CurSymbol = syText;
    // Only CurChar and CurUpper change and the position does not advance, so the next ReadText
    // starts with this `?`.
    CurChar = '?';
    CurUpper = '?';
  } else {
    ReadText();
  }
}

// Called at `<`. The name is collected from CurUpper, so it is uppercase. Attributes are read
// next, and then everything up to `>` is skipped.
void THtmlScanner::ReadTag() {
  TagStart = SourcePos;
  ReadChar();
  bool endTag = false;
  if (CurChar == '/') {
    endTag = true;
    ReadChar();
  } else if (CurChar != '?' && !IsAsciiLetter(CurChar)) {
    CurSymbol = syText;
    Token.AppendChar(u'<', TagStart);
    return;
  }
  char name[kMaxTagName];
  size_t length = 0;
  for (;;) {
    char u = CurUpper;
    if (u == '/') {
      if (length > 0) break;  // as in <br/>
    } else if (!IsAsciiLetter(u) && !IsAsciiDigit(u) && u != '_') {
      break;
    }
    // A heading name stops after `H`, so "<h3>" gives syH with HeadingLevel 3, read below.
    if (length == 1 && name[0] == 'H' && CurChar >= '1' && CurChar <= '6') break;
    // A longer name is cut off. Its remaining letters are then read as attributes.
    if (length == kMaxTagName) break;
    name[length++] = u;
    ReadChar();
  }
  CurSymbol = LookupTag(std::string_view(name, length), endTag);
  SkipBlanks();
  if ((CurSymbol == syH || CurSymbol == syHEnd) && CurChar >= '1' && CurChar <= '6') {
    HeadingLevel = CurChar - '0';
    ReadChar();
  }
  TagAttributes.Clear();
  while (ReadAttribute()) {
  }
  while (CurChar != '>' && CurChar != 0) ReadChar();
  // The raw content readers start at the `>` of SCRIPT and STYLE.
  if (CurChar == '>' && CurSymbol != syScript && CurSymbol != syStyle) ReadChar();
}

// Returns false without reading further when the next non-blank character is not a letter, which
// ends ReadTag's loop. The code page is taken before the value is read, and the value's reader is
// chosen by its first character.
bool THtmlScanner::ReadAttribute() {
  SkipBlanks();
  if (!IsAsciiLetter(CurChar)) return false;
  auto attr = std::make_unique<TAttribute>();
  while (IsAsciiLetter(CurChar) || IsAsciiDigit(CurChar) || CurChar == '-') {
    attr->AttrName.push_back(CurUpper);
    ReadChar();
  }
  attr->AttrSymbol = LookupAttribute(attr->AttrName);
  // BORDER with no value counts as 1. Every other attribute starts at 0.
  attr->NumValue = attr->AttrSymbol == syBorder ? 1 : 0;
  attr->CodePage = ElementCodePage();
  SkipBlanks();
  if (CurChar == '=') {
    ReadChar();
    SkipBlanks();
    if (CurChar == '"' || CurChar == '\'')
      ReadQuotedValue(*attr);
    else if (CurChar == '+' || CurChar == '-' || IsAsciiDigit(CurChar))
      ReadNumberValue(*attr);
    else
      ReadBareValue(*attr);
  }
  // The ID is recorded at the position after its value. A pre-scan records nothing.
  if (attr->AttrSymbol == syId && !attr->StrValue.empty() && Root && !PreScan)
    Root->IDNames.AddChPosObject(attr->StrValue, SourcePos);
  TagAttributes.Add(std::move(attr));
  return true;
}

// Line ends are dropped, except in TITLE and ALT, where each becomes CR LF. NumValue is set only
// for numeric-looking text: " 50% " trims to "50%", loses the final `%` and gives 50.
void THtmlScanner::ReadQuotedValue(TAttribute& attr) {
  const char quote = CurChar;
  const bool keepLineEnds = attr.AttrSymbol == syTitle || attr.AttrSymbol == syAlt;
  const int32_t codePage = attr.CodePage;
  std::string& value = attr.StrValue;
  ReadChar();
  while (CurChar != quote && CurChar != 0) {
    if (CurChar == '&') {
      ReadValueReference(value, codePage);
      continue;
    }
    if (CurChar == '\r') {
      if (keepLineEnds) value += "\r\n";
    } else {
      value.push_back(CurChar);
    }
    ReadChar();
  }
  if (CurChar == quote) ReadChar();
  std::string_view number = TrimView(value);
  size_t percent = number.find('%');
  if (percent != std::string_view::npos && percent + 1 == number.size()) number.remove_suffix(1);
  if (!number.empty() && (number[0] == '+' || number[0] == '-' || number[0] == '.' || IsAsciiDigit(number[0])))
    attr.NumValue = AttributeNumber(number);
}

// NumValue is taken before the `%` is appended. For example, width=50% or "50 %" gives StrValue
// "50%" and NumValue 50.
void THtmlScanner::ReadNumberValue(TAttribute& attr) {
  std::string& value = attr.StrValue;
  if (CurChar == '+' || CurChar == '-') {
    value.push_back(CurChar);
    ReadChar();
  }
  while (CurChar != ' ' && CurChar != '\r' && CurChar != '%' && CurChar != '>' && CurChar != 0) {
    if (CurChar == '&') {
      ReadValueReference(value, attr.CodePage);
      continue;
    }
    value.push_back(CurChar);
    ReadChar();
  }
  SkipBlanks();
  attr.NumValue = AttributeNumber(value);
  if (CurChar == '%') {
    value.push_back('%');
    ReadChar();
  }
}

// Unlike the other value readers, this one leaves NumValue as ReadAttribute set it.
void THtmlScanner::ReadBareValue(TAttribute& attr) {
  std::string& value = attr.StrValue;
  while (CurChar != ' ' && CurChar != '\r' && CurChar != '>' && CurChar != 0) {
    if (CurChar == '&') {
      ReadValueReference(value, attr.CodePage);
      continue;
    }
    value.push_back(CurChar);
    ReadChar();
  }
}

// TextReference flushes first, so a decoded character lands after the bytes that came before it.
void THtmlScanner::FlushText(TokenObj& into) {
  if (TextBytes_.Size() == 0) return;
  into.AddString(TextBytes_, ElementCodePage());
  TextBytes_.Reuse();
}

// During a pre-scan the collected bytes are dropped, not converted.
void THtmlScanner::ReadText() {
  CurSymbol = syText;
  TextBytes_.Reuse();
  try {
    ReadTextRun();
  } catch (const EParseError&) {
    // The text read before the open comment is delivered now.
    DeferParseError();
  }
  if (PreScan)
    TextBytes_.Reuse();
  else
    FlushText(Token);
}

// Stops at `<`, the end or a control byte, which stays current. For example, "a \r  b" collects "a
// b", with the blank placed at the first blank's position.
void THtmlScanner::ReadTextRun() {
  for (;;) {
    char c = CurChar;
    if (c == ' ' || c == '\r') {
      // A run of blanks and line ends is one space at the first of them.
      if (!PreScan) TextBytes_.AppendChar(' ', SourcePos);
      do {
        ReadChar();
      } while (CurChar == ' ' || CurChar == '\r');
      continue;
    }
    if (c == '<' || c == 0 || IsControl(c)) break;
    if (c == '&') {
      TextReference(Token);
      continue;
    }
    if (!PreScan) TextBytes_.AppendChar(c, SourcePos);
    // TakePlainRun leaves CurChar at the last byte it took, so ReadChar then moves on to the next
    // byte.
    TakePlainRun(!PreScan);
    ReadChar();
  }
}

// Example: with `a` current at SourcePos 100 and "bcd<" next, three bytes are taken, SourcePos
// becomes 103, CurChar is `d`, and ReadPos_ points at `<`. Tabs, CR, NUL and control bytes all
// stop the run.
void THtmlScanner::TakePlainRun(bool collect) {
  // The bytes after the current one that ReadChar would give unchanged and
  // that ReadText would collect one by one: taken in one step. The run stops
  // before a progress step, which the character reader reports.
  if (!includes_.empty()) return;
  const char* d = DocText_.data();
  size_t p = ReadPos_;
  while (p < ReadEnd_) {
    const auto b = static_cast<unsigned char>(d[p]);
    if (b <= ' ' || b == '<' || b == '&' || ((p + 1) & (kProgressStep - 1)) == 0) break;
    ++p;
  }
  const size_t n = p - ReadPos_;
  if (n == 0) return;
  if (collect) TextBytes_.AppendRun(d + ReadPos_, n, SourcePos + 1);
  SourcePos += static_cast<int32_t>(n);
  ReadPos_ = p;
  // None of the bytes taken is a line end, so the line-end state is reset.
  LineEndState_ = TLineEnd::None;
  CurChar = d[p - 1];
  CurUpper = AsciiUpper(CurChar);
}

// Unlike ReadTextRun, blanks are kept one by one. A CR ends the text and is left for the caller.
void THtmlScanner::ReadPreText(TokenObj& into) {
  TextBytes_.Reuse();
  try {
    for (;;) {
      char c = CurChar;
      if (c == '<' || c == '\r' || c == 0 || IsControl(c)) break;
      if (c == '&') {
        TextReference(into);
        continue;
      }
      TextBytes_.AppendChar(c, SourcePos);
      ReadChar();
    }
  } catch (const EParseError&) {
    DeferParseError();
  }
  FlushText(into);
}

}  // namespace html
