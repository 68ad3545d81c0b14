// Megapixels per second of the Fujifilm compressed loader on a synthetic
// 26-megapixel (6240 x 4158) lossless 14-bit X-Trans image: nine strips,
// the last one 96 columns wide, decoded one after another and each on a
// thread of its own; and the strip codec alone over the first strip's
// bytes in memory (768 x 4158 samples), on the calling thread.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "rawlib/decoders/fuji_compressed.h"
#include "tests/support/rawlib/fuji_encoder.h"
#include "tests/support/rawlib/fuji_harness.h"
#include "tests/support/rawlib/fuji_threaded.h"

namespace {

using namespace kmo::test::fuji;

constexpr int kWidth = 6240, kHeight = 4158;

Options options() {
  Options o;
  o.raw_width = kWidth;
  o.raw_height = kHeight;
  return o;
}

// A smooth gradient with some noise, like a real sensor image.
const Encoded& sample() {
  static const Encoded enc = [] {
    std::vector<uint16_t> image((size_t)kWidth * kHeight);
    unsigned seed = 7;
    for (int r = 0; r < kHeight; r++)
      for (int c = 0; c < kWidth; c++) {
        seed = seed * 1664525u + 1013904223u;
        image[(size_t)r * kWidth + c] =
            (uint16_t)(1024 + (r + c) * 12000 / (kWidth + kHeight) + (seed >> 26));
      }
    return encode(options(), image);
  }();
  return enc;
}

template <class C>
void BM_FujiCompressed(benchmark::State& state) {
  const Encoded& enc = sample();
  for (auto _ : state) {
    FujiRun<C> run;
    run.setup(enc.bytes, options());
    if (run.go() != CORVID_EXC_NONE) state.SkipWithError("decode failed");
  }
  state.counters["MP/s"] =
      benchmark::Counter(state.iterations() * (double)kWidth * kHeight / 1e6, benchmark::Counter::kIsRate);
}

void BM_FujiStripCodec(benchmark::State& state) {
  const Encoded& enc = sample();
  fuji_strip_format f;
  f.line_count = kHeight / 6;
  std::memcpy(f.xtrans_pattern, kXtrans, sizeof f.xtrans_pattern);
  std::vector<uint16_t> out((size_t)kFujiStripWidth * kHeight);
  const corvid_plane_view<uint16_t> view(out.data(), kFujiStripWidth, kHeight);
  for (auto _ : state) {
    fuji_decode_strip_bytes(f, enc.bytes.data() + enc.strip_offsets[0], enc.strip_sizes[0], nullptr, view);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["MP/s"] = benchmark::Counter(state.iterations() * (double)kFujiStripWidth * kHeight / 1e6,
                                              benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FujiStripCodec)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_FujiCompressed, Corvid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_FujiCompressed, StripThreadsCorvid)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
