/*
 * Drives the cache control and the thumbnail fetch through fake ports that write down the calls
 * they receive, so the tests compare whole sequences. JournalPort also probes the mutex it shares
 * with the control at each call it notes. FetchPort replaces the clock and the event loop with
 * counters: a pass over events advances both, and the pass number decides when the queues empty or
 * the user cancels, so nothing waits in real time.
 */
#include "mainwindow/base/kmo_cache_control.h"

#include <QMutex>
#include <QStringList>
#include <gtest/gtest.h>

#include "mainwindow/base/kmo_thumbnail_fetch.h"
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
    // A QMutex is not recursive, so tryLock() fails even when the calling thread itself holds it.
    // Success means nobody does, and the lock is given back at once so that later steps are not
    // blocked.
    const bool free = mutex.tryLock();
    if (free) mutex.unlock();
    calls << (free ? call + "!" : call);
  }
  void resumeWorkers() override { note("resumeWorkers"); }
  void pauseWorkers() override { note("pauseWorkers"); }
  void stopWorkers() override { note("stopWorkers"); }
  // Leaves no entry in calls; its value shows in the log line that reports 3 metadata fetchers.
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

  // A step run without the mutex would read "startRaw!" and break the equality, so one list checks
  // order and locking together. Pause leaves the JPEG and raw caches alone, yet resume starts them
  // again.
  EXPECT_EQ(port.calls, (QStringList{"resumeWorkers", "startJpeg", "startRaw", "running",  // start
                                     "clearQueues", "pauseWorkers", "stopped",             // pause
                                     "resumeWorkers", "startJpeg", "startRaw", "running",  // resume
                                     "stopJpeg", "stopRaw", "clearQueues", "stopWorkers", "stopped"}));
  EXPECT_EQ(cacheLines(), (QStringList{"CACHECONTROL: Starting all caches",
                                       "CACHECONTROL: Started all caches, metadata fetchers count 3",
                                       "CACHECONTROL: All caches paused", "CACHECONTROL: All caches resumed",
                                       "CACHECONTROL: All caches stopped"}));
}

// A fetch whose queues empty after a given number of polls, or that the
// user cancels at a given poll; its event loop may ask for the fetch again.
class FetchPort : public KMO_ThumbnailFetchPort {
 public:
  KMO_ThumbnailFetch* fetch = nullptr;
  int listed = 5;
  int polls = 0;
  int emptyAfter = 1000;
  // No pass has the number -1, so by default the fetch is not cancelled.
  int cancelAt = -1;
  qint64 clock = 0;
  QStringList calls;
  QList<bool> nestedAnswers;

  int requestThumbnails() override {
    calls << "request";
    return listed;
  }
  void openDialog(int n) override { calls << QString("open %1").arg(n); }
  void closeDialog() override { calls << "close"; }
  int pendingThumbnailJobs() override { return polls >= emptyAfter ? 0 : 1; }
  void processEvents() override {
    ++polls;
    // Five passes bring the clock to 1500 ms, in which the progress is set once; two passes reach
    // 600 ms and set none.
    clock += 300;
    // Asks again from inside the wait, on the first pass only, so one nested answer is recorded.
    if (fetch && polls == 1) nestedAnswers << fetch->run(*this);
  }
  bool cancelled() override { return polls == cancelAt; }
  void cancelThumbnailJobs() override { calls << "cancel"; }
  int remaining() override { return 2; }
  void setProgress(int value) override { calls << QString("progress %1").arg(value); }
  qint64 nowMs() override { return clock; }
};

TEST(ThumbnailFetch, CancelDropsTheJobsAndASecondRequestWhileWaitingIsRefused) {
  bool running = false;
  KMO_ThumbnailFetch fetch(running);
  FetchPort port;
  port.fetch = &fetch;
  port.cancelAt = 5;
  // True although the user cancelled: the result tells that the request was taken on, not that it
  // finished. The refused nested call leaves no second "request" below, and progress 3 is the 5
  // listed less the 2 remaining.
  EXPECT_TRUE(fetch.run(port));
  EXPECT_EQ(port.nestedAnswers, QList<bool>{false});
  EXPECT_EQ(port.calls, (QStringList{"request", "open 5", "progress 3", "cancel", "close"}));
  EXPECT_FALSE(running);
}

TEST(ThumbnailFetch, NothingListedShowsNoDialogAndEmptyQueuesEndTheWait) {
  bool running = false;
  KMO_ThumbnailFetch fetch(running);
  FetchPort nothing;
  nothing.listed = 0;
  EXPECT_TRUE(fetch.run(nothing));
  EXPECT_EQ(nothing.calls, QStringList{"request"});

  FetchPort quick;
  quick.emptyAfter = 2;
  EXPECT_TRUE(fetch.run(quick));
  EXPECT_EQ(quick.calls, (QStringList{"request", "open 5", "close"}));
}

}  // namespace
