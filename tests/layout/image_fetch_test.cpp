// Image objects fetching their pictures through the document root from
// files written by the tests: kinds of picture, the cache's use counts and
// a GIF copy per object, missing and corrupt files, pictures that come
// later, name expansion, backgrounds, the hover frames of ACTIVE GIFs, and
// what an object gives back when it goes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/scratch_dir.h"
#include "images/engine_pictures.h"
#include "images/gif_builder.h"
#include "images/image_cache.h"
#include "layout/font_obj.h"
#include "layout/image_obj.h"
#include "layout/section_list.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/png.h"

namespace html {
namespace {

using plat::TBitmap;
using plat::TColor;

// A 24-bit bottom-up BMP of w x h, pixel (x, y) = colour(x, y), written
// byte by byte.
std::vector<uint8_t> Bmp24(int w, int h, TColor (*colour)(int, int)) {
  const int stride = (w * 3 + 3) / 4 * 4;
  const uint32_t dataSize = uint32_t(stride * h), fileSize = 54 + dataSize;
  std::vector<uint8_t> b;
  auto u16 = [&](uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  b.push_back('B');
  b.push_back('M');
  u32(fileSize);
  u32(0);
  u32(54);
  u32(40);  // the info header
  u32(uint32_t(w));
  u32(uint32_t(h));
  u16(1);
  u16(24);
  u32(0);  // no compression
  u32(dataSize);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t c = uint32_t(colour(x, y));  // 0x00BBGGRR
      b.push_back(uint8_t(c >> 16));
      b.push_back(uint8_t(c >> 8));
      b.push_back(uint8_t(c));
    }
    for (int p = w * 3; p < stride; ++p) b.push_back(0);
  }
  return b;
}

TColor BmpColour(int x, int y) { return plat::RGB(uint8_t(10 + 40 * x), uint8_t(20 + 50 * y), 200); }

// A GIF of `frames` frames on a 2 x 2 screen; frame k is one colour, the
// table's entry k + 1.
const std::vector<uint32_t> kGifTable{0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFFFFFF, 0x808080, 0x123456};
const TColor kFrameColour[] = {plat::clRed, plat::clLime, plat::clBlue, plat::clYellow};

std::vector<uint8_t> Gif(int frames) {
  giftest::TGifBuilder b;
  b.Header(2, 2, kGifTable);
  for (int k = 0; k < frames; ++k) {
    b.Control(0, 10);
    const uint8_t c = uint8_t(k + 1);
    giftest::TImageOptions o;
    o.MinCodeSize = 3;
    b.Image(0, 0, 2, 2, {c, c, c, c}, o);
  }
  b.Trailer();
  return b.Bytes;
}

class ImageFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Made());
    Write("pic.bmp", Bmp24(3, 2, BmpColour));
    TBitmap png(2, 1);
    png.SetPixel(0, 0, plat::clRed);
    png.SetPixel(1, 0, plat::clBlue);
    plat::WritePng(png, Path("pic.png"));
    Write("two.gif", Gif(2));
    Write("three.gif", Gif(3));
    Write("four.gif", Gif(4));
    // A PNG signature and header chunk, then nothing that decodes.
    Write("corrupt.png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                          0, 0, 0, 9, 0, 0, 0, 9, 8, 2, 0, 0, 0, 1, 2, 3, 4, 'j', 'u', 'n', 'k'});
    Write("notabitmap.bmp", {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // An image of the file, laid out as in a line of text 400 wide.
  std::unique_ptr<TImageObj> Image(const std::string& name, TFontObj* run = nullptr) {
    auto obj = std::make_unique<TImageObj>(&root, name.empty() ? name : Path(name));
    obj->NoBorder = false;
    obj->SizeObject(&root, page.Canvas(), run, 400, 300);
    return obj;
  }
  int UseCount(const std::string& name) const {
    if (!root.ImageCache) return -1;
    const TBitmapItem* item = root.ImageCache->Find(Path(name));
    return item ? item->UseCount : -1;
  }
  // Paints the panel so that it is valid again.
  void ClearInvalid() {
    TBitmap scratch(1, 1);
    panel.PaintTo(scratch.Canvas(), 0, 0);
  }
  int Listed(const TGIFImage* gif) const {
    return int(std::count(root.AnimatedGifs.begin(), root.AnimatedGifs.end(), gif));
  }

  testing_support::TScratchDir scratch_{"image_fetch"};
  const std::filesystem::path& dir_ = scratch_.Path();
  plat::TPanel panel;
  TSectionList root{nullptr, &panel};
  TBitmap page{60, 60};
};

TEST_F(ImageFetchTest, BitmapFileAtItsNaturalSize) {
  auto obj = Image("pic.bmp");
  ASSERT_EQ(obj->PictureState(), TPictureState::Ready);
  ASSERT_NE(obj->Picture->Bitmap(), nullptr);
  EXPECT_EQ(obj->OrigPicture, obj->Picture);
  EXPECT_EQ(obj->PictureWidth, 3);
  EXPECT_EQ(obj->PictureHeight, 2);
  EXPECT_EQ(obj->OuterWidth, 3);
  EXPECT_EQ(obj->OuterHeight, 2);
  EXPECT_TRUE(obj->SizeKnown);
  const TPictureSource pixels = obj->Pixels();
  ASSERT_NE(pixels.Bitmap, nullptr);
  EXPECT_EQ(pixels.Mask, nullptr);  // no transparency asked for
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(TColor(pixels.Bitmap->GetPixel(x, y)), BmpColour(x, y)) << x << y;
}

// The second use of a file comes from the cache: the same picture, two
// users; each user gives its use back when it goes.
TEST_F(ImageFetchTest, SecondUseComesFromTheCache) {
  auto first = Image("pic.bmp");
  EXPECT_EQ(UseCount("pic.bmp"), 1);
  auto second = Image("pic.bmp");
  EXPECT_EQ(second->Picture, first->Picture);
  EXPECT_EQ(UseCount("pic.bmp"), 2);
  second.reset();
  EXPECT_EQ(UseCount("pic.bmp"), 1);
  first.reset();
  EXPECT_EQ(UseCount("pic.bmp"), 0);
}

// A PNG is an alpha picture: its pixels, and a bitmap of it for tiling.
TEST_F(ImageFetchTest, PngFileIsAnAlphaPicture) {
  auto obj = Image("pic.png");
  ASSERT_EQ(obj->PictureState(), TPictureState::Ready);
  ASSERT_NE(obj->Picture->Gp(), nullptr);
  EXPECT_EQ(obj->PictureWidth, 2);
  EXPECT_EQ(obj->PictureHeight, 1);
  const TPictureSource pixels = obj->Pixels();
  ASSERT_NE(pixels.Argb, nullptr);
  EXPECT_EQ(pixels.Width(), 2);
  const TBitmap* bitmap = obj->PictureBitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(TColor(bitmap->GetPixel(0, 0)), plat::clRed);
  EXPECT_EQ(TColor(bitmap->GetPixel(1, 0)), plat::clBlue);
}

// Each object plays a GIF of its own: the first takes the cache's, later
// ones a copy sharing its frames; every one is in the animation list once.
TEST_F(ImageFetchTest, GifCopyPerObject) {
  auto first = Image("two.gif");
  auto second = Image("two.gif");
  ASSERT_NE(first->Picture->Gif(), nullptr);
  ASSERT_NE(second->Picture->Gif(), nullptr);
  TGIFImage* a = first->Picture->Gif();
  TGIFImage* b = second->Picture->Gif();
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Strip, b->Strip);
  EXPECT_EQ(second->OrigPicture, second->Picture);
  EXPECT_EQ(UseCount("two.gif"), 2);
  EXPECT_EQ(Listed(a), 1);
  EXPECT_EQ(Listed(b), 1);
  EXPECT_EQ(first->PictureWidth, 2);
  // The first frame for tiling, also while another shows.
  b->SetCurrentFrame(2);
  const TBitmap* frame = second->PictureBitmap();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(TColor(frame->GetPixel(1, 1)), plat::clRed);
}

// Going, an image leaves the animation and pending lists and gives back
// its cache use; the root then steps no freed picture (the sanitizer
// build catches a use after free).
TEST_F(ImageFetchTest, DestroyLeavesTheRootsLists) {
  int requests = 0;
  root.OnImageRequest = [&](TFolio*, const std::string& src, const TMemoryStream*& stream) {
    ++requests;
    stream = src.find("later") != std::string::npos ? &DelayStream() : nullptr;
  };
  auto first = Image("two.gif");
  auto second = Image("two.gif");
  auto pending = Image("later.png");
  ASSERT_EQ(root.AnimatedGifs.size(), 2u);
  ASSERT_EQ(root.PendingImages.size(), 1u);
  TGIFImage* kept = first->Picture->Gif();
  second.reset();
  EXPECT_EQ(root.AnimatedGifs, std::vector<TGIFImage*>{kept});
  EXPECT_EQ(UseCount("two.gif"), 1);
  pending.reset();
  EXPECT_TRUE(root.PendingImages.empty());
  first.reset();
  EXPECT_TRUE(root.AnimatedGifs.empty());
  EXPECT_EQ(UseCount("two.gif"), 0);
  // The root's layout switches every listed GIF's animation.
  int index = 0, maxWidth = 0;
  root.LayoutCell(page.Canvas(), 0, index, maxWidth, 0, 0, 60);
  // The cache may now free the entry; the GIF's frames go with it.
  root.ImageCache->SetLimit(0);
  root.ImageCache->AgeAndPurge();
  EXPECT_EQ(root.ImageCache->Find(Path("two.gif")), nullptr);
}

// A printing copy gives back nothing: its objects share their pictures
// with the document's.
TEST_F(ImageFetchTest, ClonesUseNoCacheEntry) {
  auto source = Image("pic.bmp");
  TSectionList printRoot(nullptr, nullptr);
  printRoot.IsPrintCopy = true;
  auto clone = TImageObj::CreateClone(&printRoot, *source);
  EXPECT_EQ(clone->Picture, source->Picture);
  clone.reset();
  EXPECT_EQ(UseCount("pic.bmp"), 1);
  EXPECT_EQ(source->PictureState(), TPictureState::Ready);
}

// Nothing to show: the error picture through its mask, in a box of at
// least 24 x 24, or sized to the alternative text. A corrupt picture is
// no picture (the decoder's error does not escape the sizing).
TEST_F(ImageFetchTest, MissingOrCorruptFilesShowTheErrorPicture) {
  for (const char* name : {"missing.bmp", "corrupt.png", "notabitmap.bmp", ""}) {
    auto obj = Image(name);
    EXPECT_EQ(obj->PictureState(), TPictureState::Failed) << name;
    EXPECT_EQ(obj->Picture, ErrorImageObject()) << name;
    EXPECT_EQ(obj->Mask, &ErrorMask()) << name;
    EXPECT_EQ(obj->Transparency, TransCorner) << name;
    EXPECT_EQ(obj->OrigPicture, nullptr) << name;
    EXPECT_EQ(obj->OuterWidth, 24) << name;
    EXPECT_EQ(obj->OuterHeight, 24) << name;
    EXPECT_FALSE(obj->SizeKnown) << name;
    EXPECT_TRUE(obj->Pixels().Empty()) << name;
  }
  TImageObj alt(&root, Path("missing.bmp"));
  alt.AltTextW = u"A picture of the shop";
  alt.SizeObject(&root, page.Canvas(), nullptr, 400, 0);
  page.Canvas().Font().Name = "Arial";
  page.Canvas().Font().SetSize(8);
  EXPECT_EQ(alt.OuterWidth, page.Canvas().TextWidth(u"A picture of the shop") + 26);
  EXPECT_EQ(alt.OuterHeight, std::max(24, 2 * page.Canvas().TextHeight(u"A")));
}

// A picture that comes later shows the loading picture meanwhile; a second
// image of the same name (in other letters) waits for it without asking.
TEST_F(ImageFetchTest, PendingPicturesShowTheLoadingPicture) {
  int requests = 0;
  root.OnImageRequest = [&](TFolio*, const std::string&, const TMemoryStream*& stream) {
    ++requests;
    stream = &DelayStream();
  };
  TImageObj first(&root, "Logo.PNG");
  first.SizeObject(&root, page.Canvas(), nullptr, 400, 0);
  EXPECT_EQ(first.PictureState(), TPictureState::Loading);
  EXPECT_EQ(first.Picture, LoadingImageObject());
  EXPECT_TRUE(first.Pending);
  EXPECT_EQ(first.OuterWidth, 24);
  EXPECT_EQ(first.OuterHeight, 24);
  TImageObj second(&root, "logo.png");
  second.SizeObject(&root, page.Canvas(), nullptr, 400, 0);
  EXPECT_TRUE(second.Pending);
  EXPECT_EQ(second.PictureState(), TPictureState::Loading);
  EXPECT_EQ(requests, 1);
  ASSERT_EQ(root.PendingImages.size(), 2u);
  EXPECT_EQ(root.PendingImages[0].Name, "Logo.PNG");
  EXPECT_EQ(root.PendingImages[0].Object, &first);
  EXPECT_EQ(root.PendingImages[1].Object, &second);
  // Nothing was cached for it.
  EXPECT_EQ(root.ImageCache->Count(), 0);

  // Painted: the loading picture 4 in from the sunken box's corner.
  root.ScrollTop = 0;
  page.Canvas().FillRect({0, 0, 60, 60}, plat::clWhite);
  first.ObjectAlign = AlignTop;
  first.Draw(page.Canvas(), 5, nullptr, 40, 10);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(TColor(page.GetPixel(9 + x, 14 + y)), TColor(LoadingImage().GetPixel(x, y))) << x << "," << y;
}

// Without picture events, names are expanded by the viewer's expansion;
// with them, by the image name event when there is one.
TEST_F(ImageFetchTest, NameExpansion) {
  root.ExpandName = [this](const std::string& name) { return Path(name); };
  TImageObj plain(&root, "pic.bmp");
  plain.SizeObject(&root, page.Canvas(), nullptr, 400, 0);
  EXPECT_EQ(plain.Source, Path("pic.bmp"));
  EXPECT_EQ(plain.PictureState(), TPictureState::Ready);

  TSectionList events(nullptr, nullptr);
  events.ExpandName = [](const std::string& name) { return name; };
  std::string asked;
  events.OnImageRequest = [&](TFolio*, const std::string& src, const TMemoryStream*& stream) {
    asked = src;
    stream = nullptr;  // read the file
  };
  events.OnExpandImageName = [this](TFolio*, const std::string& src, std::string& result) {
    if (src == "shop-logo") result = Path("pic.bmp");
  };
  TImageObj named(&events, "shop-logo");
  named.SizeObject(&events, page.Canvas(), nullptr, 400, 0);
  EXPECT_EQ(named.Source, Path("pic.bmp"));
  EXPECT_EQ(asked, Path("pic.bmp"));
  // The request answered no stream: the file is read.
  EXPECT_EQ(named.PictureState(), TPictureState::Ready);
}

// Backgrounds and markers fetch through FetchImage: a missing file is
// failed, which drops them.
TEST_F(ImageFetchTest, BackgroundsFetchOnce) {
  TImageObj missing(&root, Path("missing.bmp"));
  EXPECT_EQ(missing.FetchImage(), TPictureState::Failed);
  TImageObj tile(&root, Path("pic.bmp"));
  EXPECT_EQ(tile.FetchImage(), TPictureState::Ready);
  EXPECT_EQ(tile.PictureWidth, 3);
  EXPECT_EQ(tile.BorderSize, 0);
  EXPECT_EQ(tile.FetchImage(), TPictureState::Ready);
  EXPECT_EQ(UseCount("pic.bmp"), 1);  // fetched once
  // With images off nothing is fetched.
  root.ImagesEnabled = false;
  TImageObj off(&root, Path("pic.bmp"));
  EXPECT_EQ(off.FetchImage(), TPictureState::NotFetched);
  EXPECT_EQ(UseCount("pic.bmp"), 1);
}

// A fetched picture drawn in a link: the picture's pixels inside a border
// in the run's colour.
TEST_F(ImageFetchTest, LinkedPicturePaintsWithItsBorder) {
  TFontObj run(nullptr, 0, nullptr);
  run.Link.Url = "next.html";
  run.RunFont->Color = plat::clGreen;
  auto obj = Image("pic.bmp", &run);
  ASSERT_EQ(obj->BorderSize, 1);
  ASSERT_EQ(obj->OuterWidth, 5);
  ASSERT_EQ(obj->OuterHeight, 4);
  root.ScrollTop = 0;
  page.Canvas().FillRect({0, 0, 60, 60}, plat::clWhite);
  obj->Draw(page.Canvas(), 10, &run, 30, 12);  // bottom-aligned: box from (10, 26) to (15, 30)
  for (int y = 20; y < 36; ++y)
    for (int x = 5; x < 20; ++x) {
      const bool inBox = x >= 10 && x < 15 && y >= 26 && y < 30;
      const bool inPicture = x >= 11 && x < 14 && y >= 27 && y < 29;
      const TColor want = inPicture ? BmpColour(x - 11, y - 27) : inBox ? plat::clGreen : plat::clWhite;
      ASSERT_EQ(TColor(page.GetPixel(x, y)), want) << x << "," << y;
    }
  EXPECT_EQ(obj->DrawX, 11);
  EXPECT_EQ(obj->DrawY, 27);
}

// ACTIVE GIFs: two frames are a hover button, three also have a pressed
// look, longer ones animate only under the mouse; each is listed for the
// animation once at most.
TEST_F(ImageFetchTest, HoverFramesOfActiveGifs) {
  struct Step {
    uint8_t state;
    int frame;  // 0: not checked
    bool animating;
    int listed;
  };
  struct Case {
    const char* file;
    std::vector<Step> steps;
  } cases[] = {
      {"two.gif", {{1, 2, false, 0}, {2, 2, false, 0}, {0, 1, false, 0}}},
      {"three.gif", {{1, 2, false, 0}, {2, 3, false, 0}, {1, 2, false, 0}, {0, 1, false, 0}}},
      {"four.gif", {{1, 0, true, 1}, {2, 0, true, 1}, {1, 0, true, 1}, {0, 0, false, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TImageObj obj(&root, Path(c.file));
    obj.HoverAnimate = true;
    obj.SizeObject(&root, page.Canvas(), nullptr, 400, 0);
    ASSERT_NE(obj.Picture->Gif(), nullptr);
    TGIFImage* gif = obj.Picture->Gif();
    // Still until the mouse comes.
    EXPECT_FALSE(gif->Animating());
    EXPECT_EQ(Listed(gif), 0);
    for (const Step& s : c.steps) {
      ClearInvalid();
      obj.SetHover(s.state);
      EXPECT_EQ(obj.HoverState, s.state);
      if (s.frame) {
        EXPECT_EQ(gif->CurrentFrame(), s.frame) << int(s.state);
      }
      EXPECT_EQ(gif->Animating(), s.animating) << int(s.state);
      EXPECT_EQ(Listed(gif), s.listed) << int(s.state);
      EXPECT_TRUE(panel.Invalidated()) << int(s.state);
    }
    // The same state again changes nothing.
    ClearInvalid();
    obj.SetHover(0);
    EXPECT_FALSE(panel.Invalidated());
  }
  // The frame shown under the mouse is drawn.
  TImageObj button(&root, Path("two.gif"));
  button.HoverAnimate = true;
  button.SizeObject(&root, page.Canvas(), nullptr, 400, 0);
  button.SetHover(1);
  root.ScrollTop = 0;
  button.ObjectAlign = AlignTop;
  button.Draw(page.Canvas(), 0, nullptr, 20, 0);
  EXPECT_EQ(TColor(page.GetPixel(1, 1)), kFrameColour[1]);
  EXPECT_TRUE(button.Picture->Gif()->Painted);
}

// Without ACTIVE, or for a picture that is no GIF, the mouse changes nothing.
TEST_F(ImageFetchTest, HoverNeedsAnActiveGif) {
  auto gif = Image("two.gif");
  gif->SetHover(1);
  EXPECT_EQ(gif->HoverState, 0);
  EXPECT_EQ(gif->Picture->Gif()->CurrentFrame(), 1);
  auto bmp = Image("pic.bmp");
  bmp->HoverAnimate = true;
  bmp->SetHover(1);
  EXPECT_EQ(bmp->HoverState, 0);
}

}  // namespace
}  // namespace html
