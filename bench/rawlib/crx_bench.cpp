// Megapixels per second of the CR3 (CRX) loader on a synthetic 24-megapixel
// (6000 x 4000) image of four 14-bit planes: lossless (no wavelet levels) and
// three wavelet levels, with the serial plane loop and with planes on
// oneTBB worker threads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "tests/support/rawlib/crx_harness.h"
#include "tests/support/rawlib/crx_threaded.h"

namespace {

using namespace kmo::test::crx;

constexpr int kPlaneWidth = 3000, kPlaneHeight = 2000;

// A smooth gradient with some noise in each plane, like a real sensor image.
std::vector<Plane> sensor_planes() {
  std::vector<Plane> planes(4, Plane((size_t)kPlaneWidth * kPlaneHeight));
  unsigned seed = 7;
  for (int p = 0; p < 4; p++)
    for (int r = 0; r < kPlaneHeight; r++)
      for (int c = 0; c < kPlaneWidth; c++) {
        seed = seed * 1664525u + 1013904223u;
        const int base = (r + c) * 8000 / (kPlaneWidth + kPlaneHeight) - 4000;
        planes[p][(size_t)r * kPlaneWidth + c] = base + (int)(seed >> 27) + p * 100;
      }
  return planes;
}

const Sample& sample(int levels) {
  static const std::vector<Plane> planes = sensor_planes();
  static Sample samples[4];
  Sample& s = samples[levels];
  if (s.bytes.empty()) {
    Options o;
    o.levels = levels;
    o.tile_width = levels ? 0 : kPlaneWidth / 2;  // lossless files carry two tile columns
    s = encodeSample(o, kPlaneWidth, kPlaneHeight, planes);
  }
  return s;
}

template <class C>
void BM_Crx(benchmark::State& state) {
  const int levels = (int)state.range(0);
  const Sample& s = sample(levels);
  Options o;
  o.levels = levels;
  o.tile_width = levels ? 0 : kPlaneWidth / 2;
  const kmo::test::cr3::CrxHeader h = headerFor(o, kPlaneWidth, kPlaneHeight, s.header_block_size);
  for (auto _ : state) {
    CrxRun<C> run;
    run.setup(h, s.bytes);
    if (run.go() != CORVID_EXC_NONE) state.SkipWithError("decode failed");
  }
  state.counters["MP/s"] = benchmark::Counter(
      state.iterations() * (4.0 * kPlaneWidth * kPlaneHeight / 1e6), benchmark::Counter::kIsRate);
}

BENCHMARK_TEMPLATE(BM_Crx, Corvid)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Crx, ThreadedCorvid)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
