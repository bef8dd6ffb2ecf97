#pragma once
// The table model: a table section (ThtmlTable) that owns its rows
// (TCellList), each row its cells (TCellObj), each cell a content list of
// any document content; column descriptions (TColObj) until the grid is
// prepared; and the record of a table output page by page (TTablePartRec).
//
// The model is made by the table reader in document order; PrepareGrid
// turns the rows as written into a rectangular grid once, before the first
// width computation. Layout (widths, row heights, placing) is in
// table_widths.cpp and table_rows.cpp, painting in table_paint.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "layout/background_tiles.h"
#include "layout/section_base.h"
#include "platform/bitmap.h"
#include "styles/style_types.h"
#include "support/free_list.h"

namespace html {

class TAttributeList;
class TProperties;
class TImageObj;

// Spans as far as they are read anywhere: a span past these is cut to them.
constexpr int kMaxColSpan = 1000;
constexpr int kMaxRowSpan = 65534;
// Column descriptions a table keeps at most: a SPAN repeats one at most
// 100 times, and a document can write any number of COL elements.
constexpr int kMaxColumnSpecs = 1000;
// Grid columns a table keeps at most; cells past the last are dropped by
// PrepareGrid.
constexpr int kMaxTableColumns = 10000;

// Counts a table operation (layout or paint) on the root's TableNesting
// for as long as it runs, also when an exception passes.
class TTableNestingScope {
 public:
  explicit TTableNestingScope(TSectionList* document);
  ~TTableNestingScope();
  TTableNestingScope(const TTableNestingScope&) = delete;
  TTableNestingScope& operator=(const TTableNestingScope&) = delete;

 private:
  TSectionList* document_;
};

// Stages of a table output page by page.
enum PartStage : uint8_t {
  StageWhole = 0,
  StageHead = 1,
  StageBodyFirst = 2,
  StageBodyNext = 3,
  StageIdle = 4,
  StageFoot = 5,
};

struct TTablePartRec {
  PartStage Stage = StageWhole;
  int StartY = 0;
  int Extent = 0;
  int Reserve = 0;
};

// One column description from COL or COLGROUP.
struct TColObj {
  int WidthAmount = 0;  // pixels, or tenths of a percent
  bool WidthIsPercent = false;
  std::string HorzAlign;  // lower-cased ALIGN, or empty
  AlignKind VertAlign = AlignNone;
};

// The content list of a table cell is TCellObjCell (section_base.h).

// One grid position: a real cell (from TD or TH) or a placeholder for a
// position a spanning cell covers (ColsSpanned 0).
class TCellObj {
 public:
  // A cell read from markup; `props` and `attributes` may be none.
  TCellObj(TSectionList* document, TProperties* props, const TAttributeList* attributes, AlignKind defaultAlign);
  // A placeholder covering `rowsSpanned` rows.
  TCellObj(TSectionList* document, int rowsSpanned);
  // The printing copy of `source` for `document`.
  TCellObj(TSectionList* document, const TCellObj& source, bool withBackgrounds);
  ~TCellObj();
  TCellObj(const TCellObj&) = delete;
  TCellObj& operator=(const TCellObj&) = delete;

  bool IsPlaceholder() const { return ColsSpanned == 0; }

  int ColsSpanned = 1;
  int RowsSpanned = 1;
  int BoxWidth = 0;
  int BoxHeight = 0;
  int ContentHeight = 0;
  int FixedHeight = 0;
  int PercentHeight = 0;
  int ContentShift = 0;
  AlignKind VertAlign = AlignTop;
  int WidthAmount = 0;  // pixels, or tenths of a percent
  bool WidthIsPercent = false;
  int EmPixels = 0;
  int ExPixels = 0;
  BackgroundPlacement BackPlacement[2]{};
  int Paddings[4] = {-1, -1, -1, -1};  // top, right, bottom, left
  int BorderWidths[4] = {0, 0, 0, 0};  // top, right, bottom, left
  int HorzExtra = 0;
  int VertExtra = 0;
  BorderKind BorderStyleKind = BorderNone;
  std::unique_ptr<TCellObjCell> Content;
  bool BackImagePending = false;
  std::unique_ptr<TImageObj> BackImage;
  BoxLengths BoxValues{};
  bool PageBreakBefore = false;
  bool PageBreakAfter = false;
  bool AvoidBreakInside = false;
  // ---- painting (table_paint.cpp): the tiled background image, made by
  // the first paint after the picture arrived and kept.
  TBackgroundTiles Tiles;
};

// One row: its entries in grid order (an entry may be empty; every walk
// over a row skips empty entries).
class TCellList : public TFreeList<TCellObj> {
 public:
  // `attributes` may be none.
  TCellList(const TAttributeList* attributes, TProperties& props);
  // The printing copy of `source`.
  TCellList(TSectionList* document, const TCellList& source, bool withBackgrounds);
  ~TCellList() override;

  // Appends an entry (none is allowed); a cell's page-break flags and the
  // row's heights are combined as the model describes.
  void AddCell(std::unique_ptr<TCellObj> cell);
  // Entry i, or none (an empty entry or past the end).
  TCellObj* Entry(size_t i) const { return i < Count() ? Items(i) : nullptr; }

  int RowHeight = 0;
  int FixedRowHeight = 0;
  int PercentRowHeight = 0;
  int SpannedHeight = 0;
  bool HasBackColor = false;
  plat::TColor BackColor = plat::NoColor;
  std::string BackImageUrl;
  BackgroundPlacement BackPlacement[2]{};
  bool PageBreakBefore = false;
  bool PageBreakAfter = false;
  bool AvoidBreakInside = false;
  uint8_t RowGroup = 1;  // 0 header, 1 body, 2 footer
};

class ThtmlTable : public TSectionBase {
 public:
  ThtmlTable(TSectionList* document, TProperties& props, const TAttributeList* attributes);
  ~ThtmlTable() override;

  // ---- model (table_model.cpp)
  void AddColumnSpec(int widthAmount, bool widthIsPercent, const std::string& horzAlign, AlignKind vertAlign);
  // The rows as written into a rectangular grid; once per table.
  void PrepareGrid();
  int RowCount() const { return static_cast<int>(RowList.Count()); }

  // ---- section operations
  std::unique_ptr<TSectionBase> CreateClone(TSectionList* document) const override;
  void CopySelection(SelTextCount& collector) override;
  int LayoutPass(plat::TCanvas& canvas, int x, int& index, int& maxWidth, IndentManager* indents, int parentHeight,
                 int availHeight, int availWidth, int reserved1, int reserved2, int y) override;
  int PaintSection(plat::TCanvas& canvas, const plat::TRect& clipRect, IndentManager* indents, int x, int xRef,
                   int yRef) override;
  int LinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
             std::unique_ptr<TUrlTarget>& urlTarget, int y) override;
  bool ObjectAt(int x, int y, int& objX, int& objY, TFloatingObj*& obj) override;
  int CaretAt(plat::TCanvas& canvas, int x, bool& inText, int& lineHeight, int& lineY, int& caretX, int y) override;
  int SearchForward(int from, const std::u16string& text, bool matchCase) override;
  int SearchBackward(int from, const std::u16string& text, bool matchCase) override;
  int SourceIndexOf(int docIndex) override;
  int DocIndexOf(int sourceIndex, bool prev) override;
  bool PointOfIndex(plat::TCanvas* canvas, int docIndex, int& y, int& x) override;
  bool CharAtIndex(int docIndex, char16_t& ch, TSectionBase*& obj) override;
  void WidthRange(plat::TCanvas& canvas, int& minWidth, int& maxWidth) override;
  void RegisterPosition() override;
  void CollectOwnedObjects(TOwnedObjects& out) const override;

  // ---- widths (table_widths.cpp)
  // Columns measured without percentages / with percentages of `w`; the
  // totals of the minimum and maximum widths.
  void SimpleRange(plat::TCanvas& canvas, int& totalMin, int& totalMax);
  void PercentageRange(plat::TCanvas& canvas, int w, int& totalMin, int& totalMax);
  void SimpleFit(plat::TCanvas& canvas, int w);
  void GivenFit(int w);
  void AutomaticFit(int totalMin, int totalMax, int w);
  // Added by the layout: the content width range of every cell (cells
  // with ColsSpanned > 0, row by row), worked out once per layout of the
  // document: the table's width range is asked for by its block and its
  // container before the table lays itself out.
  struct TCellRanges {
    const plat::TCanvas* Canvas = nullptr;
    int Cycle = -1;
    std::vector<std::pair<int, int>> Ranges;
  };
  const std::vector<std::pair<int, int>>& CellContentRanges(plat::TCanvas& canvas);

  // ---- rows (table_rows.cpp)
  void FindRowHeights(plat::TCanvas& canvas, int availHeight);
  // Added by the layout: the second pass of a row, placing its cells'
  // contents at the row's top y with the real character index.
  void PlaceRow(plat::TCanvas& canvas, TCellList& row, int y, int& index);

  // ---- painting (table_paint.cpp)
  int PaintRow(TCellList& row, plat::TCanvas& canvas, const plat::TRect& clipRect, int x, int y);
  void PaintCell(TCellObj& cell, plat::TCanvas& canvas, const plat::TRect& clipRect, int x, int y);
  // The rows painted normally, and output page by page (painting only).
  void PaintRows(plat::TCanvas& canvas, const plat::TRect& clipRect, int x);
  void PaintPaged(plat::TCanvas& canvas, const plat::TRect& clipRect, int x);
  // Brings PaintIndex up to date; false when the table is searched by
  // walking its rows instead (few rows, or heights not laid out).
  bool RowPaintIndexReady();
  // Row tops and how far the cells starting in each row reach, relative
  // to the table's top, so that a paint finds the rows the clip meets by
  // search; rebuilt when the row heights change (painting only).
  struct TRowPaintIndex {
    std::vector<int> Heights;          // the RowHeights indexed
    std::vector<int64_t> Tops;         // one more than rows: the last is the bottom
    std::vector<int64_t> ReachBottom;  // highest top + SpannedHeight of rows 0..i
    std::vector<int64_t> LowestTop;    // lowest top of rows i..last
  };
  TRowPaintIndex PaintIndex;

  // ---- fields, in the model's order
  std::unique_ptr<TTablePartRec> PagePart;
  int HeadRowsHeight = 0;
  int HeadRowsCount = 0;
  int FootRowsHeight = 0;
  int FootFirstRow = -1;
  int FootTop = 0;
  int BreakY = 0;
  bool RepeatsParts = false;
  TFreeList<TCellList> RowList;
  bool Prepared = false;
  int FrameWidth = 0;
  bool IsFloating = false;
  int ColumnCount = 0;
  int TotalWidth = 0;
  int GivenWidth = 0;
  bool HasFixedCellWidth = false;
  int TotalHeight = 0;
  int CellPad = 1;
  int CellGap = 2;
  plat::TColor LightColor = plat::clBtnHighlight;
  plat::TColor DarkColor = plat::clBtnShadow;
  int PaintX = 0;
  int PaintY = 0;
  bool HasBackColor = false;
  plat::TColor BackColor = plat::NoColor;
  std::unique_ptr<TFreeList<TColObj>> ColumnSpecs;
  std::vector<int> ColWidths, ColMaxWidths, ColMinWidths, ColPerMille;
  std::vector<int> RowHeights;
  TCellRanges CellRanges;  // added by the layout

 protected:
  // For the printing copy: fields are copied by CreateClone.
  explicit ThtmlTable(TSectionList* document);
};

}  // namespace html
