/*
 * Checks the order of steps when the caches are started, paused, resumed and stopped, and that the
 * mutex is held during each recorded step. KMO_CacheControl drives a JournalPort in place of real
 * caches, and the port appends every step to a list that is compared as a whole. Port and control
 * share one mutex, which is how the port can tell whether the control holds it.
 */
#include "window/base/kmo_cache_control.h"

#include <QMutex>
#include <QStringList>
#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace {

// Records each call, with "!" appended when the cache-control mutex was
// not held.
class JournalPort : public KMO_CachesPort {
 public:
  explicit JournalPort(QMutex& m) : mutex(m) {}
  QMutex& mutex;
  QStringList calls;
  int workers = 3;

  void note(const QString& call) {
    // A plain QMutex is not recursive, so tryLock fails even when this same thread holds it.
    // Success means that nobody did; the lock is then released at once, or the control's next lock
    // would wait forever.
    const bool free = mutex.tryLock();
    if (free) mutex.unlock();
    calls << (free ? call + "!" : call);
  }
  void resumeWorkers() override { note("resumeWorkers"); }
  void pauseWorkers() override { note("pauseWorkers"); }
  void stopWorkers() override { note("stopWorkers"); }
  // Not recorded, so it is missing from the expected steps; its 3 shows up in the log line about
  // the started caches.
  int workerCount() override { return workers; }
  void clearMetadataQueues() override { note("clearQueues"); }
  void startJpegCache() override { note("startJpeg"); }
  void stopJpegCache() override { note("stopJpeg"); }
  void startRawCache() override { note("startRaw"); }
  void stopRawCache() override { note("stopRaw"); }
  void setRunning(bool running) override { note(running ? "running" : "stopped"); }
};

QStringList cacheLines() {
  QStringList out;
  for (const QString& line : LogCapture::lines())
    if (line.startsWith("CACHECONTROL:")) out << line;
  return out;
}

TEST(CacheControl, EachOperationRunsItsStepsInOrderUnderTheMutex) {
  QMutex mutex;
  JournalPort port(mutex);
  KMO_CacheControl control(port, mutex);
  LogCapture log;

  control.start();
  control.pause();
  control.resume();
  control.stop();

  EXPECT_EQ(port.calls, (QStringList{"resumeWorkers", "startJpeg", "startRaw", "running",  // start
                                     "clearQueues", "pauseWorkers", "stopped",             // pause
                                     "resumeWorkers", "startJpeg", "startRaw", "running",  // resume
                                     "stopJpeg", "stopRaw", "clearQueues", "stopWorkers", "stopped"}));
  EXPECT_EQ(cacheLines(), (QStringList{"CACHECONTROL: Starting all caches",
                                       "CACHECONTROL: Started all caches, metadata fetchers count 3",
                                       "CACHECONTROL: All caches paused", "CACHECONTROL: All caches resumed",
                                       "CACHECONTROL: All caches stopped"}));
}

}  // namespace
