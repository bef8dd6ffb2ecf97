// Turning a mask into a clipping region: a 2000 x 2000 checkerboard, the
// worst case (every pixel its own run, two million rectangles).
#include <benchmark/benchmark.h>

#include <optional>

#include "images/image_draw.h"
#include "platform/bitmap.h"
#include "platform/region.h"

namespace {

constexpr int kSide = 2000;

plat::TBitmap Checkerboard() {
  plat::TBitmap board(kSide, kSide, plat::TPixelFormat::pf1bit);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) board.SetPixel(x, y, (x + y) % 2 ? plat::clWhite : plat::clBlack);
  return board;
}

void BM_MaskToRegionCheckerboard(benchmark::State& state) {
  const plat::TBitmap board = Checkerboard();
  for (auto _ : state) {
    std::optional<plat::TRegion> region = html::MaskToRegion(board, {}, plat::clWhite);
    benchmark::DoNotOptimize(region);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kSide} * kSide);
}
BENCHMARK(BM_MaskToRegionCheckerboard)->Unit(benchmark::kMillisecond);

}  // namespace
