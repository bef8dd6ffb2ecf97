// Images and image maps in whole documents: the image objects IMG tags
// make (their attributes and their element's style), and MAP elements
// kept in the document, where images with USEMAP find them and the link
// under a point comes from their areas.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "images/image_map.h"
#include "layout/image_obj.h"
#include "platform/bitmap.h"
#include "support/url_target.h"
#include "tests/reader/reader_fixture.h"

using namespace html;
using reader_test::Doc;

namespace {

// The image at the first code 4 character of the document, with its section.
TImageObj* FirstImage(const Doc& doc, TSection** section = nullptr) {
  int pos = 0;
  TSection* s = doc.SectionWith(u'\x04', pos);
  if (!s) return nullptr;
  if (section) *section = s;
  return dynamic_cast<TImageObj*>(s->Images.FindAt(pos));
}

}  // namespace

TEST(ReadImages, AnImgTagGivesItsFields) {
  Doc doc(
      "ab<img src=\" pics/a.gif \" alt=\"Logo\" width=40 height=\"30%\" border=2 hspace=5 vspace=-6 align=left "
      "usemap=\"#nav\" ismap transp active title=\"T\" name=pic id=p1>c");
  TSection* s = nullptr;
  TImageObj* img = FirstImage(doc, &s);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->CharPos, 2);
  EXPECT_EQ(img->Document, &doc.root);
  EXPECT_EQ(img->Source, "pics/a.gif");
  EXPECT_EQ(img->AltText, "Logo");
  EXPECT_EQ(img->AltTextW, u"Logo");
  EXPECT_EQ(img->Title.str(), "T");
  EXPECT_EQ(img->SpecWidth, 40);
  EXPECT_FALSE(img->WidthIsPercent);
  EXPECT_EQ(img->SpecHeight, 30);
  EXPECT_TRUE(img->HeightIsPercent);
  EXPECT_EQ(img->BorderSize, 2);
  EXPECT_FALSE(img->NoBorder);
  EXPECT_EQ(img->HSpaceLeft, 5);
  EXPECT_EQ(img->HSpaceRight, 5);
  EXPECT_EQ(img->VSpaceTop, 6);
  EXPECT_EQ(img->VSpaceBottom, 6);
  EXPECT_EQ(img->ObjectAlign, AlignLeft);
  EXPECT_TRUE(img->UseMap);
  EXPECT_EQ(img->MapName, "NAV");
  EXPECT_TRUE(img->IsMap);
  EXPECT_EQ(img->Transparency, TransCorner);
  EXPECT_TRUE(img->HoverAnimate);
  EXPECT_EQ(doc.root.IDNames.Find("pic"), img);
  EXPECT_EQ(doc.root.IDNames.Find("p1"), img);
}

TEST(ReadImages, TheElementsStyleShapesTheImage) {
  struct Case {
    const char* html;
    AlignKind align;
    int hLeft, hRight, vTop, vBottom;
    int specWidth;
    bool widthPercent;
    int borderSize;
    bool noBorder;
  };
  const Case cases[] = {
      {"<img src=a.gif>", AlignBottom, 0, 0, 0, 0, -1, false, 0, false},
      // Floating: 3 pixels each side, then margin-left replaces the left one.
      {"<img src=a.gif style=\"float: right; margin-left: 7px; width: 50%\">", AlignRight, 7, 3, 0, 0, 50, true, 0,
       false},
      // A CSS border replaces BORDER; its widths become space.
      {"<img src=a.gif border=3 style=\"border: 2px solid\">", AlignBottom, 2, 2, 2, 2, -1, false, 0, true},
      {"<style>img.m { vertical-align: middle; width: 25px }</style><img class=m src=a.gif width=9>", AlignMiddle, 0,
       0, 0, 0, 25, false, 0, false},
      {"<pre>a<img src=b.gif align=right hspace=4>c</pre>", AlignRight, 4, 4, 0, 0, -1, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    Doc doc(c.html);
    TImageObj* img = FirstImage(doc);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->ObjectAlign, c.align);
    EXPECT_EQ(img->HSpaceLeft, c.hLeft);
    EXPECT_EQ(img->HSpaceRight, c.hRight);
    EXPECT_EQ(img->VSpaceTop, c.vTop);
    EXPECT_EQ(img->VSpaceBottom, c.vBottom);
    EXPECT_EQ(img->SpecWidth, c.specWidth);
    EXPECT_EQ(img->WidthIsPercent, c.widthPercent);
    EXPECT_EQ(img->BorderSize, c.borderSize);
    EXPECT_EQ(img->NoBorder, c.noBorder);
  }
}

// Maps closed by </map> are kept under their upper-cased NAME; any other
// end drops them.
TEST(ReadImages, MapsAreKeptOnlyWhenClosed) {
  struct Case {
    const char* html;
    const char* name;  // the map kept, or none
    size_t areas;
    const char* text;
  };
  const Case cases[] = {
      {"<map name=\"Nav\"><area coords=\"0,0,9,9\" href=a><area shape=circle coords=\"30,5,5\" href=c></map>x", "NAV",
       2, "x "},
      {"<map name=\"#Top\">text<area coords=\"0,0,1,1\" href=a>more</map>x", "#TOP", 1, "x "},
      {"<map name=m><area coords=\"1,2\" href=short></map>x", "M", 0, "x "},  // too few numbers
      {"<map><area coords=\"0,0,1,1\" href=a></map>x", "", 1, "x "},
      {"<pre>a<map name=p><area coords=\"0,0,1,1\" href=a></map>b</pre>", "P", 1, "ab "},
      // Never closed: the end of the document.
      {"x<map name=open><area coords=\"0,0,1,1\" href=a><area coords=\"0,0,5,5\" href=b>", nullptr, 0, "x "},
      {"<pre>a<map name=open><area coords=\"0,0,1,1\" href=a>", nullptr, 0, "a "},
      // Three tokens that are neither AREA nor text end it.
      {"<map name=bad><area coords=\"0,0,1,1\" href=a><b><i><u>x</map>y", nullptr, 0, "xy "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    Doc doc(c.html);
    EXPECT_EQ(doc.Text(), c.text);
    if (!c.name) {
      EXPECT_TRUE(doc.root.MiscOwned.empty());
      continue;
    }
    ASSERT_EQ(doc.root.MiscOwned.size(), 1u);
    EXPECT_EQ(doc.root.MiscOwned[0]->MapName, c.name);
    EXPECT_EQ(doc.root.MiscOwned[0]->Areas().size(), c.areas);
  }
}

// An image whose USEMAP names a map of the document answers the links of
// the map's areas in the section's link hit test; the link around the
// image plays no part there.
TEST(ReadImages, AMapAnswersTheLinkUnderThePoint) {
  Doc doc(
      "<map name=nav><area shape=rect coords=\"0,0,9,9\" href=\"a.html\" title=\"A\" target=top>"
      "<area shape=circle coords=\"30,5,5\" href=\"c.html\"></map>"
      "<map name=nav><area coords=\"0,0,99,99\" href=\"later.html\"></map>"
      "<a href=\"x.html\"><img src=m.gif usemap=\"#nav\" alt=\"menu\"></a>");
  ASSERT_EQ(doc.root.MiscOwned.size(), 2u);
  TSection* s = nullptr;
  TImageObj* img = FirstImage(doc, &s);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->FindMap(), doc.root.MiscOwned[0].get());
  // Where a paint would have put it: a 40 x 20 picture at (100, 300).
  img->OuterWidth = 40;
  img->OuterHeight = 20;
  img->DrawX = 100;
  img->DrawY = 300;
  plat::TBitmap bitmap(10, 10);
  struct Case {
    int relX, relY;
    int flags;
    const char* url;
    const char* target;
    const char* title;
  };
  const Case cases[] = {
      {9, 9, kHitLink | kHitTitle, "a.html", "top", "A"},
      {30, 10, kHitLink | kHitTitle, "c.html", "", "menu"},  // an area without a title keeps the image's
      {20, 15, kHitTitle, nullptr, nullptr, "menu"},         // no area: no link, not even the image's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.relX << "," << c.relY);
    std::string title;
    TFormControlObj* control = nullptr;
    std::unique_ptr<TUrlTarget> url;
    const int flags = s->LinkAt(bitmap.Canvas(), 100 + c.relX, title, control, url, 300 + c.relY);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(title, c.title);
    if (!c.url) {
      EXPECT_FALSE(url);
      continue;
    }
    ASSERT_TRUE(url);
    EXPECT_EQ(url->Url, c.url);
    EXPECT_EQ(url->Target, c.target);
  }
}
