#pragma once
// Conversions of Japanese text to Shift-JIS: 7-bit JIS with escape
// sequences, and EUC-JP.
#include <string>
#include <string_view>

namespace html {

// Whether the text holds a kanji-in escape (ESC $ @ or ESC $ B; of the first
// of each, the later counts) with a kanji-out escape (ESC ( J or ESC ( B)
// somewhere after it.
bool HasJisEscapes(std::string_view text);

// JIS to Shift-JIS over the whole text. Bytes are taken modulo 128; the
// escapes switch between single bytes and pairs and are dropped. In pair
// mode a control byte or a byte before an escape or the end stands alone.
// No NUL byte is produced.
std::string JisToShiftJis(std::string_view text);

// EUC-JP to Shift-JIS. Bytes up to 0xA0 are copied; bytes above it are
// converted in pairs. A lone byte above 0xA0 is copied, so every byte
// keeps its offset.
std::string EucJpToShiftJis(std::string_view text);

}  // namespace html
