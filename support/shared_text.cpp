/*
 * Streams write the text's characters; empty text writes nothing.
 */
#include "support/shared_text.h"

#include <ostream>

namespace html {

std::ostream& operator<<(std::ostream& out, const TSharedText& text) { return out << text.str(); }

}  // namespace html
