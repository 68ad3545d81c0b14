#include "rawlib/decoders/tile_threads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "rawlib/core/errors.h"

void corvid_for_each_unit(int n, int threads, const std::function<void(int)>& job) {
  if (n <= 0) return;
  if (threads < 2 || n < 2) {
    for (int i = 0; i < n; i++) job(i);
    return;
  }
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  std::mutex failure_lock;
  std::exception_ptr failure;
  corvid_error_reason_t reason;  // noted on the thread of a failed unit
  const auto work = [&] {
    for (int i; !stop.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < n;) {
      try {
        job(i);
      } catch (...) {
        std::lock_guard<std::mutex> hold(failure_lock);
        if (!failure) {
          failure = std::current_exception();
          reason = corvid_noted_failure();
        }
        stop = true;
      }
    }
  };
  std::vector<std::thread> helpers;
  const int count = std::min(threads, n);
  helpers.reserve((size_t)count - 1);
  try {
    for (int t = 1; t < count; t++) helpers.emplace_back(work);
  } catch (...) {
    // A thread that cannot start leaves its units to the others.
  }
  work();
  for (std::thread& t : helpers) t.join();
  // The library's errors carry their reason on the thread that noted it: it
  // is noted again on the caller's.
  if (failure) corvid_rethrow(failure, reason);
}

int corvid_tile_threads(unsigned requested) {
  if (requested < 2) return 1;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return (int)std::min({requested, cores, 64u});
}
