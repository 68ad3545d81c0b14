// Megapixels per second of the lossless-JPEG, packed 12/14-bit, Samsung and
// compressed NEF loaders on a synthetic 24-megapixel (6000 x 4000) image,
// through the loader (the NEF rows on one thread and on every thread), and
// of the Phase One S row codec on its own.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/phase_one_s.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/nikon_writer.h"
#include "tests/support/rawlib/phase_one_writers.h"
#include "tests/support/rawlib/samsung_writers.h"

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

void BM_Samsung3(benchmark::State& state) {
  static const std::vector<uint8_t> file =
      kmo::test::samsung3_stream(sensor_image(12), kWidth, kHeight, 0, 2048);
  run_loader(state, file, 12, &Corvid::samsung3_load_raw);
}

// The Phase One S codec over the rows of the image, each row's words in
// host order as the loader hands them over.
void BM_PhaseOneS(benchmark::State& state) {
  static const std::vector<std::vector<unsigned>> rows = [] {
    const std::vector<uint16_t> image = sensor_image(14);
    const size_t words = ((size_t)kWidth * 3 + 2) / 4 + 3;
    std::vector<std::vector<unsigned>> out(kHeight, std::vector<unsigned>(words, 0));
    for (int r = 0; r < kHeight; r++) {
      const std::vector<uint16_t> row(image.begin() + (size_t)r * kWidth,
                                      image.begin() + (size_t)(r + 1) * kWidth);
      const std::vector<uint8_t> b = kmo::test::p1_encode_s_row(row);
      for (size_t i = 0; i < words && 4 * i + 3 < b.size(); i++)
        out[r][i] = b[4 * i] | b[4 * i + 1] << 8 | b[4 * i + 2] << 16 | (unsigned)b[4 * i + 3] << 24;
    }
    return out;
  }();
  std::vector<unsigned short> pixels((size_t)kWidth);
  for (auto _ : state) {
    for (const std::vector<unsigned>& row : rows) decode_S_type(kWidth, row.data(), pixels.data());
    benchmark::DoNotOptimize(pixels.data());
  }
  report(state);
}

}  // namespace

// A 14-bit lossless compressed NEF, as today's cameras write them: the
// linearisation block, then the rows.
void BM_NikonLossless(benchmark::State& state) {
  static long long offset = 0;
  static const std::vector<uint8_t> file = [] {
    kmo::test::NikonBlock block;
    block.ver0 = 0x46;
    std::vector<uint8_t> f = block.bytes(false);
    offset = (long long)f.size();
    std::vector<uint16_t> v = sensor_image(14);
    const std::vector<uint8_t> rows =
        kmo::test::NikonTreeWriter(5, 0, block.predictors).encode(v, kWidth, kHeight, 16384);
    f.insert(f.end(), rows.begin(), rows.end());
    return f;
  }();
  for (auto _ : state) {
    kmo::test::LoaderFixture fx;
    fx.geometry(kWidth, kHeight);
    fx.sample_bits(14);
    Corvid& c = fx.corvid();
    c.imgdata.options.max_raw_memory_mb = 4096;
    c.imgdata.options.dng_tile_threads = (unsigned)state.range(0);
    for (unsigned i = 0; i < 65536; i++) c.imgdata.color.curve[i] = (uint16_t)i;
    fx.file_view(file, offset);
    c.unpacker_data.meta_offset = 0;
    if (fx.run(&Corvid::nikon_load_raw) != CORVID_SUCCESS || fx.data_errors()) state.SkipWithError("decode failed");
  }
  report(state);
}

BENCHMARK(BM_NikonLossless)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Samsung3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhaseOneS)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LosslessJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Packed12)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Packed14)->Unit(benchmark::kMillisecond)->UseRealTime();
