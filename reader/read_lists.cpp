// Lists (OL, UL, DIR, MENU, DL, and ADDRESS and BLOCKQUOTE, which read as
// lists) and their items (LI, DD, DT).
#include <cstdint>
#include <memory>
#include <string>

#include "layout/block.h"
#include "layout/list_item.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "reader/doc_reader.h"
#include "styles/properties.h"
#include "support/scope_guard.h"
#include "support/text_util.h"

namespace html {

namespace {

bool IsListStart(THtmlSymbol sy) { return sy == syOl || sy == syUl || sy == syDir || sy == syMenu || sy == syDl; }

// The lists whose items count in ListLevel.
bool IsLeveledList(THtmlSymbol sy) { return sy == syOl || sy == syUl || sy == syDir || sy == syMenu; }

// End tags that end a list before it has any content.
bool IsEmptyListEnd(THtmlSymbol sy) {
  return sy == syOlEnd || sy == syUlEnd || sy == syDirEnd || sy == syMenuEnd || sy == syDlEnd ||
         sy == syBlockquoteEnd;
}

// What a list item reads with ReadInline.
const THtmlSymbolSet& ItemSet() {
  static const THtmlSymbolSet set{
      syB, syBEnd, syI, syIEnd, syBr, syH, syEm, syEmEnd, syStrong, syStrongEnd, syU, syUEnd, syCite, syVar,
      syCiteEnd, syVarEnd, syTt, syCode, syKbd, sySamp, syTtEnd, syCodeEnd, syKbdEnd, sySampEnd, syImg, syA, syAEnd,
      syText, syInput, syTextArea, syTextAreaEnd, sySelect, syFont, syFontEnd, syBasefont, sySub, sySubEnd, sySup,
      sySupEnd, syBig, syBigEnd, sySmall, sySmallEnd, syMap, syPage, syScript, syScriptEnd, syS, sySEnd, syStrike,
      syStrikeEnd, syPanel, syNoBr, syNoBrEnd, syWbr, sySpan, sySpanEnd, syLabel, syLabelEnd, syObject, syObjectEnd};
  return set;
}

// What ends a division opened directly inside a list, besides the list's
// own termination set.
const THtmlSymbolSet& ListDivisionEnds() {
  static const THtmlSymbolSet set{syOlEnd, syLi, syUlEnd, syDirEnd, syMenuEnd, syDlEnd, syDd, syDt, syEof};
  return set;
}

int32_t NextNumber(int32_t n) { return n < INT32_MAX ? n + 1 : n; }

}  // namespace

// When no construct may open any more, the start tag is left current (as
// a list's end tag is left current when the list ends): every caller then
// passes over it with its NextToken and the list's content flows into the
// construct already open.
void TDocReader::ReadList(THtmlSymbol symbol, const THtmlSymbolSet& termSet) {
  TReadNestingScope nesting(*this);
  if (!nesting.Entered()) return;

  // 1. Numbering and markers from the tag.
  int32_t number = 1;
  char bulletChar = '1';
  bool plain = false;
  const TAttributeList& attributes = Scanner.TagAttributes;
  if (symbol == syOl) {
    if (const TAttribute* start = attributes.Find(syStart); start && start->NumValue >= 0) number = start->NumValue;
    if (const TAttribute* type = attributes.Find(syType); type && !type->StrValue.empty())
      bulletChar = type->StrValue[0];
  } else if (symbol == syUl) {
    const TAttribute* type = attributes.Find(syType);
    plain = attributes.Find(syPlain) ||
            (type && (SameText(type->StrValue, "none") || SameText(type->StrValue, "plain")));
  }

  // 2. The list's block.
  FlushSection();
  const std::string name = TagNameOf(symbol);
  TBlock* block = OpenBlock(name);
  NextToken();

  // 3. An end tag right away: an empty list.
  if (IsEmptyListEnd(Sy())) {
    // The list's own element goes, whichever list end tag came: popping
    // the end tag's element would leave this one open for the rest of the
    // document (<address></blockquote>).
    PopElement(name);
    CurCell = block->ParentCell;
    return;
  }

  // 4. Items and whatever else the list holds.
  const bool leveled = IsLeveledList(symbol);
  if (leveled) ++ListLevel;
  TFinally restoreLevel([&] {
    if (leveled) --ListLevel;
  });
  const THtmlSymbol endSymbol = EndSymbolOf(symbol).value_or(syEof);
  const THtmlSymbolSet divisionEnds = termSet + ListDivisionEnds();
  const THtmlSymbolSet& inlineSet = InlineSet();
  do {
    const THtmlSymbol sy = Sy();
    if (sy == syP) {
      ReadParagraph(termSet);
    } else if (sy == syLi || sy == syDd || sy == syDt) {
      const TAttribute* value = sy == syLi ? Scanner.TagAttributes.Find(syValue) : nullptr;
      if (value && value->NumValue != 0) number = value->NumValue;
      ReadListItem(symbol, sy, number, termSet, plain, bulletChar);
      number = NextNumber(number);
    } else if (IsListStart(sy)) {
      ReadList(sy, termSet);
      if (!termSet.Contains(Sy())) NextToken();
    } else if (sy == syAddress || sy == syBlockquote) {
      ReadDivision(sy, termSet);
    } else if (sy == syCenter || sy == syForm || sy == syDiv) {
      ReadDivision(sy, divisionEnds);
    } else if (inlineSet.Contains(sy)) {
      ReadInline();
    } else if (!termSet.Contains(sy)) {
      NextToken();
    }
  } while (Sy() != syEof && Sy() != endSymbol && !termSet.Contains(Sy()));

  // 5. Closing; the end tag stays current for the caller.
  FlushSection();
  MoveParaSpaceOut(block);
  PopElement(name);
  CurCell = block->ParentCell;
}

void TDocReader::ReadListItem(THtmlSymbol listKind, THtmlSymbol symbol, int32_t number,
                              const THtmlSymbolSet& termSet, bool plain, char bulletChar) {
  TReadNestingScope nesting(*this);
  if (!nesting.Entered()) {
    NextToken();
    return;
  }
  // 1. The item's block and its first section.
  FlushSection();
  const std::string name = TagNameOf(symbol);
  PushElement(name);
  TBlock* item = EnterBlock(std::make_unique<TBlockLI>(&Root, &Scanner.TagAttributes, ListLevel, number, bulletChar,
                                                       plain, listKind, CurCell, Top()));
  CurSection = NewSection(true, nullptr);
  const TSection* firstSection = CurSection.get();

  // 2.
  SkipBlanks();
  NextToken();

  // 3. The content.
  const bool inList = IsListStart(listKind);
  const THtmlSymbolSet& content = ItemSet();
  for (;;) {
    const THtmlSymbol sy = Sy();
    if (sy == syP) {
      if (!inList) break;  // an item outside a list ends at a paragraph
      ReadParagraph({});
    } else if (sy == syPEnd || sy == syUnknownTag) {
      NextToken();
    } else if (IsListStart(sy)) {
      const bool opens = ReadNesting < kMaxReadNesting;
      ReadList(sy, termSet);
      // The item's own space stays; only the nested list's is taken away.
      if (opens) TrimLastParaSpace(*CurCell);
      // A symbol of the termination set ends the constructs outside too:
      // it must stay current for them.
      if (!termSet.Contains(Sy())) NextToken();
    } else if (sy == syAddress || sy == syBlockquote || sy == syCenter || sy == syForm || sy == syDiv) {
      ReadDivision(sy, termSet);
    } else if (sy == syTable) {
      ReadTable();
    } else if (content.Contains(sy)) {
      ReadInline();
    } else {
      break;
    }
  }

  // 4. An empty item still gets a line for its marker. The first section is
  // still current only while nothing has gone into the item's cell (a
  // section made later might sit at the same address).
  if (CurSection && CurSection.get() == firstSection && CurCell->Count() == 0 && CurSection->Length() == 0)
    CurSection->AddOneChar(kNoBreakSpace, Scanner.TagStart);

  // 5.
  FlushSection();
  MoveParaSpaceOut(item);
  PopElement(name);
  CurCell = item->ParentCell;
}

}  // namespace html
