// The window's background caches as a whole, the worker and read limits of
// a folder's volume, and sleep and wake without graphics resources.
#include <QStackedWidget>
#include <QThread>
#include <gtest/gtest.h>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_prefetch_planner.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "tests/support/log_capture.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_group_container.h"
#include "vocab/kmo_settings.h"
#include "vocab/kmo_volumesettings.h"
#include "vocab/pref_keys.h"
#include "window/window_caches.h"

namespace {

// Keeps only the cache control lines, in the order logged, so that messages from other parts of
// the window don't upset the count and positions checked below.
QStringList cacheLines() {
  QStringList out;
  for (const QString& line : LogCapture::lines())
    if (line.startsWith(QLatin1String("CACHECONTROL:"))) out << line;
  return out;
}

TEST(MainWindowCaches, StartPauseResumeStopSetTheRunFlagsAndLogInOrder) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.root().caches.cachesRunning());
  // Capturing starts after the window is built, so the expected lines come from the calls below
  // alone.
  LogCapture log;
  window.root().caches.startAllCaches();
  EXPECT_TRUE(window.root().caches.cachesRunning());
  EXPECT_EQ(window.root().caches.filePrefetchActive(), 1);
  EXPECT_TRUE(window.openingRoad()->state().cachesRunning);
  window.root().caches.pauseAllCaches();
  // Pausing is seen in the prefetch flag, which drops from 1 to 0.
  EXPECT_EQ(window.root().caches.filePrefetchActive(), 0);
  window.root().caches.resumeAllCaches();
  EXPECT_TRUE(window.openingRoad()->state().cachesRunning);
  window.root().caches.stopAllCaches();
  EXPECT_FALSE(window.root().caches.cachesRunning());
  EXPECT_FALSE(window.openingRoad()->state().cachesRunning);
  const QStringList lines = cacheLines();
  // Four calls give five lines because starting logs two. The size is asserted first, as the
  // indexing below relies on it.
  ASSERT_EQ(lines.size(), 5) << qPrintable(lines.join('\n'));
  EXPECT_EQ(lines[0], "CACHECONTROL: Starting all caches");
  // Only the beginning is compared; the count that follows is left open.
  EXPECT_TRUE(lines[1].startsWith("CACHECONTROL: Started all caches, metadata fetchers count"));
  EXPECT_EQ(lines.mid(2), (QStringList{"CACHECONTROL: All caches paused", "CACHECONTROL: All caches resumed",
                                       "CACHECONTROL: All caches stopped"}));
}

TEST(MainWindowCaches, FolderVolumeSetsWorkersAndParallelReads) {
  KMO_MainWindow window;
  ASSERT_NE(window.root().caches.threadController(), nullptr);
  window.stateForTest().prefs.ints[pref_key::VolumeSpecificSettingsEnable] = 1;
  // Far more than is granted: for a folder outside the card the request is cut to twice the ideal
  // thread count, for example 16 where that is 8.
  window.stateForTest().prefs.ints[pref_key::ThumbnailPrefetchThreads2] = 1000;
  window.stateForTest().prefs.ints[pref_key::ParallelPrefetchGenericExtendEnable] = 0;
  window.stateForTest().prefs.ints[pref_key::ParallelPrefetchGeneric] = 3;
  KMO_VolumeSettings card;
  card.volume = QStringLiteral("/media/Card");
  card.override = true;
  card.filePrefetch = 2;
  card.thumbPrefetch = 1;
  window.stateForTest().prefs.volumeSettings = {card};

  // This path doesn't lie under the card's prefix, so the general read limit of 3 applies.
  window.root().caches.setMDFetcherThreads(QStringLiteral("/data/photos"));
  EXPECT_EQ(window.root().caches.threadController()->requestedThreads(THR_WORKER),
            2 * QThread::idealThreadCount());
  EXPECT_EQ(window.root().caches.parallelPrefetchLimit(), 3);
  ASSERT_TRUE(window.openingRoad());
  KMO_PrefetchPlanner& planner = window.openingRoad()->prefetch();
  EXPECT_EQ(planner.volumeCap(), 3) << "the prefetch takes the limit";

  LogCapture log;
  // The case differs from the stored "/media/Card" on purpose: the prefix must match regardless of
  // case. The card's own values then replace the general ones, 1 worker and 2 parallel reads.
  window.root().caches.setMDFetcherThreads(QStringLiteral("/MEDIA/card/DCIM"));
  EXPECT_EQ(window.root().caches.threadController()->requestedThreads(THR_WORKER), 1);
  EXPECT_EQ(window.root().caches.parallelPrefetchLimit(), 2);
  // The planner was fetched before this call, so the new limit has to reach the existing object.
  EXPECT_EQ(planner.volumeCap(), 2);
  EXPECT_TRUE(LogCapture::contains("Applying custom limits for prefix \"/media/Card\" Reads 2 Metadata 1"));
  window.root().caches.stopAllCaches();
}

TEST(MainWindowCaches, SleepWithoutGraphicsResourcesLeavesTheViewAndWakeHidesTheMessage) {
  KMO_MainWindow window;
  QStackedWidget* pages = window.gui().viewGrid->container(-1)->pages;
  window.lifecycleController()->asleep();
  EXPECT_EQ(pages->currentIndex(), 0);
  // Going to sleep left the view on page 0, so the test puts up the message itself; without it,
  // waking would have nothing to hide and the last check would prove nothing.
  window.stateForTest().gui.showMessage(QStringLiteral("Received sleep signal"), 0, 12, true);
  ASSERT_EQ(pages->currentIndex(), 1);
  window.lifecycleController()->awake();
  EXPECT_EQ(pages->currentIndex(), 0);
}

TEST(MainWindowCaches, SleepWithExitOnSleepSavesTheState) {
  // Cleared before the window exists, so that state saved by an earlier run can't satisfy the
  // check at the end.
  KMO_Settings().remove(QStringLiteral("LastUsed"));
  KMO_MainWindow window;
  window.stateForTest().prefs.ints[pref_key::ExitOnSleep] = 1;
  window.lifecycleController()->asleep();
  // Read while the window is still alive, so the key can't come from anything saved when the
  // window is destroyed.
  EXPECT_TRUE(KMO_Settings("LastUsed").contains(QStringLiteral("oxs_dockWidgetsVisibility")));
}

}  // namespace
