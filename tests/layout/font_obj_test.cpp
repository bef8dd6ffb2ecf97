// Font runs: lookups by position, metrics from the realised font, link
// fonts, and the tab stops that carry links in the keyboard's focus order.
#include "layout/font_obj.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "layout/section_list.h"
#include "platform/bitmap.h"
#include "platform/controls.h"
#include "styles/font_metrics.h"
#include "tests/styles/fake_fonts.h"

using namespace html;
using html::testing::FakeFonts;

namespace {

// A font as an element hands it out: realised, its metrics stored.
std::unique_ptr<TMyFont> Realised(const std::string& face, int height, bool italic = false) {
  auto f = std::make_unique<TMyFont>();
  f->Name = face;
  f->Height = height;
  f->Style.Italic = italic;
  const plat::TTextMetric tm = RealiseMetrics(*f);
  f->MetricHeight = tm.tmHeight;
  f->MetricDescent = tm.tmDescent;
  f->MetricExternalLeading = tm.tmExternalLeading;
  f->MetricMaxCharWidth = tm.tmMaxCharWidth;
  f->MetricAveCharWidth = tm.tmAveCharWidth;
  f->MetricCharset = tm.tmCharSet;
  return f;
}

ThtFontInfo Info(double pt, plat::TColor color, bool bold = false) {
  ThtFontInfo i;
  i.FaceName = "Arial";
  i.SizePt = pt;
  i.TextColor = color;
  i.Styles.Bold = bold;
  return i;
}

// A shown form with the document's paint panel and its root, as the viewer
// holds them; the root's callbacks log what reaches them.
struct LinkRunDocument : ::testing::Test {
  FakeFonts fonts;
  plat::TForm form;
  plat::TPanel panel{&form};
  TSectionList root{nullptr, &panel};
  std::vector<std::string> log;
  std::vector<std::unique_ptr<TFontObj>> runs;

  LinkRunDocument() {
    form.Show();
    root.BringIntoView = [this](TFontObj* run, TFormControlObj*) { log.push_back("view " + NameOf(run)); };
    root.FollowLink = [this](TFontObj& run) { log.push_back("follow " + NameOf(&run)); };
    root.ViewerKey = [this](int key) { log.push_back("key " + std::to_string(key)); };
  }
  ~LinkRunDocument() override { root.LinkRuns.clear(); }

  // A run of link `number` added to the document's link runs, as the
  // section makes it; its RunTitle names it in the log.
  TFontObj* LinkRun(const std::string& name, int number, int pos = 0) {
    runs.push_back(std::make_unique<TFontObj>(nullptr, pos, Realised("Arial", -16), &root));
    TFontObj* r = runs.back().get();
    r->RunTitle = name;
    r->Link.Url = "u" + std::to_string(number);
    r->Link.LinkNumber = number;
    root.AddLinkRun(*r);
    return r;
  }
  static std::string NameOf(const TFontObj* run) { return run ? run->RunTitle : "(none)"; }
  std::vector<bool> FocusedFlags() const {
    std::vector<bool> r;
    for (const TFontObj* run : root.LinkRuns) r.push_back(run->Focused);
    return r;
  }
};

}  // namespace

TEST(FontList, LookupsFindTheRunHoldingAPosition) {
  FakeFonts fonts;
  TFontList list;
  // Runs at 0, 5 and 9 of a 12-character section; the second is italic.
  const int starts[] = {0, 5, 9};
  for (int i = 0; i < 3; ++i) list.Add(std::make_unique<TFontObj>(nullptr, starts[i], Realised("Arial", -20, i == 1)));
  list[0]->RunFont->Name = "first";
  list[1]->RunFont->Name = "second";
  list[2]->RunFont->Name = "third";
  struct Case {
    int pos;
    int run;
    int length;  // RunLengthAt(pos, 12)
  } cases[] = {
      {0, 0, 5}, {4, 0, 1}, {5, 1, 4}, {7, 1, 2}, {8, 1, 1}, {9, 2, 3}, {11, 2, 1}, {12, 2, 0}, {40, 2, -28}, {-3, 0, 8},
  };
  // The italic run's realised tmHeight: em 20 plus a fifth as internal leading.
  const int overhangs[] = {0, 24 / 10, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    int overhang = -1, index = -1;
    EXPECT_EQ(list.FontAt(c.pos, overhang), list[c.run]->RunFont.get());
    EXPECT_EQ(overhang, overhangs[c.run]);
    EXPECT_EQ(list.RunAt(c.pos, index), list[c.run]);
    EXPECT_EQ(index, c.run);
    EXPECT_EQ(list.RunLengthAt(c.pos, 12), c.length);
  }
  int overhang = 5, index = 5;
  TFontList empty;
  EXPECT_EQ(empty.FontAt(3, overhang), nullptr);
  EXPECT_EQ(overhang, 0);
  EXPECT_EQ(empty.RunAt(3, index), nullptr);
  EXPECT_EQ(index, -1);
}

TEST(FontRun, MetricsComeFromTheRunsFont) {
  struct Case {
    bool italic;
    int height, leading, descent, maxWidth;
    int fontHeight, overhang;
  } cases[] = {
      {true, 23, 2, 5, 30, 25, 2},
      {false, 23, 2, 5, 30, 25, 0},
      {true, 9, 0, 2, 8, 9, 0},
      {true, 40, 1, 9, 50, 41, 4},
  };
  for (const Case& c : cases) {
    auto f = std::make_unique<TMyFont>();
    f->Style.Italic = c.italic;
    f->MetricHeight = c.height;
    f->MetricExternalLeading = c.leading;
    f->MetricDescent = c.descent;
    f->MetricMaxCharWidth = c.maxWidth;
    f->MetricCharset = plat::GREEK_CHARSET;
    f->Charset = plat::DEFAULT_CHARSET;
    TFontObj run(nullptr, 3, std::move(f));
    EXPECT_EQ(run.Pos, 3);
    EXPECT_EQ(run.FontHeight, c.fontHeight);
    EXPECT_EQ(run.TextHeight, c.height);
    EXPECT_EQ(run.Descent, c.descent);
    EXPECT_EQ(run.MaxCharWidth, c.maxWidth);
    EXPECT_EQ(run.Overhang, c.overhang) << c.height << (c.italic ? " italic" : " roman");
    EXPECT_EQ(run.RunFont->Charset, plat::GREEK_CHARSET);  // the realised set
    int descent = -1;
    EXPECT_EQ(run.HeightAndDescent(descent), c.fontHeight);
    EXPECT_EQ(descent, c.descent);
  }
  // Replacing the font reads the new one's metrics.
  TFontObj run(nullptr, 0, nullptr);
  EXPECT_EQ(run.FontHeight, 0);
  auto bigger = std::make_unique<TMyFont>();
  bigger->MetricHeight = 30;
  run.ReplaceFont(std::move(bigger));
  EXPECT_EQ(run.TextHeight, 30);
}

// A run's font set from a description is realised again: its metrics are
// those of the new font, not the ones the run's font had.
TEST(FontRun, SetFontFromInfoRealisesTheNewFont) {
  FakeFonts fonts;
  TFontObj run(nullptr, 0, Realised("Arial", -16));
  ASSERT_EQ(run.TextHeight, 19);  // em 16 + 3
  ThtFontInfo info = Info(24, 0x123456, true);
  info.Styles.Italic = true;
  info.FaceName = "Verdana";
  info.BackColor = 0x00FF00;
  info.CharsetCode = plat::DEFAULT_CHARSET;
  info.LetterSpacing = PropValue("0.25em");
  run.SetFontFromInfo(info);
  // 24pt at 96 pixels per inch is 32 pixels; the fake realises em 32 with
  // a fifth as internal leading, descent a quarter, leading 1.
  const TMyFont& f = *run.RunFont;
  EXPECT_EQ(f.Name, "Verdana");
  EXPECT_EQ(f.Height, -32);
  EXPECT_TRUE(f.Style.Bold && f.Style.Italic);
  EXPECT_EQ(f.Color, 0x123456);
  EXPECT_EQ(f.BackColor, 0x00FF00);
  EXPECT_EQ(f.Charset, plat::ANSI_CHARSET);  // the default set realises as ANSI
  EXPECT_EQ(f.MetricHeight, 38);
  EXPECT_EQ(f.MetricAveCharWidth, 16);
  EXPECT_EQ(f.LetterSpacingPx, 8);  // a quarter of the new em
  EXPECT_EQ(run.TextHeight, 38);
  EXPECT_EQ(run.FontHeight, 39);
  EXPECT_EQ(run.Descent, 9);
  EXPECT_EQ(run.MaxCharWidth, 32);
  EXPECT_EQ(run.Overhang, 3);

  // Heights round half to even: 1.875pt is 2.5 pixels, 2.625pt 3.5.
  struct Case {
    double pt;
    int height;
  } cases[] = {{1.875, -2}, {2.625, -4}, {12, -16}, {0.375, 0}, {-4, 0}, {1e9, -1333}};
  for (const Case& c : cases) {
    run.SetFontFromInfo(Info(c.pt, 0));
    EXPECT_EQ(run.RunFont->Height, c.height) << c.pt;
  }
  // A face that realises only the symbol set keeps it.
  info.FaceName = "Symbol";
  run.SetFontFromInfo(info);
  EXPECT_EQ(run.RunFont->Charset, plat::SYMBOL_CHARSET);
}

TEST(FontRun, SetFontFromInfoWithThePlatformsFonts) {
  TFontObj run(nullptr, 0, Realised("Arial", -12));
  run.SetFontFromInfo(Info(36, 0));
  plat::TFont expected;
  expected.Name = "Arial";
  expected.Height = -48;
  expected.Charset = 0;
  const plat::TTextMetric tm = RealiseMetrics(expected);
  ASSERT_GT(tm.tmHeight, 40);
  EXPECT_EQ(run.TextHeight, tm.tmHeight);
  EXPECT_EQ(run.FontHeight, tm.tmHeight + tm.tmExternalLeading);
  EXPECT_EQ(run.Descent, tm.tmDescent);
  EXPECT_EQ(run.MaxCharWidth, tm.tmMaxCharWidth);
}

TEST(FontRun, VisitedAndHoverChooseTheLinkFont) {
  FakeFonts fonts;
  TFontObj run(nullptr, 0, Realised("Arial", -16));
  // Without link fonts only the flags change.
  run.SetVisited(true);
  EXPECT_TRUE(run.Visited);
  EXPECT_EQ(run.RunFont->Height, -16);
  run.SetVisited(false);

  run.MakeLinkFonts();
  (*run.LinkFonts)[LinkNormal] = Info(12, 1);
  (*run.LinkFonts)[LinkVisited] = Info(15, 2);
  (*run.LinkFonts)[LinkHover] = Info(18, 3);
  (*run.LinkFonts)[LinkVisitedHover] = Info(21, 4);
  TFontInfoArray* fontsBefore = run.LinkFonts.get();
  run.MakeLinkFonts();  // there already: kept
  EXPECT_EQ(run.LinkFonts.get(), fontsBefore);

  struct Step {
    const char* what;
    bool visited, hover;
    plat::TColor color;
    int height;  // pt x 4 / 3
  } steps[] = {
      {"visited", true, false, 2, -20},
      {"visited hover", true, true, 4, -28},
      {"hover", false, true, 3, -24},
      {"normal", false, false, 1, -16},
  };
  for (const Step& s : steps) {
    run.SetVisited(s.visited);
    run.SetHover(s.hover);
    EXPECT_EQ(run.RunFont->Color, s.color) << s.what;
    EXPECT_EQ(run.RunFont->Height, s.height) << s.what;
    EXPECT_EQ(run.TextHeight, -s.height + -s.height / 5) << s.what;
  }
  fonts.requests.clear();
  run.SetHover(false);  // unchanged: no new font
  run.SetVisited(false);
  EXPECT_TRUE(fonts.requests.empty());
}

TEST_F(LinkRunDocument, HoverReachesEveryRunOfTheLinkOnly) {
  TFontObj* before = LinkRun("before", 1);
  TFontObj* a1 = LinkRun("a1", 2);
  TFontObj* a2 = LinkRun("a2", 2);
  TFontObj* a3 = LinkRun("a3", 2);
  TFontObj* after = LinkRun("after", 3);
  a2->SetLinkHover(root.LinkRuns, true);
  EXPECT_FALSE(before->Hover);
  EXPECT_TRUE(a1->Hover && a2->Hover && a3->Hover);
  EXPECT_FALSE(after->Hover);
  a3->SetLinkHover(root.LinkRuns, false);
  EXPECT_FALSE(a1->Hover || a2->Hover || a3->Hover);
  // A run missing from the list changes only itself.
  before->SetLinkHover({}, true);
  EXPECT_TRUE(before->Hover);
  EXPECT_FALSE(a1->Hover);
}

TEST_F(LinkRunDocument, ALinkOverThreeRunsHasOneTabStopThatFocusesThemAll) {
  TFontObj* other = LinkRun("other", 1);
  other->CreateTabStop(0);
  TFontObj* a1 = LinkRun("a1", 2);
  a1->CreateTabStop(0);
  TFontObj* a2 = LinkRun("a2", 2);
  a2->CreateTabStop(0);
  TFontObj* a3 = LinkRun("a3", 2);
  a3->CreateTabStop(0);
  ASSERT_TRUE(a1->TabStop);
  EXPECT_FALSE(a2->TabStop);
  EXPECT_FALSE(a3->TabStop);
  ThtTabcontrol& stop = *a1->TabStop;
  EXPECT_EQ(stop.Parent(), &panel);
  EXPECT_EQ(stop.BoundsRect(), (plat::TRect{-4000, 0, -3999, 1}));
  EXPECT_TRUE(stop.TabStop);
  EXPECT_TRUE(root.TabOrderEntries.empty());  // no tab index: creation order

  // Tab reaches the first link, then the three runs of the second.
  form.DeliverKeyDown(plat::VK_TAB);
  EXPECT_EQ(FocusedFlags(), (std::vector<bool>{true, false, false, false}));
  form.DeliverKeyDown(plat::VK_TAB);
  EXPECT_TRUE(stop.Focused());
  EXPECT_EQ(FocusedFlags(), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(log, (std::vector<std::string>{"view other", "view a1"}));

  // Keys: Enter follows the link, others go to the viewer.
  log.clear();
  form.DeliverKeyDown(plat::VK_RETURN);
  form.DeliverKeyDown(0x28);
  EXPECT_EQ(log, (std::vector<std::string>{"follow a1", "key 40"}));

  // Leaving clears the marks and asks for a repaint of the panel.
  plat::TBitmap bmp(1, 1);
  panel.PaintTo(bmp.Canvas(), 0, 0);
  ASSERT_FALSE(panel.Invalidated());
  form.SetActiveControl(nullptr);
  EXPECT_EQ(FocusedFlags(), (std::vector<bool>{false, false, false, false}));
  EXPECT_TRUE(panel.Invalidated());

  // A stop is made once; runs without a document or panel make none.
  a1->CreateTabStop(4);
  EXPECT_EQ(a1->TabStop.get(), &stop);
  EXPECT_TRUE(root.TabOrderEntries.empty());
  TFontObj loose(nullptr, 0, nullptr);
  loose.Link.Url = "x";
  loose.CreateTabStop(1);
  EXPECT_FALSE(loose.TabStop);
  TSectionList panelless(nullptr, nullptr);
  TFontObj unpainted(nullptr, 0, nullptr, &panelless);
  unpainted.Link.Url = "x";
  unpainted.CreateTabStop(1);
  EXPECT_FALSE(unpainted.TabStop);
}

TEST_F(LinkRunDocument, TabIndicesSortNumericallyAndKeepDocumentOrder) {
  // Three links made in document order with tab indices 3, 1 and 3, and
  // one without.
  TFontObj* first = LinkRun("first", 1);
  first->CreateTabStop(3);
  TFontObj* second = LinkRun("second", 2);
  second->CreateTabStop(1);
  TFontObj* third = LinkRun("third", 3);
  third->CreateTabStop(3);
  TFontObj* plain = LinkRun("plain", 4);
  plain->CreateTabStop(0);
  ASSERT_EQ(root.TabOrderEntries.size(), 3u);
  // The root hands out tab orders 0, 1, 2 in key order.
  std::map<const void*, int> order;
  int next = 0;
  for (const auto& [key, entry] : root.TabOrderEntries) {
    order[entry.Owner] = next;
    entry.Control->TabOrder = next++;
  }
  EXPECT_EQ(order[first], 1);
  EXPECT_EQ(order[second], 0);
  EXPECT_EQ(order[third], 2);
  EXPECT_EQ(root.TabOrderEntries.begin()->second.Control, second->TabStop.get());
  // The keyboard follows: ordered stops first, then the rest.
  std::vector<std::string> visits;
  for (int i = 0; i < 4; ++i) {
    form.DeliverKeyDown(plat::VK_TAB);
    visits.push_back(log.back());
  }
  EXPECT_EQ(visits, (std::vector<std::string>{"view second", "view first", "view third", "view plain"}));
}

TEST_F(LinkRunDocument, FocusYGoesToTheRunHoldingTheLinksStop) {
  TFontObj* before = LinkRun("before", 1);
  before->CreateTabStop(0);
  TFontObj* a1 = LinkRun("a1", 2);
  a1->CreateTabStop(0);
  TFontObj* a2 = LinkRun("a2", 2);
  TFontObj* a3 = LinkRun("a3", 2);
  a3->SetFocusY(120);
  EXPECT_EQ(a1->FocusY, 120);
  EXPECT_EQ(a3->FocusY, 0);
  EXPECT_EQ(before->FocusY, 0);
  a1->SetFocusY(80);
  EXPECT_EQ(a1->FocusY, 80);
  // Runs of a link without a stop (over 400 links) and text runs keep nothing.
  TFontObj* b1 = LinkRun("b1", 3);
  TFontObj* b2 = LinkRun("b2", 3);
  b2->SetFocusY(300);
  EXPECT_EQ(b1->FocusY, 0);
  EXPECT_EQ(b2->FocusY, 0);
  EXPECT_EQ(a1->FocusY, 80);
  a2->Link.Url.clear();
  a2->SetFocusY(500);
  EXPECT_EQ(a1->FocusY, 80);
  // The list changed under the run: it is found again.
  root.LinkRuns.erase(root.LinkRuns.begin());
  a3->SetFocusY(90);
  EXPECT_EQ(a1->FocusY, 90);
}

// The section "x[a]bb{cc}d" with a link over the runs at 1, 2 and 4:
// removing the only character of the link's first run hands its tab stop
// to the second.
TEST_F(LinkRunDocument, DeletingALinksFirstRunHandsItsStopOn) {
  TFontList list;
  auto add = [&](int pos, int link) {
    auto run = std::make_unique<TFontObj>(nullptr, pos, Realised("Arial", -16), &root);
    run->RunTitle = "run at " + std::to_string(pos);
    run->Link.LinkNumber = link;
    if (link) {
      run->Link.Url = "u";
      root.AddLinkRun(*run);
    }
    return list.Add(std::move(run));
  };
  add(0, 0);
  TFontObj* a1 = add(1, 7);
  a1->CreateTabStop(2);
  TFontObj* a2 = add(2, 7);
  a2->CreateTabStop(2);
  TFontObj* a3 = add(4, 7);
  add(6, 0);
  ThtTabcontrol* stop = a1->TabStop.get();
  ASSERT_NE(stop, nullptr);
  a1->FocusY = 44;
  root.HoverLink = a1;

  list.DeleteCharAt(3, &root);  // inside a run: later runs move back
  auto positions = [&] {
    std::vector<int> p;
    for (const auto& run : list) p.push_back(run->Pos);
    return p;
  };
  EXPECT_EQ(positions(), (std::vector<int>{0, 1, 2, 3, 5}));
  list.DeleteCharAt(1, &root);
  EXPECT_EQ(positions(), (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(list[1], a2);
  EXPECT_EQ(a2->TabStop.get(), stop);
  EXPECT_EQ(a2->FocusY, 44);
  EXPECT_EQ(root.LinkRuns, (std::vector<TFontObj*>{a2, a3}));
  EXPECT_EQ(root.HoverLink, nullptr);
  ASSERT_EQ(root.TabOrderEntries.size(), 1u);
  EXPECT_EQ(root.TabOrderEntries.begin()->second.Owner, a2);
  EXPECT_EQ(root.TabOrderEntries.begin()->second.Control, stop);
  // The stop's events now speak for the second run.
  stop->SetFocus();
  EXPECT_TRUE(a2->Focused && a3->Focused);
  form.DeliverKeyDown(plat::VK_RETURN);
  EXPECT_EQ(log, (std::vector<std::string>{"view run at 2", "follow run at 2"}));
}

TEST_F(LinkRunDocument, AnEmptiedRunOfAnotherLinkTakesItsStopAway) {
  TFontList list;
  list.Add(std::make_unique<TFontObj>(nullptr, 0, nullptr, &root));
  auto add = [&](int pos, int link) {
    auto run = std::make_unique<TFontObj>(nullptr, pos, nullptr, &root);
    run->Link.LinkNumber = link;
    run->Link.Url = "u";
    root.AddLinkRun(*run);
    run->CreateTabStop(5);
    return list.Add(std::move(run));
  };
  TFontObj* single = add(3, 8);
  TFontObj* next = add(4, 9);
  ASSERT_TRUE(single->TabStop && next->TabStop);
  ASSERT_EQ(root.TabOrderEntries.size(), 2u);
  single->TabStop->SetFocus();
  const size_t children = panel.Controls().size();

  list.DeleteCharAt(3, &root);
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list[1], next);
  EXPECT_EQ(next->Pos, 3);
  EXPECT_EQ(root.TabOrderEntries.size(), 1u);
  EXPECT_EQ(root.TabOrderEntries.begin()->second.Owner, next);
  // The freed stop left the panel and the focus.
  EXPECT_EQ(panel.Controls().size(), children - 1);
  EXPECT_EQ(form.ActiveControl(), nullptr);
  EXPECT_EQ(root.LinkRuns, (std::vector<TFontObj*>{next}));

  // Positions before every run and past the end change nothing.
  list.DeleteCharAt(-1, &root);
  list.DeleteCharAt(50, &root);
  EXPECT_EQ(next->Pos, 3);
  TFontList empty;
  empty.DeleteCharAt(0, &root);
}

// Removing many characters at once: "x" [a1 "a"] [a2 "bb"] [b "cc"] "d",
// with characters 2 ("a"... of a1), 5 and 6 (all of b) removed.
TEST_F(LinkRunDocument, MovingPositionsDropsEveryEmptiedRunInOnePass) {
  TFontList list;
  auto add = [&](int pos, int link, int tabIndex) {
    auto run = std::make_unique<TFontObj>(nullptr, pos, nullptr, &root);
    run->RunTitle = std::to_string(pos);
    run->Link.LinkNumber = link;
    if (link) {
      run->Link.Url = "u";
      root.AddLinkRun(*run);
      run->CreateTabStop(tabIndex);
    }
    return list.Add(std::move(run));
  };
  add(0, 0, 0);
  TFontObj* a1 = add(2, 7, 1);
  TFontObj* a2 = add(3, 7, 1);
  TFontObj* b = add(5, 8, 2);
  add(7, 0, 0);
  ThtTabcontrol* stop = a1->TabStop.get();
  ASSERT_TRUE(stop && b->TabStop);
  ASSERT_EQ(root.TabOrderEntries.size(), 2u);
  // Characters removed before each position 0..9.
  const int before[] = {0, 0, 0, 1, 1, 1, 2, 3, 3, 3};
  list.MovePositions([&](int32_t p) { return p - before[p]; }, &root);
  std::vector<int> positions;
  for (const auto& run : list) positions.push_back(run->Pos);
  EXPECT_EQ(positions, (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(list[1], a2);
  EXPECT_EQ(a2->TabStop.get(), stop);
  EXPECT_EQ(root.LinkRuns, (std::vector<TFontObj*>{a2}));
  ASSERT_EQ(root.TabOrderEntries.size(), 1u);
  EXPECT_EQ(root.TabOrderEntries.begin()->second.Owner, a2);
  EXPECT_EQ(panel.Controls().size(), 1u);  // b's stop is gone

  // Three runs of one link collapsing onto one place: the stop ends on the last.
  TFontList chain;
  root.LinkRuns.clear();
  for (int pos : {0, 1, 2}) {
    auto run = std::make_unique<TFontObj>(nullptr, pos, nullptr, &root);
    run->Link.Url = "v";
    run->Link.LinkNumber = 9;
    root.AddLinkRun(*run);
    run->CreateTabStop(0);
    chain.Add(std::move(run));
  }
  TFontObj* last = chain[2];
  chain.MovePositions([](int32_t) { return 0; }, &root);
  ASSERT_EQ(chain.Count(), 1u);
  EXPECT_EQ(chain[0], last);
  EXPECT_TRUE(last->TabStop);
  EXPECT_EQ(root.LinkRuns, (std::vector<TFontObj*>{last}));
  last->TabStop->SetFocus();
  EXPECT_EQ(log.back(), "view " + last->RunTitle.str());
  EXPECT_TRUE(last->Focused);
}

// Every run of a link reaches the run holding the link's stop, whichever
// run holds it after hand-overs, and a link whose holder is gone makes a
// stop again.
TEST_F(LinkRunDocument, RunsReachTheirLinksStopThroughHandOvers) {
  TFontList list;
  list.Add(std::make_unique<TFontObj>(nullptr, 0, nullptr, &root));
  auto add = [&](int pos) {
    auto run = std::make_unique<TFontObj>(nullptr, pos, nullptr, &root);
    run->RunTitle = std::to_string(pos);
    run->Link.Url = "u";
    run->Link.LinkNumber = 7;
    root.AddLinkRun(*run);
    run->CreateTabStop(2);
    return list.Add(std::move(run));
  };
  TFontObj* a1 = add(1);
  TFontObj* a2 = add(2);
  TFontObj* a3 = add(3);
  ASSERT_TRUE(a1->TabStop);
  a3->SetFocusY(30);
  EXPECT_EQ(a1->FocusY, 30);

  list.DeleteCharAt(1, &root);  // a1 empties: a2 holds the stop
  ASSERT_TRUE(a2->TabStop);
  a3->SetFocusY(40);
  EXPECT_EQ(a2->FocusY, 40);
  TFontObj* a4 = add(3);  // a run joining the link later makes no stop
  EXPECT_FALSE(a4->TabStop);
  a4->SetFocusY(50);
  EXPECT_EQ(a2->FocusY, 50);
  EXPECT_EQ(panel.Controls().size(), 1u);
  ASSERT_EQ(root.TabOrderEntries.size(), 1u);
  EXPECT_EQ(root.TabOrderEntries.begin()->second.Owner, a2);

  // The holder freed: the link's runs have no stop to reach, and the next
  // run asked makes one.
  std::erase(root.LinkRuns, a2);
  root.RemoveTabOrderEntries(a2);
  list.Delete(1);
  EXPECT_TRUE(panel.Controls().empty());
  a3->SetFocusY(60);
  EXPECT_EQ(a3->FocusY, 0);
  EXPECT_EQ(a4->FocusY, 0);
  a3->CreateTabStop(0);
  EXPECT_TRUE(a3->TabStop);
  a4->SetFocusY(70);
  EXPECT_EQ(a3->FocusY, 70);
}

TEST_F(LinkRunDocument, FreeingARunFreesItsStop) {
  TFontObj* a = LinkRun("a", 1);
  a->CreateTabStop(0);
  a->TabStop->SetFocus();
  ASSERT_EQ(panel.Controls().size(), 1u);
  root.LinkRuns.clear();
  runs.clear();
  EXPECT_TRUE(panel.Controls().empty());
  EXPECT_EQ(form.ActiveControl(), nullptr);
  EXPECT_EQ(form.SelectNext(true), nullptr);
}

TEST(FontRun, ClonesShowLinksInTheirNormalFont) {
  FakeFonts fonts;
  plat::TForm form;
  plat::TPanel panel(&form);
  TSectionList root(nullptr, &panel);
  TFontList source;
  TFontObj* text = source.Add(std::make_unique<TFontObj>(nullptr, 0, Realised("Arial", -16)));
  text->Script = 8;
  TFontObj* link = source.Add(std::make_unique<TFontObj>(nullptr, 4, Realised("Arial", -16), &root));
  link->Link.Url = "u";
  link->Link.LinkNumber = 3;
  link->MakeLinkFonts();
  (*link->LinkFonts)[LinkNormal] = Info(18, 5);
  (*link->LinkFonts)[LinkHover] = Info(30, 6);
  link->SetHover(true);
  root.AddLinkRun(*link);
  link->CreateTabStop(0);

  TSectionList copyRoot(nullptr, nullptr);
  TFontList copy = TFontList::CreateClone(nullptr, source, &copyRoot);
  ASSERT_EQ(copy.Count(), 2u);
  EXPECT_EQ(copy[0]->Script, 8);
  EXPECT_EQ(copy[0]->RunFont->Height, -16);
  EXPECT_NE(copy[0]->RunFont.get(), text->RunFont.get());
  const TFontObj& c = *copy[1];
  EXPECT_EQ(c.Pos, 4);
  EXPECT_EQ(c.Link.Url, "u");
  EXPECT_EQ(c.Link.LinkNumber, 3);
  EXPECT_EQ(c.RunFont->Height, -24);
  EXPECT_EQ(c.RunFont->Color, 5);
  EXPECT_EQ(c.TextHeight, 28);
  EXPECT_FALSE(c.LinkFonts);
  EXPECT_FALSE(c.TabStop);
  EXPECT_EQ(c.Document, &copyRoot);
  root.LinkRuns.clear();
}
