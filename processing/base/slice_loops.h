#pragma once
// The loops over the slices of a grid: on oneTBB workers (automatic
// partitioner, grain 1, a task-group context of their own) when the grid is
// large enough, else in order in the caller's thread. Jobs write only their
// own slices, or bands of rows, or their own partial result.
#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>
#include <tbb/partitioner.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

// oneTBB comes without thread-sanitizer instrumentation, so the sanitizer
// cannot see that a loop's jobs start after the caller set up their inputs
// and end before the loop returns. In a thread-sanitizer build the loops
// state these two hand-overs on tokens of their own: jobs only take over
// from the caller and hand over to it (and to the joins of partial results),
// never to each other, so a race between two jobs is still reported.
struct kmo_SliceLoopHandOver {
  char start = 0;  // caller -> jobs
  char done = 0;   // jobs -> caller
#if defined(__SANITIZE_THREAD__)
  void release(char& token) { __tsan_release(&token); }
  void acquire(char& token) { __tsan_acquire(&token); }
#else
  void release(char&) {}
  void acquire(char&) {}
#endif
};

// Runs job(i) for i in 0..n-1.
template <typename Job>
void kmo_forEachSlice(int n, bool parallel, const Job& job) {
  if (n <= 0) return;
  if (!parallel) {
    for (int i = 0; i < n; ++i) job(i);
    return;
  }
  kmo_SliceLoopHandOver handOver;
  handOver.release(handOver.start);
  tbb::task_group_context context;
  tbb::parallel_for(
      tbb::blocked_range<int>(0, n, 1),
      [&](const tbb::blocked_range<int>& range) {
        handOver.acquire(handOver.start);
        for (int i = range.begin(); i != range.end(); ++i) job(i);
        handOver.release(handOver.done);
      },
      tbb::auto_partitioner(), context);
  handOver.acquire(handOver.done);
}

// Adds job(i, partial) for i in 0..n-1 into results that start as T() and
// are joined with +.
template <typename T, typename Job>
T kmo_sumOverSlices(int n, bool parallel, const Job& job) {
  const auto run = [&](const tbb::blocked_range<int>& range, T partial) {
    for (int i = range.begin(); i != range.end(); ++i) job(i, partial);
    return partial;
  };
  if (n <= 0) return T();
  if (!parallel) return run(tbb::blocked_range<int>(0, n, 1), T());
  kmo_SliceLoopHandOver handOver;
  handOver.release(handOver.start);
  tbb::task_group_context context;
  T sum = tbb::parallel_reduce(
      tbb::blocked_range<int>(0, n, 1), T(),
      [&](const tbb::blocked_range<int>& range, T partial) {
        handOver.acquire(handOver.start);
        partial = run(range, std::move(partial));
        handOver.release(handOver.done);
        return partial;
      },
      [&](const T& a, const T& b) {
        handOver.acquire(handOver.done);
        T joined = a + b;
        handOver.release(handOver.done);
        return joined;
      },
      tbb::auto_partitioner(), context);
  handOver.acquire(handOver.done);
  return sum;
}

// A run of rows [begin, end) of one slice; `place` counts the slice's bands
// before it.
struct kmo_slice_band_t {
  int slice = 0;
  int place = 0;
  int begin = 0;
  int end = 0;
};

// The bands of slices 0..n-1: slice i's rows [0, rows(i)) whole (`split`
// false), or in runs of ceil(rows(i) / 32) rows rounded up to a multiple
// of `align`, the last run of a slice shorter; a last run of fewer than
// `align` rows joins the run before it. A slice without rows has no band.
template <typename Rows>
std::vector<kmo_slice_band_t> kmo_sliceBands(int n, bool split, const Rows& rows, int align = 1) {
  std::vector<kmo_slice_band_t> bands;
  for (int i = 0; i < n; ++i) {
    const int total = rows(i);
    if (total <= 0) continue;
    const int step = split ? ((total + 31) / 32 + align - 1) / align * align : total;
    for (int begin = 0, place = 0, end = 0; begin < total; begin = end, ++place) {
      end = std::min(total, begin + step);
      if (total - end < align) end = total;
      bands.push_back({i, place, begin, end});
    }
  }
  return bands;
}

// A conversion in two steps over the bands of kmo_sliceBands: place(band)
// writes what the band's rows take from the source alone; finish(band,
// partial) writes the rest of the band's rows and may read what place wrote
// in the rows of the neighbouring bands of its slice. In order in the
// caller's thread (not `parallel`), each band is placed and then finished,
// so the bands must be whole slices. Else the bands are placed on the
// workers, and a band is finished once it and its neighbours are placed, by
// the worker that placed the last of them (whose caches likely still hold
// its rows). With `apart` no band is finished while a neighbour is, for a
// finishing step that rewrites (even with the same value) what its
// neighbours read: bands at an even place in their slice wait for the
// placing of their neighbours, the others for the finishing of their
// neighbours. The results of finish start as T() and are joined with +
// (each worker's own sum, then the workers' sums).
template <typename T, typename Place, typename Finish>
T kmo_sumOverBands(const std::vector<kmo_slice_band_t>& bands, bool parallel, bool apart, const Place& place,
                   const Finish& finish) {
  const int n = static_cast<int>(bands.size());
  if (!parallel || n == 0) {
    T sum = T();
    for (const kmo_slice_band_t& band : bands) {
      place(band);
      finish(band, sum);
    }
    return sum;
  }
  const auto neighbour = [&](int k, int step) {
    const int m = k + step;
    return m >= 0 && m < n && bands[size_t(m)].slice == bands[size_t(k)].slice ? m : -1;
  };
  const auto waitsForFinishing = [&](int k) { return apart && (bands[size_t(k)].place & 1) != 0; };
  // The prerequisites of each band's finishing not yet done.
  std::unique_ptr<std::atomic<int>[]> pending(new std::atomic<int>[size_t(n)]);
  for (int k = 0; k < n; ++k) {
    const int neighbours = (neighbour(k, -1) >= 0) + (neighbour(k, 1) >= 0);
    pending[size_t(k)].store(waitsForFinishing(k) ? neighbours : neighbours + 1, std::memory_order_relaxed);
  }
  tbb::enumerable_thread_specific<T> partials;
  // A prerequisite of band k is done; the worker that did the last one
  // finishes k, and sees what was written before every decrement.
  std::function<void(int)> done = [&](int k) {
    if (k < 0 || pending[size_t(k)].fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    finish(bands[size_t(k)], partials.local());
    if (waitsForFinishing(k)) return;
    for (int m : {neighbour(k, -1), neighbour(k, 1)})
      if (m >= 0 && waitsForFinishing(m)) done(m);
  };
  kmo_forEachSlice(n, true, [&](int k) {
    place(bands[size_t(k)]);
    for (int m : {neighbour(k, -1), k, neighbour(k, 1)})
      if (m >= 0 && !waitsForFinishing(m)) done(m);
  });
  return partials.combine([](const T& a, const T& b) { return a + b; });
}
