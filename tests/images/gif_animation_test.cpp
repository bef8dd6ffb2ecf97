// Animated GIFs on a fake clock: frame order, delays, loop counts, the
// clock's wrap, copies sharing the strip, first frames and drawing.
#include "images/gif_image.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "images/gif_builder.h"
#include "images/gif_decoder.h"
#include "images/gif_loader.h"
#include "platform/controls.h"

using namespace html;
using giftest::TGifBuilder;

namespace {

class TFakeClock : public plat::TClock {
 public:
  int64_t NowMs() const override { return now; }
  void WaitUntil(int64_t ms) override { now = std::max(now, ms); }
  int64_t now = 1000;
};

const std::vector<uint32_t> kTable{0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0x123456, 0x654321};

// A 2 x 1 screen; frame k shows colour index k + 1 in both pixels, with
// the given delays (hundredths); loops < 0 writes no NETSCAPE block.
std::vector<uint8_t> Frames(const std::vector<int>& delays, int loops, int transparent = -1) {
  TGifBuilder b;
  b.Header(2, 1, kTable);
  if (loops >= 0) b.Netscape(loops);
  for (size_t k = 0; k < delays.size(); ++k) {
    b.Control(0, delays[k], transparent);
    const uint8_t c = uint8_t(k + 1);
    giftest::TImageOptions o;
    o.MinCodeSize = 3;
    b.Image(0, 0, 2, 1, {c, c}, o);
  }
  b.Trailer();
  return b.Bytes;
}

struct Anim : ::testing::Test {
  TFakeClock clock;

  std::unique_ptr<TGIFImage> Load(const std::vector<uint8_t>& bytes) {
    bool single = true;
    auto image = LoadGifFromStream(bytes, single);
    EXPECT_NE(image, nullptr);
    if (image) {
      EXPECT_EQ(single, image->FrameCount == 1);
      image->SetClock(&clock);
    }
    return image;
  }

  // Advances the clock a millisecond at a time until the frame changes or
  // the animation stops; answers the frames shown in order.
  std::vector<int> Play(TGIFImage& g, int maxSteps, std::vector<int>* waits = nullptr) {
    std::vector<int> shown{g.CurrentFrame()};
    for (int step = 0; step < maxSteps && g.Animating(); ++step) {
      int waited = 0;
      while (g.Animating() && g.CurrentFrame() == shown.back() && waited < 100000) {
        ++clock.now;
        ++waited;
        g.StepAnimation(nullptr);
      }
      if (g.CurrentFrame() == shown.back()) break;
      shown.push_back(g.CurrentFrame());
      if (waits) waits->push_back(waited);
    }
    return shown;
  }
};

TEST_F(Anim, LoadedImageTakesTheDecodersNumbers) {
  auto g = Load(Frames({0, 1, 10, 25}, -1));
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->Animated);
  EXPECT_EQ(g->FrameCount, 4);
  EXPECT_EQ(g->Width, 2);
  EXPECT_EQ(g->Height, 1);
  EXPECT_EQ(g->CurrentFrame(), 1);
  EXPECT_FALSE(g->Animating());
  ASSERT_EQ(g->Frames.size(), 4u);
  // 0 and 1 hundredths play at 30 ms, 10 at 100 ms.
  EXPECT_EQ(g->Frames[0].Delay, 30);
  EXPECT_EQ(g->Frames[1].Delay, 30);
  EXPECT_EQ(g->Frames[2].Delay, 100);
  EXPECT_EQ(g->Frames[3].Delay, 250);
  EXPECT_EQ(g->Strip->Width(), 8);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(g->Strip->Row32(0)[2 * k + 1], kTable[size_t(k + 1)]);
}

// Each frame stays for its own delay, measured from when it was shown.
TEST_F(Anim, FramesAdvanceAfterTheirDelays) {
  auto g = Load(Frames({5, 10, 0}, 0));
  ASSERT_TRUE(g);
  g->SetAnimate(true);
  std::vector<int> waits;
  auto shown = Play(*g, 4, &waits);
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 2}));
  EXPECT_EQ(waits, (std::vector<int>{50, 100, 30, 50}));
}

TEST_F(Anim, LoopCounts) {
  const struct {
    int Loops, Iterations;
    std::vector<int> Shown;
  } cases[] = {
      {-1, 1, {1, 2}},                // no NETSCAPE block: one pass, stops on the last frame
      {2, 3, {1, 2, 1, 2, 1, 2}},     // loop count 2: three passes
      {1, 2, {1, 2, 1, 2}},
      {0, 0, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1}},  // forever (cut by the test)
  };
  for (const auto& c : cases) {
    auto g = Load(Frames({3, 3}, c.Loops));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Iterations, c.Iterations) << c.Loops;
    g->SetAnimate(true);
    EXPECT_EQ(Play(*g, 10), c.Shown) << c.Loops;
    EXPECT_EQ(g->Animating(), c.Loops == 0) << c.Loops;
  }
}

// The millisecond counter wraps after 2^32 ms; a frame due across the
// wrap still changes on time.
TEST_F(Anim, ClockWrapDoesNotStall) {
  auto g = Load(Frames({3, 3}, 0));
  ASSERT_TRUE(g);
  clock.now = (int64_t{1} << 32) - 10;
  g->SetAnimate(true);
  clock.now = (int64_t{1} << 32) + 19;  // 29 ms later
  g->StepAnimation(nullptr);
  EXPECT_EQ(g->CurrentFrame(), 1);
  clock.now = (int64_t{1} << 32) + 20;  // 30 ms later, past the wrap
  g->StepAnimation(nullptr);
  EXPECT_EQ(g->CurrentFrame(), 2);
}

TEST_F(Anim, StepInvalidatesThePaintPanel) {
  auto g = Load(Frames({3, 3}, 0));
  ASSERT_TRUE(g);
  plat::TPanel panel;
  g->SetAnimate(true);
  g->DrawFrame(panel.Canvas(), 0, 0, 2, 1);
  EXPECT_EQ(g->DrawnRect, plat::Rect(0, 0, 2, 1));
  // Nothing is due yet: the panel is left alone.
  panel.PaintTo(panel.Canvas(), 0, 0);
  ASSERT_FALSE(panel.Invalidated());
  clock.now += 10;
  g->StepAnimation(&panel);
  EXPECT_EQ(g->CurrentFrame(), 1);
  EXPECT_FALSE(panel.Invalidated());
  clock.now += 20;
  g->StepAnimation(&panel);
  EXPECT_EQ(g->CurrentFrame(), 2);
  EXPECT_TRUE(panel.Invalidated());
}

// Playing forever counts no passes, so the pass counter cannot overflow
// however long it plays.
TEST_F(Anim, PlayingForeverCountsNoPasses) {
  auto g = Load(Frames({3, 3}, 0));
  ASSERT_TRUE(g);
  ASSERT_EQ(g->Iterations, 0);
  g->SetAnimate(true);
  EXPECT_EQ(Play(*g, 6), (std::vector<int>{1, 2, 1, 2, 1, 2, 1}));
  EXPECT_EQ(g->CurrentIteration, 1);
  g->CurrentIteration = std::numeric_limits<int>::max();
  EXPECT_EQ(Play(*g, 4), (std::vector<int>{1, 2, 1, 2, 1}));
  EXPECT_EQ(g->CurrentIteration, std::numeric_limits<int>::max());
  EXPECT_TRUE(g->Animating());
}

// A picture of one frame switched on never steps: no frame change, no
// pass counted, no repaint, however much time passes.
TEST_F(Anim, OneFrameNeverSteps) {
  for (int loops : {-1, 0, 3}) {
    auto g = Load(Frames({3}, loops));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->FrameCount, 1);
    plat::TPanel panel;
    panel.PaintTo(panel.Canvas(), 0, 0);
    g->SetAnimate(true);
    for (int i = 0; i < 50; ++i) {
      clock.now += 1000;
      g->StepAnimation(&panel);
    }
    EXPECT_EQ(g->CurrentFrame(), 1) << loops;
    EXPECT_EQ(g->CurrentIteration, 1) << loops;
    EXPECT_FALSE(panel.Invalidated()) << loops;
  }
}

TEST_F(Anim, SetCurrentFrameWraps) {
  auto g = Load(Frames({3, 3, 3, 3}, 0));
  ASSERT_TRUE(g);
  g->SetCurrentFrame(0);
  EXPECT_EQ(g->CurrentFrame(), 4);
  g->SetCurrentFrame(7);
  EXPECT_EQ(g->CurrentFrame(), 1);
  g->SetCurrentFrame(3);
  EXPECT_EQ(g->CurrentFrame(), 3);
  g->SetCurrentFrame(-5);
  EXPECT_EQ(g->CurrentFrame(), 4);
}

// Whatever frame is shown, the first-frame bitmap is frame 1.
TEST_F(Anim, FirstFrameBitmapIsFrameOne) {
  auto g = Load(Frames({3, 3, 3}, 0, 0));
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->Transparent);
  g->SetCurrentFrame(3);
  const plat::TBitmap& first = g->FirstFrameBitmap();
  ASSERT_EQ(first.Width(), 2);
  ASSERT_EQ(first.Height(), 1);
  EXPECT_EQ(first.Row32(0)[0], kTable[1]);
  EXPECT_EQ(first.Row32(0)[1], kTable[1]);
  const plat::TBitmap* mask = g->FirstFrameMask();
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(mask->Monochrome());
  EXPECT_EQ(mask->Row1(0)[0], 0);
  EXPECT_EQ(&g->FirstFrameBitmap(), &first);  // made once

  auto opaque = Load(Frames({3, 3}, 0));
  ASSERT_TRUE(opaque);
  EXPECT_EQ(opaque->FirstFrameMask(), nullptr);
}

// A transparent first-frame pixel is masked white in the first-frame mask.
TEST_F(Anim, SingleFrameWithTransparency) {
  TGifBuilder b;
  b.Header(2, 1, kTable).Control(0, 0, 2).Image(0, 0, 2, 1, {2, 3}).Trailer();
  bool single = false;
  auto g = LoadGifFromStream(b.Bytes, single);
  ASSERT_TRUE(g);
  EXPECT_TRUE(single);
  EXPECT_FALSE(g->Animated);
  EXPECT_EQ(g->FirstFrameBitmap().Row32(0)[0], 0u);
  EXPECT_EQ(g->FirstFrameBitmap().Row32(0)[1], kTable[3]);
  ASSERT_NE(g->FirstFrameMask(), nullptr);
  EXPECT_EQ(g->FirstFrameMask()->Row1(0)[0], 0xFF);
  EXPECT_EQ(g->FirstFrameMask()->Row1(0)[1], 0);
}

// Copies share the strip and play on their own; the strip lives as long
// as any copy does.
TEST_F(Anim, CopiesShareTheStrip) {
  auto g = Load(Frames({3, 3, 3}, 0, 0));
  ASSERT_TRUE(g);
  g->SetAnimate(true);
  g->SetCurrentFrame(2);
  auto copy = TGIFImage::CreateCopy(*g);
  EXPECT_TRUE(copy->IsPrintCopy);
  EXPECT_FALSE(g->IsPrintCopy);
  EXPECT_EQ(copy->Strip.get(), g->Strip.get());
  EXPECT_EQ(g->Strip.use_count(), 2);
  EXPECT_EQ(copy->CurrentFrame(), 1);
  EXPECT_EQ(copy->CurrentIteration, 1);
  EXPECT_FALSE(copy->Animating());
  EXPECT_EQ(copy->FrameCount, 3);
  EXPECT_EQ(copy->Frames.size(), 3u);
  EXPECT_TRUE(copy->Transparent);

  copy->SetAnimate(true);
  clock.now += 30;
  copy->StepAnimation(nullptr);
  EXPECT_EQ(copy->CurrentFrame(), 2);
  EXPECT_EQ(g->CurrentFrame(), 2);

  // The source goes first: the copy still draws from the shared strip.
  g.reset();
  plat::TBitmap target(2, 1);
  copy->DrawFrame(target.Canvas(), 0, 0, 2, 1);
  EXPECT_EQ(target.Row32(0)[0], kTable[2]);
  auto copyOfCopy = TGIFImage::CreateCopy(*copy);
  copy.reset();
  EXPECT_EQ(copyOfCopy->Strip.use_count(), 1);
  EXPECT_EQ(copyOfCopy->FirstFrameBitmap().Row32(0)[1], kTable[1]);
}

// The current frame is drawn stretched through its mask: the canvas
// shows where the frame is transparent.
TEST_F(Anim, DrawFrameStretchedThroughTheMask) {
  TGifBuilder b;
  b.Header(2, 2, kTable);
  b.Control(0, 3, 0).Image(0, 0, 2, 2, {1, 0, 0, 1});
  b.Control(0, 3, 0).Image(0, 0, 2, 2, {0, 2, 3, 0});
  b.Trailer();
  auto g = Load(b.Bytes);
  ASSERT_TRUE(g);
  g->SetCurrentFrame(2);
  plat::TBitmap target(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) target.Row32(y)[x] = 0xABCDEF;
  g->DrawFrame(target.Canvas(), 2, 1, 4, 4);  // each pixel becomes 2 x 2
  // Frame 2 over frame 1: (0,0) frame 1's red, (1,0) green, (0,1) blue,
  // (1,1) frame 1's red again; frame 1's transparent pixels were all
  // covered, so nothing of frame 2 is transparent.
  const uint32_t frame[2][2] = {{kTable[1], kTable[2]}, {kTable[3], kTable[1]}};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 5;
      const uint32_t expect = inside ? frame[(y - 1) / 2][(x - 2) / 2] : 0xABCDEFu;
      EXPECT_EQ(target.Row32(y)[x], expect) << x << "," << y;
    }
  // Frame 1 has transparent pixels at (1,0) and (0,1).
  g->SetCurrentFrame(1);
  g->DrawFrame(target.Canvas(), 2, 1, 4, 4);
  EXPECT_EQ(target.Row32(1)[2], kTable[1]);
  EXPECT_EQ(target.Row32(1)[4], kTable[2]);  // left from frame 2's drawing
  EXPECT_EQ(target.Row32(3)[2], kTable[3]);
  plat::TBitmap fresh(4, 2);
  for (int x = 0; x < 4; ++x) fresh.Row32(0)[x] = fresh.Row32(1)[x] = 0x111111;
  g->DrawFrame(fresh.Canvas(), 0, 0, 4, 2);
  EXPECT_EQ(fresh.Row32(0)[0], kTable[1]);
  EXPECT_EQ(fresh.Row32(0)[2], 0x111111u);
  EXPECT_EQ(fresh.Row32(1)[0], 0x111111u);
  EXPECT_EQ(fresh.Row32(1)[3], kTable[1]);
}

// A file is read whole; one larger than the input cap is refused without
// being read (a sparse file: it takes no disk space).
TEST_F(Anim, FilesAreReadUpToTheCap) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "gif_loader_test";
  fs::create_directories(dir);
  const std::vector<uint8_t> bytes = Frames({3, 3, 3}, 0);
  const fs::path small = dir / "three.gif", huge = dir / "huge.gif";
  for (const fs::path& p : {small, huge}) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  fs::resize_file(huge, uint64_t(TGif::kMaxInputSize) + 1);  // zeros after the trailer
  bool single = true;
  auto g = LoadGifFromFile(small.string(), single);
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(single);
  EXPECT_EQ(g->FrameCount, 3);
  EXPECT_EQ(g->Strip->Row32(0)[5], kTable[3]);
  EXPECT_EQ(LoadGifFromFile(huge.string(), single), nullptr);
  EXPECT_TRUE(single);
  fs::remove_all(dir);
}

TEST_F(Anim, UnreadableSourcesGiveNone) {
  bool single = false;
  EXPECT_EQ(LoadGifFromFile("/nonexistent/dir/pic.gif", single), nullptr);
  EXPECT_TRUE(single);
  const std::vector<uint8_t> empty;
  EXPECT_EQ(LoadGifFromStream(empty, single), nullptr);
}

}  // namespace
