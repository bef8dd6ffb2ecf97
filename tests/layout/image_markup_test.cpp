// Image objects as the markup makes them: the fields an IMG tag's
// attributes give, what the element's style changes, the client-side map
// an image names, and a section's list of images and panels (lookups by
// position, hit tests, copies).
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "images/image_map.h"
#include "layout/image_obj.h"
#include "support/url_target.h"
#include "tests/layout/text_fixture.h"

namespace html {
namespace {

// One attribute as a test writes it. Text and Number are set apart from each other, so a case can
// pair any text with any number, such as "x" with INT_MIN. Symbol defaults to syUnknownAttr and
// CodePage to 0.
struct AttrSpec {
  THtmlSymbol Symbol = syUnknownAttr;
  std::string Text{};
  int32_t Number = 0;  // the number the scanner reads from the value
  int32_t CodePage = 0;
};

// Keeps the order of the specs, and the tests rely on it: a later attribute of the same kind can
// override an earlier one, as with ALIGN top followed by an unknown ALIGN. Each attribute is moved
// into the list, which then owns it. An empty spec list gives an empty attribute list.
TAttributeList Attributes(const std::vector<AttrSpec>& specs) {
  TAttributeList list;
  for (const AttrSpec& s : specs) {
    auto a = std::make_unique<TAttribute>();
    a->AttrSymbol = s.Symbol;
    a->StrValue = s.Text;
    a->NumValue = s.Number;
    a->CodePage = s.CodePage;
    list.Add(std::move(a));
  }
  return list;
}

// The fields an IMG's attributes decide; the defaults are those of a tag
// without attributes.
struct Expected {
  AlignKind Align = AlignBottom;
  // -1 means no size was given. 0 is a real size, so a case that expects no WIDTH leaves SpecWidth
  // at -1 and not at 0.
  int32_t SpecWidth = -1, SpecHeight = -1;
  bool WidthIsPercent = false, HeightIsPercent = false;
  int32_t HSpaceLeft = 0, HSpaceRight = 0, VSpaceTop = 0, VSpaceBottom = 0;
  int32_t BorderSize = 0;
  bool NoBorder = false;
  std::string Source{}, AltText{}, Title{};
  std::u16string AltTextW{};
  bool UseMap = false;
  std::string MapName{};
  bool IsMap = false, HoverAnimate = false;
  TransparencyKind Transparency = TransNone;
};

// Every field an IMG can set is compared on each case, so a case also checks that the fields it
// does not name kept their defaults. Title is compared through str().
void ExpectFields(const TImageObj& img, const Expected& e) {
  EXPECT_EQ(img.ObjectAlign, e.Align);
  EXPECT_EQ(img.SpecWidth, e.SpecWidth);
  EXPECT_EQ(img.SpecHeight, e.SpecHeight);
  EXPECT_EQ(img.WidthIsPercent, e.WidthIsPercent);
  EXPECT_EQ(img.HeightIsPercent, e.HeightIsPercent);
  EXPECT_EQ(img.HSpaceLeft, e.HSpaceLeft);
  EXPECT_EQ(img.HSpaceRight, e.HSpaceRight);
  EXPECT_EQ(img.VSpaceTop, e.VSpaceTop);
  EXPECT_EQ(img.VSpaceBottom, e.VSpaceBottom);
  EXPECT_EQ(img.BorderSize, e.BorderSize);
  EXPECT_EQ(img.NoBorder, e.NoBorder);
  EXPECT_EQ(img.Source, e.Source);
  EXPECT_EQ(img.AltText, e.AltText);
  EXPECT_EQ(img.Title.str(), e.Title);
  EXPECT_EQ(img.AltTextW, e.AltTextW);
  EXPECT_EQ(img.UseMap, e.UseMap);
  EXPECT_EQ(img.MapName, e.MapName);
  EXPECT_EQ(img.IsMap, e.IsMap);
  EXPECT_EQ(img.HoverAnimate, e.HoverAnimate);
  EXPECT_EQ(img.Transparency, e.Transparency);
}

class ImageMarkup : public testing::TextFixture {
 protected:
  // Builds the image from the attributes at the given character position in the fixture's root.
  // The constructor reads the attributes, so every field is settled before the image is returned.
  std::unique_ptr<TImageObj> Image(const std::vector<AttrSpec>& specs, int charPos = 0) {
    return std::make_unique<TImageObj>(&root, Attributes(specs), charPos);
  }
  // A map in the document with one rectangular area per entry.
  TMapItem& AddMap(const std::string& name, const std::vector<std::vector<AttrSpec>>& areas) {
    // The root owns the map. Maps are stored in the order AddMap is called, so a lookup that takes
    // the first match sees them in that order. Each inner spec list becomes one area, added in
    // turn.
    auto map = std::make_unique<TMapItem>();
    map->MapName = name;
    for (const auto& area : areas) map->AddArea(Attributes(area));
    root.MiscOwned.push_back(std::move(map));
    return *root.MiscOwned.back();
  }
};

TEST_F(ImageMarkup, AttributesGiveTheFields) {
  struct Case {
    const char* name;
    std::vector<AttrSpec> attrs;
    Expected want;
  };
  // Rules these cases pin down. BORDER is held to at most 10. BORDER 0 sets NoBorder, but a
  // negative BORDER only gives a size of 0. A negative HSPACE or VSPACE becomes 40, even INT_MIN,
  // so taking the magnitude does not overflow. A percentage outside 0 to 100 is dropped, and a
  // pixel size is held to 10,000,000. ALIGN left or right gives 3 pixels each side unless an
  // HSPACE comes before or after it. USEMAP is trimmed, loses one leading # unless the # stands
  // alone, and is upper-cased.
  const Case cases[] = {
      {"no attributes", {}, {}},
      {"SRC without its outer blanks", {{sySrc, "  pics/a b.gif \t"}}, {.Source = "pics/a b.gif"}},
      {"ALT without trailing line ends is the title too",
       {{syAlt, " Logo\r\n\r\n"}},
       {.AltText = " Logo", .Title = " Logo", .AltTextW = u" Logo"}},
      {"ALT keeps line ends inside", {{syAlt, "a\r\nb"}}, {.AltText = "a\r\nb", .Title = "a\r\nb", .AltTextW = u"a\r\nb"}},
      {"TITLE after ALT wins", {{syAlt, "x"}, {syTitle, "t"}}, {.AltText = "x", .Title = "t", .AltTextW = u"x"}},
      {"TITLE before ALT wins too", {{syTitle, "t"}, {syAlt, "x"}}, {.AltText = "x", .Title = "t", .AltTextW = u"x"}},
      {"ALT in its code page", {{syAlt, "\xC0\xC1", 0, 1251}},
       {.AltText = "\xC0\xC1", .Title = "\xC0\xC1", .AltTextW = u"\u0410\u0411"}},
      {"ALT in UTF-8", {{syAlt, "caf\xC3\xA9", 0, 65001}},
       {.AltText = "caf\xC3\xA9", .Title = "caf\xC3\xA9", .AltTextW = u"caf\u00e9"}},
      {"ALIGN top", {{syAlign, "top"}}, {.Align = AlignTop}},
      {"ALIGN middle", {{syAlign, "Middle"}}, {.Align = AlignMiddle}},
      {"ALIGN absmiddle", {{syAlign, "ABSMIDDLE"}}, {.Align = AlignMiddle}},
      {"ALIGN left floats with 3 pixels each side", {{syAlign, "left"}},
       {.Align = AlignLeft, .HSpaceLeft = 3, .HSpaceRight = 3}},
      {"ALIGN right floats with 3 pixels each side", {{syAlign, "RIGHT"}},
       {.Align = AlignRight, .HSpaceLeft = 3, .HSpaceRight = 3}},
      {"ALIGN left with HSPACE 0 has none", {{syAlign, "left"}, {syHSpace, "0", 0}}, {.Align = AlignLeft}},
      {"HSPACE before ALIGN left counts too", {{syHSpace, "7", 7}, {syAlign, "left"}},
       {.Align = AlignLeft, .HSpaceLeft = 7, .HSpaceRight = 7}},
      {"an unknown ALIGN keeps the one before", {{syAlign, "top"}, {syAlign, "center"}}, {.Align = AlignTop}},
      {"ALIGN bottom is no word of its own", {{syAlign, "left"}, {syAlign, "bottom"}},
       {.Align = AlignLeft, .HSpaceLeft = 3, .HSpaceRight = 3}},
      {"BORDER 25 is 10", {{syBorder, "25", 25}}, {.BorderSize = 10}},
      {"BORDER 3", {{syBorder, "3", 3}}, {.BorderSize = 3}},
      {"BORDER 0 forbids a border", {{syBorder, "0", 0}}, {.BorderSize = 0, .NoBorder = true}},
      {"BORDER -4 is 0 but no ban", {{syBorder, "-4", -4}}, {.BorderSize = 0, .NoBorder = false}},
      {"WIDTH and HEIGHT in pixels", {{syWidth, "120", 120}, {syHeight, "60", 60}},
       {.SpecWidth = 120, .SpecHeight = 60}},
      {"WIDTH 50%", {{syWidth, "50%", 50}}, {.SpecWidth = 50, .WidthIsPercent = true}},
      {"WIDTH 150% is ignored", {{syWidth, "150%", 150}}, {}},
      {"WIDTH -10% is ignored", {{syWidth, "-10%", -10}}, {}},
      {"HEIGHT 100%", {{syHeight, "100%", 100}}, {.SpecHeight = 100, .HeightIsPercent = true}},
      {"HEIGHT 0%", {{syHeight, "0%", 0}}, {.SpecHeight = 0, .HeightIsPercent = true}},
      {"WIDTH 0 is a size", {{syWidth, "0", 0}}, {.SpecWidth = 0}},
      {"a negative WIDTH is not given", {{syWidth, "-5", -5}}, {}},
      {"a negative HEIGHT is not given", {{syHeight, "-1", -1}, {syWidth, "8", 8}}, {.SpecWidth = 8}},
      {"a huge WIDTH is held to ten million", {{syWidth, "2000000000", 2000000000}}, {.SpecWidth = 10000000}},
      {"a pixel WIDTH after a percentage", {{syWidth, "50%", 50}, {syWidth, "30", 30}}, {.SpecWidth = 30}},
      {"HSPACE -60 is 40 each side", {{syHSpace, "-60", -60}}, {.HSpaceLeft = 40, .HSpaceRight = 40}},
      {"HSPACE of the lowest integer is 40", {{syHSpace, "x", INT_MIN}}, {.HSpaceLeft = 40, .HSpaceRight = 40}},
      {"HSPACE 12", {{syHSpace, "12", 12}}, {.HSpaceLeft = 12, .HSpaceRight = 12}},
      {"VSPACE -60 is 40 above and below", {{syVSpace, "-60", -60}}, {.VSpaceTop = 40, .VSpaceBottom = 40}},
      {"VSPACE 5", {{syVSpace, "5", 5}}, {.VSpaceTop = 5, .VSpaceBottom = 5}},
      {"USEMAP #nav names NAV", {{syUseMap, "#nav"}}, {.UseMap = true, .MapName = "NAV"}},
      {"USEMAP # keeps the #", {{syUseMap, "#"}}, {.UseMap = true, .MapName = "#"}},
      {"USEMAP trimmed before its #", {{syUseMap, "  #Nav2 "}}, {.UseMap = true, .MapName = "NAV2"}},
      {"USEMAP without #", {{syUseMap, "menu"}}, {.UseMap = true, .MapName = "MENU"}},
      {"USEMAP ## loses one", {{syUseMap, "##a"}}, {.UseMap = true, .MapName = "#A"}},
      {"ISMAP", {{syIsMap, ""}}, {.IsMap = true}},
      {"TRANSP", {{syTransp, ""}}, {.Transparency = TransCorner}},
      {"ACTIVE", {{syActive, ""}}, {.HoverAnimate = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case is built at character position 5, so the two checks below show that the position
    // and the owning document come from the constructor, whatever the attributes are.
    auto img = Image(c.attrs, 5);
    EXPECT_EQ(img->CharPos, 5);
    EXPECT_EQ(img->Document, &root);
    ExpectFields(*img, c.want);
  }
}

// Both NAME and ID register the image in the root's targets, and lookups ignore case ("Pic1" is
// found as "PIC1"). The count is 0 after the one Remove, so Remove takes out both entries. Empty
// NAME and ID values then add nothing.
TEST_F(ImageMarkup, NameAndIdAreTargetsInTheDocument) {
  auto img = Image({{syName, "logo"}, {syId, "Pic1"}});
  EXPECT_EQ(root.IDNames.Find("logo"), img.get());
  EXPECT_EQ(root.IDNames.Find("PIC1"), img.get());  // names are found without regard to case
  root.IDNames.Remove(img.get());
  auto unnamed = Image({{syName, ""}, {syId, ""}});
  EXPECT_EQ(root.IDNames.Count(), 0u);
}

// Style rules given to an image made from attributes.
TEST_F(ImageMarkup, StyleChangesAlignmentSpacesSizesAndBorder) {
  using Decls = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* name;
    std::vector<AttrSpec> attrs;
    Decls decls;
    std::string elementTitle;
    Expected want;
  };
  // Rules from these cases. float overrides vertical-align, and float none leaves the ALIGN as it
  // was. An unknown vertical-align changes nothing. A margin replaces only the space on its own
  // side. Any border style, even none, sets BorderSize to 0 and NoBorder. A styled border's width
  // is added to that side's space: left 4px + HSPACE 2 = 6, top thin = 2, bottom with no width =
  // medium = 4. Style widths over 100% are kept, while auto or a negative value clears the size.
  const Case cases[] = {
      {"nothing styled", {}, {}, "", {}},
      {"vertical-align middle", {}, {{"vertical-align", "middle"}}, "", {.Align = AlignMiddle}},
      {"vertical-align text-top", {{syAlign, "middle"}}, {{"vertical-align", "text-top"}}, "", {.Align = AlignTop}},
      {"vertical-align sub", {}, {{"vertical-align", "sub"}}, "", {.Align = AlignSub}},
      {"an unknown vertical-align leaves ALIGN", {{syAlign, "top"}}, {{"vertical-align", "50%"}}, "",
       {.Align = AlignTop}},
      {"float left gives 3 pixels", {}, {{"float", "left"}}, "",
       {.Align = AlignLeft, .HSpaceLeft = 3, .HSpaceRight = 3}},
      {"float right keeps HSPACE", {{syHSpace, "7", 7}}, {{"float", "right"}}, "",
       {.Align = AlignRight, .HSpaceLeft = 7, .HSpaceRight = 7}},
      {"float none keeps ALIGN left", {{syAlign, "left"}}, {{"float", "none"}}, "",
       {.Align = AlignLeft, .HSpaceLeft = 3, .HSpaceRight = 3}},
      {"float wins over vertical-align", {}, {{"vertical-align", "top"}, {"float", "left"}}, "",
       {.Align = AlignLeft, .HSpaceLeft = 3, .HSpaceRight = 3}},
      {"the element's title when the image has none", {}, {}, "from element", {.Title = "from element"}},
      {"ALT keeps its title", {{syAlt, "alt"}}, {}, "from element",
       {.AltText = "alt", .Title = "alt", .AltTextW = u"alt"}},
      {"margins replace the spaces they name", {{syHSpace, "10", 10}, {syVSpace, "6", 6}},
       {{"margin-left", "5px"}, {"margin-top", "2px"}}, "",
       {.HSpaceLeft = 5, .HSpaceRight = 10, .VSpaceTop = 2, .VSpaceBottom = 6}},
      {"all four margins", {}, {{"margin-left", "1px"}, {"margin-right", "2px"}, {"margin-top", "3px"},
                                 {"margin-bottom", "4px"}}, "",
       {.HSpaceLeft = 1, .HSpaceRight = 2, .VSpaceTop = 3, .VSpaceBottom = 4}},
      {"a margin in per cent of 200", {}, {{"margin-right", "10%"}}, "", {.HSpaceRight = 20}},
      {"a border style adds its widths to the spaces and replaces BORDER",
       {{syBorder, "5", 5}, {syHSpace, "2", 2}},
       {{"border-left-style", "solid"},
        {"border-left-width", "4px"},
        {"border-top-style", "solid"},
        {"border-top-width", "thin"},
        {"border-bottom-style", "solid"}},  // no width given: medium; the right side has no style
       "",
       {.HSpaceLeft = 6, .HSpaceRight = 2, .VSpaceTop = 2, .VSpaceBottom = 4, .BorderSize = 0, .NoBorder = true}},
      {"border-style none adds nothing but still replaces BORDER", {{syBorder, "5", 5}},
       {{"border-style", "none"}, {"border-left-width", "4px"}}, "",
       {.BorderSize = 0, .NoBorder = true}},
      {"width in pixels", {{syWidth, "50%", 50}}, {{"width", "80px"}}, "", {.SpecWidth = 80}},
      {"width in per cent", {{syWidth, "30", 30}}, {{"width", "25%"}}, "", {.SpecWidth = 25, .WidthIsPercent = true}},
      {"width auto is not given", {{syWidth, "30", 30}}, {{"width", "auto"}}, "", {}},
      {"height in pixels and per cent", {}, {{"height", "40px"}, {"width", "120%"}}, "",
       {.SpecWidth = 120, .SpecHeight = 40, .WidthIsPercent = true}},
      {"height in per cent", {{syHeight, "9", 9}}, {{"height", "50%"}}, "",
       {.SpecHeight = 50, .HeightIsPercent = true}},
      {"a negative width is not given", {{syWidth, "30", 30}}, {{"width", "-10px"}}, "", {}},
      {"a negative percentage is not given", {{syHeight, "30", 30}}, {{"height", "-20%"}}, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opens an img element whose properties receive the case's declarations. The entry is deleted
    // from the top of the stack at the end of each pass, so one case's declarations never carry
    // into the next.
    TProperties& p = Open("img");
    for (const auto& [name, value] : c.decls) p.StoreDeclarationByName(name, value);
    // The element's title is set after the declarations. It reaches the image only when the image
    // has no title of its own: an ALT keeps its text as the title.
    p.Title = c.elementTitle;
    auto img = Image(c.attrs);
    // The image is built from its attributes first and the style is applied after, so each
    // expected value shows what the style kept or replaced from the attributes.
    img->ApplyProperties(p);
    ExpectFields(*img, c.want);
    stack.DeleteAt(stack.TopIndex());
  }
}

TEST_F(ImageMarkup, MapsAreFoundByTheirExactName) {
  // The lower-case "nav" is never found, because USEMAP names are upper-cased and then compared
  // exactly. Of the two "NAV" maps, the one added first answers. " MENU", with its blank, does not
  // match "MENU".
  AddMap("nav", {});
  TMapItem& upper = AddMap("NAV", {});
  TMapItem& second = AddMap("NAV", {});
  AddMap(" MENU", {});
  struct Case {
    const char* name;
    std::vector<AttrSpec> attrs;
    const TMapItem* want;
  };
  const Case cases[] = {
      {"#nav finds the first NAV", {{syUseMap, "#nav"}}, &upper},
      {"nav without # too", {{syUseMap, "Nav"}}, &upper},
      {"a name with a blank is another name", {{syUseMap, "#menu"}}, nullptr},
      {"an absent name", {{syUseMap, "#other"}}, nullptr},
      {"no USEMAP", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // FindMap returns null for an absent name or for no USEMAP at all, and does not fall back to a
    // map of a similar name.
    EXPECT_EQ(Image(c.attrs)->FindMap(), c.want);
  }
  (void)second;
}

TEST_F(ImageMarkup, AreaLinkAtAsksTheMap) {
  // Two areas. The first covers 0..9 in both directions, with a link, a title and a target. The
  // second, at x 20..29, has NOHREF.
  AddMap("NAV", {{{syShape, "rect"}, {syCoords, "0,0,9,9"}, {syHref, "a.html"}, {syTitle, "A"}, {syTarget, "_top"}},
                 {{syShape, "rect"}, {syCoords, "20,0,29,9"}, {syNoHref, ""}}});
  auto img = Image({{syUseMap, "#nav"}});
  TUrlTarget link;
  std::string title;
  // (9, 9) is the corner of the first area and still a hit, so the rectangle includes its far
  // corner.
  ASSERT_TRUE(img->AreaLinkAt(9, 9, link, title));
  EXPECT_EQ(link.Url, "a.html");
  EXPECT_EQ(link.Target, "_top");
  EXPECT_EQ(title, "A");
  TUrlTarget untouched;
  std::string noTitle;
  // A miss returns false and leaves the link and title outputs as they were passed in; the checks
  // below rely on that.
  EXPECT_FALSE(img->AreaLinkAt(10, 10, untouched, noTitle));   // outside every area
  EXPECT_FALSE(img->AreaLinkAt(25, 5, untouched, noTitle));    // an area without a link
  EXPECT_TRUE(untouched.Url.empty());
  EXPECT_TRUE(noTitle.empty());
  // An image whose USEMAP names no map finds no link anywhere.
  EXPECT_FALSE(Image({{syUseMap, "#none"}})->AreaLinkAt(5, 5, untouched, noTitle));
}

// ---------------------------------------------------------------- the list

// A panel stand-in: an object that is no image.
class TBox : public TFloatingObj {};

// The list holds images and other floating objects side by side. Add takes ownership and returns
// the object it added, so the static casts here only restore the type the test itself created.
class ImageList : public ImageMarkup {
 protected:
  TImageObj& AddImage(int charPos, const std::vector<AttrSpec>& specs = {}) {
    return static_cast<TImageObj&>(*list.Add(Image(specs, charPos)));
  }
  TBox& AddBox(int charPos) {
    auto box = std::make_unique<TBox>();
    box->CharPos = charPos;
    return static_cast<TBox&>(*list.Add(std::move(box)));
  }
  TImageObjList list;
};

TEST_F(ImageList, LookupsByPosition) {
  // An image at position 2 with VSPACE 3 and HSPACE 4, and a box at 7 whose spaces are set by hand
  // to differ side by side.
  TImageObj& a = AddImage(2, {{syVSpace, "3", 3}, {syHSpace, "4", 4}});
  a.OuterWidth = 50;
  a.OuterHeight = 20;
  TBox& b = AddBox(7);
  b.OuterWidth = 30;
  b.OuterHeight = 10;
  b.ObjectAlign = AlignRight;
  b.HSpaceLeft = 1;
  b.HSpaceRight = 2;
  b.VSpaceTop = 5;

  EXPECT_EQ(list.FindAt(2), &a);
  EXPECT_EQ(list.FindAt(7), &b);
  EXPECT_EQ(list.FindAt(3), nullptr);

  AlignKind align = AlignNone;
  TFloatingObj* obj = nullptr;
  // The height at a position is OuterHeight plus the top and bottom spaces: 20 + 3 + 3 = 26 for
  // the image, and 10 + 5 + 0 = 15 for the box. The object's alignment and the object itself come
  // back as well. Where nothing stands, the result is -1 with a null object.
  EXPECT_EQ(list.HeightAt(2, align, obj), 20 + 3 + 3);
  EXPECT_EQ(align, AlignBottom);
  EXPECT_EQ(obj, &a);
  EXPECT_EQ(list.HeightAt(7, align, obj), 10 + 5);
  EXPECT_EQ(align, AlignRight);
  EXPECT_EQ(list.HeightAt(4, align, obj), -1);
  EXPECT_EQ(obj, nullptr);

  int left = 0, right = 0;
  // The width is OuterWidth alone. The side spaces come back separately through left and right.
  EXPECT_EQ(list.WidthAt(2, align, obj, left, right), 50);
  EXPECT_EQ(obj, &a);
  EXPECT_EQ(align, AlignBottom);
  EXPECT_EQ(left, 4);
  EXPECT_EQ(right, 4);
  EXPECT_EQ(list.WidthAt(7, align, obj, left, right), 30);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 2);
  EXPECT_EQ(list.WidthAt(8, align, obj, left, right), -1);
  EXPECT_EQ(obj, nullptr);

  // DistanceToNext counts from the position to the next object at or after it: from 0 to the image
  // at 2 is 2, and from 3 to the box at 7 is 4. Past the last object, and in an empty list, it
  // gives 99999999.
  EXPECT_EQ(list.DistanceToNext(0), 2);
  EXPECT_EQ(list.DistanceToNext(2), 0);
  EXPECT_EQ(list.DistanceToNext(3), 4);
  EXPECT_EQ(list.DistanceToNext(7), 0);
  EXPECT_EQ(list.DistanceToNext(8), 99999999);
  EXPECT_EQ(TImageObjList().DistanceToNext(0), 99999999);

  // Deleting a character moves back only the objects after it. In the trace, deleting at 2 leaves
  // the image at 2 and moves the box from 7 to 6. Deleting at 0 then moves both back, to 1 and 5.
  // Deleting at 5 leaves the box at 5.
  list.DeleteCharAt(2);  // the object at the deleted position stays
  EXPECT_EQ(a.CharPos, 2);
  EXPECT_EQ(b.CharPos, 6);
  list.DeleteCharAt(0);
  EXPECT_EQ(a.CharPos, 1);
  EXPECT_EQ(b.CharPos, 5);
  list.DeleteCharAt(5);
  EXPECT_EQ(b.CharPos, 5);
}

TEST_F(ImageList, HitTestsTakeThePictureAreaOfImagesOnly) {
  // A box painted over the same spot comes first but is no image.
  TBox& box = AddBox(0);
  // The box covers (100, 200) to (600, 700), around every point tried here. No case finds it, so
  // neither lookup returns an object that is no image.
  box.DrawX = 100;
  box.DrawY = 200;
  box.OuterWidth = 500;
  box.OuterHeight = 500;
  // A 50 x 30 picture with a 2-pixel border: the corner inside the border
  // at (100, 200).
  TImageObj& img = AddImage(1, {{syBorder, "2", 2}, {syIsMap, ""}});
  // 54 x 34 outer with a 2-pixel border leaves a 50 x 30 picture. DrawX and DrawY mark its
  // top-left corner, so the picture covers x 100..149 and y 200..229.
  img.OuterWidth = 54;
  img.OuterHeight = 34;
  img.DrawX = 100;
  img.DrawY = 200;
  TImageObj& later = AddImage(3);
  later.OuterWidth = 10;
  later.OuterHeight = 10;
  // Starts at x 149, so on column 149 both images cover the point. The image added first is found
  // there: (149, 229) is on img.
  later.DrawX = 149;
  later.DrawY = 200;
  struct Case {
    int x, y;
    const TImageObj* want;
    int relX, relY;
  };
  // (150, 200) is past img's picture and lands on later, at 150 - 149 = 1. (160, 200) is past
  // later's 10 pixels. INT_MIN shows that far-off points are rejected without overflow.
  const Case cases[] = {
      {100, 200, &img, 0, 0},    {149, 229, &img, 49, 29},  {150, 200, &later, 1, 0},
      {100, 230, nullptr, 0, 0}, {99, 200, nullptr, 0, 0},  {100, 199, nullptr, 0, 0},
      {160, 200, nullptr, 0, 0}, {INT_MIN, INT_MIN, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    TImageObj* obj = nullptr;
    const TMapItem* map = nullptr;
    bool inMap = true, isMap = false;
    int charPos = -1, relX = -1, relY = -1;
    // This call, and ObjectAtPoint below, take the y offset before the x offset, hence relY before
    // relX and oy before ox.
    const bool hit = list.ImageAtPoint(c.x, c.y, obj, map, inMap, isMap, charPos, relY, relX);
    EXPECT_EQ(hit, c.want != nullptr);
    TFloatingObj* any = nullptr;
    int ox = -1, oy = -1;
    EXPECT_EQ(list.ObjectAtPoint(c.x, c.y, oy, ox, any), c.want != nullptr);
    // On a miss only the result is checked; the outputs are not looked at.
    if (!c.want) continue;
    EXPECT_EQ(obj, c.want);
    EXPECT_EQ(any, c.want);
    EXPECT_EQ(relX, c.relX);
    EXPECT_EQ(relY, c.relY);
    EXPECT_EQ(ox, c.relX);
    EXPECT_EQ(oy, c.relY);
    EXPECT_EQ(charPos, c.want->CharPos);
    // isMap is set only for the image with ISMAP. Without USEMAP, inMap is false and no map is
    // given even though inMap started true.
    EXPECT_EQ(isMap, c.want == &img);
    EXPECT_FALSE(inMap);
    EXPECT_EQ(map, nullptr);
  }
}

TEST_F(ImageList, AHitOnAnImageWithAMapAnswersTheMap) {
  TMapItem& nav = AddMap("NAV", {});
  // Neither image sets DrawY, and img does not set DrawX, so both are hit at y 4, img at x 3 and
  // lost (moved to x 20) at x 23.
  TImageObj& img = AddImage(4, {{syUseMap, "#nav"}});
  img.OuterWidth = img.OuterHeight = 10;
  TImageObj& lost = AddImage(5, {{syUseMap, "#gone"}});
  lost.OuterWidth = lost.OuterHeight = 10;
  lost.DrawX = 20;
  TImageObj* obj = nullptr;
  const TMapItem* map = nullptr;
  bool inMap = false, isMap = true;
  int charPos = 0, relX = 0, relY = 0;
  // On an image whose USEMAP finds a map, the hit reports that map with inMap true. isMap is false
  // because there is no ISMAP, even though it started true.
  ASSERT_TRUE(list.ImageAtPoint(3, 4, obj, map, inMap, isMap, charPos, relY, relX));
  EXPECT_EQ(obj, &img);
  EXPECT_TRUE(inMap);
  EXPECT_EQ(map, &nav);
  EXPECT_FALSE(isMap);
  EXPECT_EQ(charPos, 4);
  map = nullptr;
  // When the USEMAP names no map, inMap is false and map stays null.
  ASSERT_TRUE(list.ImageAtPoint(23, 4, obj, map, inMap, isMap, charPos, relY, relX));
  EXPECT_EQ(obj, &lost);
  EXPECT_FALSE(inMap);
  EXPECT_EQ(map, nullptr);
  EXPECT_EQ(charPos, 5);
}

TEST_F(ImageList, ACloneCopiesEveryImageForTheCopysRoot) {
  TImageObj& a = AddImage(1, {{syAlt, "first"}, {syHSpace, "4", 4}});
  a.OuterWidth = 40;
  // The box is no image and is left out of the copy, so the copy has two entries where the list
  // has three.
  AddBox(2);  // cannot be copied: left out
  AddImage(6, {{syAlt, "second"}});
  TSectionList copyRoot{nullptr, nullptr};
  copyRoot.IsPrintCopy = true;
  // Each copy is a distinct object that belongs to the copy's root. It keeps its character
  // position, its attributes and its laid-out size, such as OuterWidth 40 and HSpaceLeft 4.
  TImageObjList copy = list.CreateClone(&copyRoot);
  ASSERT_EQ(copy.Count(), 2u);
  auto* c0 = dynamic_cast<TImageObj*>(copy[0]);
  auto* c1 = dynamic_cast<TImageObj*>(copy[1]);
  ASSERT_TRUE(c0 && c1);
  EXPECT_NE(c0, &a);
  EXPECT_EQ(c0->Document, &copyRoot);
  EXPECT_EQ(c0->CharPos, 1);
  EXPECT_EQ(c0->AltText, "first");
  EXPECT_EQ(c0->OuterWidth, 40);
  EXPECT_EQ(c0->HSpaceLeft, 4);
  EXPECT_EQ(c1->CharPos, 6);
  EXPECT_EQ(c1->AltText, "second");
}

TEST_F(ImageList, ACopiedSectionCarriesItsImages) {
  auto s = Section(u"ab");
  // The image is placed at position 2 of the section. Its position is read back from the section
  // afterwards rather than assumed, since finishing the section sets the final value.
  s->PlaceObject(Image({{syAlt, "pic"}}), 2);
  Append(*s, u"c", 3);
  s->FinishSection(4);
  ASSERT_EQ(s->Images.Count(), 1u);
  const int pos = s->Images[0]->CharPos;
  TSectionList copyRoot{nullptr, nullptr};
  copyRoot.IsPrintCopy = true;
  auto copy = s->CreateClone(&copyRoot);
  auto* text = dynamic_cast<TSection*>(copy.get());
  ASSERT_TRUE(text);
  ASSERT_EQ(text->Images.Count(), 1u);
  auto* img = dynamic_cast<TImageObj*>(text->Images[0]);
  ASSERT_TRUE(img);
  EXPECT_NE(img, s->Images[0]);
  EXPECT_EQ(img->CharPos, pos);
  // The copied section's text holds the character \x04 at the image's position, so text and image
  // stay matched in the copy.
  EXPECT_EQ(text->SectionText[static_cast<size_t>(pos)], u'\x04');
  EXPECT_EQ(img->AltText, "pic");
  s->RemoveFromDocument();
}

}  // namespace
}  // namespace html
