// Character references in text and in attribute values: &name; &#nnn;
// &#xhhh;. Numbers are read in unsigned 32-bit arithmetic and cut to their
// low 16 bits; codes below 32 never reach the text as they are, so a
// reference cannot stand in for the placeholder characters of images,
// form controls or line breaks.
#include "platform/codepage.h"
#include "reader/scanner.h"
#include "support/text_util.h"

namespace html {

namespace {

constexpr size_t kMaxEntityName = 11;

// The 16-bit character a decoded reference stands for, before the code
// page's own bytes (127 to 159 from a number) are considered.
char16_t Cut(uint32_t value) { return static_cast<char16_t>(value & 0xFFFF); }

// Conversions hand the page to the platform as it is: 0 and pages it does
// not know stand for the system page there.
unsigned PlatformPage(int32_t codePage) { return static_cast<unsigned>(codePage); }

// The character a single byte stands for in the code page ("?" for one
// below 32). One byte decodes to at most one unit, which the string holds
// in its own inline storage: nothing is allocated.
char16_t CodePageByte(int32_t codePage, char byte) {
  std::u16string wide;
  plat::MultiByteToWideChar(PlatformPage(codePage), std::string_view(&byte, 1), wide);
  return wide.empty() || wide[0] < 32 ? u'?' : wide[0];
}

}  // namespace

// A reference as read: its value, or the characters to keep as text.
struct THtmlScanner::TReference {
  enum class TRefKind { AsWritten, Numeric, Named };
  TRefKind Kind = TRefKind::AsWritten;
  uint32_t Value = 0;
  int32_t Position = 0;  // of the `&`
  char Raw[kMaxEntityName + 1];
  int32_t RawPos[kMaxEntityName + 1];
  size_t RawLength = 0;

  void Keep(char c, int32_t pos) {
    if (RawLength < sizeof(Raw)) {
      Raw[RawLength] = c;
      RawPos[RawLength] = pos;
      ++RawLength;
    }
  }
  bool IsCodePageByte(char16_t code) const { return Kind == TRefKind::Numeric && code >= 127 && code <= 159; }
};

// `valueMode` leaves named references above 255 without `;` as written.
THtmlScanner::TReference THtmlScanner::ReadReference(bool valueMode) {
  THtmlScanner& s = *this;
  TReference r;
  r.Position = s.SourcePos;
  r.Keep('&', s.SourcePos);
  s.ReadChar();
  if (s.CurChar == '#') {
    r.Keep('#', s.SourcePos);
    s.ReadChar();
    uint32_t v = 0;
    if (s.CurChar == 'x' || s.CurChar == 'X') {
      r.Keep(s.CurChar, s.SourcePos);
      s.ReadChar();
      if (HexDigitValue(s.CurChar) < 0) return r;
      for (int d; (d = HexDigitValue(s.CurChar)) >= 0; s.ReadChar()) v = v * 16u + static_cast<uint32_t>(d);
    } else if (IsAsciiDigit(s.CurChar)) {
      for (; IsAsciiDigit(s.CurChar); s.ReadChar()) v = v * 10u + static_cast<uint32_t>(s.CurChar - '0');
    } else {
      return r;
    }
    if (s.CurChar == ';') s.ReadChar();
    r.Kind = TReference::TRefKind::Numeric;
    r.Value = v;
    return r;
  }
  char name[kMaxEntityName];
  size_t length = 0;
  while (length < kMaxEntityName && (IsAsciiLetter(s.CurChar) || IsAsciiDigit(s.CurChar))) {
    name[length++] = s.CurChar;
    r.Keep(s.CurChar, s.SourcePos);
    s.ReadChar();
  }
  std::optional<uint16_t> code = LookupEntity(std::string_view(name, length));
  if (!code) return r;
  if (valueMode && *code > 255 && s.CurChar != ';') return r;
  if (s.CurChar == ';') s.ReadChar();
  r.Kind = TReference::TRefKind::Named;
  r.Value = *code;
  return r;
}

void THtmlScanner::TextReference(TokenObj& into) {
  TReference r = ReadReference(false);
  if (PreScan) return;
  if (r.Kind == TReference::TRefKind::AsWritten) {
    for (size_t i = 0; i < r.RawLength; ++i) TextBytes_.AppendChar(r.Raw[i], r.RawPos[i]);
    return;
  }
  char16_t code = Cut(r.Value);
  char16_t ch;
  if (code == 9) {
    ch = u' ';
  } else if (code < 32) {
    ch = u'?';
  } else if (r.IsCodePageByte(code)) {
    ch = CodePageByte(ElementCodePage(), static_cast<char>(code));
  } else {
    ch = code;
  }
  FlushText(into);
  into.AppendChar(ch, r.Position);
}

void THtmlScanner::ReadTextReference(TokenObj& into) {
  TextBytes_.Clear();
  TextReference(into);
  FlushText(into);
}

void THtmlScanner::ReadValueReference(std::string& out, int32_t codePage) {
  TReference r = ReadReference(true);
  if (r.Kind == TReference::TRefKind::AsWritten) {
    out.append(r.Raw, r.RawLength);
    return;
  }
  char16_t code = Cut(r.Value);
  if (code == 9)
    out.push_back(' ');
  else if (code < 32)
    out.push_back('?');
  else if (code < 128 || r.IsCodePageByte(code))
    out.push_back(static_cast<char>(code));
  else  // appended in place: no string of its own
    plat::WideCharToMultiByte(PlatformPage(codePage), std::u16string_view(&code, 1), out);
}

}  // namespace html
