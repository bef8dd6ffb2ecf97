// Fitting and measuring text in a canvas's font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "support/text_helpers.h"

using namespace html;

namespace {

plat::TCanvas& SerifCanvas() {
  static plat::TBitmap bitmap(1, 1);
  plat::TCanvas& c = bitmap.Canvas();
  c.Font().Name = "Times New Roman";
  c.Font().Height = -16;
  return c;
}

}  // namespace

TEST(FitText, ExactBoundaries) {
  plat::TCanvas& c = SerifCanvas();
  const std::u16string text = u"Hello world";
  int n = static_cast<int>(text.size());
  for (int k = 1; k <= n; ++k) {
    int w = TextWidth(c, text.data(), k);
    int width = -1;
    EXPECT_EQ(FitText(c, text.data(), n, w, width), k) << k;
    EXPECT_EQ(width, w);
    // One pixel less fits one character fewer (no character is 0 wide here).
    EXPECT_EQ(FitText(c, text.data(), n, w - 1, width), k - 1) << k;
  }
  int width = -1;
  EXPECT_EQ(FitText(c, text.data(), n, 0, width), 0);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(FitText(c, text.data(), 0, 100, width), 0);
  EXPECT_EQ(FitText(c, text.data(), n, 100000, width), n);
  EXPECT_EQ(width, TextWidth(c, text));
}

TEST(TextWidth, AdditiveAndEmpty) {
  plat::TCanvas& c = SerifCanvas();
  EXPECT_EQ(TextWidth(c, u"ab"), TextWidth(c, u"a") + TextWidth(c, u"b"));
  EXPECT_EQ(TextWidth(c, u""), 0);
  EXPECT_EQ(TextWidth(c, nullptr, 5), 0);
  EXPECT_GT(TextWidth(c, u"Hello"), 0);
}

// Under justification both helpers count the gaps (spaces and no-break
// spaces) the same way and leave the canvas's setting as it was.
TEST(FitText, JustifiedTextAgreesWithTextWidth) {
  plat::TCanvas& c = SerifCanvas();
  plat::TCanvasStateSaver saved(c);
  const std::u16string text = u"ab c\xA0" u"de f";
  const int n = static_cast<int>(text.size());
  // Plain widths of each character, then the rule's extras: 8 over 3 gaps
  // of a line gives 3, 3, 2; with one gap of the line before the text, its
  // gaps are the line's gaps 1, 2 and 3: 3, 2 and 2.
  std::vector<int> plain;
  for (char16_t ch : text) plain.push_back(TextWidth(c, &ch, 1));
  c.SetTextJustification(8, 3, 1);
  const int extras[] = {0, 0, 3, 0, 2, 0, 0, 2, 0};
  int expected = 0;
  for (int k = 0; k < n; ++k) {
    expected += plain[size_t(k)] + extras[k];
    EXPECT_EQ(TextWidth(c, text.data(), k + 1), expected) << k;
    int width = -1;
    EXPECT_EQ(FitText(c, text.data(), n, expected, width), k + 1) << k;
    EXPECT_EQ(width, expected) << k;
  }
}
