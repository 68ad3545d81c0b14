#pragma once
// What follows a display: the prefetch of the neighbours, the replay of one
// queued paging operation and the benchmark's next page-turn. The opening
// road answers it with its own paging parts.
class KMO_RoadEndPort {
 public:
  virtual ~KMO_RoadEndPort() = default;
  virtual void runPrefetch(int direction, int maxParallel, int mode) = 0;
  // The paging operation to replay, taken from the queue (0 none).
  virtual int computeNextOp() = 0;
  virtual void invokeNextOp(int op) = 0;
  // After a display, also one that failed: true when the benchmark has
  // started the next page-turn itself.
  virtual bool nextBenchmarkStep() = 0;
};
