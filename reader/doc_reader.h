#pragma once
// The document builder: a recursive-descent reader over the scanner's
// tokens that fills a document root with blocks and text sections. One
// procedure per construct; each reads until a token arrives that it does
// not handle or that is in the termination set its caller handed down.
// While it reads it keeps the property stack: one computed style per open
// element, from which every layout object takes its look.
//
// One reading at a time. The reader object lives for one ParseDocument or
// ParsePlainText call; what it builds belongs to the root.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "reader/html_symbols.h"
#include "reader/read_html.h"
#include "reader/scanner.h"
#include "styles/prop_stack.h"
#include "support/url_target.h"

namespace html {

class TFolio;
class TSectionList;
class TCellBasic;
class TSection;
class TSectionBase;
class TBlock;
class TBodyBlock;
class TFormControlObj;
class ThtmlForm;
class TStyleList;

// Constructs (lists, items, divisions, headings, paragraphs, preformatted
// blocks) open inside one another. A start tag that would open one more is
// skipped: its content goes on in the construct already open. Kept below
// the block nesting that layout accepts.
constexpr int kMaxReadNesting = 150;
// Open elements on the property stack, base set included. An element
// opened beyond this is not pushed (its look is that of its parent), so
// that neither memory nor the refresh after an out-of-order end tag (which
// visits every entry above the one closed) grows with hostile nesting.
constexpr int kMaxOpenElements = 100;
// Linked style sheets one document may ask for, and their bytes in all: a
// document linking one large sheet over and over costs no more than this.
constexpr int kMaxLinkedSheets = 32;
constexpr size_t kMaxLinkedSheetTotal = size_t{16} << 20;

class TDocReader {
 public:
  TDocReader(TSectionList& root, const std::string& text);
  ~TDocReader();
  TDocReader(const TDocReader&) = delete;
  TDocReader& operator=(const TDocReader&) = delete;

  // ---- entry points (read_html.cpp)
  TDocumentInfo ParseDocument(const TLinkHandler& linkHandler, const TMetaHandler& metaHandler,
                              const TSoundHandler& soundHandler, const TIncludeHandler& includeHandler);
  TDocumentInfo ParsePlainText();

  // ---- reader-wide state
  THtmlScanner Scanner;  // CurSymbol, Token, TagAttributes, TagStart, SourcePos
  TPropStack PropStack;
  TSectionList& Root;
  TFolio* Viewer = nullptr;
  TStyleList* Styles = nullptr;  // the root's style list
  TCellBasic* CurCell = nullptr;
  // The text section being filled; owned here until FlushSection hands it
  // to CurCell.
  std::unique_ptr<TSection> CurSection;
  TBodyBlock* BodyBlock = nullptr;
  std::unique_ptr<TUrlTarget> OpenLink;
  bool LinkOpen = false;
  ThtmlForm* CurrentForm = nullptr;
  int BaseFontSize = 3;
  bool NoBreak = false;
  int ListLevel = 0;
  int TableDepth = 0;
  // Constructs open now (TReadNestingScope).
  int ReadNesting = 0;
  // Elements the full stack refused, by name, not yet ended.
  std::map<std::string, int, std::less<>> RefusedElements;
  // Linked sheets asked for so far, and the bytes of those read.
  int LinkedSheets = 0;
  size_t LinkedSheetBytes = 0;
  std::string DocTitle, DocBase, DocBaseTarget;
  // The ID the body block registered under, so that a BODY tag replacing
  // the block takes it out of the names without a sweep (read_html.cpp).
  std::string BodyIdName;
  TLinkHandler LinkHandler;
  TMetaHandler MetaHandler;
  TSoundHandler SoundHandler;

  // ---- tokens (shorthands for the scanner)
  THtmlSymbol Sy() const { return Scanner.CurSymbol; }
  void NextToken() { Scanner.NextToken(); }
  void SkipBlanks() { Scanner.SkipBlanks(); }

  // ---- property stack (read_html.cpp)
  // False when the stack is full: nothing was pushed, and the element's
  // end pops nothing either (PopElement counts it off instead of closing
  // an outer element of the same name).
  bool PushElement(std::string_view tagName, const std::string& classText, const std::string& idText,
                   std::shared_ptr<const TProperties> inlineStyle, const std::string& title,
                   std::string_view pseudo = {});
  // With the class, id, style and title of the current tag.
  bool PushElement(std::string_view tagName, std::string_view pseudo = {});
  void PopElement(std::string_view tagName);
  void DropTop();
  TProperties& Top() const { return PropStack.Top(); }
  // "left", "center", "right", "justify" from the tag's ALIGN; "" otherwise.
  std::string AlignAttribute();
  void ApplyAlign();
  // A new plain text section on Top (not yet in any cell).
  std::unique_ptr<TSection> NewSection(bool applyIndent, const TAttributeList* attributes);
  void StartSection();
  // Hands CurSection (if any) to CurCell; CurSection is none afterwards.
  void FlushSection();
  void InlineBoxStart();

  // ---- reading procedures
  // read_html.cpp
  void ReadBodyContent(const THtmlSymbolSet& termSet);
  void ReadTitle();
  void ReadBodyTag();
  void ReadBase();
  void ReadMeta();
  void ReadLinkElement();
  void ReadStyleElement();
  void ReadSound();
  // read_inline.cpp
  void ReadInline();
  void EndLink();
  // readNext false: the token after the tag (after </map>) is not read,
  // for readers that go on character by character (PRE).
  void ReadLinkStart(bool readNext = true);
  void ReadFontElement(THtmlSymbol symbol, bool inPre);
  void ReadSelectOptions(TFormControlObj* control);
  void ReadTextArea(TFormControlObj* control);
  void ReadMap(bool readNext = true);
  void ReadObject();
  // read_blocks.cpp
  void ReadParagraph(const THtmlSymbolSet& termSet);
  void ReadBreak(const THtmlSymbolSet& termSet);
  void ReadHeading();
  void ReadRule();
  void ReadDivision(THtmlSymbol symbol, const THtmlSymbolSet& termSet);
  // read_lists.cpp
  // Returns with the token that ended the list current (its end tag is not
  // consumed); when no construct may open any more, with the start tag
  // still current, so that the caller passes over it in the same way.
  void ReadList(THtmlSymbol symbol, const THtmlSymbolSet& termSet);
  void ReadListItem(THtmlSymbol listKind, THtmlSymbol symbol, int32_t number, const THtmlSymbolSet& termSet,
                    bool plain, char bulletChar);
  // read_pre.cpp
  void ReadPre();
  void ReadPlainText();
  // read_table.cpp: tables are read by the table reader.
  void ReadTable();

  // ---- blocks (read_blocks.cpp)
  // PushElement(tagName) with the tag's values, then a TBlock added to
  // CurCell whose content cell becomes CurCell. Answers the block.
  TBlock* OpenBlock(std::string_view tagName);
  // Adds an already made block to CurCell and enters its content cell.
  TBlock* EnterBlock(std::unique_ptr<TBlock> block);
  // FlushSection, PopElement(tagName), CurCell := the cell holding `block`.
  void CloseBlock(TBlock* block, std::string_view tagName);
  // The paragraph space of the last block in `cell` moved out (see the
  // block reader); answers whether it was.
  bool TrimLastParaSpace(TCellBasic& cell);
  void MoveParaSpaceOut(TBlock* block);
  // A new form of the document (the root owns it), made CurrentForm.
  ThtmlForm* NewForm();

  // The sets of symbols that the reading procedures share.
  static const THtmlSymbolSet& InlineSet();  // ReadBodyContent's inline set
};

// Counts one open construct for as long as it lives; Entered() is false
// when kMaxReadNesting constructs are open already (nothing is counted then).
class TReadNestingScope {
 public:
  explicit TReadNestingScope(TDocReader& reader) : reader_(reader), entered_(reader.ReadNesting < kMaxReadNesting) {
    if (entered_) ++reader_.ReadNesting;
  }
  ~TReadNestingScope() {
    if (entered_) --reader_.ReadNesting;
  }
  TReadNestingScope(const TReadNestingScope&) = delete;
  TReadNestingScope& operator=(const TReadNestingScope&) = delete;
  bool Entered() const { return entered_; }

 private:
  TDocReader& reader_;
  bool entered_;
};

}  // namespace html
