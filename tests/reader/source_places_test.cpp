// Every character the reader puts into a section is found again from its
// place in the source, also in the section the document's end closes,
// whose text may follow the last tag (inline boxes, link texts and
// anchors go from source places to document indices).
#include <gtest/gtest.h>

#include <string>

#include "tests/reader/doc_fixture.h"

namespace {

struct PlacesCase {
  const char* html;
  const char* text;  // the characters in document order, each once in the markup's text
};

const PlacesCase kPlaces[] = {
    {"Tx<b>bold</b>yT", "TxboldyT"},
    {"plain text without tags", "plain"},
    {"<ul><li>a<i>bc</i>de", "abcde"},
    {"<p>Tx<b>bold</b>yT</p>", "TxboldyT"},
    {"Tx<b>bold</b>yT<br>", "TxboldyT"},
};

TEST(SourcePlaces, EachCharacterIsFoundFromItsPlaceInTheSource) {
  for (const PlacesCase& c : kPlaces) {
    SCOPED_TRACE(c.html);
    reader_test::DocRoot doc(c.html);
    const std::string html = c.html;
    const std::string text = c.text;
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      // The character's place: its next occurrence in the markup outside tags.
      size_t at = from;
      for (bool inTag = false; at < html.size(); ++at) {
        if (html[at] == '<') inTag = true;
        if (!inTag && html[at] == text[i]) break;
        if (html[at] == '>') inTag = false;
      }
      ASSERT_LT(at, html.size()) << "no '" << text[i] << "' in the text";
      from = at + 1;
      EXPECT_EQ(doc.root.DocIndexOfSource(static_cast<int>(at), false), static_cast<int>(i))
          << "character " << i << " '" << text[i] << "' at " << at;
    }
  }
}

}  // namespace
