// The table model: what the table, its rows and cells take from their
// attributes and styles, the grid that PrepareGrid makes (with hostile
// spans and sizes), the printing copy, and the queries over rows and cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "layout/image_obj.h"
#include "layout/section_list.h"
#include "layout/table.h"
#include "support/sel_text.h"
#include "support/url_target.h"
#include "tests/layout/text_fixture.h"
#include "tests/reader/table_fixture.h"
#include "tests/sanitizer_build.h"

namespace html::testing {
namespace {

using reader_test::GridText;

// One attribute as a test writes it. The text and the number are given separately, so a case can
// give a number that its text does not carry, such as INT32_MAX with an empty text.
struct Attr {
  THtmlSymbol Symbol;
  const char* Text;
  int32_t Number;
};

// The attributes of a tag as the scanner gives them: the text and the
// number read from it.
TAttributeList Attributes(std::initializer_list<Attr> list) {
  TAttributeList out;
  for (const Attr& a : list) {
    // Attributes are added in the order written, and nothing here drops duplicates, so a list may
    // hold the same symbol twice.
    auto attr = std::make_unique<TAttribute>();
    attr->AttrSymbol = a.Symbol;
    attr->StrValue = a.Text;
    attr->NumValue = a.Number;
    out.Add(std::move(attr));
  }
  return out;
}

// A section that answers the queries with what the test gave it.
class TAnswerSection : public TSectionBase {
 public:
  // The drawn range reaches far past any y the tests use, so no query is turned away because the
  // section lies outside it.
  explicit TAnswerSection(TSectionList* document) : TSectionBase(document) {
    DrawTop = -1000000;
    DrawBottom = 1000000;
  }
  // The values the overrides answer with. -1 is the default, and the tests treat it as a section
  // that does not answer: CaretFromTheFirstCellThatAnswers gives A a caret of -1 so that C answers
  // instead.
  int Caret = -1, Forward = -1, Backward = -1, Source = -1, DocIndex = -1;
  // Point and Char decide whether PointOfIndex and CharAtIndex report a hit.
  bool Point = false, Char = false;
  std::u16string Text;
  int CaretAt(plat::TCanvas&, int, bool&, int&, int&, int&, int) override { return Caret; }
  int SearchForward(int, const std::u16string&, bool) override { return Forward; }
  int SearchBackward(int, const std::u16string&, bool) override { return Backward; }
  int SourceIndexOf(int) override { return Source; }
  int DocIndexOf(int, bool) override { return DocIndex; }
  // On a hit this reports Caret as the y, so a test can tell which cell's section was asked.
  // Otherwise y is left as it was.
  bool PointOfIndex(plat::TCanvas*, int, int& y, int&) override {
    if (Point) y = Caret;
    return Point;
  }
  // On a hit this hands back a fixed character and the section itself, so a test can tell from obj
  // which section answered.
  bool CharAtIndex(int, char16_t& ch, TSectionBase*& obj) override {
    if (Char) {
      ch = u'c';
      obj = this;
    }
    return Char;
  }
  // Text is added whole, with no look at the selection bounds. Which sections get asked at all is
  // the table's choice.
  void CopySelection(SelTextCount& collector) override { collector.AddText(Text.data(), Text.size()); }
};

// Collects the copied text.
class TTextCollector : public SelTextCount {
 public:
  // The text is passed on to the base first, so whatever the base does with it still happens. Then
  // a copy is kept for the test to compare.
  void AddText(const char16_t* chars, size_t count) override {
    SelTextCount::AddText(chars, count);
    Text.append(chars, count);
  }
  std::u16string Text;
};

// Builds tables, rows and cells through their real constructors, so attribute and style reading
// runs as it would for a document. Each helper calls Open for the element's properties.
class TableModel : public TextFixture {
 protected:
  std::unique_ptr<ThtmlTable> NewTable(std::initializer_list<Attr> attrs = {}) {
    // The attribute list is local and is destroyed when this returns, so the table must take what
    // it needs from it while it is constructed.
    TAttributeList a = Attributes(attrs);
    return std::make_unique<ThtmlTable>(&root, Open("table"), &a);
  }
  std::unique_ptr<TCellList> NewRow(std::initializer_list<Attr> attrs = {}) {
    TAttributeList a = Attributes(attrs);
    return std::make_unique<TCellList>(&a, Open("tr"));
  }
  // A cell with a text section holding `text`.
  std::unique_ptr<TCellObj> NewCell(const std::u16string& text, int cols = 1, int rows = 1) {
    // With no properties and no attributes the cell keeps its defaults. AlignMiddle is the default
    // vertical alignment passed to the constructor.
    auto cell = std::make_unique<TCellObj>(&root, nullptr, nullptr, AlignMiddle);
    cell->ColsSpanned = cols;
    cell->RowsSpanned = rows;
    // An empty text leaves the cell without sections. ColumnsCappedAndDroppedCellsUnregistered
    // relies on this to put in its own answering section.
    if (!text.empty()) cell->Content->AddSection(Section(text), 0);
    return cell;
  }
  std::unique_ptr<TCellObj> StyledCell(const std::vector<std::pair<std::string, std::string>>& decls,
                                       std::initializer_list<Attr> attrs = {},
                                       AlignKind defaultAlign = AlignMiddle) {
    TProperties& p = Open("td");
    for (const auto& [name, value] : decls) {
      p.StoreDeclarationByName(name, value);
      // Each declared property is marked as styled, as a style sheet would mark it, so the cell
      // constructor sees it as given by a style. A name with no property index is still stored but
      // is not marked.
      if (auto i = FindPropertyIndex(name)) p.StyledFlags[static_cast<size_t>(*i)] = true;
    }
    TAttributeList a = Attributes(attrs);
    // defaultAlign is what the cell keeps when the style's vertical-align is not one it takes.
    // CellStyles shows baseline leaving AlignBottom in place.
    return std::make_unique<TCellObj>(&root, &p, &a, defaultAlign);
  }
  // A table of rows given as cells (text, columns, rows).
  using CellSpec = std::tuple<std::u16string, int, int>;
  // Cells are added with AddCell in the order given, so before PrepareGrid a row holds only its
  // written cells and no span placeholders.
  std::unique_ptr<ThtmlTable> Grid(const std::vector<std::vector<CellSpec>>& rows) {
    auto table = NewTable();
    for (const auto& cells : rows) {
      auto row = NewRow();
      for (const auto& [text, cols, span] : cells) row->AddCell(NewCell(text, cols, span));
      table->RowList.Add(std::move(row));
    }
    return table;
  }
};

// The placeholders a table may make: this many, and this many per cell
// written.
constexpr size_t kBudgetBase = 16384;
// With these values, a table of 1000 written cells may make at most 16384 + 4 x 1000 = 20384
// placeholders. SpansCutAtTheBudgetAllAtOneRow turns that into 20 rows below the top row.
constexpr size_t kBudgetPerCell = 4;

// Counts grid positions over all rows, placeholders included.
size_t Entries(const ThtmlTable& t) {
  size_t n = 0;
  for (const auto& row : t.RowList) n += row->Count();
  return n;
}

// Null entries are skipped rather than counted, since AddCell can append an empty entry.
size_t Placeholders(const ThtmlTable& t) {
  size_t n = 0;
  for (const auto& row : t.RowList)
    for (const auto& c : *row) n += c && c->IsPlaceholder() ? 1 : 0;
  return n;
}

// What holds after PrepareGrid for any table: rows within the columns kept,
// real cells with spans of at least 1 that end within the rows.
void ExpectSoundGrid(const ThtmlTable& t) {
  // An ASSERT in a void helper returns from the helper only. Without a prepared grid the checks
  // below would mean nothing.
  ASSERT_TRUE(t.Prepared);
  EXPECT_LE(t.ColumnCount, kMaxTableColumns);
  for (size_t r = 0; r < t.RowList.Count(); ++r) {
    const TCellList& row = *t.RowList[r];
    EXPECT_LE(row.Count(), static_cast<size_t>(t.ColumnCount));
    for (size_t i = 0; i < row.Count(); ++i) {
      const TCellObj* c = row[i];
      ASSERT_NE(c, nullptr);
      if (c->IsPlaceholder()) continue;
      EXPECT_GE(c->ColsSpanned, 1);
      EXPECT_GE(c->RowsSpanned, 1);
      // r + RowsSpanned may equal the row count: a span that ends on the last row is allowed.
      EXPECT_LE(r + static_cast<size_t>(c->RowsSpanned), t.RowList.Count());
      // Columns are checked against the cap kMaxTableColumns, not against ColumnCount.
      EXPECT_LE(i + static_cast<size_t>(c->ColsSpanned), static_cast<size_t>(kMaxTableColumns));
    }
  }
  // The per-column vectors must match the column count that PrepareGrid settled on.
  EXPECT_EQ(t.ColWidths.size(), static_cast<size_t>(t.ColumnCount));
  EXPECT_EQ(t.ColPerMille.size(), static_cast<size_t>(t.ColumnCount));
}

// ---------------------------------------------------------------- the table

struct TableAttrCase {
  std::vector<Attr> attrs;
  // These are the expected FrameWidth, CellPad and CellGap, and the expected light and dark border
  // colours.
  int frame, pad, gap;
  plat::TColor light, dark;
};

// With no attributes a table gets padding 1 and spacing 2. A border of 500 is capped at 100, and a
// negative border gives 0. Padding is capped at 50, and a negative padding leaves the default 1. A
// spacing of -1 is kept, 99 is capped at 40, and -5 falls back to 2. A border colour sets both
// light and dark unless one of them is given on its own, and an unreadable colour leaves the
// default.
TEST_F(TableModel, TableAttributes) {
  const TableAttrCase cases[] = {
      {{}, 0, 1, 2, plat::clBtnHighlight, plat::clBtnShadow},
      {{{syBorder, "", 1}}, 1, 1, 2, plat::clBtnHighlight, plat::clBtnShadow},
      {{{syBorder, "500", 500}}, 100, 1, 2, plat::clBtnHighlight, plat::clBtnShadow},
      {{{syBorder, "-4", -4}}, 0, 1, 2, plat::clBtnHighlight, plat::clBtnShadow},
      {{{syCellPadding, "-3", -3}}, 0, 1, 2, plat::clBtnHighlight, plat::clBtnShadow},
      {{{syCellPadding, "70", 70}}, 0, 50, 2, plat::clBtnHighlight, plat::clBtnShadow},
      {{{syCellPadding, "0", 0}}, 0, 0, 2, plat::clBtnHighlight, plat::clBtnShadow},
      {{{syCellSpacing, "-1", -1}}, 0, 1, -1, plat::clBtnHighlight, plat::clBtnShadow},
      {{{syCellSpacing, "99", 99}}, 0, 1, 40, plat::clBtnHighlight, plat::clBtnShadow},
      {{{syCellSpacing, "-5", -5}}, 0, 1, 2, plat::clBtnHighlight, plat::clBtnShadow},
      {{{syBorderColor, "red", 0}}, 0, 1, 2, plat::clRed, plat::clRed},
      {{{syBorderColor, "red", 0}, {syBorderColorDark, "blue", 0}}, 0, 1, 2, plat::clRed, plat::clBlue},
      {{{syBorderColorLight, "blue", 0}, {syBorderColor, "not a colour", 0}}, 0, 1, 2, plat::clBlue,
       plat::clBtnShadow},
  };
  for (const TableAttrCase& c : cases) {
    TAttributeList a;
    // The list is built by hand here because the case holds a vector, which Attributes does not
    // take.
    for (const Attr& x : c.attrs) {
      auto attr = std::make_unique<TAttribute>();
      attr->AttrSymbol = x.Symbol;
      attr->StrValue = x.Text;
      attr->NumValue = x.Number;
      a.Add(std::move(attr));
    }
    ThtmlTable t(&root, Open("table"), &a);
    // Failures are labelled with the first attribute's text, or "none" when there is none.
    const std::string what = c.attrs.empty() ? "none" : c.attrs[0].Text;
    EXPECT_EQ(t.FrameWidth, c.frame) << what;
    EXPECT_EQ(t.CellPad, c.pad) << what;
    EXPECT_EQ(t.CellGap, c.gap) << what;
    EXPECT_EQ(t.LightColor, c.light) << what;
    EXPECT_EQ(t.DarkColor, c.dark) << what;
    // A freshly constructed table is not prepared until PrepareGrid runs.
    EXPECT_FALSE(t.Prepared);
  }
}

// border-collapse: collapse overrides CELLSPACING and gives -1, the same value the layout tests
// use for collapsed spacing.
TEST_F(TableModel, CollapsedBordersHaveNoSpacing) {
  TProperties& p = Open("table");
  p.StoreDeclarationByName("border-collapse", "collapse");
  TAttributeList a = Attributes({{syCellSpacing, "10", 10}});
  ThtmlTable t(&root, p, &a);
  EXPECT_EQ(t.CellGap, -1);
}

// Calls to AddColumnSpec past kMaxColumnSpecs are ignored: kMaxColumnSpecs + 5 calls keep
// kMaxColumnSpecs entries, and entry 3 still holds the width 3 and the alignment text it was
// given.
TEST_F(TableModel, ColumnDescriptionsCapped) {
  auto t = NewTable();
  for (int i = 0; i < kMaxColumnSpecs + 5; ++i) t->AddColumnSpec(i, false, "left", AlignTop);
  ASSERT_NE(t->ColumnSpecs, nullptr);
  EXPECT_EQ(t->ColumnSpecs->Count(), static_cast<size_t>(kMaxColumnSpecs));
  EXPECT_EQ(t->ColumnSpecs->Items(3)->WidthAmount, 3);
  EXPECT_EQ(t->ColumnSpecs->Items(3)->HorzAlign, "left");
}

// ---------------------------------------------------------------- rows

TEST_F(TableModel, RowAttributes) {
  // A plain number for the height is a fixed row height, and BACKGROUND is kept as its text.
  auto red = NewRow({{syBgColor, "red", 0}, {syHeight, "40", 40}});
  EXPECT_TRUE(red->HasBackColor);
  EXPECT_EQ(red->BackColor, plat::clRed);
  EXPECT_EQ(red->FixedRowHeight, 40);
  EXPECT_EQ(red->PercentRowHeight, 0);
  // An unreadable colour leaves the row without a background, and 150% is capped at 100.
  auto bad = NewRow({{syBgColor, "no such colour", 0}, {syHeight, "150%", 150}});
  EXPECT_FALSE(bad->HasBackColor);
  EXPECT_EQ(bad->PercentRowHeight, 100);
  EXPECT_EQ(bad->FixedRowHeight, 0);
  auto image = NewRow({{syBackground, "row.png", 0}});
  EXPECT_EQ(image->BackImageUrl, "row.png");
  // A row created without a group is group 1. The layout tests set 0 for head rows and 2 for foot
  // rows.
  EXPECT_EQ(image->RowGroup, 1);
}

// AddCell passes the row's height to the cell. Of two fixed heights the larger wins (60 over 40,
// and 40 over 30), and of two percentages likewise (50 either way). A fixed row height and a
// percentage cell height are both kept (40 and 20).
TEST_F(TableModel, RowHeightsPassToCells) {
  struct Case {
    const char* rowHeight;
    int rowNumber;
    const char* cellHeight;
    int cellNumber;
    int fixed, percent;
  } cases[] = {
      {"40", 40, "60", 60, 60, 0},
      {"40", 40, "30", 30, 40, 0},
      {"50%", 50, "20%", 20, 0, 50},
      {"20%", 20, "50%", 50, 0, 50},
      {"40", 40, "20%", 20, 40, 20},
  };
  for (const Case& c : cases) {
    auto row = NewRow({{syHeight, c.rowHeight, c.rowNumber}});
    TAttributeList a = Attributes({{syHeight, c.cellHeight, c.cellNumber}});
    row->AddCell(std::make_unique<TCellObj>(&root, nullptr, &a, AlignMiddle));
    EXPECT_EQ(row->Entry(0)->FixedHeight, c.fixed) << c.rowHeight << " " << c.cellHeight;
    EXPECT_EQ(row->Entry(0)->PercentHeight, c.percent) << c.rowHeight << " " << c.cellHeight;
  }
}

// AddCell folds each cell's page-break flags into the row, so one cell that breaks after is enough
// to set the row's flag.
TEST_F(TableModel, RowPageBreaksFromItsCells) {
  auto row = NewRow();
  auto plain = NewCell(u"a");
  auto breaking = NewCell(u"b");
  breaking->PageBreakAfter = true;
  breaking->AvoidBreakInside = true;
  row->AddCell(std::move(plain));
  EXPECT_FALSE(row->PageBreakAfter);
  row->AddCell(std::move(breaking));
  row->AddCell(nullptr);  // an empty entry is only appended
  EXPECT_TRUE(row->PageBreakAfter);
  EXPECT_TRUE(row->AvoidBreakInside);
  EXPECT_FALSE(row->PageBreakBefore);
  EXPECT_EQ(row->Count(), 3u);
}

// ---------------------------------------------------------------- cells

TEST_F(TableModel, CellAttributes) {
  // Spans are capped at kMaxColSpan and kMaxRowSpan. A width of 100% is kept as 1000 tenths of a
  // percent, and a height of 250% is capped at 100.
  TAttributeList a = Attributes({{syColSpan, "2147483647", INT32_MAX},
                                 {syRowSpan, "99999", 99999},
                                 {syWidth, "100%", 100},
                                 {syHeight, "250%", 250},
                                 {syHref, "next.htm", 0},
                                 {syTarget, "_top", 0},
                                 {syBgColor, "blue", 0}});
  TCellObj c(&root, nullptr, &a, AlignBottom);
  EXPECT_EQ(c.ColsSpanned, kMaxColSpan);
  EXPECT_EQ(c.RowsSpanned, kMaxRowSpan);
  EXPECT_EQ(c.WidthAmount, 1000);
  EXPECT_TRUE(c.WidthIsPercent);
  EXPECT_EQ(c.PercentHeight, 100);
  EXPECT_EQ(c.VertAlign, AlignBottom);
  EXPECT_EQ(c.Content->CellUrl, "next.htm");
  EXPECT_EQ(c.Content->CellTarget, "_top");
  EXPECT_TRUE(c.Content->HasBackColor);
  EXPECT_EQ(c.Content->BackColor, plat::clBlue);
  // Without styles, every padding stays -1, left for the table to settle in PrepareGrid.
  for (int p : c.Paddings) EXPECT_EQ(p, -1);

  // A span of 0 becomes 1, and a width of 0% is treated as no width rather than a zero percentage.
  TAttributeList b = Attributes({{syColSpan, "0", 0}, {syWidth, "0%", 0}, {syHeight, "30", 30}});
  TCellObj d(&root, nullptr, &b, AlignMiddle);
  EXPECT_EQ(d.ColsSpanned, 1);
  EXPECT_EQ(d.WidthAmount, 0);
  EXPECT_FALSE(d.WidthIsPercent);
  EXPECT_EQ(d.FixedHeight, 30);

  TAttributeList e = Attributes({{syWidth, "120", 120}, {syBgColor, "zzz", 0}});
  TCellObj f(&root, nullptr, &e, AlignMiddle);
  EXPECT_EQ(f.WidthAmount, 120);
  EXPECT_FALSE(f.WidthIsPercent);
  EXPECT_FALSE(f.Content->HasBackColor);

  // The placeholder constructor takes the number of rows it stands for, and the placeholder still
  // gets a content list.
  TCellObj placeholder(&root, 3);
  EXPECT_TRUE(placeholder.IsPlaceholder());
  EXPECT_EQ(placeholder.RowsSpanned, 3);
  EXPECT_NE(placeholder.Content, nullptr);
}

TEST_F(TableModel, CellStyles) {
  // Unlike the attribute, a style width of 100% is dropped, while 50% is kept as 500 tenths of a
  // percent.
  auto full = StyledCell({{"width", "100%"}});
  EXPECT_EQ(full->WidthAmount, 0);
  EXPECT_FALSE(full->WidthIsPercent);
  auto half = StyledCell({{"width", "50%"}});
  EXPECT_EQ(half->WidthAmount, 500);
  EXPECT_TRUE(half->WidthIsPercent);
  // The style wins over the attribute.
  auto px = StyledCell({{"width", "120px"}, {"height", "40px"}}, {{syWidth, "30%", 30}});
  EXPECT_EQ(px->WidthAmount, 120);
  EXPECT_FALSE(px->WidthIsPercent);
  EXPECT_EQ(px->FixedHeight, 40);

  // baseline is not taken, so the default given to the constructor stays; top replaces the
  // default.
  EXPECT_EQ(StyledCell({{"vertical-align", "baseline"}}, {}, AlignBottom)->VertAlign, AlignBottom);
  EXPECT_EQ(StyledCell({{"vertical-align", "top"}}, {}, AlignBottom)->VertAlign, AlignTop);

  // Index 0 is the top and index 3 the left. The 10% left padding is left negative for the table
  // to replace, and sides that are not given stay -1.
  auto padded = StyledCell({{"padding-top", "4px"}, {"padding-left", "10%"}});
  EXPECT_EQ(padded->Paddings[0], 4);
  EXPECT_EQ(padded->Paddings[1], -1);
  EXPECT_LT(padded->Paddings[3], 0);
  EXPECT_EQ(padded->BorderStyleKind, BorderNone);
  EXPECT_EQ(padded->BorderWidths[0], 0);

  auto bordered = StyledCell({{"border-style", "solid"}, {"border-top-width", "3px"}});
  EXPECT_EQ(bordered->BorderStyleKind, BorderSolid);
  EXPECT_EQ(bordered->BorderWidths[0], 3);

  auto coloured = StyledCell({{"background-color", "red"}});
  EXPECT_TRUE(coloured->Content->HasBackColor);
  EXPECT_EQ(coloured->Content->BackColor, plat::clRed);

  auto image = StyledCell({{"background-image", "url(cell.png)"}});
  ASSERT_NE(image->BackImage, nullptr);
  EXPECT_EQ(image->BackImage->Source, "cell.png");
  // none in the style suppresses the BACKGROUND attribute. With no style, the attribute supplies
  // the image.
  auto none = StyledCell({{"background-image", "none"}}, {{syBackground, "attr.png", 0}});
  EXPECT_EQ(none->BackImage, nullptr);
  auto attr = StyledCell({}, {{syBackground, "attr.png", 0}});
  ASSERT_NE(attr->BackImage, nullptr);
  EXPECT_EQ(attr->BackImage->Source, "attr.png");

  auto breaks = StyledCell({{"page-break-before", "always"}, {"page-break-inside", "avoid"}});
  EXPECT_TRUE(breaks->PageBreakBefore);
  EXPECT_TRUE(breaks->AvoidBreakInside);
  EXPECT_FALSE(breaks->PageBreakAfter);
}

// ---------------------------------------------------------------- PrepareGrid: settling

TEST_F(TableModel, CellsSettledByTheTable) {
  // PrepareGrid gives a cell without its own settings the table's CELLPADDING of 3 and, because
  // the table border is 1, a one-pixel border on each side: HorzExtra is 3 + 1 + 1 + 3 = 8. The
  // styled cell keeps its own 5px padding and 2px border, for 14.
  auto t = NewTable({{syBorder, "1", 1}, {syCellPadding, "3", 3}});
  auto row = NewRow();
  row->AddCell(NewCell(u"plain"));
  row->AddCell(StyledCell({{"border-style", "solid"}, {"border-width", "2px"}, {"padding", "5px"}}));
  row->AddCell(StyledCell({{"padding-left", "10%"}}));
  t->RowList.Add(std::move(row));
  t->PrepareGrid();
  const TCellObj& plain = *t->RowList[0]->Entry(0);
  for (int p : plain.Paddings) EXPECT_EQ(p, 3);
  for (int b : plain.BorderWidths) EXPECT_EQ(b, 1);
  EXPECT_EQ(plain.HorzExtra, 3 + 1 + 1 + 3);
  EXPECT_EQ(plain.VertExtra, 3 + 1 + 1 + 3);
  const TCellObj& bordered = *t->RowList[0]->Entry(1);
  EXPECT_EQ(bordered.HorzExtra, 5 + 2 + 2 + 5);
  EXPECT_EQ(bordered.VertExtra, 5 + 2 + 2 + 5);
  // A percentage padding takes the table's.
  EXPECT_EQ(t->RowList[0]->Entry(2)->Paddings[3], 3);
}

// Background colours are taken from the cell first, then the row, then the table. A keeps its
// lime, B takes the row's red, and C, in a plain row, takes the table's blue. Images come from the
// cell or the row: C, in a row without an image, gets none.
TEST_F(TableModel, BackgroundsCellThenRowThenTable) {
  auto t = NewTable();
  t->HasBackColor = true;
  t->BackColor = plat::clBlue;
  auto red = NewRow({{syBgColor, "red", 0}, {syBackground, "row.png", 0}});
  auto own = NewCell(u"own");
  own->Content->HasBackColor = true;
  own->Content->BackColor = plat::clLime;
  own->BackImage = std::make_unique<TImageObj>(&root, "own.png");
  red->AddCell(std::move(own));
  red->AddCell(NewCell(u"fromRow"));
  t->RowList.Add(std::move(red));
  auto plain = NewRow();
  plain->AddCell(NewCell(u"fromTable"));
  t->RowList.Add(std::move(plain));
  t->PrepareGrid();
  const TCellObj& a = *t->RowList[0]->Entry(0);
  const TCellObj& b = *t->RowList[0]->Entry(1);
  const TCellObj& c = *t->RowList[1]->Entry(0);
  EXPECT_EQ(a.Content->BackColor, plat::clLime);
  EXPECT_EQ(b.Content->BackColor, plat::clRed);
  EXPECT_TRUE(c.Content->HasBackColor);
  EXPECT_EQ(c.Content->BackColor, plat::clBlue);
  ASSERT_NE(a.BackImage, nullptr);
  EXPECT_EQ(a.BackImage->Source, "own.png");
  ASSERT_NE(b.BackImage, nullptr);
  EXPECT_EQ(b.BackImage->Source, "row.png");
  EXPECT_EQ(c.BackImage, nullptr);
}

// A pixel width on a cell sets HasFixedCellWidth, and percentages do not. With column
// descriptions, it is set when any column has a pixel width or no width, and cleared when every
// column has a percentage. PrepareGrid releases the descriptions afterwards.
TEST_F(TableModel, FixedCellWidths) {
  struct Case {
    std::vector<std::tuple<int, bool>> cells;       // width, percent
    std::vector<std::tuple<int, bool>> columnSpecs;  // none when empty
    bool fixed;
  } cases[] = {
      {{{0, false}, {0, false}}, {}, false},
      {{{50, false}, {0, false}}, {}, true},
      {{{500, true}, {0, false}}, {}, false},
      // With descriptions: one column without a width is enough.
      {{{0, false}, {0, false}}, {{300, true}, {0, false}}, true},
      {{{0, false}, {0, false}}, {{300, true}, {200, true}}, false},
      {{{0, false}, {0, false}}, {{40, false}}, true},
  };
  for (const Case& c : cases) {
    auto t = NewTable();
    for (const auto& [w, pct] : c.columnSpecs) t->AddColumnSpec(w, pct, "", AlignNone);
    auto row = NewRow();
    for (const auto& [w, pct] : c.cells) {
      auto cell = NewCell(u"x");
      cell->WidthAmount = w;
      cell->WidthIsPercent = pct;
      row->AddCell(std::move(cell));
    }
    t->RowList.Add(std::move(row));
    t->PrepareGrid();
    EXPECT_EQ(t->HasFixedCellWidth, c.fixed);
    EXPECT_EQ(t->ColumnSpecs, nullptr);
  }
}

// ---------------------------------------------------------------- PrepareGrid: grids

struct ModelGridCase {
  std::vector<std::vector<std::tuple<const char16_t*, int, int>>> rows;
  const char* grid;
  int columns;
};

class TableModelGrid : public TableModel, public ::testing::WithParamInterface<ModelGridCase> {};

// GridText shows rows separated by bars, placeholders as dots, and spans as columns x rows in
// parentheses.
TEST_P(TableModelGrid, Prepares) {
  std::vector<std::vector<CellSpec>> rows;
  for (const auto& r : GetParam().rows) {
    rows.emplace_back();
    for (const auto& [text, cols, span] : r) rows.back().emplace_back(text, cols, span);
  }
  auto t = Grid(rows);
  t->PrepareGrid();
  EXPECT_EQ(GridText(*t, true), GetParam().grid);
  EXPECT_EQ(t->ColumnCount, GetParam().columns);
  ExpectSoundGrid(*t);
  // Once only.
  t->PrepareGrid();
  EXPECT_EQ(GridText(*t, true), GetParam().grid);
}

// In the first case, A's 2x2 span puts a placeholder after A in row 0 and two at the start of row
// 1. That moves C to column 2, so the table has 3 columns.
INSTANTIATE_TEST_SUITE_P(
    Grids, TableModelGrid,
    ::testing::Values(
        ModelGridCase{{{{u"A", 2, 2}, {u"B", 1, 1}}, {{u"C", 1, 1}}, {{u"D", 1, 1}, {u"E", 1, 1}, {u"F", 1, 1}}},
                      "A(2x2) . B | . . C | D E F",
                      3},
        // A span cut to the table before its placeholders are made.
        ModelGridCase{{{{u"A", 3, 1}}, {{u"B", 1, 1}}, {{u"C", 1, 1}}}, "A | B | C", 1},
        ModelGridCase{{{{u"A", 1, 5}, {u"B", 1, 1}}, {{u"C", 1, 1}}}, "A(1x2) B | . C", 2},
        // The last column emptied: the walk for the span to shorten stops at
        // the row's first entry when there is none.
        ModelGridCase{{{{u"X", 2, 2}}, {}}, "X(1x2) | .", 1},
        // A row span over a row that ends short of it fills the row up to it.
        ModelGridCase{{{{u"a", 1, 1}, {u"b", 1, 1}, {u"c", 1, 3}}, {{u"d", 1, 1}}, {}},
                      "a b c(1x3) | d . . | . . .",
                      3},
        ModelGridCase{{{{u"a", 1, 1}}, {{u"b", 2, 1}, {u"c", 1, 1}}}, "a | b(2x1) . c", 3},
        ModelGridCase{{}, "", 0}));

// A column span of INT32_MAX in an otherwise empty table is cut to the one column there is, and no
// placeholders are made.
TEST_F(TableModel, HugeColumnSpanAlone) {
  TAttributeList a = Attributes({{syColSpan, "2147483647", INT32_MAX}});
  auto t = NewTable();
  auto row = NewRow();
  row->AddCell(std::make_unique<TCellObj>(&root, nullptr, &a, AlignMiddle));
  t->RowList.Add(std::move(row));
  t->PrepareGrid();
  EXPECT_EQ(t->ColumnCount, 1);
  EXPECT_EQ(Entries(*t), 1u);
  EXPECT_EQ(t->RowList[0]->Entry(0)->ColsSpanned, 1);
}

// Cells past the last column a table keeps are dropped, and whatever of
// theirs the document registered goes with them.
TEST_F(TableModel, ColumnsCappedAndDroppedCellsUnregistered) {
  const int cells = kMaxTableColumns + 3;
  auto t = NewTable();
  auto row = NewRow();
  TSectionBase* kept = nullptr;
  TSectionBase* dropped = nullptr;
  for (int i = 0; i < cells; ++i) {
    auto cell = NewCell(u"");
    auto section = std::make_unique<TAnswerSection>(&root);
    if (i == 0) kept = section.get();
    if (i == cells - 1) dropped = section.get();
    cell->Content->AddSection(std::move(section), 0);
    row->AddCell(std::move(cell));
  }
  t->RowList.Add(std::move(row));
  // Registers the first cell's section, which is kept, and the last cell's section, which lies
  // past the column cap and must be removed.
  root.PositionEntries = {kept, dropped};
  t->PrepareGrid();
  EXPECT_EQ(t->ColumnCount, kMaxTableColumns);
  EXPECT_EQ(Entries(*t), static_cast<size_t>(kMaxTableColumns));
  EXPECT_EQ(root.PositionEntries, std::vector<TSectionBase*>{kept});
  ExpectSoundGrid(*t);
}

// A row span pushes the cells of the row below it past the last column
// kept: the last one is dropped, and a span is cut at the last column.
TEST_F(TableModel, RowSpanPushesCellsPastTheLastColumn) {
  // Row 1 starts with the placeholder for s, so its n - 2 plain cells take columns 1 to n - 2.
  // "wide" lands in column n - 1 with its span cut to 1, and "last" has no column left.
  const int n = kMaxTableColumns;
  auto t = NewTable();
  auto top = NewRow();
  top->AddCell(NewCell(u"s", 1, 2));
  for (int i = 1; i < n; ++i) top->AddCell(NewCell(u""));
  auto below = NewRow();
  for (int i = 0; i < n - 2; ++i) below->AddCell(NewCell(u""));
  below->AddCell(NewCell(u"wide", 5, 1));
  below->AddCell(NewCell(u"last"));
  t->RowList.Add(std::move(top));
  t->RowList.Add(std::move(below));
  t->PrepareGrid();
  ExpectSoundGrid(*t);
  const TCellList& row = *t->RowList[1];
  ASSERT_EQ(row.Count(), static_cast<size_t>(n));
  EXPECT_TRUE(row.Entry(0)->IsPlaceholder());
  // "wide" moved from column n - 2 to n - 1: one column is left for it.
  EXPECT_EQ(reader_test::CellText(*row.Entry(static_cast<size_t>(n - 1))), "wide");
  EXPECT_EQ(row.Entry(static_cast<size_t>(n - 1))->ColsSpanned, 1);
}

// Spans of a hostile table stay within a budget of placeholders that grows
// with the cells written, not with rows times columns: every row's one
// cell spans 1000 columns and every row below, and a last row of 1000
// cells keeps the columns from being trimmed.
TEST_F(TableModel, HostileSpansBounded) {
  // Returns the number of placeholders, so that two table sizes can be compared.
  auto hostile = [this](int rows) {
    auto t = NewTable();
    for (int r = 0; r < rows; ++r) {
      auto row = NewRow();
      row->AddCell(NewCell(u"x", kMaxColSpan, kMaxRowSpan));
      t->RowList.Add(std::move(row));
    }
    auto last = NewRow();
    for (int i = 0; i < kMaxColSpan; ++i) last->AddCell(NewCell(u""));
    t->RowList.Add(std::move(last));
    t->PrepareGrid();
    ExpectSoundGrid(*t);
    EXPECT_GE(t->ColumnCount, kMaxColSpan);
    return Placeholders(*t);
  };
  // A sanitizer build uses fewer rows to keep the run short, and the bounds below scale with the
  // row count used.
  const size_t small = testing_support::kSanitizerBuild ? 20 : 40;
  const size_t a = hostile(static_cast<int>(small));
  const size_t b = hostile(static_cast<int>(2 * small));
  // Without a budget every row below the first would hold up to the 10000
  // columns kept; with it the grid grows by a few per cell written.
  EXPECT_LE(a, kBudgetBase + kBudgetPerCell * (small + 1000));
  EXPECT_LE(b, kBudgetBase + kBudgetPerCell * (2 * small + 1000));
  // The lower bound shows the spans were not all cut away. For small = 40 it asks for at least 999
  // x 40 / 2 = 19980 placeholders.
  EXPECT_GE(a, 999u * small / 2);
}

// Past the budget, the row spans open over a row all end above it, so
// that each spanning cell keeps a whole rectangle: 1000 cells spanning
// every row below them may make 16384 + 4 * 1000 placeholders, which the
// first 20 rows below take.
TEST_F(TableModel, SpansCutAtTheBudgetAllAtOneRow) {
  auto t = NewTable();
  auto top = NewRow();
  for (int i = 0; i < 1000; ++i) top->AddCell(NewCell(u"", 1, kMaxRowSpan));
  t->RowList.Add(std::move(top));
  for (int r = 1; r < 50; ++r) t->RowList.Add(NewRow());
  t->PrepareGrid();
  ExpectSoundGrid(*t);
  // (16384 + 4 x 1000) / 1000 gives 20 rows below the top row, so every span is cut to 21 rows.
  // Row 20 is the last to hold 1000 placeholders, and row 21 stays empty.
  const int rowsKept = 1 + static_cast<int>((kBudgetBase + kBudgetPerCell * 1000) / 1000);  // 21
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(t->RowList[0]->Entry(static_cast<size_t>(i))->RowsSpanned, rowsKept);
  EXPECT_EQ(t->RowList[static_cast<size_t>(rowsKept - 1)]->Count(), 1000u);
  EXPECT_EQ(t->RowList[static_cast<size_t>(rowsKept)]->Count(), 0u);
  // 1000 x 20 = 20000 placeholders, which is within the budget of 20384.
  EXPECT_EQ(Placeholders(*t), static_cast<size_t>(1000 * (rowsKept - 1)));
}

// Row spans over wide rows: each row is built once (a placeholder per row
// span, no insertion into the middle of rows).
TEST_F(TableModel, RowSpansOverWideRows) {
  // With width 500, each spanning row's 500 cells put 500 placeholders at the start of the row
  // below, and that row's own 500 cells follow them. ColumnCount is then 1000, and there are 500 x
  // 20 = 10000 placeholders.
  const int width = testing_support::kSanitizerBuild ? 100 : 500;
  const int pairs = testing_support::kSanitizerBuild ? 5 : 20;
  auto t = NewTable();
  for (int p = 0; p < pairs; ++p) {
    auto spanning = NewRow();
    for (int i = 0; i < width; ++i) spanning->AddCell(NewCell(u"", 1, 2));
    auto below = NewRow();
    for (int i = 0; i < width; ++i) below->AddCell(NewCell(u""));
    t->RowList.Add(std::move(spanning));
    t->RowList.Add(std::move(below));
  }
  t->PrepareGrid();
  ExpectSoundGrid(*t);
  // The rows below take the spans first and their own cells after them.
  EXPECT_EQ(t->ColumnCount, 2 * width);
  const TCellList& below = *t->RowList[1];
  ASSERT_EQ(below.Count(), static_cast<size_t>(2 * width));
  for (int i = 0; i < width; ++i) EXPECT_TRUE(below.Entry(static_cast<size_t>(i))->IsPlaceholder()) << i;
  for (int i = width; i < 2 * width; ++i) EXPECT_FALSE(below.Entry(static_cast<size_t>(i))->IsPlaceholder()) << i;
  EXPECT_EQ(Placeholders(*t), static_cast<size_t>(width * pairs));
}

// ---------------------------------------------------------------- queries

class TableQueries : public TableModel {
 protected:
  // Two columns 50 and 60 wide drawn at x 10; row 0 at y 100 with A and
  // B, row 1 at y 120 with C over both columns. Each cell holds one
  // answering section; each cell's title is its name.
  void SetUp() override {
    TableModel::SetUp();
    table = NewTable();
    auto row0 = NewRow();
    auto row1 = NewRow();
    row0->AddCell(Cell("A", 50, 20, 100));
    row0->AddCell(Cell("B", 60, 20, 100));
    row1->AddCell(Cell("C", 110, 20, 120));
    // Row 1's second entry is a placeholder constructed with 0 rows, filling the second column
    // that C covers.
    row1->AddCell(std::make_unique<TCellObj>(&root, 0));
    table->RowList.Add(std::move(row0));
    table->RowList.Add(std::move(row1));
    // The geometry is set after PrepareGrid, so the widths, position and index range written below
    // are the ones the queries see.
    table->PrepareGrid();
    table->ColWidths = {50, 60};
    table->PaintX = 10;
    table->TopY = 100;
    table->TotalWidth = 110;
    table->TotalHeight = 40;
    // The index range the table claims; IndexQueriesWithinTheTable tests its edges.
    table->StartIndex = 5;
    table->IndexCount = 10;
  }
  // CellRect covers any point, and IndexCount 100 lets index queries reach the section. Hit
  // testing then goes by BoxWidth, BoxHeight, DrawTop and the column widths.
  std::unique_ptr<TCellObj> Cell(const std::string& name, int width, int height, int top) {
    auto cell = std::make_unique<TCellObj>(&root, nullptr, nullptr, AlignMiddle);
    cell->BoxWidth = width;
    cell->BoxHeight = height;
    cell->Content->DrawTop = top;
    cell->Content->CellTitle = TSharedText(name);
    cell->Content->CellRect = plat::TRect{-100000, -100000, 100000, 100000};
    cell->Content->IndexCount = 100;
    auto section = std::make_unique<TAnswerSection>(&root);
    sections[name] = section.get();
    cell->Content->AddSection(std::move(section), 0);
    return cell;
  }
  // Answers the title only when LinkAt's flags include kHitTitle, and "-" otherwise, so a miss can
  // be told apart from an empty title.
  std::string TitleAt(int x, int y) {
    std::string title;
    TFormControlObj* control = nullptr;
    std::unique_ptr<TUrlTarget> target;
    const int flags = table->LinkAt(canvas(), x, title, control, target, y);
    return flags & kHitTitle ? title : "-";
  }
  std::unique_ptr<ThtmlTable> table;
  std::map<std::string, TAnswerSection*> sections;
};

// Columns run over x 10 to 59 and 60 to 119, and rows over y 100 to 119 and 120 to 139. The right
// and bottom edges are outside, so (60, 100) is in B and (50, 140) is in nothing.
TEST_F(TableQueries, HitTesting) {
  struct Case {
    int x, y;
    const char* title;
  } cases[] = {
      {10, 100, "A"}, {59, 119, "A"}, {60, 100, "B"}, {119, 110, "B"}, {10, 120, "C"}, {119, 139, "C"},
      {9, 110, "-"},  // left of the table
      {10, 99, "-"},  // above it
      {50, 140, "-"},  // its bottom is outside
      {120, 110, "-"},  // the right edge is inside the table but in no cell
  };
  for (const Case& c : cases) EXPECT_EQ(TitleAt(c.x, c.y), c.title) << c.x << "," << c.y;
}

TEST_F(TableQueries, CaretFromTheFirstCellThatAnswers) {
  // C overlaps a cell drawn over it: the first hit cell that answers wins.
  table->RowList[1]->Entry(0)->BoxHeight = 40;
  table->RowList[1]->Entry(0)->Content->DrawTop = 100;
  sections["A"]->Caret = -1;
  sections["C"]->Caret = 7;
  bool inText = false;
  int lineHeight = 0, lineY = 0, caretX = 0;
  // At (20, 105) both A and C, now drawn from 100 to 139, are hit. A answers -1, so C's 7 is
  // taken. Once A answers 3, A wins. x = 5 is left of the table and gets -1.
  EXPECT_EQ(table->CaretAt(canvas(), 20, inText, lineHeight, lineY, caretX, 105), 7);
  sections["A"]->Caret = 3;
  EXPECT_EQ(table->CaretAt(canvas(), 20, inText, lineHeight, lineY, caretX, 105), 3);
  EXPECT_EQ(table->CaretAt(canvas(), 5, inText, lineHeight, lineY, caretX, 105), -1);
}

// Searching forward, the first answering cell in row order wins (A's 11); searching backward, the
// last one does (C's 22). DocIndexOf follows the same pattern: false gives A's 1 and true gives
// C's 3. SourceIndexOf gives B's 40, since A answers -1.
TEST_F(TableQueries, SearchesWalkRowsAndCellsInOrder) {
  sections["A"]->Forward = 11;
  sections["C"]->Forward = 22;
  sections["A"]->Backward = 11;
  sections["C"]->Backward = 22;
  EXPECT_EQ(table->SearchForward(0, u"x", false), 11);
  EXPECT_EQ(table->SearchBackward(100, u"x", false), 22);
  sections["B"]->Source = 40;
  sections["C"]->Source = 50;
  EXPECT_EQ(table->SourceIndexOf(6), 40);
  sections["A"]->DocIndex = 1;
  sections["C"]->DocIndex = 3;
  EXPECT_EQ(table->DocIndexOf(0, false), 1);
  EXPECT_EQ(table->DocIndexOf(0, true), 3);
  sections["A"]->Forward = -1;
  sections["C"]->Forward = -1;
  EXPECT_EQ(table->SearchForward(0, u"x", false), -1);
}

// B's point is given for index 15 (StartIndex 5 + IndexCount 10), but 16 and 4 are refused
// although a section would answer. With IndexCount 0, even 5 is refused. CharAtIndex(5) reaches C
// because A and B do not answer.
TEST_F(TableQueries, IndexQueriesWithinTheTable) {
  sections["B"]->Point = true;
  sections["B"]->Caret = 123;
  sections["C"]->Char = true;
  int y = 0, x = 0;
  EXPECT_TRUE(table->PointOfIndex(nullptr, 15, y, x));
  EXPECT_EQ(y, 123);
  EXPECT_FALSE(table->PointOfIndex(nullptr, 16, y, x));
  char16_t ch = 0;
  TSectionBase* obj = nullptr;
  EXPECT_TRUE(table->CharAtIndex(5, ch, obj));
  EXPECT_EQ(obj, sections["C"]);
  EXPECT_FALSE(table->CharAtIndex(4, ch, obj));
  EXPECT_FALSE(table->CharAtIndex(16, ch, obj));
  table->IndexCount = 0;
  EXPECT_FALSE(table->PointOfIndex(nullptr, 5, y, x));
  EXPECT_FALSE(table->CharAtIndex(5, ch, obj));
}

// The selection 0 to 50 overlaps every section's range of 0 to 100, so each cell copies its text,
// and the result comes out in row and cell order.
TEST_F(TableQueries, CopySelectionInOrder) {
  sections["A"]->Text = u"a";
  sections["B"]->Text = u"b";
  sections["C"]->Text = u"c";
  for (auto& [name, s] : sections) {
    s->StartIndex = 0;
    s->IndexCount = 100;
  }
  root.SelStart = 0;
  root.SelEnd = 50;
  TTextCollector collector;
  table->CopySelection(collector);
  EXPECT_EQ(collector.Text, u"abc");
}

// RegisterPosition adds the table first and then each cell's section in grid order.
// CollectOwnedObjects gathers the table, every section and the background image set on a cell.
TEST_F(TableQueries, PositionsAndOwnedObjects) {
  root.PositionEntries.clear();
  table->RegisterPosition();
  EXPECT_EQ(root.PositionEntries,
            (std::vector<TSectionBase*>{table.get(), sections["A"], sections["B"], sections["C"]}));
  table->RowList[0]->Entry(1)->BackImage = std::make_unique<TImageObj>(&root, "b.png");
  TOwnedObjects owned;
  table->CollectOwnedObjects(owned);
  EXPECT_TRUE(owned.count(table.get()));
  for (auto& [name, s] : sections) EXPECT_TRUE(owned.count(s)) << name;
  EXPECT_TRUE(owned.count(table->RowList[0]->Entry(1)->BackImage.get()));
}

// ---------------------------------------------------------------- the printing copy

TEST_F(TableModel, PrintingCopy) {
  // The copy is made once without and once with PrintTableBackground on its root. Background
  // colours and images of the table and its cells are copied only when it is set.
  for (bool backgrounds : {false, true}) {
    auto t = NewTable({{syBorder, "2", 2}, {syCellPadding, "4", 4}});
    t->HasBackColor = true;
    t->BackColor = plat::clBlue;
    auto row = NewRow();
    row->PageBreakBefore = true;
    row->RowGroup = 2;
    auto cell = NewCell(u"text", 2, 1);
    cell->Content->HasBackColor = true;
    cell->Content->BackColor = plat::clRed;
    cell->BackImage = std::make_unique<TImageObj>(&root, "c.png");
    cell->WidthAmount = 77;
    row->AddCell(std::move(cell));
    t->RowList.Add(std::move(row));
    t->PrepareGrid();

    TSectionList copyRoot(nullptr, nullptr);
    copyRoot.PrintTableBackground = backgrounds;
    // The clone's Document is copyRoot, and the clone comes out already prepared with the same
    // column count.
    std::unique_ptr<TSectionBase> clone = t->CreateClone(&copyRoot);
    auto* c = dynamic_cast<ThtmlTable*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Document, &copyRoot);
    EXPECT_TRUE(c->Prepared);
    EXPECT_EQ(c->FrameWidth, 2);
    EXPECT_EQ(c->CellPad, 4);
    EXPECT_EQ(c->ColumnCount, 1);
    EXPECT_EQ(c->ColWidths.size(), 1u);
    // The copy gets a page part whose stage is StageWhole.
    ASSERT_NE(c->PagePart, nullptr);
    EXPECT_EQ(c->PagePart->Stage, StageWhole);
    EXPECT_EQ(c->HasBackColor, backgrounds);
    ASSERT_EQ(c->RowList.Count(), 1u);
    const TCellList& r = *c->RowList[0];
    EXPECT_TRUE(r.PageBreakBefore);
    EXPECT_EQ(r.RowGroup, 2);
    const TCellObj& cc = *r.Entry(0);
    EXPECT_EQ(cc.WidthAmount, 77);
    // A table border of 2 still gives each cell 1 on each side, so the extra is 4 + 1 + 1 + 4 =
    // 10.
    EXPECT_EQ(cc.HorzExtra, 4 + 1 + 1 + 4);
    EXPECT_EQ(cc.Content->HasBackColor, backgrounds);
    EXPECT_EQ(cc.BackImage != nullptr, backgrounds);
    EXPECT_EQ(reader_test::ContentText(*cc.Content), "text");
    // The cell's sections are copied too, and they belong to copyRoot.
    EXPECT_EQ(cc.Content->Section(0)->Document, &copyRoot);
  }
}

}  // namespace
}  // namespace html::testing
