// Open + unpack time of raw files given on the command line, with each file
// already in memory: mean, median and spread of 5 repetitions. Per file:
//   memcpy/             copying the decoded frame's byte count into a reused
//                       buffer, the speed a loader cannot beat;
//   serial/, parallel/  the library's serial loops, and the overridable loops
//                       run on worker threads (CR3, compressed RAF,
//                       Panasonic C8; other formats time the same in both),
//                       each with a new object per run (its buffers come
//                       fresh from the heap) and with one object reused
//                       (its buffers kept across runs).
// Every case reports megapixels a second (MP/s) and its time as a multiple
// of the memcpy baseline (x_memcpy).
//   kmo_bench_unpack [benchmark flags] FILE...
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/rawlib/parallel_corvid.h"
#include "rawlib/corvid.h"

namespace {

std::vector<char> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One file in memory, its frame size and the memcpy baseline's time.
struct BenchFile {
  std::vector<char> bytes;
  double megapixels = 0;
  size_t frame_bytes = 0;
  double memcpy_seconds = 0;
};

// The decoded frame's size: raw width x height, 2 bytes a sample, 8 for
// four-colour frames. 0 when the file does not decode.
size_t frame_bytes_of(BenchFile& f) {
  Corvid c;
  if (c.open_buffer(f.bytes.data(), f.bytes.size()) != 0 || c.unpack() != 0) return 0;
  const auto& S = c.imgdata.sizes;
  f.megapixels = (double)S.raw_width * S.raw_height / 1e6;
  return (size_t)S.raw_width * S.raw_height * (c.imgdata.raw.color4_image ? 8 : 2);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(benchmark::State& state, const BenchFile& f, double seconds) {
  const double per_run = seconds / std::max<double>(1, (double)state.iterations());
  state.counters["MP/s"] = per_run > 0 ? f.megapixels / per_run : 0;
  state.counters["x_memcpy"] = f.memcpy_seconds > 0 ? per_run / f.memcpy_seconds : 0;
}

// The median of 5 timed copies, each after a warm-up copy.
double median_memcpy_seconds(size_t bytes, std::vector<char>& from, std::vector<char>& to) {
  std::vector<double> t;
  for (int i = 0; i < 6; i++) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
    if (i) t.push_back(seconds_since(start));
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

void copy_baseline(benchmark::State& state, std::shared_ptr<BenchFile> f) {
  std::vector<char> from(f->frame_bytes, 1), to(f->frame_bytes, 0);
  std::memcpy(to.data(), from.data(), f->frame_bytes);  // touch every page first
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), f->frame_bytes);
    benchmark::ClobberMemory();
  }
  report(state, *f, seconds_since(start));
  state.SetBytesProcessed(state.iterations() * (int64_t)f->frame_bytes);
}

int open_and_unpack_once(Corvid& c, const BenchFile& f) {
  int rc = c.open_buffer(f.bytes.data(), f.bytes.size());
  if (rc == 0) rc = c.unpack();
  benchmark::DoNotOptimize(c.imgdata.raw.raw_alloc);
  return rc;
}

template <class C>
void open_and_unpack(benchmark::State& state, std::shared_ptr<BenchFile> f) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    C c;
    if (const int rc = open_and_unpack_once(c, *f)) {
      state.SkipWithError(Corvid::strerror(rc));
      break;
    }
  }
  report(state, *f, seconds_since(start));
  state.SetBytesProcessed(state.iterations() * (int64_t)f->bytes.size());
}

template <class C>
void open_and_unpack_reused(benchmark::State& state, std::shared_ptr<BenchFile> f) {
  C c;
  open_and_unpack_once(c, *f);  // the object's buffers exist before timing
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (const int rc = open_and_unpack_once(c, *f)) {
      state.SkipWithError(Corvid::strerror(rc));
      break;
    }
  }
  report(state, *f, seconds_since(start));
  state.SetBytesProcessed(state.iterations() * (int64_t)f->bytes.size());
}

template <class F>
void add(const std::string& name, F fn, std::shared_ptr<BenchFile> f) {
  benchmark::RegisterBenchmark(name.c_str(), fn, f)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc < 2) {
    fprintf(stderr, "usage: kmo_bench_unpack [benchmark flags] FILE...\n");
    return 2;
  }
  for (int i = 1; i < argc; i++) {
    auto f = std::make_shared<BenchFile>();
    f->bytes = read_file(argv[i]);
    if (f->bytes.empty()) {
      fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    f->frame_bytes = frame_bytes_of(*f);
    if (f->frame_bytes) {
      std::vector<char> from(f->frame_bytes, 1), to(f->frame_bytes, 0);
      f->memcpy_seconds = median_memcpy_seconds(f->frame_bytes, from, to);
      add(std::string("memcpy/") + argv[i], copy_baseline, f);
    }
    add(std::string("serial/new/") + argv[i], open_and_unpack<Corvid>, f);
    add(std::string("serial/reused/") + argv[i], open_and_unpack_reused<Corvid>, f);
    add(std::string("parallel/new/") + argv[i], open_and_unpack<kmo::bench::ParallelCorvid>, f);
    add(std::string("parallel/reused/") + argv[i], open_and_unpack_reused<kmo::bench::ParallelCorvid>, f);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
