// The snapshot renderer paints bands of the document's picture: the rows
// of the whole picture, with no bitmap taller than the band; and it lays
// each document out at most twice, never the one before it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/html_form.h"
#include "host/snapshot_renderer.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "viewer/folio.h"
#include "viewer/ink_section.h"

using namespace host;
using folio_test::InkPixel;
using folio_test::TInkLog;
using folio_test::TInkSection;

namespace {

constexpr int kWidth = 201;  // as the display asks for a 200-wide window
constexpr int kInkLeft = 20, kInkRight = 180;

// A renderer whose documents are ink sections (the text delivered is read
// as no content): `inks` gives the heights of the next document's sections.
struct InkRenderer {
  TSnapshotRenderer renderer;
  std::vector<int> inks;
  std::vector<std::unique_ptr<TInkLog>> logs;  // one per section made, in order
  // The largest memory bitmap a paint of the paint panel composed in.
  int widestMemory = 0, tallestMemory = 0;

  InkRenderer() {
    html::TFolio& v = renderer.Viewer();
    v.OnParseBegin = [this](html::TFolio& f, std::string&) {
      for (int h : inks) {
        logs.push_back(std::make_unique<TInkLog>());
        f.SectionList().AddSection(std::make_unique<TInkSection>(h, kInkLeft, kInkRight, logs.back().get()), 0);
      }
    };
    auto draw = v.PaintPanel().PaintCallback;
    v.PaintPanel().PaintCallback = [this, draw](html::TPaintPanel& p) {
      widestMemory = std::max(widestMemory, p.MemoryCanvas->Target().Width());
      tallestMemory = std::max(tallestMemory, p.MemoryCanvas->Target().Height());
      draw(p);
    };
  }
  int Load(std::vector<int> heights) {
    inks = std::move(heights);
    return renderer.LoadDocument("<!-- ink -->", kWidth);
  }
  int Margins() { return 2 * renderer.Viewer().MarginHeight(); }
};

// Rows [first, first + band.Height()) of `full` against `band`: the number of differing pixels.
int Differences(const plat::TBitmap& full, int first, const plat::TBitmap& band) {
  if (band.Width() != full.Width()) return -1;
  int n = 0;
  for (int y = 0; y < band.Height(); ++y)
    for (int x = 0; x < band.Width(); ++x) n += band.GetPixel(x, y) != full.GetPixel(x, first + y);
  return n;
}

}  // namespace

TEST(SnapshotBand, ABandHasThePixelsOfTheWholePictureThere) {
  for (int deliveries : {1, 2}) {  // the first document lies inside the focus border
    InkRenderer whole, banded;
    int h = 0;
    for (int i = 0; i < deliveries; ++i) {
      h = whole.Load({3000});
      banded.Load({3000});
    }
    ASSERT_EQ(h, 3000 + whole.Margins());
    const int rows = h - 1;
    plat::TBitmap full = whole.renderer.PaintRows(0, rows);
    ASSERT_EQ(full.Height(), rows);
    // The whole picture too is composed a few rows at a time.
    EXPECT_EQ(whole.tallestMemory, kPaintRows);
    struct Band {
      int first, count;
      int wantFirst, wantCount;  // the rows there are
    } bands[] = {
        {0, 50, 0, 50},         {1234, 300, 1234, 300}, {rows - 299, 299, rows - 299, 299},
        {rows - 10, 100, rows - 10, 10}, {-5, 10, 0, 5},  {rows, 10, rows, 0},
        {17, 1, 17, 1},
    };
    for (const Band& b : bands) {
      banded.tallestMemory = 0;
      plat::TBitmap band = banded.renderer.PaintRows(b.first, b.count);
      EXPECT_EQ(band.Height(), b.wantCount) << b.first;
      EXPECT_EQ(band.Width(), kWidth);
      EXPECT_EQ(Differences(full, b.wantFirst, band), 0) << deliveries << ": band at " << b.first;
      EXPECT_LE(banded.tallestMemory, b.wantCount) << b.first;
      // Real ink at known rows: from the second document on, picture row y
      // shows document row y + 1 (column x shows x + 1).
      if (deliveries == 2) {
        for (int y = 0; y < band.Height(); ++y) {
          const int doc = b.wantFirst + y + 1;
          ASSERT_EQ(band.GetPixel(100, y), doc < 3000 ? InkPixel(doc) : plat::ColorToRGB(plat::clBtnFace)) << doc;
          ASSERT_EQ(band.GetPixel(kInkLeft - 2, y), plat::ColorToRGB(plat::clBtnFace)) << doc;
          ASSERT_EQ(band.GetPixel(kInkLeft - 1, y), doc < 3000 ? InkPixel(doc) : plat::ColorToRGB(plat::clBtnFace));
        }
      }
    }
  }
}

TEST(SnapshotBand, ADocumentTallerThanAnyBitmapIsShownByItsLastRows) {
  InkRenderer r;
  r.Load({10});  // the document before: this one is laid out without the focus border
  r.inks = {3000000};
  r.widestMemory = r.tallestMemory = 0;
  TRendering shown = r.renderer.RenderVisibleRows("<!-- ink -->", kWidth, 300);
  const int h = 3000000 + r.Margins();
  EXPECT_EQ(shown.Height, h);
  EXPECT_EQ(shown.FirstRow, h - 300);
  EXPECT_EQ(shown.Rows.Height(), 299);
  EXPECT_EQ(shown.Rows.Width(), kWidth);
  // The paint panel composed the band only.
  EXPECT_EQ(r.widestMemory, kWidth - 1);
  EXPECT_EQ(r.tallestMemory, 299);
  for (int y = 0; y < 299; ++y) {
    const int doc = shown.FirstRow + y + 1;
    ASSERT_EQ(shown.Rows.GetPixel(100, y), doc < 3000000 ? InkPixel(doc) : plat::ColorToRGB(plat::clBtnFace)) << y;
  }
  // The whole picture cannot be made.
  int height = 0;
  r.inks = {3000000};
  EXPECT_THROW(r.renderer.RenderHtmlToBitmap("<!-- ink -->", kWidth, height), plat::EOutOfResources);
}

TEST(SnapshotBand, EachDocumentIsLaidOutAtMostTwiceAndTheOneBeforeItNever) {
  InkRenderer r;
  const int m = r.Margins();
  struct Delivery {
    std::vector<int> inks;
    int width;
    int layouts;                       // of each of the document's sections
    std::vector<int> visibleHeights;  // the viewer's height at each
  } deliveries[] = {
      {{500, 20}, kWidth, 2, {kProvisionalHeight - 2, 520 + m - 2}},  // inside the border the first time
      {{500}, kWidth, 2, {kProvisionalHeight, 500 + m}},
      {{kProvisionalHeight - m}, kWidth, 1, {kProvisionalHeight}},  // as tall as the provisional viewer
      {{40, 4000}, kWidth + 50, 2, {kProvisionalHeight, 4040 + m}},  // another width
      {{10}, kWidth, 2, {kProvisionalHeight, 10 + m}},
  };
  std::vector<int> before;  // every earlier section's layouts after its own delivery
  for (const Delivery& d : deliveries) {
    const size_t first = r.logs.size();
    const int cycles = r.renderer.Viewer().SectionList().LayoutCycle;
    r.inks = d.inks;
    r.renderer.LoadDocument("<!-- ink -->", d.width);
    ASSERT_EQ(r.logs.size(), first + d.inks.size());
    EXPECT_EQ(r.renderer.Viewer().SectionList().LayoutCycle - cycles, d.layouts) << d.inks[0];
    for (size_t i = first; i < r.logs.size(); ++i) {
      EXPECT_EQ(r.logs[i]->layouts, d.layouts) << d.inks[0];
      EXPECT_EQ(r.logs[i]->visibleHeights, d.visibleHeights) << d.inks[0];
    }
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(r.logs[i]->layouts, before[i]) << "section " << i;
    for (size_t i = first; i < r.logs.size(); ++i) before.push_back(r.logs[i]->layouts);
  }
}

TEST(SnapshotBand, TheWindowShowsTheEndOfTheWholePicture) {
  // The display's form with the real renderer against the whole picture.
  InkRenderer shown, whole;
  THtmlForm form([&](const std::string& text, int w, int clientHeight) {
    shown.inks = {2500};
    return shown.renderer.RenderVisibleRows(text, w, clientHeight);
  }, "/dev/null");
  form.FormCreate(TCommandLine({"htmlscrn", "0", "0", std::to_string(kWidth - 1), "300", "$0000FF00"}));
  for (int i = 0; i < 2; ++i) ASSERT_EQ(form.WMCopyData(HtmlCopyDataId, "<!-- ink -->"), 1);
  whole.Load({2500});
  const int h = whole.Load({2500});
  plat::TBitmap full = whole.renderer.PaintRows(0, h - 1);
  ASSERT_EQ(form.Image1().Height(), h);
  EXPECT_EQ(form.Image1().Picture().Height(), 299);
  plat::TBitmap window = form.WindowPicture();
  ASSERT_EQ(window.Width(), kWidth - 1);
  int wrong = 0;
  for (int r = 0; r < 299; ++r)
    for (int x = 0; x < kWidth - 1; ++x) wrong += window.GetPixel(x, r) != full.GetPixel(x, h - 300 + r);
  EXPECT_EQ(wrong, 0);
  for (int x = 0; x < kWidth - 1; ++x) ASSERT_EQ(window.GetPixel(x, 299), 0x00FF00u);  // the form's colour
  // Real ink: window row r shows document row h - 300 + r + 1.
  for (int r = 0; r < 299; ++r) {
    const int doc = h - 300 + r + 1;
    ASSERT_EQ(window.GetPixel(100, r), doc < 2500 ? InkPixel(doc) : plat::ColorToRGB(plat::clBtnFace)) << r;
  }
}
