#pragma once
// Reaching into what a document read built: the body's sections by index,
// nested blocks by a path of indices, and the look of a text section.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "doc_fixture.h"
#include "layout/block.h"
#include "layout/text_section.h"
#include "styles/style_types.h"

namespace reader_test {

// The section at `path` from the body's content: {1, 0} is the first
// section inside the body's second section (a block). Null when any step
// is missing.
inline html::TSectionBase* At(const DocRoot& doc, std::initializer_list<int> path) {
  html::TBodyBlock* body = doc.Body();
  if (!body) return nullptr;
  const html::TCellBasic* cell = body->Content.get();
  html::TSectionBase* s = nullptr;
  for (int i : path) {
    if (!cell || i >= cell->Count()) return nullptr;
    s = cell->Section(i);
    auto* b = dynamic_cast<html::TBlock*>(s);
    cell = b ? b->Content.get() : nullptr;
  }
  return s;
}

inline html::TBlock* BlockAt(const DocRoot& doc, std::initializer_list<int> path) {
  return dynamic_cast<html::TBlock*>(At(doc, path));
}

inline html::TSection* TextAt(const DocRoot& doc, std::initializer_list<int> path) {
  return dynamic_cast<html::TSection*>(At(doc, path));
}

inline int MarginBottom(const html::TBlock* b) { return b ? b->BoxValues[html::piMarginBottom] : -1; }

// The font of the character at `pos` of a section.
inline const html::TMyFont* FontAt(const html::TSection* s, int pos) {
  int overhang = 0;
  return s ? s->Fonts.FontAt(pos, overhang) : nullptr;
}

}  // namespace reader_test
