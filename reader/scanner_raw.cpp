// Raw element content (SCRIPT, TEXTAREA, STYLE) and the character set
// named by META and FONT CHARSET.
#include <utility>

#include "reader/jis_convert.h"
#include "reader/scanner.h"
#include "styles/prop_stack.h"
#include "support/scope_guard.h"
#include "support/text_util.h"

namespace html {

namespace {

// The lookup result that CharsetFromText turns into kShiftJisCharset after it converts the
// document text in place. It is the value the table gives for "euc-jp".
constexpr uint8_t kEucJpCharset = 30;
constexpr uint8_t kShiftJisCharset = 128;
// NextTextAreaToken returns plain text in pieces of at most this many bytes. For example, 250
// plain bytes come back as three syText tokens of 100, 100 and 50.
constexpr size_t kMaxTextAreaRun = 100;
// Characters after the name of a possible end tag in script content.
constexpr int kScriptTagTail = 6;

// One table entry: a lowercase substring to find in the name, and the charset code it yields.
struct TCharsetName {
  const char* Name;
  uint8_t Charset;
};

// Searched in this order; the first name contained in the text wins.
constexpr TCharsetName kCharsetNames[] = {
    {"1252", 0},         {"8859-1", 0},       {"1253", 161},     {"8859-7", 161},      {"1250", 238},
    {"8859-2", 31},      {"1251", 204},       {"8859-5", 204},   {"koi", 204},         {"866", 204},
    {"1254", 162},       {"8859-3", 162},     {"8859-9", 162},   {"1257", 186},        {"8859-4", 186},
    {"932", 128},        {"949", 129},        {"936", 134},      {"950", 136},         {"1255", 177},
    {"1256", 178},       {"1258", 163},       {"874", 222},      {"ansi", 0},          {"default", 1},
    {"symbol", 2},       {"shiftjis", 128},   {"shift_jis", 128}, {"x-sjis", 128},     {"hangeul", 129},
    {"gb2312", 134},     {"big5", 136},       {"oem", 255},      {"johab", 130},       {"hebrew", 177},
    {"arabic", 178},     {"greek", 161},      {"turkish", 162},  {"vietnamese", 163},  {"thai", 222},
    {"easteurope", 238}, {"russian", 204},    {"euc-kr", 129},   {"5601", 129},        {"euc-jp", kEucJpCharset},
    {"8859-15", 0},      {"tis-620", 222},
};

}  // namespace

// Matching is by substring, not equality. For example, "koi8-r" contains no earlier entry, matches
// "koi" and gives 204. Empty text or a name with no entry gives nullopt.
std::optional<uint8_t> CharsetNameLookup(std::string_view text) {
  std::string lower = LowerCase(text);
  for (const TCharsetName& e : kCharsetNames)
    if (lower.find(e.Name) != std::string::npos) return e.Charset;
  return std::nullopt;
}

// Starts at the `>` of a SCRIPT start tag, where ReadTag leaves it, and reads through `</script`
// and the `>` after it. Only with a ScriptHandler are the NAME and LANGUAGE attributes and the
// content collected and passed on. Without one, the content is only consumed.
void THtmlScanner::ReadScript() {
  const bool handled = static_cast<bool>(ScriptHandler);
  std::string name, language, script;
  if (handled) {
    if (const TAttribute* a = TagAttributes.Find(syName)) name = a->StrValue;
    if (const TAttribute* a = TagAttributes.Find(syLanguage)) language = a->StrValue;
  }
  // With a handler the content is taken as it is; without, comments in it
  // are removed while it is skipped.
  TFlagScope raw(RawMarkup, handled);
  ReadChar();  // the `>` of the start tag
  for (;;) {
    // End of input ends the content even without an end tag. The handler still gets what was read.
    if (CurChar == 0) break;
    // CR is the scanner's line end. Handled content stores it as CR LF.
    if (CurChar == '\r') {
      if (handled) script += "\r\n";
      ReadChar();
      continue;
    }
    if (CurChar != '<') {
      while (CurChar != 0 && CurChar != '\r' && CurChar != '<') {
        if (handled) script.push_back(CurChar);
        ReadChar();
      }
      continue;
    }
    ReadChar();
    // A `<` that is not followed by `/` or a letter is ordinary content. The character after it
    // stays current for the next pass.
    if (CurChar != '/' && !IsAsciiLetter(CurChar)) {
      if (handled) script.push_back('<');
      continue;
    }
    std::string piece = "<";
    while (CurChar == '/' || IsAsciiLetter(CurChar)) {
      piece.push_back(CurChar);
      ReadChar();
    }
    // Only this exact piece ends the content. "</scripts" or "</script/" is kept as text.
    const bool endTag = SameText(piece, "</script");
    // At most kScriptTagTail characters are searched for the closing `>`. If it lies further away,
    // the rest is read on as ordinary content.
    for (int i = 0; i < kScriptTagTail && CurChar != 0; ++i) {
      if (CurChar == '>') {
        piece.push_back('>');
        // RawMarkup is cleared before the character after the end tag is read, so that character
        // is read in the ordinary mode.
        if (endTag) RawMarkup = false;
        ReadChar();
        break;
      }
      piece.push_back(CurChar == '\r' ? ' ' : CurChar);
      ReadChar();
    }
    if (endTag) break;
    if (handled) script += piece;
  }
  if (handled) ScriptHandler(name, language, script);
}

// Reads one token of TEXTAREA content and also stores it in CurSymbol. `</textarea` is compared
// without its `>`, which stays current. A character reference is decoded into text but reported as
// syUnknownTag.
THtmlSymbol THtmlScanner::NextTextAreaToken(std::string& text) {
  text.clear();
  THtmlSymbol sy;
  if (CurChar == 0) {
    sy = syEof;
  } else if (CurChar == '\r') {
    ReadChar();
    sy = syEol;
  } else if (CurChar == '<') {
    text.push_back('<');
    ReadChar();
    while (CurChar != ' ' && CurChar != '\t' && CurChar != '\r' && CurChar != '>' && CurChar != 0) {
      text.push_back(CurChar);
      ReadChar();
    }
    sy = SameText(text, "</textarea") ? syTextAreaEnd : syUnknownTag;
  } else if (CurChar == '&') {
    ReadValueReference(text, ElementCodePage());
    sy = syUnknownTag;
  } else {
    while (text.size() < kMaxTextAreaRun && CurChar != 0 && CurChar != '\r' && CurChar != '&' && CurChar != '<') {
      text.push_back(CurChar);
      ReadChar();
    }
    sy = syText;
    if (text.empty()) {
      text.push_back(CurChar);
      ReadChar();
      sy = syOtherChar;
    }
  }
  CurSymbol = sy;
  return sy;
}

// A StyleSheetHook reads the sheet from this scanner itself, so CurUpper is rebuilt from the
// CurChar it leaves. Without a hook, raw characters are skipped up to the end or a `<` followed by
// "/STYLE", and that `<` stays current.
void THtmlScanner::ReadStyleContent() {
  if (StyleSheetHook) {
    StyleSheetHook(*this);
    CurUpper = AsciiUpper(CurChar);
    return;
  }
  do {
    ReadRawChar();
  } while (CurChar != 0 && !(CurChar == '<' && RawTextAhead("/STYLE")));
}

// Once converted, later readers see Shift JIS bytes. Every other result, including nullopt, passes
// through unchanged.
std::optional<uint8_t> THtmlScanner::CharsetFromText(std::string_view text) {
  std::optional<uint8_t> charset = CharsetNameLookup(text);
  if (charset == kEucJpCharset) {
    ConvertEucToShiftJis();
    charset = kShiftJisCharset;
  }
  return charset;
}

// The lookup, and with it a possible EUC-JP conversion, runs before the stack check, so the text
// can be converted even with no properties to update. If neither a known name nor "utf-8" is
// found, the top's current code page is still reported.
void THtmlScanner::ApplyMetaCharset(std::string_view httpEquiv, std::string_view content) {
  if (Utf8BomSeen || !SameText(httpEquiv, "content-type")) return;
  std::optional<uint8_t> charset = CharsetFromText(content);
  if (!PropStack || PropStack->Count() == 0) return;
  TProperties& top = PropStack->Top();
  if (charset)
    top.SetCharsetCode(*charset);
  else if (Contains(LowerCase(content), "utf-8"))
    top.UseUtf8();
  if (OnViewerCodePage) OnViewerCodePage(top.CodePage);
}

// Runs at most once per scanner: JisConverted stops a second conversion.
void THtmlScanner::ConvertEucToShiftJis() {
  if (JisConverted || Utf8BomSeen) return;  // a UTF-8 document is never EUC-JP
  std::string converted = EucJpToShiftJis(DocText_);
  // Every byte keeps its offset. A current character read from the old
  // text (not the end, not include text) is taken again when its byte
  // changed.
  const bool refetch = CurChar != 0 && includes_.empty() && ReadPos_ > 0 && ReadPos_ <= converted.size() &&
                       converted[ReadPos_ - 1] != DocText_[ReadPos_ - 1];
  DocText_ = std::move(converted);
  ReadEnd_ = DocText_.size();
  JisConverted = true;
  // ReadPos_ is already past the current character, so its byte sits at ReadPos_ - 1. For example,
  // ReadPos_ 10 reads DocText_[9] again.
  if (refetch) {
    CurChar = DocText_[ReadPos_ - 1];
    CurUpper = AsciiUpper(CurChar);
  }
}

}  // namespace html
