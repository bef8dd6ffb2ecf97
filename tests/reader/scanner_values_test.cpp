// Attributes and their values, and the numeric value of attribute texts.
#include <gtest/gtest.h>

#include "layout/section_list.h"
#include "reader/scanner.h"
#include "scanner_fixture.h"
#include "support/text_helpers.h"

using namespace html;
using html::testing::ScannerFixture;

namespace {

using ScannerValues = ScannerFixture;

TEST(AttributeNumber, WholeNumbersRoundHalfToEvenOtherwiseTheDigitsCount) {
  struct Case {
    const char* text;
    int32_t want;
  } cases[] = {
      {"100", 100},     {"100px", 100},    {"10.5px", 105},  {"-5px", 5},       {"1.5em", 15},
      {"2.5", 2},       {"3.5", 4},        {"-2.5", -2},     {"-3.5", -4},      {"0.5", 0},
      {"1.5", 2},       {"+7", 7},         {"  12", 12},     {"1e2", 100},      {"1.25e1", 12},
      {"1E+1", 10},     {"5e-1", 0},       {"1e2x", 1},      {"1ex", 1},        {".5", 0},
      {".75", 1},       {"5.", 5},         {"abc", 0},       {"", 0},           {"-", 0},
      {"px", 0},        {"1,5", 1},       {"50 %", 50},     {"2147483647", 2147483647},
      {"2147483648", 0}, {"99999999999px", 0}, {"1e400", 0},  {"-2147483647", -2147483647},
      // The sign counts before the 32-bit range is checked, and a half that
      // rounds out of it does not fit.
      {"-2147483648", INT32_MIN}, {"-2147483648.5", INT32_MIN}, {"-2147483648.6", 0},
      {"-2147483649", 0},         {"2147483647.5", 0},          {"2147483647.4", 2147483647},
      {"2147483646.5", 2147483646}, {"-2.147483648e9", INT32_MIN}, {"-1e10", 0},
  };
  // A text that is one whole number, perhaps in exponent form, rounds half to even: "2.5" gives 2,
  // "3.5" gives 4, and "1.25e1" is 12.5, which gives 12. Any other text keeps its leading digits,
  // skipping dots, without the sign: "10.5px" gives 105 and "-5px" gives 5. A result outside the
  // 32-bit range gives 0.
  for (const auto& c : cases) EXPECT_EQ(AttributeNumber(c.text), c.want) << c.text;
}

// What one scanned attribute yields: its symbol, its name in upper case, its value text after
// references, comments and line breaks are handled, and its number.
struct AttrWant {
  THtmlSymbol symbol;
  std::string name;
  std::string value;
  int32_t number;
};

// A bare attribute such as BORDER has the number 1 and an empty value. A quoted word after a value
// ends the list, and a name that starts with a digit leaves no attributes at all.
TEST_F(ScannerValues, AttributeValuesAndNumbers) {
  struct Case {
    const char* input;
    std::vector<AttrWant> want;
  } cases[] = {
      {"<td width=50%>", {{syWidth, "WIDTH", "50%", 50}}},
      {"<td width=50 %>", {{syWidth, "WIDTH", "50%", 50}}},
      {"<td width=\"100px\">", {{syWidth, "WIDTH", "100px", 100}}},
      {"<td width=\"50%\">", {{syWidth, "WIDTH", "50%", 50}}},
      {"<td width=\" 7 \">", {{syWidth, "WIDTH", " 7 ", 7}}},
      {"<td width='5%%'>", {{syWidth, "WIDTH", "5%%", 5}}},
      {"<td width=10.5px>", {{syWidth, "WIDTH", "10.5px", 105}}},
      {"<font size=+2>", {{sySize, "SIZE", "+2", 2}}},
      {"<font size=-1>", {{sySize, "SIZE", "-1", -1}}},
      {"<table border>", {{syBorder, "BORDER", "", 1}}},
      {"<table border=0>", {{syBorder, "BORDER", "0", 0}}},
      {"<table border=\"yes\">", {{syBorder, "BORDER", "yes", 1}}},
      {"<a href=foo&amp;bar>", {{syHref, "HREF", "foo&bar", 0}}},
      {"<a href=x/>", {{syHref, "HREF", "x/", 0}}},
      {"<a href = 'x y' NAME=top>", {{syHref, "HREF", "x y", 0}, {syName, "NAME", "top", 0}}},
      {"<p data-x=1 bogus>", {{syUnknownAttr, "DATA-X", "1", 1}, {syUnknownAttr, "BOGUS", "", 0}}},
      {"<meta http-equiv=refresh>", {{syHttpEquiv, "HTTP-EQUIV", "refresh", 0}}},
      {"<img title=\"a\r\nb\" class=\"a\r\nb\" alt='c\nd'>",
       {{syTitle, "TITLE", "a\r\nb", 0}, {syClass, "CLASS", "ab", 0}, {syAlt, "ALT", "c\r\nd", 0}}},
      {"<a title=\"x<!-- c -->y\">", {{syTitle, "TITLE", "xy", 0}}},
      {"<a title=\"&euro\">", {{syTitle, "TITLE", "&euro", 0}}},
      {"<a title=\"&euro;&eacute\">", {{syTitle, "TITLE", "\x80\xE9", 0}}},
      {"<a title=\"&#9;&#7;&#65538;&#150;\">", {{syTitle, "TITLE", " ??\x96", 0}}},
      {"<a title=\"&#x3042;\">", {{syTitle, "TITLE", "?", 0}}},
      {"<a title=\"unclosed>", {{syTitle, "TITLE", "unclosed>", 0}}},
      {"<a href=\"x\" \"junk\" name=y>", {{syHref, "HREF", "x", 0}}},
      {"<a 1=2 href=x>", {}},
  };
  for (const auto& c : cases) {
    Begin(c.input);
    // One token is enough, because each input is a single start tag.
    scanner.NextToken();
    std::vector<AttrWant> got;
    for (const auto& a : scanner.TagAttributes) got.push_back({a->AttrSymbol, a->AttrName, a->StrValue, a->NumValue});
    // This is an ASSERT so that the loop below never indexes past either vector; PrintToString
    // shows the input's control characters in a readable form.
    ASSERT_EQ(got.size(), c.want.size()) << ::testing::PrintToString(std::string(c.input));
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].symbol, c.want[i].symbol) << c.input << " #" << i;
      EXPECT_EQ(got[i].name, c.want[i].name) << c.input << " #" << i;
      EXPECT_EQ(got[i].value, c.want[i].value) << ::testing::PrintToString(std::string(c.input)) << " #" << i;
      EXPECT_EQ(got[i].number, c.want[i].number) << c.input << " #" << i;
    }
  }
}

// References in attribute values are written in the code page of the properties on top of the
// stack, and each attribute records that code page.
TEST_F(ScannerValues, ValueReferencesUseTheElementsCodePage) {
  // The same references in a UTF-8, a Windows-1252 and a Shift-JIS element:
  // each value holds the characters in the element's own bytes.
  struct Case {
    int32_t codePage;
    std::string title;
    std::string href;
  } cases[] = {
      {65001, "\xC3\xA9\xE2\x82\xAC\xE3\x81\x82", "\xC3\xA9"},
      {1252, "\xE9\x80?", "\xE9"},
      {932, WideToMultiByte(932, u"\u00E9\u20AC") + "\x82\xA0", WideToMultiByte(932, u"\u00E9")},
  };
  for (const auto& c : cases) {
    auto top = std::make_unique<TProperties>();
    top->CodePage = c.codePage;
    // Pushing before Begin lets the scanner see this code page for the tag.
    stack.Push(std::move(top));
    Begin("<a title=\"&eacute;&euro;&#x3042;\" href=&#233;>");
    scanner.NextToken();
    const TAttribute* title = scanner.TagAttributes.Find(syTitle);
    const TAttribute* href = scanner.TagAttributes.Find(syHref);
    ASSERT_TRUE(title && href);
    EXPECT_EQ(title->CodePage, c.codePage);
    EXPECT_EQ(title->StrValue, c.title) << c.codePage;
    EXPECT_EQ(href->StrValue, c.href) << c.codePage;
    // Popping again leaves the next case with the fixture's own stack top.
    stack.DeleteAt(stack.TopIndex());
  }
}

// Each non-empty id is stored in the root's IDNames with the source position just after its value.
// The empty id on the b tag adds nothing, which is why the count is 2.
TEST_F(ScannerValues, IdAttributesRegisterTheirPositionInTheRoot) {
  TSectionList root(nullptr, nullptr);
  scanner.Root = &root;
  Begin("<p id=first>x<a id=\"Second\">y<b id=\"\">");
  ReadToEnd();
  EXPECT_EQ(root.IDNames.Count(), 2u);
  // "FIRST" finds "first" and "second" finds "Second", so lookups ignore case.
  auto* first = dynamic_cast<TChPosObj*>(root.IDNames.Find("FIRST"));
  auto* second = dynamic_cast<TChPosObj*>(root.IDNames.Find("second"));
  ASSERT_TRUE(first && second);
  // "<p id=first" is 11 characters, so position 11 is the '>'. For the second id, 13 characters
  // come before "<a", plus 6 for "<a id=" and 8 for the quoted value, which gives 27.
  EXPECT_EQ(first->ChPos, 11) << "the position after the value";
  EXPECT_EQ(second->ChPos, 27);

  // The counting pass registers nothing.
  root.IDNames.Clear();
  Begin("<p id=first>");
  // PreScan marks the counting pass.
  scanner.PreScan = true;
  scanner.NextToken();
  EXPECT_EQ(root.IDNames.Count(), 0u);
}

// Each 4096 bytes read reports ProgressShare times the bytes read, divided by the length. With
// 10000 bytes that gives 30 at 4096 and 61 at 8192. The end at 10000 is not a multiple of 4096, so
// it adds no report.
TEST_F(ScannerValues, ProgressIsReportedEvery4096BytesIn64Bits) {
  TSectionList root(nullptr, nullptr);
  scanner.Root = &root;
  std::vector<int> reports;
  scanner.OnProgress = [&](int percent) { reports.push_back(percent); };
  root.ProgressShare = 75;
  const std::string text(10000, 'x');
  Begin(text);
  ReadToEnd();
  EXPECT_EQ(reports, (std::vector<int>{75 * 4096 / 10000, 75 * 8192 / 10000}));

  // A share times the bytes read that does not fit in 32 bits.
  reports.clear();
  // 1000000 x 8192 is about 8.2e9, beyond 32 bits. The expected 500000 and 1000000 only come out
  // if the product is formed in 64 bits.
  root.ProgressShare = 1000000;
  Begin(std::string(8192, 'x'));
  while (scanner.CurChar != 0) scanner.ReadChar();
  EXPECT_EQ(reports, (std::vector<int>{500000, 1000000}));

  // Not in the counting pass, and not without a root.
  reports.clear();
  Begin(text);
  scanner.PreScan = true;
  while (scanner.CurChar != 0) scanner.ReadChar();
  // Without a root there is no ProgressShare to scale by, and no report is made.
  scanner.Root = nullptr;
  Begin(text);
  while (scanner.CurChar != 0) scanner.ReadChar();
  EXPECT_TRUE(reports.empty());
}

}  // namespace
