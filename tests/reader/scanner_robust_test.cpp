// Hostile input: random and truncated documents are read to their end
// without a crash, a hang or a character that stands for an object.
#include <gtest/gtest.h>

#include <random>

#include "reader/scanner.h"
#include "scanner_fixture.h"

using namespace html;
using html::testing::ScannerFixture;

namespace {

// Fragments that reach many scanner paths: markup openers and closers, references, quotes, line
// ends, raw elements, include comments, a META content-type, and byte sequences for multibyte code
// pages.
const char* const kPieces[] = {
    "<",         ">",          "</",         "<!--",       "-->",         "--",         "<!",
    "<%",        "%>",         "&",          "&#",         "&#x",         ";",          "=",
    "\"",        "'",          " ",          "\r",         "\n",          "\t",         "<script>",
    "</script>", "<style>",    "</style>",   "<textarea>", "</textarea>", "<h3 ",       "<p ",
    "<a href=",  "id=",        "width=",     "50%",        "+1",          "amp",        "euro",
    "\x1B$B",    "\x1B(B",     "\x1B$@",     "\xEF\xBB\xBF", "\x01",      "\x08",       "\x82",
    "\xA4\xA2",  "\xE3\x81",   "\xF0\x9F",   "<!--#i x=1-->", "<!--#",    "#",          "<meta http-equiv=content-type content=",
    "euc-jp>",   "utf-8>",     "65538",      "1F600",      "<br/>",       "<?x?>",      "<!DOCTYPE",
};

// Joins up to maxPieces random picks. There are std::size(kPieces) + 10 possible outcomes: one for
// each fragment, three that give a NUL byte, and seven that give a random byte.
std::string RandomDocument(std::mt19937& rng, size_t maxPieces) {
  std::string doc;
  std::uniform_int_distribution<size_t> count(0, maxPieces);
  std::uniform_int_distribution<size_t> pick(0, std::size(kPieces) + 9);
  std::uniform_int_distribution<int> byte(0, 255);
  for (size_t n = count(rng); n > 0; --n) {
    size_t p = pick(rng);
    if (p < std::size(kPieces))
      doc += kPieces[p];
    else if (p < std::size(kPieces) + 3)
      doc.push_back('\0');
    else
      doc.push_back(static_cast<char>(byte(rng)));
  }
  return doc;
}

// Drives the scanner the way a builder would and counts tokens over the whole test, for the prefix
// test's final check.
class ScannerRobust : public ScannerFixture {
 protected:
  // Reads the document as the builder would, dispatching raw content to
  // its readers; answers false when reading did not come to an end.
  bool ReadLikeTheBuilder(const std::string& doc, bool pre) {
    // budget is the number of steps allowed before reading counts as hung. It is 4 per prepared
    // document byte plus 64, and grows by 4 per byte of each include answer.
    size_t budget = 0;
    int includes = 0;
    // Include text may hold includes itself; a few levels are enough here
    // (the limits have their own tests).
    scanner.IncludeHandler = [&](const std::string&, const std::vector<std::string>&, std::string& text) {
      // After 40 includes the handler stops supplying text, so include chains stay short in this
      // test.
      if (++includes > 40) return;
      text = includeText;
      budget += 4 * text.size();
    };
    try {
      Begin(doc);
      // Uses DocText, the text after preparation, because NUL handling and conversions can change
      // its length.
      budget += 4 * scanner.DocText().size() + 64;
      TokenObj preToken;
      std::string piece;
      for (size_t steps = 0;; ++steps) {
        if (steps > budget) return false;
        // In preformatted mode, text outside tags goes to ReadPreText. A CR and controls 1 to 8
        // are stepped over with ReadChar instead, because ReadPreText leaves a line end current
        // for its caller.
        if (pre && scanner.CurChar != '<') {
          if (scanner.CurChar == 0) break;
          if (scanner.CurChar == '\r' || (scanner.CurChar >= 1 && scanner.CurChar <= 8)) {
            scanner.ReadChar();
          } else {
            scanner.ReadPreText(preToken);
            CheckText(preToken);
            preToken.Clear();
          }
          continue;
        }
        scanner.NextToken();
        ++tokensRead;
        CheckText(scanner.Token);
        switch (scanner.CurSymbol) {
          case syEof:
            return true;
          case syScript:
            scanner.ReadScript();
            break;
          case syStyle:
            scanner.ReadStyleContent();
            break;
          // A META content value is always applied as a content-type, so random character sets
          // switch the code page in the middle of reading.
          case syMeta:
            if (const TAttribute* c = scanner.TagAttributes.Find(syContent))
              scanner.ApplyMetaCharset("content-type", c->StrValue);
            break;
          // A text area is read piece by piece within the same budget, then SkipPastTagEnd passes
          // the rest of its end tag.
          case syTextArea:
            for (size_t i = 0; i <= budget; ++i) {
              THtmlSymbol sy = scanner.NextTextAreaToken(piece);
              if (sy == syEof || sy == syTextAreaEnd) break;
              if (i == budget) return false;
            }
            scanner.SkipPastTagEnd();
            break;
          default:
            break;
        }
      }
    } catch (const EParseError&) {
      // An open comment at the end: reading ends quietly.
    }
    return true;
  }

  // Checks every character of a token: no code 0 to 10 or 13, and a position in [0, document size
  // + 3).
  void CheckText(const TokenObj& token) {
    const auto limit = static_cast<int32_t>(scanner.DocText().size()) + 3;
    for (size_t i = 0; i < token.Size(); ++i) {
      char16_t c = token.Char(i);
      // No placeholder of an image, control or line break; no raw line end.
      ASSERT_TRUE(c > 13 || c == 11 || c == 12) << int(c);
      ASSERT_GE(token.Index(i), 0);
      ASSERT_LT(token.Index(i), limit);
    }
  }

  // The answer the include handler gives in this iteration; it is empty in about half the
  // iterations.
  std::string includeText;
  // Accumulates across every document read in one test.
  size_t tokensRead = 0;
};

// A fixed seed makes failures repeat. Each of the 3000 documents gets a random code page from six,
// random include text, a random script handler or none, and a random preformatted mode.
TEST_F(ScannerRobust, RandomDocumentsAreReadToTheEnd) {
  std::mt19937 rng(20240613);
  const int32_t codePages[] = {1252, 65001, 932, 1251, 50220, 4242};
  std::uniform_int_distribution<size_t> cp(0, std::size(codePages) - 1);
  std::bernoulli_distribution coin(0.5);
  for (int iteration = 0; iteration < 3000; ++iteration) {
    std::string doc = RandomDocument(rng, 120);
    base->CodePage = codePages[cp(rng)];
    includeText = coin(rng) ? RandomDocument(rng, 10) : std::string();
    if (coin(rng))
      scanner.ScriptHandler = [](const std::string&, const std::string&, const std::string&) {};
    else
      scanner.ScriptHandler = nullptr;
    bool pre = coin(rng);
    ASSERT_TRUE(ReadLikeTheBuilder(doc, pre)) << "iteration " << iteration << " "
                                               << ::testing::PrintToString(doc);
    // A failed ASSERT inside CheckText only returns from CheckText, so HasFailure stops the loop
    // and prints the document.
    if (HasFailure()) FAIL() << ::testing::PrintToString(doc);
  }
}

// Every cut point lands somewhere inside a tag, comment, reference, raw element or multibyte
// sequence, and each prefix is read in both modes.
TEST_F(ScannerRobust, EveryPrefixOfADocumentIsReadToTheEnd) {
  const std::string doc =
      "\xEF\xBB\xBF<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
      "charset=utf-8\"><style>p { color: red }</style><script language=js>if (a < b) go();</script>"
      "</head><body bgcolor=#ffffff><h1 id=top>Receipt &#8470; 12</h1><!-- note -- more -->"
      "<table border width=\"100%\"><tr><td align=right>&euro;&nbsp;12.50</td><td>caf\xC3\xA9 &amp; "
      "cr\xC3\xA8me</td></tr></table><p class=\"a b\">x < y &#x1F600; &#65538;<br/>"
      "<textarea rows=2>a &lt; b\r\nc</textarea><%= server %><?php ?></body></html>";
  for (size_t n = 0; n <= doc.size(); ++n) {
    ASSERT_TRUE(ReadLikeTheBuilder(doc.substr(0, n), false)) << n;
    ASSERT_TRUE(ReadLikeTheBuilder(doc.substr(0, n), true)) << n;
    // Stops at the first prefix that failed inside CheckText, printing its length.
    if (HasFailure()) FAIL() << n;
  }
  // About 40 tokens in the whole document, read in every prefix.
  EXPECT_GT(tokensRead, 20 * doc.size());
}

}  // namespace
