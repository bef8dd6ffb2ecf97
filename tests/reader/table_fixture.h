#pragma once
// The tables of a read document, and their grids as compact text:
//   "A . B | . . C | D E F"
// Rows are separated by " | ", entries by blanks. A cell shows the text of
// its content (sections and nested blocks, blanks trimmed; "_" when it has
// none), a placeholder shows ".". With `spans`, a cell that spans shows
// "(columns x rows)" after its text: "A(2x2)".
#include <string>
#include <vector>

#include "layout/block.h"
#include "layout/table.h"
#include "layout/text_section.h"
#include "support/text_util.h"
#include "tests/reader/doc_fixture.h"

namespace reader_test {

// Every table inside `cell`, in document order, nested tables after the
// table that holds them (outer tables first).
inline void CollectTables(const html::TCellBasic& cell, std::vector<html::ThtmlTable*>& out, int depth = 0) {
  if (depth > 64) return;
  for (int i = 0; i < cell.Count(); ++i) {
    html::TSectionBase* s = cell.Section(i);
    if (auto* table = dynamic_cast<html::ThtmlTable*>(s)) {
      out.push_back(table);
      for (const auto& row : table->RowList)
        for (const auto& c : *row)
          if (c && c->Content) CollectTables(*c->Content, out, depth + 1);
    } else if (auto* block = dynamic_cast<html::TBlock*>(s); block && block->Content) {
      CollectTables(*block->Content, out, depth + 1);
    }
  }
}

inline std::vector<html::ThtmlTable*> FindTables(const html::TCellBasic& cell) {
  std::vector<html::ThtmlTable*> out;
  CollectTables(cell, out);
  return out;
}

// The text of a cell's content: text sections and the text inside blocks,
// joined by blanks; nested tables show as "[table]".
inline std::string ContentText(const html::TCellBasic& cell, int depth = 0) {
  std::string out;
  auto add = [&out](const std::string& part) {
    std::string t(html::TrimView(part));
    if (t.empty()) return;
    if (!out.empty()) out += ' ';
    out += t;
  };
  for (int i = 0; i < cell.Count() && depth <= 64; ++i) {
    html::TSectionBase* s = cell.Section(i);
    if (auto* text = dynamic_cast<html::TSection*>(s))
      add(SectionText(*text));
    else if (dynamic_cast<html::ThtmlTable*>(s))
      add("[table]");
    else if (auto* block = dynamic_cast<html::TBlock*>(s); block && block->Content)
      add(ContentText(*block->Content, depth + 1));
  }
  return out;
}

inline std::string CellText(const html::TCellObj& cell, bool spans = false) {
  if (cell.IsPlaceholder()) return ".";
  std::string t = cell.Content ? ContentText(*cell.Content) : std::string();
  if (t.empty()) t = "_";
  if (spans && (cell.ColsSpanned != 1 || cell.RowsSpanned != 1))
    t += "(" + std::to_string(cell.ColsSpanned) + "x" + std::to_string(cell.RowsSpanned) + ")";
  return t;
}

inline std::string GridText(const html::ThtmlTable& table, bool spans = false) {
  std::string out;
  for (size_t r = 0; r < table.RowList.Count(); ++r) {
    if (r) out += " | ";
    const html::TCellList& row = *table.RowList[r];
    for (size_t i = 0; i < row.Count(); ++i) {
      if (i) out += ' ';
      const html::TCellObj* c = row[i];
      out += c ? CellText(*c, spans) : std::string("-");
    }
  }
  return out;
}

// The row groups of the rows in order: "0 1 1 2".
inline std::string RowGroups(const html::ThtmlTable& table) {
  std::string out;
  for (size_t r = 0; r < table.RowList.Count(); ++r) {
    if (r) out += ' ';
    out += std::to_string(table.RowList[r]->RowGroup);
  }
  return out;
}

}  // namespace reader_test
