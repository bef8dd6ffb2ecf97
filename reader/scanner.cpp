// The scanner's character reader: document preparation, raw bytes with
// line-end folding and progress, removal of comments, declarations and
// <% %> blocks, and server-side includes.
#include "reader/scanner.h"

#include <algorithm>
#include <utility>

#include "layout/section_list.h"
#include "platform/numeric.h"
#include "reader/jis_convert.h"
#include "styles/prop_stack.h"
#include "support/scope_guard.h"
#include "support/text_util.h"

namespace html {

namespace {

constexpr uint8_t kShiftJisCharset = 128;



}  // namespace

int32_t THtmlScanner::ElementCodePage() const {
  return PropStack && PropStack->Count() > 0 ? PropStack->Top().CodePage : 0;
}

void THtmlScanner::ResetState() {
  ReadPos_ = 0;
  ReadEnd_ = DocText_.size();
  SourcePos = StartSourcePos_;
  LineEndState_ = TLineEnd::None;
  includes_.clear();
  includeBytes_ = 0;
  CurChar = 0;
  CurUpper = 0;
  CurSymbol = syEof;
  Token.Clear();
  TextBytes_.Reuse();
  TagAttributes.Clear();
  TagStart = 0;
  HeadingLevel = 0;
  InComment = false;
  RawMarkup = false;
  PreScan = false;
  pendingParseError_ = false;
}

void THtmlScanner::BeginReading(std::string_view text) {
  DocText_.assign(text.data(), std::min(text.size(), kMaxDocumentBytes));
  StartSourcePos_ = -1;
  Utf8BomSeen = false;
  JisConverted = false;
  PrepareDocument();
  ResetState();
  TellViewerCodePage();
}

void THtmlScanner::RestartReading() { ResetState(); }

void THtmlScanner::PrepareDocument() {
  // NUL bytes: the first ones become spaces; the document ends at the next.
  int replaced = 0;
  for (size_t i = DocText_.find('\0'); i != std::string::npos; i = DocText_.find('\0', i + 1)) {
    if (replaced == kMaxNulReplacements) {
      DocText_.resize(i);
      break;
    }
    DocText_[i] = ' ';
    ++replaced;
  }
  TProperties* base = PropStack && PropStack->Count() > 0 ? &PropStack->Item(0) : nullptr;
  if (DocText_.size() > 3 && DocText_.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    DocText_.erase(0, 3);
    if (base) base->UseUtf8();
    // Positions still count the mark.
    StartSourcePos_ = 2;
    Utf8BomSeen = true;
  } else if (HasJisEscapes(DocText_)) {
    DocText_ = JisToShiftJis(DocText_);
    JisConverted = true;
    if (base) base->SetCharsetCode(kShiftJisCharset);
  }
}

void THtmlScanner::TellViewerCodePage() {
  if (OnViewerCodePage && PropStack && PropStack->Count() > 0) OnViewerCodePage(PropStack->Item(0).CodePage);
}

void THtmlScanner::DropUsedIncludes() {
  while (!includes_.empty() && includes_.back().IncludePos >= includes_.back().IncludeEnd()) includes_.pop_back();
}

void THtmlScanner::ReportProgress() {
  if (PreScan || !Root || ReadEnd_ == 0 || !OnProgress) return;
  int64_t share = static_cast<int64_t>(Root->ProgressShare) * static_cast<int64_t>(ReadPos_);
  OnProgress(plat::ClampToInt(share / static_cast<int64_t>(ReadEnd_)));
}

void THtmlScanner::ReadRawCharSlow() {
  for (;;) {
    char c;
    DropUsedIncludes();
    if (!includes_.empty()) {
      TIncludeText& inc = includes_.back();
      c = inc.IncludeText[inc.IncludePos++];
    } else if (ReadPos_ < ReadEnd_) {
      c = DocText_[ReadPos_++];
      ++SourcePos;
      if ((ReadPos_ & (kProgressStep - 1)) == 0) ReportProgress();
    } else {
      c = 0;
    }
    // CR, LF, CR LF and LF CR each give one CR; the state resets after a pair.
    if (c == '\n') {
      if (LineEndState_ == TLineEnd::AfterCR) {
        LineEndState_ = TLineEnd::None;
        continue;
      }
      LineEndState_ = TLineEnd::AfterLF;
      c = '\r';
    } else if (c == '\r') {
      if (LineEndState_ == TLineEnd::AfterLF) {
        LineEndState_ = TLineEnd::None;
        continue;
      }
      LineEndState_ = TLineEnd::AfterCR;
    } else {
      LineEndState_ = TLineEnd::None;
      if (c == '\t') c = ' ';
    }
    CurChar = c;
    CurUpper = AsciiUpper(c);
    if (c == 0 && InComment) throw EParseError();
    return;
  }
}

// Looking ahead leaves used include text in place: while it is there, the
// current character is known to come from it.
char THtmlScanner::PeekRawChar() const {
  for (size_t level = includes_.size(); level > 0; --level) {
    const TIncludeText& inc = includes_[level - 1];
    if (inc.IncludePos < inc.IncludeEnd()) return inc.IncludeText[inc.IncludePos];
  }
  return ReadPos_ < ReadEnd_ ? DocText_[ReadPos_] : '\0';
}

bool THtmlScanner::RawTextAhead(std::string_view upperWord) const {
  size_t k = 0;
  // Innermost include text first, then the document.
  for (size_t level = includes_.size(); level > 0 && k < upperWord.size(); --level) {
    const TIncludeText& inc = includes_[level - 1];
    for (size_t i = inc.IncludePos; i < inc.IncludeEnd() && k < upperWord.size(); ++i, ++k)
      if (AsciiUpper(inc.IncludeText[i]) != upperWord[k]) return false;
  }
  for (size_t i = ReadPos_; i < ReadEnd_ && k < upperWord.size(); ++i, ++k)
    if (AsciiUpper(DocText_[i]) != upperWord[k]) return false;
  return k == upperWord.size();
}

void THtmlScanner::SkipPastTagEnd() {
  while (CurChar != '>' && CurChar != 0) ReadChar();
  if (CurChar == '>') ReadChar();
}

void THtmlScanner::RemoveMarkup() {
  // CurChar is `<`; each pass removes one piece of markup and reads the
  // character after it, which may open the next.
  for (;;) {
    char next = PeekRawChar();
    if (next == '!') {
      InComment = true;
      ReadRawChar();  // '!'
      if (PeekRawChar() == '-') {
        ReadRawChar();  // first '-'
        if (PeekRawChar() == '-') {
          ReadRawChar();  // second '-'
          if (IncludeHandler && PeekRawChar() == '#') {
            ReadRawChar();  // '#'
            ReadInclude();
          } else {
            ReadRawChar();
            SkipComment();
          }
        } else {
          SkipDeclaration();
        }
      } else {
        SkipDeclaration();
      }
      InComment = false;
    } else if (next == '%') {
      ReadRawChar();  // '%'
      do {
        ReadRawChar();
      } while (CurChar != 0 && !(CurChar == '%' && PeekRawChar() == '>'));
      if (CurChar == 0) return;
      ReadRawChar();  // '>'
    } else {
      return;
    }
    ReadRawChar();
    if (CurChar != '<' || RawMarkup) return;
  }
}

void THtmlScanner::SkipDeclaration() {
  while (CurChar != '>') ReadRawChar();  // the end of the document raises
  InComment = false;
}

void THtmlScanner::SkipComment() {
  // Starts at the current character; ends with the closing `>` current.
  for (;;) {
    while (CurChar != '-') ReadRawChar();
    ReadRawChar();
    if (CurChar != '-') continue;  // a single dash does not close
    while (CurChar == '-') ReadRawChar();
    while (CurChar == ' ' || CurChar == '\r') ReadRawChar();
    if (CurChar == '!') ReadRawChar();
    if (CurChar == '>') break;
  }
  InComment = false;
}

void THtmlScanner::ReadInclude() {
  // CurChar is the `#` after `<!--`. Used include text stays in place until
  // the next byte is read, so the innermost text is the one it came from.
  const size_t depth = includes_.empty() ? 1 : includes_.back().Depth + 1;
  // References in values are read with ReadChar, which must not remove
  // markup here.
  TFlagScope raw(RawMarkup, true);
  std::string command;
  ReadRawChar();
  while (IsAsciiLetter(CurChar) || IsAsciiDigit(CurChar) || CurChar == '_') {
    command.push_back(CurChar);
    ReadRawChar();
  }
  std::vector<std::string> params;
  for (;;) {
    while (CurChar == ' ' || CurChar == '\r') ReadRawChar();
    if (!IsAsciiLetter(CurChar)) break;
    std::string param;
    while (IsAsciiLetter(CurChar) || IsAsciiDigit(CurChar) || CurChar == '_') {
      param.push_back(CurChar);
      ReadRawChar();
    }
    while (CurChar == ' ' || CurChar == '\r') ReadRawChar();
    param.push_back('=');
    if (CurChar == '=') {
      ReadRawChar();
      while (CurChar == ' ' || CurChar == '\r') ReadRawChar();
      if (CurChar == '"' || CurChar == '\'') {
        char quote = CurChar;
        ReadRawChar();
        while (CurChar != quote && CurChar != 0) {
          if (CurChar == '&') {
            ReadValueReference(param, 0);
            continue;
          }
          param.push_back(CurChar == '\r' ? ' ' : CurChar);
          ReadRawChar();
        }
        if (CurChar == quote) ReadRawChar();
      } else {
        while (CurChar != ' ' && CurChar != '\r' && CurChar != '-' && CurChar != '>' && CurChar != 0) {
          param.push_back(CurChar);
          ReadRawChar();
        }
      }
    }
    params.push_back(std::move(param));
  }
  SkipComment();
  // Too deep: a text that always includes another would never end.
  if (depth > kMaxIncludeDepth) return;
  std::string text;
  IncludeHandler(command, params, text);
  PushInclude(std::move(text), depth);
}

void THtmlScanner::PushInclude(std::string text, size_t depth) {
  if (text.empty()) return;
  DropUsedIncludes();
  if (text.size() > kMaxIncludeBytes - includeBytes_) return;
  includeBytes_ += text.size();
  // A NUL would read as the end of the document.
  std::replace(text.begin(), text.end(), '\0', ' ');
  includes_.push_back({std::move(text), 0, depth});
}

}  // namespace html
