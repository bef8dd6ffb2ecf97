// The table model: construction from markup, the printing copy, the grid
// preparation and the section queries that walk rows and cells.
#include "layout/table.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "layout/image_obj.h"
#include "layout/section_list.h"
#include "platform/numeric.h"
#include "styles/colors.h"
#include "styles/lengths.h"
#include "styles/properties.h"
#include "support/attributes.h"
#include "support/text_util.h"

namespace html {

using plat::ClampToInt;

namespace {

// Widths and heights a document gives in pixels are kept below the limit
// of style lengths, so that sums over a row or a column stay far from the
// integer range.
constexpr int kMaxGivenLength = static_cast<int>(kMaxLengthPixels);

// Placeholders a table makes at most: a few per real cell, and what is
// left of the document's allowance (kFreePlaceholders, shared by all its
// tables). Spans of a hostile document would otherwise fill a grid of rows
// times columns from a few bytes of markup; past the budget spans are cut.
constexpr int64_t kPlaceholdersPerCell = 4;

int ClampLength(int32_t n) { return std::clamp(n, 0, kMaxGivenLength); }

void CollectCell(const TCellObj& cell, TOwnedObjects& out) {
  if (cell.BackImage) out.insert(cell.BackImage.get());
  if (cell.Content) cell.Content->CollectOwnedObjects(out);
}

using TEntries = std::vector<std::unique_ptr<TCellObj>>;

// The entries of a row, taken out in order (from the end, so that each
// take is constant time).
TEntries TakeEntries(TCellList& row) {
  TEntries entries;
  entries.reserve(row.Count());
  for (size_t i = row.Count(); i-- > 0;) entries.push_back(row.Extract(i));
  std::reverse(entries.begin(), entries.end());
  return entries;
}

// A row being rebuilt: when an exception passes, what was built and what
// was not yet taken go back into the row, so that no cell is lost.
class TRowRebuild {
 public:
  explicit TRowRebuild(TCellList& row) : row_(row), old_(TakeEntries(row)) { built_.reserve(old_.size()); }
  ~TRowRebuild() {
    if (committed_) return;
    try {
      Commit();
    } catch (...) {
      // Only when memory runs out twice over: the entries go with the row's lists.
    }
  }
  TRowRebuild(const TRowRebuild&) = delete;
  TRowRebuild& operator=(const TRowRebuild&) = delete;

  TEntries& Old() { return old_; }
  TEntries& Built() { return built_; }
  // Entries of Old before this one have been used.
  size_t& Next() { return next_; }
  // The row takes what was built, then what was not taken.
  void Commit() {
    row_.Reserve(built_.size() + (old_.size() - std::min(next_, old_.size())));
    for (auto& e : built_) row_.Add(std::move(e));
    for (size_t i = next_; i < old_.size(); ++i) row_.Add(std::move(old_[i]));
    built_.clear();
    next_ = old_.size();
    committed_ = true;
  }

 private:
  TCellList& row_;
  bool committed_ = false;
  TEntries old_;
  TEntries built_;
  size_t next_ = 0;
};

// Cells that no longer fit the grid: their content leaves the document's
// registries in one sweep for all of them.
class TDroppedCells final : public TSectionBase {
 public:
  using TSectionBase::TSectionBase;
  TEntries Cells;
  void CollectOwnedObjects(TOwnedObjects& out) const override {
    for (const auto& c : Cells)
      if (c) CollectCell(*c, out);
  }
};

}  // namespace

// ---------------------------------------------------------------- nesting

TTableNestingScope::TTableNestingScope(TSectionList* document) : document_(document) {
  if (document_) ++document_->TableNesting;
}

TTableNestingScope::~TTableNestingScope() {
  if (document_) --document_->TableNesting;
}

// ---------------------------------------------------------------- TCellObj

TCellObj::TCellObj(TSectionList* document, TProperties* props, const TAttributeList* attributes,
                   AlignKind defaultAlign)
    : VertAlign(defaultAlign), Content(std::make_unique<TCellObjCell>(document)) {
  if (props) Content->CellTitle = props->Title;

  std::string imageUrl;
  if (attributes) {
    for (const auto& item : *attributes) {
      const TAttribute& a = *item;
      switch (a.AttrSymbol) {
        case syHref:
          Content->CellUrl = a.StrValue;
          break;
        case syTarget:
          Content->CellTarget = a.StrValue;
          break;
        case syBgColor: {
          const std::optional<plat::TColor> color = ParseColor(a.StrValue, false);
          Content->HasBackColor = color.has_value();
          if (color) Content->BackColor = *color;
          break;
        }
        case syBackground:
          imageUrl = a.StrValue;
          break;
        case syColSpan:
          if (a.NumValue > 1) ColsSpanned = std::min(a.NumValue, kMaxColSpan);
          break;
        case syRowSpan:
          if (a.NumValue > 1) RowsSpanned = std::min(a.NumValue, kMaxRowSpan);
          break;
        case syWidth:
          if (Contains(a.StrValue, "%")) {
            if (a.NumValue >= 1 && a.NumValue <= 100) {
              WidthAmount = a.NumValue * 10;
              WidthIsPercent = true;
            }
          } else if (a.NumValue > 0) {
            WidthAmount = ClampLength(a.NumValue);
          }
          break;
        case syHeight:
          if (Contains(a.StrValue, "%"))
            PercentHeight = std::clamp(a.NumValue, 0, 100);
          else
            FixedHeight = ClampLength(a.NumValue);
          break;
        default:
          break;
      }
    }
  }

  if (!props) return;
  TProperties& p = *props;
  AlignKind align = AlignNone;
  if (p.VerticalAlignCode(align) && (align == AlignTop || align == AlignMiddle || align == AlignBottom))
    VertAlign = align;

  // The style's lengths are needed only here: the cell keeps them resolved.
  const TVMarginArray boxSource = p.CopyBoxValues();
  if (!p.CachedFont) (void)p.MakeFont();
  EmPixels = p.EmPixels;
  ExPixels = p.ExPixels;
  const PropValue& width = p.Values[piWidth];
  const bool widthIsPercent = width.IsText() && Contains(width.Text(), "%");
  int autoCount = 0;
  // Percentages of 100: a percentage width comes out as its number.
  BoxValues = ResolveBoxLengths(boxSource, 100, 100, EmPixels, ExPixels, autoCount);
  const int w = BoxValues[piWidth];
  if (w > 0) {
    if (!widthIsPercent) {
      WidthAmount = ClampLength(w);
      WidthIsPercent = false;
    } else if (w <= 99) {
      WidthIsPercent = true;
      WidthAmount = w * 10;
    }
  }
  if (BoxValues[piHeight] > 0) FixedHeight = ClampLength(BoxValues[piHeight]);

  if (const plat::TColor color = p.StyledBackgroundColor(); color != NoColor) {
    Content->HasBackColor = true;
    Content->BackColor = color;
  }
  std::string styleUrl;
  if (p.BackgroundImageUrl(styleUrl)) imageUrl = styleUrl;
  if (!imageUrl.empty()) {
    BackImage = std::make_unique<TImageObj>(document, imageUrl);
    p.BackgroundLayout(EmPixels, ExPixels, BackPlacement);
  }
  BorderStyleKind = p.BorderStyleCode();

  // An unset padding stays -1 (and a percentage comes back negative):
  // PrepareGrid gives those the table's padding.
  const TCellPaddings pad = ResolveCellPaddings(boxSource, EmPixels, ExPixels);
  BoxValues[piPaddingTop] = Paddings[0] = pad.Top;
  BoxValues[piPaddingRight] = Paddings[1] = pad.Right;
  BoxValues[piPaddingBottom] = Paddings[2] = pad.Bottom;
  BoxValues[piPaddingLeft] = Paddings[3] = pad.Left;
  if (BorderStyleKind != BorderNone) {
    BorderWidths[0] = std::max(0, BoxValues[piBorderTopWidth]);
    BorderWidths[1] = std::max(0, BoxValues[piBorderRightWidth]);
    BorderWidths[2] = std::max(0, BoxValues[piBorderBottomWidth]);
    BorderWidths[3] = std::max(0, BoxValues[piBorderLeftWidth]);
  }
  p.PageBreakFlags(PageBreakBefore, PageBreakAfter, AvoidBreakInside);
}

TCellObj::TCellObj(TSectionList* document, int rowsSpanned)
    : ColsSpanned(0), RowsSpanned(rowsSpanned), Content(std::make_unique<TCellObjCell>(document)) {}

TCellObj::TCellObj(TSectionList* document, const TCellObj& source, bool withBackgrounds)
    : ColsSpanned(source.ColsSpanned),
      RowsSpanned(source.RowsSpanned),
      BoxWidth(source.BoxWidth),
      BoxHeight(source.BoxHeight),
      ContentHeight(source.ContentHeight),
      FixedHeight(source.FixedHeight),
      PercentHeight(source.PercentHeight),
      ContentShift(source.ContentShift),
      VertAlign(source.VertAlign),
      WidthAmount(source.WidthAmount),
      WidthIsPercent(source.WidthIsPercent),
      EmPixels(source.EmPixels),
      ExPixels(source.ExPixels),
      HorzExtra(source.HorzExtra),
      VertExtra(source.VertExtra),
      BorderStyleKind(source.BorderStyleKind),
      Content(std::make_unique<TCellObjCell>(document)),
      BoxValues(source.BoxValues) {
  BackPlacement[0] = source.BackPlacement[0];
  BackPlacement[1] = source.BackPlacement[1];
  std::copy(std::begin(source.Paddings), std::end(source.Paddings), std::begin(Paddings));
  std::copy(std::begin(source.BorderWidths), std::end(source.BorderWidths), std::begin(BorderWidths));
  if (!source.Content) return;
  Content->CloneSectionsFrom(*source.Content);
  Content->CellTitle = source.Content->CellTitle;
  Content->CellUrl = source.Content->CellUrl;
  Content->CellTarget = source.Content->CellTarget;
  if (withBackgrounds) {
    Content->HasBackColor = source.Content->HasBackColor;
    Content->BackColor = source.Content->BackColor;
    if (source.BackImage) BackImage = TImageObj::CreateClone(document, *source.BackImage);
  }
}

TCellObj::~TCellObj() = default;

// ---------------------------------------------------------------- TCellList

TCellList::TCellList(const TAttributeList* attributes, TProperties& props) {
  if (attributes) {
    for (const auto& item : *attributes) {
      const TAttribute& a = *item;
      switch (a.AttrSymbol) {
        case syBgColor: {
          const std::optional<plat::TColor> color = ParseColor(a.StrValue, false);
          HasBackColor = color.has_value();
          if (color) BackColor = *color;
          break;
        }
        case syBackground:
          BackImageUrl = a.StrValue;
          break;
        case syHeight:
          if (Contains(a.StrValue, "%"))
            PercentRowHeight = std::clamp(a.NumValue, 0, 100);
          else
            FixedRowHeight = ClampLength(a.NumValue);
          break;
        default:
          break;
      }
    }
  }
  if (const plat::TColor color = props.StyledBackgroundColor(); color != NoColor) {
    HasBackColor = true;
    BackColor = color;
  }
  std::string url;
  if (props.BackgroundImageUrl(url)) BackImageUrl = url;
  if (!BackImageUrl.empty()) {
    if (!props.CachedFont) (void)props.MakeFont();
    props.BackgroundLayout(props.EmPixels, props.ExPixels, BackPlacement);
  }
  props.PageBreakFlags(PageBreakBefore, PageBreakAfter, AvoidBreakInside);
}

TCellList::TCellList(TSectionList* document, const TCellList& source, bool withBackgrounds) {
  Reserve(source.Count());
  for (const auto& entry : source)
    Add(entry ? std::make_unique<TCellObj>(document, *entry, withBackgrounds) : nullptr);
  RowHeight = source.RowHeight;
  FixedRowHeight = source.FixedRowHeight;
  PercentRowHeight = source.PercentRowHeight;
  SpannedHeight = source.SpannedHeight;
  if (withBackgrounds) {
    HasBackColor = source.HasBackColor;
    BackColor = source.BackColor;
    BackImageUrl = source.BackImageUrl;
    BackPlacement[0] = source.BackPlacement[0];
    BackPlacement[1] = source.BackPlacement[1];
  }
  PageBreakBefore = source.PageBreakBefore;
  PageBreakAfter = source.PageBreakAfter;
  AvoidBreakInside = source.AvoidBreakInside;
  RowGroup = source.RowGroup;
}

TCellList::~TCellList() = default;

void TCellList::AddCell(std::unique_ptr<TCellObj> cell) {
  TCellObj* c = Add(std::move(cell));
  if (!c) return;
  PageBreakBefore = PageBreakBefore || c->PageBreakBefore;
  PageBreakAfter = PageBreakAfter || c->PageBreakAfter;
  AvoidBreakInside = AvoidBreakInside || c->AvoidBreakInside;
  if (FixedRowHeight > 0)
    c->FixedHeight = std::max(FixedRowHeight, c->FixedHeight);
  else if (PercentRowHeight > 0)
    c->PercentHeight = std::max(PercentRowHeight, c->PercentHeight);
}

// ---------------------------------------------------------------- ThtmlTable

ThtmlTable::ThtmlTable(TSectionList* document) : TSectionBase(document) {}

ThtmlTable::ThtmlTable(TSectionList* document, TProperties& props, const TAttributeList* attributes)
    : TSectionBase(document) {
  if (attributes) {
    for (const auto& item : *attributes) {
      const TAttribute& a = *item;
      switch (a.AttrSymbol) {
        case syBorder:
          FrameWidth = a.StrValue.empty() ? 1 : std::clamp(a.NumValue, 0, 100);
          break;
        case syCellPadding:
          if (a.NumValue >= 0) CellPad = std::min(a.NumValue, 50);
          break;
        case syCellSpacing:
          if (a.NumValue >= -1) CellGap = std::min(a.NumValue, 40);
          break;
        case syBorderColor:
          if (const std::optional<plat::TColor> color = ParseColor(a.StrValue, false)) LightColor = DarkColor = *color;
          break;
        case syBorderColorLight:
          if (const std::optional<plat::TColor> color = ParseColor(a.StrValue, false)) LightColor = *color;
          break;
        case syBorderColorDark:
          if (const std::optional<plat::TColor> color = ParseColor(a.StrValue, false)) DarkColor = *color;
          break;
        default:
          break;
      }
    }
  }
  if (props.CollapsedBorders()) CellGap = -1;
}

ThtmlTable::~ThtmlTable() = default;

void ThtmlTable::AddColumnSpec(int widthAmount, bool widthIsPercent, const std::string& horzAlign,
                               AlignKind vertAlign) {
  if (!ColumnSpecs) ColumnSpecs = std::make_unique<TFreeList<TColObj>>();
  if (ColumnSpecs->Count() >= static_cast<size_t>(kMaxColumnSpecs)) return;
  auto spec = std::make_unique<TColObj>();
  spec->WidthAmount = widthAmount;
  spec->WidthIsPercent = widthIsPercent;
  spec->HorzAlign = horzAlign;
  spec->VertAlign = vertAlign;
  ColumnSpecs->Add(std::move(spec));
}

std::unique_ptr<TSectionBase> ThtmlTable::CreateClone(TSectionList* document) const {
  std::unique_ptr<ThtmlTable> copy(new ThtmlTable(document));
  // The viewer's option to print table backgrounds, from either document.
  const bool backgrounds =
      (document && document->PrintTableBackground) || (Document && Document->PrintTableBackground);
  copy->NaturalHeight = NaturalHeight;
  copy->ZOrder = ZOrder;
  copy->RowList.Reserve(RowList.Count());
  for (const auto& row : RowList) copy->RowList.Add(std::make_unique<TCellList>(document, *row, backgrounds));
  copy->Prepared = Prepared;
  copy->FrameWidth = FrameWidth;
  copy->IsFloating = IsFloating;
  copy->ColumnCount = ColumnCount;
  copy->TotalWidth = TotalWidth;
  copy->GivenWidth = GivenWidth;
  copy->HasFixedCellWidth = HasFixedCellWidth;
  copy->TotalHeight = TotalHeight;
  copy->CellPad = CellPad;
  copy->CellGap = CellGap;
  copy->LightColor = LightColor;
  copy->DarkColor = DarkColor;
  if (backgrounds) {
    copy->HasBackColor = HasBackColor;
    copy->BackColor = BackColor;
  }
  // A table copied before its first layout keeps what its grid needs.
  if (ColumnSpecs) {
    copy->ColumnSpecs = std::make_unique<TFreeList<TColObj>>();
    for (const auto& spec : *ColumnSpecs) copy->ColumnSpecs->Add(std::make_unique<TColObj>(*spec));
  }
  const size_t columns = static_cast<size_t>(std::max(0, ColumnCount));
  copy->ColWidths.assign(columns, 0);
  copy->ColMaxWidths.assign(columns, 0);
  copy->ColMinWidths.assign(columns, 0);
  copy->ColPerMille.assign(columns, 0);
  copy->PagePart = std::make_unique<TTablePartRec>();
  copy->PagePart->Stage = StageWhole;
  return copy;
}

// ---------------------------------------------------------------- PrepareGrid

void ThtmlTable::PrepareGrid() {
  if (Prepared) return;
  const int rows = RowCount();
  const size_t cap = static_cast<size_t>(kMaxTableColumns);
  TDroppedCells dropped(Document);

  int64_t realCells = 0;
  for (const auto& row : RowList)
    for (const auto& e : *row)
      if (e && !e->IsPlaceholder()) ++realCells;
  int64_t freeLeft = kFreePlaceholders;
  int64_t& allowance = Document ? Document->PlaceholderAllowance : freeLeft;
  const int64_t ownShare = kPlaceholdersPerCell * realCells;
  int64_t budget = std::max<int64_t>(0, allowance) + ownShare;
  const int64_t startBudget = budget;

  // Cells settled, spans cut to the table, column placeholders made.
  ColumnCount = 0;
  bool fixed = false;
  for (int r = 0; r < rows; ++r) {
    TCellList& row = *RowList[static_cast<size_t>(r)];
    TRowRebuild rebuild(row);
    TEntries& old = rebuild.Old();
    TEntries& built = rebuild.Built();
    if (row.HasBackColor)
      for (auto& e : old)
        if (e && !e->Content->HasBackColor) {
          e->Content->HasBackColor = true;
          e->Content->BackColor = row.BackColor;
        }
    for (size_t& i = rebuild.Next(); i < old.size(); ++i) {
      std::unique_ptr<TCellObj>& entry = old[i];
      if (!entry) continue;
      if (built.size() >= cap) {
        dropped.Cells.push_back(std::move(entry));
        continue;
      }
      TCellObj& cell = *entry;
      for (int& pad : cell.Paddings)
        if (pad < 0) pad = CellPad;
      if (FrameWidth > 0 && cell.BorderStyleKind == BorderNone)
        for (int& border : cell.BorderWidths) border = std::max(1, border);
      cell.HorzExtra = ClampToInt(int64_t{cell.Paddings[3]} + cell.BorderWidths[3] + cell.BorderWidths[1] +
                                  cell.Paddings[1]);
      cell.VertExtra = ClampToInt(int64_t{cell.Paddings[0]} + cell.BorderWidths[0] + cell.BorderWidths[2] +
                                  cell.Paddings[2]);
      if (!row.BackImageUrl.empty() && !cell.BackImage) {
        cell.BackImage = std::make_unique<TImageObj>(Document, row.BackImageUrl);
        cell.BackPlacement[0] = row.BackPlacement[0];
        cell.BackPlacement[1] = row.BackPlacement[1];
      }
      if (cell.WidthAmount > 0 && !cell.WidthIsPercent) fixed = true;
      if (HasBackColor && !cell.Content->HasBackColor) {
        cell.Content->HasBackColor = true;
        cell.Content->BackColor = BackColor;
      }
      cell.RowsSpanned = std::min(cell.RowsSpanned, rows - r);
      // The span is cut to the columns a table keeps and to the budget
      // before any placeholder is made.
      int64_t span = 1;
      if (!cell.IsPlaceholder()) {
        span = std::clamp<int64_t>(cell.ColsSpanned, 1, kMaxColSpan);
        span = std::min<int64_t>({span, static_cast<int64_t>(cap - built.size()), 1 + budget});
        cell.ColsSpanned = static_cast<int>(span);
        budget -= span - 1;
      }
      const int placeholderRows = cell.RowsSpanned >= 2 ? cell.RowsSpanned : 1;
      built.push_back(std::move(entry));
      for (int64_t k = 1; k < span; ++k) built.push_back(std::make_unique<TCellObj>(Document, placeholderRows));
    }
    const int count = static_cast<int>(built.size());
    rebuild.Commit();
    ColumnCount = std::max(ColumnCount, count);
  }
  HasFixedCellWidth = fixed;

  // Row spans. Each row is built once, top to bottom: a position of a
  // row is taken by a span from above when one covers it, otherwise by the
  // row's next entry. This places every entry where inserting placeholders
  // column by column would, since a position depends only on the rows above.
  // An entry that spans from beyond the widest row as written (moved there
  // by spans from above) carries its span down too, so that the cells
  // below it do not overlap it.
  {
    struct TSpan {
      int64_t Until = -1;  // last row covered
      int Start = 0;       // the row of the entry that spans
      TCellObj* Owner = nullptr;
    };
    std::vector<TSpan> spans(static_cast<size_t>(ColumnCount));
    std::set<int> open;  // columns with a span over the current row
    // Spans by their last row, earliest first; an entry is stale when the
    // column's span is no longer the one it was made for.
    using TEnd = std::tuple<int64_t, int, int>;  // last row, column, start row
    std::priority_queue<TEnd, std::vector<TEnd>, std::greater<TEnd>> ends;

    auto covered = [&](size_t c, int r) { return c < spans.size() && spans[c].Until >= r; };
    // Walks the positions of row r: counts the placeholders the row takes,
    // or builds it.
    auto walk = [&](int r, TRowRebuild* rebuild, size_t entries) -> int64_t {
      const int64_t last = open.empty() ? -1 : *open.rbegin();
      int64_t made = 0;
      size_t next = 0;
      for (size_t c = 0; c < cap && (next < entries || static_cast<int64_t>(c) <= last); ++c) {
        if (covered(c, r)) {
          ++made;
          if (rebuild) rebuild->Built().push_back(std::make_unique<TCellObj>(Document, 0));
        } else if (next < entries) {
          ++next;
          if (!rebuild) continue;
          std::unique_ptr<TCellObj>& entry = rebuild->Old()[rebuild->Next()++];
          if (entry) {
            entry->RowsSpanned = std::min(entry->RowsSpanned, rows - r);
            if (entry->RowsSpanned >= 2) {
              if (c >= spans.size()) spans.resize(c + 1);
              spans[c] = {int64_t{r} + entry->RowsSpanned - 1, r, entry.get()};
              open.insert(static_cast<int>(c));
              ends.emplace(spans[c].Until, static_cast<int>(c), r);
            }
          }
          rebuild->Built().push_back(std::move(entry));
        } else {
          // The row ends left of a span: filled up to it.
          ++made;
          if (rebuild) rebuild->Built().push_back(std::make_unique<TCellObj>(Document, 0));
        }
      }
      return made;
    };

    for (int r = 0; r < rows; ++r) {
      while (!ends.empty() && std::get<0>(ends.top()) < r) {
        const auto [until, c, start] = ends.top();
        ends.pop();
        TSpan& s = spans[static_cast<size_t>(c)];
        if (s.Until == until && s.Start == start) open.erase(c);
      }
      TCellList& row = *RowList[static_cast<size_t>(r)];
      const size_t entries = row.Count();
      const int64_t need = open.empty() ? 0 : walk(r, nullptr, entries);
      if (need > budget) {
        // Past the budget: every span open over this row ends above it.
        for (int c : open) {
          TSpan& s = spans[static_cast<size_t>(c)];
          s.Owner->RowsSpanned = r - s.Start;
          s.Until = -1;
        }
        open.clear();
      } else {
        budget -= need;
      }
      TRowRebuild rebuild(row);
      walk(r, &rebuild, entries);
      // Entries pushed past the last column a table keeps are dropped, and
      // spans are cut at it.
      TEntries& old = rebuild.Old();
      for (size_t& i = rebuild.Next(); i < old.size(); ++i) dropped.Cells.push_back(std::move(old[i]));
      TEntries& built = rebuild.Built();
      for (size_t p = 0; p < built.size(); ++p)
        if (TCellObj* e = built[p].get(); e && !e->IsPlaceholder())
          e->ColsSpanned = static_cast<int>(std::min<int64_t>(e->ColsSpanned, static_cast<int64_t>(cap - p)));
      rebuild.Commit();
    }
  }

  // Trailing empty columns. Rows are kept in buckets by their number of
  // entries; a row joins the next pass only when it lost its last entry,
  // and the walk left for the span to shorten goes on where the last one
  // in the row stopped (spans only shrink), so the passes are linear in
  // the entries removed.
  if (rows > 0 && ColumnCount > 0) {
    std::vector<std::vector<int>> byCount(static_cast<size_t>(ColumnCount) + 1);
    for (int r = 0; r < rows; ++r) {
      const size_t n = RowList[static_cast<size_t>(r)]->Count();
      if (n <= static_cast<size_t>(ColumnCount)) byCount[n].push_back(r);
    }
    std::vector<int64_t> walkFrom(static_cast<size_t>(rows), std::numeric_limits<int64_t>::max());
    while (ColumnCount > 0) {
      std::vector<int>& full = byCount[static_cast<size_t>(ColumnCount)];
      bool empty = true;
      for (int r : full) {
        const TCellObj* last = RowList[static_cast<size_t>(r)]->Last();
        if (!last || !last->IsPlaceholder()) {
          empty = false;
          break;
        }
      }
      if (!empty) break;
      for (int r : full) {
        TCellList& row = *RowList[static_cast<size_t>(r)];
        row.Delete(row.Count() - 1);
        int64_t& from = walkFrom[static_cast<size_t>(r)];
        from = std::min<int64_t>(from, int64_t{ColumnCount} - 2);
        for (; from >= 0; --from) {
          TCellObj* e = row.Entry(static_cast<size_t>(from));
          if (e && e->ColsSpanned > 1) {
            --e->ColsSpanned;
            break;
          }
        }
        byCount[static_cast<size_t>(ColumnCount) - 1].push_back(r);
      }
      full.clear();
      --ColumnCount;
    }
  }

  // The widest row.
  ColumnCount = 0;
  for (const auto& row : RowList) ColumnCount = std::max(ColumnCount, static_cast<int>(row->Count()));

  // Widths from the column descriptions.
  if (ColumnSpecs) {
    fixed = false;
    const size_t specs = ColumnSpecs->Count();
    for (const auto& row : RowList) {
      const size_t n = std::min(row->Count(), static_cast<size_t>(ColumnCount));
      for (size_t j = 0; j < n; ++j) {
        TCellObj* e = row->Entry(j);
        if (!e) continue;
        if (j < specs) {
          const TColObj& spec = *ColumnSpecs->Items(j);
          if (spec.WidthAmount > 0) {
            e->WidthAmount = spec.WidthAmount;
            e->WidthIsPercent = spec.WidthIsPercent;
          }
        }
        if (!e->WidthIsPercent) fixed = true;
      }
    }
    HasFixedCellWidth = fixed;
    ColumnSpecs.reset();
  }

  // The column arrays.
  const size_t columns = static_cast<size_t>(ColumnCount);
  ColWidths.assign(columns, 0);
  ColMaxWidths.assign(columns, 0);
  ColMinWidths.assign(columns, 0);
  ColPerMille.assign(columns, 0);
  // What went beyond the table's own share came from the document's.
  allowance = std::max<int64_t>(0, allowance - std::max<int64_t>(0, startBudget - budget - ownShare));
  Prepared = true;

  if (Document && !dropped.Cells.empty()) Document->UnregisterSection(dropped);
}

// ---------------------------------------------------------------- queries

namespace {

// Calls `visit` with each present cell, rows first to last and cells left
// to right (or the other way round), until it answers true.
template <typename F>
bool EachCell(const TFreeList<TCellList>& rows, bool backward, F&& visit) {
  if (!backward) {
    for (const auto& row : rows)
      for (const auto& cell : *row)
        if (cell && cell->Content && visit(*cell)) return true;
  } else {
    for (size_t r = rows.Count(); r-- > 0;) {
      const TCellList& row = *rows.Items(r);
      for (size_t i = row.Count(); i-- > 0;)
        if (TCellObj* cell = row.Items(i); cell && cell->Content && visit(*cell)) return true;
    }
  }
  return false;
}

// The cells under a point, rows first to last and left to right, until
// `visit` answers true. The table was drawn at PaintX; each cell's content
// keeps the top of the row it was last drawn in. Placeholders have no
// width and are never hit.
template <typename F>
bool HitCells(ThtmlTable& table, int x, int y, F&& visit) {
  const int64_t top = table.TopY;
  if (y < top || y >= top + table.TotalHeight) return false;
  if (x < table.PaintX || x > int64_t{table.PaintX} + table.TotalWidth) return false;
  // Only the rows whose cells reach down to y and that start at or above
  // it, found as painting finds them, when the table has many rows.
  size_t first = 0, end = table.RowList.Count();
  if (table.RowPaintIndexReady()) {
    const ThtmlTable::TRowPaintIndex& index = table.PaintIndex;
    const int64_t rel = int64_t{y} - table.ContentTop;
    first = static_cast<size_t>(std::upper_bound(index.ReachBottom.begin(), index.ReachBottom.end(), rel) -
                                index.ReachBottom.begin());
    end = first;
    while (end < index.LowestTop.size() && index.LowestTop[end] <= rel) ++end;
  }
  for (size_t r = first; r < end; ++r) {
    const TCellList* row = table.RowList.Items(r);
    if (!row) continue;
    int64_t left = table.PaintX;
    for (size_t j = 0; j < row->Count(); ++j) {
      TCellObj* cell = row->Items(j);
      if (cell && cell->Content) {
        const int64_t drawTop = cell->Content->DrawTop;
        if (x >= left && x < left + cell->BoxWidth && y >= drawTop && y < drawTop + cell->BoxHeight &&
            visit(*cell))
          return true;
      }
      if (j < table.ColWidths.size()) left += table.ColWidths[j];
    }
  }
  return false;
}

}  // namespace

void ThtmlTable::CopySelection(SelTextCount& collector) {
  EachCell(RowList, false, [&](TCellObj& cell) {
    cell.Content->CellCopySelection(collector);
    return false;
  });
}

int ThtmlTable::LinkAt(plat::TCanvas& canvas, int x, std::string& title, TFormControlObj*& formControl,
                       std::unique_ptr<TUrlTarget>& urlTarget, int y) {
  int answer = 0;
  HitCells(*this, x, y, [&](TCellObj& cell) {
    answer = cell.Content->CellLinkAt(canvas, x, title, formControl, urlTarget, y);
    return true;
  });
  return answer;
}

bool ThtmlTable::ObjectAt(int x, int y, int& objX, int& objY, TFloatingObj*& obj) {
  bool answer = false;
  HitCells(*this, x, y, [&](TCellObj& cell) {
    answer = cell.Content->CellObjectAt(x, y, objX, objY, obj);
    return true;
  });
  return answer;
}

int ThtmlTable::CaretAt(plat::TCanvas& canvas, int x, bool& inText, int& lineHeight, int& lineY, int& caretX,
                        int y) {
  int answer = -1;
  HitCells(*this, x, y, [&](TCellObj& cell) {
    answer = cell.Content->CellCaretAt(canvas, x, inText, lineHeight, lineY, caretX, y);
    return answer >= 0;
  });
  return answer;
}

int ThtmlTable::SearchForward(int from, const std::u16string& text, bool matchCase) {
  int answer = -1;
  EachCell(RowList, false, [&](TCellObj& cell) {
    answer = cell.Content->CellSearchForward(from, text, matchCase);
    return answer >= 0;
  });
  return answer;
}

int ThtmlTable::SearchBackward(int from, const std::u16string& text, bool matchCase) {
  int answer = -1;
  EachCell(RowList, true, [&](TCellObj& cell) {
    answer = cell.Content->CellSearchBackward(from, text, matchCase);
    return answer >= 0;
  });
  return answer;
}

int ThtmlTable::SourceIndexOf(int docIndex) {
  int answer = -1;
  EachCell(RowList, false, [&](TCellObj& cell) {
    answer = cell.Content->CellSourceIndexOf(docIndex);
    return answer >= 0;
  });
  return answer;
}

int ThtmlTable::DocIndexOf(int sourceIndex, bool prev) {
  int answer = -1;
  EachCell(RowList, prev, [&](TCellObj& cell) {
    answer = cell.Content->CellDocIndexOf(sourceIndex, prev);
    return answer >= 0;
  });
  return answer;
}

bool ThtmlTable::PointOfIndex(plat::TCanvas* canvas, int docIndex, int& y, int& x) {
  if (IndexCount == 0 || int64_t{docIndex} > int64_t{StartIndex} + IndexCount) return false;
  return EachCell(RowList, false,
                  [&](TCellObj& cell) { return cell.Content->CellPointOfIndex(canvas, docIndex, y, x); });
}

bool ThtmlTable::CharAtIndex(int docIndex, char16_t& ch, TSectionBase*& obj) {
  if (IndexCount == 0 || docIndex < StartIndex || int64_t{docIndex} > int64_t{StartIndex} + IndexCount)
    return false;
  return EachCell(RowList, false, [&](TCellObj& cell) { return cell.Content->CellCharAtIndex(docIndex, ch, obj); });
}

void ThtmlTable::RegisterPosition() {
  TSectionBase::RegisterPosition();
  EachCell(RowList, false, [](TCellObj& cell) {
    cell.Content->RegisterPositions();
    return false;
  });
}

void ThtmlTable::CollectOwnedObjects(TOwnedObjects& out) const {
  out.insert(this);
  for (const auto& row : RowList)
    for (const auto& cell : *row)
      if (cell) CollectCell(*cell, out);
}

}  // namespace html
