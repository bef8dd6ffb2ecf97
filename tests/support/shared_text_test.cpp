// Shared texts: copies share one buffer, empty text holds none, and the
// text reads and compares as the string it was made from.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "support/shared_text.h"
#include "support/url_target.h"

using html::TSharedText;

TEST(SharedText, EmptyHoldsNoBuffer) {
  const TSharedText none;
  const TSharedText fromEmpty{std::string()};
  const TSharedText fromNull{static_cast<const char*>(nullptr)};
  for (const TSharedText* t : {&none, &fromEmpty, &fromNull}) {
    EXPECT_TRUE(t->empty());
    EXPECT_EQ(t->size(), 0u);
    EXPECT_STREQ(t->data(), "");
    EXPECT_TRUE(t->SharesBufferWith(none));  // no buffer at all
    EXPECT_EQ(*t, "");
  }
  const std::string& asString = none;
  EXPECT_TRUE(asString.empty());
}

TEST(SharedText, CopiesShareTheBuffer) {
  const std::string source(4096, 'a');
  TSharedText text = source;
  ASSERT_NE(text.data(), source.data());  // made once from the source
  const TSharedText copy = text;
  TSharedText assigned;
  assigned = copy;
  EXPECT_EQ(copy.data(), text.data());
  EXPECT_EQ(assigned.data(), text.data());
  EXPECT_TRUE(assigned.SharesBufferWith(text));
  // Clearing one holder leaves the others their text.
  text.clear();
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(copy, source);
  EXPECT_EQ(assigned.size(), source.size());
  // Equal texts in separate buffers are equal, but not shared.
  const TSharedText separate = source;
  EXPECT_EQ(separate, copy);
  EXPECT_FALSE(separate.SharesBufferWith(copy));
}

TEST(SharedText, ReadsAndComparesAsItsString) {
  const TSharedText text = "x.html";
  const std::string& s = text;
  EXPECT_EQ(s, "x.html");
  EXPECT_EQ(text.view(), std::string_view("x.html"));
  struct {
    const char* other;
    bool equal;
  } const cases[] = {{"x.html", true}, {"x.htm", false}, {"X.html", false}, {"", false}, {"x.html#", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.other);
    EXPECT_EQ(text == c.other, c.equal);
    EXPECT_EQ(c.other == text, c.equal);
    EXPECT_EQ(text == std::string(c.other), c.equal);
    EXPECT_EQ(text == std::string_view(c.other), c.equal);
    EXPECT_EQ(text == TSharedText(c.other), c.equal);
    EXPECT_EQ(text != c.other, !c.equal);
  }
  std::ostringstream out;
  out << text << '|' << TSharedText();
  EXPECT_EQ(out.str(), "x.html|");
}

TEST(SharedText, LinkCopiesShareTheirTexts) {
  html::TUrlTarget link;
  link.Url = std::string(1000, 'u');
  link.Target = "frame";
  link.AttrText = "HREF=" + std::string(1000, 'u');
  link.LinkNumber = 12;
  html::TUrlTarget copy;
  copy.CopyFrom(link);
  EXPECT_EQ(copy.LinkNumber, 12);
  EXPECT_EQ(copy.Url.data(), link.Url.data());
  EXPECT_EQ(copy.Target.data(), link.Target.data());
  EXPECT_EQ(copy.AttrText.data(), link.AttrText.data());
  // Closing the link empties the reader's own; the copy keeps the texts.
  link.ClearLink();
  EXPECT_TRUE(link.Url.empty() && link.Target.empty() && link.AttrText.empty());
  EXPECT_EQ(copy.Url, std::string(1000, 'u'));
  EXPECT_EQ(copy.Target, "frame");
}
