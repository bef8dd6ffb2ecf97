// Inline elements: text runs and the elements that change the font, FONT
// and BASEFONT, links and anchors, images, and the markup of controls,
// maps, objects and scripts that is read without being shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/image_obj.h"
#include "reader/doc_reader.h"
#include "styles/colors.h"
#include "tests/reader/reader_fixture.h"
#include "tests/styles/fake_fonts.h"

using namespace html;
using reader_test::Doc;

namespace {

plat::TColor Paletted(int r, int g, int b) {
  return static_cast<plat::TColor>(static_cast<uint32_t>(plat::RGB(r, g, b)) | PaletteFlag());
}

// A reader on a fresh root positioned on the first token of `html`.
struct ReaderAt {
  TSectionList root{nullptr, nullptr};
  std::unique_ptr<TDocReader> reader;
  explicit ReaderAt(const std::string& html) {
    root.SetDefaults("Times New Roman", "Courier New", 10, 5, 1, true, false, plat::clWhite, plat::clBlue,
                     plat::clPurple, plat::clBlue, plat::clBlack, 12);
    reader = std::make_unique<TDocReader>(root, html);
    reader->Scanner.ReadChar();
    reader->NextToken();
  }
};

}  // namespace

// ---------------------------------------------------------------- text and font elements

TEST(InlineText, OneSectionWithARunPerFontChange) {
  Doc doc("a <b>b</b> c");
  const auto sections = doc.Sections();
  ASSERT_EQ(sections.size(), 1u);
  const TSection& s = *sections[0];
  EXPECT_EQ(reader_test::SectionText(s), "a b c ");
  ASSERT_EQ(s.Fonts.Count(), 3u);
  EXPECT_EQ(s.Fonts[0]->Pos, 0);
  EXPECT_EQ(s.Fonts[1]->Pos, 2);
  EXPECT_EQ(s.Fonts[2]->Pos, 3);
  EXPECT_FALSE(s.Fonts[0]->RunFont->Style.Bold);
  EXPECT_TRUE(s.Fonts[1]->RunFont->Style.Bold);
  EXPECT_FALSE(s.Fonts[2]->RunFont->Style.Bold);
}

// Each element's look from the default style sheet, and its end tag
// taking it away again.
TEST(InlineText, FontElements) {
  html::testing::FakeFonts fonts;
  struct Expect {
    bool bold = false, italic = false, underline = false, strike = false;
    const char* face = "Times New Roman";
    int points = 12;  // 0: not checked
    int script = 0;
  };
  const struct {
    const char* tag;
    Expect look;
  } cases[] = {
      {"b", {.bold = true}},
      {"strong", {.bold = true}},
      {"i", {.italic = true}},
      {"em", {.italic = true}},
      {"cite", {.italic = true}},
      {"var", {.italic = true}},
      {"u", {.underline = true}},
      {"s", {.strike = true}},
      {"strike", {.strike = true}},
      {"tt", {.face = "Courier New", .points = 0}},
      {"code", {.face = "Courier New", .points = 0}},
      {"kbd", {.face = "Courier New", .points = 0}},
      {"samp", {.face = "Courier New", .points = 0}},
      {"span", {}},
      {"label", {}},
      {"big", {.points = 15}},
      {"small", {.points = 9}},
      {"sub", {.points = 9, .script = 8}},
      {"sup", {.points = 9, .script = 9}},
  };
  for (const auto& c : cases) {
    const std::string tag = c.tag;
    Doc doc("<" + tag + ">x</" + tag + ">y");
    html::TFontObj* x = doc.RunOf(u'x');
    html::TFontObj* y = doc.RunOf(u'y');
    ASSERT_TRUE(x && y) << tag;
    EXPECT_EQ(x->RunFont->Style.Bold, c.look.bold) << tag;
    EXPECT_EQ(x->RunFont->Style.Italic, c.look.italic) << tag;
    EXPECT_EQ(x->RunFont->Style.Underline, c.look.underline) << tag;
    EXPECT_EQ(x->RunFont->Style.StrikeOut, c.look.strike) << tag;
    EXPECT_EQ(x->RunFont->Name, c.look.face) << tag;
    if (c.look.points) {
      EXPECT_EQ(x->RunFont->Size(), c.look.points) << tag;
    }
    EXPECT_EQ(x->Script, c.look.script) << tag;
    // After the end tag: the document's own look.
    EXPECT_EQ(y->RunFont->Style, plat::TFontStyles{}) << tag;
    EXPECT_EQ(y->RunFont->Name, "Times New Roman") << tag;
    EXPECT_EQ(y->RunFont->Size(), 12) << tag;
    EXPECT_EQ(y->Script, 0) << tag;
  }
}

// FONT sizes 1 to 7 are 8, 10, 12, 14, 18, 24 and 36 points at a 12 point
// document size; a signed size counts from the base size, 3 at first.
TEST(FontElement, Sizes) {
  const struct {
    const char* html;
    int points;
  } cases[] = {
      {"<font size=+2>x", 18},
      {"<font size=\"+2\">x", 18},
      {"<font size=9>x", 36},
      {"<font size=0>x", 8},
      {"<font size=-9>x", 8},
      {"<font size=3>x", 12},
      {"<font size=+0>x", 12},
      {"<font size=1>a</font>x", 12},
      {"<basefont size=5><font size=-1>x", 14},
      {"<basefont size=2><font size=+1>x", 12},
      {"<basefont size=7>x", 36},
      {"<basefont size=+1><font size=+1>x", 18},
      {"<font size=2><font size=6>a</font>x", 10},
  };
  for (const auto& c : cases) {
    Doc doc(c.html);
    ASSERT_TRUE(doc.FontOf(u'x')) << c.html;
    EXPECT_EQ(doc.FontOf(u'x')->Size(), c.points) << c.html;
  }
}

TEST(FontElement, ColourAndFace) {
  html::testing::FakeFonts fonts;
  const struct {
    const char* html;
    plat::TColor color;
    const char* face;
  } cases[] = {
      {"<font color=#ff0000>x", Paletted(255, 0, 0), "Times New Roman"},
      {"<font color=red>x", Paletted(255, 0, 0), "Times New Roman"},
      {"<font color=nocolour>x", plat::clBlack, "Times New Roman"},
      {"<font color=#ff0000>a</font>x", plat::clBlack, "Times New Roman"},
      {"<font face=\"NoSuch, Verdana\">x", plat::clBlack, "Verdana"},
      {"<font face=Arial>x", plat::clBlack, "Arial"},
      // No installed face: the document's default face, also inside TT.
      {"<font face=NoSuch>x", plat::clBlack, "Times New Roman"},
      {"<tt><font face=NoSuch>x", plat::clBlack, "Times New Roman"},
      // BASEFONT takes no face.
      {"<basefont face=Verdana>x", plat::clBlack, "Times New Roman"},
      {"<basefont color=#00ff00>x", Paletted(0, 255, 0), "Times New Roman"},
  };
  for (const auto& c : cases) {
    Doc doc(c.html);
    ASSERT_TRUE(doc.FontOf(u'x')) << c.html;
    EXPECT_EQ(doc.FontOf(u'x')->Color, c.color) << c.html;
    EXPECT_EQ(doc.FontOf(u'x')->Name, c.face) << c.html;
  }
}

TEST(FontElement, CharsetConvertsTheElementsText) {
  Doc doc("<font charset=windows-1251>\xC0</font>\xC0");
  const auto sections = doc.Sections();
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0]->SectionText.substr(0, 2), std::u16string(u"\x0410\x00C0"));
}

// ---------------------------------------------------------------- links

TEST(Links, ANewLinkEndsTheOpenOneWhereItBegins) {
  Doc doc("<a href=x>a<a href=y>b</a>c");
  ASSERT_EQ(doc.root.LinkRuns.size(), 2u);
  const TUrlTarget& first = doc.RunOf(u'a')->Link;
  const TUrlTarget& second = doc.RunOf(u'b')->Link;
  EXPECT_EQ(first.Url, "x");
  EXPECT_EQ(second.Url, "y");
  EXPECT_EQ(doc.RunOf(u'c')->Link.Url, "");
  EXPECT_NE(first.LinkNumber, second.LinkNumber);
  EXPECT_EQ(first.LastIndex(), second.FirstIndex());
  EXPECT_GT(second.LastIndex(), second.FirstIndex());
  // Link text has the link look; the text after it does not.
  EXPECT_TRUE(doc.FontOf(u'a')->Style.Underline);
  EXPECT_TRUE(doc.FontOf(u'b')->Style.Underline);
  EXPECT_FALSE(doc.FontOf(u'c')->Style.Underline);
  EXPECT_EQ(doc.FontOf(u'c')->Color, plat::clBlack);
}

TEST(Links, TargetTabIndexAndAnchorsWithoutAddress) {
  Doc doc("<a href=x target=frame tabindex=3>a</a><a>b</a>");
  const TUrlTarget& link = doc.RunOf(u'a')->Link;
  EXPECT_EQ(link.Target, "frame");
  EXPECT_EQ(link.TabIndex, 3);
  ASSERT_EQ(doc.root.TabOrderEntries.size(), 1u);
  EXPECT_EQ(doc.root.TabOrderEntries.begin()->first.TabIndex, 3);
  ASSERT_EQ(doc.root.LinkRuns.size(), 1u);
  EXPECT_EQ(doc.RunOf(u'b')->Link.Url, "");
}

TEST(Links, NamesRegisterTargetsAndKeepTheirSection) {
  Doc doc("<a name=\"#Top\"></a><page><a name=other>text</a>");
  EXPECT_NE(doc.root.IDNames.Find("TOP"), nullptr);
  EXPECT_EQ(doc.root.IDNames.Find("#Top"), nullptr);
  EXPECT_NE(doc.root.IDNames.Find("other"), nullptr);
  // The anchor's section is kept although it holds no character.
  EXPECT_EQ(doc.Structure(), "body[\"\" page \"text \"]");
}

TEST(Links, ALinkAfterABlockStartsItsSectionInsideTheLink) {
  Doc doc("<page><a href=x>t</a>");
  const auto sections = doc.Sections();
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0]->Fonts[0]->Link.Url, "x");
  ASSERT_EQ(doc.root.LinkRuns.size(), 1u);
  EXPECT_EQ(doc.root.LinkRuns[0], sections[0]->Fonts[0]);
}

// ---------------------------------------------------------------- images

TEST(Images, AnImageStandsInItsSection) {
  Doc doc("<img src=a.gif>x<page><img src=\"b c.gif\"><img>");
  const auto sections = doc.Sections();
  ASSERT_EQ(sections.size(), 2u);
  ASSERT_EQ(sections[0]->Images.Count(), 1u);
  EXPECT_EQ(sections[0]->Images[0]->CharPos, 0);
  auto* a = dynamic_cast<TImageObj*>(sections[0]->Images[0]);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Source, "a.gif");
  EXPECT_EQ(sections[0]->SectionText[1], u'x');
  // After a block the image starts a section of its own.
  ASSERT_EQ(sections[1]->Images.Count(), 2u);
  EXPECT_EQ(dynamic_cast<TImageObj*>(sections[1]->Images[0])->Source, "b c.gif");
  EXPECT_EQ(dynamic_cast<TImageObj*>(sections[1]->Images[1])->Source, "");
}

// ---------------------------------------------------------------- markup read, not shown

TEST(HiddenMarkup, ContentThatIsNotShown) {
  const struct {
    const char* html;
    const char* text;
  } cases[] = {
      {"<select name=s><option>a<option selected>b</select>after", "after "},
      {"<select><option>a</option><option value=2>b</option></select>x", "x "},
      {"<textarea>a<b>c\r\nd &amp; e</textarea>f", "f "},
      {"<textarea>a</textarea  >b", "b "},
      {"<textarea>never ended", ""},
      {"<map name=m><area href=a><area href=b></map>x", "x "},
      {"<map>text<area>more</map>z", "z "},
      {"a<script>document.write(\"<b>\")</script>b", "ab "},
      {"a</h1></object></textarea>b", "ab "},
      // Without an object handler the object's content is shown.
      {"<object data=x><param name=a value=b>alt</object>z", "altz "},
  };
  for (const auto& c : cases) {
    Doc doc(c.html);
    EXPECT_EQ(doc.Text(), c.text) << c.html;
    // Nothing inside changed the look of what follows.
    for (char16_t after : {u'z', u'f'}) {
      if (html::TFontObj* run = doc.RunOf(after)) {
        EXPECT_EQ(run->RunFont->Style, plat::TFontStyles{}) << c.html;
      }
    }
  }
  Doc script("a<script>document.write(\"<b>\")</script>b");
  EXPECT_FALSE(script.FontOf(u'b')->Style.Bold);
}

// The token that ends a SELECT's options is left for the caller; only
// </select> is taken.
TEST(HiddenMarkup, TheTokenEndingTheOptionsIsLeft) {
  const struct {
    const char* html;
    THtmlSymbol after;
  } cases[] = {
      {"<select><option>a<td>x", syTd},
      {"<select><option>a<p>x", syP},
      {"<select><option>a<input>x", syInput},
      {"<select><option>a</table>x", syTableEnd},
      {"<select><option>a</select>x", syText},
      {"<select><option>a", syEof},
  };
  for (const auto& c : cases) {
    ReaderAt at(c.html);
    ASSERT_EQ(at.reader->Sy(), sySelect);
    at.reader->ReadInline();
    EXPECT_EQ(at.reader->Sy(), c.after) << c.html;
    EXPECT_EQ(at.reader->PropStack.Count(), 1) << c.html;
  }
}

// A MAP ends at its end tag or at the third token that is neither AREA nor
// text, which is left for the caller.
TEST(HiddenMarkup, AMapEndsAtTheThirdForeignToken) {
  Doc doc("<map><b><i><u>x</map>y");
  for (char16_t c : {u'x', u'y'}) {
    const plat::TFont* f = doc.FontOf(c);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Style.Underline);
    EXPECT_FALSE(f->Style.Bold);
    EXPECT_FALSE(f->Style.Italic);
  }
  ReaderAt at("<map><area><b>t<i><area><u>x");
  at.reader->ReadInline();
  EXPECT_EQ(at.reader->Sy(), syU);
}

// ---------------------------------------------------------------- breaks

TEST(Breaks, NobrAndWbr) {
  Doc doc("<nobr>a b</nobr> c d<wbr>e");
  const auto sections = doc.Sections();
  ASSERT_EQ(sections.size(), 1u);
  const TSection& s = *sections[0];
  ASSERT_EQ(reader_test::SectionText(s), "a b c de ");
  EXPECT_EQ(s.BreakFlags[1], kBreakNo);   // inside NOBR
  EXPECT_EQ(s.BreakFlags[3], kBreakYes);  // after it
  EXPECT_EQ(s.BreakFlags[6], kBreakWbr);  // the d before WBR
  // A SELECT's options are read with NOBR off, and it is on again after.
  Doc select("<nobr><select><option>a</select>b c");
  ASSERT_EQ(select.Sections().size(), 1u);
  EXPECT_EQ(reader_test::SectionText(*select.Sections()[0]), "b c ");
  EXPECT_EQ(select.Sections()[0]->BreakFlags[1], kBreakNo);
}

// For readers that go on character by character (PRE), a link start and a
// map can stop without reading the token after them.
TEST(HiddenMarkup, LinkStartAndMapWithoutReadingOn) {
  ReaderAt link("<a href=x> text");
  link.reader->ReadLinkStart(false);
  EXPECT_EQ(link.reader->Sy(), syA);
  EXPECT_EQ(link.reader->Scanner.CurChar, ' ');
  EXPECT_TRUE(link.reader->LinkOpen);

  ReaderAt map("<map><area href=a></map> rest");
  map.reader->ReadMap(false);
  EXPECT_EQ(map.reader->Sy(), syMapEnd);
  EXPECT_EQ(map.reader->Scanner.CurChar, ' ');
}
