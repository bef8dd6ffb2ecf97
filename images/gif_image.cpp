// Drawing and stepping an animated GIF.
#include "images/gif_image.h"

#include <algorithm>
#include <cstring>

#include "platform/controls.h"

namespace html {

std::unique_ptr<TGIFImage> TGIFImage::CreateCopy(const TGIFImage& source) {
  auto copy = std::make_unique<TGIFImage>();
  copy->Animated = source.Animated;
  copy->Width = source.Width;
  copy->Height = source.Height;
  copy->FrameCount = source.FrameCount;
  copy->Iterations = source.Iterations;
  copy->Transparent = source.Transparent;
  copy->Strip = source.Strip;
  copy->Frames = source.Frames;
  copy->IsPrintCopy = true;
  copy->clock_ = source.clock_;
  return copy;
}

uint32_t TGIFImage::Now() const {
  // The counter wraps every 2^32 ms (49.7 days); times are only ever
  // subtracted as unsigned 32-bit values, which stay right across the wrap.
  const plat::TClock& clock = clock_ ? *clock_ : plat::Application().Clock();
  return static_cast<uint32_t>(static_cast<uint64_t>(clock.NowMs()));
}

int TGIFImage::FrameDelayMs(int frame) const {
  if (frame < 1 || frame > int(Frames.size())) return 1;
  return std::max(1, Frames[size_t(frame - 1)].Delay);
}

void TGIFImage::DrawFrame(plat::TCanvas& canvas, int x, int y, int w, int h) {
  DrawnRect = {x, y, plat::ClampToInt(int64_t{x} + w), plat::ClampToInt(int64_t{y} + h)};
  canvas.SetStretchBltMode(plat::COLORONCOLOR);
  if (FrameCount <= 0 || !Strip) return;
  // The frame's part of the strip, in 64 bits: frames times width may
  // exceed what the strip has if the fields were changed.
  const int64_t left = int64_t{currentFrame_ - 1} * Width;
  if (left < 0 || left + Width > Strip->Width()) return;
  const plat::TRect source{int(left), 0, int(left + Width), Height};
  DrawStripPart(*Strip, canvas, DrawnRect, source, plat::SRCCOPY);
}

void TGIFImage::StepAnimation(plat::TControl* control) {
  // A single frame has nothing to step to (and no passes to count).
  if (!animating_ || FrameCount <= 1) return;
  const uint32_t now = Now();
  if (now - LastTime < CurrentInterval) return;
  LastTime = now;
  if (currentFrame_ >= FrameCount) {
    if (Iterations > 0) {
      if (CurrentIteration >= Iterations) {
        SetAnimate(false);
        return;
      }
      ++CurrentIteration;
    }
    // Playing forever (Iterations 0) counts no passes: a counter would
    // only overflow after enough of them.
  }
  ++currentFrame_;
  if (currentFrame_ > FrameCount) currentFrame_ = 1;
  // The whole control is repainted rather than DrawnRect: the platform
  // has no invalidation of a part of a control.
  if (control) control->Invalidate();
  CurrentInterval = uint32_t(FrameDelayMs(currentFrame_));
}

void TGIFImage::SetAnimate(bool on) {
  if (on == animating_) return;
  animating_ = on;
  if (on && FrameCount > 1) {
    CurrentInterval = uint32_t(FrameDelayMs(currentFrame_));
    LastTime = Now();
  }
}

void TGIFImage::SetCurrentFrame(int n) {
  if (n == currentFrame_) return;
  if (n > FrameCount)
    currentFrame_ = 1;
  else if (n <= 0)
    currentFrame_ = FrameCount;
  else
    currentFrame_ = n;
}

const plat::TBitmap& TGIFImage::FirstFrameBitmap() {
  if (!firstFrame_) {
    const int w = Strip ? std::min(Width, Strip->Width()) : 0;
    const int h = Strip ? std::min(Height, Strip->Height()) : 0;
    auto frame = std::make_unique<plat::TBitmap>(w, h);
    for (int y = 0; y < h; ++y) std::memcpy(frame->Row32(y), Strip->Row32(y), size_t(w) * 4);
    if (Strip && Strip->HasMask && Strip->Mask) {
      auto mask = std::make_unique<plat::TBitmap>(w, h, plat::TPixelFormat::pf1bit);
      for (int y = 0; y < h; ++y) std::memcpy(mask->Row1(y), Strip->Mask->Row1(y), size_t(w));
      firstMask_ = std::move(mask);
    }
    firstFrame_ = std::move(frame);
  }
  return *firstFrame_;
}

const plat::TBitmap* TGIFImage::FirstFrameMask() {
  if (!Transparent) return nullptr;
  FirstFrameBitmap();
  return firstMask_.get();
}

}  // namespace html
