// Preformatted text (PRE) and plain text documents. Both read character
// by character, so that blanks and line ends stay as written: every source
// line becomes one preformatted section.
#include <cstdint>
#include <memory>

#include "layout/block.h"
#include "layout/page_breaks.h"
#include "layout/preformatted.h"
#include "layout/section_list.h"
#include "platform/codepage.h"
#include "reader/doc_reader.h"
#include "reader/read_objects.h"
#include "styles/properties.h"
#include "support/char_buffers.h"

namespace html {

namespace {

bool IsControl(char c) { return c >= 1 && c <= 8; }

// Elements that only change the font inside PRE; their end tags pop them.
bool IsPreFontStart(THtmlSymbol sy) {
  switch (sy) {
    case syB:
    case syI:
    case syEm:
    case syStrong:
    case syU:
    case syCite:
    case syVar:
    case sySub:
    case sySup:
    case syBig:
    case sySmall:
    case syS:
    case syStrike:
    case sySpan:
    case syLabel: return true;
    default: return false;
  }
}

bool IsPreFontEnd(THtmlSymbol sy) {
  switch (sy) {
    case syBEnd:
    case syIEnd:
    case syEmEnd:
    case syStrongEnd:
    case syUEnd:
    case syCiteEnd:
    case syVarEnd:
    case sySubEnd:
    case sySupEnd:
    case syBigEnd:
    case sySmallEnd:
    case sySEnd:
    case syStrikeEnd:
    case sySpanEnd:
    case syLabelEnd: return true;
    default: return false;
  }
}

// The inline elements PRE reads as ReadInline does, without reading the
// token after them.
bool IsPreInlineAction(THtmlSymbol sy) {
  switch (sy) {
    case syImg:
    case syPanel:
    case syInput:
    case sySelect:
    case syTextArea:
    case syA:
    case syAEnd:
    case syFont:
    case syBasefont:
    case syMap:
    case syScript:
    case syObject:
    case syPage: return true;
    default: return false;
  }
}

// One PRE element: the line being collected, the block, and the paragraph
// and form opened inside it.
class TPreReader {
 public:
  explicit TPreReader(TDocReader& reader) : r_(reader), s_(reader.Scanner) {}
  void Read();

 private:
  void NewLine(bool applyIndent) {
    r_.CurSection = std::make_unique<TPreFormated>(&r_.Root, applyIndent, r_.OpenLink.get(), r_.Top(), nullptr);
  }
  // The collected characters go into the current line.
  void TokenIntoSection() {
    if (line_.Size() == 0) return;
    if (!r_.CurSection) NewLine(false);
    r_.CurSection->AddTokenText(line_);
    line_.Clear();
  }
  void SwitchFont() {
    if (r_.CurSection) r_.CurSection->SwitchFont(r_.Top());
  }
  // The line ends a paragraph or a block: a line without characters goes
  // (an empty preformatted line would keep its height).
  void FlushOrDrop();
  void EndParagraph();
  void EndForm();
  void PageBreakOfBr();
  // PushElement with the tag's values; false when a full stack took none
  // (nothing may then be set on Top for the element).
  bool Push(std::string_view tagName) { return r_.PushElement(tagName); }
  void InlineAction(THtmlSymbol sy, bool& pending);
  // The block's characters and tags up to the token that ends it.
  void ReadLines();
  // Handles the token just read; false when it ends the block. `pending`
  // is set when an action leaves a token of its own current, to be handled
  // next as if just read.
  bool Dispatch(bool& pending);

  TDocReader& r_;
  THtmlScanner& s_;
  TokenObj line_;
  TBlock* block_ = nullptr;
  TBlock* paragraph_ = nullptr;  // a P opened inside the block
  TBlock* form_ = nullptr;       // a FORM opened inside the block
  int height_ = 0;  // stack height with "pre" pushed
};

void TPreReader::FlushOrDrop() {
  TokenIntoSection();
  if (r_.CurSection && r_.CurSection->Length() == 0) {
    r_.CurSection->RemoveFromDocument();
    r_.CurSection.reset();
  } else {
    r_.FlushSection();
  }
}

void TPreReader::EndParagraph() {
  FlushOrDrop();
  r_.CurSection.reset();
  r_.PopElement("p");
  r_.CurCell = paragraph_->ParentCell;
  paragraph_ = nullptr;
}

void TPreReader::EndForm() {
  TokenIntoSection();
  r_.CurrentForm = nullptr;
  r_.FlushSection();
  r_.PopElement("form");
  r_.CurCell = form_->ParentCell;
  form_ = nullptr;
}

void TPreReader::PageBreakOfBr() {
  TAttributeList& attributes = s_.TagAttributes;
  const bool pushed =
      r_.PushElement("br", attributes.ClassSelector(), std::string(), attributes.InlineStyleProps(), std::string());
  bool before = false, after = false, avoidInside = false;
  if (pushed) r_.Top().PageBreakFlags(before, after, avoidInside);
  r_.PopElement("br");
  if (before || after) r_.CurCell->AddSection(std::make_unique<TPage>(&r_.Root), s_.TagStart);
}

void TPreReader::InlineAction(THtmlSymbol sy, bool& pending) {
  if (!r_.CurSection) NewLine(false);
  switch (sy) {
    case syImg:
    case syPanel: {
      const std::string tag = TagNameOf(sy);
      const bool pushed = Push(tag);
      if (pushed) r_.InlineBoxStart();
      TFloatingObj* object = sy == syImg ? PlaceImage(r_) : PlacePanel(r_);
      ApplyObjectProperties(object, r_.Top());
      r_.PopElement(tag);
      return;
    }
    case syInput:
    case sySelect:
    case syTextArea: {
      const std::string tag = TagNameOf(sy);
      Push(tag);
      TFormControlObj* control = PlaceFormControl(r_, sy);
      if (sy == sySelect) {
        // The control takes its look before its options are read.
        ApplyControlProperties(control, r_.Top());
        r_.ReadSelectOptions(control);
        // Only the SELECT's own end tag is used up; any other token that
        // ended the options is handled next.
        pending = r_.Sy() != sySelectEnd;
      } else {
        if (sy == syTextArea) r_.ReadTextArea(control);
        ApplyControlProperties(control, r_.Top());
      }
      r_.PopElement(tag);
      return;
    }
    case syA: r_.ReadLinkStart(false); return;
    case syMap:
      r_.ReadMap(false);
      // The token that ended the areas is handled next, unless it was the
      // MAP's own end.
      pending = r_.Sy() != syMapEnd;
      return;
    case syAEnd: r_.EndLink(); return;
    case syFont:
    case syBasefont:
      r_.ReadFontElement(sy, true);
      SwitchFont();
      return;
    case syScript: s_.ReadScript(); return;
    case syPage:
      r_.FlushSection();
      r_.CurCell->AddSection(std::make_unique<TPage>(&r_.Root), s_.TagStart);
      NewLine(false);
      return;
    default:
      // OBJECT: without an object handler the tag is passed by and its
      // content read as the block's text.
      return;
  }
}

bool TPreReader::Dispatch(bool& pending) {
  const THtmlSymbol sy = r_.Sy();
  if (IsPreFontStart(sy)) {
    TokenIntoSection();
    if (Push(TagNameOf(sy))) {
      r_.Top().TakeTextBackground();
      r_.InlineBoxStart();
    }
    SwitchFont();
    return true;
  }
  if (IsPreFontEnd(sy)) {
    TokenIntoSection();
    r_.PopElement(EndTagNameOf(sy));
    SwitchFont();
    return true;
  }
  if (IsPreInlineAction(sy)) {
    TokenIntoSection();
    InlineAction(sy, pending);
    return true;
  }
  switch (sy) {
    case syEof:
    case syPreEnd:
    case syTable:
    case syTdEnd:
    case syThEnd: return false;

    case syP:
      if (paragraph_)
        EndParagraph();
      else
        FlushOrDrop();
      if (s_.CurChar == '\r') s_.ReadChar();
      Push("p");
      paragraph_ = r_.EnterBlock(std::make_unique<TBlock>(&r_.Root, &s_.TagAttributes, r_.CurCell, r_.Top()));
      NewLine(true);
      return true;

    case syPEnd:
      if (paragraph_) {
        EndParagraph();
        NewLine(true);
      }
      return true;

    case syFontEnd:
      TokenIntoSection();
      // Only a FONT opened inside the block ends here.
      if (r_.PropStack.Count() > height_) r_.PopElement("font");
      SwitchFont();
      return true;

    case syBr:
      // The line ends here; the break itself adds no character.
      TokenIntoSection();
      r_.FlushSection();
      PageBreakOfBr();
      NewLine(false);
      if (s_.CurChar == '\r') s_.ReadChar();
      return true;

    case syForm:
      if (paragraph_) EndParagraph();
      if (form_) {
        EndForm();
      } else {
        TokenIntoSection();
        r_.FlushSection();
      }
      form_ = r_.OpenBlock("form");
      r_.NewForm();
      NewLine(true);
      return true;

    case syFormEnd:
      if (paragraph_) EndParagraph();
      if (form_) EndForm();
      if (!r_.CurSection) NewLine(true);
      return true;

    case syStyle:
      // A style sheet applies wherever it stands; its content is no text.
      TokenIntoSection();
      r_.ReadStyleElement();
      pending = true;
      return true;

    case syText:
      // A `<` that starts no tag (or text an action left current).
      for (size_t i = 0; i < s_.Token.Size(); ++i) line_.AppendChar(s_.Token.Char(i), s_.Token.Index(i));
      return true;

    default: return true;  // any other tag is dropped
  }
}

void TPreReader::ReadLines() {
  bool pending = false;
  for (;;) {
    if (!pending) {
      const char c = s_.CurChar;
      if (c == 0) {
        r_.NextToken();  // the end of the document becomes the current symbol
        break;
      }
      if (c == '\r') {
        TokenIntoSection();
        r_.FlushSection();
        NewLine(false);
        s_.ReadChar();
        continue;
      }
      if (c != '<') {
        if (IsControl(c))
          s_.ReadChar();
        else
          s_.ReadPreText(line_);
        continue;
      }
      r_.NextToken();
    }
    pending = false;
    if (!Dispatch(pending)) break;
  }
}

void TPreReader::Read() {
  r_.FlushSection();
  TPropStack& stack = r_.PropStack;
  const int base = stack.Count();
  const bool pushed = r_.PushElement("pre");
  height_ = stack.Count();
  const int32_t preSerial = r_.Top().Serial;
  block_ = r_.EnterBlock(std::make_unique<TBlock>(&r_.Root, &s_.TagAttributes, r_.CurCell, r_.Top()));
  NewLine(true);

  try {
    ReadLines();
  } catch (...) {
    // Reading ends (an open comment, say): the line collected so far is
    // kept with the section the reader's end hands to its cell.
    try {
      TokenIntoSection();
    } catch (...) {
    }
    throw;
  }

  if (form_) {
    EndForm();
  } else {
    TokenIntoSection();
    r_.FlushSection();
  }
  r_.CurSection.reset();
  // "pre" and everything opened inside the block go. The entry is found
  // by its serial: an end tag inside may have removed entries below it.
  int keep = base;
  if (pushed) {
    keep = -1;
    for (int i = stack.TopIndex(); i >= 1 && keep < 0; --i)
      if (stack.Item(i).Serial == preSerial) keep = i;
  }
  if (keep >= 1)
    while (stack.Count() > keep) r_.DropTop();
  // Counts the refused element off, unless a dropped entry took it along.
  if (!pushed && r_.RefusedElements.count(std::string_view("pre"))) r_.PopElement("pre");
  r_.CurCell = block_->ParentCell;
  if (r_.Sy() == syPreEnd) r_.NextToken();
}

// Bytes of a plain text line are converted in batches of about this many.
constexpr size_t kPlainBatch = 200;

}  // namespace

void TDocReader::ReadPre() {
  TReadNestingScope nesting(*this);
  if (!nesting.Entered() || Scanner.TagAttributes.Find(syWrap)) {
    // Flowing text in the preformatted look; "</pre>" pops "pre". Also
    // when no construct may open any more.
    FlushSection();
    PushElement("pre");
    NextToken();
    return;
  }
  TPreReader(*this).Read();
}

void TDocReader::ReadPlainText() {
  Scanner.ReadChar();
  FlushSection();
  PushElement("pre", std::string(), std::string(), nullptr, std::string());
  TBlock* block = EnterBlock(std::make_unique<TBlock>(&Root, &Scanner.TagAttributes, CurCell, Top()));
  auto newLine = [&] { CurSection = std::make_unique<TPreFormated>(&Root, false, OpenLink.get(), Top(), nullptr); };
  newLine();

  // The bytes of the line not yet converted, and the characters converted
  // from them; both keep their storage from batch to batch.
  const int32_t codePage = Scanner.ElementCodePage();
  const unsigned page = plat::ResolveCodePage(static_cast<unsigned>(codePage));
  TCharCollection bytes, head;
  TokenObj token;
  // Converts the first `count` bytes into the line and keeps the rest.
  auto convert = [&](size_t count) {
    if (count == 0) return;
    if (count == bytes.Size()) {
      token.AddString(bytes, codePage);
      bytes.Reuse();
    } else {
      head.Reuse();
      for (size_t i = 0; i < count; ++i) head.AppendChar(bytes.Char(i), bytes.Index(i));
      token.AddString(head, codePage);
      const size_t rest = bytes.Size() - count;
      head.Reuse();
      for (size_t i = 0; i < rest; ++i) head.AppendChar(bytes.Char(count + i), bytes.Index(count + i));
      bytes.Reuse();
      bytes.AddCollection(head);
    }
    CurSection->AddTokenText(token);
    token.Clear();
  };
  // A batch ends before the line's last character, which may still be
  // waiting for its trailing bytes: a batch never cuts a character (nor the
  // surrogate pair a four-byte character becomes).
  auto lastCharStart = [&] {
    const std::string_view view = bytes.View();
    size_t start = 0;
    for (size_t pos = 0; pos < view.size();) {
      start = pos;
      pos = plat::CharNextExA(page, view, pos);
    }
    return start;
  };

  for (char c = Scanner.CurChar; c != 0; c = Scanner.CurChar) {
    if (c == '\r') {
      convert(bytes.Size());
      FlushSection();
      newLine();
    } else {
      bytes.AppendChar(IsControl(c) ? '?' : c, Scanner.SourcePos);
      if (bytes.Size() > kPlainBatch) convert(lastCharStart());
    }
    Scanner.ReadChar();
  }
  convert(bytes.Size());
  FlushSection();
  PopElement("pre");
  CurCell = block->ParentCell;
}

}  // namespace html
