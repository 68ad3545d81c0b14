// Megapixels per second (of input data: a mosaic counts its sensor pixels)
// of the raw processor's rendering and histogram kernels, plain and AVX2,
// on one full slice (1024 x 1024), of the half-float copy, and of
// processSlicedData and calcHistSliced on a 24-megapixel (6000 x 4000) Bayer
// mosaic at 1, 2 and all threads.
#include <tbb/global_control.h>
#include <tbb/scalable_allocator.h>

#include <benchmark/benchmark.h>

#include <QThread>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "processing/kernels/float_to_half.h"
#include "processing/kernels/sliced_kernels.h"
#include "processing/raw_processor.h"
#include "vocab/cpu_features.h"
#include "vocab/kmo_prefs.h"

namespace {

constexpr int side = 1024;

// The library divides the total by the elapsed time: 100 iterations over 1024 x 1024 pixels give
// 104.9 megapixels, and in half a second that is about 210 MP/s.
void reportPixels(benchmark::State& state, double pixels) {
  state.counters["MP/s"] = benchmark::Counter(state.iterations() * pixels / 1e6, benchmark::Counter::kIsRate);
}

// A slice with a sensor-like gradient and noise.
struct BenchSlice {
  data_slice_t slice;
  explicit BenchSlice(KMO_PixelType type, int size = side) {
    slice.size = size;
    slice.type = type;
    // Counted in four-byte units whatever the type: at 1024 x 1024, four floats a pixel make
    // 4194304 units and four bytes a pixel make 1048576.
    const size_t floats = static_cast<size_t>(size) * size * kmo_bytesPerPixel(type) / 4;
    slice.data = sliced_memory_manager::scalableBlock(floats * 4);
    std::mt19937 rng(3);
    float* f = static_cast<float*>(slice.data);
    // Other types serve as outputs and stay unfilled. The values reach at most 4092 * 3 + 255 =
    // 12531, so a few exceed the 12000 that the kernels are given.
    if (type == PIXEL_FLOAT1 || type == PIXEL_FLOAT4)
      for (size_t i = 0; i < floats; ++i)
        f[i] = static_cast<float>(i % 4093) * 3.0f + static_cast<float>(rng() & 255);
  }
  // Releases the block taken in the constructor; the slice itself is a plain descriptor here.
  ~BenchSlice() { scalable_aligned_free(slice.data); }
};

struct Params {
  float wb[4] = {2.1f, 1.0f, 1.6f, 1.0f};
  // Each row sums to 1, so equal red, green and blue stay equal, and the zero last column keeps a
  // fourth colour out of the result.
  float matrix[3][4] = {{1.6f, -0.4f, -0.2f, 0}, {-0.2f, 1.5f, -0.3f, 0}, {0.0f, -0.5f, 1.5f, 0}};
  std::vector<uchar> lut = std::vector<uchar>(65536);
  Params() {
    // A linear table from 16 to 8 bits: 0 gives 0, 257 gives 1 and 65535 gives 255.
    for (int i = 0; i < 65536; ++i) lut[i] = static_cast<uchar>(i / 257);
  }
};

enum class Layout { Float4, Rotated, Mosaic };

struct KernelCase {
  const char* name;
  Layout layout;
  uint colours;
};

// Each layout comes with three and four colours; the names become part of the benchmark names in
// main.
constexpr KernelCase kernelCases[] = {
    {"float3", Layout::Float4, 3},  {"float4", Layout::Float4, 4},  {"fujiR3", Layout::Rotated, 3},
    {"fujiR4", Layout::Rotated, 4}, {"mosaic3", Layout::Mosaic, 3}, {"mosaic4", Layout::Mosaic, 4},
};

// A rotated slice lying wholly inside the diamond of a 2048-wide sensor.
const QRect rotatedTile(1536, 1536, side, side);
// The tile spans 1536 to 2560 on both axes, centred on 2048, the middle of 4096. Its corners are
// 512 + 512 = 1024 steps from there, half of the 2048 at which the diamond ends.
constexpr int rotatedD = 2048, rotatedW = 4096;

// Sets the switch first and then asks whether AVX2 is in effect. On false the benchmark is already
// marked as skipped and the caller must return without entering its loop. The switch stays as set.
bool chooseVariant(benchmark::State& state, bool avx2) {
  kmo_setAVX2Switch(avx2 ? 1 : 0);
  if (avx2 && !kmo_isAVX2()) {
    state.SkipWithError("no AVX2 on this processor");
    return false;
  }
  return true;
}

void BM_Render(benchmark::State& state, KernelCase c, bool avx2) {
  if (!chooseVariant(state, avx2)) return;
  const Params p;
  const bool mosaic = c.layout == Layout::Mosaic;
  // A mosaic yields one output pixel for each 2 x 2 cell, so 1024 x 1024 samples fill a 512 x 512
  // slice.
  BenchSlice in(mosaic ? PIXEL_FLOAT1 : PIXEL_FLOAT4), out(PIXEL_BYTE4, mosaic ? side / 2 : side);
  const quint32 filters = c.layout == Layout::Float4 || mosaic ? 0xB4B4B4B4 : 0x94949494;
  // A width of 0 stands for an upright sensor; the rotated tile is passed in every case.
  const int D = c.layout == Layout::Rotated ? rotatedD : 0;
  for (auto _ : state) {
    processJob_map1(filters, c.colours, in.slice, &out.slice, p.wb, 12000, p.matrix, p.lut.data(),
                    QSize(side, side), rotatedTile, D, rotatedW);
    // Makes the compiler treat the output slice as read, so that the rendering can't be dropped.
    benchmark::ClobberMemory();
  }
  // Input pixels are counted, for a mosaic too, though it writes a quarter as many.
  reportPixels(state, side * side);
}

void BM_Histogram(benchmark::State& state, KernelCase c, bool avx2) {
  if (!chooseVariant(state, avx2)) return;
  const Params p;
  const bool mosaic = c.layout == Layout::Mosaic;
  BenchSlice in(mosaic ? PIXEL_FLOAT1 : PIXEL_FLOAT4);
  const quint32 filters = c.layout == Layout::Float4 || mosaic ? 0xB4B4B4B4 : 0x94949494;
  const int D = c.layout == Layout::Rotated ? rotatedD : 0;
  // The histogram covers the whole slice and has no output slice, so its returned value is what
  // has to be kept alive.
  for (auto _ : state)
    benchmark::DoNotOptimize(calcHist_map1(c.colours, filters, in.slice, p.wb, 12000, p.matrix,
                                           QRect(0, 0, side, side), rotatedTile, D, rotatedW));
  reportPixels(state, side * side);
}

void BM_HalfFloat(benchmark::State& state) {
  kmo_detect_cpu();
  if (!kmo_isFC16()) {
    state.SkipWithError("no half-float conversion instructions on this processor");
    return;
  }
  BenchSlice in(PIXEL_FLOAT4), out(PIXEL_HALF4);
  for (auto _ : state) {
    // The length is in floats, four to a pixel: 1024 * 1024 * 4 = 4194304.
    convertFloat2Half_128aligned(static_cast<float*>(out.slice.data), static_cast<float*>(in.slice.data),
                                 side * side * 4, 0.98f);
    benchmark::ClobberMemory();
  }
  reportPixels(state, side * side);
}

// A processor holding a 6000 x 4000 three-colour Bayer mosaic in plane 2.
struct MosaicProcessor {
  KMO_Prefs prefs;
  std::unique_ptr<KMO_RawProcessor> p = std::make_unique<KMO_RawProcessor>(&prefs);
  MosaicProcessor() {
    p->identity.colors = 3;
    p->identity.filters = 0xB4B4B4B4;
    SubImage_sliced& raw = p->images[0].sliced;
    raw.descr = sliced_descr_t(0, true, side, 6000, 4000, 1.0f);
    raw.planes[PLANE_FLOAT].allocate_std(p->sliceMemory, side, raw.descr.tileCount(), PIXEL_FLOAT1);
    for (const data_slice_t& s : raw.planes[PLANE_FLOAT].slices) {
      float* f = static_cast<float*>(s.data);
      // Every slice gets the same ramp of 0 to 15999, so about a quarter of the samples lie at or
      // above the white level of 12000. The largest product, 1048575 * 7, fits an int.
      for (int i = 0; i < side * side; ++i) f[i] = static_cast<float>((i * 7) % 16000);
    }
    p->procData.whiteLevel = 12000;
    const Params params;
    // Copies into the existing table, which must already hold 65536 entries.
    std::copy(params.lut.begin(), params.lut.end(), p->procData.lut.begin());
  }
};

// Built on the first call and shared by both threaded benchmarks, which ask for it ahead of their
// loops, so the filling isn't timed.
MosaicProcessor& mosaicProcessor() {
  static MosaicProcessor m;
  return m;
}

int threadsOf(benchmark::State& state) {
  // An argument of 0 means all threads. The result is at least 1, because oneTBB needs a positive
  // limit.
  return state.range(0) > 0 ? static_cast<int>(state.range(0)) : std::max(1, QThread::idealThreadCount());
}

void BM_ProcessSlicedData(benchmark::State& state) {
  // A plain kernel case leaves the switch off, so it is turned on here whatever ran before.
  kmo_setAVX2Switch(1);
  const int threads = threadsOf(state);
  // Two limits are set: this one ends with the function, whereas setMaxParallel is static and
  // keeps its value until the next call.
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
  KMO_RawProcessor::setMaxParallel(threads);
  KMO_RawProcessor& p = *mosaicProcessor().p;
  for (auto _ : state)
    if (p.processSlicedData() != 0) state.SkipWithError("no RGBA slices");
  reportPixels(state, 6000.0 * 4000.0);
}

void BM_CalcHistSliced(benchmark::State& state) {
  kmo_setAVX2Switch(1);
  const int threads = threadsOf(state);
  // Set to the same count as the processor's own limit, as in BM_ProcessSlicedData, so that
  // neither holds the other back.
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
  KMO_RawProcessor::setMaxParallel(threads);
  KMO_RawProcessor& p = *mosaicProcessor().p;
  level_histogram_t h;
  for (auto _ : state) benchmark::DoNotOptimize(p.calcHistSliced(h));
  reportPixels(state, 6000.0 * 4000.0);
}

}  // namespace

int main(int argc, char** argv) {
  kmo_detect_cpu();
  for (const KernelCase& c : kernelCases)
    for (bool avx2 : {false, true}) {
      const std::string variant = avx2 ? "/avx2" : "/plain";
      // Gives names such as render/mosaic3/avx2, which the library's filter flag can select.
      benchmark::RegisterBenchmark((std::string("render/") + c.name + variant).c_str(), BM_Render, c, avx2);
      benchmark::RegisterBenchmark((std::string("histogram/") + c.name + variant).c_str(), BM_Histogram, c,
                                   avx2);
    }
  benchmark::RegisterBenchmark("halfFloat/f16c", BM_HalfFloat);
  // Threads: 1, 2 and all (0).
  benchmark::RegisterBenchmark("processSlicedData/threads", BM_ProcessSlicedData)
      ->Arg(1)
      ->Arg(2)
      ->Arg(0)
      ->UseRealTime();
  // Timed by the wall clock, since CPU time of the main thread would leave out the workers.
  benchmark::RegisterBenchmark("calcHistSliced/threads", BM_CalcHistSliced)
      ->Arg(1)
      ->Arg(2)
      ->Arg(0)
      ->UseRealTime();
  // Reads the library's flags, so it has to come before the run.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
