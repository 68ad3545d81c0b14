// The process-wide number of parallel jobs that sliced loops may use. Set up
// and changed under one mutex; read without it.
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <algorithm>
#include <atomic>

#include "processing/raw_processor.h"

namespace {

std::atomic<int> maxParallel{-1};  // -1 until first needed

QMutex& parallelMutex() {
  static QMutex mutex;
  return mutex;
}

}  // namespace

// Later calls take the fast path without the mutex. The value is read again under it, because
// another thread may have set it in the meantime.
int KMO_RawProcessor::maxParallelJobs() {
  int n = maxParallel.load(std::memory_order_acquire);
  if (n >= 0) return n;
  QMutexLocker lock(&parallelMutex());
  n = maxParallel.load(std::memory_order_relaxed);
  if (n < 0) {
    // Qt answers -1 if it cannot tell the number of threads, hence the minimum of 1.
    n = std::max(1, QThread::idealThreadCount());
    maxParallel.store(n, std::memory_order_release);
  }
  return n;
}

void KMO_RawProcessor::setMaxParallel(int n) {
  QMutexLocker lock(&parallelMutex());
  maxParallel.store(std::max(1, n), std::memory_order_release);
}

void KMO_RawProcessor::adjustCPUCount(int n) {
  // Sets the number up first, since this function only lowers it. It must run before the lock: it
  // may take the same mutex, which is not recursive.
  maxParallelJobs();
  QMutexLocker lock(&parallelMutex());
  if (n < maxParallel.load(std::memory_order_relaxed))
    maxParallel.store(std::max(1, n), std::memory_order_release);
}

bool KMO_RawProcessor::canMultitask(int sliceCount) {
  const int n = maxParallelJobs();
  // With 8 jobs, 5 slices run in parallel and 4 do not; with 2 jobs, 3 slices already do.
  return n > 1 && (n < sliceCount || sliceCount > 4);
}

int KMO_RawProcessor::optJobSize(int total, int align) {
  const int n = maxParallelJobs();
  // A total of 100 with 8 jobs gives 12 + 8 = 20, which an alignment of 16 raises to 32. An exact
  // multiple goes up by one more step.
  const int q = total / n + n;
  return align > 0 ? (q / align + 1) * align : q;
}
