// List items: the marker style from the list and the item's style, the
// marker texts, the first baseline found by layout, and the markers
// painted beside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "layout/list_item.h"
#include "layout/section_list.h"
#include "support/text_helpers.h"
#include "tests/layout/lists_rules_fixture.h"

using namespace html;

namespace {

const char* TagOf(THtmlSymbol list) {
  switch (list) {
    case syOl: return "ol";
    case syUl: return "ul";
    case syDir: return "dir";
    case syMenu: return "menu";
    case syDl: return "dl";
    default: return nullptr;
  }
}

// A section whose layout fails.
class TFailingSection : public TSectionBase {
 public:
  using TSectionBase::TSectionBase;
  int LayoutPass(plat::TCanvas&, int, int&, int&, IndentManager*, int, int, int, int, int, int) override {
    throw std::runtime_error("layout failed");
  }
};

class ListItems : public html::testing::ListsRulesFixture {
 protected:
  // Where the items are laid out and painted: the content box starts at
  // kItemX plus the item's own left margin.
  static constexpr int kItemX = 40;

  struct Item {
    THtmlSymbol list = syUl;
    int level = 1;
    int32_t number = 1;
    char type = 0;
    bool plain = false;
    std::u16string text = u"Item";
    std::function<void(TProperties&)> style;

    Item& List(THtmlSymbol v) { list = v; return *this; }
    Item& Level(int v) { level = v; return *this; }
    Item& Number(int32_t v) { number = v; return *this; }
    Item& Type(char v) { type = v; return *this; }
    Item& Plain() { plain = true; return *this; }
    Item& Text(std::u16string v) { text = std::move(v); return *this; }
    Item& Style(std::function<void(TProperties&)> v) { style = std::move(v); return *this; }
  };

  // An item as the builder makes it: "li" inside its list's element, red
  // text, with one text section.
  std::unique_ptr<TBlockLI> MakeItem(const Item& item) {
    const char* listTag = TagOf(item.list);
    if (listTag) Open(listTag);
    TProperties& props = Open("li");
    props.Values[piColor] = PropValue(int32_t{plat::clRed});
    if (item.style) item.style(props);
    props.CachedFont.reset();  // the font follows the values set here
    auto li = std::make_unique<TBlockLI>(&root, nullptr, item.level, item.number, item.type, item.plain, item.list,
                                         &column, props);
    if (!item.text.empty()) li->Content->AddSection(Section(item.text), 0);
    Close();
    if (listTag) Close();
    return li;
  }

  // The baseline of the item's first line, from its text's font metrics:
  // the item has no top margin, border or padding, so its text starts at
  // y and the line is as tall as its font (line-height normal).
  static int ExpectedBaseline(const TBlockLI& li, int y = 0) {
    const auto* text = dynamic_cast<const TSection*>(li.Content->Section(0));
    EXPECT_NE(text, nullptr);
    EXPECT_LT(text->LineHeight, 0);
    const TFontObj* run = text->Fonts[0];
    return y + run->FontHeight - run->Descent;
  }

  // Paints the marker text `t` in the item's marker font with its right
  // end at right and its baseline at e, on a page of its own.
  plat::TBitmap Reference(const TBlockLI& li, const std::u16string& t, int right, int e) {
    plat::TBitmap ref(kPageWidth, kPageHeight);
    plat::TCanvas& c = ref.Canvas();
    li.MarkerFont->ApplyToCanvas(c);
    c.SetTextColor(plat::clRed);
    c.SetBkMode(plat::TRANSPARENT);
    c.SetTextAlign(plat::TA_BASELINE);
    c.TextOut(right - TextWidth(c, t), e, t);
    return ref;
  }

  // The marker area left of the content box: same pixels as `ref`?
  bool MarkerAreaMatches(const plat::TBitmap& ref, int x) const {
    for (int yy = 0; yy < kPageHeight; ++yy)
      for (int xx = 0; xx < x; ++xx)
        if (page.GetPixel(xx, yy) != ref.GetPixel(xx, yy)) return false;
    return true;
  }
};

}  // namespace

TEST(MarkerTexts, NumberingStyles) {
  struct Case {
    BulletKind style;
    int32_t number;
    const char16_t* text;
  };
  const Case cases[] = {
      {BulletDecimal, 1, u"1."},        {BulletDecimal, 42, u"42."},      {BulletDecimal, -3, u"-3."},
      {BulletLowerAlpha, 1, u"a."},     {BulletLowerAlpha, 26, u"z."},    {BulletLowerAlpha, 27, u"z."},
      {BulletUpperAlpha, 3, u"C."},     {BulletUpperAlpha, 28, u"Z."},    {BulletLowerRoman, 1, u"i."},
      {BulletLowerRoman, 4, u"iv."},    {BulletLowerRoman, 9, u"ix."},    {BulletLowerRoman, 19, u"xix."},
      {BulletLowerRoman, 23, u"xx."},   {BulletUpperRoman, 14, u"XIV."},  {BulletUpperRoman, 18, u"XVIII."},
      {BulletUpperRoman, 2000000000, u"XX."},
      // No letter or numeral below 1: those numbers show in decimal.
      {BulletLowerAlpha, 0, u"0."},     {BulletUpperAlpha, -2, u"-2."},   {BulletLowerRoman, 0, u"0."},
      {BulletUpperRoman, -7, u"-7."},   {BulletUpperRoman, INT32_MIN, u"-2147483648."},
  };
  for (const Case& c : cases) EXPECT_EQ(MarkerText(c.style, c.number), c.text) << int(c.style) << " " << c.number;
}

TEST_F(ListItems, MarkerStyleFromListAndStyle) {
  auto listType = [](const char* value) {
    return [value](TProperties& p) { p.Values[piListStyleType] = PropValue(value); };
  };
  struct Case {
    const char* name;
    Item item;
    uint8_t kind;
    BulletKind style;
  };
  const Case cases[] = {
      {"ol", Item().List(syOl), kListOrdered, BulletDecimal},
      {"ol A", Item().List(syOl).Type('A'), kListOrdered, BulletUpperAlpha},
      {"ol a", Item().List(syOl).Type('a'), kListOrdered, BulletLowerAlpha},
      {"ol I", Item().List(syOl).Type('I'), kListOrdered, BulletUpperRoman},
      {"ol i", Item().List(syOl).Type('i'), kListOrdered, BulletLowerRoman},
      {"ol 1", Item().List(syOl).Type('1'), kListOrdered, BulletDecimal},
      {"ul level 1", Item().List(syUl).Level(1), kListBulleted, BulletDisc},
      {"ul level 2", Item().List(syUl).Level(2), kListBulleted, BulletCircle},
      {"ul level 3", Item().List(syUl).Level(3), kListBulleted, BulletSquare},
      {"ul level 4", Item().List(syUl).Level(4), kListBulleted, BulletDisc},
      {"ul level 0", Item().List(syUl).Level(0), kListBulleted, BulletSquare},
      {"ul level -1", Item().List(syUl).Level(-1), kListBulleted, BulletCircle},
      {"dir", Item().List(syDir).Level(1), kListBulleted, BulletDisc},
      {"menu", Item().List(syMenu).Level(2), kListBulleted, BulletCircle},
      {"ul plain", Item().List(syUl).Plain(), kListBulleted, BulletNone},
      {"dl", Item().List(syDl), kListDefinition, BulletNone},
      {"outside a list", Item().List(syListNone), kListNone, BulletDisc},
      {"style none", Item().List(syUl).Style(listType("none")), kListBulleted, BulletNone},
      {"style blank keeps the markup's", Item().List(syUl).Level(2).Style(listType("blank")), kListBulleted,
       BulletCircle},
      {"style square on ol", Item().List(syOl).Style(listType("square")), kListOrdered, BulletSquare},
      {"style upper-roman on ul", Item().List(syUl).Style(listType("upper-roman")), kListBulleted,
       BulletUpperRoman},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto li = MakeItem(c.item);
    EXPECT_EQ(li->ListKind, c.kind);
    EXPECT_EQ(li->MarkerStyle, c.style);
    EXPECT_EQ(li->ItemNumber, c.item.number);
    EXPECT_EQ(li->MarkerFont->Color, plat::clRed);
  }
}

// The first text section writes its baseline into the item; the request
// is withdrawn after the layout, and also when the layout fails.
TEST_F(ListItems, FirstBaselineFromTheFirstLine) {
  auto li = MakeItem(Item());
  LayoutAt(*li, kItemX, 300);
  EXPECT_EQ(li->TopY, 0);
  EXPECT_EQ(li->FirstLineY, ExpectedBaseline(*li));
  EXPECT_EQ(root.FirstBaselineRequest, nullptr);
  // Laid out lower, the baseline moves with it.
  LayoutAt(*li, kItemX, 300, 30);
  EXPECT_EQ(li->FirstLineY, ExpectedBaseline(*li, 30));

  auto failing = MakeItem(Item());
  failing->Content->AddSection(std::make_unique<TFailingSection>(&root), 0);
  EXPECT_THROW(LayoutAt(*failing, kItemX, 300), std::runtime_error);
  EXPECT_EQ(root.FirstBaselineRequest, nullptr);

  // An item without text has no baseline and no marker.
  auto empty = MakeItem(Item().Text(u""));
  LayoutAt(*empty, kItemX, 300);
  EXPECT_EQ(empty->FirstLineY, 0);
  PaintAt(*empty, kItemX);
  EXPECT_EQ(InkIn(0, 0, kPageWidth, kPageHeight), 0);
}

// The bullets in the 16 pixels left of the content box, on the baseline:
// circle (x-16, e-7)..(x-9, e), disc and square (x-15, e-6)..(x-10, e-1),
// in the item's colour.
TEST_F(ListItems, BulletsBesideTheFirstLine) {
  struct Case {
    const char* name;
    int level;
  };
  for (const Case& c : {Case{"disc", 1}, Case{"circle", 2}, Case{"square", 3}}) {
    SCOPED_TRACE(c.name);
    pageCanvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite);
    auto li = MakeItem(Item().Level(c.level));
    LayoutAt(*li, kItemX, 300);
    ASSERT_EQ(li->ContentOffset, 0);
    PaintAt(*li, kItemX);
    const int x = kItemX, e = ExpectedBaseline(*li);
    const uint32_t red = Rgb(plat::clRed);
    if (c.level == 2) {
      // The outline's extremes in its 7 x 7 box; the middle is hollow.
      EXPECT_EQ(Pixel(x - 16, e - 4), red);
      EXPECT_EQ(Pixel(x - 10, e - 4), red);
      EXPECT_EQ(Pixel(x - 13, e - 7), red);
      EXPECT_EQ(Pixel(x - 13, e - 1), red);
      EXPECT_EQ(Pixel(x - 13, e - 4), 0xFFFFFFu);
      EXPECT_EQ(InkIn(x - 16, e - 7, x - 9, e), InkIn(0, 0, x, kPageHeight));
    } else if (c.level == 3) {
      EXPECT_TRUE(AllOf(x - 15, e - 6, x - 10, e - 1, plat::clRed));
      EXPECT_EQ(InkIn(0, 0, x, kPageHeight), 25);
    } else {
      // A disc: filled, its centre and the middles of its sides red,
      // nothing outside its 5 x 5 box.
      for (auto [px, py] : {std::pair{x - 13, e - 4}, {x - 15, e - 4}, {x - 11, e - 4}, {x - 13, e - 6}, {x - 13, e - 2}})
        EXPECT_EQ(Pixel(px, py), red) << px << "," << py;
      EXPECT_EQ(InkIn(x - 15, e - 6, x - 10, e - 1), InkIn(0, 0, x, kPageHeight));
    }
    // The marker leaves the pen and brush as they were.
    EXPECT_EQ(pageCanvas().Pen().Color, plat::TPen{}.Color);
    EXPECT_EQ(pageCanvas().Brush().Color, plat::TBrush{}.Color);
  }
}

// Number markers: the text ends 10 pixels left of the content box with
// its baseline on the first line's; start values come with the item.
TEST_F(ListItems, NumberMarkersEndTenPixelsLeft) {
  struct Case {
    const char* name;
    char type;
    int32_t number;
    const char16_t* text;
  };
  const Case cases[] = {
      {"decimal", 0, 1, u"1."},      {"start 17", 0, 17, u"17."},   {"i 1", 'i', 1, u"i."},
      {"i 4", 'i', 4, u"iv."},       {"i 23", 'i', 23, u"xx."},     {"A 28", 'A', 28, u"Z."},
      {"a 2", 'a', 2, u"b."},        {"I 9", 'I', 9, u"IX."},       {"i 0 decimal", 'i', 0, u"0."},
      {"A -1 decimal", 'A', -1, u"-1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pageCanvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite);
    auto li = MakeItem(Item().List(syOl).Number(c.number).Type(c.type));
    LayoutAt(*li, kItemX, 300);
    PaintAt(*li, kItemX);
    const int e = ExpectedBaseline(*li);
    EXPECT_GT(InkIn(0, 0, kItemX, kPageHeight), 0);
    EXPECT_TRUE(MarkerAreaMatches(Reference(*li, c.text, kItemX - 10, e), kItemX));
    EXPECT_EQ(InkIn(kItemX - 10, 0, kItemX, kPageHeight), 0);  // the gap
  }
}

// An LI outside any list is indented 16 pixels and shows a disc, unless a
// style gives it a left margin.
TEST_F(ListItems, StrayItemIsIndentedWithADisc) {
  auto li = MakeItem(Item().List(syListNone));
  LayoutAt(*li, kItemX, 300);
  EXPECT_EQ(li->ContentOffset, 16);
  PaintAt(*li, kItemX);
  const int x = kItemX + 16, e = ExpectedBaseline(*li);
  EXPECT_EQ(Pixel(x - 13, e - 4), Rgb(plat::clRed));
  EXPECT_EQ(InkIn(x - 15, e - 6, x - 10, e - 1), InkIn(0, 0, x, kPageHeight));

  auto styled = MakeItem(Item().List(syListNone).Style([](TProperties& p) {
    p.Values[piMarginLeft] = PropValue("30px");
    p.StyledFlags[piMarginLeft] = true;
  }));
  LayoutAt(*styled, kItemX, 300);
  EXPECT_EQ(styled->ContentOffset, 30);
}

// Nested bulleted lists: each item's marker beside its own text, disc
// outside and circle inside, in the list's 35-pixel padding.
TEST_F(ListItems, NestedListsMarkEachItemBesideItsText) {
  TProperties& ulProps = Open("ul");
  auto outer = std::make_unique<TBlock>(&root, nullptr, &column, ulProps);
  TProperties& liProps = Open("li");
  liProps.Values[piColor] = PropValue(int32_t{plat::clRed});
  liProps.CachedFont.reset();
  auto item = std::make_unique<TBlockLI>(&root, nullptr, 1, 1, 0, false, syUl, outer->Content.get(), liProps);
  item->Content->AddSection(Section(u"One"), 0);
  TProperties& innerProps = Open("ul");
  auto inner = std::make_unique<TBlock>(&root, nullptr, item->Content.get(), innerProps);
  TProperties& innerLiProps = Open("li");
  auto innerItem =
      std::make_unique<TBlockLI>(&root, nullptr, 2, 1, 0, false, syUl, inner->Content.get(), innerLiProps);
  innerItem->Content->AddSection(Section(u"Two"), 0);
  for (int i = 0; i < 4; ++i) Close();
  TBlockLI* innerRaw = innerItem.get();
  TBlockLI* outerRaw = item.get();
  inner->Content->AddSection(std::move(innerItem), 0);
  item->Content->AddSection(std::move(inner), 0);
  outer->Content->AddSection(std::move(item), 0);

  LayoutAt(*outer, 0, 300);
  ASSERT_EQ(outer->ContentOffset, 35);
  ASSERT_EQ(innerRaw->FirstLineY > outerRaw->FirstLineY, true);
  PaintAt(*outer, 0);
  // The outer item's disc at 35, the inner item's circle at 35 + 35.
  const int e1 = outerRaw->FirstLineY, e2 = innerRaw->FirstLineY;
  EXPECT_EQ(Pixel(35 - 13, e1 - 4), Rgb(plat::clRed));
  EXPECT_NE(Pixel(70 - 16, e2 - 4), 0xFFFFFFu);
  EXPECT_EQ(Pixel(70 - 13, e2 - 4), 0xFFFFFFu);
}

// A marker more than 50 pixels above or below the clip rectangle is not
// painted; within 50 it is.
TEST_F(ListItems, MarkersFarOutsideTheClipAreSkipped) {
  auto li = MakeItem(Item().Level(3));
  LayoutAt(*li, kItemX, 300, 100);
  const int e = li->FirstLineY;  // a document y; the page shows from ScrollTop
  struct Case {
    const char* name;
    plat::TRect clip;
    bool painted;
  };
  const Case cases[] = {
      {"inside", {0, 0, kPageWidth, kPageHeight}, true},
      {"50 below the clip", {0, 0, kPageWidth, e - 50}, true},
      {"51 below the clip", {0, 0, kPageWidth, e - 51}, false},
      {"50 above the clip", {0, e + 50, kPageWidth, kPageHeight}, true},
      {"51 above the clip", {0, e + 51, kPageWidth, kPageHeight}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pageCanvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite);
    PaintAt(*li, kItemX, c.clip);
    EXPECT_EQ(InkIn(0, 0, kItemX, kPageHeight), c.painted ? 25 : 0);
  }
  // Scrolling moves the marker up with the text.
  pageCanvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite);
  root.ScrollTop = 60;
  PaintAt(*li, kItemX);
  EXPECT_TRUE(AllOf(kItemX - 15, e - 60 - 6, kItemX - 10, e - 60 - 1, plat::clRed));
}

// A marker image stands in for the bullet: its left at x - 16, its bottom
// on the baseline. One that failed to load is dropped at layout.
TEST_F(ListItems, MarkerImageReplacesTheBullet) {
  auto li = MakeItem(Item().Level(3));
  li->MarkerImage = std::make_unique<TImageObj>(&root, "dot.png");
  auto picture = std::make_unique<plat::TBitmap>(6, 4);
  picture->Canvas().FillRect({0, 0, 6, 4}, plat::clBlue);
  li->MarkerImage->SetPicture(std::move(picture));
  LayoutAt(*li, kItemX, 300);
  ASSERT_NE(li->MarkerImage, nullptr);
  PaintAt(*li, kItemX);
  const int e = ExpectedBaseline(*li);
  EXPECT_TRUE(AllOf(kItemX - 16, e - 4, kItemX - 10, e, plat::clBlue));
  EXPECT_EQ(InkIn(0, 0, kItemX, kPageHeight), 24);

  // Without showing images, the bullet.
  pageCanvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite);
  root.ImagesEnabled = false;
  PaintAt(*li, kItemX);
  EXPECT_TRUE(AllOf(kItemX - 15, e - 6, kItemX - 10, e - 1, plat::clRed));
  root.ImagesEnabled = true;

  li->MarkerImage->SetFailed();
  LayoutAt(*li, kItemX, 300);
  EXPECT_EQ(li->MarkerImage, nullptr);
}

// A hidden item hides its marker with its text; a relatively positioned
// one takes its marker along.
TEST_F(ListItems, MarkerGoesWithTheItem) {
  auto hidden = MakeItem(
      Item().Level(3).Style([](TProperties& p) { p.Values[piVisibility] = PropValue(uint8_t{VisHidden}); }));
  ASSERT_EQ(hidden->Visibility, VisHidden);
  LayoutAt(*hidden, kItemX, 300);
  PaintAt(*hidden, kItemX);
  EXPECT_EQ(InkIn(0, 0, kPageWidth, kPageHeight), 0);

  auto moved = MakeItem(Item().Level(3).Style([](TProperties& p) {
    p.Values[piPosition] = PropValue("relative");
    p.Values[piLeft] = PropValue("20px");
    p.Values[piTop] = PropValue("10px");
  }));
  LayoutAt(*moved, kItemX, 300);
  ASSERT_EQ(moved->PosLeft, 20);
  PaintAt(*moved, kItemX);
  const int x = kItemX + 20, e = ExpectedBaseline(*moved) + 10;
  EXPECT_EQ(moved->FirstLineY, e);
  EXPECT_TRUE(AllOf(x - 15, e - 6, x - 10, e - 1, plat::clRed));
  EXPECT_EQ(InkIn(0, 0, x, kPageHeight), 25);
}

// On a printed page the marker is left out when its line was moved to
// the next page.
TEST_F(ListItems, PrintedMarkerStaysWithItsLine) {
  auto li = MakeItem(Item().Level(3));
  LayoutAt(*li, kItemX, 300, 50);
  root.IsPrinting = true;
  root.PageLimitY = li->FirstLineY - 1;  // the page ends above the line's baseline
  PaintAt(*li, kItemX);
  EXPECT_EQ(InkIn(0, 0, kItemX, kPageHeight), 0);
  root.PageLimitY = kPageHeight;
  PaintAt(*li, kItemX);
  EXPECT_EQ(InkIn(0, 0, kItemX, kPageHeight), 25);
}

// The copy for printing keeps the list facts, the font and the image.
TEST_F(ListItems, CopiesKeepTheMarker) {
  auto li = MakeItem(Item().List(syOl).Number(7).Type('I'));
  li->MarkerImage = std::make_unique<TImageObj>(&root, "dot.png");
  li->MarkerImage->SetPicture(std::make_unique<plat::TBitmap>(3, 3));
  TSectionList copyRoot(nullptr, nullptr);
  copyRoot.IsPrintCopy = true;
  auto base = li->CreateClone(&copyRoot);
  auto* copy = dynamic_cast<TBlockLI*>(base.get());
  ASSERT_NE(copy, nullptr);
  // The copy belongs to the other document: no cell of this one is its parent.
  ASSERT_EQ(li->ParentCell, &column);
  EXPECT_EQ(copy->ParentCell, nullptr);
  EXPECT_EQ(copy->Document, &copyRoot);
  EXPECT_EQ(copy->ListKind, kListOrdered);
  EXPECT_EQ(copy->ItemNumber, 7);
  EXPECT_EQ(copy->MarkerStyle, BulletUpperRoman);
  ASSERT_NE(copy->MarkerFont, nullptr);
  EXPECT_NE(copy->MarkerFont.get(), li->MarkerFont.get());
  EXPECT_EQ(copy->MarkerFont->Color, plat::clRed);
  ASSERT_NE(copy->MarkerImage, nullptr);
  EXPECT_EQ(copy->MarkerImage->Document, &copyRoot);
  // The printing copy shares the picture; it fetches nothing of its own.
  EXPECT_EQ(copy->MarkerImage->Picture, li->MarkerImage->Picture);
  EXPECT_EQ(copy->MarkerImage->PictureState(), TPictureState::Ready);
  EXPECT_EQ(copy->MarkerImage->Pixels().Width(), 3);
}

// A content box at the far left end of the coordinates (moved by a huge
// negative "left" and painted left of the page): each marker's corners are
// clamped, never wrapped round (the sanitizer build checks the sums), and
// nothing shows on the page.
TEST_F(ListItems, MarkersAtTheEndOfTheCoordinatesStayOffThePage) {
  struct Case {
    const char* name;
    THtmlSymbol list;
    int level;
    bool image;
  } cases[] = {{"disc", syUl, 1, false},   {"circle", syUl, 2, false}, {"square", syUl, 3, false},
               {"number", syOl, 1, false}, {"image", syUl, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pageCanvas().FillRect({0, 0, kPageWidth, kPageHeight}, plat::clWhite);
    auto li = MakeItem(Item().List(c.list).Level(c.level).Text(u"").Style([](TProperties& p) {
      p.StoreDeclarationByName("position", "relative");
      p.Values[piLeft] = PropValue(int32_t{-INT32_MAX});
    }));
    if (c.image) {
      li->MarkerImage = std::make_unique<TImageObj>(&root, "dot.png");
      li->MarkerImage->SetPicture(std::make_unique<plat::TBitmap>(3, 3));
    }
    LayoutAt(*li, kItemX, 300);
    ASSERT_EQ(li->PosLeft, -INT32_MAX);
    li->FirstLineY = 30;  // as a first line would leave it
    PaintAt(*li, -1000);  // -1000 - INT32_MAX: below the coordinate range
    EXPECT_EQ(InkIn(0, 0, kPageWidth, kPageHeight), 0);
  }
}
