// PANEL elements in whole documents: the panel objects they make, the
// application hearing of each, the limit on panels, and the panels going
// with the document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/panel_obj.h"
#include "tests/reader/reader_fixture.h"

using namespace html;
using reader_test::Doc;

TEST(ReadPanels, APanelTagMakesAPanelInItsSection) {
  Doc doc;
  std::vector<std::string> created;
  doc.root.OnPanelCreate = [&](TFolio*, const std::string& name, const std::string& type, const std::string& src,
                               TFolioPanel& panel) {
    created.push_back(name + "|" + type + "|" + src);
    // The size the handler gives the panel becomes the panel object's natural size, 60 by 50,
    // checked below.
    panel.SetBounds(panel.Left(), panel.Top(), 60, 50);
  };
  doc.Read("ab<panel name=clock type=\"x/y\" src=s.dat width=40 height=\"30%\" alt=\"Hi &amp; bye\" align=right "
           "hspace=2 vspace=-7>c");
  int pos = 0;
  // The panel stands in the text as character 4, right after "ab", so its position is 2.
  TSection* s = doc.SectionWith(u'\x04', pos);
  ASSERT_TRUE(s);
  EXPECT_EQ(pos, 2);
  auto* panel = dynamic_cast<TPanelObj*>(s->Images.FindObject(pos));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->CharPos, 2);
  EXPECT_EQ(created, (std::vector<std::string>{"clock|x/y|s.dat"}));
  EXPECT_EQ(panel->Document, &doc.root);
  EXPECT_EQ(panel->Panel->Parent(), &doc.panel);
  EXPECT_EQ(panel->Panel->Name, "clock");
  EXPECT_EQ(panel->SpecWidth, 40);
  EXPECT_FALSE(panel->WidthIsPercent);
  // height="30%" gives 30 with the percent flag set, while width=40 gives 40 without it.
  EXPECT_EQ(panel->SpecHeight, 30);
  EXPECT_TRUE(panel->HeightIsPercent);
  EXPECT_EQ(panel->AltTextW, u"Hi & bye");
  EXPECT_EQ(panel->ObjectAlign, AlignRight);
  EXPECT_EQ(panel->HSpaceLeft, 2);
  // vspace=-7 gives a space of 7 both above and below.
  EXPECT_EQ(panel->VSpaceTop, 7);
  EXPECT_EQ(panel->VSpaceBottom, 7);
  EXPECT_EQ(panel->NaturalWidth, 60);
  EXPECT_EQ(panel->NaturalHeight, 50);
  ASSERT_EQ(doc.root.Panels.size(), 1u);
  EXPECT_EQ(doc.root.Panels[0], panel);
}

TEST(ReadPanels, ADocumentHasAtMostItsLimitOfPanels) {
  Doc doc;
  size_t created = 0;
  doc.root.OnPanelCreate = [&](TFolio*, const std::string&, const std::string&, const std::string&,
                               TFolioPanel&) { ++created; };
  std::string html = "x";
  // Five tags past the limit: the five extra make no handler call, no child control of doc.panel
  // and no object in any section.
  for (size_t i = 0; i < kMaxDocumentPanels + 5; ++i) html += "<panel>";
  doc.Read(html + "y");
  EXPECT_EQ(doc.root.Panels.size(), kMaxDocumentPanels);
  EXPECT_EQ(created, kMaxDocumentPanels);
  EXPECT_EQ(doc.panel.Controls().size(), kMaxDocumentPanels);
  size_t objects = 0;
  for (TSection* s : doc.Sections()) objects += static_cast<size_t>(s->Images.Count());
  EXPECT_EQ(objects, kMaxDocumentPanels);
}

TEST(ReadPanels, PanelsGoWithTheDocument) {
  Doc doc;
  int destroyed = 0;
  doc.root.OnPanelDestroy = [&](TFolio*, TFolioPanel&) { ++destroyed; };
  // The third panel sits in a table cell and still counts among the document's panels.
  doc.Read("<p>a<panel>b<panel align=left></p><table><tr><td><panel></td></tr></table>");
  ASSERT_EQ(doc.root.Panels.size(), 3u);
  EXPECT_EQ(doc.panel.Controls().size(), 3u);
  // Reset calls OnPanelDestroy once for each panel, three here, and empties both the document's
  // panel list and the host panel's controls.
  doc.root.Reset();
  EXPECT_EQ(destroyed, 3);
  EXPECT_TRUE(doc.root.Panels.empty());
  EXPECT_TRUE(doc.panel.Controls().empty());
}
