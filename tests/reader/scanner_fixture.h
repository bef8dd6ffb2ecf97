#pragma once
// A scanner over a property stack with one base set, and a font source
// that realises every character set it is asked for, so that character
// set changes give known code pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reader/scanner.h"
#include "styles/font_metrics.h"
#include "styles/prop_stack.h"
#include "styles/properties.h"

namespace html::testing {

class AnyCharsetFonts final : public TFontMetricsSource {
 public:
  AnyCharsetFonts() { previous_ = SetFontMetricsSource(this); }
  ~AnyCharsetFonts() override { SetFontMetricsSource(previous_); }
  AnyCharsetFonts(const AnyCharsetFonts&) = delete;
  AnyCharsetFonts& operator=(const AnyCharsetFonts&) = delete;

  plat::TTextMetric Realise(const plat::TFont& font) override {
    plat::TTextMetric tm;
    tm.tmHeight = 16;
    tm.tmAscent = 12;
    tm.tmDescent = 4;
    tm.tmAveCharWidth = 8;
    tm.tmMaxCharWidth = 16;
    tm.tmCharSet = font.Charset == plat::DEFAULT_CHARSET ? uint8_t{0} : font.Charset;
    return tm;
  }
  bool IsInstalled(std::string_view) override { return true; }

 private:
  TFontMetricsSource* previous_ = nullptr;
};

// One token as the builder sees it.
struct Tok {
  THtmlSymbol Symbol;
  std::u16string Text;
  std::vector<int32_t> Positions;

  friend bool operator==(const Tok&, const Tok&) = default;
};

inline std::string Describe(const Tok& t) {
  std::string s = "sy" + std::to_string(int(t.Symbol)) + " \"";
  for (char16_t c : t.Text) {
    if (c >= 32 && c < 127) {
      s.push_back(static_cast<char>(c));
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
      s += buf;
    }
  }
  s += "\" @";
  for (size_t i = 0; i < t.Positions.size(); ++i) s += (i ? "," : "") + std::to_string(t.Positions[i]);
  return s;
}

inline std::string Describe(const std::vector<Tok>& toks) {
  std::string s;
  for (const Tok& t : toks) s += "  " + Describe(t) + "\n";
  return s;
}

class ScannerFixture : public ::testing::Test {
 protected:
  ScannerFixture() {
    base = &stack.Push(std::make_unique<TProperties>());
    base->CodePage = 1252;
    scanner.PropStack = &stack;
  }

  // Prepares the text and reads the first character, as the builder does.
  void Begin(std::string_view text) {
    scanner.BeginReading(text);
    scanner.ReadChar();
  }

  Tok Next() {
    scanner.NextToken();
    Tok t{scanner.CurSymbol, scanner.Token.Text(), {}};
    for (size_t i = 0; i < scanner.Token.Size(); ++i) t.Positions.push_back(scanner.Token.Index(i));
    return t;
  }

  // Reads tokens until the end of the document.
  void ReadToEnd(size_t limit = 100000) {
    for (size_t i = 0; i < limit; ++i) {
      scanner.NextToken();
      if (scanner.CurSymbol == syEof) return;
    }
    ADD_FAILURE() << "no end of document";
  }

  // Every token up to the end of the document (the end not included).
  std::vector<Tok> ReadAll(std::string_view text) {
    Begin(text);
    std::vector<Tok> toks;
    for (size_t guard = 0; guard < 4 * text.size() + 16; ++guard) {
      Tok t = Next();
      if (t.Symbol == syEof) return toks;
      toks.push_back(t);
    }
    ADD_FAILURE() << "no end of document";
    return toks;
  }

  AnyCharsetFonts fonts;
  TPropStack stack;
  TProperties* base = nullptr;
  THtmlScanner scanner;
};

}  // namespace html::testing
