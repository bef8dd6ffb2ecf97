// The document root's pictures: fetching through its cache (its own when
// no viewer gave one) and the viewer's events, and the document's
// background picture, its cache use and its animation.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/scratch_dir.h"
#include "images/engine_pictures.h"
#include "images/gif_builder.h"
#include "images/picture_bytes.h"
#include "layout/section_list.h"

using namespace html;
using picbytes::TBytes;

namespace {

// Builds a distinct 24-bit value for each pixel, so a read-back can show which pixel it came from.
// For example, Pic(2, 1) = 0x102030 + 0x020000 + 0x000001 = 0x122031.
uint32_t Pic(int x, int y) { return 0x102030u + 0x010000u * uint32_t(x) + 0x000001u * uint32_t(y); }

// Builds a 2x2 GIF with a four-entry palette and the given number of frames. When transparent is
// set, each frame's control block names palette index 3 as transparent; otherwise it passes -1.
TBytes Gif(int frames, bool transparent) {
  giftest::TGifBuilder g;
  g.Header(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
  // Pixel (0, 0) takes index f % 3, so it differs between the first two frames. Pixel (1, 0)
  // always holds index 3, which is the transparent one when transparency is on.
  for (int f = 0; f < frames; ++f)
    g.Control(0, 10, transparent ? 3 : -1).Image(0, 0, 2, 2, {uint8_t(f % 3), 3, 1, 2});
  g.Trailer();
  return g.Bytes;
}

// Each test gets a fresh root with no owner and no viewer cache, plus a scratch directory for the
// picture files it writes.
class SectionImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // If the scratch directory could not be made, the test stops here instead of failing later on
    // missing files.
    ASSERT_TRUE(scratch_.Made());
  }
  std::string Write(const std::string& name, const TBytes& bytes) {
    const std::string path = (dir_ / name).string();
    picbytes::WriteFile(path, bytes);
    return path;
  }
  // The transparency kind and the delayed, fromCache and mask outputs go through fixture members,
  // so a test can check them after the call. If GetImage throws, the failure is recorded and
  // nullptr is returned.
  TImageObject* Get(const std::string& name, TransparencyKind asked = TransNone) {
    kind = asked;
    TImageObject* p = nullptr;
    EXPECT_NO_THROW(p = root.GetImage(name, kind, delayed, fromCache, mask));
    return p;
  }
  // Two default placements are passed, then the background is loaded at once, so each call fetches
  // the picture straight away.
  void Background(const std::string& name) {
    const BackgroundPlacement placement[2]{};
    root.SetBackgroundImage(name, placement);
    EXPECT_NO_THROW(root.LoadBackgroundImage());
  }
  // Returns -1 both when there is no cache and when the name is not in it. This keeps those cases
  // apart from a real use count of 0.
  int Uses(const std::string& name) {
    if (!root.ImageCache) return -1;
    const TBitmapItem* item = root.ImageCache->Find(name);
    return item ? item->UseCount : -1;
  }

  // Declaration order matters here: dir_ binds to scratch_.Path(), so scratch_ must be initialised
  // first.
  testing_support::TScratchDir scratch_{"section_images"};
  const std::filesystem::path& dir_ = scratch_.Path();
  const TBytes bmp_ = picbytes::Bmp24(3, 2, Pic);
  TSectionList root{nullptr, nullptr};
  TransparencyKind kind = TransNone;
  bool delayed = false, fromCache = false;
  plat::TBitmap* mask = nullptr;
};

TEST_F(SectionImagesTest, ARootWithoutAViewerFetchesIntoACacheOfItsOwn) {
  const std::string path = Write("pic.bmp", bmp_);
  // An empty name gives no picture, and the check on the next line shows it also creates no cache.
  EXPECT_EQ(Get(""), nullptr);
  EXPECT_EQ(root.ImageCache, nullptr);  // nothing fetched, nothing made
  TImageObject* p = Get(path);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->Bitmap(), nullptr);
  // Row32(1)[2] is pixel x = 2, y = 1. The mask keeps only the low 24 bits for the comparison with
  // Pic(2, 1).
  EXPECT_EQ(p->Bitmap()->Row32(1)[2] & 0xFFFFFF, Pic(2, 1));
  ASSERT_NE(root.ImageCache, nullptr);
  TStringBitmapList* own = root.ImageCache;
  EXPECT_EQ(Uses(path), 1);
  EXPECT_FALSE(fromCache);
  // The second fetch hands back the same object from the cache and raises its use count to 2,
  // instead of decoding again.
  EXPECT_EQ(Get(path), p);
  EXPECT_TRUE(fromCache);
  EXPECT_EQ(Uses(path), 2);
  EXPECT_EQ(root.ImageCache, own);  // made once
}

TEST_F(SectionImagesTest, TheViewersCacheIsUsedWhenGiven) {
  TStringBitmapList viewerCache;
  root.ImageCache = &viewerCache;
  const std::string path = Write("pic.bmp", bmp_);
  ASSERT_NE(Get(path), nullptr);
  EXPECT_EQ(root.ImageCache, &viewerCache);
  ASSERT_NE(viewerCache.Find(path), nullptr);
  EXPECT_EQ(viewerCache.Find(path)->UseCount, 1);
  // Detached so the root holds no pointer to the local cache once the test body returns.
  root.ImageCache = nullptr;
}

TEST_F(SectionImagesTest, TheViewersEventsAreAskedWithTheRootsOwner) {
  std::vector<std::string> asked;
  root.OnBitmapRequest = [&](TFolio* sender, const std::string& src, std::unique_ptr<plat::TBitmap>& bitmap,
                             plat::TColor&) {
    EXPECT_EQ(sender, nullptr);
    asked.push_back("bitmap " + src);
    // A bitmap supplied by this event is used as is, so "given" later reports its 5-pixel width.
    if (src == "given") bitmap = std::make_unique<plat::TBitmap>(5, 4);
  };
  root.OnImageRequest = [&](TFolio* sender, const std::string& src, const TMemoryStream*& stream) {
    EXPECT_EQ(sender, nullptr);
    asked.push_back("image " + src);
    // DelayStream marks the fetch as delayed, so the root returns nullptr and sets delayed.
    if (src == "later") stream = &DelayStream();
  };
  const std::string path = Write("pic.bmp", bmp_);
  // "file" expands to the written path. Any other name is left unchanged.
  root.ExpandName = [&](const std::string& name) { return name == "file" ? path : name; };

  TImageObject* p = Get("given");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width(), 5);
  EXPECT_EQ(Get("later"), nullptr);
  EXPECT_TRUE(delayed);
  p = Get("file");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width(), 3);
  // Each name goes to the bitmap event first. The image event is asked only when no bitmap came
  // back, which is why "given" appears once.
  EXPECT_EQ(asked,
            (std::vector<std::string>{"bitmap given", "bitmap later", "image later", "bitmap file", "image file"}));
}

TEST_F(SectionImagesTest, AnUndecodablePictureIsNone) {
  TBytes broken = bmp_;
  // Cut to 30 bytes, so the BMP cannot be decoded.
  broken.resize(30);
  EXPECT_EQ(Get(Write("broken.bmp", broken)), nullptr);
  // The PNG file signature, padded out to 100 bytes with filler, so it looks like a PNG but cannot
  // be decoded.
  TBytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.resize(100, 0x42);
  EXPECT_EQ(Get(Write("broken.png", png)), nullptr);
  // Failed decodes leave nothing in the cache. The cache itself exists because fetching was
  // attempted.
  EXPECT_EQ(root.ImageCache->Count(), 0);
}

TEST_F(SectionImagesTest, TheBackgroundsCacheUseIsGivenBackOnReset) {
  const std::string path = Write("bg.bmp", bmp_);
  std::vector<std::string> expanded;
  // Every name expands to the one BMP path, and each name asked for is recorded.
  root.ExpandName = [&](const std::string& name) {
    expanded.push_back(name);
    return path;
  };
  Background("bg");
  EXPECT_TRUE(root.BackgroundLoaded);
  ASSERT_NE(root.BackgroundImage, nullptr);
  EXPECT_NE(root.BackgroundImage->Bitmap(), nullptr);
  EXPECT_EQ(root.BackgroundMask, nullptr);
  EXPECT_EQ(root.BackgroundGif, nullptr);
  EXPECT_EQ(expanded, std::vector<std::string>{"bg"});  // no events: the viewer's expansion
  EXPECT_EQ(Uses(path), 1);
  // Loaded once only.
  root.LoadBackgroundImage();
  // A second load call does not fetch again, so the use count stays at 1.
  EXPECT_EQ(Uses(path), 1);
  // Reset gives back the background's cache use and clears the loaded flag.
  root.Reset();
  EXPECT_EQ(root.BackgroundImage, nullptr);
  EXPECT_FALSE(root.BackgroundLoaded);
  EXPECT_EQ(Uses(path), 0);  // still cached for the next document
  // A new background gives back the old one's use too.
  Background("bg");
  EXPECT_EQ(Uses(path), 1);
  const BackgroundPlacement placement[2]{};
  // Setting a different name releases the current background before anything new is loaded.
  root.SetBackgroundImage("other", placement);
  EXPECT_EQ(root.BackgroundImage, nullptr);
  EXPECT_EQ(Uses(path), 0);
}

TEST_F(SectionImagesTest, WithEventsTheBackgroundNameGoesThroughTheExpandEvent) {
  const std::string path = Write("bg.bmp", bmp_);
  bool viewerExpansion = false;
  root.ExpandName = [&](const std::string& name) {
    viewerExpansion = true;
    return name;
  };
  // The event leaves the stream null, so the root falls back to reading a file.
  root.OnImageRequest = [](TFolio*, const std::string&, const TMemoryStream*&) {};  // none: the file
  std::vector<std::string> seen;
  // The result arrives already holding the source name, as "bg|bg" shows. The handler then points
  // it at the real path.
  root.OnExpandImageName = [&](TFolio*, const std::string& src, std::string& result) {
    seen.push_back(src + "|" + result);
    result = path;
  };
  Background("bg");
  ASSERT_NE(root.BackgroundImage, nullptr);
  EXPECT_EQ(seen, std::vector<std::string>{"bg|bg"});
  EXPECT_EQ(Uses(path), 1);
  // The image request answering none makes the root expand the (already
  // expanded) name as any file name.
  EXPECT_TRUE(viewerExpansion);
}

TEST_F(SectionImagesTest, AnAnimatedBackgroundJoinsTheAnimationsAndLeavesOnReset) {
  const std::string path = Write("bg.gif", Gif(2, true));
  Background(path);
  ASSERT_NE(root.BackgroundImage, nullptr);
  ASSERT_NE(root.BackgroundImage->Gif(), nullptr);
  // The root plays its own copy of the cached GIF for the background.
  TGIFImage* gif = root.BackgroundGif;  // the background's own copy
  ASSERT_NE(gif, nullptr);
  EXPECT_EQ(root.AnimatedGifs, std::vector<TGIFImage*>{gif});
  EXPECT_TRUE(gif->Animating());
  // Its first frame's mask goes with it.
  EXPECT_EQ(root.BackgroundMask, root.BackgroundImage->Gif()->FirstFrameMask());
  ASSERT_NE(root.BackgroundMask, nullptr);
  EXPECT_EQ(Uses(path), 1);
  // Reset takes the background's GIF out of the animation list and gives its cache use back.
  root.Reset();
  EXPECT_TRUE(root.AnimatedGifs.empty());
  EXPECT_EQ(root.BackgroundGif, nullptr);
  EXPECT_EQ(Uses(path), 0);
}

TEST_F(SectionImagesTest, TheBackgroundPlaysACopyOfItsOwn) {
  const std::string path = Write("bg.gif", Gif(2, false));
  Background(path);
  TGIFImage* played = root.BackgroundGif;
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(root.BackgroundMask, nullptr);  // no transparency
  // The cache's GIF, which an image of the document would show, is not the
  // one the background steps: each keeps its own frame.
  TGIFImage* cached = root.ImageCache->Find(path)->Picture->Gif();
  ASSERT_NE(cached, nullptr);
  EXPECT_NE(played, cached);
  // The copy shares the cached GIF's Strip but is a separate object, so the two step their frames
  // apart.
  EXPECT_EQ(played->Strip, cached->Strip);
  EXPECT_TRUE(played->Animating());
  EXPECT_EQ(root.AnimatedGifs, std::vector<TGIFImage*>{played});
  // An image showing the cached GIF stays in the list when the background goes.
  root.AnimatedGifs.push_back(cached);
  const BackgroundPlacement placement[2]{};
  // Clearing the background removes only its own copy from the list.
  root.SetBackgroundImage("", placement);
  EXPECT_EQ(root.AnimatedGifs, std::vector<TGIFImage*>{cached});
  EXPECT_EQ(root.BackgroundGif, nullptr);
  // Emptied so no hand-added entry is left in the root's list.
  root.AnimatedGifs.clear();
}

TEST_F(SectionImagesTest, APrintingCopyDoesNotAnimateItsBackground) {
  const std::string path = Write("bg.gif", Gif(2, false));
  // With IsPrintCopy set, the root keeps the GIF as a still picture: no copy is made and nothing
  // is added to the animation list.
  root.IsPrintCopy = true;
  Background(path);
  ASSERT_NE(root.BackgroundImage, nullptr);
  ASSERT_NE(root.BackgroundImage->Gif(), nullptr);
  EXPECT_EQ(root.BackgroundGif, nullptr);
  EXPECT_TRUE(root.AnimatedGifs.empty());
  EXPECT_FALSE(root.BackgroundImage->Gif()->Animating());
  root.IsPrintCopy = false;
}

TEST_F(SectionImagesTest, AOneFrameBackgroundGifIsABitmapWithItsMask) {
  const std::string path = Write("bg.gif", Gif(1, true));
  Background(path);
  ASSERT_NE(root.BackgroundImage, nullptr);
  ASSERT_NE(root.BackgroundImage->Bitmap(), nullptr);
  ASSERT_NE(root.BackgroundMask, nullptr);
  // The mask is the cache item's own MaskBitmap, the same object rather than a copy.
  EXPECT_EQ(root.BackgroundMask, root.ImageCache->Find(path)->MaskBitmap.get());
  // Index 3 (at (1, 0)) is transparent.
  EXPECT_NE(root.BackgroundMask->Row1(0)[1], 0);
  // Pixel (0, 0) of the only frame holds index 0 (f % 3 with f = 0), which is opaque, so its mask
  // bit is zero.
  EXPECT_EQ(root.BackgroundMask->Row1(0)[0], 0);
  EXPECT_TRUE(root.AnimatedGifs.empty());
}

TEST_F(SectionImagesTest, BackgroundsThatAreNotToBeHad) {
  // Pictures switched off: nothing is fetched, and it stays to be loaded.
  const std::string path = Write("bg.bmp", bmp_);
  // With pictures switched off, no fetch happens.
  root.ImagesEnabled = false;
  Background(path);
  EXPECT_EQ(root.BackgroundImage, nullptr);
  // The flag stays false, so the background can still be loaded once pictures are enabled again.
  EXPECT_FALSE(root.BackgroundLoaded);
  root.ImagesEnabled = true;

  // Damaged: no picture, no error, and loaded all the same.
  TBytes broken = bmp_;
  // Cut to 25 bytes, so the picture cannot be decoded.
  broken.resize(25);
  Background(Write("broken.bmp", broken));
  EXPECT_EQ(root.BackgroundImage, nullptr);
  EXPECT_TRUE(root.BackgroundLoaded);
  // A picture that fails to decode is not queued to be fetched again.
  EXPECT_TRUE(root.PendingImages.empty());

  // Delayed by the application: the root waits for it.
  root.OnImageRequest = [](TFolio*, const std::string&, const TMemoryStream*& s) { s = &DelayStream(); };
  Background("later.bmp");
  EXPECT_EQ(root.BackgroundImage, nullptr);
  EXPECT_TRUE(root.BackgroundLoaded);
  ASSERT_EQ(root.PendingImages.size(), 1u);
  EXPECT_EQ(root.PendingImages[0].Name, "later.bmp");
  // The pending entry names the root itself as the object that waits for the picture.
  EXPECT_EQ(root.PendingImages[0].Object, &root);
}

}  // namespace
