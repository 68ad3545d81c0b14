// A HEIF file's primary image decoded as the image cache decodes it for
// the image on screen, whole and by step:
//   whole          the file parsed, its tiles decoded by the H.265 engine's
//                  display thread and converted to RGBA (page_faults: the
//                  process's minor page faults a decode, the bitmap kept
//                  from one decode to the next);
//   decode         only the engine's part: the tiles' coded data to
//                  decoded pictures handed back to the caller;
//   convert        only the tiles (decoded once beforehand) to RGBA.
// The engine is made as the program makes it on this machine (its display
// thread with one decoder per processor); `threads` is the conversion's.
//   kmo_bench_heif [benchmark flags] [FILE]
// FILE defaults to the 12-megapixel iPhone HEIC of the shared samples.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <string>

#include "decode/decode_options.h"
#include "decode/heic_reader.h"
#include "decode/heif_metadata.h"
#include "decode/heif_tile_assembly.h"
#include "decode/kmo_de265_request.h"
#include "decode/kmo_h265_engine.h"
#include "decode/rgb_color_info.h"
#include "decode/unaligned_data.h"

namespace {

std::string gFile;
constexpr int kFlags = HEIF_DECODE_RGBA | HEIF_DECODE_PARALLEL_TILES | HEIF_DECODE_PARALLEL_ROWS;

int ideal() { return QThread::idealThreadCount(); }

void BM_Whole(benchmark::State& state) {
  unaligned_data_t bitmap;
  long faults = 0;
  for (auto _ : state) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    std::atomic<int> run{1};
    rgb_color_info_t colour;
    QByteArray xmp;
    if (heic2bitmap(K265_PRIO_DISPLAY, QString::fromStdString(gFile), run, bitmap, 7, colour, xmp, 0, ideal()) != 0)
      state.SkipWithError("not decoded");
    getrusage(RUSAGE_SELF, &after);
    faults += after.ru_minflt - before.ru_minflt;
  }
  state.counters["page_faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}

// The benchmark file's metadata and its main image's grid; false (the
// benchmark skipped) when the file is not a tiled HEIF image.
bool openGrid(benchmark::State& state, heif_metadata_t& md, HEIF::Grid& grid) {
  if (!md.parse_metadata(QString::fromStdString(gFile), HEIF_META_ALL) || md.main.type != HEIF::FourCC("grid")) {
    state.SkipWithError("not a tiled HEIF file");
    return false;
  }
  md.reader->getItem(md.main.id, grid);
  return true;
}

void BM_Decode(benchmark::State& state) {
  heif_metadata_t md;
  HEIF::Grid grid;
  if (!openGrid(state, md, grid)) return;
  for (auto _ : state) {
    kmo_de265_request_t* request = process_multiple_images(K265_PRIO_DISPLAY, md.reader, grid.imageIds, -1);
    if (!request || request->pictures.size() != int(grid.imageIds.size())) state.SkipWithError("not decoded");
    kmo265_clear_result_array_and_request(request);
  }
  state.counters["tiles"] = double(grid.imageIds.size());
}

void BM_Convert(benchmark::State& state) {
  heif_metadata_t md;
  HEIF::Grid grid;
  if (!openGrid(state, md, grid)) return;
  kmo_de265_request_t* request = process_multiple_images(K265_PRIO_DISPLAY, md.reader, grid.imageIds, -1);
  if (!request) {
    state.SkipWithError("not decoded");
    return;
  }
  unaligned_data_t bitmap;
  const std::atomic<int> run{1};
  for (auto _ : state) {
    if (!de265array_to_rgbimage(request, run, grid, bitmap, md.colour, kFlags, int(state.range(0))).valid())
      state.SkipWithError("not converted");
  }
  kmo265_clear_result_array_and_request(request);
}

}  // namespace

BENCHMARK(BM_Whole)->Name("whole")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Decode)->Name("decode")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Convert)->Name("convert")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (argc > 1) {
    gFile = argv[1];
  } else {
    const char* samples = std::getenv("KMO_SAMPLES");
    gFile = std::string(samples ? samples : "/work/shared/samples") + "/heif/iphone_13_pro_max.HEIC";
  }
  KMO_H265_Engine engine(ideal(), 2, 2, 2, 1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
