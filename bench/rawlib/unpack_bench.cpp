// Open + unpack time of raw files given on the command line, with each file
// already in memory: mean, median and spread of 5 repetitions, two
// benchmarks per file: the library's serial loops, and the overridable
// loops run on worker threads (CR3, compressed RAF, Panasonic C8; other
// formats time the same in both).
//   kmo_bench_unpack [benchmark flags] FILE...
#include <benchmark/benchmark.h>

#include <cstdio>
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

template <class C>
void open_and_unpack(benchmark::State& state, std::shared_ptr<std::vector<char>> bytes) {
  for (auto _ : state) {
    C c;
    int rc = c.open_buffer(bytes->data(), bytes->size());
    if (rc == 0) rc = c.unpack();
    if (rc != 0) {
      state.SkipWithError(Corvid::strerror(rc));
      break;
    }
    benchmark::DoNotOptimize(c.imgdata.raw.raw_alloc);
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)bytes->size());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc < 2) {
    fprintf(stderr, "usage: kmo_bench_unpack [benchmark flags] FILE...\n");
    return 2;
  }
  for (int i = 1; i < argc; i++) {
    auto bytes = std::make_shared<std::vector<char>>(read_file(argv[i]));
    if (bytes->empty()) {
      fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    benchmark::RegisterBenchmark((std::string("open+unpack/serial/") + argv[i]).c_str(),
                                 open_and_unpack<Corvid>, bytes)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark((std::string("open+unpack/parallel/") + argv[i]).c_str(),
                                 open_and_unpack<kmo::bench::ParallelCorvid>, bytes)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
