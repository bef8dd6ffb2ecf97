// Block elements: paragraphs, line breaks, headings, rules, divisions.
#include "reader/doc_reader.h"

namespace html {

void TDocReader::ReadParagraph(const THtmlSymbolSet&) { NextToken(); }
void TDocReader::ReadBreak(const THtmlSymbolSet&) { NextToken(); }
void TDocReader::ReadHeading() { NextToken(); }
void TDocReader::ReadRule() { NextToken(); }
void TDocReader::ReadDivision(THtmlSymbol, const THtmlSymbolSet&) { NextToken(); }
TBlock* TDocReader::OpenBlock(std::string_view) { return nullptr; }
TBlock* TDocReader::EnterBlock(std::unique_ptr<TBlock>) { return nullptr; }
void TDocReader::CloseBlock(TBlock*, std::string_view) {}
bool TDocReader::TrimLastParaSpace(TCellBasic&) { return false; }
void TDocReader::MoveParaSpaceOut(TBlock*) {}

}  // namespace html
