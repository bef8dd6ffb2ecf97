#include "support/url_subs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/native_path.h"

using namespace html;

TEST(DosPathOf, Cases) {
  struct Case {
    const char* in;
    const char* want;
  } cases[] = {
      {"file:///C|/My%20Docs/page.htm", "C:\\My Docs\\page.htm"},
      {"FILE://c:/a/b.gif", "c:\\a\\b.gif"},
      {"file:/x/y", "x\\y"},
      {"file:///home/a%20b/x.htm", "\\home\\a b\\x.htm"},  // no drive: the root slash stays
      {"dir/sub/a.gif", "dir\\sub\\a.gif"},
      {"a|b%41", "a|bA"},              // no "/": only decoded
      {"%41bc/d", "%41bc\\d"},          // a leading "%" is never decoded
      {"a%zz%41/b", "a%zz%41\\b"},      // a bad escape stops decoding
      {"a%2541", "a%41"},               // one pass: decoded output is not decoded again
      {"a%00b", "a%00b"},               // never a NUL
      {"a%4", "a%4"},                   // too short
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DosPathOf(c.in), c.want) << c.in;
}

TEST(ExpandWithServerRoot, OnlyRootRelativePaths) {
  EXPECT_EQ(ExpandWithServerRoot(" /img/a.gif ", "C:\\site"), "C:\\site\\img\\a.gif");
  EXPECT_EQ(ExpandWithServerRoot("img/a.gif", "C:\\site"), "img\\a.gif");
  EXPECT_EQ(ExpandWithServerRoot("//server/a.gif", "C:\\site"), "\\\\server\\a.gif");
  EXPECT_EQ(ExpandWithServerRoot("/a.gif", ""), "\\a.gif");
}

TEST(ExpandDocumentName, SchemesBasesAndServerRoot) {
  EXPECT_EQ(ExpandDocumentName("http://host/a.gif", "", "", ""), "http://host/a.gif");
  EXPECT_EQ(ExpandDocumentName("file:///C|/a.gif", "", "", ""), "C:\\a.gif");
  EXPECT_EQ(ExpandDocumentName("/img/a.gif", "C:\\site", "", ""), "C:\\site\\img\\a.gif");
  EXPECT_EQ(ExpandDocumentName("a.gif", "", "", "\\docs\\page.htm"), "\\docs\\a.gif");
  EXPECT_EQ(ExpandDocumentName("../a.gif", "", "", "\\docs\\sub\\page.htm"), "\\docs\\a.gif");
  EXPECT_EQ(ExpandDocumentName("a.gif", "", "file:///C|/base/index.htm", "\\docs\\page.htm"), "C:\\base\\a.gif");
  EXPECT_EQ(ExpandDocumentName("sub/a.gif", "", "DOSPATH", "\\docs\\page.htm"), "sub\\a.gif");
  EXPECT_EQ(ExpandDocumentName("\\\\server\\share\\a.gif", "", "", ""), "\\\\server\\share\\a.gif");
}

TEST(ExpandFileName, ResolvesDotSegments) {
  EXPECT_EQ(ExpandFileName("\\a\\b\\..\\c\\.\\d.htm"), "\\a\\c\\d.htm");
  EXPECT_EQ(ExpandFileName("\\..\\x"), "\\x");
  EXPECT_EQ(ExpandFileName("C:\\a\\..\\b"), "C:\\b");
  EXPECT_EQ(ExtractFilePath("\\a\\b.htm"), "\\a\\");
  EXPECT_EQ(ExtractFilePath("b.htm"), "");
}

namespace {

// Runs in another current directory for the length of a scope.
class TChangedDirectory {
 public:
  explicit TChangedDirectory(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~TChangedDirectory() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }

 private:
  std::filesystem::path old_;
};

}  // namespace

TEST(ExpandFileName, RelativeNamesUseTheCurrentDirectoryAsFullPathOfDoes) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("expand_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sub");
  dir = std::filesystem::canonical(dir);  // as the current directory reads back
  {
    TChangedDirectory in(dir / "sub");
    const std::string expanded = ExpandFileName("x\\..\\..\\a.htm");
    EXPECT_EQ(expanded, DosFormOf(FullPathOf("../a.htm")));
    EXPECT_EQ(expanded, DosFormOf((dir / "a.htm").string()));
    EXPECT_EQ(ExpandFileName("b.htm"), DosFormOf(*CurrentDirectory()) + "\\b.htm");
    EXPECT_EQ(ExpandFileName("\\abs\\c.htm"), "\\abs\\c.htm");  // rooted names keep their root
  }
  std::filesystem::remove_all(dir);
}

TEST(UrlBase, Cases) {
  EXPECT_EQ(UrlBase("http://host/dir/page.htm?x=/y"), "http://host/dir/");
  EXPECT_EQ(UrlBase("http://host"), "http://host/");
  EXPECT_EQ(UrlBase(" http://host/ "), "http://host/");
  EXPECT_EQ(UrlBase("dir/page.htm"), "dir/");
  EXPECT_EQ(UrlBase("/page.htm"), "/page.htm/");
}

TEST(CombineUrl, Cases) {
  struct Case {
    const char* base;
    const char* rel;
    const char* want;
  } cases[] = {
      {"http://h/d1/d2/", "../x.htm", "http://h/d1/x.htm"},
      {"http://h/d1/d2/", "x.htm", "http://h/d1/d2/x.htm"},
      {"http://h/d1/d2", "x.htm", "http://h/d1/d2/x.htm"},
      {"http://h/d1/", "/x.htm", "http://h/x.htm"},
      {"http://host", "/a", "http://host/a"},
      {"http://host", "a", "http://host/a"},
      {"http://h/d/", "//other/x", "http://other/x"},
      {"http://h/", "../../x", "http://h/x"},       // never above the root
      {"http://h/a/b/", "./c/./d", "http://h/a/b/c/d"},
      {"file:///C:/web/", "img/a.gif", "file:///C:/web/img/a.gif"},
      {"file:///C:/web/", "/a.gif", "file:///C:/a.gif"},
      {"http://h/d/", "", "http://h/d/"},
  };
  for (const auto& c : cases) EXPECT_EQ(CombineUrl(c.base, c.rel), c.want) << c.base << " + " << c.rel;
}

TEST(CombineUrl, DotSegmentRules) {
  struct Case {
    const char* base;
    const char* rel;
    const char* want;
  } cases[] = {
      {"http://h/a/b/", "../../c", "http://h/c"},
      {"http://h/a/b/", "../../../../c", "http://h/c"},  // extra "../" at the root are dropped
      {"http://h/a/", "b/../../c/../d", "http://h/d"},
      {"http://h/a/", "b//../c", "http://h/a/b/c"},       // an empty segment goes with its "/../"
      {"http://h/a/", "b/.././c", "http://h/a/c"},
      {"http://h/a/", "./././x", "http://h/a/x"},
      {"http://h/a/", "x/./../y", "http://h/a/x/y"},      // "." is a segment "/../" removes
      {"http://h/a/", "x/...//y", "http://h/a/x/...//y"},
      {"http://h/a/", "x/..", "http://h/a/x/.."},         // a trailing ".." has no "/" after it
      {"h", "a/../b", "h/b"},                            // no "/" in the base: the root is "h/"
      {"file:///C:/w/", "../../x", "file:///C:/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(CombineUrl(c.base, c.rel), c.want) << c.base << " + " << c.rel;
}

namespace {

// The dot-segment rules applied literally, one leftmost occurrence at a time.
std::string CombineByRepeatedSearch(const std::string& base, const std::string& rel) {
  std::string b = base, a;
  size_t p;
  if (size_t s = b.find('/'); s != std::string::npos) {
    p = s + 1;
    if (b.back() != '/') b += '/';
  } else {
    b += '/';
    p = b.size();
  }
  a = rel.empty() || rel[0] != '/' ? b + rel : b.substr(0, p) + rel.substr(1);
  for (;;) {
    size_t k = a.find("/../");
    if (k == std::string::npos) break;
    if (k + 1 > p) {
      if (k == 0) break;
      size_t prev = a.rfind('/', k - 1);
      if (prev == std::string::npos) break;
      a.erase(prev + 1, k + 4 - (prev + 1));
    } else {
      a.erase(k + 1, 3);
    }
  }
  for (size_t k; (k = a.find("/./")) != std::string::npos;) a.erase(k, 2);
  return a;
}

}  // namespace

TEST(CombineUrl, AgreesWithRepeatedSearchOnGeneratedPaths) {
  // Every relative name of up to 7 characters over {a, ., /} against bases
  // whose root ends at different places.
  const char alphabet[] = {'a', '.', '/'};
  for (const char* base : {"x", "x/y", "x/y/z/", "xy/../../"}) {
    std::vector<std::string> rels{""};
    for (size_t len = 1, from = 0; len <= 7; ++len) {
      size_t to = rels.size();
      for (size_t i = from; i < to; ++i)
        for (char c : alphabet) rels.push_back(rels[i] + c);
      from = to;
    }
    for (const std::string& rel : rels) {
      if (rel.rfind("//", 0) == 0) continue;  // scheme-relative names take another path
      ASSERT_EQ(CombineUrl(base, rel), CombineByRepeatedSearch(base, rel)) << base << " + " << rel;
    }
  }
}

TEST(CombineUrl, LongRunsOfParentSegments) {
  std::string rel;
  for (int i = 0; i < 16000; ++i) rel += "a/";
  for (int i = 0; i < 16000; ++i) rel += "../";
  EXPECT_EQ(CombineUrl("http://h/d/", rel + "x.htm"), "http://h/d/x.htm");
  EXPECT_EQ(CombineUrl("http://h/d/", rel + "../../x.htm"), "http://h/x.htm");
  std::string dots;
  for (int i = 0; i < 16000; ++i) dots += "./";
  EXPECT_EQ(CombineUrl("http://h/d/", dots + "x.htm"), "http://h/d/x.htm");
}

TEST(IsFullUrl, SchemesAndMail) {
  EXPECT_TRUE(IsFullUrl("http://h/x"));
  EXPECT_TRUE(IsFullUrl("MAILTO:me@x"));
  EXPECT_FALSE(IsFullUrl("dir/http://x"));
  EXPECT_FALSE(IsFullUrl("page.htm?u=http://x"));
  EXPECT_FALSE(IsFullUrl("a.gif"));
}

TEST(ParseUrl, SplitsAllParts) {
  TUrlParts p = ParseUrl("ftp://joe:secret@host.example:21/pub/x.txt");
  EXPECT_EQ(p.Protocol, "ftp");
  EXPECT_EQ(p.User, "joe");
  EXPECT_EQ(p.Password, "secret");
  EXPECT_EQ(p.Host, "host.example");
  EXPECT_EQ(p.Port, "21");
  EXPECT_EQ(p.Path, "/pub/x.txt");
  TUrlParts q = ParseUrl("http://host/a");
  EXPECT_EQ(q.Host, "host");
  EXPECT_EQ(q.Port, "");
  EXPECT_EQ(q.User, "");
  TUrlParts r = ParseUrl("/local/path");
  EXPECT_EQ(r.Protocol, "http");
  EXPECT_EQ(r.Path, "/local/path");
  TUrlParts m = ParseUrl("mailto:me@host");
  EXPECT_EQ(m.Protocol, "mailto");
  EXPECT_EQ(m.User, "me");
  EXPECT_EQ(m.Host, "host");
  TUrlParts s = ParseUrl("//server/x");
  EXPECT_EQ(s.Host, "server");
  EXPECT_EQ(s.Path, "/x");
  EXPECT_EQ(ParseUrl("").Protocol, "");
  EXPECT_EQ(UrlProtocol("HTTP://h/x?a://b"), "http");
  EXPECT_EQ(UrlProtocol("page.htm"), "");
}

TEST(LastPos, Cases) {
  EXPECT_EQ(LastPos(":", "a:b:c"), 4);
  EXPECT_EQ(LastPos("@", "abc"), 0);
  EXPECT_EQ(LastPos("", "abc"), 0);
}
