// Megapixels per second of the lossless-JPEG and packed 12/14-bit loaders
// on a synthetic 24-megapixel (6000 x 4000) image, through Corvid::unpack.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// A smooth gradient with some noise, like a real sensor image.
std::vector<uint16_t> sensor_image(int bits) {
  std::vector<uint16_t> v((size_t)kWidth * kHeight);
  unsigned seed = 7;
  const unsigned mask = (1u << bits) - 1;
  for (int r = 0; r < kHeight; r++)
    for (int c = 0; c < kWidth; c++) {
      seed = seed * 1664525u + 1013904223u;
      const unsigned base = (unsigned)((r + c) * (mask / 2) / (kWidth + kHeight));
      v[(size_t)r * kWidth + c] = (uint16_t)((base + (seed >> 26) + ((c & 1) ? 200 : 0)) & mask);
    }
  return v;
}

void report(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(state.iterations() * (kWidth * (double)kHeight / 1e6),
                                              benchmark::Counter::kIsRate);
}

void run_loader(benchmark::State& state, const std::vector<uint8_t>& file, int sample_bits,
                void (Corvid::*loader)()) {
  for (auto _ : state) {
    kmo::test::LoaderFixture fx;
    fx.geometry(kWidth, kHeight);
    fx.sample_bits(sample_bits);
    fx.corvid().imgdata.options.max_raw_memory_mb = 4096;
    fx.file_view(file);
    if (fx.run(loader) != CORVID_SUCCESS) state.SkipWithError("decode failed");
  }
  report(state);
}

void BM_LosslessJpeg(benchmark::State& state) {
  // Two components per group, as most cameras store it: 3000 groups a line.
  static const std::vector<uint8_t> file = [] {
    kmo::test::LjpegParams p;
    p.width = kWidth / 2;
    p.height = kHeight;
    p.components = 2;
    p.precision = 14;
    p.predictor = 1;
    return kmo::test::encode_ljpeg(p, sensor_image(14));
  }();
  run_loader(state, file, 14, &Corvid::lossless_jpeg_load_raw);
}

std::vector<uint8_t> packed_file(int bits) {
  kmo::test::MsbBitWriter w;
  for (uint16_t x : sensor_image(bits)) w.put(x, bits);
  w.flush(false);
  return w.bytes();
}

void BM_Packed12(benchmark::State& state) {
  static const std::vector<uint8_t> file = packed_file(12);
  run_loader(state, file, 12, &Corvid::packed_load_raw);
}

void BM_Packed14(benchmark::State& state) {
  static const std::vector<uint8_t> file = packed_file(14);
  run_loader(state, file, 14, &Corvid::packed_load_raw);
}

}  // namespace

BENCHMARK(BM_LosslessJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Packed12)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Packed14)->Unit(benchmark::kMillisecond)->UseRealTime();
