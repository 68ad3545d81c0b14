#pragma once
// The loops over the slices of a grid: on oneTBB workers (automatic
// partitioner, grain 1, a task-group context of their own) when the grid is
// large enough, else in order in the caller's thread. Jobs write only their
// own slices or their own partial result.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>
#include <tbb/partitioner.h>
#include <tbb/task_group.h>

#include <utility>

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
