// The paint panel: each paint composed in a memory bitmap of the clip
// rectangle and copied to the panel; the guards around a paint; the
// rectangle DrawDocument hands the document.
#include "viewer/paint_panel.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "folio_fixture.h"
#include "ink_section.h"
#include "platform/errors.h"

using namespace html;
using folio_test::InkPixel;
using folio_test::TInkSection;
using folio_test::Viewer;

namespace {

constexpr uint32_t kSentinel = 0x00FF00;  // what the target held before the paint
constexpr plat::TColor kDocColor = plat::clYellow;
constexpr int kInkLeft = 150, kInkRight = 190;

// A 200 x 150 viewer without border or bars whose document is one ink
// section 1000 rows tall (columns 150 to 189) on a yellow background.
struct InkViewer : Viewer {
  folio_test::TInkLog log;
  std::vector<plat::TRect>& clips = log.clips;
  InkViewer() {
    folio.SetBorderStyle(THTMLBorderStyle::htNone);
    folio.SetScrollBars(TScrollStyle::ssNone);
    folio.SetDefBackground(kDocColor);
    folio.SetBounds(0, 0, 200, 150);
    content = [this](TSectionList& s) { Add(s, std::make_unique<TInkSection>(1000, kInkLeft, kInkRight, &log)); };
    folio.LoadHtml("");
    clips.clear();
  }
  // The viewer painted into a 200 x 150 bitmap of the sentinel colour,
  // with the canvas clipped to `area` first when one is given.
  plat::TBitmap Paint(std::optional<plat::TRect> area = std::nullopt) {
    plat::TBitmap b(200, 150);
    b.Canvas().FillRect({0, 0, 200, 150}, plat::RGB(0, 0xFF, 0));
    if (area) b.Canvas().IntersectClipRect(area->Left, area->Top, area->Right, area->Bottom);
    folio.PaintTo(b.Canvas(), 0, 0);
    return b;
  }
};

// What panel pixel (x, y) shows with the document scrolled to `scroll`:
// row 0 lies above the rectangle the document is painted in.
uint32_t Expected(int x, int y, int scroll) {
  if (x >= kInkLeft && x < kInkRight && y >= 1) return InkPixel(y + scroll);
  return plat::ColorToRGB(kDocColor);
}

}  // namespace

TEST(PaintPanel, APaintIsComposedInABitmapOfTheClipRectangleAndCopiedThere) {
  struct Case {
    plat::TRect area;
    int scroll;
  } cases[] = {
      {{0, 0, 200, 150}, 0},
      {{20, 30, 170, 70}, 0},    // part of the ink, part of the background
      {{160, 0, 161, 150}, 0},   // one column
      {{0, 149, 200, 150}, 0},   // the last row
      {{100, 40, 200, 90}, 400},  // scrolled
  };
  for (const Case& c : cases) {
    InkViewer v;
    v.folio.ScrollToY(c.scroll);
    ASSERT_EQ(v.folio.SectionList().ScrollTop, c.scroll);
    std::vector<std::string> seen;
    plat::TRect memorySize, memoryClip;
    plat::TPoint memoryOrigin;
    auto draw = v.folio.PaintPanel().PaintCallback;
    v.folio.PaintPanel().PaintCallback = [&](TPaintPanel& p) {
      ASSERT_NE(p.MemoryCanvas, nullptr);
      memorySize = {0, 0, p.MemoryCanvas->Target().Width(), p.MemoryCanvas->Target().Height()};
      memoryOrigin = p.MemoryCanvas->WindowOrg();
      memoryClip = p.MemoryCanvas->ClipBox();
      draw(p);
    };
    plat::TBitmap b = v.Paint(c.area);
    EXPECT_EQ(memorySize, (plat::TRect{0, 0, c.area.Width(), c.area.Height()})) << c.area.Left << "," << c.area.Top;
    EXPECT_EQ(memoryOrigin.x, c.area.Left);
    EXPECT_EQ(memoryOrigin.y, c.area.Top);
    EXPECT_EQ(memoryClip, c.area);
    EXPECT_EQ(v.folio.PaintPanel().MemoryCanvas, nullptr);
    int wrong = 0;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x) {
        uint32_t want = c.area.Contains(x, y) ? Expected(x, y, c.scroll) : kSentinel;
        if (b.GetPixel(x, y) != want && ++wrong < 5)
          ADD_FAILURE() << "(" << x << "," << y << ") " << std::hex << b.GetPixel(x, y) << " want " << want;
      }
    EXPECT_EQ(wrong, 0) << c.area.Left << "," << c.area.Top << " scroll " << c.scroll;
  }
}

TEST(PaintPanel, NothingIsPaintedWhileSuspendedOrInsideAPaintOfThePanel) {
  InkViewer v;
  // While the document is read, painting is suspended: the panel leaves the
  // viewer's own erasing (its colour) in place.
  std::optional<plat::TBitmap> during;
  v.content = [&](TSectionList&) { during = v.Paint(); };
  v.folio.LoadHtml("");
  ASSERT_TRUE(during.has_value());
  EXPECT_EQ(during->GetPixel(160, 50), plat::ColorToRGB(v.folio.Color()));
  EXPECT_EQ(during->GetPixel(10, 10), plat::ColorToRGB(v.folio.Color()));

  // A callback that paints the panel again: the inner paint does nothing.
  InkViewer w;
  auto draw = w.folio.PaintPanel().PaintCallback;
  plat::TBitmap inner(200, 150);
  inner.Canvas().FillRect({0, 0, 200, 150}, plat::RGB(0, 0xFF, 0));
  int calls = 0;
  w.folio.PaintPanel().PaintCallback = [&](TPaintPanel& p) {
    ++calls;
    p.PaintTo(inner.Canvas(), 0, 0);
    draw(p);
  };
  plat::TBitmap outer = w.Paint();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(inner.GetPixel(160, 50), kSentinel);
  EXPECT_EQ(outer.GetPixel(160, 50), InkPixel(50));
}

TEST(PaintPanel, AnExceptionWhilePaintingReleasesTheMemoryCanvas) {
  InkViewer v;
  auto draw = v.folio.PaintPanel().PaintCallback;
  v.folio.PaintPanel().PaintCallback = [](TPaintPanel&) { throw std::runtime_error("draw failed"); };
  EXPECT_THROW(v.Paint(), std::runtime_error);
  EXPECT_EQ(v.folio.PaintPanel().MemoryCanvas, nullptr);
  // The next paint runs as usual.
  v.folio.PaintPanel().PaintCallback = draw;
  plat::TBitmap b = v.Paint();
  EXPECT_EQ(b.GetPixel(160, 50), InkPixel(50));
  EXPECT_EQ(b.GetPixel(10, 50), plat::ColorToRGB(kDocColor));
}

TEST(PaintPanel, APaintBitmapThatCannotBeMadeIsOutOfResources) {
  struct Case {
    plat::TRect area;
    bool made;
  } cases[] = {
      {{0, 0, 0, 0}, true},
      {{-5, 7, 15, 10}, true},
      {{0, 0, plat::kMaxBitmapSide, 1}, true},
      {{0, 0, plat::kMaxBitmapSide + 1, 1}, false},       // a side too long
      {{0, 0, 1, plat::kMaxBitmapSide + 1}, false},
      {{0, 0, 1 << 15, 1 << 14}, false},                  // too many pixels
      {{-2000000000, 0, 2000000000, 1}, false},           // wider than the int range
  };
  for (const Case& c : cases) {
    if (c.made) {
      std::unique_ptr<plat::TBitmap> b = MakePaintBitmap(c.area);
      EXPECT_EQ(b->Width(), c.area.Width());
      EXPECT_EQ(b->Height(), c.area.Height());
      EXPECT_EQ(b->Canvas().WindowOrg().x, c.area.Left);
      EXPECT_EQ(b->Canvas().WindowOrg().y, c.area.Top);
      continue;
    }
    try {
      MakePaintBitmap(c.area);
      ADD_FAILURE() << c.area.Right << " x " << c.area.Bottom;
    } catch (const plat::EOutOfResources& e) {
      EXPECT_STREQ(e.what(), "Out of Resources");
    }
  }
}

TEST(PaintPanel, TheDocumentIsPaintedOnlyWhereTheAreaMeetsThePanelBelowItsFirstRow) {
  struct Case {
    plat::TRect area;
    std::optional<plat::TRect> clip;  // what the document is painted with; none: not painted
  } cases[] = {
      {{0, 0, 200, 150}, plat::TRect{0, 1, 200, 150}},
      {{20, 40, 120, 60}, plat::TRect{20, 40, 120, 60}},
      {{0, 0, 200, 10}, plat::TRect{0, 1, 200, 10}},
      {{0, 0, 200, 1}, std::nullopt},  // only the row above the rectangle
      {{50, 149, 51, 150}, plat::TRect{50, 149, 51, 150}},
  };
  for (const Case& c : cases) {
    InkViewer v;
    v.Paint(c.area);
    if (c.clip) {
      ASSERT_EQ(v.clips.size(), 1u) << c.area.Top;
      EXPECT_EQ(v.clips[0], *c.clip);
    } else {
      EXPECT_TRUE(v.clips.empty());
    }
  }
  // Without a paint under way there is nothing to paint on.
  InkViewer v;
  v.folio.DrawDocument(v.folio.PaintPanel());
  EXPECT_TRUE(v.clips.empty());
}
