// Hot-folder mode in a real main window: the file-name cache's mode, the
// browsing mode and the worker's thread at closing.
#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/kmo_mainwindow.h"
#include "vocab/kmo_settings.h"
#include "window/window_caches.h"

namespace {

TEST(HotfolderModeWindow, TheCacheModeIsFourWhileTheModeIsOnAndTheWorkerEndsWithTheWindow) {
  KMO_Settings("LastUsed").setValue(QStringLiteral("DisableHotfolderWarning"), true);
  // Declared before the window and so destroyed after it: the folder outlives everything that may
  // watch it.
  QTemporaryDir folder;
  KMO_MainWindow window;
  ASSERT_TRUE(window.openingRoad() && window.root().caches.fileNameCache() && window.browseModesController());
  KMO_BrowseModesController& browse = *window.browseModesController();
  window.openingRoad()->state().currentFolder = folder.path();
  // The same call switches the mode on here and off further down, depending on the current state.
  browse.hotfolderMode();
  EXPECT_EQ(window.root().caches.fileNameCache()->cacheMode.load(), 4);
  EXPECT_EQ(window.openingRoad()->browsing().browsingMode, BrowseHotfolder);
  QAction* action = window.keyact().action_map.value(QStringLiteral("HotfolderMode"));
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->isChecked());
  EXPECT_EQ(action->text(), QStringLiteral("Stop Hotfolder mode"));
  // The mode and the menu entry change at once, but isActive turns true later, so events must run
  // while waiting.
  EXPECT_TRUE(QTest::qWaitFor([&browse] { return browse.hotfolder().isActive(); }, 60000))
      << "the worker's first listing is done";

  browse.hotfolderMode();
  EXPECT_EQ(window.root().caches.fileNameCache()->cacheMode.load(), 0);
  EXPECT_EQ(window.openingRoad()->browsing().browsingMode, BrowseFolder);
  EXPECT_FALSE(action->isChecked());
  EXPECT_FALSE(browse.hotfolder().isActive());

  // Switching the mode off leaves the worker's thread running. Closing has to end it, and
  // isFinished is asked without a wait, so the thread must be done by the time close returns.
  QThread* worker = browse.hotfolder().workerQThread();
  ASSERT_TRUE(worker->isRunning());
  window.close();
  EXPECT_TRUE(worker->isFinished());
}

}  // namespace
