// The list box and the drop-down combo box: sizes from the font, rows and
// their highlight at exact pixels, keys with their clamps, multiple
// selection, and the combo's closed look.
#include "platform/list_controls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/virtual_keys.h"
#include "text_support.h"

using namespace plat;
using text_support::InkBox;
using text_support::MakeFont;

namespace {

// Only the font's metrics are read, so a 1 x 1 bitmap is enough; tmHeight from here is the row
// cell every size and band check below is built on.
TTextMetric MetricsOf(const TFont& font) {
  TBitmap b(1, 1);
  b.Canvas().Font() = font;
  TTextMetric tm;
  b.Canvas().GetTextMetrics(tm);
  return tm;
}

// Paints at the origin of a bitmap the control's own size, so pixel coordinates in the result are
// control-local and the border sits at column and row 0.
TBitmap Painted(TControl& c) {
  TBitmap b(c.Width(), c.Height());
  c.PaintTo(b.Canvas(), 0, 0);
  return b;
}

// System colours such as clHighlight are compared only after this conversion, since GetPixel
// returns plain RGB values.
uint32_t Rgb(TColor c) { return ColorToRGB(c); }

// Pixel (0, 0) of the result is pixel (r.Left, r.Top) of src, so checks on a crop use
// band-relative coordinates.
TBitmap Crop(TBitmap& src, const TRect& r) {
  TBitmap out(r.Width(), r.Height());
  out.Canvas().BitBlt(0, 0, r.Width(), r.Height(), src.Canvas(), r.Left, r.Top, SRCCOPY);
  return out;
}

// Counts exact matches only: ink pixels in any shade other than c are not counted.
int CountOf(const TBitmap& b, TColor c) { return text_support::CountPixels(b, Rgb(c)); }

// The corners of the classic sunken border: outer ring shadow / highlight,
// inner ring dark shadow / light.
void ExpectSunkenCorners(const TBitmap& b) {
  // r and bo are the last column and row; the two mid-bottom checks fail a border drawn only at
  // the corners.
  const int r = b.Width() - 1, bo = b.Height() - 1;
  EXPECT_EQ(b.GetPixel(0, 0), Rgb(clBtnShadow));
  EXPECT_EQ(b.GetPixel(r, bo), Rgb(clBtnHighlight));
  EXPECT_EQ(b.GetPixel(1, 1), Rgb(cl3DDkShadow));
  EXPECT_EQ(b.GetPixel(r - 1, bo - 1), Rgb(cl3DLight));
  EXPECT_EQ(b.GetPixel(r / 2, bo), Rgb(clBtnHighlight));
  EXPECT_EQ(b.GetPixel(r / 2, bo - 1), Rgb(cl3DLight));
}

// Keys reach a control only through a shown form, so controls that take focus are parented to
// form; each case makes a fresh fixture so focus and selection never carry over.
struct FormFixture {
  TForm form;
  FormFixture() {
    form.SetBounds(0, 0, 400, 300);
    form.Show();
  }
};

const TFont kFonts[] = {MakeFont("MS Sans Serif", -11), MakeFont("Arial", -16), MakeFont("Times New Roman", -21, true)};

// Letters wrap after 26 items, so names repeat in longer lists; the tests use at most 10.
std::vector<std::u16string> Names(int n) {
  std::vector<std::u16string> v;
  for (int i = 0; i < n; ++i) v.push_back(u"Item " + std::u16string(1, char16_t(u'A' + i % 26)));
  return v;
}

// A list box of `count` items showing `rows` whole rows in the Arial font.
std::unique_ptr<TListBox> MakeList(int count, int rows, TControl* parent = nullptr) {
  auto lb = std::make_unique<TListBox>(parent);
  lb->SetFont(kFonts[1]);
  // Height from HeightForRows, so exactly `rows` whole rows fit inside the border.
  lb->SetBounds(0, 0, 120, lb->HeightForRows(rows));
  lb->SetItems(Names(count));
  return lb;
}

}  // namespace

// ---- sizes

TEST(ListBoxSize, RowsAreOneFontCellAndHeightsAddTheBorder) {
  for (const TFont& f : kFonts) {
    SCOPED_TRACE(f.Name);
    const int cell = MetricsOf(f).tmHeight;
    ASSERT_GT(cell, 0);
    TListBox lb;
    lb.SetFont(f);
    EXPECT_EQ(lb.ItemHeight(), cell);
    // Four pixels of border height: two rings at the top and two at the bottom.
    EXPECT_EQ(lb.HeightForRows(1), cell + 4);
    EXPECT_EQ(lb.HeightForRows(5), 5 * cell + 4);
    EXPECT_EQ(lb.HeightForRows(0), cell + 4);   // below 1 counts as 1
    EXPECT_EQ(lb.HeightForRows(-9), cell + 4);
    // (1 << 30) rows times the cell overflows int, so the height is clamped to INT32_MAX instead
    // of wrapping.
    EXPECT_EQ(lb.HeightForRows(1 << 30), INT32_MAX);  // saturates
    // Whole rows only: three and a half rows' room shows three.
    lb.SetHeight(cell * 7 / 2 + 4);
    EXPECT_EQ(lb.VisibleRows(), 3);
    // Three pixels leave no room for any row, yet at least one row is reported.
    lb.SetHeight(3);
    EXPECT_EQ(lb.VisibleRows(), 1);
    lb.SetBorderStyle(TBorderStyle::bsNone);
    // Without the border the four extra pixels go away.
    EXPECT_EQ(lb.HeightForRows(4), 4 * cell);
  }
}

// ---- painting

TEST(ListBoxPaint, SelectedRowBandIsHighlightedExactlyAndOtherRowsHaveInk) {
  const int cell = MetricsOf(kFonts[1]).tmHeight;
  auto lb = MakeList(5, 4);
  lb->SetItemIndex(1);
  TBitmap b = Painted(*lb);
  ExpectSunkenCorners(b);
  // The rows sit inside the two-pixel border on every side, so the bands run from x = 2 to Width -
  // 2 and start at y = 2.
  const int left = 2, right = lb->Width() - 2;
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    TRect band{left, 2 + row * cell, right, 2 + (row + 1) * cell};
    TBitmap part = Crop(b, band);
    if (row == 1) {
      // The band's whole edge rows and its right column are the highlight.
      for (int x = left; x < right; ++x) {
        EXPECT_EQ(b.GetPixel(x, band.Top), Rgb(clHighlight)) << x;
        EXPECT_EQ(b.GetPixel(x, band.Bottom - 1), Rgb(clHighlight)) << x;
      }
      for (int y = band.Top; y < band.Bottom; ++y) EXPECT_EQ(b.GetPixel(right - 1, y), Rgb(clHighlight)) << y;
      // The text ink: highlight-text pixels, starting past the margin.
      EXPECT_GT(CountOf(part, clHighlightText), 0);
      // ink.Left is checked against the text margin with one pixel of slack.
      TRect ink = InkBox(part, Rgb(clHighlight));
      ASSERT_FALSE(ink.IsEmpty());
      EXPECT_GE(ink.Left, kListTextMarginX - 1);
      // The selected band must show no window-text pixel, so the text there is drawn only in the
      // highlight-text colour.
      EXPECT_EQ(CountOf(part, clWindowText), 0);
    } else {
      EXPECT_EQ(CountOf(part, clHighlight), 0);
      EXPECT_GT(CountOf(part, clWindowText), 0);
    }
  }
}

TEST(ListBoxPaint, RowsStartAtTheTopIndexAndTheLastPartRowIsClipped) {
  const int cell = MetricsOf(kFonts[1]).tmHeight;
  auto lb = MakeList(6, 3);
  // Room for three and a half rows: the fourth shows in part.
  lb->SetHeight(lb->HeightForRows(3) + cell / 2);
  lb->SetItemIndex(4);  // scrolled into view as the last whole row
  // Item 4 as the last of three whole rows gives TopIndex 4 - 3 + 1 = 2, so rows 0 to 2 show items
  // 2 to 4.
  EXPECT_EQ(lb->TopIndex(), 2);
  TBitmap b = Painted(*lb);
  ExpectSunkenCorners(b);
  const int right = lb->Width() - 2;
  for (int row = 0; row < 3; ++row) {
    TBitmap part = Crop(b, {2, 2 + row * cell, right, 2 + (row + 1) * cell});
    EXPECT_EQ(CountOf(part, clHighlight) > 0, row == 2) << row;
  }
  // The part row holds the next item's ink, cut off above the border.
  TBitmap last = Crop(b, {2, 2 + 3 * cell, right, lb->Height() - 2});
  EXPECT_GT(CountOf(last, clWindowText), 0);
}

TEST(ListBoxPaint, MultiSelectHighlightsEachSelectedRow) {
  const int cell = MetricsOf(kFonts[1]).tmHeight;
  auto lb = MakeList(4, 4);
  lb->SetMultiSelect(true);
  lb->SetSelected(0, true);
  lb->SetSelected(2, true);
  TBitmap b = Painted(*lb);
  for (int row = 0; row < 4; ++row) {
    TBitmap part = Crop(b, {2, 2 + row * cell, lb->Width() - 2, 2 + (row + 1) * cell});
    EXPECT_EQ(CountOf(part, clHighlight) > 0, row == 0 || row == 2) << row;
  }
}

TEST(ListBoxPaint, EmptyListIsAllWindowColourInside) {
  TListBox lb;
  lb.SetBounds(0, 0, 60, 40);
  TBitmap b = Painted(lb);
  ExpectSunkenCorners(b);
  TBitmap inside = Crop(b, lb.ClientArea());
  EXPECT_EQ(CountOf(inside, clWindow), inside.Width() * inside.Height());
}

// ---- keys

TEST(ListBoxKeys, MovesClampAtTheEndsAndScrollTheFocusedItemIntoView) {
  // A list of 10 items with 4 rows in sight: a page is 3 rows.
  struct Case {
    // count items, start index (-1 for none), the key, then the expected ItemIndex and TopIndex.
    // With 4 rows, TopIndex is at most count - 4 = 6; Next from 0 gives 3, Prior from 9 gives 6,
    // Next from -1 gives 2, Down from 3 gives 4 with TopIndex 4 - 4 + 1 = 1.
    int count, start, key, index, top;
  } cases[] = {
      {10, -1, VK_DOWN, 0, 0},  {10, -1, VK_UP, 0, 0},    {10, 0, VK_UP, 0, 0},
      {10, 3, VK_DOWN, 4, 1},   {10, 9, VK_DOWN, 9, 6},   {10, 5, VK_HOME, 0, 0},
      {10, 0, VK_END, 9, 6},    {10, 0, VK_NEXT, 3, 0},   {10, 8, VK_NEXT, 9, 6},
      {10, 9, VK_PRIOR, 6, 6},  {10, 1, VK_PRIOR, 0, 0},  {10, -1, VK_NEXT, 2, 0},
      {1, -1, VK_DOWN, 0, 0},   {1, 0, VK_DOWN, 0, 0},    {1, 0, VK_NEXT, 0, 0},
      {1, 0, VK_PRIOR, 0, 0},   {1, 0, VK_END, 0, 0},     {0, -1, VK_DOWN, -1, 0},
      {0, -1, VK_END, -1, 0},   {0, -1, VK_NEXT, -1, 0},  {0, -1, VK_HOME, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << " from " << c.start << " key " << c.key);
    FormFixture fx;
    auto lb = MakeList(c.count, 4, &fx.form);
    lb->SetItemIndex(c.start);
    lb->SetFocus();
    // Every case expects the key to be taken, including clamped moves and the empty list.
    EXPECT_TRUE(fx.form.DeliverKeyDown(c.key));
    EXPECT_EQ(lb->ItemIndex(), c.index);
    EXPECT_EQ(lb->TopIndex(), c.top);
    EXPECT_EQ(lb->SelCount(), c.index >= 0 ? 1 : 0);
  }
}

TEST(ListBoxKeys, ChangesRaiseOnClickOnlyWhenTheSelectionMoves) {
  FormFixture fx;
  auto lb = MakeList(3, 3, &fx.form);
  int clicks = 0;
  lb->OnClick = [&](TControl&) { ++clicks; };
  lb->SetFocus();
  fx.form.DeliverKeyDown(VK_DOWN);
  // Down from no selection selects item 0: the first click.
  EXPECT_EQ(clicks, 1);
  fx.form.DeliverKeyDown(VK_END);
  fx.form.DeliverKeyDown(VK_END);  // already there
  fx.form.DeliverKeyDown(VK_DOWN);
  // End gives the second click; the repeated End and the Down at the end leave the index at 2 and
  // raise nothing.
  EXPECT_EQ(clicks, 2);
  lb->OnKeyDown = [](TControl&, int& k) { k = 0; };  // a handler takes every key
  fx.form.DeliverKeyDown(VK_HOME);
  // The handler zeroes the key, so Home is ignored and the index stays 2.
  EXPECT_EQ(lb->ItemIndex(), 2);
}

TEST(ListBoxSelection, OutOfRangeIndexesSelectNothing) {
  auto lb = MakeList(3, 3);
  const int bad[] = {3, -2, 1 << 30, INT32_MIN};
  for (int i : bad) {
    // Starting each case at 1 shows that a bad index clears the selection instead of keeping the
    // old one.
    lb->SetItemIndex(1);
    lb->SetItemIndex(i);
    EXPECT_EQ(lb->ItemIndex(), -1) << i;
    EXPECT_FALSE(lb->Selected(i));
  }
  lb->SetSelected(7, true);
  EXPECT_EQ(lb->SelCount(), 0);
  lb->SetItemIndex(2);
  // Deselecting the focused item in single selection clears ItemIndex too.
  lb->SetSelected(2, false);
  EXPECT_EQ(lb->ItemIndex(), -1);
  lb->SetItemIndex(2);
  lb->Clear();
  EXPECT_EQ(lb->ItemIndex(), -1);
  EXPECT_EQ(lb->TopIndex(), 0);
  // On an empty list any top index is clamped to 0.
  lb->SetTopIndex(5);
  EXPECT_EQ(lb->TopIndex(), 0);
}

TEST(ListBoxSelection, MultiSelectSpaceTogglesAndMovesKeepTheFlags) {
  FormFixture fx;
  auto lb = MakeList(5, 5, &fx.form);
  lb->SetMultiSelect(true);
  lb->SetFocus();
  fx.form.DeliverKeyDown(VK_SPACE);  // no focused item yet: nothing
  EXPECT_EQ(lb->SelCount(), 0);
  // In multiple selection a move only focuses an item; Space is what toggles its flag.
  fx.form.DeliverKeyDown(VK_DOWN);   // focus item 0, not selected
  EXPECT_EQ(lb->ItemIndex(), 0);
  EXPECT_FALSE(lb->Selected(0));
  fx.form.DeliverKeyDown(VK_SPACE);
  fx.form.DeliverKeyDown(VK_DOWN);
  fx.form.DeliverKeyDown(VK_DOWN);
  fx.form.DeliverKeyDown(VK_SPACE);
  EXPECT_TRUE(lb->Selected(0));
  EXPECT_FALSE(lb->Selected(1));
  EXPECT_TRUE(lb->Selected(2));
  EXPECT_EQ(lb->SelCount(), 2);
  fx.form.DeliverKeyDown(VK_SPACE);  // toggles back
  EXPECT_FALSE(lb->Selected(2));
  EXPECT_EQ(lb->SelCount(), 1);
  // Leaving multiple selection clears the flags; the focused item is the selection.
  lb->SetMultiSelect(false);
  EXPECT_FALSE(lb->Selected(0));
  EXPECT_TRUE(lb->Selected(2));
  EXPECT_EQ(lb->SelCount(), 1);
  // Outside multiple selection Space neither toggles nor moves.
  fx.form.DeliverKeyDown(VK_SPACE);  // no toggling in single selection
  EXPECT_EQ(lb->ItemIndex(), 2);
}

// ---- combo box

TEST(ComboBox, HeightFollowsTheFontAsAnEditsDoes) {
  for (const TFont& f : kFonts) {
    SCOPED_TRACE(f.Name);
    TComboBox cb;
    cb.SetFont(f);
    // The font cell plus eight pixels; a 16-pixel cell gives a 24-pixel box.
    EXPECT_EQ(cb.Height(), MetricsOf(f).tmHeight + 4 + 4);
    // The button is kScrollBarSize wide and sits inside the two-pixel border at the right.
    EXPECT_EQ(cb.ButtonRect(), (TRect{cb.Width() - 2 - kScrollBarSize, 2, cb.Width() - 2, cb.Height() - 2}));
  }
}

TEST(ComboBox, ClosedLookShowsTheArrowAndTheSelectedText) {
  TComboBox cb;
  cb.SetFont(kFonts[1]);
  cb.SetItems({u"First", u"Second"});
  TBitmap none = Painted(cb);
  ExpectSunkenCorners(none);
  TRect btn = cb.ButtonRect();
  TBitmap button = Crop(none, btn);
  // The arrow: rows of 7, 5, 3 and 1 pixels, centred in the button.
  EXPECT_EQ(CountOf(button, clBtnText), 7 + 5 + 3 + 1);
  // A 4-row arrow, centred; with a 17-pixel button ax = Left + 5, and row r spans ax + r to ax + 6
  // - r, so 7, 5, 3 and 1 pixels.
  const int ax = btn.Left + (btn.Width() - 7) / 2, ay = btn.Top + (btn.Height() - 4) / 2;
  for (int r = 0; r < 4; ++r)
    for (int x = ax + r; x < ax + 7 - r; ++x) EXPECT_EQ(none.GetPixel(x, ay + r), Rgb(clBtnText)) << x << "," << r;
  // Highlight at the top left and dark shadow at the bottom right make the button look raised.
  EXPECT_EQ(button.GetPixel(0, 0), Rgb(clBtnHighlight));  // a raised button
  EXPECT_EQ(button.GetPixel(btn.Width() - 1, btn.Height() - 1), Rgb(cl3DDkShadow));
  // Nothing selected: the field is blank.
  TRect fieldRect{2, 2, btn.Left, cb.Height() - 2};
  TBitmap emptyField = Crop(none, fieldRect);
  EXPECT_EQ(CountOf(emptyField, clWindow), emptyField.Width() * emptyField.Height());

  cb.SetItemIndex(1);
  EXPECT_EQ(cb.Text(), u"Second");
  TBitmap shown = Painted(cb);
  TBitmap field = Crop(shown, fieldRect);
  EXPECT_GT(CountOf(field, clWindowText), 0);
  TRect ink = InkBox(field, Rgb(clWindow));
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.Left, kListTextMarginX - 1);
  EXPECT_EQ(CountOf(field, clHighlight), 0);  // not focused: no highlight
}

TEST(ComboBox, FocusedFieldShowsTheSelectedTextHighlighted) {
  FormFixture fx;
  TComboBox cb(&fx.form);
  cb.SetItems({u"One"});
  cb.SetItemIndex(0);
  cb.SetFocus();
  TBitmap b = Painted(cb);
  TBitmap field = Crop(b, {2, 2, cb.ButtonRect().Left, cb.Height() - 2});
  EXPECT_GT(CountOf(field, clHighlight), 0);
  EXPECT_GT(CountOf(field, clHighlightText), 0);
}

TEST(ComboBox, KeysChangeTheSelectionWithClampsAndOnChange) {
  FormFixture fx;
  TComboBox cb(&fx.form);
  int changes = 0;
  cb.OnChange = [&](TComboBox&) { ++changes; };
  cb.SetFocus();
  // With no items Down selects nothing and raises no OnChange.
  fx.form.DeliverKeyDown(VK_DOWN);  // empty: nothing to select
  EXPECT_EQ(cb.ItemIndex(), -1);
  EXPECT_EQ(changes, 0);
  cb.SetItems({u"a", u"b", u"c"});
  fx.form.DeliverKeyDown(VK_UP);
  // Up from no selection selects item 0: change 1.
  EXPECT_EQ(cb.ItemIndex(), 0);
  fx.form.DeliverKeyDown(VK_UP);
  EXPECT_EQ(cb.ItemIndex(), 0);
  fx.form.DeliverKeyDown(VK_DOWN);
  fx.form.DeliverKeyDown(VK_DOWN);
  fx.form.DeliverKeyDown(VK_DOWN);
  EXPECT_EQ(cb.ItemIndex(), 2);
  // Changes 2 and 3 come from the first two Downs; the repeated Up at 0 and the third Down at 2
  // are clamped and raise nothing.
  EXPECT_EQ(changes, 3);
  fx.form.DeliverKeyDown(VK_HOME);
  EXPECT_EQ(cb.ItemIndex(), 0);
  fx.form.DeliverKeyDown(VK_END);
  EXPECT_EQ(cb.ItemIndex(), 2);
  // Home and End each move the selection, so 3 + 2 = 5.
  EXPECT_EQ(changes, 5);
  cb.SetItemIndex(9);
  // An out-of-range index clears both the selection and the shown text.
  EXPECT_EQ(cb.ItemIndex(), -1);
  EXPECT_EQ(cb.Text(), u"");
}
