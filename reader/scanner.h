#pragma once
// The HTML scanner: turns the 8-bit text of a document into tokens for the
// document builder. Below the token level it is a character reader that
// removes comments, declarations and <% %> blocks, performs server-side
// includes through a handler, folds line ends and keeps the source position
// of every character. It also prepares the document (NUL bytes, UTF-8 mark,
// JIS escapes), reads the raw content of SCRIPT, TEXTAREA and STYLE, applies
// a META character set and decodes character references.
//
// One reading at a time: the builder sets the property stack, the document
// root and the hooks, calls BeginReading, then ReadChar once and NextToken
// for every token.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "reader/html_symbols.h"
#include "reader/read_html.h"
#include "support/attributes.h"
#include "support/char_buffers.h"
#include "support/text_util.h"

namespace html {

class TPropStack;
class TSectionList;
class THtmlScanner;

// The end of the document inside a comment or declaration. The builder
// catches it and ends reading with what was built so far.
class EParseError : public std::runtime_error {
 public:
  EParseError() : std::runtime_error("Open Comment at End of HTML File") {}
};

using TProgressHook = std::function<void(int percentDone)>;
using TScriptHandler =
    std::function<void(const std::string& name, const std::string& language, const std::string& script)>;
using TViewerCodePageHook = std::function<void(int32_t codePage)>;
// Reads STYLE content through ReadRawChar, starting with the `>` of the
// start tag current, and stops with the `<` of the end tag current.
using TStyleSheetHook = std::function<void(THtmlScanner& scanner)>;

// Limits on server-side includes. An include comment read from text that is
// already kMaxIncludeDepth includes deep is skipped without asking the
// handler; text beyond kMaxIncludeBytes in total is dropped.
constexpr size_t kMaxIncludeDepth = 16;
constexpr size_t kMaxIncludeBytes = size_t{16} << 20;
// Preparation: NUL bytes turned into spaces before the document is cut.
constexpr int kMaxNulReplacements = 100;
// Source positions are 32-bit: a longer document is read up to this size.
constexpr size_t kMaxDocumentBytes = 0x7FFFFF00;
// Tag names keep at most this many characters.
constexpr size_t kMaxTagName = 255;
// Progress is reported each time this many document bytes have been read.
constexpr size_t kProgressStep = 4096;

// The numeric value of an attribute text: a whole decimal number (with
// optional fraction and exponent) rounded half to even; with anything after
// the number, the digits before any exponent letter read as one integer
// without sign or point ("10.5px" gives 105); 0 without digits or when the
// value does not fit. Locale-free.
int32_t AttributeNumber(std::string_view text);

// A character set named in a META content or FONT CHARSET text: the first
// table name the lower-cased text contains, with its character set
// (30 stands for EUC-JP). Nothing when no name is contained.
std::optional<uint8_t> CharsetNameLookup(std::string_view text);

class THtmlScanner {
 public:
  enum class TLineEnd : uint8_t { None, AfterCR, AfterLF };
  enum class TReadMode : uint8_t { Main, Include };

  THtmlScanner() = default;
  THtmlScanner(const THtmlScanner&) = delete;
  THtmlScanner& operator=(const THtmlScanner&) = delete;

  // ---- set by the builder before reading
  // Top entry: the element being read (its CodePage encodes text and
  // values); entry 0: the document's base set.
  TPropStack* PropStack = nullptr;
  // Receives ID names and gives the progress share; may be none.
  TSectionList* Root = nullptr;
  TProgressHook OnProgress;
  TIncludeHandler IncludeHandler;
  TScriptHandler ScriptHandler;
  TViewerCodePageHook OnViewerCodePage;
  TStyleSheetHook StyleSheetHook;

  // ---- reading state, read by the builder
  char CurChar = 0;   // current character after line-end folding; 0 at the end
  char CurUpper = 0;  // CurChar with ASCII letters upper-cased
  int32_t SourcePos = -1;
  THtmlSymbol CurSymbol = syEof;
  TokenObj Token;
  TAttributeList TagAttributes;
  int32_t TagStart = 0;
  int32_t HeadingLevel = 0;
  bool InComment = false;
  // Set by the builder: `<` is ordinary in ReadChar (plain text documents).
  bool RawMarkup = false;
  // Set by the builder for the counting pass: no text, IDs or progress.
  bool PreScan = false;
  bool Utf8BomSeen = false;
  bool JisConverted = false;

  // ---- lifecycle
  // Resets every reading state (PreScan and RawMarkup too: set them after)
  // and prepares the text: NUL bytes, UTF-8 mark, JIS escapes. The base set
  // of the property stack takes the document's character set; the viewer
  // is told its code page. The builder then calls ReadChar once.
  void BeginReading(std::string_view text);
  // Back to the start of the prepared text for another pass (PreScan and
  // RawMarkup cleared).
  void RestartReading();

  // ---- character reader
  void ReadRawChar() {
    if (includes_.empty() && ReadPos_ < ReadEnd_) {
      const auto c = static_cast<unsigned char>(DocText_[ReadPos_]);
      if (c > 13 && ((ReadPos_ + 1) & (kProgressStep - 1)) != 0) {
        ++ReadPos_;
        ++SourcePos;
        LineEndState_ = TLineEnd::None;
        CurChar = static_cast<char>(c);
        CurUpper = AsciiUpper(CurChar);
        return;
      }
    }
    ReadRawCharSlow();
  }
  // The next byte without consuming it (0 at the end).
  char PeekRawChar() const;
  // ReadRawChar plus the removal of comments, declarations, <% %> blocks
  // and server-side includes.
  void ReadChar() {
    ReadRawChar();
    if (CurChar == '<' && !RawMarkup) RemoveMarkup();
  }
  void SkipBlanks() {
    while (CurChar == ' ' || CurChar == '\t' || CurChar == '\r') ReadChar();
  }
  // Characters up to and including the next `>` (or the end).
  void SkipPastTagEnd();

  // ---- tokens
  void NextToken();
  // Text up to a control character, CR or `<`, blanks kept, references
  // decoded, appended to `into` (preformatted text).
  void ReadPreText(TokenObj& into);
  // At `&` in text: the decoded reference, or the characters as written.
  void ReadTextReference(TokenObj& into);
  // At `&` in an attribute value: the decoded reference in the code page
  // (0: the system page), or the characters as written, appended to `out`.
  void ReadValueReference(std::string& out, int32_t codePage);

  // ---- raw content
  // SCRIPT content (the `>` of the start tag is current), handed to the
  // script handler or skipped; ends after the end tag.
  void ReadScript();
  // One piece of TEXTAREA content: syText, syEol, syUnknownTag (markup or a
  // reference), syOtherChar, syTextAreaEnd or syEof; `text` is its 8-bit text.
  THtmlSymbol NextTextAreaToken(std::string& text);
  // STYLE content (the `>` of the start tag is current): through the style
  // sheet hook, or skipped; stops with the `<` of `</style` current.
  void ReadStyleContent();
  // A META element: a content-type naming a character set sets it on the
  // top of the property stack.
  void ApplyMetaCharset(std::string_view httpEquiv, std::string_view content);
  // The character set named by the text; EUC-JP converts the document to
  // Shift-JIS once and answers 128.
  std::optional<uint8_t> CharsetFromText(std::string_view text);

  // ---- inspection
  const std::string& DocText() const { return DocText_; }
  size_t ReadPos() const { return ReadPos_; }
  size_t ReadEnd() const { return ReadEnd_; }
  TReadMode ReadMode() const { return includes_.empty() ? TReadMode::Main : TReadMode::Include; }
  TLineEnd LineEndState() const { return LineEndState_; }
  // The code page of the element being read (0: the system page).
  int32_t ElementCodePage() const;

 private:
  struct TIncludeText {
    std::string IncludeText;
    size_t IncludePos = 0;
    // 1 for a text included by the document, one more than the including
    // text's for a text included by an include text.
    size_t Depth = 1;
    size_t IncludeEnd() const { return IncludeText.size(); }
  };

  void ResetState();
  void PrepareDocument();
  void ReadRawCharSlow();
  void ReportProgress();
  void DropUsedIncludes();
  // True when the raw bytes after the current one start with `upperWord`
  // (compared in ASCII upper case).
  bool RawTextAhead(std::string_view upperWord) const;
  void RemoveMarkup();
  void SkipComment();
  void SkipDeclaration();
  void ReadInclude();
  // Depth is the new text's nesting depth (within kMaxIncludeDepth).
  void PushInclude(std::string text, size_t depth);
  // Tells the viewer the code page of the base set.
  void TellViewerCodePage();
  void ConvertEucToShiftJis();

  void ReadTag();
  bool ReadAttribute();
  void ReadQuotedValue(TAttribute& attr);
  void ReadNumberValue(TAttribute& attr);
  void ReadBareValue(TAttribute& attr);
  void ReadText();
  void ReadTextRun();
  void FlushText(TokenObj& into);
  void TextReference(TokenObj& into);
  void TakePlainRun(bool collect);
  // A reference read at `&`: its value, or its characters as written.
  struct TReference;
  TReference ReadReference(bool valueMode);

  std::string DocText_;
  size_t ReadPos_ = 0;
  size_t ReadEnd_ = 0;
  int32_t StartSourcePos_ = -1;
  TLineEnd LineEndState_ = TLineEnd::None;
  std::vector<TIncludeText> includes_;  // innermost last
  size_t includeBytes_ = 0;
  TCharCollection TextBytes_;  // bytes of the text run being read
  // A text run met the end inside a comment: the run is delivered first,
  // and the next token raises the error.
  bool pendingParseError_ = false;
  // Text read before a parse error is kept: the reading stops there and
  // the error is raised by the next token.
  void DeferParseError() {
    pendingParseError_ = true;
    CurChar = 0;
    CurUpper = 0;
  }
};

}  // namespace html
