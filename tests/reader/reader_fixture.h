#pragma once
// Documents read with the reader's handlers and a paint panel (so that
// links get their keyboard stops), and ways to find what the reader made:
// the text sections in document order and the font run of a character.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/controls.h"
#include "tests/reader/doc_fixture.h"

namespace reader_test {

// Every text section under `cell`, in document order (no recursion, so any
// depth of blocks is walked).
inline std::vector<html::TSection*> TextSections(const html::TCellBasic& cell) {
  std::vector<html::TSection*> out;
  struct Pos {
    const html::TCellBasic* cell;
    int next;
  };
  std::vector<Pos> stack{{&cell, 0}};
  while (!stack.empty()) {
    Pos& p = stack.back();
    if (p.next >= p.cell->Count()) {
      stack.pop_back();
      continue;
    }
    html::TSectionBase* s = p.cell->Section(p.next++);
    if (auto* text = dynamic_cast<html::TSection*>(s))
      out.push_back(text);
    else if (auto* block = dynamic_cast<html::TBlock*>(s); block && block->Content)
      stack.push_back({block->Content.get(), 0});
  }
  return out;
}

// Blocks nested in one another below `cell`, counted down the last block
// of each content (the nesting a run of start tags makes).
inline int NestedBlockDepth(const html::TCellBasic& cell) {
  int depth = 0;
  const html::TCellBasic* c = &cell;
  for (;;) {
    const html::TBlock* last = nullptr;
    for (int i = c->Count() - 1; i >= 0 && !last; --i) last = dynamic_cast<const html::TBlock*>(c->Section(i));
    if (!last || !last->Content) return depth;
    ++depth;
    c = last->Content.get();
  }
}

// A root with the viewer's defaults on a shown form's panel; the handlers
// log what they are called with.
struct Doc {
  plat::TForm form;
  plat::TPanel panel{&form};
  html::TSectionList root{nullptr, &panel};
  html::TDocumentInfo info;
  std::vector<std::tuple<std::string, std::string, std::string>> metas;  // httpEq, name, content
  std::vector<std::tuple<std::string, std::string, std::string>> links;  // rel, rev, href
  std::vector<std::tuple<std::string, int, bool>> sounds;                // src, loop, terminate

  Doc() {
    form.Show();
    root.SetDefaults("Times New Roman", "Courier New", 10, 5, 1, true, false, plat::clWhite, plat::clBlue,
                     plat::clPurple, plat::clBlue, plat::clBlack, 12);
  }
  explicit Doc(const std::string& html) : Doc() { Read(html); }

  void Read(const std::string& html) {
    info = html::ParseDocument(
        html, root,
        [this](const std::string& rel, const std::string& rev, const std::string& href) {
          links.emplace_back(rel, rev, href);
        },
        [this](const std::string& httpEq, const std::string& name, const std::string& content) {
          metas.emplace_back(httpEq, name, content);
        },
        [this](const std::string& src, int loop, bool terminate) { sounds.emplace_back(src, loop, terminate); },
        {});
  }
  std::string Structure() const { return Describe(root); }
  std::vector<html::TSection*> Sections() const { return TextSections(root); }
  // All text of the document, the sections' texts one after the other.
  std::string Text() const {
    std::string out;
    for (html::TSection* s : Sections()) out += SectionText(*s);
    return out;
  }
  // The section holding the first occurrence of `c` and its position there.
  html::TSection* SectionWith(char16_t c, int& pos) const {
    for (html::TSection* s : Sections()) {
      const size_t i = s->SectionText.find(c);
      if (i != std::u16string::npos) {
        pos = static_cast<int>(i);
        return s;
      }
    }
    return nullptr;
  }
  // The font run of the first occurrence of `c` in the document, or null.
  html::TFontObj* RunOf(char16_t c) const {
    int pos = 0;
    html::TSection* s = SectionWith(c, pos);
    if (!s) return nullptr;
    int index = 0;
    return s->Fonts.RunAt(pos, index);
  }
  const plat::TFont* FontOf(char16_t c) const {
    html::TFontObj* run = RunOf(c);
    return run && run->RunFont ? run->RunFont.get() : nullptr;
  }
};

}  // namespace reader_test
