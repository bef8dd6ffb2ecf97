#pragma once
// Tables built straight into a grid, as they stand after the grid is
// prepared: rows of cells and placeholders whose contents are sized
// sections (a width range and a height the test gives), so that column
// widths and row heights can be worked out by hand.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "layout/table.h"
#include "tests/layout/text_fixture.h"

namespace html::testing {

// A section with a width range and a height of the test's choosing that
// records how it was laid out.
class TSizedSection : public TSectionBase {
 public:
  TSizedSection(TSectionList* document, int minWidth, int maxWidth, int height)
      : TSectionBase(document), MinWidth(minWidth), MaxWidth(maxWidth), Height(height) {}

  int MinWidth, MaxWidth, Height;
  int Indices = 0;  // document indices the section takes
  int Layouts = 0;
  int LastY = -1, LastWidth = -1, LastAvailHeight = -1, LastIndex = -1;
  int FirstAvailHeight = -1;  // of the first layout: the measuring one
  bool ThrowWhenPlaced = false;  // fails when laid out at a y other than 0

  int LayoutPass(plat::TCanvas&, int, int& index, int& maxWidth, IndentManager*, int, int availHeight,
                 int availWidth, int, int, int y) override {
    if (ThrowWhenPlaced && y != 0) throw std::runtime_error("placing failed");
    if (Layouts++ == 0) FirstAvailHeight = availHeight;
    LastY = y;
    LastWidth = availWidth;
    LastAvailHeight = availHeight;
    LastIndex = index;
    StartIndex = index;
    index += Indices;
    IndexCount = Indices;
    maxWidth = MaxWidth;
    NaturalHeight = SectionHeight = Height;
    TopY = ContentTop = DrawTop = y;
    ContentBottom = DrawBottom = y + Height;
    return Height;
  }
  void WidthRange(plat::TCanvas&, int& minWidth, int& maxWidth) override {
    minWidth = MinWidth;
    maxWidth = MaxWidth;
  }
};

// One grid position as a test writes it.
struct CellSpec {
  int Min = 0, Max = 0, Height = 0;
  int Cols = 1, Rows = 1;
  int Width = 0;          // pixels, or tenths of a percent with Percent
  bool Percent = false;
  int FixedHeight = 0, PercentHeight = 0;
  AlignKind VAlign = AlignTop;
  bool Placeholder = false;
  bool Empty = false;  // a cell without content
};

inline CellSpec Sized(int min, int max, int height = 10) { return {min, max, height}; }
inline CellSpec Ph(int rows = 0) {
  CellSpec s;
  s.Placeholder = true;
  s.Rows = rows;
  return s;
}

class TableFixture : public TextFixture {
 protected:
  // Opens an element with declarations stored as a STYLE attribute would.
  TProperties& OpenWithDecls(const std::string& tag, const std::vector<std::pair<std::string, std::string>>& decls) {
    TProperties& p = Open(tag);
    for (const auto& [name, value] : decls) p.StoreDeclarationByName(name, value);
    return p;
  }
  void Close() { stack.DeleteAt(stack.TopIndex()); }

  // A table of the given grid; padding on all four sides, no borders.
  std::unique_ptr<ThtmlTable> MakeTable(const std::vector<std::vector<CellSpec>>& grid, int gap = 2, int pad = 0) {
    auto table = std::make_unique<ThtmlTable>(&root, stack.Top(), nullptr);
    table->CellGap = gap;
    table->CellPad = pad;
    int columns = 0;
    bool fixed = false;
    for (const auto& rowSpec : grid) {
      auto row = std::make_unique<TCellList>(nullptr, stack.Top());
      for (const CellSpec& s : rowSpec) {
        if (s.Placeholder) {
          row->Add(std::make_unique<TCellObj>(&root, s.Rows));
          continue;
        }
        auto cell = std::make_unique<TCellObj>(&root, nullptr, nullptr, s.VAlign);
        cell->ColsSpanned = s.Cols;
        cell->RowsSpanned = s.Rows;
        cell->WidthAmount = s.Width;
        cell->WidthIsPercent = s.Percent;
        cell->FixedHeight = s.FixedHeight;
        cell->PercentHeight = s.PercentHeight;
        cell->VertAlign = s.VAlign;
        for (int k = 0; k < 4; ++k) {
          cell->Paddings[k] = pad;
          cell->BorderWidths[k] = 0;
        }
        cell->HorzExtra = cell->VertExtra = 2 * pad;
        if (!s.Empty) {
          auto content = std::make_unique<TSizedSection>(&root, s.Min, s.Max, s.Height);
          sections.push_back(content.get());
          cell->Content->AddSection(std::move(content), 0);
        } else {
          sections.push_back(nullptr);
        }
        if (s.Width > 0 && !s.Percent) fixed = true;
        row->Add(std::move(cell));
      }
      columns = std::max(columns, static_cast<int>(row->Count()));
      table->RowList.Add(std::move(row));
    }
    table->ColumnCount = columns;
    table->HasFixedCellWidth = fixed;
    for (auto* v : {&table->ColWidths, &table->ColMaxWidths, &table->ColMinWidths, &table->ColPerMille})
      v->assign(static_cast<size_t>(columns), 0);
    table->Prepared = true;
    return table;
  }

  // Lays the table out alone in a column of `width` at y, as a cell lays
  // out its sections; answers the height.
  int LayoutTable(ThtmlTable& table, int width, int availHeight = 0, int y = 0) {
    column.Reset();
    column.Init(0, width);
    column.Width = width;
    TCurrentBlockScope current(column, this);
    TIndentBandScope band(column, 0, width, y);
    index = 0;
    maxWidth = 0;
    return table.LayoutPass(canvas(), 0, index, maxWidth, &column, 0, availHeight, width, 0, 0, y);
  }

  // The sections in the order the grid gave the cells (none for empty cells).
  std::vector<TSizedSection*> sections;
  IndentManager column;
  int index = 0;
  int maxWidth = 0;
};

}  // namespace html::testing
