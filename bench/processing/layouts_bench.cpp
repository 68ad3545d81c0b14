// Megapixels per second of the conversions of the less common raw layouts
// at 1 and all threads: monochrome data (gray2slices, and the CPU rendering
// of the gray levels with the plain and AVX2 bodies), X-Trans data at half
// and full size (fxt2slices) on 24-megapixel (6000 x 4000) files, and a
// rotated sensor of diagonal width 1400 and 2800 rows (fr2slices, its
// upright layout 2800 x 2800).
#include <tbb/global_control.h>

#include <benchmark/benchmark.h>

#include <QThread>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/processing/bench_threads.h"
#include "processing/raw_processor.h"
#include "vocab/cpu_features.h"
#include "vocab/kmo_prefs.h"

namespace {

constexpr int W = 6000, H = 4000;
// The raw data is 1400 x 2800 = 3.92 million samples, while the upright square it is turned into
// has 2800 x 2800 positions, half of them without a sample of their own.
constexpr int rotatedF = 1400, rotatedRows = 2800, rotatedSide = 2800;

enum class Layout { mono, xtransHalf, xtransFull, rotated };

constexpr char xtrans[6][6] = {{1, 1, 0, 1, 1, 2}, {1, 1, 2, 1, 1, 0}, {2, 0, 1, 0, 2, 1},
                               {1, 1, 2, 1, 1, 0}, {1, 1, 0, 1, 1, 2}, {0, 2, 1, 2, 0, 1}};

// A processor with a decoded file of one layout and the planes of image 0
// allocated.
struct DecodedFile {
  KMO_Prefs prefs;
  // Takes the address of prefs, so prefs has to stay declared above it: members are built in this
  // order and destroyed in reverse.
  std::unique_ptr<KMO_RawProcessor> p = std::make_unique<KMO_RawProcessor>(&prefs);
  std::unique_ptr<CorvidData_wrapper> raw =
      std::make_unique<CorvidData_wrapper>(0, nullptr, 0, nullptr, 2.2f, nullptr);
  std::vector<quint16> samples;
  double pixels = 0;
  bool ready = false;

  // Leaves ready false if an allocation fails; the benchmarks test it before they touch any plane.
  explicit DecodedFile(Layout layout) {
    const bool rotated = layout == Layout::rotated;
    const int rawWidth = rotated ? rotatedF : W, rawHeight = rotated ? rotatedRows : H;
    samples.resize(static_cast<size_t>(rawWidth) * rawHeight);
    // The fixed seed gives the same samples in every run, so that rates can be compared.
    std::mt19937 rng(5);
    // Values run from 512 to at most 512 + 9972 + 1023 = 11507: none lies below the black level of
    // 512 and all fit 16 bits.
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<quint16>(512 + (i % 9973) + (rng() & 1023));
    pixels = static_cast<double>(samples.size());
    corvid_data_t& d = raw->imgdata;
    d.sizes.raw_width = static_cast<unsigned short>(rawWidth);
    d.sizes.raw_height = static_cast<unsigned short>(rawHeight);
    // The pitch is in bytes: 6000 two-byte samples make 12000.
    d.sizes.raw_pitch = static_cast<unsigned>(rawWidth * 2);
    d.sizes.width = static_cast<unsigned short>(rawWidth);
    d.sizes.height = static_cast<unsigned short>(rawHeight);
    d.sizes.pixel_aspect = 1.0;
    // Borrowed from the vector, which must not be resized from here on.
    d.raw.raw_image = samples.data();
    std::memcpy(d.identity.xtrans, xtrans, sizeof xtrans);
    p->sizes = d.sizes;
    p->identity.colors = layout == Layout::mono ? 1 : 3;
    p->identity.filters = layout == Layout::mono ? 0 : rotated ? 0x94949494 : 9;
    d.identity = p->identity;
    p->colorData.black_table[0] = 512;
    if (layout == Layout::mono) {
      // Monochrome data gets its slices from this one call and returns before the colour planes
      // below are set up.
      ready = p->allocateBWSlices() == 0;
      // The white level is counted above black, 16383 - 512 = 15871, the number BM_RenderMono
      // passes to the tone curve.
      p->procData.whiteLevel = 16383 - 512;
      return;
    }
    SubImage_sliced& s = p->images[0].sliced;
    const int S = p->sliceMemory.sliceSize;
    if (rotated) {
      raw->internal_output_params.fuji_width = rotatedF;
      raw->unpacker_data.fuji_layout = 1;
      d.sizes.image_width = rotatedSide;
      // The descriptor covers the upright 2800 x 2800 square, not the 1400-wide raw rows, so the
      // tile count is that of the conversion's output.
      s.descr = sliced_descr_t(rotatedF, false, S, rotatedSide, rotatedSide, 1.0f);
    } else {
      s.descr = sliced_descr_t(0, false, S, W, H, 1.0f);
    }
    const int n = s.descr.tileCount();
    // Half size keeps the tile count of the full image and halves the side of each tile: a slice
    // size of 1024 would give 512 x 512 tiles.
    const int side = layout == Layout::xtransHalf ? S / 2 : S;
    // The chain stops at the first allocation that fails. The half-size layout goes without
    // PLANE_RAW.
    ready = s.planes[PLANE_FLOAT].allocate_std(p->sliceMemory, side, n, PIXEL_FLOAT4) == 0 &&
            s.planes[PLANE_CODES].allocate_std(p->sliceMemory, side, n, PIXEL_BYTE4) == 0 &&
            (layout == Layout::xtransHalf ||
             s.planes[PLANE_RAW].allocate_std(p->sliceMemory, S, n, PIXEL_FLOAT1) == 0);
  }
  // Runs before the members are destroyed. The samples go before raw does, being declared after
  // it, so the wrapper would otherwise be destroyed with a pointer to freed memory.
  ~DecodedFile() { std::memset(&raw->imgdata.raw, 0, sizeof raw->imgdata.raw); }
};

// Keeps the last file, since the library calls a benchmark function several times while it settles
// the iteration count. The reference is valid until a call with another layout.
DecodedFile& fileOf(Layout layout) {
  static std::unique_ptr<DecodedFile> current;
  static Layout currentLayout = Layout::mono;
  if (!current || currentLayout != layout) {
    current.reset();  // one file in memory at a time
    current = std::make_unique<DecodedFile>(layout);
    currentLayout = layout;
  }
  return *current;
}

void BM_Convert(benchmark::State& state, Layout layout) {
  // Declared at function level so that a limit placed in it lasts through the timed loop.
  std::unique_ptr<tbb::global_control> limit;
  kmo_limitBenchThreads(state, limit);
  DecodedFile& f = fileOf(layout);
  if (!f.ready) {
    state.SkipWithError("slice memory short");
    return;
  }
  // The same black level as in the file's black table and its lowest sample.
  float black[4] = {512, 512, 512, 512};
  for (auto _ : state) {
    switch (layout) {
      case Layout::mono:
        benchmark::DoNotOptimize(f.p->gray2slices(f.raw.get()));
        break;
      case Layout::xtransHalf:
      case Layout::xtransFull:
        // The half-size flag has to agree with the layout the file was built for, as that decided
        // the tile side.
        benchmark::DoNotOptimize(f.p->fxt2slices(f.raw.get(), black, layout == Layout::xtransHalf));
        break;
      case Layout::rotated:
        benchmark::DoNotOptimize(f.p->fr2slices(f.raw.get(), black, true));
        break;
    }
  }
  // Raw samples are counted, so the half-size conversion is also rated on all 24 million.
  kmo_reportMegapixels(state, f.pixels);
}

void BM_RenderMono(benchmark::State& state, bool avx2) {
  std::unique_ptr<tbb::global_control> limit;
  kmo_limitBenchThreads(state, limit);
  kmo_detect_cpu();
  kmo_setAVX2Switch(avx2);
  DecodedFile& f = fileOf(Layout::mono);
  SubImage_sliced& s = f.p->images[0].sliced;
  const int n = s.descr.tileCount();
  // The order matters: gray2slices needs a ready file, and it fills the gray levels once, outside
  // the timed loop, for the rendering to read.
  if (!f.ready || (avx2 && !kmo_isAVX2()) || f.p->gray2slices(f.raw.get()) != 0 ||
      s.planes[PLANE_RGBA].allocate_std(f.p->sliceMemory, f.p->sliceMemory.sliceSize, n, PIXEL_BYTE4) != 0) {
    state.SkipWithError("slice memory short, or no AVX2 on this processor");
    // The switch is global to the process, so both ways out after it is set turn it on again for
    // the benchmarks that follow.
    kmo_setAVX2Switch(1);
    return;
  }
  KMO_RawProcessor::tone_curve32Alpha(f.p->procData.lutRGBA.data(), 15871, 0, 0);
  for (auto _ : state) f.p->reprocessFile_internal_BW_sliced();
  kmo_reportMegapixels(state, f.pixels);
  kmo_setAVX2Switch(1);
}

}  // namespace

int main(int argc, char** argv) {
  kmo_detect_cpu();
  const struct {
    const char* name;
    Layout layout;
  } layouts[] = {{"gray2slices", Layout::mono},
                 {"fxt2slices/half", Layout::xtransHalf},
                 {"fxt2slices/full", Layout::xtransFull},
                 {"fr2slices", Layout::rotated}};
  // Threads: 1 and all (0).
  for (const auto& l : layouts) {
    // Real time is used because the work is spread over worker threads, which the main thread's
    // CPU time would miss.
    benchmark::RegisterBenchmark((std::string(l.name) + "/threads").c_str(), BM_Convert, l.layout)
        ->Arg(1)
        ->Arg(0)
        ->UseRealTime();
    // Registered right after gray2slices, so the monochrome file in fileOf serves these too and
    // isn't built twice.
    if (l.layout == Layout::mono)
      for (bool avx2 : {false, true})
        benchmark::RegisterBenchmark(
            (std::string("g2bwprocess/") + (avx2 ? "avx2" : "plain") + "/threads").c_str(), BM_RenderMono, avx2)
            ->Arg(1)
            ->Arg(0)
            ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
