#pragma once
// The main window seen by the image-processing lock: a thumbnail request
// queue the test fills, and counts of what the lock asked for.
#include "browse/opening/base/kmo_processing_lock_host.h"

namespace kmo::test {

class FakeProcessingLockHost : public KMO_ProcessingLockHost {
 public:
  bool thumbQueueHasPaths() override { return thumbQueuePaths > 0; }
  void restoreCursor() override { ++cursorRestores; }
  int startThumbQueue() override {
    ++thumbQueueStarts;
    return fetcherPaused ? 1 : 0;
  }
  void restartFilmstripLater() override { ++filmstripRestarts; }

  int thumbQueuePaths = 0;
  bool fetcherPaused = false;
  int cursorRestores = 0;
  int thumbQueueStarts = 0;
  int filmstripRestarts = 0;
};

}  // namespace kmo::test
