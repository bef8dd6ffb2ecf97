// Pictures and panels through the viewer: its picture and panel events
// handed to the document root, pictures the application supplies shown
// where the document puts them, the loading picture for a picture that
// comes later, the body's background picture in tiles, the image document
// of a file in a subdirectory, and panel windows placed by the paint.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "folio_fixture.h"
#include "images/engine_pictures.h"
#include "layout/panel_obj.h"
#include "platform/bitmap.h"
#include "tests/images/gif_builder.h"
#include "tests/images/picture_bytes.h"

using namespace html;
using folio_test::TempDir;
using folio_test::Viewer;

namespace {

constexpr plat::TColor kDocColor = plat::clYellow;
const uint32_t kDocPixel = plat::ColorToRGB(kDocColor);

// A picture whose pixels all differ (up to 8 x 8): the colour of (x, y),
// as a painted pixel reads, and as picture files write it (0xRRGGBB).
plat::TColor PatColor(int x, int y) { return plat::RGB(0x20 + 25 * x, 0x10 + 28 * y, 0xC0); }
uint32_t Pat(int x, int y) { return plat::ColorToRGB(PatColor(x, y)); }
uint32_t PatFile(int x, int y) { return uint32_t(0x20 + 25 * x) << 16 | uint32_t(0x10 + 28 * y) << 8 | 0xC0; }

std::unique_ptr<plat::TBitmap> PatBitmap(int w, int h) {
  auto b = std::make_unique<plat::TBitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, PatColor(x, y));
  return b;
}

// A palette PNG of the pattern, opaque.
picbytes::TBytes PatPng(int w, int h) {
  std::vector<uint32_t> palette;
  picbytes::TBytes indices;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      indices.push_back(uint8_t(palette.size()));
      palette.push_back(PatFile(x, y));
    }
  return picbytes::PalettePng(w, h, indices, palette, {});
}

// A 200 x 150 viewer without border or bars on a yellow background.
struct PictureViewer : Viewer {
  PictureViewer() {
    folio.SetBorderStyle(THTMLBorderStyle::htNone);
    folio.SetScrollBars(TScrollStyle::ssNone);
    folio.SetDefBackground(kDocColor);
    folio.SetBounds(0, 0, 200, 150);
  }
  plat::TBitmap Paint() {
    plat::TBitmap b(200, 150);
    folio.PaintTo(b.Canvas(), 0, 0);
    return b;
  }
};

// The places where all w x h pixels of `pic` show.
template <class Pic>
std::vector<plat::TPoint> Find(const plat::TBitmap& b, int w, int h, Pic pic) {
  std::vector<plat::TPoint> found;
  for (int y0 = 0; y0 + h <= b.Height(); ++y0)
    for (int x0 = 0; x0 + w <= b.Width(); ++x0) {
      bool all = true;
      for (int y = 0; y < h && all; ++y)
        for (int x = 0; x < w && all; ++x) all = b.GetPixel(x0 + x, y0 + y) == pic(x, y);
      if (all) found.push_back({x0, y0});
    }
  return found;
}

int Count(const plat::TBitmap& b, uint32_t pixel) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) == pixel;
  return n;
}

// An image or panel aligned to the top of the first line, without
// spacing, lies at the document's top-left corner inside the body's margins.
plat::TPoint MarginCorner(const TFolio& f) { return {f.MarginWidth(), f.MarginHeight()}; }

}  // namespace

// ---------------------------------------------------------------- events

TEST(FolioImages, SettingAPictureOrPanelEventHandsItToTheRoot) {
  Viewer v;
  TFolio& f = v.folio;
  TSectionList& root = f.SectionList();
  EXPECT_FALSE(root.OnBitmapRequest || root.OnImageRequest || root.OnPanelCreate || root.OnPanelDestroy ||
               root.OnPanelPrint);
  std::vector<std::string> heard;
  f.SetOnBitmapRequest([&](TFolio* s, const std::string& src, std::unique_ptr<plat::TBitmap>&, plat::TColor&) {
    heard.push_back("bitmap " + src + (s == &f ? " viewer" : ""));
  });
  f.SetOnImageRequest([&](TFolio* s, const std::string& src, const TMemoryStream*&) {
    heard.push_back("image " + src + (s == &f ? " viewer" : ""));
  });
  f.SetOnPanelCreate([&](TFolio*, const std::string& name, const std::string&, const std::string&, TFolioPanel&) {
    heard.push_back("create " + name);
  });
  f.SetOnPanelDestroy([&](TFolio*, TFolioPanel&) { heard.push_back("destroy"); });
  f.SetOnPanelPrint([&](TFolio*, TFolioPanel&, plat::TBitmap&) { heard.push_back("print"); });
  EXPECT_TRUE(f.OnBitmapRequest() && f.OnImageRequest() && f.OnPanelCreate() && f.OnPanelDestroy() &&
              f.OnPanelPrint());

  // Loads keep them: the root's handlers belong to the viewer, not the document.
  f.LoadHtml("x");
  std::unique_ptr<plat::TBitmap> bitmap;
  plat::TColor color = -1;
  const TMemoryStream* stream = nullptr;
  TFolioPanel panel;
  plat::TBitmap picture(1, 1);
  root.OnBitmapRequest(&f, "a.bmp", bitmap, color);
  root.OnImageRequest(&f, "b.png", stream);
  root.OnPanelCreate(&f, "p", "", "", panel);
  root.OnPanelDestroy(&f, panel);
  root.OnPanelPrint(&f, panel, picture);
  EXPECT_EQ(heard, (std::vector<std::string>{"bitmap a.bmp viewer", "image b.png viewer", "create p", "destroy",
                                             "print"}));

  // Clearing one clears the root's.
  f.SetOnBitmapRequest(nullptr);
  f.SetOnPanelPrint(nullptr);
  EXPECT_FALSE(root.OnBitmapRequest);
  EXPECT_FALSE(root.OnPanelPrint);
  EXPECT_TRUE(root.OnImageRequest);
}

namespace {
class TRootedFolio : public TFolio {
 public:
  using TFolio::TFolio;
  std::string ExpandName(const std::string& name) const override { return "expanded:" + name; }
};
}  // namespace

TEST(FolioImages, TheRootExpandsNamesAsTheViewerDoes) {
  Viewer v;
  TempDir dir;
  v.folio.LoadHtml("x", dir.Path("page.htm"));
  ASSERT_TRUE(v.folio.SectionList().ExpandName);
  EXPECT_EQ(v.folio.SectionList().ExpandName("pics/a.gif"), v.folio.ExpandName("pics/a.gif"));
  EXPECT_EQ(v.folio.SectionList().ExpandName("pics/a.gif"), dir.Path("pics/a.gif"));

  plat::TForm form;
  TRootedFolio own(&form);
  EXPECT_EQ(own.SectionList().ExpandName("a.gif"), "expanded:a.gif");
}

// ---------------------------------------------------------------- pictures in the document

TEST(FolioImages, ABitmapFromTheApplicationShowsWhereTheImageIs) {
  PictureViewer v;
  std::vector<std::string> asked;
  v.folio.SetOnBitmapRequest(
      [&](TFolio*, const std::string& src, std::unique_ptr<plat::TBitmap>& bitmap, plat::TColor& color) {
        asked.push_back(src);
        EXPECT_FALSE(bitmap);
        EXPECT_EQ(color, -1);
        if (src == "pic.bmp") bitmap = PatBitmap(8, 6);
      });
  v.folio.LoadHtml("<img src=\"pic.bmp\" align=top>");
  // Asked by the name as written: with a handler, names are not expanded.
  EXPECT_EQ(asked, (std::vector<std::string>{"pic.bmp"}));
  plat::TBitmap b = v.Paint();
  EXPECT_EQ(Find(b, 8, 6, Pat), (std::vector<plat::TPoint>{MarginCorner(v.folio)}));
}

TEST(FolioImages, FloatingPicturesLieAgainstTheMarginsAtTheirSpacing) {
  // A left float starts at the body's left margin plus its left spacing; a
  // right float ends at the right margin less its right spacing (the
  // viewer is 200 wide, without bars or border). Both at the top margin.
  struct Case {
    const char* html;
    int (*x)(const TFolio&);
  } cases[] = {
      {"<img src=\"pic.bmp\" align=left hspace=0>x", [](const TFolio& f) { return f.MarginWidth(); }},
      {"<img src=\"pic.bmp\" align=left hspace=7>x", [](const TFolio& f) { return f.MarginWidth() + 7; }},
      {"<img src=\"pic.bmp\" align=left>x", [](const TFolio& f) { return f.MarginWidth() + 3; }},
      {"<img src=\"pic.bmp\" align=right hspace=0>x", [](const TFolio& f) { return 200 - f.MarginWidth() - 8; }},
      {"<img src=\"pic.bmp\" align=right hspace=5>x",
       [](const TFolio& f) { return 200 - f.MarginWidth() - 5 - 8; }},
  };
  for (const Case& c : cases) {
    PictureViewer v;
    v.folio.SetOnBitmapRequest([](TFolio*, const std::string&, std::unique_ptr<plat::TBitmap>& bitmap,
                                  plat::TColor&) { bitmap = PatBitmap(8, 6); });
    v.folio.LoadHtml(c.html);
    plat::TBitmap b = v.Paint();
    EXPECT_EQ(Find(b, 8, 6, Pat), (std::vector<plat::TPoint>{{c.x(v.folio), v.folio.MarginHeight()}})) << c.html;
  }
}

TEST(FolioImages, BytesFromTheApplicationShowWhereTheImageIs) {
  struct Case {
    const char* what;
    picbytes::TBytes bytes;
  } cases[] = {
      {"png", PatPng(8, 6)},
      {"bmp", picbytes::Bmp24(8, 6, PatFile)},
  };
  for (const Case& c : cases) {
    PictureViewer v;
    std::vector<std::string> asked;
    v.folio.SetOnImageRequest([&](TFolio* sender, const std::string& src, const TMemoryStream*& stream) {
      EXPECT_EQ(sender, &v.folio);
      EXPECT_EQ(stream, nullptr);
      asked.push_back(src);
      stream = &c.bytes;
    });
    v.folio.LoadHtml("<img src=\"pic\" align=top>");
    EXPECT_EQ(asked, (std::vector<std::string>{"pic"})) << c.what;
    plat::TBitmap b = v.Paint();
    EXPECT_EQ(Find(b, 8, 6, Pat), (std::vector<plat::TPoint>{MarginCorner(v.folio)})) << c.what;
  }
}

TEST(FolioImages, APictureThatComesLaterShowsTheLoadingPicture) {
  PictureViewer v;
  v.folio.SetOnImageRequest(
      [&](TFolio*, const std::string&, const TMemoryStream*& stream) { stream = &DelayStream(); });
  v.folio.LoadHtml("<img src=\"later.png\" align=top>");
  ASSERT_EQ(v.folio.SectionList().PendingImages.size(), 1u);
  EXPECT_EQ(v.folio.SectionList().PendingImages[0].Name, "later.png");
  plat::TBitmap b = v.Paint();
  const plat::TBitmap& loading = LoadingImage();
  // A placeholder box of at least 24 x 24, its picture 4 pixels in.
  const plat::TPoint corner = MarginCorner(v.folio);
  EXPECT_EQ(Find(b, loading.Width(), loading.Height(), [&](int x, int y) { return loading.GetPixel(x, y); }),
            (std::vector<plat::TPoint>{{corner.x + 4, corner.y + 4}}));
}

// ---------------------------------------------------------------- the body's background picture

TEST(FolioImages, TheBodysBackgroundPictureTilesTheDocument) {
  // Two frames: the first one shows in the tiles.
  giftest::TGifBuilder gif;
  gif.Header(4, 3, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF})
      .Control(0, 10)
      .Image(0, 0, 4, 3, {0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1})
      .Control(0, 10)
      .Image(0, 0, 4, 3, std::vector<uint8_t>(12, 2))
      .Trailer();
  auto gifPixel = [](int x, int y) {
    static const uint8_t index[12] = {0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1};
    return plat::ColorToRGB(index[y * 4 + x] ? plat::clLime : plat::clRed);
  };
  const picbytes::TBytes png = PatPng(4, 3);
  struct Case {
    const char* what;
    bool bytes;  // from the image request, else a bitmap from the bitmap request
    const picbytes::TBytes* stream;
    plat::TColor transparent;  // -1: none
    std::function<uint32_t(int, int)> tile;
  } cases[] = {
      {"bitmap", false, nullptr, -1, Pat},
      {"bitmap with a transparent colour", false, nullptr, PatColor(1, 2),
       [](int x, int y) { return x == 1 && y == 2 ? kDocPixel : Pat(x, y); }},
      {"png", true, &png, -1, Pat},
      {"animated gif", true, &gif.Bytes, -1, gifPixel},
  };
  for (const Case& c : cases) {
    PictureViewer v;
    if (c.bytes) {
      v.folio.SetOnImageRequest(
          [&](TFolio*, const std::string&, const TMemoryStream*& stream) { stream = c.stream; });
    } else {
      v.folio.SetOnBitmapRequest(
          [&](TFolio*, const std::string&, std::unique_ptr<plat::TBitmap>& bitmap, plat::TColor& color) {
            bitmap = PatBitmap(4, 3);
            color = c.transparent;
          });
    }
    v.folio.LoadHtml("<body background=\"tile\"></body>");
    ASSERT_NE(v.folio.SectionList().BackgroundImage, nullptr) << c.what;
    EXPECT_FALSE(v.folio.BackgroundPicture().Empty()) << c.what;
    plat::TBitmap b = v.Paint();
    int wrong = 0;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x)
        if (b.GetPixel(x, y) != c.tile(x % 4, y % 3) && ++wrong <= 3)
          ADD_FAILURE() << c.what << " (" << x << "," << y << ") " << std::hex << b.GetPixel(x, y);
    EXPECT_EQ(wrong, 0) << c.what;

    // A document without one leaves the colour alone.
    v.folio.LoadHtml("<body></body>");
    EXPECT_TRUE(v.folio.BackgroundPicture().Empty()) << c.what;
    EXPECT_EQ(Count(v.Paint(), kDocPixel), 200 * 150) << c.what;
  }
}

// ---------------------------------------------------------------- the image document

namespace {

// Makes a directory the current one while it lives.
class TCurrentDirScope {
 public:
  explicit TCurrentDirScope(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~TCurrentDirScope() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }

 private:
  std::filesystem::path old_;
};

// A 4 x 4 GIF of one colour.
picbytes::TBytes PlainGif(uint32_t color) {
  giftest::TGifBuilder gif;
  gif.Header(4, 4, {color, 0}).Image(0, 0, 4, 4, std::vector<uint8_t>(16, 0)).Trailer();
  return gif.Bytes;
}

}  // namespace

TEST(FolioImages, AnImageDocumentInASubdirectoryShowsItsPictureOnce) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path("sub/sub"));
  // Written as files write colours, read as painted pixels.
  const uint32_t red = plat::ColorToRGB(plat::clRed), blue = plat::ColorToRGB(plat::clBlue);
  picbytes::WriteFile(dir.Path("sub/pic.gif"), PlainGif(0xFF0000));
  picbytes::WriteFile(dir.Path("sub/a%41.gif"), PlainGif(0xFF0000));
  // Decoys where a wrong name would lead.
  picbytes::WriteFile(dir.Path("sub/sub/pic.gif"), PlainGif(0x0000FF));
  picbytes::WriteFile(dir.Path("sub/aA.gif"), PlainGif(0x0000FF));
  TCurrentDirScope cd(dir.Path(""));
  for (const char* name : {"sub/pic.gif", "SUB/Pic.GIF", "./sub/../sub/pic.gif", "sub/a%41.gif"}) {
    PictureViewer v;
    v.folio.LoadImageDocument(name);
    EXPECT_EQ(v.folio.FileKind(), kKindImage) << name;
    plat::TBitmap b = v.Paint();
    EXPECT_EQ(Count(b, red), 16) << name;
    EXPECT_EQ(Count(b, blue), 0) << name;
  }
  // An application that answers no bytes hears the name once, and the
  // file is found by it.
  PictureViewer v;
  std::vector<std::string> asked;
  v.folio.SetOnImageRequest([&](TFolio*, const std::string& src, const TMemoryStream*&) { asked.push_back(src); });
  v.folio.LoadImageDocument("sub/pic.gif");
  EXPECT_EQ(asked, (std::vector<std::string>{"pic.gif"}));
  EXPECT_EQ(Count(v.Paint(), red), 16);
}

TEST(FolioImages, TheImageDocumentsSourceIsTheFilesOwnName) {
  EXPECT_EQ(ImageDocumentSource("/a/b/pic.gif"), "pic.gif");
  EXPECT_EQ(ImageDocumentSource("sub/pic.gif"), "pic.gif");
  EXPECT_EQ(ImageDocumentSource("sub/a%41 b%.gif"), "a%2541 b%25.gif");
  EXPECT_EQ(ImageDocumentSource("%41.gif"), "%41.gif");  // a name beginning with "%" is read as it is
}

// ---------------------------------------------------------------- panels

TEST(FolioImages, APanelsWindowGoesWhereThePaintPutsIt) {
  PictureViewer v;
  std::vector<TFolioPanel*> created, destroyed;
  std::vector<std::string> args;
  v.folio.SetOnPanelCreate([&](TFolio* sender, const std::string& name, const std::string& type,
                               const std::string& src, TFolioPanel& panel) {
    EXPECT_EQ(sender, &v.folio);
    args.push_back(name + "|" + type + "|" + src);
    created.push_back(&panel);
    panel.SetColor(plat::clRed);
  });
  v.folio.SetOnPanelDestroy([&](TFolio* sender, TFolioPanel& panel) {
    EXPECT_EQ(sender, &v.folio);
    destroyed.push_back(&panel);
  });
  v.folio.LoadHtml("<panel name=clock type=t src=s width=40 height=30 align=top>");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(args, (std::vector<std::string>{"clock|t|s"}));
  TFolioPanel& window = *created[0];
  EXPECT_EQ(window.Parent(), &v.folio.PaintPanel());
  plat::TBitmap b = v.Paint();
  // Inline at the top of the first line, inside the body's margins.
  const plat::TPoint corner = MarginCorner(v.folio);
  EXPECT_EQ(window.BoundsRect(), (plat::TRect{corner.x, corner.y, corner.x + 40, corner.y + 30}));
  EXPECT_TRUE(window.Visible());
  // The window paints itself over the document: its colour inside its frame.
  EXPECT_EQ(Count(b, plat::ColorToRGB(plat::clRed)), 38 * 28);
  EXPECT_EQ(b.GetPixel(corner.x + 1, corner.y + 1), plat::ColorToRGB(plat::clRed));

  // The next document frees it, after telling the application.
  v.folio.LoadHtml("x");
  EXPECT_EQ(destroyed, created);
  EXPECT_TRUE(v.folio.SectionList().Panels.empty());
  for (const plat::TControl* c : v.folio.PaintPanel().Controls()) EXPECT_NE(c, created[0]);
}

TEST(FolioImages, APanelScrolledOutOfViewIsHiddenAndShownWhenBack) {
  PictureViewer v;
  TFolioPanel* window = nullptr;
  v.folio.SetOnPanelCreate(
      [&](TFolio*, const std::string&, const std::string&, const std::string&, TFolioPanel& panel) { window = &panel; });
  std::string doc = "<panel width=40 height=30 align=top>";
  for (int i = 0; i < 60; ++i) doc += "<p>line " + std::to_string(i) + "</p>";
  v.folio.LoadHtml(doc);
  ASSERT_NE(window, nullptr);
  ASSERT_GT(v.folio.DocumentHeight(), 1000);
  v.Paint();
  EXPECT_TRUE(window->Visible());
  // Far below the panel: the paint does not reach its line.
  v.folio.ScrollToY(800);
  v.Paint();
  EXPECT_FALSE(window->Visible());
  v.folio.ScrollToY(0);
  v.Paint();
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(window->Top(), v.folio.MarginHeight());
}

TEST(FolioImages, AnApplicationCanKeepAPanelHidden) {
  PictureViewer v;
  TFolioPanel* window = nullptr;
  v.folio.SetOnPanelCreate([&](TFolio*, const std::string&, const std::string&, const std::string&, TFolioPanel& p) {
    window = &p;
    p.SetColor(plat::clRed);
    p.PanelVisible = false;
  });
  v.folio.LoadHtml("<panel width=40 height=30>");
  ASSERT_NE(window, nullptr);
  plat::TBitmap b = v.Paint();
  EXPECT_FALSE(window->Visible());
  EXPECT_EQ(Count(b, plat::ColorToRGB(plat::clRed)), 0);
}
