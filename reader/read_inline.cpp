// Inline elements: text, font elements, links, images, controls, maps, objects.
#include "reader/doc_reader.h"

namespace html {

void TDocReader::ReadInline() { NextToken(); }
void TDocReader::EndLink() {}
void TDocReader::ReadLinkStart() { NextToken(); }
void TDocReader::ReadFontElement(THtmlSymbol, bool) {}
void TDocReader::ReadSelectOptions(TFormControlObj*) {}
void TDocReader::ReadTextArea(TFormControlObj*) {}
void TDocReader::ReadMap() { NextToken(); }
void TDocReader::ReadObject() { NextToken(); }

}  // namespace html
