// The main window's answers for undo, selection commands and the bottom
// bar's rating buttons, over the real window: an undo recorded in another
// folder opens that folder and runs when its list arrives, the selection
// commands follow the list, and the rating and label buttons come back for
// a shown file.
#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_clock_port.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "culling/control/culling_controller.h"
#include "culling/control/window_culling.h"
#include "fileops/base/kmo_undo_stack.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/control/window_copy_move.h"
#include "fileops/control/window_rename.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_bottom_bar.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/base/stats_proxy_filter.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/kmo_sort_filter_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/control/after_display_answers.h"
#include "views/control/display_controller.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_keys.h"
#include "window/kmo_window_filter_host.h"
#include "window/kmo_window_road_host.h"
#include "window/kmo_window_stats_host.h"
#include "window/window_caches.h"

namespace kmo_window_road_host_answers_test {

class RoadHostAnswers : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    ASSERT_TRUE(window.root().roadHost);
    window.root().startupState = 1;
    window.thumbnailData()->decoder->fetchPaused = 1;
    window.stateForTest().prefs.ints[pref_key::UndoClearOnFolderChange] = 0;
    window.stateForTest().prefs.ints[pref_key::GridFolderBrowse] = 0;
    for (const char* sub : {"shown", "other/_Rejected"}) ASSERT_TRUE(QDir(root.path()).mkpath(sub));
    shown = root.filePath("shown");
    other = root.filePath("other");
  }
  QString touch(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return path;
  }
  void deliver(const QString& folder, const QStringList& paths) {
    deliverNewList(window, folder, paths);
  }
  bool actionEnabled(const char* name) {
    QAction* a = window.keyact().action_map.value(QString::fromLatin1(name));
    return a && a->isEnabled();
  }

  QTemporaryDir root;
  QString shown, other;
  KMO_MainWindow window;
};

// A reject made in the other folder: its file lies in that folder's
// "_Rejected" and the record names its old place.
TEST_F(RoadHostAnswers, UndoOfARejectElsewhereOpensItsFolderAndRunsInOneCall) {
  deliver(shown, {touch(shown + "/a.dng")});
  ASSERT_EQ(window.openingRoad()->state().openedFolder, shown);
  const QString before = other + "/b.dng";
  const QString rejected = touch(other + "/_Rejected/b.dng");
  touch(other + "/c.dng");
  KMO_Undo_record record;
  record.type = KMO_UNDO_REJECT;
  KMO_Undo_item item;
  item.path = before;
  item.files << KMO_Undo_filePair{before, rejected, -1, {}};
  record.items << item;
  window.fileOpsController()->undo().storeUndo(record);

  window.fileOpsController()->undo().undoLastOp();
  // The record's folder is opened; the undo waits for its list, which
  // comes back through the road host.
  EXPECT_TRUE(kmo::test::waitFor([&] { return QFile::exists(before) && !QFile::exists(rejected); }, 30000));
  EXPECT_TRUE(
      kmo::test::waitFor([&] { return window.fileOpsController()->undo().stack().isEmpty(); }, 30000));
  EXPECT_EQ(window.openingRoad()->state().openedFolder, other);
  EXPECT_FALSE(actionEnabled("UndoFileOp"));
}

TEST_F(RoadHostAnswers, UndoneMoveRecordIsKeptForTheListAndDroppedByTheFilter) {
  KMO_Undo_record record;
  record.type = KMO_UNDO_MOVE;
  KMO_Undo_item item;
  item.path = shown + "/a.dng";
  record.items << item;
  window.fileOpsController()->copyMove().copyMoveParts()->setUndoneRecord(record);
  const KMO_Undo_record& kept = window.fileOpsController()->undo().stack().undoneRecord;
  EXPECT_EQ(kept.type, KMO_UNDO_MOVE);
  ASSERT_EQ(kept.items.size(), 1);
  EXPECT_EQ(kept.items[0].path, shown + "/a.dng");
  EXPECT_TRUE(window.context().listState().pendingUndo.restoresSelection());
  EXPECT_EQ(window.context().listState().pendingUndo.files, QStringList({shown + "/a.dng"}));
  window.thumbnailsController()->hosts().filter()->dropUndoSelection();
  EXPECT_FALSE(window.context().listState().pendingUndo.restoresSelection());
  EXPECT_TRUE(window.fileOpsController()->undo().stack().undoneRecord.isEmpty());
}

TEST_F(RoadHostAnswers, SelectionCommandsFollowTheListAndRatingButtonsComeBack) {
  const char* commands[] = {"SelectAll", "DeSelectAll", "InvertSelect", "SelectByRatingLabel"};
  window.fileOpsController()->entries().fileMenuSetupOps(2, QString(), false, 0, 0);
  for (const char* name : commands) EXPECT_FALSE(actionEnabled(name)) << name;
  deliver(shown, {touch(shown + "/a.dng"), touch(shown + "/b.dng")});
  window.fileOpsController()->entries().fileMenuSetupOps(2, QString(), false, 0, 0);
  for (const char* name : {"SelectAll", "InvertSelect", "SelectByRatingLabel"}) EXPECT_TRUE(actionEnabled(name)) << name;
  // Nothing is checked yet: there is nothing to deselect.
  EXPECT_FALSE(actionEnabled("DeSelectAll"));

  KMO_BB_Button* star = window.gui().bottomBar.ratingButtons[3];
  ASSERT_TRUE(star);
  window.cullingController()->bottomBar().bottomBarRatingLabelEnable(false, true);
  EXPECT_FALSE(star->isEnabled());
  window.displayController()->afterDisplay().port().enableBottomBarRatingLabel();
  EXPECT_TRUE(star->isEnabled());
}

// The statistics recount hands the checked files to the file menu: the
// bottom bar counts them and marks a checked current file "Sel".
TEST_F(RoadHostAnswers, CheckedFilesReachTheBottomBarThroughTheStatisticsHost) {
  ASSERT_TRUE(window.thumbnailsController()->hosts().stats());
  const QString a = touch(shown + "/a.dng"), b = touch(shown + "/b.dng");
  deliver(shown, {a, b});
  window.openingRoad()->state().currentFile = a;
  KMO_ThumbModel& model = *window.thumbnailData()->model;
  const kmo_bottom_bar_t& bar = window.gui().bottomBar;
  ASSERT_TRUE(bar.selectedCount && bar.fileNameSelected);

  model.setSelectionByPaths({b}, true, false);
  window.thumbnailsController()->hosts().stats()->refreshFileMenu(1);
  EXPECT_EQ(bar.selectedCount->text(), "1");
  EXPECT_TRUE(bar.fileNameSelected->text().isEmpty());

  model.setSelectionByPaths({a, b}, true, false);
  window.thumbnailsController()->hosts().stats()->refreshFileMenu(2);
  EXPECT_EQ(bar.selectedCount->text(), "2");
  EXPECT_EQ(bar.fileNameSelected->text(), "Sel");
}

// The statistics host asks the window's metadata reader for the files it
// needs and answers from the window: its preferences with their fallback
// and the checked state of a file.
TEST_F(RoadHostAnswers, TheStatisticsHostAsksTheReaderAndAnswersFromTheWindow) {
  KMO_WindowStatsHost& host = *window.thumbnailsController()->hosts().stats();
  const QString a = touch(shown + "/a.dng"), b = touch(shown + "/b.dng");
  deliver(shown, {a, b});
  const QString outside = touch(other + "/c.dng");
  KMO_MetadataCache& cache = window.thumbnailData()->decoder->metadataCache();
  ASSERT_FALSE(cache.getNoLock(outside, 0));
  host.requestMetadata({DualFileInfo(QFileInfo(outside))});
  EXPECT_TRUE(cache.getNoLock(outside, 0));

  window.stateForTest().prefs.ints[pref_key_t::fromStored(QStringLiteral("StatsLines"))] = 7;
  EXPECT_EQ(host.preference(pref_key_t::fromStored(QStringLiteral("StatsLines")), 3), 7);
  EXPECT_EQ(host.preference(pref_key_t::fromStored(QStringLiteral("NotStored")), 3), 3);

  window.thumbnailData()->model->setSelectionByPaths({b}, true, false);
  EXPECT_FALSE(host.isChecked(a));
  EXPECT_TRUE(host.isChecked(b));
  EXPECT_EQ(host.checkedCount(), 1);
}

// A statistics refresh fits the sort and filter panel again: the count
// column's width and the group rows spanning the table.
TEST_F(RoadHostAnswers, AStatisticsRefreshFitsTheSortAndFilterPanel) {
  KMO_SortFilterPanel* panel = window.gui().sortFilterWindow;
  ASSERT_TRUE(panel && panel->proxy && panel->view);
  ASSERT_GT(panel->proxy->rowCount(), 0);
  panel->view->setColumnWidth(1, 1);
  panel->view->setFirstColumnSpanned(0, QModelIndex(), false);
  window.thumbnailsController()->hosts().stats()->refreshStatsPanel();
  EXPECT_GT(panel->view->columnWidth(1), 1);
  EXPECT_TRUE(panel->view->isFirstColumnSpanned(0, QModelIndex()));
}

class StoppedClock : public KMO_ClockPort {
 public:
  qint64 ms = 5000000;
  qint64 nowUs() const override { return ms * 1000; }
  void sleepMs(int) override {}
};

// Renames, transfers and culling writes hold the periodic folder re-read
// off before each group, for three refresh periods.
TEST_F(RoadHostAnswers, BatchOperationsPostponeTheFolderReRead) {
  ASSERT_TRUE(window.root().caches.fileNameCache());
  StoppedClock clock;
  window.root().caches.refreshClock() = &clock;
  window.stateForTest().prefs.floats[pref_key::DirectoryRefreshPeriod] = 2.0f;
  struct Host {
    const char* name;
    std::function<void()> postpone;
  } hosts[] = {
      {"rename", [&] { window.fileOpsController()->rename().renameParts()->suppressFolderRefresh(); }},
      {"copy and move",
       [&] { window.fileOpsController()->copyMove().copyMoveParts()->suppressFolderRefresh(); }},
      {"culling", [&] { window.cullingController()->cullingParts().suppressFolderRefresh(); }},
  };
  for (const Host& h : hosts) {
    SCOPED_TRACE(h.name);
    clock.ms += 1000;
    h.postpone();
    EXPECT_EQ(window.root().caches.fileNameCache()->noRefreshUntilMs.load(), clock.ms + 6000);
  }
  window.root().caches.refreshClock() = nullptr;
}

}  // namespace kmo_window_road_host_answers_test
