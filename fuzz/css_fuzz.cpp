// Fuzz target: any bytes are read as style sheets and STYLE attributes,
// and a few elements are resolved against what was read.
//
// Input: a header of 2 bytes, then text.
//   byte 0, flags: bits 0-1 the base location of the linked sheet (none,
//     a local folder, a URL folder, a URL host without a folder); bit 2 the
//     STYLE element's source can be peeked at; bit 3 the element chain gets
//     the input's first words as classes and ids; bit 4 the STYLE element's
//     first character is held by the reader (otherwise a blank is).
//   byte 1: where the text is cut (parts of 255): the first part is the
//     sheet, the rest the STYLE attribute.
// The sheet is read as a STYLE element (a "<" ends it; the parser must stop
// at that "<" having read nothing after it) and, whole, as a linked sheet
// with the base location; the attribute text is read as a STYLE attribute
// and as a sheet. Then a chain of elements is opened, resolved and asked for
// its fonts, box lengths and accessors.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "styles/css_parser.h"
#include "styles/default_sheet.h"
#include "styles/font_metrics.h"
#include "styles/lengths.h"
#include "styles/prop_stack.h"
#include "styles/properties.h"
#include "styles/style_list.h"
#include "support/text_util.h"

namespace {

using namespace html;

// Font metrics that follow the requested height, without the platform's
// text layer (fast and the same on every machine).
class TFuzzFonts final : public TFontMetricsSource {
 public:
  plat::TTextMetric Realise(const plat::TFont& font) override {
    plat::TTextMetric tm;
    const int em = font.Height < 0 ? -font.Height : font.Height;
    tm.tmInternalLeading = em / 5;
    tm.tmHeight = em + tm.tmInternalLeading;
    tm.tmDescent = tm.tmHeight / 4;
    tm.tmAscent = tm.tmHeight - tm.tmDescent;
    tm.tmAveCharWidth = em / 2;
    tm.tmMaxCharWidth = em;
    tm.tmCharSet = font.Charset == plat::DEFAULT_CHARSET ? static_cast<uint8_t>(plat::ANSI_CHARSET) : font.Charset;
    return tm;
  }
  bool IsInstalled(std::string_view family) override {
    return SameText(family, "Arial") || SameText(family, "Times New Roman") || SameText(family, "Courier New");
  }
};

struct TSource {
  std::string_view text;
  size_t pos = 0;
  char Next() { return pos < text.size() ? text[pos++] : 0; }
  char Peek() const { return pos < text.size() ? text[pos] : 0; }
};

// The first few blank-separated words of the input, as class and id names.
std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  auto end = [&] {
    if (!word.empty()) words.push_back(LowerCase(word));
    word.clear();
  };
  for (char c : text.substr(0, 256)) {
    if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '_')
      word += c;
    else
      end();
    if (words.size() == 6) return words;
  }
  end();
  return words;
}

struct TElement {
  const char* tag;
  std::string classes, id, pseudo;
  bool inlineStyle;
};

void UseValues(TProperties& set) {
  TMyFont font = set.MakeFont();
  (void)font;
  int autoCount = 0;
  const TVMarginArray box = set.CopyBoxValues();
  const BoxLengths lengths = ResolveBoxLengths(box, 640, 480, set.EmPixels, set.ExPixels, autoCount);
  (void)lengths;
  BoxLengths objects{};
  ResolveObjectLengths(box, 640, set.EmPixels, set.ExPixels, objects);
  (void)ResolveCellPaddings(box, set.EmPixels, set.ExPixels);
  (void)ResolveVerticalMargins(box, 480, set.EmPixels, set.ExPixels);
  BackgroundPlacement placement[2];
  set.BackgroundLayout(set.EmPixels, set.ExPixels, placement);
  std::string url;
  (void)set.BackgroundImageUrl(url);
  (void)set.ListImageUrl();
  (void)set.LineHeightPixels(font.MetricHeight);
  bool percent = false;
  (void)set.TextIndentValue(percent);
  (void)set.BulletCode();
  (void)set.ZIndexValue();
  (void)set.TransformCode();
  AlignKind align;
  (void)set.VerticalAlignCode(align);
  ClearKind clear;
  (void)set.TakeClearCode(clear);
}

void ResolveChain(const TStyleList& styles, const std::vector<TElement>& chain,
                  const std::shared_ptr<const TProperties>& inlineStyle) {
  TPropStack stack;
  auto root = std::make_unique<TProperties>();
  root->InitFromDefaults(*styles.DefaultRule());
  stack.Push(std::move(root));
  for (const TElement& e : chain) {
    auto set = std::make_unique<TProperties>();
    set->DeriveFrom(stack.Top(), e.tag);
    TProperties& ref = stack.Push(std::move(set));
    ref.ResolveStyle(styles, stack, e.tag, e.classes, e.id, e.inlineStyle ? inlineStyle : nullptr, "", e.pseudo);
    UseValues(ref);
  }
  // An element closed out of order: the ones above it are refreshed.
  const int at = stack.Count() / 2;
  stack.DeleteAt(at);
  for (int i = at; i < stack.Count(); ++i) stack.Item(i).RefreshFromParent(stack.Item(i - 1), styles, stack, i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFuzzFonts fonts;
  static TFontMetricsSource* const installed = SetFontMetricsSource(&fonts);
  (void)installed;
  static const TDefaultSheetSettings settings;
  static const bool parser = (InstallInlineStyleParser(), true);
  (void)parser;

  const uint8_t flags = size > 0 ? data[0] : 0;
  const uint8_t cut = size > 1 ? data[1] : 0;
  const std::string_view text =
      size > 2 ? std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2) : std::string_view();
  const size_t sheetSize = text.size() * cut / 255;
  const std::string_view sheet = text.substr(0, sheetSize);
  const std::string_view attribute = text.substr(sheetSize);
  static const char* const kBases[] = {"", "/fuzz/css/", "http://host/dir/css/", "http://host"};
  const std::string base = kBases[flags & 3];

  TStyleList styles;
  styles.BuildDefaultSheet(settings);

  // A STYLE element: it ends at the end or at a "<", and nothing after that
  // "<" has been taken from the source.
  TSource source{sheet};
  char first = (flags & 16) ? source.Next() : ' ';
  TCssCharPeek peek;
  if (flags & 4) peek = [&source] { return source.Peek(); };
  ParseStyleSheet(
      styles, [&source] { return source.Next(); }, peek, first, true, "");
  if (first == '<') {
    if (source.pos == 0 || sheet[source.pos - 1] != '<') __builtin_trap();
  } else if (first != 0 || (source.pos < sheet.size() && sheet.find('\0') == std::string_view::npos)) {
    __builtin_trap();
  }
  // The rest of the document as a sheet of its own, as a later STYLE element.
  char again = ' ';
  ParseStyleSheet(
      styles, [&source] { return source.Next(); }, again, true, base);

  ParseLinkedStyleSheet(styles, sheet, base);
  ParseLinkedStyleSheet(styles, attribute, std::string());

  auto inlineStyle = NewInlineStyleSet();
  ParseInlineStyle(attribute, *inlineStyle);
  ParseInlineStyle(sheet.substr(0, 4096), *NewInlineStyleSet());

  // Selector keys and words on the text directly.
  const std::string_view head = text.substr(0, 512);
  (void)NormaliseSimpleSelector(head);
  (void)MakeSelectorKey(head, (flags & 32) != 0, styles);
  (void)SplitWords(head, 6);
  std::string functions(head);
  (void)TakeFunctions(functions, 6);
  (void)AbsoluteUrl(head, base.empty() ? "/b/" : base);

  std::vector<TElement> chain = {
      {"body", "", "", "", false},  {"div", "note", "top", "", false}, {"ul", "", "", "", false},
      {"li", "b.a", "", "", false}, {"ol", "", "", "", false},         {"li", "", "", "", false},
      {"p", "a.b", "x", "", true},  {"a", "", "", "link", false},      {"span", "x", "", "", true},
      {"em", "", "", "", false},    {"table", "", "", "", false},      {"tbody", "", "", "", false},
      {"tr", "", "", "", false},    {"td", "", "", "", true},
  };
  if (flags & 8) {
    const std::vector<std::string> words = WordsOf(text);
    for (size_t i = 0; i < words.size(); ++i) {
      TElement& e = chain[(i * 5 + 1) % chain.size()];
      if (i % 2)
        e.id = words[i];
      else
        e.classes = words[i];
    }
  }
  ResolveChain(styles, chain, inlineStyle);
  return 0;
}
