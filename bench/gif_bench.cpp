// Loading GIFs from memory: a normal animation, and hostile files whose
// decoding cost must stay proportional to their size. The files are made
// once with the test encoder.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "images/gif_loader.h"
#include "tests/images/gif_builder.h"

using giftest::TGifBuilder;
using giftest::TImageOptions;

namespace {

// 24 frames of 240 x 180 in 256 colours: shaded pictures that move a
// little from frame to frame, with some noise, each with its own delay.
std::vector<uint8_t> NormalAnimation() {
  const int w = 240, h = 180, frames = 24;
  std::vector<uint32_t> table;
  for (uint32_t i = 0; i < 256; ++i) table.push_back((i << 16) | ((255 - i) << 8) | (i * 7 % 256));
  TGifBuilder b;
  b.Header(w, h, table).Netscape(0);
  uint32_t seed = 12345;
  for (int f = 0; f < frames; ++f) {
    std::vector<uint8_t> pixels;
    pixels.reserve(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        seed = seed * 1664525u + 1013904223u;
        pixels.push_back(uint8_t((x + y + 5 * f) / 3 + (seed >> 30)));
      }
    TImageOptions o;
    o.MinCodeSize = 8;
    b.Control(1, 8).Image(0, 0, w, h, pixels, o);
  }
  return b.Trailer().Bytes;
}

// A 1 x 65535 screen with 8 frames of 4091 x 65535: once the code table
// is full every code stands for 4095 pixels, about one image row, of
// which one pixel lands on the screen.
std::vector<uint8_t> NarrowScreen() {
  std::vector<int> codes{4, 1};
  for (int c = 6; c < 4096; ++c) codes.push_back(c);
  for (int i = 0; i < 65535; ++i) codes.push_back(4095);
  codes.push_back(5);
  TImageOptions o;
  o.Data = giftest::PackCodes(codes, 2);
  o.HasData = true;
  TGifBuilder b;
  b.Header(1, 65535, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF});
  for (int f = 0; f < 8; ++f) b.Image(0, 0, 4091, 65535, {}, o);
  return b.Trailer().Bytes;
}

// 2^18 one-pixel frames of a 4 x 1 screen, each with a local table of two
// colours and a comment in front.
std::vector<uint8_t> ManyTinyFrames() {
  TImageOptions o;
  o.LocalTable = {0xFF0000, 0x00FF00};
  TGifBuilder one;
  one.Comment("x").Image(1, 0, 1, 1, {1}, o);
  std::vector<uint8_t> bytes = TGifBuilder().Header(4, 1, {}).Bytes;
  for (int i = 0; i < 1 << 18; ++i) bytes.insert(bytes.end(), one.Bytes.begin(), one.Bytes.end());
  bytes.push_back(0x3B);
  return bytes;
}

void Load(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  for (auto _ : state) {
    bool single = false;
    auto image = html::LoadGifFromStream(bytes, single);
    if (!image) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(image);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  state.counters["file_bytes"] = double(bytes.size());
}

void BM_GifNormalAnimation(benchmark::State& state) {
  static const std::vector<uint8_t> bytes = NormalAnimation();
  Load(state, bytes);
}
BENCHMARK(BM_GifNormalAnimation)->Unit(benchmark::kMillisecond);

void BM_GifHostileNarrowScreen(benchmark::State& state) {
  static const std::vector<uint8_t> bytes = NarrowScreen();
  Load(state, bytes);
}
BENCHMARK(BM_GifHostileNarrowScreen)->Unit(benchmark::kMillisecond);

void BM_GifManyTinyFrames(benchmark::State& state) {
  static const std::vector<uint8_t> bytes = ManyTinyFrames();
  Load(state, bytes);
}
BENCHMARK(BM_GifManyTinyFrames)->Unit(benchmark::kMillisecond);

}  // namespace
