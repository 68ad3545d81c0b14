#pragma once
// What follows a display: prefetches asked for, the paging operation taken
// from the lock's paging queue and the ones replayed, and a benchmark that
// pages by itself when the test says so.
#include <QList>
#include <QStringList>

#include <functional>

#include "browse/opening/base/kmo_road_end_port.h"
#include "browse/opening/base/kmo_processing_lock.h"

namespace kmo::test {

class FakeRoadEnd : public KMO_RoadEndPort {
 public:
  explicit FakeRoadEnd(KMO_ProcessingLock& lock) : lock_(lock) {}

  void runPrefetch(int direction, int maxParallel, int mode) override {
    prefetches << direction;
    prefetchSettings << QStringLiteral("%1 %2").arg(maxParallel).arg(mode);
  }
  int computeNextOp() override {
    return lock_.withPagerQueue([](PagingOpsList& queue) { return queue.isEmpty() ? 0 : queue.takeFirst(); });
  }
  void invokeNextOp(int op) override {
    if (onReplay) onReplay();
    replayed << op;
  }
  bool nextBenchmarkStep() override {
    ++benchmarkSteps;
    return benchmarkPages;
  }

  QList<int> prefetches;
  QStringList prefetchSettings;  // "maxParallel mode" of each prefetch
  QList<int> replayed;
  // Runs as a queued operation is replayed.
  std::function<void()> onReplay;
  bool benchmarkPages = false;
  int benchmarkSteps = 0;

 private:
  KMO_ProcessingLock& lock_;
};

}  // namespace kmo::test
