// Tables: read by the table reader (not yet built: the tag is passed over
// and the table's content flows as ordinary content).
#include "reader/doc_reader.h"

namespace html {

void TDocReader::ReadTable() { NextToken(); }

}  // namespace html
