/*
 * Runs KMO_ThumbnailFetch::run against a scripted port that records most of the calls it receives.
 * Time and progress are simulated: each processEvents counts one poll and moves a clock by 300 ms,
 * and the poll count decides when the queues are empty or the user cancels. No test waits in real
 * time.
 */
#include "thumbnails/base/kmo_thumbnail_fetch.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A fetch whose queues empty after a given number of polls, or that the
// user cancels at a given poll; its event loop may ask for the fetch again.
class FetchPort : public KMO_ThumbnailFetchPort {
 public:
  KMO_ThumbnailFetch* fetch = nullptr;
  int listed = 5;
  int polls = 0;
  int emptyAfter = 1000;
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
    clock += 300;
    // Only the first poll calls run again, while the outer run is still waiting, and the nested
    // answer is kept for the test to check.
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
  EXPECT_TRUE(fetch.run(port));
  EXPECT_EQ(port.nestedAnswers, QList<bool>{false});
  // Progress is the listed count less what remains, 5 - 2 = 3.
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
  // Two polls make 600 ms on the clock, and no progress is expected.
  quick.emptyAfter = 2;
  EXPECT_TRUE(fetch.run(quick));
  EXPECT_EQ(quick.calls, (QStringList{"request", "open 5", "close"}));
}

}  // namespace
