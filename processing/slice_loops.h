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

// Runs job(i) for i in 0..n-1.
template <typename Job>
void kmo_forEachSlice(int n, bool parallel, const Job& job) {
  if (n <= 0) return;
  if (!parallel) {
    for (int i = 0; i < n; ++i) job(i);
    return;
  }
  tbb::task_group_context context;
  tbb::parallel_for(
      tbb::blocked_range<int>(0, n, 1),
      [&](const tbb::blocked_range<int>& range) {
        for (int i = range.begin(); i != range.end(); ++i) job(i);
      },
      tbb::auto_partitioner(), context);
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
  tbb::task_group_context context;
  return tbb::parallel_reduce(
      tbb::blocked_range<int>(0, n, 1), T(), run, [](const T& a, const T& b) { return a + b; },
      tbb::auto_partitioner(), context);
}
