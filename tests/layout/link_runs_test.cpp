// Links in text sections as the reader makes them: the document's link
// runs, one tab stop per link (also when a run is reused before it got a
// character), the fonts of link runs, and what an empty section dropped
// while it was built takes with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "support/attributes.h"
#include "support/url_target.h"
#include "tests/layout/text_fixture.h"

using namespace html;
using html::testing::TextFixture;

namespace {

// A shown form whose panel the document's tab stops live on; Enter on a
// stop logs the followed URL.
class LinkSections : public TextFixture {
 protected:
  LinkSections() {
    form.Show();
    doc.FollowLink = [this](TFontObj& run) { followed.push_back(run.Link.Url); };
  }

  static TUrlTarget Link(const std::string& url, int number, int tabIndex = 0) {
    TUrlTarget t;
    t.Url = url;
    t.LinkNumber = number;
    t.TabIndex = tabIndex;
    return t;
  }
  std::unique_ptr<TSection> Start(const TUrlTarget* link, const TAttributeList* attributes = nullptr) {
    return std::make_unique<TSection>(&doc, false, link, stack.Top(), attributes);
  }
  // The tab index and owner of every tab-order entry, in key order.
  std::vector<std::pair<int, const void*>> Entries() const {
    std::vector<std::pair<int, const void*>> r;
    for (const auto& [key, entry] : doc.TabOrderEntries) r.emplace_back(key.TabIndex, entry.Owner);
    return r;
  }
  void PressEnterOnFocus() { form.DeliverKeyDown(plat::VK_RETURN); }

  plat::TForm form;
  plat::TPanel panel{&form};
  TSectionList doc{nullptr, &panel};
  std::vector<std::string> followed;
};

}  // namespace

// "<a href=x tabindex=2></a>plain": the link has no character, so nothing
// of it is left to reach with the keyboard.
TEST_F(LinkSections, ALinkEndedBeforeAnyCharacterLeavesNoStop) {
  const TUrlTarget x = Link("x.html", 20, 2);
  auto s = Start(&x);
  TFontObj* run = s->Fonts[0];
  ASSERT_TRUE(run->TabStop);
  ASSERT_EQ(Entries().size(), 1u);
  s->LinkChange(false, stack.Top(), TUrlTarget{});
  Append(*s, u"plain text", 0);
  doc.AddSection(std::move(s), 20);
  ASSERT_EQ(run->Link.Url, "");
  EXPECT_FALSE(run->TabStop);
  EXPECT_TRUE(Entries().empty());
  EXPECT_TRUE(doc.LinkRuns.empty());
  EXPECT_TRUE(panel.Controls().empty());
  // Tab finds nothing to focus; Enter follows nothing.
  form.DeliverKeyDown(plat::VK_TAB);
  PressEnterOnFocus();
  EXPECT_TRUE(followed.empty());
}

// "<a href=x tabindex=2><a href=y tabindex=5>text": the run made for x
// becomes y's before it got a character; it carries y's stop only.
TEST_F(LinkSections, ARunReusedForAnotherLinkTakesThatLinksStop) {
  const TUrlTarget x = Link("x.html", 20, 2);
  const TUrlTarget y = Link("y.html", 21, 5);
  auto s = Start(&x);
  TFontObj* run = s->Fonts[0];
  s->LinkChange(true, stack.Top(), y);
  Append(*s, u"text", 0);
  s->LinkChange(false, stack.Top(), TUrlTarget{});
  Append(*s, u" after", 4);
  doc.AddSection(std::move(s), 20);
  ASSERT_EQ(run->Link.Url, "y.html");
  ASSERT_TRUE(run->TabStop);
  EXPECT_EQ(Entries(), (std::vector<std::pair<int, const void*>>{{5, run}}));
  EXPECT_EQ(doc.TabOrderEntries.begin()->second.Control, run->TabStop.get());
  EXPECT_EQ(doc.LinkRuns, std::vector<TFontObj*>{run});
  EXPECT_EQ(panel.Controls().size(), 1u);
  form.DeliverKeyDown(plat::VK_TAB);
  PressEnterOnFocus();
  EXPECT_EQ(followed, std::vector<std::string>{"y.html"});
}

// Links and font changes inside them, in one section: each link run is
// listed once in order; the runs of one link share its one stop, and
// layout stores the y of a later run's line on the link's first run.
TEST_F(LinkSections, RunsOfOneLinkShareItsStop) {
  TProperties& bold = Open("b");
  const TUrlTarget a = Link("a.html", 30, 1);
  const TUrlTarget b = Link("b.html", 31, 1);
  auto s = Start(nullptr);
  Append(*s, u"lead ", 0);
  s->LinkChange(true, stack.Top(), a);  // run 1
  Append(*s, u"one ", 5);
  s->SwitchFont(bold);  // run 2, still a
  s->SwitchFont(bold);  // no character yet: run 2 again
  Append(*s, u"two ", 9);
  s->LinkChange(false, stack.Top(), TUrlTarget{});  // run 3
  s->LinkChange(true, stack.Top(), b);              // run 3 again, now b
  Append(*s, u"three", 13);
  TSection* section = s.get();
  doc.AddSection(std::move(s), 18);
  const TFontList& f = section->Fonts;
  ASSERT_EQ(f.Count(), 4u);
  EXPECT_EQ(doc.LinkRuns, (std::vector<TFontObj*>{f[1], f[2], f[3]}));
  EXPECT_TRUE(f[1]->TabStop);
  EXPECT_FALSE(f[2]->TabStop);
  EXPECT_TRUE(f[3]->TabStop);
  EXPECT_EQ(Entries(), (std::vector<std::pair<int, const void*>>{{1, f[1]}, {1, f[3]}}));
  EXPECT_EQ(panel.Controls().size(), 2u);

  // "two" on a line of its own: its y goes to the first run of link a.
  f[2]->SetFocusY(140);
  EXPECT_EQ(f[1]->FocusY, 140);
  EXPECT_EQ(f[3]->FocusY, 0);
  // Focusing link a marks both of its runs.
  f[1]->TabStop->SetFocus();
  EXPECT_TRUE(f[1]->Focused && f[2]->Focused);
  EXPECT_FALSE(f[3]->Focused);
}

// A link left open over several sections has one stop, on its first run;
// a run that joins the link later finds it at once.
TEST_F(LinkSections, ALinkOpenOverSectionsHasOneStop) {
  const TUrlTarget open = Link("o.html", 40, 3);
  std::vector<TFontObj*> firstRuns;
  for (int i = 0; i < 4; ++i) {
    auto s = Start(&open);
    firstRuns.push_back(s->Fonts[0]);
    Append(*s, u"word", i * 10);
    doc.AddSection(std::move(s), i * 10 + 5);
  }
  EXPECT_EQ(doc.LinkRuns, firstRuns);
  EXPECT_TRUE(firstRuns[0]->TabStop);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(firstRuns[static_cast<size_t>(i)]->TabStop) << i;
  EXPECT_EQ(Entries().size(), 1u);
  firstRuns[3]->SetFocusY(77);
  EXPECT_EQ(firstRuns[0]->FocusY, 77);
}

// Properties without link fonts of their own: the link shows in the
// element's own font, not in a font of no face and no size.
TEST_F(LinkSections, ALinkWithoutLinkFontsShowsTheElementsFont) {
  TProperties& props = Open("span");
  ASSERT_EQ(props.LinkFonts, nullptr);
  auto plain = std::make_unique<TSection>(&doc, false, nullptr, props, nullptr);
  const TFontObj& expected = *plain->Fonts[0];
  ASSERT_FALSE(expected.RunFont->Name.empty());
  ASSERT_LT(expected.RunFont->Height, 0);

  const TUrlTarget x = Link("x.html", 50);
  const TUrlTarget x2 = Link("x.html", 51);
  auto s = std::make_unique<TSection>(&doc, false, &x, props, nullptr);  // at the start
  Append(*s, u"one ", 0);
  s->LinkChange(false, props, TUrlTarget{});
  Append(*s, u"two ", 4);
  s->LinkChange(true, props, x2);  // in the middle
  Append(*s, u"three ", 8);
  s->SwitchFont(props);  // a font change inside the link
  Append(*s, u"four", 14);
  ASSERT_EQ(s->Fonts.Count(), 4u);
  for (size_t i : {0u, 2u, 3u}) {
    const TFontObj& run = *s->Fonts[i];
    SCOPED_TRACE(i);
    ASSERT_EQ(run.Link.Url, "x.html");
    ASSERT_TRUE(run.LinkFonts);
    EXPECT_EQ(run.RunFont->Name, expected.RunFont->Name);
    EXPECT_EQ(run.RunFont->Height, expected.RunFont->Height);
    EXPECT_EQ(run.RunFont->Style.Bold, expected.RunFont->Style.Bold);
    EXPECT_EQ(run.RunFont->Color, expected.RunFont->Color);
    EXPECT_EQ(run.FontHeight, expected.FontHeight);
    EXPECT_EQ(run.MaxCharWidth, expected.MaxCharWidth);
    for (const ThtFontInfo& info : *run.LinkFonts) EXPECT_EQ(info, (*run.LinkFonts)[LinkNormal]);
  }
  // Hover and visited keep that font: all four are the element's.
  TFontObj& link = *s->Fonts[0];
  link.SetHover(true);
  link.SetVisited(true);
  EXPECT_EQ(link.RunFont->Height, expected.RunFont->Height);
  EXPECT_EQ(link.FontHeight, expected.FontHeight);
}

// "<p id=gone><a href=x tabindex=3><span id=inner></span></a></p>" between
// two kept sections: the empty section leaves with its link run, its stop,
// its tab-order entry and its name; everything else stays.
TEST_F(LinkSections, AnEmptySectionDroppedWhileBuiltTakesOnlyItsOwnEntries) {
  const TUrlTarget kept = Link("k.html", 60, 1);
  const TAttributeList keepId = html::testing::OneAttribute(syId, "ID", "keep");
  auto first = Start(&kept, &keepId);
  TSection* s1 = first.get();
  Append(*first, u"kept", 0);
  doc.AddSection(std::move(first), 4);
  const std::vector<TFontObj*> keptRuns = doc.LinkRuns;
  ASSERT_EQ(keptRuns.size(), 1u);

  const TUrlTarget x = Link("x.html", 61, 3);
  const TAttributeList goneId = html::testing::OneAttribute(syId, "ID", "gone");
  auto empty = Start(&x, &goneId);
  TFontObj* emptyRun = empty->Fonts[0];
  doc.IDNames.AddChPosObject("inner", 6);  // the reader's, for the span
  Append(*empty, u"   ", 5);
  doc.HoverLink = emptyRun;
  ASSERT_EQ(doc.LinkRuns.size(), 2u);
  ASSERT_EQ(Entries().size(), 2u);
  ASSERT_EQ(panel.Controls().size(), 2u);
  doc.AddSection(std::move(empty), 8);

  ASSERT_EQ(doc.Count(), 1);
  EXPECT_EQ(doc.LinkRuns, keptRuns);
  EXPECT_EQ(Entries(), (std::vector<std::pair<int, const void*>>{{1, keptRuns[0]}}));
  EXPECT_EQ(panel.Controls().size(), 1u);
  EXPECT_EQ(doc.HoverLink, nullptr);
  EXPECT_EQ(doc.IDNames.Find("gone"), nullptr);
  EXPECT_EQ(doc.IDNames.Find("KEEP"), s1);
  EXPECT_NE(doc.IDNames.Find("inner"), nullptr);

  // A name taken over by a later object stays with that object.
  const TAttributeList sharedId = html::testing::OneAttribute(syId, "ID", "shared");
  auto again = Start(nullptr, &sharedId);
  doc.IDNames.AddChPosObject("shared", 9);
  TIDObject* owner = doc.IDNames.Find("shared");
  doc.AddSection(std::move(again), 9);
  EXPECT_EQ(doc.IDNames.Find("shared"), owner);

  // The next section starts the open link again: it gets a stop of its own.
  auto next = Start(&x);
  Append(*next, u"more", 10);
  TFontObj* nextRun = next->Fonts[0];
  doc.AddSection(std::move(next), 14);
  EXPECT_TRUE(nextRun->TabStop);
  EXPECT_EQ(doc.LinkRuns, (std::vector<TFontObj*>{keptRuns[0], nextRun}));
}

// A link run emptied when the section is finished leaves the document's
// link runs; its stop goes to the next run of its link, or out of the order.
TEST_F(LinkSections, RunsEmptiedWhenFinishingLeaveTheLinkRuns) {
  const TUrlTarget k = Link("k.html", 70, 1);
  const TUrlTarget x = Link("x.html", 71, 2);
  auto s = Start(&k);
  Append(*s, u"k", 0);
  s->LinkChange(false, stack.Top(), TUrlTarget{});
  Append(*s, u" ", 1);
  s->LinkChange(true, stack.Top(), x);
  Append(*s, u" ", 2);  // collapses with the space before: x's run empties
  s->LinkChange(false, stack.Top(), TUrlTarget{});
  Append(*s, u"y", 3);
  TSection* section = s.get();
  doc.AddSection(std::move(s), 4);
  ASSERT_EQ(section->SectionText, u"k y ");
  ASSERT_EQ(section->Fonts.Count(), 3u);  // "k", " ", "y "
  TFontObj* kRun = section->Fonts[0];
  EXPECT_EQ(doc.LinkRuns, std::vector<TFontObj*>{kRun});
  EXPECT_EQ(Entries(), (std::vector<std::pair<int, const void*>>{{1, kRun}}));
  EXPECT_EQ(panel.Controls().size(), 1u);
}

// The reader ends links at every table cell, most often outside any link:
// that adds no run while the font in force is the last run's, and still
// starts one when the font differs.
TEST_F(LinkSections, EndingALinkOutsideAnyLinkAddsNoRunOfTheSameFont) {
  auto s = Start(nullptr);
  Append(*s, u"plain", 0);
  s->LinkChange(false, stack.Top(), TUrlTarget{});
  EXPECT_EQ(s->Fonts.Count(), 1u);

  TProperties& bold = stack.Push(std::make_unique<TProperties>());
  bold.DeriveFrom(stack.Item(stack.TopIndex() - 1), "b");
  bold.Values[piFontWeight] = PropValue("bold");
  bold.CachedFont.reset();
  s->LinkChange(false, stack.Top(), TUrlTarget{});
  ASSERT_EQ(s->Fonts.Count(), 2u);
  EXPECT_TRUE(s->Fonts[1]->RunFont->Style.Bold);
  EXPECT_EQ(s->Fonts[1]->Pos, 5);
}
