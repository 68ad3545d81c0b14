#include "culling/base/select_by_rating.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// A list whose unread files arrive on a schedule of pending counts, one per
// pass of the wait loop; each pass takes passMs.
struct FakeSelection : KMO_SelectByRatingPort {
  bool accepted = true;
  bool clear = false;
  bool empty = false;
  QList<int> pendingByPass;  // the last value stays
  int pass = 0;
  qint64 clock = 0;
  qint64 passMs = 100;
  int cancelAtPass = -1;
  int filterRuns = 0;
  int metadataRequests = 0;
  int progressOpened = 0;
  bool allSelected = false;
  QStringList selected;
  bool selectedClearOthers = false;
  QStringList calls;  // the progress dialog's steps and the event passes, in order

  bool askFilter(bool& clearOthers) override {
    clearOthers = clear;
    return accepted;
  }
  bool filterEmpty() override { return empty; }
  void selectAll() override { allSelected = true; }
  QStringList tryFilter(int& missing) override {
    ++filterRuns;
    missing = pendingNow();
    return {QStringLiteral("/p/a.CR2")};
  }
  void requestMissingMetadata() override { ++metadataRequests; }
  void countPending(int& total, int& pending) override {
    total = 10;
    pending = pendingNow();
  }
  void progressOpen(const QString& text, int total) override {
    ++progressOpened;
    calls << QStringLiteral("open %1 %2").arg(text).arg(total);
  }
  void progressValue(int value) override { calls << QStringLiteral("value %1").arg(value); }
  bool progressCancelled() override { return pass == cancelAtPass; }
  void progressClose() override { calls << "close"; }
  qint64 nowMs() override { return clock; }
  void processEventsIfTimePassed(qint64& lastRun) override {
    calls << "events";
    clock += passMs;
    ++pass;
    lastRun = clock;
  }
  void select(const QStringList& paths, bool clearOthers) override {
    selected = paths;
    selectedClearOthers = clearOthers;
  }
  int pendingNow() const {
    if (pendingByPass.isEmpty()) return 0;
    return pendingByPass.value(std::min(pass, int(pendingByPass.size()) - 1));
  }
};

TEST(SelectByRating, EmptyFilterSelectsAllWithoutReading) {
  FakeSelection port;
  port.empty = true;
  port.pendingByPass = {5};
  selectByRatingLabel(port);
  EXPECT_TRUE(port.allSelected);
  EXPECT_EQ(port.filterRuns, 0);
  EXPECT_EQ(port.metadataRequests, 0);
}

TEST(SelectByRating, ReadMetadataIsNotWaitedFor) {
  FakeSelection port;
  port.clear = true;
  selectByRatingLabel(port);
  EXPECT_EQ(port.progressOpened, 0);
  EXPECT_EQ(port.filterRuns, 1);
  EXPECT_EQ(port.selected, QStringList{"/p/a.CR2"});
  EXPECT_TRUE(port.selectedClearOthers);
}

TEST(SelectByRating, StallGuardEndsTheWaitOneSecondAfterTheLastChange) {
  FakeSelection port;
  // Falls from 6 to 3 over the first passes, then never changes again.
  port.pendingByPass = {6, 6, 5, 4, 3};
  selectByRatingLabel(port);
  EXPECT_EQ(port.progressOpened, 1);
  EXPECT_EQ(port.filterRuns, 2);
  EXPECT_FALSE(port.selected.isEmpty());
  // The last change was seen at pass 4 (400 ms); the wait ends at the first
  // pass more than 1000 ms later.
  EXPECT_GT(port.clock, 1400);
  EXPECT_LE(port.clock, 1500);

  FakeSelection arriving;
  arriving.pendingByPass = {3, 2, 1, 0};
  selectByRatingLabel(arriving);
  EXPECT_EQ(arriving.clock, 300);
  EXPECT_EQ(arriving.filterRuns, 2);
  // The dialog is given an event pass as soon as it opens, then one after
  // each step it shows.
  EXPECT_EQ(arriving.calls, (QStringList{"open Fetching metadata for 10 files 10", "events", "value 7", "events",
                                         "value 9", "events", "close"}));
}

TEST(SelectByRating, CancelOrRefusalKeepsTheSelection) {
  FakeSelection cancelled;
  cancelled.pendingByPass = {4};
  cancelled.cancelAtPass = 3;
  selectByRatingLabel(cancelled);
  EXPECT_TRUE(cancelled.selected.isEmpty());
  EXPECT_EQ(cancelled.filterRuns, 1);

  FakeSelection refused;
  refused.accepted = false;
  selectByRatingLabel(refused);
  EXPECT_TRUE(refused.selected.isEmpty());
  EXPECT_EQ(refused.filterRuns, 0);
}

}  // namespace
