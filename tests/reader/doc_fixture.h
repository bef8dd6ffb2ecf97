#pragma once
// Reading whole documents into a root with the viewer's default settings,
// and a compact text of the block and section structure they build:
//   body[p["text"] ul[li["a"]] hr pre"x" page]
// Blocks show their tag (and ".class" when they have one) with their
// content in brackets; text sections their text in quotes, with the line
// break character as "\n" and the no-break space as "~"; preformatted
// sections are prefixed "pre".
#include <memory>
#include <string>

#include "layout/block.h"
#include "layout/body_block.h"
#include "layout/list_item.h"
#include "layout/page_breaks.h"
#include "layout/preformatted.h"
#include "layout/rules.h"
#include "layout/section_list.h"
#include "layout/text_section.h"
#include "reader/read_html.h"

namespace reader_test {

inline std::string SectionText(const html::TSection& s) {
  std::string out;
  for (char16_t c : s.SectionText) {
    if (c == 8)
      out += "\\n";
    else if (c == 0xA0)
      out += "~";
    else if (c < 0x80)
      out += static_cast<char>(c);
    else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Describe(const html::TCellBasic& cell);

inline std::string DescribeSection(const html::TSectionBase& s) {
  if (auto* pre = dynamic_cast<const html::TPreFormated*>(&s)) return "pre\"" + SectionText(*pre) + "\"";
  if (auto* text = dynamic_cast<const html::TSection*>(&s)) return "\"" + SectionText(*text) + "\"";
  if (dynamic_cast<const html::TPage*>(&s)) return "page";
  if (dynamic_cast<const html::THRBlock*>(&s)) return "hr";
  if (auto* block = dynamic_cast<const html::TBlock*>(&s)) {
    std::string name = block->TagClassText;  // "tag.class"
    if (!name.empty() && name.back() == '.') name.pop_back();
    if (dynamic_cast<const html::TBodyBlock*>(&s)) name = "body";
    return name + "[" + (block->Content ? Describe(*block->Content) : std::string()) + "]";
  }
  return "?";
}

inline std::string Describe(const html::TCellBasic& cell) {
  std::string out;
  for (int i = 0; i < cell.Count(); ++i) {
    if (i) out += ' ';
    out += DescribeSection(*cell.Section(i));
  }
  return out;
}

// A document root with the viewer's defaults, as a load prepares it.
struct DocRoot {
  html::TSectionList root{nullptr, nullptr};
  html::TDocumentInfo info;

  DocRoot() {
    root.SetDefaults("Times New Roman", "Courier New", 10, 5, 1, true, false, plat::clWhite, plat::clBlue,
                     plat::clPurple, plat::clBlue, plat::clBlack, 12);
  }
  explicit DocRoot(const std::string& html) : DocRoot() { Read(html); }
  void Read(const std::string& html) { info = html::ParseDocument(html, root, {}, {}, {}, {}); }
  void ReadPlain(const std::string& text) { info = html::ParsePlainText(text, root); }
  std::string Structure() const { return Describe(root); }
  // The body block (the root's last block), or null.
  html::TBodyBlock* Body() const {
    for (int i = root.Count() - 1; i >= 0; --i)
      if (auto* b = dynamic_cast<html::TBodyBlock*>(root.Section(i))) return b;
    return nullptr;
  }
};

}  // namespace reader_test
