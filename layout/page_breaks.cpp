// Paged output: forced page breaks, and the rules a block applies before
// it paints on a printer page ("page-break-before", "page-break-after",
// "page-break-inside", and tables that should not start at the bottom of a
// page). They only ever move the page's end (PageLimitY) up.
#include "layout/page_breaks.h"

#include <algorithm>

#include "layout/block.h"
#include "layout/section_list.h"
#include "platform/numeric.h"

namespace html {

using plat::ClampToInt;

namespace {

// A page break this close below the page's top starts no new page.
constexpr int kPageTopSlack = 5;

}  // namespace

std::unique_ptr<TSectionBase> TPage::CreateClone(TSectionList* document) const {
  auto copy = std::make_unique<TPage>(document);
  copy->NaturalHeight = NaturalHeight;
  copy->ZOrder = ZOrder;
  return copy;
}

int TPage::PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x, int xRef,
                        int yRef) {
  const int answer = TSectionBase::PaintSection(canvas, clipRect, indents, x, xRef, yRef);
  if (!Document || !Document->IsPrinting) return answer;
  const int64_t top = int64_t{ContentTop} - Document->ScrollTop;
  if (int64_t{clipRect.Top} + kPageTopSlack < top && top < clipRect.Bottom && ContentTop < Document->PageLimitY)
    Document->PageLimitY = ContentTop;  // the page ends at the break
  return answer;
}

bool TBlock::PageBreakStops(const plat::TRect& clipRect) {
  TSectionList* doc = Document;
  if (!doc || !doc->IsPrinting) return false;
  if (doc->SkipNextBlock) {
    doc->SkipNextBlock = false;
    return true;
  }
  if (Positioning == PlaceAbsolute) return false;

  const int64_t y = ContentTop;
  const int64_t o = doc->ScrollTop;
  const int64_t clipTop = clipRect.Top;
  const int64_t pageHeight = int64_t{clipRect.Bottom} - clipRect.Top;
  const int64_t marginTop = BoxValues[piMarginTop];
  const int64_t limit = doc->PageLimitY;
  // The block starts the next page: this page ends at its top margin.
  auto endPageAtTop = [&] { doc->PageLimitY = ClampToInt(std::min(limit, y + marginTop)); };

  // Only the first rule whose opening condition holds is tried; when its
  // further tests fail, the block paints normally.
  if (BreakBefore && !doc->NothingPrintedYet) {
    if (clipTop + o < y + marginTop) {
      endPageAtTop();
      doc->SkipNextBlock = true;
      return true;
    }
    return false;
  }
  if (AvoidBreakInside) {
    const bool belowPageTop = clipTop < y - o;
    if (belowPageTop && limit < y + SectionHeight && SectionHeight - marginTop < pageHeight) {
      endPageAtTop();
      return true;
    }
    return false;
  }
  TTablePageInfo table;
  if (!BreakAfter && TablePageData(table)) {
    if (!table.RepeatsParts) {
      // A table that fits on a page does not start in the page's last third.
      if (clipTop + pageHeight * 2 / 3 < y - o && limit < y + SectionHeight && SectionHeight < pageHeight) {
        endPageAtTop();
        return true;
      }
      return false;
    }
    if (doc->TableNesting != 0 || (doc->TablePrinting && doc->TablePrinting != table.Table)) return false;
    // A table with repeated rows needs room for its head, first body row and foot.
    const int64_t h = int64_t{table.FirstBodyRowHeight} + table.HeadRowsHeight + table.FootRowsHeight;
    if (clipTop < y - o && limit < y + h && h < pageHeight) {
      const int64_t breakY = y + table.CellGap / 2;
      if (breakY < limit) {
        doc->PageLimitY = ClampToInt(breakY);
        doc->PageBreakPending = true;
      }
      return true;
    }
    return false;
  }
  if (BreakAfter) {
    const int64_t answer = int64_t{ContentTop} + NaturalHeight;
    if (clipTop + o < answer && answer < limit) doc->PageLimitY = ClampToInt(answer);
  }
  return false;
}

}  // namespace html
