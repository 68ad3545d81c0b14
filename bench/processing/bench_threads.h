#pragma once
// Thread counts of the processing benchmarks: argument 0 means all the
// processor's threads; the oneTBB limit and the raw processor's job count
// follow the argument for the benchmark's run.
#include <tbb/global_control.h>

#include <benchmark/benchmark.h>

#include <QThread>
#include <algorithm>
#include <memory>

#include "processing/raw_processor.h"

inline int kmo_benchThreads(benchmark::State& state) {
  return state.range(0) > 0 ? static_cast<int>(state.range(0)) : std::max(1, QThread::idealThreadCount());
}

inline void kmo_limitBenchThreads(benchmark::State& state, std::unique_ptr<tbb::global_control>& limit) {
  const int threads = kmo_benchThreads(state);
  limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, threads);
  KMO_RawProcessor::setMaxParallel(threads);
}

// The rate of megapixels per second over the benchmark's iterations.
inline void kmo_reportMegapixels(benchmark::State& state, double pixels) {
  state.counters["MP/s"] = benchmark::Counter(state.iterations() * pixels / 1e6, benchmark::Counter::kIsRate);
}
