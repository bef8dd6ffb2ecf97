// Loading documents: from strings and files, the guards around a load, the
// clean-up after failures, destinations and meta refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "folio_fixture.h"
#include "platform/errors.h"
#include "support/native_path.h"
#include "support/url_subs.h"

using namespace html;
using folio_test::Fixed;
using folio_test::NoContent;
using folio_test::TempDir;
using folio_test::TProbeSection;
using folio_test::Viewer;

namespace {

// A section whose layout fails.
class TFailingSection : public TSectionBase {
 public:
  TFailingSection() : TSectionBase(nullptr) {}
  int LayoutPass(plat::TCanvas&, int, int&, int&, IndentManager*, int, int, int, int, int, int) override {
    // A std::runtime_error from layout is not caught by the load; the "layout" case below expects
    // it to be thrown out of LoadHtml.
    throw std::runtime_error("layout failed");
  }
};

void AddSection(TSectionList& s, int height) {
  // A probe of fixed height that reports no width and records nothing.
  s.AddSection(std::make_unique<TProbeSection>(Fixed(height), 0, nullptr), 0);
}

}  // namespace

TEST(FolioLoad, AnEmptyDocumentIsAsTallAndWideAsItsMargins) {
  struct Case {
    int marginWidth, marginHeight;
    TScrollStyle bars;
    // The expected height is twice marginHeight and the expected width twice marginWidth. For
    // example, margins of 3 and 7 give 14 tall and 6 wide.
    int height, width;
  } cases[] = {
      {10, 5, TScrollStyle::ssBoth, 10, 20},
      {10, 5, TScrollStyle::ssNone, 10, 20},
      {3, 7, TScrollStyle::ssBoth, 14, 6},
      {0, 0, TScrollStyle::ssVertical, 0, 0},
  };
  for (const Case& c : cases) {
    Viewer v;
    v.folio.SetScrollBars(c.bars);
    v.folio.SetMarginWidth(c.marginWidth);
    v.folio.SetMarginHeight(c.marginHeight);
    v.folio.LoadHtml(NoContent("<p>anything at all</p>"));
    EXPECT_EQ(v.folio.DocumentHeight(), c.height) << c.marginHeight;
    // The body spans the page, or its margins when they are wider.
    EXPECT_EQ(v.folio.DocumentWidth(), std::max(c.width, v.folio.PaintPanel().Width())) << c.marginWidth;
    EXPECT_EQ(v.folio.SourceText(), NoContent("<p>anything at all</p>"));
    EXPECT_EQ(v.folio.DocumentName(), "");
    EXPECT_FALSE(v.folio.VScrollBar().Visible());
  }
}

TEST(FolioLoad, ALoadRaisesItsEventsInOrder) {
  Viewer v;
  std::vector<std::string> log;
  v.folio.OnProcessing = [&](TFolio&, bool on) { log.push_back(on ? "processing on" : "processing off"); };
  v.folio.OnProgress = [&](TFolio& f, TProgressStage stage, int pct) {
    // Each progress report is logged with whether painting is suspended at that moment. Both the
    // start and the end of a load must be reported while it is.
    log.push_back((stage == TProgressStage::psStarting ? "start " : "end ") + std::to_string(pct) +
                  (f.PaintSuspended() ? " suspended" : ""));
  };
  v.folio.OnSoundRequest = [&](TFolio&, const std::string& src, int loop, bool stop) {
    log.push_back("sound '" + src + "' " + std::to_string(loop) + (stop ? " stop" : ""));
  };
  v.folio.OnParseBegin = [&](TFolio& f, std::string& text) {
    log.push_back("parse " + text);
    EXPECT_TRUE(f.Processing());
    EXPECT_EQ(f.SectionList().ProgressShare, 75);
    // The handler may replace the text, and the replacement is what SourceText keeps afterwards.
    text = "replaced";
  };
  v.folio.OnParseEnd = [&](TFolio&) { log.push_back("parse end"); };
  v.folio.LoadHtml("text");
  // The order is processing on, progress 0 with painting suspended, a stop request to any sound,
  // then parse begin and parse end, progress 100, and processing off last.
  EXPECT_EQ(log, (std::vector<std::string>{"processing on", "start 0 suspended", "sound '' 0 stop", "parse text",
                                           "parse end", "end 100 suspended", "processing off"}));
  EXPECT_EQ(v.folio.SourceText(), "replaced");
  EXPECT_FALSE(v.folio.PaintSuspended());
}

TEST(FolioLoad, NothingStartsWhileALoadIsUnderWay) {
  Viewer v;
  TempDir dir;
  std::string file = dir.Write("other.htm", "x");
  int processingEvents = 0;
  v.folio.OnProcessing = [&](TFolio&, bool) { ++processingEvents; };
  v.folio.OnParseEnd = [&](TFolio& f) {
    // Every call in this handler is made while the outer load is still running, and each one must
    // leave the document as the outer load builds it.
    f.LoadHtml("inner", "inner.htm");
    f.LoadHtmlFile(file);
    f.LoadImageDocument(file);
    f.ClearDocument();
    f.SetViewImages(false);
  };
  v.folio.LoadHtml(NoContent("outer"));
  EXPECT_EQ(v.folio.SourceText(), NoContent("outer"));
  EXPECT_EQ(v.folio.DocumentName(), "");
  EXPECT_TRUE(v.folio.ViewImages());
  EXPECT_EQ(v.folio.DocumentHeight(), 10);
  // Only the outer load's on and off events are seen. None of the inner calls started a load of
  // its own.
  EXPECT_EQ(processingEvents, 2);
}

TEST(FolioLoad, AFailedLoadGivesBackItsFlagsAndTheNextLoadWorks) {
  struct Case {
    const char* where;
    std::function<void(Viewer&)> arm;
    // Whether a final psEnding is still reported. That happens when the failure is in parsing or
    // layout. It does not happen when the failure is in the start-of-load events themselves.
    bool progressEnds;
  } cases[] = {
      {"parse begin",
       [](Viewer& v) { v.folio.OnParseBegin = [](TFolio&, std::string&) { throw std::runtime_error("x"); }; }, true},
      {"parse end", [](Viewer& v) { v.folio.OnParseEnd = [](TFolio&) { throw std::runtime_error("x"); }; }, true},
      {"layout",
       [](Viewer& v) { v.content = [](TSectionList& s) { s.AddSection(std::make_unique<TFailingSection>(), 0); }; },
       true},
      {"progress start",
       [](Viewer& v) {
         v.folio.OnProgress = [](TFolio&, TProgressStage s, int) {
           if (s == TProgressStage::psStarting) throw std::runtime_error("x");
         };
       },
       false},
      {"processing on",
       [](Viewer& v) {
         v.folio.OnProcessing = [](TFolio&, bool on) {
           if (on) throw std::runtime_error("x");
         };
       },
       false},
  };
  for (const Case& c : cases) {
    Viewer v;
    c.arm(v);
    std::vector<TProgressStage> stages;
    // The armed handler is kept and wrapped, so it still throws while the stages are being
    // recorded. Arming must therefore happen before this line.
    auto progress = v.folio.OnProgress;
    v.folio.OnProgress = [&](TFolio& f, TProgressStage s, int p) {
      stages.push_back(s);
      if (progress) progress(f, s, p);
    };
    EXPECT_THROW(v.folio.LoadHtml("doc"), std::runtime_error) << c.where;
    EXPECT_FALSE(v.folio.Processing()) << c.where;
    EXPECT_FALSE(v.folio.PaintSuspended()) << c.where;
    EXPECT_EQ(!stages.empty() && stages.back() == TProgressStage::psEnding, c.progressEnds) << c.where;

    // With every handler and the content hook removed, a plain load must succeed, which shows the
    // failed load left no flag set.
    v.folio.OnParseBegin = nullptr;
    v.folio.OnParseEnd = nullptr;
    v.folio.OnProgress = nullptr;
    v.folio.OnProcessing = nullptr;
    v.content = nullptr;
    v.folio.LoadHtml(NoContent("again"));
    EXPECT_EQ(v.folio.DocumentHeight(), 10) << c.where;
  }
}

TEST(FolioLoad, TheFirstExceptionPassesWhenTheCleanUpFailsToo) {
  Viewer v;
  v.folio.OnParseBegin = [](TFolio&, std::string&) { throw std::runtime_error("first"); };
  // Both clean-up events also throw, but the load must let the first exception through. Processing
  // and suspension must still be cleared.
  v.folio.OnProgress = [](TFolio&, TProgressStage s, int) {
    if (s == TProgressStage::psEnding) throw std::logic_error("second");
  };
  v.folio.OnProcessing = [](TFolio&, bool on) {
    if (!on) throw std::logic_error("third");
  };
  try {
    v.folio.LoadHtml("doc");
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "first");
  }
  EXPECT_FALSE(v.folio.Processing());
  EXPECT_FALSE(v.folio.PaintSuspended());
}

TEST(FolioLoad, FilesLoadWithTheirFullNameAndText) {
  Viewer v;
  TempDir dir;
  std::string page = dir.Write("page.htm", NoContent("<b>file text</b>"));
  std::string seen = "unset";
  v.folio.OnParseBegin = [&](TFolio& f, std::string& text) {
    seen = text;
    EXPECT_EQ(plat::Screen().Cursor, plat::crHourGlass);
    AddSection(f.SectionList(), 400);
  };
  // The destination after '#' is not part of the file name. DocumentName is the file's full path
  // without it.
  v.folio.LoadHtmlFile(page + "#nowhere");
  EXPECT_EQ(v.folio.DocumentName(), FullPathOf(page));
  EXPECT_EQ(v.folio.FileKind(), kKindHtml);
  EXPECT_EQ(seen, NoContent("<b>file text</b>"));
  EXPECT_EQ(v.folio.DocumentHeight(), 410);
  EXPECT_EQ(plat::Screen().Cursor, plat::crDefault);

  std::string picture = dir.Write("a picture.gif", "GIF89a");
  v.folio.LoadImageDocument(picture);
  EXPECT_EQ(v.folio.FileKind(), kKindImage);
  // The parse handler still runs, but it is given empty text.
  EXPECT_EQ(seen, "");  // an image document has no text of its own
  EXPECT_EQ(v.folio.DocumentName(), FullPathOf(picture));

  // An empty name returns without loading, so the picture remains the document.
  v.folio.LoadHtmlFile("");  // no name: nothing
  EXPECT_EQ(v.folio.DocumentName(), FullPathOf(picture));
}

TEST(FolioLoad, FileNamesAreFoundAsDocumentsWriteThem) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path("Sub"));
  const std::string page = dir.Write("Sub/Doc.htm", "in sub");
  const std::string root = dir.Path("");  // ends in "/"
  struct Case {
    std::string name;
  } cases[] = {
      {root + "Sub/Doc.htm"},          // as it is
      {root + "Sub\\Doc.htm"},         // backslashes
      {root + "sub/doc.HTM"},          // another case
      {root + "SUB\\DOC.htm#part"},    // both, and a destination
  };
  // Each spelling, with backslashes, another letter case or a destination, must resolve to the one
  // file on disk.
  for (const Case& c : cases) {
    Viewer v;
    std::string seen;
    v.folio.OnParseBegin = [&](TFolio&, std::string& text) { seen = text; };
    v.folio.LoadHtmlFile(c.name);
    EXPECT_EQ(v.folio.DocumentName(), FullPathOf(page)) << c.name;
    EXPECT_EQ(seen, "in sub") << c.name;
  }
  Viewer v;
  // A missing file, a missing directory and a directory name each fail. The message repeats the
  // name exactly as it was passed.
  for (const std::string& name : {root + "Sub\\Missing.htm", root + "Other\\Doc.htm", root + "Sub"}) {
    try {
      v.folio.LoadHtmlFile(name);
      ADD_FAILURE() << "no exception for " << name;
    } catch (const plat::EInOutError& e) {
      EXPECT_EQ(std::string(e.what()), "Can't locate file: " + name);  // the name as written
    }
  }
}

TEST(FolioLoad, AMissingFileKeepsTheCurrentDocument) {
  Viewer v;
  TempDir dir;
  v.content = [](TSectionList& s) { AddSection(s, 300); };
  v.folio.LoadHtml(NoContent("current"), dir.Path("current.htm"));
  ASSERT_EQ(v.folio.DocumentHeight(), 310);
  int sections = v.folio.SectionList().Count();
  std::string missing = dir.Path("missing.htm");
  // A destination is dropped from the message. The directory itself, named by an empty path,
  // counts as a file that cannot be located.
  for (const std::string& name : {missing, missing + "#part", dir.Path("")}) {
    try {
      v.folio.LoadHtmlFile(name);
      ADD_FAILURE() << "no exception for " << name;
    } catch (const plat::EInOutError& e) {
      EXPECT_EQ(std::string(e.what()), "Can't locate file: " + name.substr(0, name.find('#')));
    }
    EXPECT_FALSE(v.folio.Processing());
    EXPECT_EQ(plat::Screen().Cursor, plat::crDefault);
    EXPECT_EQ(v.folio.DocumentName(), FullPathOf(dir.Path("current.htm")));
    // The current document's sections, name and text all remain as they were.
    EXPECT_EQ(v.folio.SectionList().Count(), sections);
    EXPECT_EQ(v.folio.SourceText(), NoContent("current"));
  }
}

TEST(FolioLoad, AFileLoadThatFailsAfterReadingStillLaysOutWhatWasBuilt) {
  Viewer v;
  TempDir dir;
  std::string page = dir.Write("page.htm", "x");
  v.folio.OnParseBegin = [](TFolio& f, std::string&) {
    // The section is added before the failure. The load still lays out what was built, takes the
    // new file's name and clears its flags.
    AddSection(f.SectionList(), 250);
    throw std::runtime_error("reader failed");
  };
  EXPECT_THROW(v.folio.LoadHtmlFile(page), std::runtime_error);
  EXPECT_EQ(v.folio.DocumentHeight(), 250);
  EXPECT_EQ(v.folio.DocumentName(), FullPathOf(page));
  EXPECT_FALSE(v.folio.Processing());
  EXPECT_FALSE(v.folio.PaintSuspended());
}

TEST(FolioLoad, ScrollPositionAfterALoadFollowsTheReference) {
  Viewer v;
  TSectionBase* part2 = nullptr;
  v.content = [&](TSectionList& s) {
    AddSection(s, 500);
    part2 = Viewer::Add(s, std::make_unique<TProbeSection>(Fixed(500), 0, nullptr));
    // Destinations are stored upper-case.
    s.IDNames.AddObject("PART2", part2);
  };
  v.folio.LoadHtml("a", "page.htm");
  v.folio.ScrollToY(300);
  ASSERT_EQ(v.folio.VScrollBar().Position32(), 300);
  // Loading the same name again keeps the scroll position. A different name or no name at all goes
  // back to the top.
  v.folio.LoadHtml("a", "page.htm");  // the same name again: the view stays
  EXPECT_EQ(v.folio.VScrollBar().Position32(), 300);
  EXPECT_EQ(v.folio.SectionList().ScrollTop, 300);
  v.folio.LoadHtml("a", "other.htm");  // another name: the top
  EXPECT_EQ(v.folio.VScrollBar().Position32(), 0);
  v.folio.ScrollToY(300);
  v.folio.LoadHtml("a");  // no name: always the top
  EXPECT_EQ(v.folio.VScrollBar().Position32(), 0);

  v.folio.LoadHtml("a", "#part2");  // looked up upper-cased
  EXPECT_EQ(v.folio.VScrollBar().Position32(), 500);
  ASSERT_FALSE(v.folio.VisitedList().empty());
  EXPECT_EQ(v.folio.VisitedList().front(), "#part2");
  v.folio.LoadHtml("a", "#nothere");
  // An unknown destination leaves the view at the top.
  EXPECT_EQ(v.folio.VScrollBar().Position32(), 0);
  // Jumps beyond the end stop at the last page.
  EXPECT_TRUE(v.folio.JumpToDestination("#PART2"));
  // A destination below the end of the document is clamped to the last full page.
  part2->TopY = 5000;
  EXPECT_TRUE(v.folio.JumpToDestination("part2"));
  EXPECT_EQ(v.folio.VScrollBar().Position32(), v.folio.DocumentHeight() - v.folio.PaintPanel().Height());
  EXPECT_FALSE(v.folio.JumpToDestination(""));
  EXPECT_FALSE(v.folio.JumpToDestination("#"));
}

TEST(FolioLoad, MetaRefreshIsRaisedAfterTheLoad) {
  struct Case {
    const char* httpEq;
    const char* content;
    bool raised;
    int delay;
    const char* url;
  } cases[] = {
      {"refresh", "0; URL=next.htm", true, 1, "next.htm"},
      {"REFRESH", "5;url=Page%20Two.htm;x", true, 5, "Page%20Two.htm;x"},
      {"Refresh", "12", true, 12, ""},
      {"refresh", " 3 ;url=a", false, 0, ""},  // nothing may follow the number
      {"refresh", "soon; url=a", false, 0, ""},
      {"refresh", "-1; url=a", false, 0, ""},
      {"refresh", "99999999999; url=a", false, 0, ""},
      {"expires", "5", false, 0, ""},
  };
  for (const Case& c : cases) {
    Viewer v;
    std::vector<std::string> meta;
    v.folio.OnMeta = [&](TFolio&, const std::string& h, const std::string& n, const std::string& content) {
      meta.push_back(h + "|" + n + "|" + content);
    };
    v.folio.OnParseBegin = [&](TFolio& f, std::string&) { f.ApplyMetaElement(c.httpEq, "n", c.content); };
    int raised = 0, delay = 0;
    std::string url;
    v.folio.OnMetaRefresh = [&](TFolio& f, int d, const std::string& u) {
      ++raised, delay = d, url = u;
      // The refresh is raised only after processing has ended.
      EXPECT_FALSE(f.Processing());
    };
    v.folio.LoadHtml("doc");
    EXPECT_EQ(raised, c.raised ? 1 : 0) << c.content;
    EXPECT_EQ(delay, c.delay) << c.content;
    EXPECT_EQ(url, c.url) << c.content;
    // OnMeta sees every element, refresh or not, with its content unchanged.
    EXPECT_EQ(meta, (std::vector<std::string>{std::string(c.httpEq) + "|n|" + c.content}));
  }
  // Without a refresh handler nothing is noted.
  Viewer v;
  v.folio.OnParseBegin = [](TFolio& f, std::string&) { f.ApplyMetaElement("refresh", "", "5"); };
  v.folio.LoadHtml("doc");
  // Without an OnMetaRefresh handler no delay is stored, even for a valid refresh.
  EXPECT_EQ(v.folio.MetaRefreshDelay(), 0);
}

TEST(FolioLoad, TheImageDocumentEscapesTheFileName) {
  EXPECT_EQ(ImageDocumentText("/pics/cat.gif"), "<img src=\"/pics/cat.gif\">");
  // &, <, > and " are replaced by entities, so no file name can close the attribute or the tag.
  EXPECT_EQ(ImageDocumentText("a&b <c> \"d\".gif"), "<img src=\"a&amp;b &lt;c&gt; &quot;d&quot;.gif\">");
  EXPECT_EQ(ImageDocumentText("x\"><script>.png"), "<img src=\"x&quot;&gt;&lt;script&gt;.png\">");
}

TEST(FolioLoad, ClearingEmptiesTheDocumentAndHidesTheBars) {
  Viewer v;
  v.content = [](TSectionList& s) { AddSection(s, 1000); };
  v.folio.LoadHtml("doc");
  ASSERT_TRUE(v.folio.VScrollBar().Visible());
  // The timer is started here so that the test can show clearing stops it.
  v.folio.HoverTimer().SetEnabled(true);
  v.folio.ClearDocument();
  EXPECT_EQ(v.folio.SectionList().Count(), 0);
  EXPECT_FALSE(v.folio.VScrollBar().Visible());
  EXPECT_FALSE(v.folio.HScrollBar().Visible());
  EXPECT_EQ(v.folio.VScrollBar().Max32(), 0);
  EXPECT_FALSE(v.folio.HoverTimer().Enabled());
  EXPECT_EQ(v.folio.PageTitle(), "");
  // Clearing also drops the title and the selection anchor.
  EXPECT_EQ(v.folio.SelectionAnchor(), -1);
}

TEST(FolioLoad, AFileThatCannotBeReadKeepsTheCurrentDocumentAndReportsTheError) {
  TempDir dir;
  struct Case {
    std::string name;
    std::string message;  // the start of the error
  } cases[] = {
      // A regular file whose reading fails, as root too: reading this
      // process's memory from address 0.
      {"/proc/self/mem", "Cannot read file \"/proc/self/mem\". "},
      // A directory named like the file is no file at all.
      {dir.Path("dir.htm"), "Can't locate file: " + dir.Path("dir.htm")},
  };
  std::filesystem::create_directory(dir.Path("dir.htm"));
  for (const Case& c : cases) {
    // The /proc case runs only where that file exists and is a regular file.
    if (c.name == "/proc/self/mem" && !std::filesystem::is_regular_file(c.name)) continue;  // no /proc here
    Viewer v;
    v.content = [](TSectionList& s) { AddSection(s, 300); };
    v.folio.LoadHtml(NoContent("current"), dir.Path("current.htm"));
    ASSERT_EQ(v.folio.DocumentHeight(), 310);
    int parses = 0;
    v.folio.OnParseBegin = [&](TFolio&, std::string&) { ++parses; };
    try {
      v.folio.LoadHtmlFile(c.name);
      ADD_FAILURE() << "no exception for " << c.name;
    } catch (const plat::EInOutError& e) {
      // Only the start of the message is compared: rfind at 0 returns 0 only for a prefix.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    // The failure happens before parsing, so the parse handler never runs.
    EXPECT_EQ(parses, 0) << c.name;
    EXPECT_FALSE(v.folio.Processing());
    EXPECT_FALSE(v.folio.PaintSuspended());
    EXPECT_EQ(plat::Screen().Cursor, plat::crDefault);
    EXPECT_EQ(v.folio.DocumentName(), FullPathOf(dir.Path("current.htm"))) << c.name;
    EXPECT_EQ(v.folio.SourceText(), NoContent("current"));
    EXPECT_EQ(v.folio.SectionList().Count(), 2) << c.name;  // the section and the body
    EXPECT_EQ(v.folio.DocumentHeight(), 310);
  }
  // Unreadable for want of permission (not for the superuser, who may read anything).
  if (::geteuid() != 0) {
    std::string locked = dir.Write("locked.htm", "<p>secret");
    // Without permissions, reading fails. Root can read anyway, which is why this block is skipped
    // for uid 0.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    Viewer v;
    v.folio.LoadHtml(NoContent("current"), dir.Path("current.htm"));
    EXPECT_THROW(v.folio.LoadHtmlFile(locked), plat::EInOutError);
    EXPECT_EQ(v.folio.SourceText(), NoContent("current"));
  }
}
