// Table widths: the width range a table reports, the column ranges with
// and without percentages, and the fits that share a width among the
// columns.
//
// Column values come from document content and attributes and can be
// anything up to the length clamp, so sums are made in 64 bits and
// saturated into the 32-bit range. Spanning cells are visited span length
// by span length, but only for the lengths some cell has: the work is
// linear in the grid, whatever the spans.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "layout/section_list.h"
#include "layout/table.h"
#include "platform/numeric.h"

namespace html {

using plat::ClampToInt;

namespace {

// MulDiv of values worked out in 64 bits.
int MulDiv64(int64_t a, int64_t b, int64_t c) { return plat::MulDiv(ClampToInt(a), ClampToInt(b), ClampToInt(c)); }

void AddSat(int& a, int64_t b) { a = ClampToInt(int64_t{a} + b); }

int64_t Sum(const std::vector<int>& v, size_t from, size_t count) {
  int64_t s = 0;
  for (size_t k = from; k < from + count; ++k) s += v[k];
  return s;
}

int SumAll(const std::vector<int>& v) { return ClampToInt(Sum(v, 0, v.size())); }

bool HasPixelWidth(const TCellObj& cell) { return cell.WidthAmount > 0 && !cell.WidthIsPercent; }

// A real cell, the columns it covers and its place among the real cells.
struct TSpanned {
  TCellObj* Cell;
  size_t Col;
  size_t Span;
  size_t Ordinal;
};

// Calls `each` for every real cell of the grid in row order with its
// column, its span (cut to the grid) and its place among the real cells.
template <typename Each>
void ForEachCell(const ThtmlTable& table, Each&& each) {
  const size_t columns = static_cast<size_t>(std::max(table.ColumnCount, 0));
  size_t ordinal = 0;
  for (size_t r = 0; r < table.RowList.Count(); ++r) {
    const TCellList* row = table.RowList[r];
    if (!row) continue;
    const size_t n = std::min(row->Count(), columns);
    for (size_t c = 0; c < n; ++c) {
      TCellObj* cell = row->Entry(c);
      if (!cell || cell->ColsSpanned <= 0) continue;
      each(*cell, c, std::min(static_cast<size_t>(cell->ColsSpanned), columns - c), ordinal++);
    }
  }
}

// Visits the real cells of the grid: those spanning one column at once
// through `single`, the others afterwards through `spanning` in the order
// of their span lengths (row by row within a length), as passes h = 1, 2,
// ... over the whole grid would meet them.
template <typename Single, typename Spanning>
void VisitBySpan(const ThtmlTable& table, Single&& single, Spanning&& spanning) {
  std::vector<TSpanned> wide;
  ForEachCell(table, [&](TCellObj& cell, size_t c, size_t span, size_t ordinal) {
    if (span == 1)
      single(cell, c, ordinal);
    else
      wide.push_back({&cell, c, span, ordinal});
  });
  std::stable_sort(wide.begin(), wide.end(), [](const TSpanned& a, const TSpanned& b) { return a.Span < b.Span; });
  for (const TSpanned& w : wide) spanning(*w.Cell, w.Col, w.Span, w.Ordinal);
}

// The content's width range with the cell's padding, border and spacing.
void CellRange(const ThtmlTable& table, const TCellObj& cell, const std::pair<int, int>& content, int& minWidth,
               int& maxWidth) {
  const int64_t extra = int64_t{cell.HorzExtra} + table.CellGap;
  minWidth = ClampToInt(content.first + extra);
  maxWidth = ClampToInt(content.second + extra);
}

// The width a column needs for `width` to be its share: a width beyond
// MulDiv's range needs all there is.
int WidthForShare(int64_t width, int64_t perMille) {
  const int need = MulDiv64(width, 1000, perMille);
  return need < 0 && width > 0 ? INT32_MAX : need;
}

}  // namespace

const std::vector<std::pair<int, int>>& ThtmlTable::CellContentRanges(plat::TCanvas& canvas) {
  TCellRanges& cache = CellRanges;
  if (Document && cache.Cycle == Document->LayoutCycle && cache.Canvas == &canvas) return cache.Ranges;
  cache.Ranges.clear();
  ForEachCell(*this, [&](TCellObj& cell, size_t, size_t, size_t) {
    int mn = 0, mx = 0;
    if (cell.Content) cell.Content->CellWidthRange(canvas, mn, mx);
    cache.Ranges.emplace_back(mn, mx);
  });
  cache.Canvas = &canvas;
  cache.Cycle = Document ? Document->LayoutCycle : -1;
  return cache.Ranges;
}

void ThtmlTable::WidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth) {
  PrepareGrid();
  int totalMin = 0, totalMax = 0;
  if (HasFixedCellWidth && GivenWidth == 0)
    SimpleRange(canvas, totalMin, totalMax);
  else
    PercentageRange(canvas, GivenWidth, totalMin, totalMax);
  minWidth = std::max(ClampToInt(int64_t{totalMin} + CellGap), GivenWidth);
  maxWidth = std::max(ClampToInt(int64_t{totalMax} + CellGap), GivenWidth);
}

void ThtmlTable::SimpleRange(plat::TCanvas& canvas, int& totalMin, int& totalMax) {
  const size_t n = static_cast<size_t>(std::max(ColumnCount, 0));
  ColMinWidths.assign(n, 0);
  ColMaxWidths.assign(n, 0);
  RowHeights.clear();

  const auto& ranges = CellContentRanges(canvas);
  VisitBySpan(
      *this,
      [&](TCellObj& cell, size_t c, size_t ordinal) {
        int mn = 0, mx = 0;
        CellRange(*this, cell, ranges.at(ordinal), mn, mx);
        if (HasPixelWidth(cell))
          mn = mx = std::max(mn, ClampToInt(int64_t{cell.WidthAmount} + cell.HorzExtra + CellGap));
        ColMinWidths[c] = std::max(ColMinWidths[c], mn);
        ColMaxWidths[c] = std::max(ColMaxWidths[c], mx);
      },
      [&](TCellObj& cell, size_t c, size_t h, size_t ordinal) {
        int mn = 0, mx = 0;
        CellRange(*this, cell, ranges.at(ordinal), mn, mx);
        // Here the pixel width does not have the spacing and padding added.
        if (HasPixelWidth(cell)) {
          mn = std::max(mn, cell.WidthAmount);
          mx = mn;
        }
        // Widens the spanned columns in proportion to what they have, or
        // the first one when they have nothing.
        auto widen = [&](std::vector<int>& cols, int want) {
          const int64_t sum = Sum(cols, c, h);
          if (sum >= want) return;
          if (sum > 0) {
            for (size_t k = c; k < c + h; ++k) AddSat(cols[k], MulDiv64(cols[k], int64_t{want} - sum, sum));
          } else {
            cols[c] = want;
          }
        };
        widen(ColMinWidths, mn);
        widen(ColMaxWidths, mx);
      });

  totalMin = SumAll(ColMinWidths);
  totalMax = SumAll(ColMaxWidths);
}

void ThtmlTable::PercentageRange(plat::TCanvas& canvas, int w, int& totalMin, int& totalMax) {
  const size_t n = static_cast<size_t>(std::max(ColumnCount, 0));
  ColMinWidths.assign(n, 0);
  ColMaxWidths.assign(n, 0);
  ColPerMille.assign(n, 0);
  RowHeights.clear();

  // The share of the table width a cell asks for, in tenths of a percent.
  auto shareOf = [&](const TCellObj& cell) {
    if (cell.WidthIsPercent) return cell.WidthAmount;
    if (cell.WidthAmount <= 0 || w <= 0) return 0;
    const int pct = plat::MulDiv(cell.WidthAmount, 1000, w);
    // Far wider than the table does not fit MulDiv's answer: the whole.
    return pct < 0 ? 1000 : std::min(1000, pct);
  };

  const auto& ranges = CellContentRanges(canvas);
  VisitBySpan(
      *this,
      [&](TCellObj& cell, size_t c, size_t ordinal) {
        int mn = 0, mx = 0;
        CellRange(*this, cell, ranges.at(ordinal), mn, mx);
        ColMaxWidths[c] = std::max(ColMaxWidths[c], mx);
        ColMinWidths[c] = std::max(ColMinWidths[c], mn);
        ColPerMille[c] = std::max(ColPerMille[c], shareOf(cell));
      },
      [&](TCellObj& cell, size_t c, size_t h, size_t ordinal) {
        int mn = 0, mx = 0;
        CellRange(*this, cell, ranges.at(ordinal), mn, mx);
        const int pct = shareOf(cell);
        const size_t end = c + h;
        int64_t sumMax = 0, sumMin = 0, sumPct = 0;
        int64_t free = 0;
        for (size_t k = c; k < end; ++k) {
          sumMax += ColMaxWidths[k];
          sumMin += ColMinWidths[k];
          if (ColPerMille[k] > 0)
            sumPct += ColPerMille[k];
          else
            ++free;
        }
        // A cell across the whole table widens it only past the width.
        if (h == n) {
          sumMin = std::max<int64_t>(sumMin, w);
          sumMax = std::max<int64_t>(sumMax, w);
        }
        const int64_t minEx = mn - sumMin;
        const int64_t maxEx = mx - sumMax;

        if (pct > 0 || sumPct > 0) {
          const int64_t share = free > 0 ? std::max<int64_t>(0, (pct - sumPct) / free) : 0;
          const int64_t total = std::max<int64_t>(sumPct, pct);
          if (free == 0 && sumPct + 1 < pct) {
            for (size_t k = c; k < end; ++k) ColPerMille[k] = MulDiv64(ColPerMille[k], pct, sumPct);
          } else if (share > 0) {
            for (size_t k = c; k < end; ++k)
              if (ColPerMille[k] == 0) ColPerMille[k] = ClampToInt(share);
          }
          if (minEx > 0) {
            for (size_t k = c; k < end; ++k) {
              if (free > 0 && sumMax > 0)
                AddSat(ColMinWidths[k], MulDiv64(minEx, ColMaxWidths[k], sumMax));
              else
                AddSat(ColMinWidths[k], MulDiv64(minEx, ColPerMille[k], total));
            }
          }
          if (maxEx > 0)
            for (size_t k = c; k < end; ++k) AddSat(ColMaxWidths[k], MulDiv64(maxEx, ColPerMille[k], total));
          return;
        }

        // No percentages: the columns share the cell's width in proportion
        // to what they have (equally when nothing); the first one takes
        // what rounding leaves.
        auto spread = [&](std::vector<int>& cols, int want, int64_t sum) {
          int64_t added = 0;
          for (size_t k = c; k < end; ++k) {
            cols[k] = sum == 0 ? ClampToInt(want / static_cast<int64_t>(h)) : MulDiv64(want, cols[k], sum);
            added += cols[k];
          }
          if (added < want) AddSat(cols[c], want - added);
        };
        if (minEx > 0) spread(ColMinWidths, mn, sumMin);
        if (maxEx > 0) spread(ColMaxWidths, mx, sumMax);
      });

  totalMin = SumAll(ColMinWidths);
  totalMax = SumAll(ColMaxWidths);
}

void ThtmlTable::SimpleFit(plat::TCanvas& canvas, int w) {
  int totalMin = 0, totalMax = 0;
  SimpleRange(canvas, totalMin, totalMax);
  const size_t n = ColMinWidths.size();
  if (totalMin > w) {
    ColWidths = ColMinWidths;
    return;
  }
  if (totalMax <= w) {
    ColWidths = ColMaxWidths;
    return;
  }
  const int64_t d = int64_t{totalMax} - totalMin;
  const int64_t s = int64_t{w} - totalMin;
  ColWidths.assign(n, 0);
  int64_t sum = 0;
  for (size_t k = 0; k < n; ++k) {
    ColWidths[k] =
        ClampToInt(int64_t{ColMinWidths[k]} + MulDiv64(int64_t{ColMaxWidths[k]} - ColMinWidths[k], s, d));
    sum += ColWidths[k];
  }
  // One walk from the first column takes off or adds what rounding left,
  // a pixel per column.
  int64_t diff = sum - w;
  for (size_t k = 0; k < n && diff != 0; ++k) {
    if (diff > 0) {
      if (ColMaxWidths[k] > ColMinWidths[k]) {
        --ColWidths[k];
        --diff;
      }
    } else {
      ++ColWidths[k];
      ++diff;
    }
  }
}

void ThtmlTable::GivenFit(int w) {
  const size_t n = std::min({ColPerMille.size(), ColMinWidths.size(), ColMaxWidths.size()});
  ColWidths.assign(n, 0);
  std::vector<bool> held(n, false);
  int64_t sumP = 0, slack = 0, total = 0;
  int64_t plain = 0;
  int64_t lastPlain = -1;

  for (size_t j = 0; j < n; ++j) {
    if (ColPerMille[j] < 1) {
      ColWidths[j] = ColMinWidths[j];
      ++plain;
      lastPlain = static_cast<int64_t>(j);
      slack += std::max<int64_t>(0, int64_t{ColMaxWidths[j]} - ColMinWidths[j]);
    } else {
      const int pw = plat::MulDiv(w, ColPerMille[j], 1000);
      if (pw > ColMinWidths[j]) {
        ColWidths[j] = pw;
        sumP += ColPerMille[j];
      } else {
        ColWidths[j] = ColMinWidths[j];
        held[j] = true;
      }
    }
    total += ColWidths[j];
  }

  int64_t excess = total - w;
  if (excess < 0 && plain > 0) {
    const int64_t shortfall = -excess;
    if (slack > 0 && shortfall / 4 <= slack) {
      for (size_t k = 0; k < n; ++k)
        if (ColPerMille[k] == 0)
          AddSat(ColWidths[k],
                 MulDiv64(shortfall, std::max<int64_t>(0, int64_t{ColMaxWidths[k]} - ColMinWidths[k]), slack));
    } else {
      for (size_t k = 0; k < n; ++k)
        if (ColPerMille[k] == 0) AddSat(ColWidths[k], shortfall / plain);
    }
  } else if (excess < 0) {
    // Every column has a share; those that got it take the rest (sumP is
    // positive whenever one of them did).
    for (size_t k = 0; k < n; ++k)
      if (ColPerMille[k] > 0 && !held[k]) AddSat(ColWidths[k], MulDiv64(-excess, ColPerMille[k], sumP));
  } else if (excess > 0) {
    // Columns that would fall below their minimum keep it; the others give
    // up the excess in proportion to their shares.
    for (int round = 0; round < 4; ++round) {
      bool changed = false;
      for (size_t k = 0; k < n; ++k) {
        if (ColPerMille[k] <= 0 || held[k]) continue;
        if (int64_t{ColWidths[k]} - MulDiv64(excess, ColPerMille[k], sumP) < ColMinWidths[k]) {
          held[k] = true;
          sumP -= ColPerMille[k];
          excess -= int64_t{ColWidths[k]} - ColMinWidths[k];
          ColWidths[k] = ColMinWidths[k];
          changed = true;
        }
      }
      if (!changed) break;
    }
    for (size_t k = 0; k < n; ++k)
      if (ColPerMille[k] > 0 && !held[k]) AddSat(ColWidths[k], -int64_t{MulDiv64(excess, ColPerMille[k], sumP)});
  }

  // What rounding left.
  excess = Sum(ColWidths, 0, n) - w;
  if (excess > 0) {
    for (size_t k = 0; k < n; ++k) {
      if (!held[k]) {
        AddSat(ColWidths[k], -excess);
        break;
      }
    }
  } else if (n > 0) {
    if (lastPlain >= 0) {
      AddSat(ColWidths[static_cast<size_t>(lastPlain)], -excess);
    } else {
      int64_t shortBy = -excess;
      const int64_t columns = static_cast<int64_t>(n);
      if (columns < shortBy) {
        const int64_t each = shortBy / columns;
        for (size_t k = 0; k < n; ++k) AddSat(ColWidths[k], each);
        shortBy -= each * columns;
      }
      for (size_t k = 0; k < n && static_cast<int64_t>(k) < shortBy; ++k) AddSat(ColWidths[k], 1);
    }
  }
}

void ThtmlTable::AutomaticFit(int totalMin, int totalMax, int w) {
  const size_t n = std::min({ColPerMille.size(), ColMinWidths.size(), ColMaxWidths.size()});
  ColWidths.assign(n, 0);
  int64_t sumP = 0;
  for (size_t j = 0; j < n; ++j) sumP += ColPerMille[j];

  if (sumP > 0 && sumP <= 1000) {
    int64_t plainMax = 0;
    int need = 0;
    for (size_t j = 0; j < n; ++j) {
      if (ColPerMille[j] > 0)
        need = std::max(need, WidthForShare(ColMaxWidths[j], ColPerMille[j]));
      else
        plainMax += ColMaxWidths[j];
    }
    if (sumP < 1000)
      need = std::max(need, WidthForShare(plainMax, 1000 - sumP));
    else if (plainMax > 0)
      need = std::max(need, 30000);

    if (need <= w) {
      // Every column at its share of the width the widest of them needs.
      const int plainShare = MulDiv64(need, 1000 - sumP, 1000);
      for (size_t j = 0; j < n; ++j) {
        if (ColPerMille[j] > 0)
          ColWidths[j] = plat::MulDiv(need, ColPerMille[j], 1000);
        else
          ColWidths[j] = plainMax > 0 ? MulDiv64(ColMaxWidths[j], plainShare, plainMax) : 0;
      }
      return;
    }

    // The shares do not fit: columns whose share is below their minimum
    // drop their share, the rest are scaled to the room left, until the
    // shares fit or none is left. The room falls by at least a pixel a
    // round; after kExactRounds it falls by an eighth a round, so that
    // shares rounding to themselves end in a few rounds, not in one round
    // per pixel of a very wide table.
    constexpr int kExactRounds = 64;
    int64_t limit = 0x0FFFFFFF;
    for (int round = 0;; ++round) {
      bool any = false;
      int64_t pctPx = 0, fixedPx = 0;
      for (size_t j = 0; j < n; ++j) {
        if (ColPerMille[j] > 0) {
          const int pw = plat::MulDiv(w, ColPerMille[j], 1000);
          if (ColMinWidths[j] > pw) {
            ColPerMille[j] = 0;
            fixedPx += ColMinWidths[j];
          } else {
            any = true;
            pctPx += pw;
          }
        } else {
          fixedPx += ColMinWidths[j];
        }
      }
      if (!any) break;
      if (pctPx + fixedPx <= w) {
        for (size_t j = 0; j < n; ++j)
          if (ColPerMille[j] > 0) ColMinWidths[j] = ColMaxWidths[j] = plat::MulDiv(w, ColPerMille[j], 1000);
        totalMin = SumAll(ColMinWidths);
        totalMax = SumAll(ColMaxWidths);
        break;
      }
      const int64_t step = round < kExactRounds ? 1 : std::max<int64_t>(1, limit / 8);
      const int64_t room = std::min(int64_t{w} - fixedPx, limit - step);
      limit = room;
      for (size_t j = 0; j < n; ++j)
        if (ColPerMille[j] > 0) ColPerMille[j] = MulDiv64(ColPerMille[j], room, pctPx);
    }
  }

  // Each column gets its minimum and a share of what is left in proportion
  // to how much wider it can use; the column that can use the most more
  // takes what rounding leaves.
  if (n == 0) return;
  const int64_t d = int64_t{totalMax} - totalMin;
  const int64_t s = int64_t{w} - totalMin;
  size_t noted = 0;
  int64_t sum = 0;
  if (d == 0) {
    const int64_t each = s / static_cast<int64_t>(n);
    for (size_t j = 0; j < n; ++j) {
      ColWidths[j] = ClampToInt(ColMinWidths[j] + each);
      sum += ColWidths[j];
    }
  } else {
    int64_t widest = 0;
    for (size_t j = 0; j < n; ++j) {
      const int64_t more = int64_t{ColMaxWidths[j]} - ColMinWidths[j];
      ColWidths[j] = ClampToInt(ColMinWidths[j] + int64_t{MulDiv64(more, s, d)});
      sum += ColWidths[j];
      if (more > widest) {
        widest = more;
        noted = j;
      }
    }
  }
  if (sum != w) AddSat(ColWidths[noted], int64_t{w} - sum);
}

}  // namespace html
