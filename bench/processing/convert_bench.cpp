// Megapixels per second of the conversion of decoded raw data into slices
// and of the automatic white balance, on 24-megapixel (6000 x 4000) data at
// 1 and all threads: bayer2slices of a 14-bit mosaic with each row-pair body
// (plain, SSE4.1, AVX2), linear2slices of three-colour 16-bit data (plain
// and AVX2), and calcAutoWB of the converted mosaic.
#include <tbb/global_control.h>

#include <benchmark/benchmark.h>

#include <QThread>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "vocab/cpu_features.h"
#include "vocab/feature_detector.h"
#include "vocab/kmo_prefs.h"
#include "processing/kernels/slice_converters.h"
#include "bench/processing/bench_threads.h"
#include "processing/raw_processor.h"

namespace {

constexpr int W = 6000, H = 4000;
constexpr double pixels = double(W) * H;

void reportPixels(benchmark::State& state) { kmo_reportMegapixels(state, pixels); }

// A processor with a decoded 6000 x 4000 file: a 14-bit RGGB mosaic or
// three-colour 16-bit pixels, and the slices of image 0 allocated.
struct DecodedFile {
  // Declared before the processor, which is given its address: members are destroyed in reverse
  // order, so the preferences outlive it.
  KMO_Prefs prefs;
  std::unique_ptr<KMO_RawProcessor> p = std::make_unique<KMO_RawProcessor>(&prefs);
  std::unique_ptr<CorvidData_wrapper> raw =
      std::make_unique<CorvidData_wrapper>(0, nullptr, 0, nullptr, 2.2f, nullptr);
  std::vector<quint16> samples;
  bool ready = false;

  // The samples run from 512 to 512 + 9972 + 1023 = 11507, so they never fall below the black
  // level the benchmarks pass and stay under the 14-bit maximum of 16383. The fixed seed gives the
  // same data in every run.
  explicit DecodedFile(bool mosaic) {
    const int channels = mosaic ? 1 : 3;
    samples.resize(static_cast<size_t>(W) * H * channels);
    std::mt19937 rng(5);
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<quint16>(512 + (i % 9973) + (rng() & 1023));
    // The pitch is in bytes: 12000 for the mosaic, 36000 for three channels of 16 bits.
    raw->imgdata.sizes.raw_pitch = W * 2 * channels;
    if (mosaic)
      raw->imgdata.raw.raw_image = samples.data();
    else
      raw->imgdata.raw.color3_image = reinterpret_cast<quint16(*)[3]>(samples.data());
    p->identity.colors = 3;
    p->identity.filters = mosaic ? 0xB4B4B4B4 : 0;
    std::strcpy(p->identity.color_desc, "RGBG");
    SubImage_sliced& s = p->images[0].sliced;
    const int S = p->sliceMemory.sliceSize;
    // The descriptor comes first, because the tile count that sizes both planes is taken from it.
    s.descr = sliced_descr_t(0, false, S, W, H, 1.0f);
    const int n = s.descr.tileCount();
    ready =
        s.planes[PLANE_FLOAT].allocate_std(p->sliceMemory, S, n, mosaic ? PIXEL_FLOAT1 : PIXEL_FLOAT4) == 0 &&
        s.planes[PLANE_CODES].allocate_std(p->sliceMemory, mosaic ? S / 2 : S, n, PIXEL_BYTE4) == 0;
    p->images[0].flags = SUBIMAGE_DECODED;
    // 15871, the 14-bit maximum less the black level of 512.
    p->procData.whiteLevel = 16383 - 512;
  }
  // Clears the pointers into the sample vector while it still exists. The vector is destroyed
  // before the wrapper, whose own destructor would otherwise find pointers to freed memory.
  ~DecodedFile() { std::memset(&raw->imgdata.raw, 0, sizeof raw->imgdata.raw); }
};

// Built at the first call and shared by the later ones, so the 24 million samples are filled once.
// The benchmarks call it before their timed loops.
DecodedFile& mosaicFile() {
  static DecodedFile f(true);
  return f;
}
DecodedFile& linearFile() {
  static DecodedFile f(false);
  return f;
}

// Makes the row-pair choice give `variant`; false when this processor
// cannot run it.
bool chooseRowPair(kmo_row_pair_variant variant) {
  // Detection runs first so that a flag cleared for an earlier variant does not decide this one.
  // For SSE4.1 it is enough to switch AVX2 off; the plain body also needs the SSE4.1 flag cleared.
  // The comparison at the end catches a processor that lacks the wanted instructions.
  kmo_detect_cpu();
  kmo_setAVX2Switch(variant == kmo_row_pair_variant::avx2);
  if (variant == kmo_row_pair_variant::plain) cpuFeatures.HW_SSE41 = false;
  return kmo_rowPairVariant() == variant;
}

void BM_Bayer2Slices(benchmark::State& state, kmo_row_pair_variant variant) {
  // The oneTBB limit lasts as long as this object, so it must stay in scope through the timed
  // loop.
  std::unique_ptr<tbb::global_control> limit;
  kmo_limitBenchThreads(state, limit);
  DecodedFile& f = mosaicFile();
  if (!f.ready || !chooseRowPair(variant)) {
    state.SkipWithError("slice memory short, or this body cannot run on this processor");
    return;
  }
  float black[4] = {512, 512, 512, 512};
  for (auto _ : state) benchmark::DoNotOptimize(f.p->bayer2slices(f.raw.get(), black, 1.0f));
  reportPixels(state);
  // The flags and the switch are shared by the whole process, so the forced choice is undone for
  // the benchmarks that follow.
  kmo_detect_cpu();
  kmo_setAVX2Switch(1);
}

void BM_Linear2Slices(benchmark::State& state, bool avx2) {
  std::unique_ptr<tbb::global_control> limit;
  kmo_limitBenchThreads(state, limit);
  DecodedFile& f = linearFile();
  kmo_detect_cpu();
  kmo_setAVX2Switch(avx2);
  if (!f.ready || (avx2 && !kmo_isAVX2())) {
    state.SkipWithError("slice memory short, or no AVX2 on this processor");
    return;
  }
  // Three-colour data has no fourth channel, hence the last 0.
  float black[4] = {512, 512, 512, 0};
  for (auto _ : state) benchmark::DoNotOptimize(f.p->linear2slices(f.raw.get(), black, 1.0f));
  reportPixels(state);
  kmo_setAVX2Switch(1);
}

void BM_CalcAutoWB(benchmark::State& state) {
  std::unique_ptr<tbb::global_control> limit;
  kmo_limitBenchThreads(state, limit);
  DecodedFile& f = mosaicFile();
  kmo_detect_cpu();
  float black[4] = {512, 512, 512, 512};
  // The white balance is computed from converted slices, so the mosaic is converted once here,
  // outside the timed loop. This way the benchmark also works when a filter selects it alone.
  if (!f.ready || f.p->bayer2slices(f.raw.get(), black, 1.0f) != 0) {
    state.SkipWithError("slice memory short");
    return;
  }
  for (auto _ : state) f.p->calcAutoWB(xmp_whitebalance_t());
  reportPixels(state);
}

}  // namespace

int main(int argc, char** argv) {
  kmo_detect_cpu();
  const struct {
    const char* name;
    kmo_row_pair_variant variant;
  } bodies[] = {{"plain", kmo_row_pair_variant::plain},
                {"sse41", kmo_row_pair_variant::sse41},
                {"avx2", kmo_row_pair_variant::avx2}};
  // Threads: 1 and all (0).
  for (const auto& b : bodies)
    benchmark::RegisterBenchmark((std::string("bayer2slices/") + b.name + "/threads").c_str(),
                                 BM_Bayer2Slices, b.variant)
        ->Arg(1)
        ->Arg(0)
        ->UseRealTime();
  for (bool avx2 : {false, true})
    benchmark::RegisterBenchmark(
        (std::string("linear2slices/") + (avx2 ? "avx2" : "plain") + "/threads").c_str(), BM_Linear2Slices,
        avx2)
        ->Arg(1)
        ->Arg(0)
        ->UseRealTime();
  // Real time is used because the work may spread over several threads: the main thread's
  // processor time would miss their share and make the MP/s rate too high.
  benchmark::RegisterBenchmark("calcAutoWB/threads", BM_CalcAutoWB)->Arg(1)->Arg(0)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
