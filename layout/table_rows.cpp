// Table layout: the pass that sizes the columns and rows and places the
// cells, the row heights, and the two passes over a row's cells
// (measuring, then placing with vertical alignment).
//
// Cells are measured span length by span length, but only for the lengths
// some cell has, and each cell once: the work is linear in the grid.
// Contents are placed only while the outermost table places its rows;
// measuring never places, so that nested tables are not placed during the
// measuring of the tables around them.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "layout/image_obj.h"
#include "layout/indent_manager.h"
#include "layout/section_list.h"
#include "layout/table.h"
#include "platform/numeric.h"
#include "support/scope_guard.h"

namespace html {

using plat::ClampToInt;

namespace {

// Sums of the first k values, for the sum of any run in one step.
std::vector<int64_t> PrefixSums(const std::vector<int>& v) {
  std::vector<int64_t> p(v.size() + 1, 0);
  for (size_t k = 0; k < v.size(); ++k) p[k + 1] = p[k] + v[k];
  return p;
}

// What measuring a row for a span length answers.
struct TRowMeasure {
  int64_t Natural = 0;
  int64_t Desired = 0;
  bool Given = false;  // a cell with a height of its own took part
};

// A cell spanning more than one row, measured in the pass of its span.
struct TRowSpanned {
  size_t Span;
  size_t Row;
  TCellObj* Cell;
};

}  // namespace

int ThtmlTable::LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents,
                           int parentHeight, int availHeight, int availWidth, int reserved1, int reserved2, int y) {
  (void)x;
  (void)parentHeight;
  (void)reserved1;
  (void)reserved2;
  TSectionList* doc = Document;
  TTableNestingScope nesting(doc);

  ContentTop = TopY = DrawTop = y;
  StartIndex = index;
  // A list item waiting for its first line gets the table's bottom. The
  // cells do not answer for the item meanwhile: the request is put aside
  // and given back on every way out.
  int* slot = nullptr;
  int* noRequest = nullptr;
  TValueScope<int*> request(doc ? doc->FirstBaselineRequest : noRequest, nullptr);
  if (doc && request.Old() && *request.Old() == 0) slot = request.Old();

  // The room between the floats at y; the argument only when there are no floats to ask.
  int64_t room = availWidth;
  if (indents) room = int64_t{indents->RightSideAt(y)} - indents->LeftIndentAt(y);
  const int w = ClampToInt((GivenWidth > 0 ? int64_t{GivenWidth} : room) - CellGap);

  PrepareGrid();
  const size_t columns = static_cast<size_t>(std::max(ColumnCount, 0));
  if (HasFixedCellWidth && GivenWidth <= 0) {
    SimpleFit(canvas, w);
  } else {
    int totalMin = 0, totalMax = 0;
    PercentageRange(canvas, w, totalMin, totalMax);
    if (w <= totalMin)
      ColWidths = ColMinWidths;
    else if (GivenWidth > 0)
      GivenFit(w);
    else
      AutomaticFit(totalMin, totalMax, w);
  }
  ColWidths.resize(columns, 0);
  int64_t total = CellGap;
  for (int cw : ColWidths) total += cw;
  TotalWidth = ClampToInt(total);

  FindRowHeights(canvas, availHeight);

  // Place the rows.
  const size_t rows = RowList.Count();
  RowHeights.resize(rows, 0);
  const std::vector<int64_t> rowTops = PrefixSums(RowHeights);
  int64_t height = 0;
  HeadRowsHeight = HeadRowsCount = FootRowsHeight = 0;
  FootFirstRow = -1;
  FootTop = 0;
  bool body = false;
  int64_t rowY = y;
  for (size_t i = 0; i < rows; ++i) {
    TCellList* row = RowList[i];
    const int rh = RowHeights[i];
    if (!row) {
      height += rh;
      rowY += rh;
      continue;
    }
    row->RowHeight = rh;
    if (row->RowGroup == 0) {
      ++HeadRowsCount;
      HeadRowsHeight = ClampToInt(int64_t{HeadRowsHeight} + rh);
    } else if (row->RowGroup == 2) {
      if (FootFirstRow < 0) {
        FootFirstRow = static_cast<int>(i);
        FootTop = ClampToInt(height);
      }
      FootRowsHeight = ClampToInt(int64_t{FootRowsHeight} + rh);
    } else {
      body = true;
    }
    height += rh;

    int64_t spanned = 0;
    for (size_t c = 0; c < row->Count(); ++c) {
      TCellObj* cell = row->Entry(c);
      if (!cell) continue;
      int64_t boxHeight = 0;
      if (cell->RowsSpanned > 0) {
        const size_t last = std::min(i + static_cast<size_t>(cell->RowsSpanned), rows);
        boxHeight = rowTops[last] - rowTops[i];
      }
      cell->BoxHeight = ClampToInt(boxHeight);
      spanned = std::max(spanned, boxHeight);
    }
    row->SpannedHeight = ClampToInt(spanned);

    // The outermost table places the cells, and with them every table
    // nested in them; the flag is cleared again on every way out.
    if (!doc) {
      PlaceRow(canvas, *row, ClampToInt(rowY), index);
    } else if (doc->TableNesting == 1) {
      TFlagScope placing(doc->PlacingCells, true);
      PlaceRow(canvas, *row, ClampToInt(rowY), index);
    } else if (doc->PlacingCells) {
      PlaceRow(canvas, *row, ClampToInt(rowY), index);
    }
    rowY += rh;
  }

  RepeatsParts = (HeadRowsHeight > 0 || FootRowsHeight > 0) && body;
  height += CellGap;
  const int answer = ClampToInt(height);
  TotalHeight = answer;
  IndexCount = index - StartIndex;
  maxWidth = TotalWidth;
  NaturalHeight = SectionHeight = answer;
  ContentBottom = DrawBottom = ClampToInt(int64_t{y} + height);
  if (slot) *slot = ContentBottom;
  return answer;
}

void ThtmlTable::FindRowHeights(plat::TCanvas& canvas, int availHeight) {
  const size_t rows = RowList.Count();
  if (rows == 0) return;
  const size_t columns = std::min(static_cast<size_t>(std::max(ColumnCount, 0)), ColWidths.size());
  const int64_t gap = CellGap;
  const int64_t avail = int64_t{availHeight} - gap;
  const int64_t pctBase = std::max<int64_t>(0, avail - static_cast<int64_t>(rows) * gap);
  RowHeights.resize(rows, 0);
  std::vector<int64_t> natural(rows, 0), desired(rows, 0);
  std::vector<bool> fixed(rows, false);
  const std::vector<int64_t> colLeft = PrefixSums(ColWidths);

  // Measuring never places: a table nested in a cell is measured here
  // with the flag clear, also while the outer table places its rows.
  bool noDocument = false;
  TFlagScope measuring(Document ? Document->PlacingCells : noDocument, false);

  // The first pass of a row for one cell of span h: lays the content out
  // at y 0 with a scratch index.
  auto measure = [&](TCellObj& cell, TRowMeasure& m) {
    int64_t spec = 0;
    if (cell.FixedHeight > 0)
      spec = cell.FixedHeight;
    else if (cell.PercentHeight > 0)
      spec = plat::MulDiv(cell.PercentHeight, ClampToInt(pctBase), 100);
    else if (rows == 1)
      spec = pctBase;
    int scratchIndex = 0, scrollWidth = 0;
    const int contentWidth = ClampToInt(std::max<int64_t>(0, int64_t{cell.BoxWidth} - cell.HorzExtra - gap));
    const int contentHeight = ClampToInt(std::max<int64_t>(0, spec - cell.VertExtra));
    cell.ContentHeight =
        cell.Content ? cell.Content->LayoutCell(canvas, 0, scratchIndex, scrollWidth, 0, contentHeight, contentWidth)
                     : 0;
    m.Natural = std::max<int64_t>(m.Natural, int64_t{cell.ContentHeight} + cell.VertExtra);
    if (cell.FixedHeight > 0) {
      m.Natural = std::max<int64_t>(m.Natural, std::max(cell.ContentHeight, cell.FixedHeight));
      m.Given = true;
    } else if (cell.PercentHeight > 0) {
      m.Desired = std::max(m.Desired, spec);
      m.Given = true;
    }
  };

  // Span 1: every row, every cell's box width; longer spans wait for
  // their own pass.
  std::vector<TRowSpanned> tall;
  for (size_t i = 0; i < rows; ++i) {
    TRowMeasure m;
    if (TCellList* row = RowList[i]) {
      const size_t n = std::min(row->Count(), columns);
      for (size_t c = 0; c < n; ++c) {
        TCellObj* cell = row->Entry(c);
        if (!cell || cell->ColsSpanned <= 0) continue;
        const size_t end = std::min(c + static_cast<size_t>(cell->ColsSpanned), columns);
        cell->BoxWidth = ClampToInt(colLeft[end] - colLeft[c]);
        if (cell->RowsSpanned == 1)
          measure(*cell, m);
        else if (cell->RowsSpanned > 1)
          tall.push_back({static_cast<size_t>(cell->RowsSpanned), i, cell});
      }
    }
    m.Desired = std::max(m.Natural, m.Desired);
    natural[i] = m.Natural + gap;
    desired[i] = m.Desired + gap;
    fixed[i] = fixed[i] || m.Given;
  }

  // Longer spans, shortest first; within a span row by row. A row whose
  // spanning cells need more than the rows they span have gets the
  // difference spread over those rows, the last one taking the remainder.
  std::stable_sort(tall.begin(), tall.end(), [](const TRowSpanned& a, const TRowSpanned& b) {
    return a.Span != b.Span ? a.Span < b.Span : a.Row < b.Row;
  });
  for (size_t t = 0; t < tall.size();) {
    const size_t h = tall[t].Span, i = tall[t].Row;
    TRowMeasure m;
    for (; t < tall.size() && tall[t].Span == h && tall[t].Row == i; ++t) measure(*tall[t].Cell, m);
    m.Desired = std::max(m.Natural, m.Desired);
    const int64_t rh = m.Natural + gap, rd = m.Desired + gap;
    if (rh <= gap) continue;
    const size_t end = std::min(i + h, rows);
    const int64_t count = static_cast<int64_t>(end - i);
    int64_t sn = 0, sd = 0;
    for (size_t k = i; k < end; ++k) {
      sn += natural[k];
      sd += desired[k];
      fixed[k] = fixed[k] || m.Given;
    }
    auto spread = [&](std::vector<int64_t>& v, int64_t want, int64_t have) {
      if (want <= have) return;
      const int64_t each = (want - have) / count;
      for (size_t k = i; k < end; ++k) v[k] += each;
      v[end - 1] += (want - have) - each * count;
    };
    spread(natural, rh, sn);
    spread(desired, rd, sd);
  }

  int64_t sumN = 0, sumD = 0;
  int64_t free = 0;
  for (size_t i = 0; i < rows; ++i) {
    sumN += natural[i];
    sumD += desired[i];
    if (!fixed[i]) ++free;
  }

  auto set = [&](size_t i, int64_t v) { RowHeights[i] = ClampToInt(v); };
  // The last row takes what the others leave of the available height.
  auto lastTakesRest = [&](auto&& rowValue) {
    int64_t given = 0;
    for (size_t i = 0; i + 1 < rows; ++i) {
      set(i, rowValue(i));
      given += RowHeights[i];
    }
    set(rows - 1, avail - given);
  };

  if (sumN >= avail) {
    for (size_t i = 0; i < rows; ++i) set(i, natural[i]);
  } else if (sumD < avail && free > 0) {
    // The rows without a height of their own share what is left.
    const int64_t rest = avail - sumD;
    const int64_t q = rest / free;
    int64_t lastFree = -1;
    for (size_t i = 0; i < rows; ++i)
      if (!fixed[i]) lastFree = static_cast<int64_t>(i);
    int64_t shared = 0;
    for (size_t i = 0; i < rows; ++i) {
      int64_t v = desired[i];
      if (!fixed[i]) {
        if (static_cast<int64_t>(i) == lastFree) {
          v += rest - shared;
        } else {
          v += q;
          shared += q;
        }
      }
      set(i, v);
    }
  } else if (sumD < avail) {
    if (sumD <= 0) {
      // Nothing to scale by (collapsed spacing makes the sum negative):
      // the rows share the height equally.
      const int64_t each = avail / static_cast<int64_t>(rows);
      lastTakesRest([&](size_t) { return each; });
    } else {
      const double ratio = static_cast<double>(avail) / static_cast<double>(sumD);
      lastTakesRest([&](size_t i) { return int64_t{plat::Round(static_cast<double>(desired[i]) * ratio)}; });
    }
  } else {
    // sumN < avail <= sumD: each row moves from its natural towards its
    // desired height by the same fraction.
    const double ratio = static_cast<double>(avail - sumN) / static_cast<double>(sumD - sumN);
    lastTakesRest([&](size_t i) {
      return natural[i] + plat::Round(static_cast<double>(desired[i] - natural[i]) * ratio);
    });
  }
}

void ThtmlTable::PlaceRow(plat::TCanvas& canvas, TCellList& row, int y, int& index) {
  const int64_t gap = CellGap;
  for (size_t c = 0; c < row.Count(); ++c) {
    TCellObj* cell = row.Entry(c);
    if (!cell || cell->ColsSpanned <= 0) continue;
    if (cell->Content && cell->Content->Count() > 0) {
      const int64_t free = int64_t{cell->BoxHeight} - cell->ContentHeight - (int64_t{cell->VertExtra} + gap);
      switch (cell->VertAlign) {
        case AlignTop:
          cell->ContentShift = 0;
          break;
        case AlignMiddle:
          cell->ContentShift = ClampToInt(free / 2);
          break;
        case AlignBaseline:
        case AlignBottom:
          cell->ContentShift = ClampToInt(free);
          break;
        default:
          break;
      }
      const int64_t top = int64_t{y} + gap + cell->Paddings[0] + cell->BorderWidths[0] + cell->ContentShift;
      const int width = ClampToInt(std::max<int64_t>(0, int64_t{cell->BoxWidth} - (int64_t{cell->HorzExtra} + gap)));
      const int height = ClampToInt(std::max<int64_t>(0, int64_t{cell->BoxHeight} - cell->VertExtra - gap));
      int scrollWidth = 0;
      cell->Content->LayoutCell(canvas, ClampToInt(top), index, scrollWidth, 0, height, width);
    }
    if (cell->BackImage && Document && Document->ImagesEnabled) {
      // Asked now so that it starts loading and knows its size when painted.
      if (cell->BackImage->FetchImage() == TPictureState::Failed) {
        cell->BackImage.reset();
      } else {
        cell->BackImage->SizeKnown = true;
        cell->BackImagePending = true;
      }
    }
  }
}

}  // namespace html
