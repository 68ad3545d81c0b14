// A full-size JPEG decoded as the image reader decodes it for the image on
// screen, into R, G, B, A rows:
//   sequential        libjpeg on one thread, row by row (the header read
//                     each time, as the reader reads it);
// (the bitmap's memory is touched before the timing, as the reader's is)
//   parallel/T        the header, then the parallel decoder on T threads,
//                     both its stages (its object and the bitmap kept from
//                     one decode to the next, as a reader keeps them);
//   scan/T            its scan stage alone: the markers, the data unstuffed,
//                     every block walked and the stretches put in step;
//   rows/T            its row stage alone, after one scan: the bands through
//                     libjpeg's transform, upsampling and colour conversion.
// Pin it to the cores it may use (taskset): oneTBB takes their number.
//   kmo_bench_jpeg_parallel [benchmark flags] [FILE]
// FILE defaults to the paging benchmarks' 24-megapixel JPEG of this build
// (Qt's writer, quality 92, 4:2:0, no restart markers), made when missing.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/support/paging_files.h"
#include "decode/jpeg_decompressor.h"
#include "decode/jpeg_parallel_decoder.h"
#include "tests/support/rawlib/generated_raw.h"

namespace {

std::vector<uint8_t> gFile;

struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  kmo_jpeg_rows_t rows() {
    kmo_jpeg_rows_t r;
    r.data = pixels.data();
    r.stride = ptrdiff_t(width) * 4;
    r.width = width;
    r.height = height;
    return r;
  }
};

// The header read as the reader reads it, the output set to R, G, B, A.
bool readHeader(KMO_JpegDecompressor& jpeg) {
  if (!jpeg.readHeader(gFile.data(), gFile.size())) return false;
  jpeg.cinfo.out_color_space = JCS_EXT_RGBA;
  return true;
}

bool sizeBitmap(Bitmap& b, int width, int height) {
  b.width = width;
  b.height = height;
  b.pixels.resize(size_t(width) * size_t(height) * 4);
  return width > 0 && height > 0;
}

// The bitmap of the file's size, its memory touched before the timing, as
// the reader's bitmaps come from memory it keeps.
bool madeBitmap(benchmark::State& state, Bitmap& b) {
  KMO_JpegDecompressor jpeg;
  if (readHeader(jpeg) && jpeg.start() &&
      sizeBitmap(b, int(jpeg.cinfo.output_width), int(jpeg.cinfo.output_height)))
    return true;
  state.SkipWithError("not a JPEG file");
  return false;
}

void BM_Sequential(benchmark::State& state) {
  Bitmap bitmap;
  if (!madeBitmap(state, bitmap)) return;
  for (auto _ : state) {
    KMO_JpegDecompressor jpeg;
    if (!readHeader(jpeg) || !jpeg.start() ||
        !sizeBitmap(bitmap, int(jpeg.cinfo.output_width), int(jpeg.cinfo.output_height))) {
      state.SkipWithError("not a JPEG file");
      return;
    }
    for (int y = 0; y < bitmap.height; ++y)
      if (!jpeg.readRow(bitmap.pixels.data() + size_t(y) * size_t(bitmap.width) * 4)) {
        state.SkipWithError("not decoded");
        return;
      }
  }
}

void BM_Parallel(benchmark::State& state) {
  const KMO_JpegParallelDecoder::Options options{int(state.range(0)), 0, 0};
  KMO_JpegParallelDecoder decoder;
  Bitmap bitmap;
  if (!madeBitmap(state, bitmap)) return;
  for (auto _ : state) {
    KMO_JpegDecompressor jpeg;
    if (!readHeader(jpeg) || !decoder.prepare(jpeg.cinfo, gFile.data(), gFile.size()) ||
        !sizeBitmap(bitmap, decoder.width(), decoder.height())) {
      state.SkipWithError("not a layout the parallel decoder takes");
      return;
    }
    if (decoder.decode(bitmap.rows(), options, nullptr, nullptr) !=
        KMO_JpegParallelDecoder::Result::Decoded) {
      state.SkipWithError("declined");
      return;
    }
  }
  state.counters["pieces"] = decoder.stats().pieces;
  state.counters["rereads"] = decoder.stats().rereads;
  state.counters["bands"] = decoder.stats().bands;
}

// A decoder prepared for the file, or false (the benchmark skipped).
bool prepared(benchmark::State& state, KMO_JpegDecompressor& jpeg, KMO_JpegParallelDecoder& decoder,
              Bitmap& b) {
  if (readHeader(jpeg) && decoder.prepare(jpeg.cinfo, gFile.data(), gFile.size()) &&
      sizeBitmap(b, decoder.width(), decoder.height()))
    return true;
  state.SkipWithError("not a layout the parallel decoder takes");
  return false;
}

void BM_Scan(benchmark::State& state) {
  const KMO_JpegParallelDecoder::Options options{int(state.range(0)), 0, 0};
  KMO_JpegDecompressor jpeg;
  KMO_JpegParallelDecoder decoder;
  Bitmap bitmap;
  if (!prepared(state, jpeg, decoder, bitmap)) return;
  for (auto _ : state)
    if (decoder.scan(options, nullptr) != KMO_JpegParallelDecoder::Result::Decoded) {
      state.SkipWithError("declined");
      return;
    }
  state.counters["pieces"] = decoder.stats().pieces;
  state.counters["rereads"] = decoder.stats().rereads;
}

void BM_Rows(benchmark::State& state) {
  const KMO_JpegParallelDecoder::Options options{int(state.range(0)), 0, 0};
  KMO_JpegDecompressor jpeg;
  KMO_JpegParallelDecoder decoder;
  Bitmap bitmap;
  if (!prepared(state, jpeg, decoder, bitmap)) return;
  if (decoder.scan(options, nullptr) != KMO_JpegParallelDecoder::Result::Decoded) {
    state.SkipWithError("declined");
    return;
  }
  for (auto _ : state)
    if (decoder.decodeRows(bitmap.rows(), options, nullptr, nullptr) !=
        KMO_JpegParallelDecoder::Result::Decoded) {
      state.SkipWithError("not decoded");
      return;
    }
  state.counters["bands"] = decoder.stats().bands;
}

BENCHMARK(BM_Sequential)->Name("sequential")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Parallel)
    ->Name("parallel")
    ->Arg(1)
    ->Arg(2)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Scan)->Name("scan")->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Rows)->Name("rows")->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string made = kmo::test::generatedDir() + "/paging";
  if (argc < 2) ::mkdir(made.c_str(), 0755);
  const std::string path = argc > 1 ? argv[1] : made + "/jpg.jpg";
  std::ifstream in(path, std::ios::binary);
  if (!in && argc < 2 && kmo::bench::writePagingJpeg(path)) in.open(path, std::ios::binary);
  gFile.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (gFile.empty()) {
    fprintf(stderr, "no JPEG file at %s\n", path.c_str());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
