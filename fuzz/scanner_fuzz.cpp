// Fuzz target: any bytes are read to the end of the document by the token
// reader (with the raw content readers where the builder calls them) and
// by the text area reader. The first input byte chooses the code page and
// the handlers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reader/scanner.h"
#include "styles/prop_stack.h"
#include "styles/properties.h"

namespace {

using namespace html;

constexpr int32_t kCodePages[] = {1252, 65001, 932, 936, 949, 950, 1251, 50220, 51932, 0, 4242};

// Every loop has a bound: tokens cannot outnumber twice the bytes read.
size_t Budget(const THtmlScanner& s, size_t includeBytes) { return 4 * (s.DocText().size() + includeBytes) + 64; }

void ReadTokens(THtmlScanner& s, const size_t& includeBytes) {
  s.ReadChar();
  for (size_t steps = 0;; ++steps) {
    if (steps > Budget(s, includeBytes)) __builtin_trap();  // no progress
    s.NextToken();
    switch (s.CurSymbol) {
      case syEof:
        return;
      case syScript:
        s.ReadScript();
        break;
      case syStyle:
        s.ReadStyleContent();
        break;
      case syMeta:
        if (const TAttribute* content = s.TagAttributes.Find(syContent)) {
          const TAttribute* http = s.TagAttributes.Find(syHttpEquiv);
          s.ApplyMetaCharset(http ? http->StrValue : std::string("content-type"), content->StrValue);
        }
        break;
      case syFont:
        if (const TAttribute* charset = s.TagAttributes.Find(syCharset)) s.CharsetFromText(charset->StrValue);
        break;
      case syTextArea: {
        std::string piece;
        for (size_t i = 0;; ++i) {
          if (i > Budget(s, includeBytes)) __builtin_trap();
          THtmlSymbol sy = s.NextTextAreaToken(piece);
          if (sy == syEof || sy == syTextAreaEnd) break;
        }
        s.SkipPastTagEnd();
        break;
      }
      default:
        break;
    }
  }
}

void ReadTextArea(THtmlScanner& s, const size_t& includeBytes) {
  s.ReadChar();
  std::string piece;
  for (size_t i = 0;; ++i) {
    if (i > Budget(s, includeBytes)) __builtin_trap();
    if (s.NextTextAreaToken(piece) == syEof) return;
  }
}

void ReadPre(THtmlScanner& s, const size_t& includeBytes) {
  s.ReadChar();
  TokenObj line;
  for (size_t i = 0;; ++i) {
    if (i > Budget(s, includeBytes)) __builtin_trap();
    if (s.CurChar == 0) return;
    if (s.CurChar == '<') {
      s.NextToken();
    } else if (s.CurChar == '\r' || (s.CurChar >= 1 && s.CurChar <= 8)) {
      s.ReadChar();
    } else {
      s.ReadPreText(line);
      line.Clear();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t options = data[0];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  TPropStack stack;
  stack.Push(std::make_unique<TProperties>()).CodePage = kCodePages[(options & 0x0F) % std::size(kCodePages)];
  THtmlScanner scanner;
  scanner.PropStack = &stack;
  size_t includeBytes = 0;
  int includes = 0;
  if (options & 0x10) {
    // Include text taken from the document itself, so that it nests.
    scanner.IncludeHandler = [&](const std::string& command, const std::vector<std::string>&, std::string& out) {
      if (++includes > 64) return;
      out = std::string(text.substr(0, std::min<size_t>(text.size(), 64 + command.size())));
      includeBytes += out.size();
    };
  }
  if (options & 0x20) scanner.ScriptHandler = [](const std::string&, const std::string&, const std::string&) {};
  if (options & 0x40) {
    scanner.StyleSheetHook = [](THtmlScanner& s) {
      for (s.ReadRawChar(); s.CurChar != 0 && s.CurChar != '<'; s.ReadRawChar()) {
      }
    };
  }

  try {
    scanner.BeginReading(text);
    switch ((options >> 7) & 1) {
      case 0:
        ReadTokens(scanner, includeBytes);
        break;
      default:
        ReadPre(scanner, includeBytes);
        break;
    }
  } catch (const EParseError&) {
  }
  // The counting pass and the text area reader over the same text.
  try {
    scanner.RestartReading();
    scanner.PreScan = true;
    ReadTokens(scanner, includeBytes);
  } catch (const EParseError&) {
  }
  try {
    scanner.BeginReading(text);
    ReadTextArea(scanner, includeBytes);
  } catch (const EParseError&) {
  }
  return 0;
}
