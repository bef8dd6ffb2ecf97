// The reading loop and the property stack: what documents of head
// elements, BODY tags, stray and crossed end tags become, the link count,
// the handlers, and what a failure during reading leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "layout/body_block.h"
#include "reader/doc_reader.h"
#include "styles/colors.h"
#include "styles/style_types.h"
#include "tests/styles/fake_fonts.h"
#include "tests/reader/reader_fixture.h"

using namespace html;
using reader_test::Doc;

namespace {

plat::TColor Paletted(int r, int g, int b) {
  return static_cast<plat::TColor>(static_cast<uint32_t>(plat::RGB(r, g, b)) | PaletteFlag());
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

// Sections end with one blank when finished; a lone blank between blocks
// makes no section; tokens the loop does not know are passed by.
TEST(ReadLoop, DocumentsAndTheirStructure) {
  const struct {
    const char* html;
    const char* structure;
  } cases[] = {
      {"", "body[]"},
      {"a <b>b</b> c", "body[\"a b c \"]"},
      {"</b></i></font></a></span></sub>x", "body[\"x \"]"},
      {"<html><head><title>t</title></head><body>x</body></html>", "body[\"x \"]"},
      {"<button>x</button><option>y</pre>", "body[\"xy \"]"},
      {"a<page>b", "body[\"a \" page \"b \"]"},
      {"<page> <page>", "body[page page]"},
      {"<page>\r\n  \r\n<page>", "body[page page]"},
      // An unclosed comment ends the reading; what was read stays.
      {"a <b>b</b><!-- never closed", "body[\"a b \"]"},
      {"<unknown>x</unknown>", "body[\"x \"]"},
  };
  for (const auto& c : cases) {
    Doc doc(c.html);
    EXPECT_EQ(doc.Structure(), c.structure) << c.html;
    EXPECT_EQ(doc.root.ReaderContext, nullptr) << c.html;
  }
}

// An end tag deletes its entry wherever it is on the stack; every entry
// above takes its inherited values again from its new parent.
TEST(PropertyStack, CrossedAndStrayEndTags) {
  struct Look {
    char16_t ch;
    bool bold, italic, underline;
  };
  const struct {
    const char* html;
    std::vector<Look> looks;
  } cases[] = {
      {"<b><i>x</b>y", {{u'x', true, true, false}, {u'y', false, true, false}}},
      {"<i><b>x</i>y", {{u'x', true, true, false}, {u'y', true, false, false}}},
      {"<u><b><i>x</b>y</u>z",
       {{u'x', true, true, true}, {u'y', false, true, true}, {u'z', false, true, false}}},
      {"<i>a</b>b", {{u'a', false, true, false}, {u'b', false, true, false}}},
      {"<b>a</b>b</b>c", {{u'a', true, false, false}, {u'b', false, false, false}, {u'c', false, false, false}}},
      {"<b><b>a</b>b</b>c", {{u'a', true, false, false}, {u'b', true, false, false}, {u'c', false, false, false}}},
      {"<strong><em>a</strong>b", {{u'a', true, true, false}, {u'b', false, true, false}}},
  };
  for (const auto& c : cases) {
    Doc doc(c.html);
    for (const Look& l : c.looks) {
      const plat::TFont* f = doc.FontOf(l.ch);
      ASSERT_NE(f, nullptr) << c.html << " " << static_cast<char>(l.ch);
      EXPECT_EQ(f->Style.Bold, l.bold) << c.html << " " << static_cast<char>(l.ch);
      EXPECT_EQ(f->Style.Italic, l.italic) << c.html << " " << static_cast<char>(l.ch);
      EXPECT_EQ(f->Style.Underline, l.underline) << c.html << " " << static_cast<char>(l.ch);
    }
  }
}

TEST(PropertyStack, OperationsOnTheStack) {
  TSectionList root(nullptr, nullptr);
  root.SetDefaults("Times New Roman", "Courier New", 10, 5, 1, true, false, plat::clWhite, plat::clBlue,
                   plat::clPurple, plat::clBlue, plat::clBlack, 12);
  TDocReader r(root, "");
  ASSERT_EQ(r.PropStack.Count(), 1);
  r.PushElement("b", "", "", nullptr, "");
  r.PushElement("i", "", "", nullptr, "");
  EXPECT_EQ(r.PropStack.Count(), 3);
  r.PopElement("u");  // not open: nothing
  EXPECT_EQ(r.PropStack.Count(), 3);
  r.PopElement("b");
  ASSERT_EQ(r.PropStack.Count(), 2);
  EXPECT_EQ(r.Top().TagName, "i");
  r.DropTop();
  r.DropTop();  // the base set stays
  EXPECT_EQ(r.PropStack.Count(), 1);
  r.PopElement("default");  // nor does an end tag reach it
  EXPECT_EQ(r.PropStack.Count(), 1);

  // The stack takes at most kMaxOpenElements entries; more open elements
  // look like their parent.
  for (int i = 0; i < kMaxOpenElements + 10; ++i) r.PushElement("b", "", "", nullptr, "");
  EXPECT_EQ(r.PropStack.Count(), kMaxOpenElements);

  // FlushSection hands the section over and leaves none.
  ASSERT_TRUE(r.CurSection);
  r.CurSection->AddOneChar(u'x', 0);
  r.FlushSection();
  EXPECT_FALSE(r.CurSection);
  EXPECT_EQ(r.CurCell->Count(), 1);
}

TEST(PropertyStack, AlignAttribute) {
  const struct {
    const char* tag;
    const char* align;
  } cases[] = {
      {"<div align=left>", "left"},     {"<div align=CENTER>", "center"}, {"<div align=Right>", "right"},
      {"<div align=justify>", "justify"}, {"<div align=middle>", "center"}, {"<div align=top>", ""},
      {"<div>", ""},                     {"<div align=\"\">", ""},
  };
  for (const auto& c : cases) {
    TSectionList root(nullptr, nullptr);
    root.SetDefaults("Times New Roman", "Courier New", 10, 5, 1, true, false, plat::clWhite, plat::clBlue,
                     plat::clPurple, plat::clBlue, plat::clBlack, 12);
    TDocReader r(root, c.tag);
    r.Scanner.ReadChar();
    r.NextToken();
    EXPECT_EQ(r.AlignAttribute(), c.align) << c.tag;
    r.PushElement("div");
    r.ApplyAlign();
    if (*c.align)
      EXPECT_TRUE(r.Top().Values[piTextAlign].IsText(c.align)) << c.tag;
    else
      EXPECT_TRUE(r.Top().Values[piTextAlign].IsText("left")) << c.tag;  // inherited from the default rule
  }
}

// ---------------------------------------------------------------- links counted

// Above 400 links, link runs get no keyboard stops; the count is taken
// before any section is made, so the first link already knows.
TEST(LinkCount, FourHundredLinksKeepTheirStopsFourHundredAndOneDoNot) {
  for (int n : {1, 400, 401, 1000}) {
    Doc doc(Repeat("<a href=u>l</a> ", n) + "<a name=anchor>not counted</a>");
    EXPECT_EQ(doc.root.LinkCount > 400, n > 400) << n;
    EXPECT_EQ(doc.root.LinkCount, std::min(n, 401)) << n;  // the count stops once past 400
    ASSERT_EQ(doc.root.LinkRuns.size(), static_cast<size_t>(n));
    EXPECT_EQ(doc.root.LinkRuns.front()->TabStop != nullptr, n <= 400) << n;
    EXPECT_EQ(doc.root.LinkRuns.back()->TabStop != nullptr, n <= 400) << n;
  }
}

TEST(LinkCount, AnUnreadableDocumentIsNotCounted) {
  // The counting pass meets the unclosed comment: the count is not set,
  // and the reading keeps the links before the comment.
  Doc doc(Repeat("<a href=u>l</a> ", 3) + "<!-- open");
  EXPECT_EQ(doc.root.LinkCount, 0);
  ASSERT_EQ(doc.root.LinkRuns.size(), 3u);
  EXPECT_TRUE(doc.root.LinkRuns.front()->TabStop);
}

// ---------------------------------------------------------------- BODY

TEST(BodyTag, AttributesColourTheDocument) {
  Doc doc("<body bgcolor=#ff0000 text=#008000 link=#0000c0 olink=#c00000>x<a href=u>l</a>");
  EXPECT_EQ(doc.root.Background, Paletted(255, 0, 0));
  ASSERT_TRUE(doc.FontOf(u'x'));
  EXPECT_EQ(doc.FontOf(u'x')->Color, Paletted(0, 128, 0));
  ASSERT_TRUE(doc.FontOf(u'l'));
  EXPECT_EQ(doc.FontOf(u'l')->Color, plat::RGB(0, 0, 0xC0));
  EXPECT_TRUE(doc.root.LinksActive);
  EXPECT_EQ(doc.root.Count(), 1);  // the body block alone
}

TEST(BodyTag, UnreadableColoursAreIgnored) {
  Doc doc("<body bgcolor=nocolour text=\"\">x");
  EXPECT_EQ(doc.root.Background, plat::clWhite);
  EXPECT_EQ(doc.FontOf(u'x')->Color, plat::clBlack);
  EXPECT_FALSE(doc.root.LinksActive);
}

TEST(BodyTag, MarginsFromAttributesClampedTo200) {
  const struct {
    const char* html;
    int width, height;
  } cases[] = {
      {"<body marginwidth=500>", 200, 5},
      {"<body marginwidth=7 marginheight=-4>", 7, 0},
      {"<body leftmargin=30 topmargin=300>", 30, 200},
      {"<body marginheight=12 topmargin=3>", 10, 3},  // the last one wins
      {"<body>", 10, 5},                               // the viewer's margins (the root's without a viewer)
  };
  for (const auto& c : cases) {
    Doc doc(std::string(c.html) + "x");
    TBodyBlock* b = nullptr;
    for (int i = 0; i < doc.root.Count() && !b; ++i) b = dynamic_cast<TBodyBlock*>(doc.root.Section(i));
    ASSERT_NE(b, nullptr) << c.html;
    EXPECT_EQ(b->BoxSource[piMarginLeft].AsInteger(), c.width) << c.html;
    EXPECT_EQ(b->BoxSource[piMarginRight].AsInteger(), c.width) << c.html;
    EXPECT_EQ(b->BoxSource[piMarginTop].AsInteger(), c.height) << c.html;
    EXPECT_EQ(b->BoxSource[piMarginBottom].AsInteger(), c.height) << c.html;
  }
}

// Only a BODY before anything of the body itself takes effect; blanks and
// head elements before it do not count, text, images and anchors do.
TEST(BodyTag, ASecondBodyAfterTextChangesNothingAndLosesNothing) {
  Doc doc("<body bgcolor=#ff0000 text=#008000>a <body bgcolor=#0000ff text=#000080 marginwidth=0>b");
  EXPECT_EQ(doc.Structure(), "body[\"a b \"]");
  EXPECT_EQ(doc.root.Background, Paletted(255, 0, 0));
  EXPECT_EQ(doc.FontOf(u'b')->Color, Paletted(0, 128, 0));
  auto* b = dynamic_cast<TBodyBlock*>(doc.root.Section(0));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->BoxSource[piMarginLeft].AsInteger(), 10);

  // Text not yet handed to a cell counts as well.
  Doc text("x<body bgcolor=#0000ff>y");
  EXPECT_EQ(text.Structure(), "body[\"xy \"]");
  EXPECT_EQ(text.root.Background, plat::clWhite);
}

TEST(BodyTag, WhatComesBeforeIt) {
  const struct {
    const char* before;
    bool takesEffect;
  } cases[] = {
      {"", true},
      {"<title>t</title>\r\n  ", true},
      {"<b> </b> <i> \r\n</i>", true},
      {"<meta name=a content=b><base href=x><link rel=next href=y><bgsound src=s>", true},
      {"<body>", true},  // an empty body block gives way again
      {"x", false},
      {"<img src=a.gif>", false},
      {"<a name=top></a>", false},
      {"<page>", false},
  };
  for (const auto& c : cases) {
    Doc doc(std::string(c.before) + "<body bgcolor=#0000ff>z");
    EXPECT_EQ(doc.root.Background == Paletted(0, 0, 255), c.takesEffect) << c.before;
    EXPECT_EQ(doc.root.Count(), 1) << c.before;
    EXPECT_NE(doc.Text().find('z'), std::string::npos) << c.before;
  }
}

TEST(BodyTag, AReplacedBodyLeavesTheNames) {
  Doc doc("<body id=first><body id=second>x");
  ASSERT_EQ(doc.root.Count(), 1);
  EXPECT_EQ(doc.root.IDNames.Find("second"), doc.root.Section(0));
  // The first body block is gone, and its name with it.
  EXPECT_EQ(doc.root.IDNames.Find("first"), nullptr);
}

// ---------------------------------------------------------------- head elements

TEST(HeadElements, TitleKeepsTheDecodedCharactersThePageHolds) {
  const struct {
    const char* html;
    const char* title;
  } cases[] = {
      {"<title>A &amp; B</title>", "A & B"},
      {"<title>caf&eacute; &#233;</title>", "caf\xE9 \xE9"},
      {"<title>&alpha;</title>", "?"},
      {"<title>one</title><title>two</title>", "two"},
      {"<title></title>x", ""},
      {"x", ""},
  };
  for (const auto& c : cases) {
    Doc doc(c.html);
    EXPECT_EQ(doc.info.DocTitle, c.title) << c.html;
  }
  Doc doc("<title>t</title>text");
  EXPECT_EQ(doc.Structure(), "body[\"text \"]");
}

TEST(HeadElements, BaseLastOneWins) {
  const struct {
    const char* html;
    const char* base;
    const char* target;
  } cases[] = {
      {"<base href=\"http://h/d/\" target=_top>", "http://h/d/", "_top"},
      {"<base href=a><base href=b target=t>", "b", "t"},
      {"<base target=t><base href=c>", "c", "t"},
      {"x", "", ""},
  };
  for (const auto& c : cases) {
    Doc doc(c.html);
    EXPECT_EQ(doc.info.DocBase, c.base) << c.html;
    EXPECT_EQ(doc.info.DocBaseTarget, c.target) << c.html;
  }
}

TEST(HeadElements, MetaCallsTheHandlerAndSetsTheCharacterSet) {
  Doc doc("<meta http-equiv=Refresh content=\"5; url=x\"><meta name=author content=me><meta>");
  using T = std::tuple<std::string, std::string, std::string>;
  EXPECT_EQ(doc.metas, (std::vector<T>{T{"Refresh", "", "5; url=x"}, T{"", "author", "me"}, T{"", "", ""}}));

  Doc cyrillic("<meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">\xC0");
  int pos = 0;
  EXPECT_NE(cyrillic.SectionWith(u'\x0410', pos), nullptr);
}

TEST(HeadElements, LinkCallsTheHandler) {
  Doc doc("<link rel=next rev=prev href=n.html><link href=s.css>");
  using T = std::tuple<std::string, std::string, std::string>;
  EXPECT_EQ(doc.links, (std::vector<T>{T{"next", "prev", "n.html"}, T{"", "", "s.css"}}));
}

TEST(HeadElements, BgSound) {
  const struct {
    const char* html;
    std::vector<std::tuple<std::string, int, bool>> calls;
  } cases[] = {
      {"<bgsound src=s.wav loop=3>", {{"s.wav", 3, false}}},
      {"<bgsound src=s.wav>", {{"s.wav", 1, false}}},
      {"<bgsound src=s.wav loop=-1>", {{"s.wav", -1, false}}},
      {"<bgsound loop=2>", {}},
  };
  for (const auto& c : cases) {
    Doc doc(c.html);
    EXPECT_EQ(doc.sounds, c.calls) << c.html;
  }
}

// ---------------------------------------------------------------- PRE WRAP

// The content of a PRE WRAP flows as ordinary text in the preformatted
// look, and its end tag takes that look away again.
TEST(PreWrap, EndTagEndsThePreformattedLook) {
  html::testing::FakeFonts fonts;
  for (const char* html : {"<pre wrap>a</pre>b", "<pre wrap>a</pre> b", "<b><pre wrap>a</pre>b"}) {
    Doc doc(html);
    ASSERT_TRUE(doc.FontOf(u'a')) << html;
    ASSERT_TRUE(doc.FontOf(u'b')) << html;
    EXPECT_EQ(doc.FontOf(u'a')->Name, "Courier New") << html;
    EXPECT_EQ(doc.FontOf(u'b')->Name, "Times New Roman") << html;
  }
}

// ---------------------------------------------------------------- failures

// A handler's failure of any standard kind ends the reading; the document
// keeps what was read, and the reader lets go of the root.
TEST(ReadFailures, AnyStandardExceptionEndsTheReadingAndKeepsTheText) {
  for (int kind = 0; kind < 3; ++kind) {
    reader_test::DocRoot doc;
    TDocumentInfo info = ParseDocument(
        "<title>t</title><b>a <a href=u>link<meta name=m>rest", doc.root, {},
        [kind](const std::string&, const std::string&, const std::string&) {
          if (kind == 0) throw std::runtime_error("handler failed");
          if (kind == 1) throw std::bad_alloc();
          throw std::out_of_range("index");
        },
        {}, {});
    EXPECT_EQ(doc.Structure(), "body[\"a link \"]") << kind;
    EXPECT_EQ(info.DocTitle, "t") << kind;
    EXPECT_EQ(doc.root.ReaderContext, nullptr);
    // The open link's run stays in the document's list, now in a cell.
    ASSERT_EQ(doc.root.LinkRuns.size(), 1u);
    EXPECT_EQ(doc.root.LinkRuns[0]->Link.Url, "u");
  }
}
