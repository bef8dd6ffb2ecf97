// The layout driver: the widths it lays out at, its scroll bar decisions,
// the placing of the panels, re-layout on size changes, position marks.
#include <gtest/gtest.h>

#include "folio_fixture.h"
#include "support/pixel_art.h"

using namespace html;
using folio_test::Fixed;
using folio_test::TProbeSection;
using folio_test::Viewer;

namespace {

// The control is 200 by 100; the one-pixel border on each side leaves 198 for layout, as the paint
// panel's bounds {1, 1, 199, 99} in the table show.
constexpr int kW = 200, kH = 100, kBar = plat::kScrollBarSize;  // laid out at 198 or 198 - 17 = 181

// One row of the table: how the viewer is set up, what the probe section reports, and what the
// driver must do in return.
struct LayoutCase {
  const char* what;
  TScrollStyle bars;
  TFolioOptions options;
  THTMLBorderStyle border;
  size_t sourceLength;
  // Maps the width a pass is given to the height the probe reports, so a case can make the
  // document tall at some widths and short at others.
  std::function<int(int)> height;
  // The width the probe reports. When it is wider than the page, as 300 and 400 are here, the
  // horizontal bar appears.
  int contentWidth;
  // Every width the document was laid out at, in order. The number of entries is the number of
  // layout passes.
  std::vector<int> widths;
  bool vBar, hBar;
  plat::TRect paintPanel;
};

}  // namespace

TEST(FolioLayout, WidthsAndScrollBarsFollowTheDocument) {
  // 500 pixels tall at 198 or more, 50 below that. The pass at 198 overflows and gets a bar, the
  // pass at 181 fits, and the driver lays out once more at 198. The body is then 198 wide beside a
  // page of 181, so both bars show and the panel loses 17 rows: {1, 1, 182, 82}.
  const auto tallWhenWide = [](int w) { return w >= 198 ? 500 : 50; };
  const LayoutCase cases[] = {
      {"none: one pass whatever the length",
       TScrollStyle::ssNone,
       {},
       THTMLBorderStyle::htFocused,
       20000,
       Fixed(500),
       0,
       {198},
       false,
       false,
       {1, 1, 199, 99}},
      {"short document",
       TScrollStyle::ssBoth,
       {},
       THTMLBorderStyle::htFocused,
       10,
       Fixed(50),
       0,
       {198},
       false,
       false,
       {1, 1, 199, 99}},
      {"tall document",
       TScrollStyle::ssBoth,
       {},
       THTMLBorderStyle::htFocused,
       10,
       Fixed(500),
       0,
       {198, 181},
       true,
       false,
       {1, 1, 182, 99}},
      // The body spans the 198 pixels it was laid out at, wider than the
      // page beside the bar.
      {"tall only when wide: back to the full width",
       TScrollStyle::ssBoth,
       {},
       THTMLBorderStyle::htFocused,
       10,
       tallWhenWide,
       0,
       {198, 181, 198},
       true,
       true,
       {1, 1, 182, 82}},
      {"nearly fits but wide",
       TScrollStyle::ssBoth,
       {},
       THTMLBorderStyle::htFocused,
       10,
       Fixed(90),
       300,
       {198, 181},
       true,
       true,
       {1, 1, 182, 82}},
      {"always a vertical bar",
       TScrollStyle::ssBoth,
       {htShowVScroll},
       THTMLBorderStyle::htFocused,
       10,
       Fixed(50),
       0,
       {181},
       true,
       false,
       {1, 1, 182, 99}},
      {"long source: one pass with room for the bar",
       TScrollStyle::ssVertical,
       {},
       THTMLBorderStyle::htFocused,
       10000,
       Fixed(50),
       0,
       {181},
       false,
       false,
       {1, 1, 199, 99}},
      {"horizontal only",
       TScrollStyle::ssHorizontal,
       {},
       THTMLBorderStyle::htFocused,
       10,
       Fixed(500),
       400,
       {198},
       false,
       true,
       {1, 1, 199, 82}},
      {"no border: the full width",
       TScrollStyle::ssBoth,
       {},
       THTMLBorderStyle::htNone,
       10,
       Fixed(50),
       0,
       {200},
       false,
       false,
       {0, 0, 200, 100}},
      {"single border",
       TScrollStyle::ssNone,
       {},
       THTMLBorderStyle::htSingle,
       10,
       Fixed(50),
       0,
       {198},
       false,
       false,
       {1, 1, 199, 99}},
  };
  // Each case gets a fresh viewer, so no bars, options or layout carry over from the case before.
  for (const LayoutCase& c : cases) {
    Viewer v;
    v.folio.SetBounds(0, 0, kW, kH);
    v.folio.SetScrollBars(c.bars);
    v.folio.SethtOptions(c.options);
    v.folio.SetBorderStyle(c.border);
    std::vector<int> widths;
    v.content = [&](TSectionList& s) {
      // The probe appends each width it is laid out at to `widths`, which the first expectation
      // compares.
      s.AddSection(std::make_unique<TProbeSection>(c.height, c.contentWidth, &widths), 0);
    };
    // With no margins the probe's height alone decides whether the document fits the 98 rows. For
    // example, 90 fits, so in "nearly fits but wide" only the 300-pixel width brings the bars.
    v.folio.SetMarginHeight(0);
    v.folio.SetMarginWidth(0);
    // Only the length of the source matters here, since the content hook builds the sections. At
    // 10000 and 20000 characters the driver makes a single pass, at 181 when a vertical bar is
    // possible and at 198 under ssNone.
    v.folio.LoadHtml(std::string(c.sourceLength, 'x'));
    EXPECT_EQ(widths, c.widths) << c.what;
    EXPECT_EQ(v.folio.VScrollBar().Visible(), c.vBar) << c.what;
    EXPECT_EQ(v.folio.HScrollBar().Visible(), c.hBar) << c.what;
    EXPECT_EQ(v.folio.PaintPanel().BoundsRect(), c.paintPanel) << c.what;
    EXPECT_EQ(v.folio.BorderPanel().Visible(), c.border != THTMLBorderStyle::htNone) << c.what;
  }
}

TEST(FolioLayout, ScrollBarsArePlacedAndRangedByTheDocument) {
  Viewer v;
  v.folio.SetBounds(0, 0, kW, kH);
  v.content = [](TSectionList& s) { s.AddSection(std::make_unique<TProbeSection>(Fixed(1000), 9000, nullptr), 0); };
  v.folio.LoadHtml(folio_test::NoContent("doc"));
  // The probe's 1000 pixels plus the default top and bottom margins.
  EXPECT_EQ(v.folio.DocumentHeight(), 1010);
  // The probe reports 9000.
  EXPECT_EQ(v.folio.DocumentWidth(), 6000);  // capped
  const plat::T32ScrollBar& vb = v.folio.VScrollBar();
  // The vertical bar sits against the right border, x from 182 to 199. It stops at y = 82, above
  // the horizontal bar.
  EXPECT_EQ(vb.BoundsRect(), (plat::TRect{kW - kBar - 1, 1, kW - 1, 1 + 98 - kBar}));
  EXPECT_EQ(vb.Max32(), 1010);
  // With a 98-row panel less the 17-pixel bar, the page is 82 and a large step is 65, which keeps
  // 16 rows of overlap.
  EXPECT_EQ(vb.Page32(), 98 - kBar + 1);
  EXPECT_EQ(vb.LargeChange, 98 - kBar - 16);
  const plat::T32ScrollBar& hb = v.folio.HScrollBar();
  // The horizontal bar runs from the left border to where the vertical bar begins, x from 1 to
  // 183. Its page is 183 and its large step 163.
  EXPECT_EQ(hb.BoundsRect(), (plat::TRect{1, kH - kBar - 1, kW - kBar, kH - 1}));
  EXPECT_EQ(hb.Max32(), 6000);
  EXPECT_EQ(hb.Page32(), kW - kBar);
  EXPECT_EQ(hb.LargeChange, kW - kBar - 20);

  // With htShowVScroll a short document shows the bar disabled.
  v.folio.SethtOptions({htShowVScroll});
  // Removing the probe leaves "short" with no tall content, so only htShowVScroll can keep the bar
  // on screen.
  v.content = nullptr;
  v.folio.LoadHtml("short");
  EXPECT_TRUE(vb.Visible());
  EXPECT_FALSE(vb.Enabled());
  EXPECT_TRUE(vb.DisableNoScroll);
}

TEST(FolioLayout, ScrollingStaysWithinTheDocument) {
  Viewer v;
  v.folio.SetBounds(0, 0, kW, kH);
  v.content = [](TSectionList& s) { s.AddSection(std::make_unique<TProbeSection>(Fixed(490), 0, nullptr), 0); };
  v.folio.LoadHtml("doc");
  const int last = v.folio.DocumentHeight() - v.folio.PaintPanel().Height();
  // The two extremes check that clamping holds at the edges of the int32 range. Any request below
  // 0 ends at 0, and any past the end ends at the last full page.
  for (auto [ask, want] : std::vector<std::pair<int, int>>{{-50, 0}, {150, 150}, {INT32_MAX, last}, {INT32_MIN, 0}}) {
    v.folio.ScrollToY(ask);
    EXPECT_EQ(v.folio.VScrollBar().Position32(), want) << ask;
    // The bar position and the section list's ScrollTop must move together.
    EXPECT_EQ(v.folio.SectionList().ScrollTop, want) << ask;
  }
  v.content = nullptr;
  v.folio.LoadHtml("short");  // shorter than the panel: every request ends at 0
  v.folio.ScrollToY(40);
  EXPECT_EQ(v.folio.VScrollBar().Position32(), 0);
}

TEST(FolioLayout, SizeChangesLayOutAgainOnceTheControlHasAWindow) {
  Viewer v;
  std::vector<int> widths;
  v.folio.SetScrollBars(TScrollStyle::ssNone);
  v.folio.SetWidth(300);  // no window yet: no layout
  v.content = [&](TSectionList& s) { s.AddSection(std::make_unique<TProbeSection>(Fixed(40), 0, &widths), 0); };
  v.folio.LoadHtml("doc");
  // The load gives the control its window and the first layout at 300 less the two border pixels.
  EXPECT_EQ(widths, (std::vector<int>{298}));
  EXPECT_TRUE(v.folio.HandleAllocated());
  int processing = 0;
  // Only the "on" half of each processing pair is counted, so each layout caused by a size change
  // adds one.
  v.folio.OnProcessing = [&](TFolio&, bool on) { processing += on; };
  v.folio.SetHeight(100);
  v.folio.SetWidth(120);
  v.folio.SetBounds(5, 5, 120, 100);  // a move lays nothing out
  // The height change lays out again at the unchanged 298 and the width change lays out at 118.
  // The same-sized move adds neither a width nor a processing event.
  EXPECT_EQ(widths, (std::vector<int>{298, 298, 118}));
  EXPECT_EQ(processing, 2);
  EXPECT_EQ(v.folio.PaintPanel().BoundsRect(), (plat::TRect{1, 1, 119, 99}));
  EXPECT_EQ(v.folio.BorderPanel().BoundsRect(), (plat::TRect{0, 0, 120, 100}));

  // Changing the scroll bar style or the image switch lays out too.
  v.folio.SetScrollBars(TScrollStyle::ssBoth);
  v.folio.SetViewImages(false);
  // Three entries before, plus one pass each for the bar style and the image switch.
  EXPECT_EQ(widths.size(), 5u);
  EXPECT_FALSE(v.folio.SectionList().ImagesEnabled);
  v.folio.SetViewImages(false);  // unchanged: nothing
  EXPECT_EQ(widths.size(), 5u);

  // A control narrower than its border lays out at width 0, not below.
  v.folio.SetScrollBars(TScrollStyle::ssNone);
  v.folio.SetWidth(1);
  // 1 less the two border pixels would be -1, and the width is held at 0.
  EXPECT_EQ(widths.back(), 0);
  EXPECT_EQ(v.folio.PaintPanel().Width(), 0);
}

TEST(FolioLayout, PositionMarksKeepFullOffsetsAndIndexes) {
  Viewer v;
  v.folio.SetBounds(0, 0, kW, kH);
  // With no top margin the short sections start at exact multiples of 10, so section i covers rows
  // 10*i to 10*i + 9.
  v.folio.SetMarginHeight(0);
  // 70000 short sections, then one taller than 16 bits of pixels.
  v.content = [](TSectionList& s) {
    // 70000 sections of 10 pixels end at row 700000, well past what 16 bits can hold, and the
    // section indexes pass 65535 too.
    for (int i = 0; i < 70000; ++i) s.AddSection(std::make_unique<TProbeSection>(Fixed(10), 0, nullptr), 0);
    s.AddSection(std::make_unique<TProbeSection>([](int w) { return w < 190 ? 200000 : 100000; }, 0, nullptr), 0);
  };
  v.folio.LoadHtml(folio_test::NoContent("doc"));
  // The body block registers its content (none), not itself.
  ASSERT_EQ(v.folio.SectionList().PositionEntries.size(), 70001u);
  // This is 70005 rows into the tall section, which starts at 700000. The mark numbers sections
  // from 1, so it names 70001, and it keeps the whole offset.
  v.folio.ScrollToY(700000 + 70000 + 5);
  TPositionMark mark = v.folio.GetPositionMark();
  EXPECT_EQ(mark.Section, 70001);
  EXPECT_EQ(mark.Offset, 70005);
  v.folio.ScrollToY(0);
  v.folio.GoToPositionMark(mark);
  EXPECT_EQ(v.folio.VScrollBar().Position32(), 770005);

  // Rows 699990 to 699999 belong to the 70000th short section, so the mark is {70000, 5}.
  v.folio.ScrollToY(699995);  // inside section 69999
  mark = v.folio.GetPositionMark();
  EXPECT_EQ(mark, (TPositionMark{70000, 5}));

  // A mark survives layout at another width: it points into the same section.
  v.folio.ScrollToY(700000 + 90000);
  // The new width changes what the tall section reports and triggers a new layout. The position
  // and the mark stay in the same place inside it.
  v.folio.SetWidth(180);
  EXPECT_EQ(v.folio.VScrollBar().Position32(), 790000);
  EXPECT_EQ(v.folio.GetPositionMark(), (TPositionMark{70001, 90000}));

  // A mark naming a section the document does not have changes nothing.
  v.folio.GoToPositionMark({80000, 0});
  // Section numbers above the count and below 1 are both ignored, so the position is unchanged.
  v.folio.GoToPositionMark({-3, 0});
  EXPECT_EQ(v.folio.VScrollBar().Position32(), 790000);
  v.folio.GoToPositionMark({0, 1234});  // an absolute position
  EXPECT_EQ(v.folio.VScrollBar().Position32(), 1234);
}

TEST(FolioLayout, TheSnapshotSequenceGivesTheDocumentInsetOnlyTheFirstTime) {
  // As the snapshot renderer uses the viewer: width W, provisional height,
  // load, height := document height, no border, paint at (-1, -1) into a
  // bitmap W wide and H - 1 high.
  using testing_support::Art;
  using testing_support::Show;
  using testing_support::ToArt;
  plat::TForm form;
  TFolio viewer;
  viewer.SetScrollBars(TScrollStyle::ssNone);
  viewer.SetParent(&form);
  viewer.SetDefBackground(plat::clWhite);
  viewer.BorderPanel().SetColor(plat::clRed);
  viewer.SetMarginHeight(3);
  auto legend = testing_support::DefaultLegend();
  // Each render sets the border style to htNone only after its load and its DocumentHeight call.
  // The first load therefore runs with the border still there, while later loads start without it.
  auto render = [&](int width) {
    viewer.SetWidth(width);
    viewer.SetHeight(100);
    viewer.LoadHtml("", "");
    // Here this is only the margins, 3 above and 3 below, so the bitmap is 6 wide and 5 high.
    int h = viewer.DocumentHeight();
    viewer.SetHeight(h);
    viewer.SetBorderStyle(THTMLBorderStyle::htNone);
    plat::TBitmap bmp(width, h - 1);
    bmp.Canvas().FillRect({0, 0, width, h - 1}, plat::clSilver);
    viewer.PaintTo(bmp.Canvas(), -1, -1);
    return ToArt(bmp, legend);
  };
  Art first = render(6);
  EXPECT_EQ(first, (Art{"....rs", "....rs", "....rs", "....rs", "rrrrrs"})) << Show(first);
  Art second = render(6);
  EXPECT_EQ(second, (Art{".....s", ".....s", ".....s", ".....s", ".....s"})) << Show(second);
  // Once the border is gone, further renders are the same.
  EXPECT_EQ(render(6), second);
}

namespace {
// A section whose layout fails.
class TFailingSection : public html::TSectionBase {
 public:
  TFailingSection() : TSectionBase(nullptr) {}
  int LayoutPass(plat::TCanvas&, int, int&, int&, html::IndentManager*, int, int, int, int, int, int) override {
    // An EProcessError from layout is passed to OnLayoutError instead of leaving LoadHtml. A
    // std::runtime_error, as thrown in the load tests, does leave it.
    throw html::EProcessError("cannot lay this out");
  }
};
}  // namespace

TEST(FolioLayout, ALayoutErrorIsReportedAndTheRestOfTheDocumentKept) {
  Viewer v;
  v.folio.SetBounds(0, 0, kW, kH);
  v.content = [](TSectionList& s) {
    Viewer::Add(s, std::make_unique<TProbeSection>(Fixed(40), 10, nullptr));
    Viewer::Add(s, std::make_unique<TFailingSection>());
    Viewer::Add(s, std::make_unique<TProbeSection>(Fixed(30), 10, nullptr));
  };
  std::vector<std::string> errors;
  v.folio.OnLayoutError = [&](TFolio&, const std::string& m) { errors.push_back(m); };
  v.folio.LoadHtml(folio_test::NoContent("<p>x"));
  // Exactly one report, carrying the exception's message.
  EXPECT_EQ(errors, std::vector<std::string>{"cannot lay this out"});
  // The failing section is gone; the body block's margins and the two others remain.
  const TSectionList& doc = v.folio.SectionList();
  for (int i = 0; i < doc.Count(); ++i) EXPECT_EQ(dynamic_cast<TFailingSection*>(doc.Section(i)), nullptr);
  // The failing section is removed, while the body block and both probes stay.
  EXPECT_EQ(doc.Count(), 3);
  EXPECT_EQ(v.folio.DocumentHeight(), 2 * v.folio.MarginHeight() + 40 + 30);
}
