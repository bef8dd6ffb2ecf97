// What a text section takes from its element when it is made (clear,
// first-line indent) and what its copy for another document root keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/attributes.h"
#include "support/url_target.h"
#include "tests/layout/text_fixture.h"

using namespace html;
using html::testing::TextFixture;

using SectionSetup = TextFixture;

TEST_F(SectionSetup, ClearAttributeInAnyCase) {
  struct Case {
    const char* value;
    uint8_t code;
  } cases[] = {
      {"left", ClearLeft}, {"LEFT", ClearLeft},  {"Right", ClearRight}, {"rIGHT", ClearRight},
      {"all", ClearBoth},  {"both", ClearBoth},  {"", ClearBoth},       {"left ", ClearBoth},
  };
  for (const Case& c : cases) {
    const TAttributeList attributes = html::testing::OneAttribute(syClear, "CLEAR", c.value);
    TSection s(&root, false, nullptr, stack.Top(), &attributes);
    EXPECT_EQ(s.ClearCode, c.code) << '"' << c.value << '"';
  }
  TSection none(&root, false, nullptr, stack.Top(), nullptr);
  EXPECT_EQ(none.ClearCode, ClearNone);
}

// A percentage is kept up to 90; a negative one is a hanging indent and
// stays negative. Lengths give pixels.
TEST_F(SectionSetup, FirstLineIndentFromTheElement) {
  struct Case {
    const char* value;
    int percent;
    int pixels;
  } cases[] = {
      {"-20%", -20, 0}, {"50%", 50, 0}, {"90%", 90, 0}, {"150%", 90, 0}, {"0%", 0, 0}, {"12px", 0, 12}, {"-8px", 0, -8},
  };
  for (const Case& c : cases) {
    TProperties& props = Open("p");
    props.Values[piTextIndent] = PropValue(c.value);
    TSection indented(&root, true, nullptr, props, nullptr);
    EXPECT_EQ(indented.TextIndentPercent, c.percent) << c.value;
    EXPECT_EQ(indented.TextIndent, c.pixels) << c.value;
    TSection unindented(&root, false, nullptr, props, nullptr);
    EXPECT_EQ(unindented.TextIndentPercent, 0) << c.value;
    EXPECT_EQ(unindented.TextIndent, 0) << c.value;
  }
}

// The copy's runs belong to the copy and its root, show links in their
// normal font without a stop, and source lookups answer as the original's.
TEST_F(SectionSetup, ACopyHasRunsOfItsOwn) {
  plat::TForm form;
  plat::TPanel panel(&form);
  TSectionList doc(nullptr, &panel);
  TUrlTarget link;
  link.Url = "x.html";
  link.LinkNumber = 80;
  auto s = std::make_unique<TSection>(&doc, false, nullptr, stack.Top(), nullptr);
  Append(*s, u"before ", 0);
  s->LinkChange(true, stack.Top(), link);
  Append(*s, u"linked", 20);
  s->LinkChange(false, stack.Top(), TUrlTarget{});
  Append(*s, u" after", 26);
  s->FinishSection(40);
  ASSERT_EQ(s->Fonts.Count(), 3u);
  ASSERT_TRUE(s->Fonts[1]->TabStop);

  TSectionList copyRoot(nullptr, nullptr);
  copyRoot.IsPrintCopy = true;
  auto base = s->CreateClone(&copyRoot);
  auto* copy = dynamic_cast<TSection*>(base.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->Fonts.Count(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TFontObj& run = *copy->Fonts[i];
    EXPECT_EQ(run.Section, copy);
    EXPECT_EQ(run.Document, &copyRoot);
    EXPECT_EQ(run.Pos, s->Fonts[i]->Pos);
    EXPECT_EQ(run.Link.Url, s->Fonts[i]->Link.Url);
    EXPECT_FALSE(run.TabStop);
    EXPECT_NE(run.RunFont.get(), s->Fonts[i]->RunFont.get());
  }
  EXPECT_TRUE(copyRoot.LinkRuns.empty());
  // "before " at 0..6, "linked" from source 20, " after" from 26, then the appended space.
  copy->StartIndex = s->StartIndex = 0;
  for (int i : {0, 6, 7, 12, 13, 18, 19}) EXPECT_EQ(copy->SourceIndexOf(i), s->SourceIndexOf(i)) << i;
  EXPECT_EQ(copy->SourceIndexOf(7), 20);
  EXPECT_EQ(copy->SourceIndexOf(13), 26);
}
