// Preformatted text and plain text documents.
#include "reader/doc_reader.h"

namespace html {

void TDocReader::ReadPre() { NextToken(); }
void TDocReader::ReadPlainText() {}

}  // namespace html
