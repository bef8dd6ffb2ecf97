// Tables: TABLE with its rows, row groups, cells, column descriptions and
// caption, read into the table model and the blocks that hold it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "layout/block.h"
#include "layout/section_list.h"
#include "layout/table.h"
#include "layout/table_block.h"
#include "layout/text_section.h"
#include "reader/cell_manager.h"
#include "reader/doc_reader.h"
#include "styles/lengths.h"
#include "styles/properties.h"
#include "support/text_util.h"

namespace html {

namespace {

// Tables nest at most this deep; a deeper TABLE tag is passed over and
// its content read as content of the table around it.
constexpr int kMaxTableNesting = 10;
// A SPAN repeats a column description at most this many times.
constexpr int kMaxColumnRepeat = 100;

// What ends the content of a cell or a caption. The row-group tags end
// it too: left to the content they would be passed over, and the rows
// after them would stay in the group of the cell's row.
const THtmlSymbolSet& CellSet() {
  static const THtmlSymbolSet set{syTableEnd, syTd,    syTdEnd,    syTr,       syTrEnd,    syTh,
                                  syThEnd,    syCaption, syCaptionEnd, syCol,   syColGroup, syTHead,
                                  syTBody,    syTFoot, syTHeadEnd, syTBodyEnd, syTFootEnd};
  return set;
}

// VALIGN of a tag: the lower-cased value cut to 9 characters.
AlignKind VerticalAlignOf(const TAttributeList& attributes, AlignKind otherwise) {
  const TAttribute* a = attributes.Find(syVAlign);
  if (!a) return otherwise;
  const std::string v = LowerCase(std::string_view(a->StrValue).substr(0, 9));
  if (v == "top" || v == "baseline") return AlignTop;
  if (v == "middle") return AlignMiddle;
  if (v == "bottom") return AlignBottom;
  return otherwise;
}

// What COLGROUP gives its COL elements, and what a COL describes.
struct TColumnValues {
  int WidthAmount = 0;
  bool WidthIsPercent = false;
  std::string HorzAlign;
  AlignKind VertAlign = AlignNone;
};

void ReadColumnValues(const TAttributeList& attributes, TColumnValues& v) {
  for (const auto& item : attributes) {
    const TAttribute& a = *item;
    switch (a.AttrSymbol) {
      case syAlign:
        switch (AlignCodeOf(a.StrValue)) {
          case AlignMiddle:
          case AlignLeft:
          case AlignRight:
          case AlignJustify:
            v.HorzAlign = LowerCase(a.StrValue);
            break;
          default:
            break;
        }
        break;
      case syVAlign:
        switch (const AlignKind code = AlignCodeOf(a.StrValue)) {
          case AlignTop:
          case AlignMiddle:
          case AlignBaseline:
          case AlignBottom:
            v.VertAlign = code;
            break;
          default:
            break;
        }
        break;
      case syWidth:
        if (Contains(a.StrValue, "%")) {
          if (a.NumValue >= 1 && a.NumValue <= 100) {
            v.WidthAmount = a.NumValue * 10;
            v.WidthIsPercent = true;
          }
        } else {
          // Kept as a cell's own pixel width is.
          v.WidthAmount = std::clamp(a.NumValue, 0, static_cast<int>(kMaxLengthPixels));
          v.WidthIsPercent = false;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace

// The state of one table being read (a nested table has its own). The
// table, its blocks, the open row and cell and the footer rows belong to
// it until they join the document; when an exception passes, the table is
// finished as far as it was read and attached all the same.
class TTableReading {
 public:
  explicit TTableReading(TDocReader& r) : r_(r) { ++r_.TableDepth; }
  ~TTableReading();
  TTableReading(const TTableReading&) = delete;
  TTableReading& operator=(const TTableReading&) = delete;

  // The table and its blocks made, the reader's state saved.
  void Start();
  // Rows, cells, captions and column descriptions up to the table's end.
  void ReadParts();
  // The table finished, attached and the reader's state given back; the
  // token that ended the table is consumed.
  void Finish();

 private:
  void EndCell();
  void EndRow();
  void DropTo(int height);
  void OpenCell(bool header);
  // The document holds all the cells it may: passes over the rest of the
  // table's markup.
  void PassOverRest();
  void OpenRow();
  void ReadCaption();
  void ReadColumns();
  void ReadRowGroup(THtmlSymbol sy);
  void ReadOutsideCells();
  // The number of the row being read: rows in reading order, footer rows
  // included wherever they stand.
  int64_t RowNumber() const { return static_cast<int64_t>(table_->RowList.Count() + footerRows_.size()); }

  // The open cell and row ended, the footer rows appended.
  void EndParts();
  // The table's block (with its caption, when it has one) into the cell
  // around the table.
  void Attach();
  // The reader's state as before the table.
  void RestoreReader();

  TDocReader& r_;
  bool depthCounted_ = true;
  bool saved_ = false;
  bool pushed_ = false;
  bool finished_ = false;
  TCellBasic* outerCell_ = nullptr;
  bool savedNoBreak_ = false;
  int savedListLevel_ = 0;
  uint8_t justify_ = 0;
  std::string idText_;

  ThtmlTable* table_ = nullptr;  // in tableBlock_'s content
  std::unique_ptr<TTableBlock> tableBlock_;
  std::unique_ptr<TTableAndCaptionBlock> captionPair_;
  std::unique_ptr<TBlock> captionBlock_;
  bool captionOnTop_ = true;
  std::unique_ptr<TCellList> openRow_;
  std::unique_ptr<TCellObj> openCell_;
  uint8_t rowGroup_ = 1;
  AlignKind rowVertAlign_ = AlignMiddle;
  int rowStackHeight_ = 0;
  int groupStackHeight_ = INT32_MAX;
  std::vector<std::unique_ptr<TCellList>> footerRows_;
  bool columnsOpen_ = true;
  std::unique_ptr<TCellManager> manager_;
};

TTableReading::~TTableReading() {
  if (finished_) return;
  // An exception is passing: what was read stays in the document and the
  // reader gets back its state. Each step is tried on its own, so that a
  // second failure costs no more than its own step.
  auto attempt = [](auto step) {
    try {
      step();
    } catch (...) {
    }
  };
  if (table_) attempt([this] { EndParts(); });
  attempt([this] { Attach(); });
  attempt([this] { RestoreReader(); });
}

void TTableReading::Start() {
  r_.EndLink();
  r_.FlushSection();
  outerCell_ = r_.CurCell;
  savedNoBreak_ = r_.NoBreak;
  savedListLevel_ = r_.ListLevel;
  saved_ = true;
  r_.CurCell = nullptr;

  // The justification the table takes from its surroundings.
  const PropValue& align = r_.Top().Values[piTextAlign];
  justify_ = align.IsText("center") ? 2 : align.IsText("right") ? 3 : 0;

  // The table and its blocks.
  TAttributeList& attributes = r_.Scanner.TagAttributes;
  if (const TAttribute* id = attributes.Find(syId)) idText_ = id->StrValue;
  r_.PushElement("table");
  pushed_ = true;
  auto table = std::make_unique<ThtmlTable>(&r_.Root, r_.Top(), &attributes);
  tableBlock_ = std::make_unique<TTableBlock>(&r_.Root, &attributes, outerCell_, table.get(), r_.Top());
  if (tableBlock_->Justify != 2 && !tableBlock_->IsFloating()) tableBlock_->Justify = justify_;
  ThtmlTable* t = table.get();
  tableBlock_->Content->AddSection(std::move(table), r_.Scanner.TagStart);
  table_ = t;
  captionPair_ =
      std::make_unique<TTableAndCaptionBlock>(&r_.Root, tableBlock_.get(), &attributes, outerCell_, r_.Top());

  rowStackHeight_ = r_.PropStack.TopIndex();
  r_.NextToken();
}

void TTableReading::ReadParts() {
  for (;;) {
    const THtmlSymbol sy = r_.Sy();
    if (sy == syTableEnd || sy == syEof || sy == syCaptionEnd) return;
    switch (sy) {
      case syTd:
      case syTh:
        OpenCell(sy == syTh);
        break;
      case syTdEnd:
      case syThEnd:
        EndCell();
        r_.NextToken();
        break;
      case syTr:
        OpenRow();
        break;
      case syTrEnd:
        EndRow();
        r_.NextToken();
        break;
      case syCaption:
        ReadCaption();
        break;
      case syColGroup:
      case syCol:
        ReadColumns();
        if (!manager_ && table_->ColumnSpecs) manager_ = std::make_unique<TCellManager>(*table_);
        break;
      case syTHead:
      case syTBody:
      case syTFoot:
      case syTHeadEnd:
      case syTBodyEnd:
      case syTFootEnd:
        ReadRowGroup(sy);
        break;
      case syUnknownTag:
        r_.NextToken();
        break;
      case syText:
        if (r_.Scanner.Token.Size() == 1 && r_.Scanner.Token.Chars()[0] == u' ')
          r_.NextToken();
        else
          ReadOutsideCells();
        break;
      default:
        ReadOutsideCells();
        break;
    }
  }
}

void TTableReading::DropTo(int height) {
  while (r_.PropStack.TopIndex() > height && r_.PropStack.Count() > 1) r_.DropTop();
}

void TTableReading::OpenCell(bool header) {
  TDocReader& r = r_;
  columnsOpen_ = false;
  r.EndLink();
  r.ListLevel = 0;
  if (openRow_) {
    EndCell();
    DropTo(rowStackHeight_ + 1);
  } else {
    // A cell outside any row opens one.
    rowVertAlign_ = AlignMiddle;
    rowStackHeight_ = r.PropStack.TopIndex();
    r.PushElement("tr", std::string(), std::string(), nullptr, std::string());
    openRow_ = std::make_unique<TCellList>(nullptr, r.Top());
  }
  if (r.Root.CellAllowance <= 0) {
    PassOverRest();
    return;
  }
  --r.Root.CellAllowance;
  const TAttributeList& attributes = r.Scanner.TagAttributes;
  r.PushElement(header ? "th" : "td");
  // The cell's own VALIGN, or none.
  const AlignKind ownVertAlign = VerticalAlignOf(attributes, AlignNone);
  AlignKind vertAlign = ownVertAlign != AlignNone ? ownVertAlign : rowVertAlign_;
  // The cell's own ALIGN first: a value once set is not set again, and the
  // column's alignments are only for cells without their own (its VALIGN
  // too, as for ALIGN).
  r.ApplyAlign();
  if (manager_) {
    const int column = manager_->FindColNum(RowNumber());
    if (column >= 0 && table_->ColumnSpecs) {
      if (const TColObj* spec = table_->ColumnSpecs->Items(static_cast<size_t>(column))) {
        if (!spec->HorzAlign.empty()) r.Top().SetIfNotStyled(piTextAlign, PropValue(spec->HorzAlign));
        if (spec->VertAlign != AlignNone && ownVertAlign == AlignNone) vertAlign = spec->VertAlign;
      }
    }
  }
  if (r.Top().Values[piTextAlign].IsText("none")) {
    // Shared by every cell: a copy of a value shares its text.
    static const PropValue kCenter("center"), kLeft("left");
    r.Top().SetIfNotStyled(piTextAlign, header ? kCenter : kLeft);
  }
  openCell_ = std::make_unique<TCellObj>(&r.Root, &r.Top(), &attributes, vertAlign);
  r.CurCell = openCell_->Content.get();
  // A cell with a width in pixels always wraps.
  const bool pixelWidth = openCell_->WidthAmount > 0 && !openCell_->WidthIsPercent;
  r.NoBreak = !pixelWidth && attributes.Find(syNoWrap) != nullptr;
  r.SkipBlanks();
  r.NextToken();
  r.ReadBodyContent(CellSet());
}

void TTableReading::PassOverRest() {
  // Up to this table's end tag (tables inside it counted) or the end of
  // the document, which the parts loop then meets.
  int depth = 0;
  for (;;) {
    r_.NextToken();
    const THtmlSymbol sy = r_.Sy();
    if (sy == syEof) return;
    if (sy == syTable) {
      ++depth;
    } else if (sy == syTableEnd) {
      if (depth == 0) return;
      --depth;
    }
  }
}

void TTableReading::EndCell() {
  TDocReader& r = r_;
  if (r.CurCell) r.FlushSection();
  // The open cell joins its row also when the content left the reader in
  // some other cell (only an exception does that).
  if (openCell_ && openRow_) {
    r.TrimLastParaSpace(*openCell_->Content);
    TCellObj& cell = *openCell_;
    openRow_->AddCell(std::move(openCell_));
    if (manager_) manager_->AddCell(RowNumber(), cell);
  }
  r.CurCell = nullptr;
}

void TTableReading::EndRow() {
  r_.EndLink();
  if (!openRow_) return;
  EndCell();
  openRow_->RowGroup = rowGroup_;
  if (rowGroup_ == 2)
    footerRows_.push_back(std::move(openRow_));
  else
    table_->RowList.Add(std::move(openRow_));
  openRow_.reset();
  DropTo(rowStackHeight_);
}

void TTableReading::OpenRow() {
  TDocReader& r = r_;
  EndRow();
  rowStackHeight_ = r.PropStack.TopIndex();
  r.PushElement("tr");
  r.ApplyAlign();
  const TAttributeList& attributes = r.Scanner.TagAttributes;
  openRow_ = std::make_unique<TCellList>(&attributes, r.Top());
  rowVertAlign_ = VerticalAlignOf(attributes, AlignMiddle);
  r.NextToken();
}

void TTableReading::ReadCaption() {
  TDocReader& r = r_;
  r.EndLink();
  r.NoBreak = false;
  EndCell();
  const TAttributeList& attributes = r.Scanner.TagAttributes;
  if (const TAttribute* align = attributes.Find(syAlign)) captionOnTop_ = LowerCase(align->StrValue) != "bottom";
  r.PushElement("caption");
  // A second caption adds to the first.
  if (!captionBlock_) captionBlock_ = std::make_unique<TBlock>(&r.Root, &attributes, outerCell_, r.Top());
  r.CurCell = captionBlock_->Content.get();
  r.NextToken();
  r.ReadBodyContent(CellSet());
  r.FlushSection();
  r.PopElement("caption");
  r.CurCell = nullptr;
  if (r.Sy() == syCaptionEnd) r.NextToken();
}

void TTableReading::ReadColumns() {
  TDocReader& r = r_;
  // Descriptions after the first cell are read and dropped.
  const bool accepted = columnsOpen_;
  TColumnValues group;
  if (r.Sy() == syColGroup) {
    ReadColumnValues(r.Scanner.TagAttributes, group);
    r.SkipBlanks();
    r.NextToken();
  }
  while (r.Sy() == syCol) {
    TColumnValues column = group;
    ReadColumnValues(r.Scanner.TagAttributes, column);
    int span = 1;
    if (const TAttribute* a = r.Scanner.TagAttributes.Find(sySpan)) span = std::max(1, a->NumValue);
    if (accepted)
      for (int i = std::min(span, kMaxColumnRepeat); i > 0; --i)
        table_->AddColumnSpec(column.WidthAmount, column.WidthIsPercent, column.HorzAlign, column.VertAlign);
    r.SkipBlanks();
    r.NextToken();
  }
  if (r.Sy() == syColGroupEnd) r.NextToken();
}

void TTableReading::ReadRowGroup(THtmlSymbol sy) {
  TDocReader& r = r_;
  EndRow();
  DropTo(groupStackHeight_);
  groupStackHeight_ = r.PropStack.TopIndex();
  switch (sy) {
    case syTHead:
      // Rows already read make a head after them a body.
      if (table_->RowList.Count() > 0) {
        rowGroup_ = 1;
      } else {
        rowGroup_ = 0;
        r.PushElement("thead");
      }
      break;
    case syTBody:
      rowGroup_ = 1;
      r.PushElement("tbody");
      break;
    case syTFoot:
      rowGroup_ = 2;
      r.PushElement("tfoot");
      break;
    default:
      rowGroup_ = 1;
      break;
  }
  r.NextToken();
}

void TTableReading::ReadOutsideCells() {
  // Content outside every cell goes before the table.
  TDocReader& r = r_;
  TCellBasic* cell = r.CurCell;
  const THtmlSymbol sy = r.Sy();
  const int32_t place = r.Scanner.SourcePos;
  r.CurCell = outerCell_;
  {
    // The cell is set back also when an exception passes.
    struct TBack {
      TDocReader& r;
      TCellBasic* cell;
      ~TBack() { r.CurCell = cell; }
    } back{r, cell};
    r.ReadBodyContent(CellSet());
    r.FlushSection();
  }
  // Whatever the content readers leave current is passed over once, so
  // that the loop always goes on.
  if (r.Sy() == sy && r.Scanner.SourcePos == place) r.NextToken();
}

void TTableReading::EndParts() {
  TDocReader& r = r_;
  r.EndLink();
  EndCell();
  EndRow();
  DropTo(groupStackHeight_);
  for (auto& row : footerRows_) table_->RowList.Add(std::move(row));
  footerRows_.clear();
  r.CurCell = outerCell_;
}

void TTableReading::Attach() {
  if (!tableBlock_ || !saved_) return;
  TSectionList& root = r_.Root;
  if (!table_) {
    // The table itself was never made (memory ran out): its block goes.
    if (!idText_.empty()) root.IDNames.Remove(idText_, tableBlock_.get());
    if (!idText_.empty() && captionPair_) root.IDNames.Remove(idText_, captionPair_.get());
    captionPair_.reset();
    tableBlock_.reset();
    return;
  }
  const int32_t place = r_.Scanner.TagStart;
  if (captionBlock_ && captionPair_) {
    TTableAndCaptionBlock* pair = captionPair_.get();
    TTableBlock* tableBlock = tableBlock_.get();
    pair->SetCaption(captionOnTop_, captionBlock_.get());
    if (captionOnTop_) {
      pair->Content->AddSection(std::move(captionBlock_), place);
      pair->Content->AddSection(std::move(tableBlock_), place);
    } else {
      pair->Content->AddSection(std::move(tableBlock_), place);
      pair->Content->AddSection(std::move(captionBlock_), place);
    }
    tableBlock->ParentCell = pair->Content.get();
    outerCell_->AddSection(std::move(captionPair_), place);
    return;
  }
  if (captionPair_) {
    // Without a caption the pair goes; its name now marks the table block.
    const std::string name = !captionPair_->IdName.empty() ? captionPair_->IdName : idText_;
    if (!idText_.empty()) root.IDNames.Remove(idText_, captionPair_.get());
    if (!name.empty()) root.IDNames.Remove(name, captionPair_.get());
    if (!name.empty()) root.IDNames.AddObject(name, tableBlock_.get());
    captionPair_.reset();
  }
  outerCell_->AddSection(std::move(tableBlock_), place);
}

void TTableReading::RestoreReader() {
  if (pushed_) {
    pushed_ = false;
    r_.PopElement("table");
  }
  if (saved_) {
    r_.NoBreak = savedNoBreak_;
    r_.ListLevel = savedListLevel_;
    r_.CurCell = outerCell_;
  }
  if (depthCounted_) {
    depthCounted_ = false;
    --r_.TableDepth;
  }
  manager_.reset();
}

void TTableReading::Finish() {
  EndParts();
  Attach();
  RestoreReader();
  finished_ = true;
  r_.NextToken();
}

void TDocReader::ReadTable() {
  // A table needs a cell to go into (the readers always have one).
  if (TableDepth >= kMaxTableNesting || !CurCell) {
    NextToken();
    return;
  }
  TTableReading table(*this);
  table.Start();
  table.ReadParts();
  table.Finish();
}

}  // namespace html
