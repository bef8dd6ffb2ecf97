// Table painting: rows, cells with their backgrounds, clipped content and
// borders, the table's 3-D frame, and output page by page.
//
// Document y values become canvas y values by subtracting the root's
// ScrollTop. Sums of document values are taken in 64 bits and clamped
// where they become coordinates again.
#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>

#include "layout/box_border.h"
#include "layout/image_obj.h"
#include "layout/section_list.h"
#include "layout/table.h"
#include "layout/table_block.h"
#include "platform/numeric.h"
#include "support/draw_helpers.h"

namespace html {

using plat::ClampToInt;

namespace {

// A cell's content is painted only when its row lies this close to the clip.
constexpr int64_t kContentReach = 200;
// A row this short or shorter never straddles a printed page's bottom.
constexpr int kSmallRow = 100;
// Tables with more rows than this find the rows a clip meets by search.
constexpr size_t kRowsWalkedWhole = 64;
// Room kept below the body on a page of a table output page by page.
constexpr int kPageFootSlack = 5;

plat::TRect RectOf(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return {ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)};
}

BorderKind BorderKindOf(int code) {
  return code >= BorderNone && code <= BorderDouble ? static_cast<BorderKind>(code) : BorderNone;
}

bool DefaultFrameColors(const ThtmlTable& table) {
  return table.LightColor == plat::clBtnHighlight && table.DarkColor == plat::clBtnShadow;
}

// A 3-D frame of `width` over the rectangle (right and bottom exclusive):
// the system's 3-D colours while the table keeps the default ones, else
// the table's own.
void TableFrame(const ThtmlTable& table, plat::TCanvas& canvas, const plat::TRect& r, bool raised, int width) {
  if (DefaultFrameColors(table))
    RaisedRectColor(RaisedContext(table.Document, canvas), canvas, r.Left, r.Top, r.Right, r.Bottom, raised, width);
  else
    RaisedRect(canvas, r.Left, r.Top, r.Right, r.Bottom, raised, table.DarkColor, table.LightColor, width);
}

// Tiles the cell's background image once its picture has arrived; a
// picture that failed, or tiling that fails, leaves the cell without one.
void PrepareBackImage(TCellObj& cell, int64_t areaWidth, int64_t areaHeight) {
  if (!cell.BackImagePending) return;
  if (!cell.BackImage) {
    cell.BackImagePending = false;
    return;
  }
  const TPictureState state = cell.BackImage->PictureState();
  if (state == TPictureState::Loading || state == TPictureState::NotFetched) return;
  cell.BackImagePending = false;
  if (state == TPictureState::Failed) {
    cell.BackImage.reset();
    cell.Tiles.Drop();
    return;
  }
  try {
    TileBackground(cell.BackImage->Pixels(), cell.BackPlacement, ClampToInt(std::max<int64_t>(0, areaWidth)),
                   ClampToInt(std::max<int64_t>(0, areaHeight)), cell.Tiles);
  } catch (const std::exception&) {
    cell.BackImage.reset();
    cell.Tiles.Drop();
  }
}

// The row's top, where hit-testing looks for the cell's content.
void MarkDrawnTop(TCellObjCell* content, int rowTop) {
  if (!content) return;
  content->PaintY = rowTop;
  content->DrawTop = rowTop;
}

// The top and bottom border widths of the table's block.
void BlockBorders(const ThtmlTable& table, int64_t& top, int64_t& bottom) {
  top = bottom = 0;
  const TBlock* block = table.OwnerBlock;
  if (!block || !block->IsTableBlock()) return;
  const auto* tableBlock = dynamic_cast<const TTableBlock*>(block);
  if (tableBlock && tableBlock->DrawsFrame) {
    top = bottom = table.FrameWidth;
    return;
  }
  top = block->BoxValues[piBorderTopWidth];
  bottom = block->BoxValues[piBorderBottomWidth];
}

}  // namespace

// ---------------------------------------------------------------- the table

int ThtmlTable::PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x,
                             int xRef, int yRef) {
  (void)indents;
  (void)xRef;
  (void)yRef;
  TSectionList* doc = Document;
  TTableNestingScope nest(doc);
  const int64_t top = ContentTop;
  const int64_t o = doc ? doc->ScrollTop : 0;
  const bool printing = doc && doc->IsPrinting;
  const int64_t drawnHeight = std::max(SectionHeight, TotalHeight);
  if ((top - o + drawnHeight >= clipRect.Top && top - o < clipRect.Bottom) || printing) {
    const bool paged = printing && doc->TableNesting == 1 && RepeatsParts && PagePart && top < doc->PageLimitY &&
                       (!doc->TablePrinting || doc->TablePrinting == this);
    if (paged)
      PaintPaged(canvas, clipRect, x);
    else
      PaintRows(canvas, clipRect, x);
  }
  return ClampToInt(top + TotalHeight);
}

bool ThtmlTable::RowPaintIndexReady() {
  const size_t n = RowList.Count();
  if (n <= kRowsWalkedWhole || RowHeights.size() != n) return false;
  TRowPaintIndex& index = PaintIndex;
  if (index.Heights == RowHeights && index.Tops.size() == n + 1) return true;
  // The rows were laid out again: index them afresh.
  index.Heights = RowHeights;
  index.Tops.assign(n + 1, 0);
  index.ReachBottom.assign(n, 0);
  index.LowestTop.assign(n, 0);
  int64_t y = 0, reach = INT64_MIN;
  for (size_t i = 0; i < n; ++i) {
    const TCellList* row = RowList.Items(i);
    index.Tops[i] = y;
    const int64_t spanned = row ? row->SpannedHeight : 0;
    reach = std::max(reach, y + spanned);
    index.ReachBottom[i] = reach;
    y += row ? row->RowHeight : 0;
  }
  index.Tops[n] = y;
  int64_t lowest = INT64_MAX;
  for (size_t i = n; i-- > 0;) {
    lowest = std::min(lowest, index.Tops[i]);
    index.LowestTop[i] = lowest;
  }
  return true;
}

void ThtmlTable::PaintRows(plat::TCanvas& canvas, const plat::TRect& clipRect, int x) {
  const int top = ContentTop;
  PaintX = x;
  PaintY = top;
  const size_t n = RowList.Count();
  const bool printing = Document && Document->IsPrinting;
  if (printing || !RowPaintIndexReady()) {
    int y = top;
    for (size_t i = 0; i < n; ++i)
      if (TCellList* row = RowList.Items(i)) y = PaintRow(*row, canvas, clipRect, x, y);
    return;
  }
  // The first row whose cells reach down to the clip, then rows until none
  // further down starts above the clip's bottom. Rows in between are
  // painted from their own tops, as the walk over every row would.
  const int64_t o = Document ? Document->ScrollTop : 0;
  const TRowPaintIndex& index = PaintIndex;
  const int64_t clipTopRel = int64_t{clipRect.Top} + o - top;
  const int64_t clipBottomRel = int64_t{clipRect.Bottom} + o - top;
  size_t i = static_cast<size_t>(std::lower_bound(index.ReachBottom.begin(), index.ReachBottom.end(), clipTopRel) -
                                 index.ReachBottom.begin());
  for (; i < n && index.LowestTop[i] < clipBottomRel; ++i)
    if (TCellList* row = RowList.Items(i)) PaintRow(*row, canvas, clipRect, x, ClampToInt(top + index.Tops[i]));
}

// ---------------------------------------------------------------- rows

int ThtmlTable::PaintRow(TCellList& row, plat::TCanvas& canvas, const plat::TRect& clipRect, int x, int y) {
  TSectionList* doc = Document;
  const int64_t Y = y;
  const int64_t o = doc ? doc->ScrollTop : 0;
  const int64_t YO = Y - o;
  const int64_t half = CellGap / 2;
  const int64_t rowHeight = row.RowHeight, spanned = row.SpannedHeight;
  const int answer = ClampToInt(Y + rowHeight);
  const bool printing = doc && doc->IsPrinting;

  if (printing) {
    const int64_t clipTop = clipRect.Top;
    const int64_t pageHeight = int64_t{clipRect.Bottom} - clipRect.Top;
    // The page ends at `limit` when that moves its end up.
    auto endPageAt = [doc](int64_t limit) {
      if (limit < doc->PageLimitY) {
        doc->PageLimitY = ClampToInt(limit);
        doc->PageBreakPending = true;
      }
    };
    if (row.PageBreakBefore && YO > clipTop) {
      endPageAt(Y + half);
      return answer;
    }
    // A row that avoids breaks goes to the next page whole with what its
    // cells span, when that fits on one; otherwise (and for other rows) a
    // row straddling the page's bottom starts the next page, so that no
    // row is cut by the page's end when it fits a page.
    if (row.AvoidBreakInside && YO > clipTop && Y + spanned > doc->PageLimitY && pageHeight > spanned) {
      endPageAt(Y);
      return answer;
    }
    if (YO > clipTop && Y + rowHeight > doc->PageLimitY && pageHeight > rowHeight) {
      // A row straddling the page's bottom starts the next page.
      endPageAt(Y + half);
      return answer;
    }
    if (row.PageBreakAfter && clipTop + o < Y + rowHeight && Y + rowHeight + half < doc->PageLimitY) {
      doc->PageLimitY = ClampToInt(Y + rowHeight + half);
      doc->PageBreakPending = true;
    }
    // A short row whose cells reach past the page's bottom moves too; not
    // at the page's top and not when it cannot fit any page, or the next
    // page would end where this one does.
    if (spanned <= kSmallRow && Y + spanned > doc->PageLimitY && YO > clipTop && pageHeight > rowHeight) {
      endPageAt(Y);
      return answer;
    }
  }

  if (YO + spanned < clipRect.Top || YO >= clipRect.Bottom) return answer;
  if (printing && doc->PageLimitY <= Y) return answer;
  int64_t xc = x;
  const size_t n = row.Count();
  for (size_t i = 0; i < n; ++i) {
    if (TCellObj* cell = row.Items(i)) PaintCell(*cell, canvas, clipRect, ClampToInt(xc), y);
    xc += i < ColWidths.size() ? ColWidths[i] : 0;
  }
  return answer;
}

// ---------------------------------------------------------------- cells

void ThtmlTable::PaintCell(TCellObj& cell, plat::TCanvas& canvas, const plat::TRect& clipRect, int x, int y) {
  // A placeholder has no width, content or colour of its own.
  if (cell.IsPlaceholder()) return;
  TSectionList* doc = Document;
  const int64_t Y = y;
  const int64_t o = doc ? doc->ScrollTop : 0;
  const int64_t YO = Y - o;
  const int64_t g = CellGap;
  const bool printing = doc && doc->IsPrinting;

  // The box and the padding box, canvas coordinates.
  const int64_t left = int64_t{x} + g;
  const int64_t right = int64_t{x} + cell.BoxWidth;
  const int64_t top = YO + g;
  const int64_t bottom = g >= 0 ? YO + cell.BoxHeight : YO + g + cell.BoxHeight;
  const int (&bw)[4] = cell.BorderWidths;  // top, right, bottom, left
  const int64_t pl = left + bw[3], pr = right - bw[1], pt = top + bw[0], pb = bottom - bw[2];
  // The rows of the padding box that can show: from 2 pixels above the clip.
  const int64_t vtop = std::max(pt, int64_t{clipRect.Top} - 2);
  const int64_t vh = std::min(pb - vtop, int64_t{clipRect.Bottom} - vtop);
  const plat::TRect box = RectOf(left, top, right, bottom);
  TCellObjCell* content = cell.Content.get();
  if (content) content->CellRect = box;
  if (clipRect.Bottom < top) return;
  // Nothing of a box wholly beside the drawable area shows.
  const plat::TRect drawable = canvas.ClipBox();
  if (right <= drawable.Left || left >= drawable.Right) {
    MarkDrawnTop(content, y);
    return;
  }

  try {
    PrepareBackImage(cell, int64_t{cell.BoxWidth} - g, int64_t{cell.BoxHeight} - g);
    const bool imageReady = !cell.BackImagePending && cell.BackImage &&
                            cell.BackImage->PictureState() == TPictureState::Ready && !cell.Tiles.Empty() &&
                            (!doc || doc->ImagesEnabled);
    TBackgroundTiles* tiles = imageReady ? &cell.Tiles : nullptr;
    const bool hasColor = content && content->HasBackColor && content->BackColor != plat::NoColor;
    const bool printCopy = doc && doc->IsPrintCopy;
    // Pictures are drawn, and a printing copy composes, only over a band
    // with rows: never a bitmap of no height.
    const bool bandShows = vh > 0 && pr > pl;
    const plat::TRect paddingBox = RectOf(pl, pt, pr, pb);
    if (printCopy && tiles) {
      // Colour and picture composed together for the printer.
      if (bandShows)
        PaintBackground(canvas, paddingBox, clipRect, hasColor ? content->BackColor : plat::NoColor, tiles, true,
                        true, true);
    } else {
      if (hasColor) {
        int64_t fl = pl, ft = vtop, fr = pr, fb = vtop + vh;
        if (cell.BorderStyleKind != BorderNone) {
          // The fill reaches under a right and a bottom border.
          if (cell.BoxValues[piBorderRightWidth] > 0) ++fr;
          if (cell.BoxValues[piBorderBottomWidth] > 0) ++fb;
        } else if (FrameWidth > 0) {
          // and under the left and top lines of the 3-D cell frame.
          --fl;
          --ft;
        }
        if (fr > fl && fb > ft) canvas.FillRect(RectOf(fl, ft, fr, fb), content->BackColor);
      }
      if (tiles && bandShows) PaintBackground(canvas, paddingBox, clipRect, plat::NoColor, tiles, printCopy, true, true);
    }
  } catch (const std::exception&) {
    // The cell paints on without its background.
  }

  try {
    if (content && content->Count() > 0 && YO < int64_t{clipRect.Bottom} + kContentReach &&
        YO + cell.BoxHeight >= 1 - kContentReach) {
      // The content is clipped to the box; when printing, by a pixel more
      // on three sides, so that rounding on the device loses no ink.
      const plat::TRect clipBoxRect = printing ? RectOf(left - 1, top - 1, right + 1, bottom) : box;
      TClipRect clipped(canvas, clipBoxRect);
      const int padLeft = std::max(0, cell.Paddings[3]), padTop = std::max(0, cell.Paddings[0]);
      content->PaintCell(canvas, clipRect, ClampToInt(int64_t{cell.BoxWidth} - cell.HorzExtra - g),
                         ClampToInt(int64_t{x} + g + padLeft + bw[3]),
                         ClampToInt(Y + padTop + bw[0] + cell.ContentShift), 0, 0);
    }
    MarkDrawnTop(content, y);

    const int64_t frameRight = int64_t{x} + cell.BoxWidth, frameBottom = YO + cell.BoxHeight;
    if (cell.BorderStyleKind != BorderNone) {
      const BoxLengths& b = cell.BoxValues;
      const std::array<BorderKind, 4> kinds = {
          BorderKindOf(b[piBorderLeftStyle]), BorderKindOf(b[piBorderTopStyle]),
          BorderKindOf(b[piBorderRightStyle]), BorderKindOf(b[piBorderBottomStyle])};
      const std::array<plat::TColor, 4> colors = {
          static_cast<plat::TColor>(b[piBorderLeftColor]), static_cast<plat::TColor>(b[piBorderTopColor]),
          static_cast<plat::TColor>(b[piBorderRightColor]), static_cast<plat::TColor>(b[piBorderBottomColor])};
      const bool thinSolid =
          std::all_of(std::begin(bw), std::end(bw), [](int w) { return w == 1; }) &&
          std::all_of(kinds.begin(), kinds.end(), [](BorderKind k) { return k == BorderSolid; }) &&
          std::all_of(colors.begin(), colors.end(), [&](plat::TColor c) { return c == colors[0]; });
      if (thinSolid) {
        // One line round the box, its corners the box's first and last pixels.
        const plat::TRect r = RectOf(left, top, frameRight, frameBottom);
        RaisedRect(canvas, r.Left, r.Top, r.Right, r.Bottom, false, colors[0], colors[0], 1);
      } else {
        DrawBoxBorder(canvas, box, RectOf(pl, pt, pr, pb), printing, static_cast<plat::TColor>(b[piBackgroundColor]),
                      PackBorderStyles(kinds[0], kinds[1], kinds[2], kinds[3]), colors);
      }
    } else if (FrameWidth > 0 && content && content->Count() > 0) {
      // The sunken frame of a bordered table's cell; empty cells get none.
      TableFrame(*this, canvas, RectOf(left, top, frameRight, frameBottom), false, 1);
    }
  } catch (const std::exception&) {
    // A cell that fails to paint leaves the rest of the table painting.
  }
}

// ---------------------------------------------------------------- output page by page

void ThtmlTable::PaintPaged(plat::TCanvas& canvas, const plat::TRect& clipRect, int x) {
  TSectionList& doc = *Document;
  TTablePartRec& part = *PagePart;
  const int64_t top = ContentTop;
  const int64_t o = doc.ScrollTop;
  int64_t bt = 0, bb = 0;
  BlockBorders(*this, bt, bb);
  const int64_t g = CellGap;
  const int64_t pageHeight = int64_t{clipRect.Bottom} - clipRect.Top;
  PaintX = x;
  PaintY = ContentTop;
  const size_t n = RowList.Count();

  auto drawRows = [&](size_t from, int64_t y) {
    int yy = ClampToInt(y);
    for (size_t i = from; i < n; ++i)
      if (TCellList* row = RowList.Items(i)) yy = PaintRow(*row, canvas, clipRect, x, yy);
  };
  auto drawAll = [&] { drawRows(0, top); };
  auto publish = [&] { doc.CurrentTablePart = &part; };
  auto headNext = [&] {
    part.Stage = StageHead;
    part.StartY = ClampToInt(int64_t{PaintY} - bt);
    part.Extent = ClampToInt(bt + HeadRowsHeight);
  };
  // After the body: the page broke at PageLimitY; the footer, or else the
  // header, is drawn next.
  auto afterBody = [&](std::optional<int> restoreLimit) {
    BreakY = doc.PageLimitY;
    if (FootFirstRow < 0) {
      if (HeadRowsHeight > 0) {
        headNext();
        if (restoreLimit) doc.PageLimitY = *restoreLimit;
      }
    } else {
      part.Stage = StageFoot;
      part.StartY = ClampToInt(top + FootTop);
      part.Extent = ClampToInt(std::max(2 * g, g + 1) + FootRowsHeight + bb);
    }
    publish();
  };

  switch (part.Stage) {
    case StageWhole: {
      doc.TablePrinting = this;
      if (int64_t{doc.PageLimitY} - top >= int64_t{TotalHeight} + bb) {
        drawAll();
        doc.TablePrinting = nullptr;
        return;
      }
      if (clipRect.Top < top - o) {
        // The head, the first body row and the foot must fit below the
        // table's top; when they would fit on a page, the table starts the
        // next one.
        const TCellList* first = RowList.Count() > static_cast<size_t>(std::max(0, HeadRowsCount))
                                     ? RowList.Items(static_cast<size_t>(std::max(0, HeadRowsCount)))
                                     : nullptr;
        const int64_t need = int64_t{first ? first->RowHeight : 0} + HeadRowsHeight + FootRowsHeight;
        if (top + need > doc.PageLimitY && need < pageHeight) {
          if (top + g / 2 < doc.PageLimitY) {
            doc.PageLimitY = ClampToInt(top + g / 2);
            doc.PageBreakPending = true;
          }
          return;
        }
      }
      doc.PageLimitY = ClampToInt(int64_t{doc.PageLimitY} - (int64_t{FootRowsHeight} + g + bb + kPageFootSlack));
      drawAll();
      afterBody(std::nullopt);
      return;
    }
    case StageHead: {
      int y = ClampToInt(top);
      for (size_t i = 0; i < n && i < static_cast<size_t>(std::max(0, HeadRowsCount)); ++i)
        if (TCellList* row = RowList.Items(i)) y = PaintRow(*row, canvas, clipRect, x, y);
      part.Stage = StageBodyFirst;
      part.StartY = ClampToInt(int64_t{BreakY} - 1);
      part.Reserve = ClampToInt(std::max<int64_t>(g, 1) + FootRowsHeight + bb);
      publish();
      return;
    }
    case StageBodyFirst: {
      if (top + TotalHeight + bb < doc.PageLimitY) {
        drawAll();
        part.Stage = StageWhole;
        // The table is done: other tables may be output page by page again.
        doc.TablePrinting = nullptr;
        return;
      }
      doc.PageLimitY = ClampToInt(std::max<int64_t>(g, 1) + doc.PageLimitY - FootRowsHeight - bb);
      drawAll();
      afterBody(std::nullopt);
      return;
    }
    case StageBodyNext: {
      const int pb0 = doc.PageLimitY;
      if (top + TotalHeight + bb < pb0) {
        drawAll();
        part.Stage = StageWhole;
        doc.TablePrinting = nullptr;
        return;
      }
      drawAll();
      afterBody(pb0);
      return;
    }
    case StageFoot: {
      if (FootFirstRow >= 0) drawRows(static_cast<size_t>(FootFirstRow), part.StartY);
      if (HeadRowsHeight <= 0) {
        part.Stage = StageIdle;
        part.StartY = ClampToInt(int64_t{BreakY} - 1);
        part.Reserve = ClampToInt(std::max<int64_t>(g, 1) + FootRowsHeight);
      } else {
        headNext();
      }
      publish();
      return;
    }
    case StageIdle:
      return;
  }
}

// ---------------------------------------------------------------- the table block

int TTableBlock::PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x,
                              int xRef, int yRef) {
  return TBlock::PaintSection(canvas, clipRect, indents, ClampToInt(int64_t{x} + FloatShift), xRef, yRef);
}

void TTableBlock::PaintBorder(plat::TCanvas& canvas, const plat::TRect& borderBox, const plat::TRect& paddingBox) {
  if (!DrawsFrame || !Table) {
    TBlock::PaintBorder(canvas, borderBox, paddingBox);
    return;
  }
  // A raised frame of the table's BORDER width just outside the padding box.
  const int64_t w = Table->FrameWidth;
  const plat::TRect r = RectOf(int64_t{paddingBox.Left} - w, int64_t{paddingBox.Top} - w,
                               int64_t{paddingBox.Right} + w, int64_t{paddingBox.Bottom} + w);
  TableFrame(*Table, canvas, r, true, Table->FrameWidth);
}

}  // namespace html
