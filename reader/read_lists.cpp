// Lists and list items.
#include "reader/doc_reader.h"

namespace html {

void TDocReader::ReadList(THtmlSymbol, const THtmlSymbolSet&) { NextToken(); }
void TDocReader::ReadListItem(THtmlSymbol, THtmlSymbol, int32_t, const THtmlSymbolSet&, bool, char) { NextToken(); }

}  // namespace html
