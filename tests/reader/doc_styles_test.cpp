// Style sheets as the reader takes them: STYLE elements, linked sheets
// read from files (any letter case, regular files of at most 4 MiB only),
// and how style rules and STYLE attributes stand against the attributes
// of BODY and FONT.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "layout/body_block.h"
#include "reader/doc_reader.h"
#include "styles/colors.h"
#include "styles/style_types.h"
#include "tests/reader/reader_fixture.h"

using namespace html;
using reader_test::Doc;

namespace {

constexpr plat::TColor kGreen = plat::RGB(0, 255, 0);
constexpr size_t kFourMiB = size_t{4} << 20;
const char* const kGreenRule = ".x { color: #00ff00 }";

// A folder of its own under the system's temporary folder, removed with
// everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "reader_sheets_XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  // Writes `text` to the file `name` (its folders made) and answers its path.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path p = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

 private:
  std::string path_;
};

plat::TColor ColourOfX(const Doc& doc) {
  const plat::TFont* f = doc.FontOf(u'x');
  return f ? f->Color : plat::TColor{-1};
}

TBodyBlock* BodyOf(const Doc& doc) {
  for (int i = 0; i < doc.root.Count(); ++i)
    if (auto* b = dynamic_cast<TBodyBlock*>(doc.root.Section(i))) return b;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- STYLE

TEST(StyleElement, RulesApplyToWhatFollowsAndTheContentIsNotShown) {
  const struct {
    const char* html;
    plat::TColor x;
    const char* text;
  } cases[] = {
      {"<style>.x { color: #00ff00 }</style><span class=x>x</span>y", kGreen, "xy "},
      {"<style type=\"text/css\"><!--\r\n.x { color: #00ff00 }\r\n--></style><b class=x>x</b>", kGreen, "x "},
      {"<span class=x>x</span><style>.x { color: #00ff00 }</style>", plat::clBlack, "x "},
      {"<style>.y { color: #00ff00 }</style><span class=x>x</span>", plat::clBlack, "x "},
      {"<style>.x { color: #00ff00 }", plat::clBlack, ""},
  };
  for (const auto& c : cases) {
    Doc doc(c.html);
    EXPECT_EQ(doc.Text(), c.text) << c.html;
    if (*c.text) {
      EXPECT_EQ(ColourOfX(doc), c.x) << c.html;
    }
  }
}

// A style rule for the element wins over its presentational attributes.
TEST(StyleElement, RulesStandBeforeAttributes) {
  Doc font("<style>font { color: #0000ff }</style><font color=#ff0000>x</font>");
  EXPECT_EQ(ColourOfX(font), plat::RGB(0, 0, 255));
  Doc plain("<font color=#ff0000>x</font>");
  EXPECT_EQ(ColourOfX(plain), static_cast<plat::TColor>(plat::RGB(255, 0, 0) | PaletteFlag()));

  Doc body("<body style=\"margin-left: 3px; background-color: #ff0000\" marginwidth=50 bgcolor=#0000ff>x");
  TBodyBlock* b = BodyOf(body);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->BoxSource[piMarginRight].AsInteger(), 50);
  EXPECT_NE(b->BoxSource[piMarginLeft].AsInteger(), 50);
  EXPECT_EQ(body.root.Background, static_cast<plat::TColor>(plat::RGB(255, 0, 0) | PaletteFlag()));
}

// Inline elements with a border tell the document where they start and end.
TEST(StyleElement, BorderedInlineElementsAreRecorded) {
  Doc doc("a<span style=\"border: 1px solid\">b<b style=\"border: 2px dotted\">c</b></span>d<span>e</span>");
  ASSERT_EQ(doc.root.InlineList.Count(), 2u);
  const InlineRec* outer = doc.root.InlineList[0];
  const InlineRec* inner = doc.root.InlineList[1];
  EXPECT_LT(outer->StartSource, inner->StartSource);
  EXPECT_LT(inner->StartSource, inner->EndSource);
  EXPECT_LE(inner->EndSource, outer->EndSource);
  EXPECT_NE(outer->Serial, inner->Serial);
}

// ---------------------------------------------------------------- LINK

TEST(LinkedSheets, ARegularFileFoundInAnyLetterCase) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  folder.Write("Sheets/Main.CSS", kGreenRule);
  const std::string base = folder.Path() + "/SHEETS/";
  const struct {
    std::string link;
    bool applies;
  } cases[] = {
      {"<link rel=stylesheet href=\"" + base + "main.css\">", true},
      {"<link rel=StyleSheet href=\"" + base + "MAIN.css\">", true},
      {"<link rel=STYLESHEET href=\"" + folder.Path() + "\\Sheets\\Main.CSS\">", true},
      {"<link rel=\"alternate stylesheet\" href=\"" + base + "main.css\">", false},
      {"<link rel=next href=\"" + base + "main.css\">", false},
      {"<link rel=stylesheet href=\"" + base + "missing.css\">", false},
      {"<link rel=stylesheet href=\"" + base + "\">", false},  // a folder
      {"<link rel=stylesheet href=\"\">", false},
  };
  for (const auto& c : cases) {
    Doc doc(c.link + "<span class=x>x</span>");
    EXPECT_EQ(ColourOfX(doc) == kGreen, c.applies) << c.link;
    EXPECT_EQ(doc.Text(), "x ") << c.link;
    ASSERT_EQ(doc.links.size(), 1u) << c.link;  // the handler hears of every LINK
  }
}

TEST(LinkedSheets, AtMostFourMiB) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  std::string text = kGreenRule;
  text.resize(kFourMiB, ' ');
  const std::string fits = folder.Write("fits.css", text);
  text.push_back(' ');
  const std::string over = folder.Write("over.css", text);
  Doc fitting("<link rel=stylesheet href=\"" + fits + "\"><span class=x>x</span>");
  EXPECT_EQ(ColourOfX(fitting), kGreen);
  Doc tooLarge("<link rel=stylesheet href=\"" + over + "\"><span class=x>x</span>");
  EXPECT_EQ(ColourOfX(tooLarge), plat::clBlack);
}

TEST(LinkedSheets, APipeIsNotRead) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string pipe = folder.Path() + "/sheet.css";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Nobody writes to the pipe: reading it would never end.
  Doc doc("<link rel=stylesheet href=\"" + pipe + "\"><span class=x>x</span>");
  EXPECT_EQ(ColourOfX(doc), plat::clBlack);
  EXPECT_EQ(doc.Text(), "x ");
}

// The sheet's own addresses are taken against the folder of its name.
TEST(LinkedSheets, AddressesInTheSheetAreTakenAgainstItsFolder) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  folder.Write("sheets/main.css", "body { background-image: url(back.gif) }");
  Doc doc("<link rel=stylesheet href=\"" + folder.Path() + "/sheets/main.css\"><body>x");
  EXPECT_EQ(doc.root.BackgroundName, folder.Path() + "/sheets/back.gif");
}

// ---------------------------------------------------------------- what sections ask the reader

// While text is appended, the section asks the reader for the element in
// force: its case transform, and small capitals, for which the reader
// opens and closes a "small" element around the lower-case letters.
TEST(ReaderContext, TransformAndSmallCapitals) {
  Doc upper("<span style=\"text-transform: uppercase\">ab</span>c");
  EXPECT_EQ(upper.Text(), "ABc ");

  Doc caps("<span style=\"font-variant: small-caps\">Ab</span>c");
  EXPECT_EQ(caps.Text(), "ABc ");
  int pos = 0;
  TSection* s = caps.SectionWith(u'B', pos);
  ASSERT_TRUE(s);
  int index = 0;
  EXPECT_EQ(s->Fonts.RunAt(0, index)->RunFont->Size(), 12);    // A
  EXPECT_EQ(s->Fonts.RunAt(pos, index)->RunFont->Size(), 9);   // b, as a small capital
  EXPECT_EQ(caps.FontOf(u'c')->Size(), 12);                    // the "small" was closed again
  EXPECT_EQ(caps.root.ReaderContext, nullptr);
}
