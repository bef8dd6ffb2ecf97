// Block elements: paragraphs, line breaks, headings, rules and the
// division family (ADDRESS, BLOCKQUOTE, CENTER, FORM, DIV), with the block
// helpers the other block readers share.
#include <memory>
#include <stdexcept>
#include <string>

#include "layout/block.h"
#include "layout/html_form.h"
#include "layout/page_breaks.h"
#include "layout/rules.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "reader/doc_reader.h"
#include "styles/properties.h"

namespace html {

namespace {

// What a paragraph holds; any other symbol ends it.
const THtmlSymbolSet& ParagraphSet() {
  static const THtmlSymbolSet set{
      syB, syBEnd, syI, syIEnd, syBr, syEm, syEmEnd, syStrong, syStrongEnd, syU, syUEnd, syCite, syVar, syCiteEnd,
      syVarEnd, syTt, syCode, syKbd, sySamp, syTtEnd, syCodeEnd, syKbdEnd, sySampEnd, syImg, syA, syAEnd,
      syUnknownTag, syText, syInput, syTextArea, syTextAreaEnd, sySelect, syFont, syFontEnd, syBasefont, sySub,
      sySubEnd, sySup, sySupEnd, syBig, syBigEnd, sySmall, sySmallEnd, syMap, syPage, syScript, syScriptEnd, syS,
      sySEnd, syStrike, syStrikeEnd, syPanel, syNoBr, syNoBrEnd, syWbr, sySpan, sySpanEnd, syLabel, syLabelEnd,
      syObject, syObjectEnd};
  return set;
}

// What a heading reads with ReadInline. A rule stays inside the heading;
// tables, lists, PRE, MAP, PAGE and another heading end it.
const THtmlSymbolSet& HeadingSet() {
  static const THtmlSymbolSet set{
      syB, syBEnd, syI, syIEnd, syBr, syEm, syEmEnd, syStrong, syStrongEnd, syU, syUEnd, syHr, syCite, syVar,
      syCiteEnd, syVarEnd, syTt, syCode, syKbd, sySamp, syTtEnd, syCodeEnd, syKbdEnd, sySampEnd, syImg, syA, syAEnd,
      syText, syInput, syTextArea, syTextAreaEnd, sySelect, syFont, syFontEnd, syBasefont, sySub, sySubEnd, sySup,
      sySupEnd, syBig, syBigEnd, sySmall, sySmallEnd, syScript, syScriptEnd, syS, sySEnd, syStrike, syStrikeEnd,
      syPanel, syNoBr, syNoBrEnd, syWbr, sySpan, sySpanEnd, syLabel, syLabelEnd, syObject, syObjectEnd};
  return set;
}

// The paragraph space a block's bottom margin gives when it is moved out
// of the block that held it.
constexpr int kParaSpace = 14;

}  // namespace

// ---------------------------------------------------------------- blocks

TBlock* TDocReader::EnterBlock(std::unique_ptr<TBlock> block) {
  TBlock* b = block.get();
  TCellBasic* cell = CurCell;
  cell->AddSection(std::move(block), Scanner.TagStart);
  // A cell keeps every block; should one ever be refused, the reader must
  // not go on into freed content.
  if (cell->Count() == 0 || cell->Section(cell->Count() - 1) != b) throw std::logic_error("block not taken");
  CurCell = b->Content.get();
  return b;
}

TBlock* TDocReader::OpenBlock(std::string_view tagName) {
  PushElement(tagName);
  return EnterBlock(std::make_unique<TBlock>(&Root, &Scanner.TagAttributes, CurCell, Top()));
}

void TDocReader::CloseBlock(TBlock* block, std::string_view tagName) {
  FlushSection();
  PopElement(tagName);
  CurCell = block->ParentCell;
}

bool TDocReader::TrimLastParaSpace(TCellBasic& cell) {
  // A list item answers for the last block inside it: the walk goes down
  // item by item instead of recursing.
  TCellBasic* c = &cell;
  for (;;) {
    TBlock* last = nullptr;
    for (int i = c->Count() - 1; i >= 0 && !last; --i) {
      auto* b = dynamic_cast<TBlock*>(c->Section(i));
      if (b && b->Positioning != PlaceAbsolute) last = b;
    }
    if (!last) return false;
    bool trimmed = false;
    if (last->BottomIsParaSpace) {
      last->BoxValues[piMarginBottom] = 0;
      trimmed = true;
    }
    if (last->Kind != TBlockKind::ListItem || !last->Content) return trimmed;
    c = last->Content.get();
  }
}

void TDocReader::MoveParaSpaceOut(TBlock* block) {
  if (!block || !block->Content || !TrimLastParaSpace(*block->Content)) return;
  block->BoxValues[piMarginBottom] = kParaSpace;
  block->BottomIsParaSpace = true;
}

ThtmlForm* TDocReader::NewForm() {
  Root.Forms.push_back(std::make_unique<ThtmlForm>());
  CurrentForm = Root.Forms.back().get();
  return CurrentForm;
}

// ---------------------------------------------------------------- P

void TDocReader::ReadParagraph(const THtmlSymbolSet& termSet) {
  if (termSet.Contains(syP)) return;  // the paragraph ends the enclosing construct
  TReadNestingScope nesting(*this);
  if (!nesting.Entered()) {
    NextToken();
    return;
  }
  FlushSection();
  // A run of <p> and </p> makes one paragraph with the values of its last <p>.
  std::string align, classText, idText, title;
  std::shared_ptr<const TProperties> style;
  auto keep = [&] {
    align = AlignAttribute();
    classText = Scanner.TagAttributes.ClassSelector();
    idText = Scanner.TagAttributes.IdName();
    style = Scanner.TagAttributes.InlineStyleProps();
    title = Scanner.TagAttributes.TitleText();
  };
  keep();
  SkipBlanks();
  NextToken();
  while (Sy() == syP || Sy() == syPEnd) {
    if (Sy() == syP) keep();
    SkipBlanks();
    NextToken();
  }
  const int height = PropStack.Count();
  PushElement("p", classText, idText, style, title);
  // A full stack takes no entry: nothing may then be set on Top.
  if (!align.empty() && PropStack.Count() > height) Top().SetIfNotStyled(piTextAlign, PropValue(align));
  // The block takes the attributes of the last tag read.
  TBlock* block = EnterBlock(std::make_unique<TBlock>(&Root, &Scanner.TagAttributes, CurCell, Top()));

  const THtmlSymbolSet& content = ParagraphSet();
  while (!termSet.Contains(Sy()) && content.Contains(Sy())) {
    if (Sy() == syUnknownTag)
      NextToken();
    else
      ReadInline();
  }
  // A table directly after the paragraph needs no space above it.
  if (Sy() == syTable) block->BoxValues[piMarginBottom] = 0;
  CloseBlock(block, "p");
  if (Sy() == syPEnd) NextToken();
}

// ---------------------------------------------------------------- BR

void TDocReader::ReadBreak(const THtmlSymbolSet& termSet) {
  (void)termSet;
  TAttributeList& attributes = Scanner.TagAttributes;
  auto pageBreak = [&] {
    if (!PushElement("br", attributes.ClassSelector(), std::string(), attributes.InlineStyleProps(), std::string())) {
      PopElement("br");
      return false;
    }
    bool before = false, after = false, avoidInside = false;
    Top().PageBreakFlags(before, after, avoidInside);
    PopElement("br");
    return before || after;
  };
  if (attributes.Find(syClear)) {
    // The new section carries the clear; no line-break character.
    if (CurSection) FlushSection();
    CurSection = NewSection(false, &attributes);
    if (pageBreak()) {
      FlushSection();
      CurCell->AddSection(std::make_unique<TPage>(&Root), Scanner.TagStart);
      CurSection = NewSection(false, &attributes);
    }
  } else {
    if (!CurSection) CurSection = NewSection(false, &attributes);
    CurSection->AddOneChar(kBreakChar, Scanner.TagStart);
    FlushSection();
    if (pageBreak()) CurCell->AddSection(std::make_unique<TPage>(&Root), Scanner.TagStart);
    CurSection = NewSection(false, &attributes);
  }
  NextToken();
}

// ---------------------------------------------------------------- H1 to H6

void TDocReader::ReadHeading() {
  const int level = Scanner.HeadingLevel;
  if (level < 1 || level > 6) {
    NextToken();
    return;
  }
  TReadNestingScope nesting(*this);
  if (!nesting.Entered()) {
    NextToken();
    return;
  }
  const std::string name = "h" + std::to_string(level);
  FlushSection();
  const int height = PropStack.Count();
  PushElement(name);
  const bool pushed = PropStack.Count() > height;
  if (pushed) ApplyAlign();
  SkipBlanks();
  NextToken();
  if (Sy() == syCenter) {
    if (pushed) Top().SetIfNotStyled(piTextAlign, PropValue("center"));
    NextToken();
  }
  TBlock* block = EnterBlock(std::make_unique<TBlock>(&Root, &Scanner.TagAttributes, CurCell, Top()));
  CurSection = NewSection(true, &Scanner.TagAttributes);

  const THtmlSymbolSet& content = HeadingSet();
  for (;;) {
    const THtmlSymbol sy = Sy();
    if (sy == syP) {
      ReadParagraph({});
    } else if (sy == syUnknownTag) {
      NextToken();
    } else if (sy == syDiv) {
      ReadDivision(syDiv, {syHEnd});
    } else if (content.Contains(sy)) {
      ReadInline();
    } else {
      break;
    }
  }
  CloseBlock(block, name);
  if (Sy() == syHEnd) NextToken();
}

// ---------------------------------------------------------------- HR

void TDocReader::ReadRule() {
  FlushSection();
  PushElement("hr");
  // The rule first: it puts its WIDTH, COLOR and SIZE into the element's
  // properties, from which the block then takes its box.
  auto rule = std::make_unique<THorzLine>(&Root, Top(), &Scanner.TagAttributes);
  auto block = std::make_unique<THRBlock>(&Root, &Scanner.TagAttributes, CurCell, Top());
  THRBlock* hr = block.get();
  EnterBlock(std::move(block));
  CurCell = hr->ParentCell;
  hr->TakeRule(std::move(rule));  // takes the rule's alignment too
  PopElement("hr");
  CurSection.reset();
  NextToken();
}

// ---------------------------------------------------------------- divisions

void TDocReader::ReadDivision(THtmlSymbol symbol, const THtmlSymbolSet& termSet) {
  switch (symbol) {
    case syAddress:
    case syBlockquote:
      // Read as a list. When no construct may open any more, the tag is
      // passed over here: the list reader would leave it current.
      if (ReadNesting >= kMaxReadNesting) {
        NextToken();
        return;
      }
      FlushSection();
      ReadList(symbol, termSet + THtmlSymbolSet{syAddressEnd, syBlockquoteEnd});
      if (Sy() == syAddressEnd || Sy() == syBlockquoteEnd) NextToken();
      return;

    case syCenter: {
      TReadNestingScope nesting(*this);
      if (!nesting.Entered()) {
        NextToken();
        return;
      }
      // No block: the centring travels with the pushed properties.
      FlushSection();
      PushElement("center", std::string(), std::string(), nullptr, std::string());
      NextToken();
      ReadBodyContent(termSet + THtmlSymbolSet{syCenterEnd});
      FlushSection();
      PopElement("center");
      if (Sy() == syCenterEnd) NextToken();
      return;
    }

    case syForm: {
      TReadNestingScope nesting(*this);
      if (!nesting.Entered()) {
        NextToken();
        return;
      }
      // A FORM directly inside a form ends it and starts the next one at
      // the same level.
      const THtmlSymbolSet inner = termSet + THtmlSymbolSet{syForm, syFormEnd};
      while (Sy() == syForm) {
        FlushSection();
        TBlock* block = OpenBlock("form");
        NewForm();
        NextToken();
        ReadBodyContent(inner);
        FlushSection();
        PopElement("form");
        MoveParaSpaceOut(block);
        CurCell = block->ParentCell;
        if (Sy() == syFormEnd) {
          CurrentForm = nullptr;
          NextToken();
        }
      }
      return;
    }

    case syDiv: {
      TReadNestingScope nesting(*this);
      if (!nesting.Entered()) {
        NextToken();
        return;
      }
      FlushSection();
      const int height = PropStack.Count();
      PushElement("div");
      if (PropStack.Count() > height) ApplyAlign();
      TBlock* block = EnterBlock(std::make_unique<TBlock>(&Root, &Scanner.TagAttributes, CurCell, Top()));
      CurSection = NewSection(true, nullptr);
      NextToken();
      ReadBodyContent(termSet + THtmlSymbolSet{syDivEnd});
      FlushSection();
      PopElement("div");
      MoveParaSpaceOut(block);
      CurCell = block->ParentCell;
      CurSection = NewSection(true, nullptr);
      if (Sy() == syDivEnd) NextToken();
      return;
    }

    default: NextToken(); return;
  }
}

}  // namespace html
