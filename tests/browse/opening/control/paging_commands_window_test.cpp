// The paging commands on a constructed window over a listed folder of
// seven files: each steps from the shown file to the file its name
// promises, one, two or three rows on or back, or to the list's ends.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_paging.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/paging_commands.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/kmo_mainwindow.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_bar_files.h"
#include "tests/support/window_lists.h"
#include "window/shown_file.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_paging_commands_window_test {
namespace {

TEST(PagingCommandsWindow, EveryPagingCommandStepsToTheRowItNames) {
  KMO_MainWindow window;
  ASSERT_TRUE(quietWindow(window));
  QTimer watchdog;
  closeDisplayReports(watchdog);
  const QString workingFolder = QDir::currentPath();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QStringList paths =
      writeBarFiles(dir.path(), {"a.dng", "b.dng", "c.dng", "d.dng", "e.dng", "f.dng", "g.dng"});
  ASSERT_EQ(paths.size(), 7);
  deliverNewList(window, dir.path(), paths);
  KMO_OpeningRoad& road = *window.openingRoad();
  const auto settled = [&] {
    kmo::test::settle(30);
    return kmo::test::waitFor([&] { return !road.lock().isHeld(); }, 30000);
  };
  // Shows the file of `row` and waits until the road has opened it and let
  // go of the paging lock.
  const auto showRow = [&](int row) -> testing::AssertionResult {
    window.shownFile().setCurrentFile(paths[row], 0);
    if (!kmo::test::waitFor([&] { return road.state().currentFile == paths[row]; }, 30000))
      return testing::AssertionFailure() << "row " << row << " was not shown";
    if (!settled()) return testing::AssertionFailure() << "the paging lock stayed held after row " << row;
    return testing::AssertionSuccess();
  };
  const struct {
    const char* action;
    int from, to;
  } cases[] = {
      {"NextFile", 3, 4},  {"PrevFile", 3, 2},  {"Next2File", 3, 5}, {"Next3File", 3, 6}, {"Prev2File", 3, 1},
      {"Prev3File", 3, 0}, {"FirstFile", 3, 0}, {"LastFile", 3, 6},  {"NextFile", 5, 6},  {"PrevFile", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.action << " from " << c.from);
    ASSERT_TRUE(showRow(c.from));
    QAction* action = window.keyact().action_map.value(QString::fromLatin1(c.action));
    ASSERT_NE(action, nullptr);
    action->setEnabled(true);
    action->trigger();
    EXPECT_TRUE(kmo::test::waitFor([&] { return road.state().currentFile == paths[c.to]; }, 30000))
        << qPrintable(road.state().currentFile);
    ASSERT_TRUE(settled());
  }
  // The paging commands' own steps, each taken once the paging lock is won:
  // a step of any size stops at the list's ends; the ends go to the first
  // or the last row.
  KMO_PagingCommands* opening = &window.openingController()->paging();
  const struct {
    const char* name;
    int from, to;
    std::function<void()> step;
  } steps[] = {
      {"step 2", 1, 3, [&] { opening->nextPrevFile(2); }},
      {"step -3", 4, 1, [&] { opening->nextPrevFile(-3); }},
      {"step 5 past the end", 4, 6, [&] { opening->nextPrevFile(5); }},
      {"step -5 past the start", 2, 0, [&] { opening->nextPrevFile(-5); }},
      {"last", 2, 6, [&] { opening->firstLastFile(1, "last"); }},
      {"first", 5, 0, [&] { opening->firstLastFile(-1, "first"); }},
  };
  for (const auto& c : steps) {
    SCOPED_TRACE(testing::Message() << c.name << " from " << c.from);
    ASSERT_TRUE(showRow(c.from));
    ASSERT_TRUE(opening->checkAndQueueIfBusy(paging_ops::NextFile, "NextFile"));
    c.step();
    EXPECT_TRUE(kmo::test::waitFor([&] { return road.state().currentFile == paths[c.to]; }, 30000))
        << qPrintable(road.state().currentFile);
    ASSERT_TRUE(settled());
  }
  // Steps asked while the paging lock is held wait in the queue; the
  // commands' replay once it is free takes them together.
  ASSERT_TRUE(showRow(1));
  ASSERT_TRUE(opening->checkAndQueueIfBusy(paging_ops::NextFile, "NextFile"));
  EXPECT_FALSE(opening->checkAndQueueIfBusy(paging_ops::NextFile, "NextFile"));
  EXPECT_FALSE(opening->checkAndQueueIfBusy(paging_ops::NextFile, "NextFile"));
  road.lock().clearProcessingLocks_ex(false, false, true);
  opening->computeNextFile();
  EXPECT_TRUE(kmo::test::waitFor([&] { return road.state().currentFile == paths[3]; }, 30000))
      << qPrintable(road.state().currentFile);
  ASSERT_TRUE(settled());

  // A step handed back by the queue once the lock is free: a paging
  // operation pages by itself, the queue's own marker takes the steps that
  // wait there.
  const struct {
    const char* name;
    int from, queued, to;
    int op;
  } replays[] = {
      {"next", 2, 0, 3, paging_ops::NextFile},
      {"back three", 4, 0, 1, paging_ops::Prev3File},
      {"last", 1, 0, 6, paging_ops::LastFile},
      {"the queue", 1, 2, 3, paging_ops::ComputeNextFile},
  };
  for (const auto& c : replays) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(showRow(c.from));
    if (c.queued > 0) {
      ASSERT_TRUE(opening->checkAndQueueIfBusy(paging_ops::NextFile, "NextFile"));
      for (int i = 0; i < c.queued; ++i)
        EXPECT_FALSE(opening->checkAndQueueIfBusy(paging_ops::NextFile, "NextFile"));
      road.lock().clearProcessingLocks_ex(false, false, true);
    }
    opening->replayPaging(c.op);
    EXPECT_TRUE(kmo::test::waitFor([&] { return road.state().currentFile == paths[c.to]; }, 30000))
        << qPrintable(road.state().currentFile);
    ASSERT_TRUE(settled());
  }

  // The end of a display posts its replay: nothing moves before the caller
  // has unwound, and the replays then run in the order posted (the second
  // waits in the queue behind the first one's display).
  ASSERT_TRUE(showRow(1));
  road.paging().invokeNextOp(paging_ops::LastFile);
  road.paging().invokeNextOp(paging_ops::PrevFile);
  EXPECT_EQ(road.state().currentFile, paths[1]);
  EXPECT_FALSE(road.lock().isHeld());
  EXPECT_TRUE(kmo::test::waitFor([&] { return road.state().currentFile == paths[5]; }, 30000))
      << qPrintable(road.state().currentFile);
  ASSERT_TRUE(settled());

  // A listed file dragged from this program onto the view pages to its row.
  road.opening().openDroppedOnView(paths[3], true);
  EXPECT_TRUE(kmo::test::waitFor([&] { return road.state().currentFile == paths[3]; }, 30000))
      << qPrintable(road.state().currentFile);
  ASSERT_TRUE(settled());
  QDir::setCurrent(workingFolder);
}

}  // namespace
}  // namespace app_paging_commands_window_test
