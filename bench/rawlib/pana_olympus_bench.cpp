// Megapixels per second of the Panasonic and Olympus loaders on synthetic
// 24-megapixel (6006 x 4000) frames: C8 in five strips with the serial
// strip loop and with one thread per strip, the classic Panasonic delta
// blocks, and the Olympus 14-bit code.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/olympus_encoder.h"
#include "tests/support/rawlib/pana8_threaded.h"
#include "tests/support/rawlib/panasonic_encoder.h"

namespace {

namespace pana = kmo::test::pana;
namespace oly = kmo::test::oly;

// 6006 = 429 * 14.
constexpr int kWidth = 6006, kHeight = 4000;  // a whole number of 14-pixel blocks

// A smooth gradient with some noise, like a real sensor image.
std::vector<uint16_t> sensor_frame(int bits) {
  std::vector<uint16_t> v((size_t)kWidth * kHeight);
  unsigned seed = 7;
  // Keeps the sum below the sample range. With 14 bits, top is 16320 and the largest value 8158 +
  // 256 + 31 = 8445; with 12 bits it is 2015 + 287 = 2302.
  const unsigned top = (1u << bits) - 64;
  for (int r = 0; r < kHeight; r++)
    for (int c = 0; c < kWidth; c++) {
      // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. The top
      // five bits become the noise, 0 to 31, as the low bits of such a generator repeat quickly.
      seed = seed * 1664525u + 1013904223u;
      v[(size_t)r * kWidth + c] =
          (uint16_t)((unsigned)(r + c) * (top / 2) / (kWidth + kHeight) + 256 + (seed >> 27));
    }
  return v;
}

const pana::C8Image& c8_image() {
  // The strip widths must add up to the frame: 4 * 1202 + 1198 = 6006. Encoding happens once, for
  // both C8 benchmarks.
  static const pana::C8Image img = pana::encode_c8(
      sensor_frame(14), kWidth, kHeight, {1202, 1202, 1202, 1202, 1198}, pana::c8_default_codes());
  return img;
}

template <typename Object>
void BM_C8(benchmark::State& state) {
  const pana::C8Image& img = c8_image();
  // Declared before the loader object, so it outlives it.
  std::unique_ptr<Corvid_buffer_datastream> stream;
  Object c;
  for (auto _ : state)
    if (pana::unpack_c8(c, stream, img.file, img.tags, kWidth, kHeight) != 0)
      state.SkipWithError("C8 decoding failed");
  // One object decodes in all iterations and is recycled after the last, outside the timing.
  c.recycle();
  state.counters["MP/s"] = benchmark::Counter((double)kWidth * kHeight / 1e6 * state.iterations(),
                                              benchmark::Counter::kIsRate);
}
BENCHMARK_TEMPLATE(BM_C8, Corvid)->Name("C8_serial")->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall time is what shows the gain here, as the strips are decoded on threads of their own.
BENCHMARK_TEMPLATE(BM_C8, pana::StripThreadsCorvid)
    ->Name("C8_threaded")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Resetting and preparing the fixture is part of the timed loop. prepare is a plain function
// pointer, so the lambdas passed in can't capture anything.
void run_loader(benchmark::State& state, const std::vector<uint8_t>& file,
                void (*prepare)(kmo::test::LoaderFixture&), void (Corvid::*loader)()) {
  kmo::test::LoaderFixture fx;
  for (auto _ : state) {
    fx.reset();
    fx.geometry(kWidth, kHeight);
    prepare(fx);
    fx.file_view(file);
    if (fx.run(loader) != 0) state.SkipWithError("decoding failed");
  }
  state.counters["MP/s"] = benchmark::Counter((double)kWidth * kHeight / 1e6 * state.iterations(),
                                              benchmark::Counter::kIsRate);
}

void BM_PanasonicClassic(benchmark::State& state) {
  static const std::vector<uint8_t> file = [] {
    std::vector<uint16_t> values;
    return pana::rotate_blocks(pana::delta_blocks(kWidth, kHeight, 3, values), 0x2008);
  }();
  run_loader(state, file,
             [](kmo::test::LoaderFixture& fx) {
               // Must equal the number given to rotate_blocks above, as it tells the loader how
               // the blocks were rotated.
               fx.flags(0x2008);
               fx.corvid().unpacker_data.pana_encoding = 4;
             },
             &Corvid::panasonic_load_raw);
}
BENCHMARK(BM_PanasonicClassic)->Unit(benchmark::kMillisecond);

// The encoder and the loader both take their parameters from here; with differing ones the stream
// would be read wrongly.
oly::Params14 olympus_params() {
  oly::Params14 p;
  p.diff_mode = 2;
  p.diff_shift = 2;
  return p;
}

void BM_Olympus14(benchmark::State& state) {
  // The 12-bit frame is encoded on the first call and kept, so repeated calls time the loader
  // alone.
  static const std::vector<uint8_t> file =
      oly::encode14(sensor_frame(12), kWidth, kHeight, olympus_params());
  run_loader(state, file,
             [](kmo::test::LoaderFixture& fx) { oly::apply(fx.corvid(), olympus_params()); },
             &Corvid::olympus14_load_raw);
}
// Without UseRealTime the rate is based on the main thread's CPU time, unlike the C8 rows.
BENCHMARK(BM_Olympus14)->Unit(benchmark::kMillisecond);

}  // namespace
