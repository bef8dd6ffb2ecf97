// Image maps: splitting COORDS, the shapes of areas tested pixel by pixel,
// and which area answers a point.
#include "images/image_map.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/attributes.h"
#include "support/url_target.h"

namespace html {
namespace {

constexpr int32_t kLimit = int32_t{1} << 27;

// ---- COORDS

struct SplitCase {
  const char* value;
  std::vector<int32_t> numbers;
  friend std::ostream& operator<<(std::ostream& out, const SplitCase& c) { return out << '"' << c.value << '"'; }
};

class SplitCoordsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCoordsTest, GivesTheNumbers) {
  EXPECT_EQ(SplitCoords(GetParam().value), GetParam().numbers) << "value: \"" << GetParam().value << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Values, SplitCoordsTest,
    ::testing::Values(
        SplitCase{"1, 2 ,3 4", {1, 2, 3, 4}},  // blanks and commas mixed
        SplitCase{"  10,20,30  ", {10, 20, 30}}, SplitCase{"1  ,  2", {1, 2}}, SplitCase{"1,,,2", {1, 2}},
        SplitCase{"5,", {5}}, SplitCase{"-5,+7", {-5, 7}},
        // A leading comma is an empty first piece: no numbers at all.
        SplitCase{",1,2", {}}, SplitCase{"", {}}, SplitCase{"   ", {}},
        // Not decimal integers: 0.
        SplitCase{"a,5", {0, 5}}, SplitCase{"1.5,2", {0, 2}}, SplitCase{"0x10 $10", {0, 0}},
        SplitCase{"1\t2,3", {0, 3}},
        // Beyond 32 bits: 0 (not wrapped); within 32 bits: clamped to +-2^27.
        SplitCase{"99999999999,5", {0, 5}}, SplitCase{"2147483648", {0}}, SplitCase{"2147483647", {kLimit}},
        SplitCase{"-2147483648", {-kLimit}}, SplitCase{"134217729,-134217729", {kLimit, -kLimit}},
        SplitCase{"134217728", {kLimit}},
        // Only the first 20 characters of a piece count.
        SplitCase{"00000000000000000012", {12}}, SplitCase{"0000000000000000000012", {0}}));

TEST(SplitCoords, KeepsAtMost301Numbers) {
  std::string value;
  for (int i = 0; i < 400; ++i) value += std::to_string(i) + ",";
  const std::vector<int32_t> numbers = SplitCoords(value);
  ASSERT_EQ(numbers.size(), 301u);
  EXPECT_EQ(numbers.back(), 300);
}

TEST(SplitCoords, LongGarbageEndsQuickly) {
  // Linear in the length: a megabyte of separators and junk.
  std::string value(1 << 20, ' ');
  for (size_t i = 0; i < value.size(); i += 3) value[i] = i % 2 ? ',' : 'x';
  const std::vector<int32_t> numbers = SplitCoords(value);
  EXPECT_EQ(numbers.size(), 301u);
}

TEST(SplitCoords, ManyBlankSeparatedNumbersBeforeOneComma) {
  // Numbers parted by blanks, with the only comma at the far end: every
  // number is still found by the first separator after it.
  std::string value;
  for (int i = 0; i < 200000; ++i) value += std::to_string(i % 1000) + ' ';
  value += ",7";
  const std::vector<int32_t> numbers = SplitCoords(value);
  ASSERT_EQ(numbers.size(), 301u);
  for (size_t i = 0; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], int32_t(i)) << i;
  // Shorter than the limit: the last blank-parted number, then the one after the comma.
  EXPECT_EQ(SplitCoords("1 1 1 1 1 1 1 1 1 1 1 1,2"), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}));
}

// ---- areas

struct Attr {
  THtmlSymbol symbol;
  std::string value;
};

void AddArea(TMapItem& map, const std::vector<Attr>& attrs) {
  TAttributeList list;
  for (const Attr& a : attrs) {
    auto attribute = std::make_unique<TAttribute>();
    attribute->AttrSymbol = a.symbol;
    attribute->StrValue = a.value;
    list.Add(std::move(attribute));
  }
  map.AddArea(list);
}

// The link under the point, or "-" for none.
std::string LinkAt(const TMapItem& map, int x, int y) {
  std::string title;
  std::unique_ptr<TUrlTarget> link;
  if (!map.AreaAt(x, y, title, link)) return "-";
  return link ? link->Url.str() : "(null)";
}

struct Probe {
  int x, y;
  bool inside;
};

struct ShapeCase {
  const char* name;
  const char* shape;
  const char* coords;
  std::vector<Probe> probes;
  friend std::ostream& operator<<(std::ostream& out, const ShapeCase& c) { return out << c.name; }
};

class AreaShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(AreaShapeTest, ContainsExactlyItsPixels) {
  const ShapeCase& c = GetParam();
  TMapItem map;
  AddArea(map, {{syShape, c.shape}, {syCoords, c.coords}, {syHref, "in.html"}});
  ASSERT_EQ(map.Areas().size(), 1u);
  for (const Probe& p : c.probes)
    EXPECT_EQ(LinkAt(map, p.x, p.y), p.inside ? "in.html" : "-") << c.name << " at (" << p.x << ", " << p.y << ")";
}

// Circles: the ellipse inscribed in (x - r, y - r) .. (x + r + 1, y + r + 1)
// holds the pixels whose centres are within r + 1/2 of (x + 1/2, y + 1/2):
// dx^2 + dy^2 <= r^2 + r. Polygons: pixel centres, by the winding rule.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AreaShapeTest,
    ::testing::Values(
        ShapeCase{"rect", "rect", "0,0,9,9",
                  {{0, 0, true}, {9, 9, true}, {9, 0, true}, {10, 10, false}, {9, 10, false}, {-1, 0, false}}},
        // Swapped corners: the rectangle (9, 9) .. (0 + 1, 0 + 1), normalised
        // to (1, 1) .. (9, 9) exclusive, so pixels 1 to 8.
        ShapeCase{"rect corners swapped", "rect", "9,9,0,0",
                  {{0, 0, false}, {1, 1, true}, {8, 8, true}, {1, 8, true}, {9, 9, false}, {9, 5, false},
                   {5, 0, false}}},
        // Only x swapped: columns 1 .. 8, rows 0 .. 9.
        ShapeCase{"rect x swapped", "rect", "9,0,0,9",
                  {{0, 0, false}, {1, 0, true}, {8, 9, true}, {9, 9, false}, {1, 10, false}}},
        // (5, 5) .. (4 + 1, 4 + 1): no pixel at all.
        ShapeCase{"rect swapped by one", "rect", "5,5,4,4", {{4, 4, false}, {5, 5, false}, {4, 5, false}}},
        ShapeCase{"rect of one pixel", "rectangle", "3,4,3,4", {{3, 4, true}, {4, 4, false}, {3, 3, false}}},
        ShapeCase{"default shape is a rectangle", "default", "0,0,9,9", {{5, 5, true}, {10, 5, false}}},
        ShapeCase{"unknown shape is a rectangle", "cir", "0,0,9,9", {{9, 9, true}, {10, 10, false}}},
        ShapeCase{"extra numbers ignored", "rect", "0,0,1,1,50,50", {{1, 1, true}, {2, 2, false}}},
        ShapeCase{"circle", "circle", "10,10,5",
                  {{10, 10, true}, {10, 15, true}, {10, 16, false}, {15, 10, true}, {5, 10, true},
                   {4, 10, false}, {16, 10, false}, {10, 4, false}, {13, 14, true}, {14, 13, true},
                   {14, 14, false}, {15, 13, false}, {6, 6, false}, {7, 6, true}}},
        // r = 4: r^2 + r = 20 = 4^2 + 2^2, a pixel centre just inside.
        ShapeCase{"circle with a pixel on its edge", "circle", "10,10,4",
                  {{14, 12, true}, {12, 14, true}, {6, 8, true}, {14, 13, false}, {6, 6, false}}},
        ShapeCase{"CIRC upper case", "CIRC", "10,10,5", {{10, 16, false}, {10, 15, true}}},
        ShapeCase{"circle of radius 0", "circle", "3,3,0", {{3, 3, true}, {4, 3, false}, {3, 2, false}}},
        ShapeCase{"triangle", "poly", "0,0,10,0,0,10",
                  {{0, 0, true}, {4, 4, true}, {8, 0, true}, {0, 8, true}, {5, 5, false}, {10, 0, false},
                   {-1, 0, false}, {0, 10, false}}},
        ShapeCase{"odd last number ignored", "polygon", "0,0,10,0,0,10,99", {{4, 4, true}, {5, 5, false}}},
        // Going round a square twice winds twice: inside (an even-odd fill
        // would leave it empty).
        ShapeCase{"square wound twice", "poly", "0,0,10,0,10,10,0,10,0,0,10,0,10,10,0,10",
                  {{0, 0, true}, {5, 5, true}, {9, 9, true}, {10, 5, false}}},
        // A pentagram: the inner pentagon winds twice, the tips once.
        ShapeCase{"pentagram", "poly", "50,0,79,90,2,35,98,35,21,90",
                  {{50, 50, true}, {50, 10, true}, {10, 36, true}, {10, 10, false}, {50, 85, false}}},
        // A bow tie: two lobes of opposite winding, both inside.
        ShapeCase{"bow tie", "poly", "0,0,10,10,10,0,0,10",
                  {{1, 5, true}, {8, 5, true}, {5, 1, false}, {5, 8, false}}},
        ShapeCase{"collinear polygon is empty", "poly", "0,0,5,5,10,10", {{5, 5, false}, {0, 0, false}}},
        // Garbage numbers count as 0: x from 0 to 3, y from 0 to 2.
        // y2 = 0: rows 2 .. 0 + 1, normalised to row 1 alone; columns 1 .. 3.
        ShapeCase{"garbage coordinate", "rect", "1,2,3,x",
                  {{1, 1, true}, {3, 1, true}, {2, 0, false}, {2, 2, false}, {0, 1, false}, {4, 1, false}}},
        // Huge coordinates are clamped to +-2^27; the tests stay exact.
        ShapeCase{"huge rect", "rect", "-2000000000,-2000000000,2000000000,2000000000",
                  {{0, 0, true}, {kLimit, 0, true}, {-kLimit, -kLimit, true}, {kLimit + 1, 0, false},
                   {INT_MAX, 0, false}, {INT_MIN, INT_MIN, false}}},
        ShapeCase{"huge circle", "circle", "0,0,134217728",
                  {{kLimit, 0, true}, {kLimit, 1 << 13, true}, {kLimit, 1 << 14, false}, {kLimit, kLimit, false},
                   {INT_MAX, INT_MAX, false}, {INT_MIN, 0, false}}},
        ShapeCase{"huge triangle", "poly", "-3000000000,0,2000000000,-2000000000,2000000000,2000000000",
                  // Clamped: (0, 0) since 3e9 is beyond 32 bits, (2^27, -2^27), (2^27, 2^27).
                  {{1000, 0, true}, {kLimit - 1, kLimit - 2, true}, {-1, 0, false}, {INT_MAX, 0, false},
                   {INT_MIN, INT_MIN, false}}}));

struct DroppedCase {
  const char* shape;
  const char* coords;
  friend std::ostream& operator<<(std::ostream& out, const DroppedCase& c) {
    return out << c.shape << " \"" << c.coords << '"';
  }
};

class DroppedAreaTest : public ::testing::TestWithParam<DroppedCase> {};

TEST_P(DroppedAreaTest, IsNotAdded) {
  TMapItem map;
  AddArea(map, {{syShape, GetParam().shape}, {syCoords, GetParam().coords}, {syHref, "x.html"}});
  EXPECT_TRUE(map.Areas().empty());
  EXPECT_TRUE(map.Targets().empty());
  EXPECT_TRUE(map.Titles().empty());
}

INSTANTIATE_TEST_SUITE_P(TooFewOrBad, DroppedAreaTest,
                         ::testing::Values(DroppedCase{"rect", "1,2,3"}, DroppedCase{"rect", "abc"},
                                           DroppedCase{"default", ""}, DroppedCase{"circle", "1,2"},
                                           DroppedCase{"circle", "10,10,-1"}, DroppedCase{"poly", "1,2,3,4,5"},
                                           DroppedCase{"poly", ",1,2,3,4,5,6"}));

TEST(AreaAt, AnswersLinkTargetAndTitle) {
  TMapItem map;
  AddArea(map, {{syTitle, "Home"}, {syHref, "home.html"}, {syTarget, "main"}, {syCoords, "0,0,9,9"}});
  std::string title;
  std::unique_ptr<TUrlTarget> link;
  ASSERT_TRUE(map.AreaAt(3, 3, title, link));
  ASSERT_TRUE(link);
  EXPECT_EQ(link->Url, "home.html");
  EXPECT_EQ(link->Target, "main");
  EXPECT_EQ(title, "Home");
}

TEST(AreaAt, NoAreaLeavesTheAnswersAlone) {
  TMapItem map;
  AddArea(map, {{syHref, "a.html"}, {syCoords, "0,0,9,9"}});
  std::string title = "kept";
  auto link = std::make_unique<TUrlTarget>();
  link->Url = "old";
  const TUrlTarget* before = link.get();
  EXPECT_FALSE(map.AreaAt(20, 20, title, link));
  EXPECT_EQ(title, "kept");
  EXPECT_EQ(link.get(), before);
  EXPECT_EQ(link->Url, "old");
}

TEST(AreaAt, FirstAreaAddedWins) {
  TMapItem map;
  AddArea(map, {{syHref, "first.html"}, {syCoords, "0,0,9,9"}});
  AddArea(map, {{syHref, "second.html"}, {syCoords, "5,5,19,19"}});
  EXPECT_EQ(LinkAt(map, 7, 7), "first.html");
  EXPECT_EQ(LinkAt(map, 15, 15), "second.html");
}

// An area without a link hides the areas after it where it covers them.
TEST(AreaAt, AnAreaWithoutLinkHidesLaterAreas) {
  TMapItem map;
  AddArea(map, {{syHref, "a.html"}, {syNoHref, ""}, {syCoords, "0,0,9,9"}});
  AddArea(map, {{syCoords, "10,0,19,9"}});  // no HREF at all
  AddArea(map, {{syHref, "b.html"}, {syCoords, "0,0,29,9"}});
  ASSERT_EQ(map.Areas().size(), 3u);
  EXPECT_EQ(LinkAt(map, 5, 5), "-");
  EXPECT_EQ(LinkAt(map, 15, 5), "-");
  EXPECT_EQ(LinkAt(map, 25, 5), "b.html");
}

TEST(AreaAt, AttributesTakeEffectInOrder) {
  TMapItem map;
  // HREF after NOHREF gives the link back; a later SHAPE or COORDS replaces an earlier one.
  AddArea(map, {{syNoHref, ""},
                {syHref, "late.html"},
                {syShape, "circle"},
                {syCoords, "1,1,1,1"},
                {syShape, "rect"},
                {syCoords, "0,0,3,3"}});
  EXPECT_EQ(LinkAt(map, 3, 3), "late.html");
}

TEST(AddArea, KeepsAtMost1000Areas) {
  TMapItem map;
  for (int i = 0; i < 1000; ++i) AddArea(map, {{syHref, "a" + std::to_string(i)}, {syCoords, "0,0,0,0"}});
  AddArea(map, {{syHref, "late"}, {syCoords, "5,5,5,5"}});
  EXPECT_EQ(map.Areas().size(), 1000u);
  EXPECT_EQ(map.Targets().size(), 1000u);
  EXPECT_EQ(map.Titles().size(), 1000u);
  EXPECT_EQ(LinkAt(map, 5, 5), "-");
  EXPECT_EQ(LinkAt(map, 0, 0), "a0");
}

TEST(AddArea, DroppedAreasKeepTheListsParallel) {
  TMapItem map;
  AddArea(map, {{syHref, "dropped"}, {syTarget, "t0"}, {syTitle, "T0"}, {syCoords, "1"}});
  AddArea(map, {{syHref, "kept"}, {syTarget, "t1"}, {syTitle, "T1"}, {syCoords, "0,0,1,1"}});
  ASSERT_EQ(map.Areas().size(), 1u);
  EXPECT_EQ(map.Areas()[0].Link, "kept");
  EXPECT_EQ(map.Targets()[0], "t1");
  EXPECT_EQ(map.Titles()[0], "T1");
}

}  // namespace
}  // namespace html
