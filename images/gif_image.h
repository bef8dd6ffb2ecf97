#pragma once
// An animated GIF: every frame composed once into one strip bitmap with
// its mask, the timing and disposal of each frame, and the play position.
// Copies share the strip (reference counted) and play on their own.
#include <cstdint>
#include <memory>
#include <vector>

#include "images/ht_bitmap.h"
#include "platform/app.h"
#include "platform/canvas.h"

namespace html {

struct TgfFrame {
  int Left = 0, Top = 0, Width = 0, Height = 0;  // on the logical screen, for reference
  int Delay = 0;                                 // milliseconds, at least 30
  uint8_t Disposal = 0;                          // 0 to 3
};

// Frames in order; the engine numbers them from 1 (frame n is item n - 1).
using TgfFrameList = std::vector<TgfFrame>;

class TGIFImage {
 public:
  TGIFImage() = default;
  TGIFImage(const TGIFImage&) = delete;
  TGIFImage& operator=(const TGIFImage&) = delete;

  // A copy that shares the strip and has its own play position, starting
  // at frame 1, not animating.
  static std::unique_ptr<TGIFImage> CreateCopy(const TGIFImage& source);

  // Draws the current frame stretched to (x, y, x + w, y + h).
  void DrawFrame(plat::TCanvas& canvas, int x, int y, int w, int h);
  // The animation timer's step: moves to the next frame once the delay of
  // the one shown has passed, and asks `control` (may be null) to repaint.
  void StepAnimation(plat::TControl* control);
  void SetAnimate(bool on);
  bool Animating() const { return animating_; }
  // Values above FrameCount give 1; 0 and below give FrameCount.
  void SetCurrentFrame(int n);
  int CurrentFrame() const { return currentFrame_; }

  // Frame 1 and its mask, whatever frame is current; made once and kept.
  const plat::TBitmap& FirstFrameBitmap();
  // None when the picture is not transparent.
  const plat::TBitmap* FirstFrameMask();

  // The millisecond clock of the animation: the application's unless
  // set; it must outlive the image. Copies take the source's.
  void SetClock(plat::TClock* clock) { clock_ = clock; }

  bool Animated = false;
  int Width = 0, Height = 0;  // the logical screen: the size of every frame
  int FrameCount = 0;
  int Iterations = 0;  // passes to play; 0 plays forever
  bool Transparent = false;
  std::shared_ptr<ThtBitmap> Strip;  // Width x FrameCount by Height
  plat::TRect DrawnRect;
  TgfFrameList Frames;
  int CurrentIteration = 1;
  uint32_t LastTime = 0;  // the clock's milliseconds, modulo 2^32
  uint32_t CurrentInterval = 0;
  bool Painted = false;
  bool IsPrintCopy = false;

 private:
  uint32_t Now() const;
  int FrameDelayMs(int frame) const;

  int currentFrame_ = 1;
  bool animating_ = false;
  std::unique_ptr<plat::TBitmap> firstFrame_;
  std::unique_ptr<plat::TBitmap> firstMask_;
  plat::TClock* clock_ = nullptr;
};

}  // namespace html
