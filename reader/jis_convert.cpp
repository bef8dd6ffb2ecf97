/*
 * Converts 7-bit JIS, in which escape sequences switch between single bytes and pairs, and EUC-JP
 * to Shift-JIS. Both converters write their two-byte characters through AppendShiftJisPair.
 * HasJisEscapes tells whether a text uses the escapes at all.
 */
#include "reader/jis_convert.h"

#include <cstdint>

namespace html {

namespace {

constexpr char kEsc = '\x1B';

// The Shift-JIS pair of a JIS row and cell (both 7-bit).
void AppendShiftJisPair(std::string& out, uint8_t j1, uint8_t j2) {
  // For example, row 0x21 and cell 0x21: s1 = (0x22 >> 1) + 0x70 = 0x81; the row is odd, so s2 =
  // 0x21 + 0x1F = 0x40.
  uint8_t s1 = static_cast<uint8_t>(((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0));
  uint8_t s2;
  if (j1 & 1)
    s2 = static_cast<uint8_t>(j2 + 0x1F + (j2 >= 0x60 ? 1 : 0));
  else
    s2 = static_cast<uint8_t>(j2 + 0x7E);
  out.push_back(static_cast<char>(s1));
  out.push_back(static_cast<char>(s2));
}

enum class Escape { None, KanjiIn, KanjiOut };

Escape EscapeAt(std::string_view text, size_t i) {
  // An ESC with fewer than two bytes after it is not an escape; it is then passed on as a single
  // control byte.
  if (i + 2 >= text.size() || text[i] != kEsc) return Escape::None;
  char a = text[i + 1], b = text[i + 2];
  if (a == '$' && (b == '@' || b == 'B')) return Escape::KanjiIn;
  if (a == '(' && (b == 'J' || b == 'B')) return Escape::KanjiOut;
  return Escape::None;
}

}  // namespace

bool HasJisEscapes(std::string_view text) {
  // Takes the later of the first ESC $ @ and the first ESC $ B, then looks for a kanji-out escape
  // after that point.
  size_t at = text.find("\x1B$@");
  size_t bt = text.find("\x1B$B");
  size_t in;
  if (at == std::string_view::npos)
    in = bt;
  else if (bt == std::string_view::npos)
    in = at;
  else
    in = at > bt ? at : bt;
  if (in == std::string_view::npos) return false;
  std::string_view rest = text.substr(in + 3);
  return rest.find("\x1B(J") != std::string_view::npos || rest.find("\x1B(B") != std::string_view::npos;
}

std::string JisToShiftJis(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Text before the first kanji-in escape is read as single bytes.
  bool pairs = false;
  size_t i = 0, n = text.size();
  while (i < n) {
    Escape e = EscapeAt(text, i);
    if (e != Escape::None) {
      pairs = e == Escape::KanjiIn;
      i += 3;
      continue;
    }
    auto j1 = static_cast<uint8_t>(static_cast<uint8_t>(text[i]) & 0x7F);
    // A pair is read only in pair mode, when both bytes are there and the second byte does not
    // start an escape.
    bool alone = !pairs || j1 < 0x21 || i + 1 >= n || EscapeAt(text, i + 1) != Escape::None;
    if (alone) {
      // A byte that was 0x80 must not end the document early.
      out.push_back(j1 == 0 ? ' ' : static_cast<char>(j1));
      ++i;
      continue;
    }
    auto j2 = static_cast<uint8_t>(static_cast<uint8_t>(text[i + 1]) & 0x7F);
    AppendShiftJisPair(out, j1, j2);
    i += 2;
  }
  return out;
}

std::string EucJpToShiftJis(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0, n = text.size();
  while (i < n) {
    auto b = static_cast<uint8_t>(text[i]);
    // Bytes up to 0xA0 are copied unchanged.
    if (b <= 0xA0) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // Masking both bytes to 7 bits gives the JIS row and cell; for example, 0xB0 0xA1 becomes 0x30
    // 0x21 before the pair is converted.
    if (i + 1 < n && static_cast<uint8_t>(text[i + 1]) > 0xA0) {
      AppendShiftJisPair(out, b & 0x7F, static_cast<uint8_t>(text[i + 1]) & 0x7F);
      i += 2;
      continue;
    }
    out.push_back(static_cast<char>(b));
    ++i;
  }
  return out;
}

}  // namespace html
