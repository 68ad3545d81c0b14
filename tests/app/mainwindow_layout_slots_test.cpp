// The filter boxes', the sort panel's and the list's changes mark their work
// in the list's request word, each its own bits, and the folder and filmstrip
// commands sent from elsewhere than their own panel action toggle the panel.
#include <gtest/gtest.h>

#include <QDir>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <functional>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"

#include "context/kmo_context.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "mainwindow/view_input.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/metadata_queue_item.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/files_filter_pass.h"
#include "thumbnails/base/filter_settings.h"
#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"

namespace app_mainwindow_layout_slots_test {

// Emits the widgets' own signals and reads the request word straight after, with no event loop
// turn between, so the marking has to happen inside the emit itself.
TEST(MainWindowSlots, EachChangeMarksItsOwnRequestBits) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  auto& work = window.context().listState().pendingWork;
  ASSERT_TRUE(window.thumbnailData() && window.gui().sortFilterWindow);
  KMO_FolderStatsModel& boxes = window.thumbnailData()->folderStats;
  KMO_SortFilterPanel* sort = window.gui().sortFilterWindow;
  const unsigned metadataFlags = MDQ_AFTER_WRITE;  // a re-read after an XMP write
  // The expected bits depend on the sort order and filter in force, so they are computed from the
  // window's own list state. They must not be zero, or the metadata case would pass even if
  // nothing were marked.
  const quint32 metadataBits = metadataChangeWork(metadataFlags, window.context().listState().sortOrder,
                                                  window.context().listState().currentFilter);
  ASSERT_NE(metadataBits, 0u);
  // For the two filter cases the signal's first argument goes into the word together with 0x8: 0x1
  // gives 0x9 and 0x40 gives 0x48.
  struct Case {
    const char* name;
    std::function<void()> call;
    quint32 bits;
  } cases[] = {
      {"filter", [&] { emit boxes.checkboxChanged(0x1, 0); }, 0x9},
      {"filter of another kind", [&] { emit boxes.checkboxChanged(0x40, 2); }, 0x48},
      {"sort order", [&] { emit sort->sortOrderChanged(3); }, 0x10},
      {"metadata read cancelled", [&] { emit sort->cancelMetadataReadpressed(); }, 0x20},
      {"metadata", [&] { window.context().markMetadataWork(metadataFlags); }, metadataBits},
  };
  // The word is cleared before each call and compared as a whole, so a bit left from the case
  // before or an extra one set by the call fails too.
  for (const Case& c : cases) {
    work.storeRelease(0);
    c.call();
    EXPECT_EQ(work.loadAcquire(), c.bits) << c.name;
  }
  // Noted bits add to the ones waiting.
  work.storeRelease(0x100);
  // 0x100 stands in for work already waiting. Adding 0x10 gives 0x110, where a plain store would
  // leave 0x10 and lose the earlier request.
  emit sort->sortOrderChanged(0);
  EXPECT_EQ(work.loadAcquire(), 0x110u);
  work.storeRelease(0);

  // A cancelled read also drops the metadata jobs still waiting.
  ASSERT_TRUE(window.thumbnailData() && window.thumbnailData()->decoder);
  KMO_MetadataDecoder& decoder = *window.thumbnailData()->decoder;
  // Fetching is paused so that the job queued next is still waiting when it is counted. Without a
  // waiting job, the zero after the cancel would prove nothing.
  decoder.fetchPaused = 1;
  decoder.decodeFiles({DualFileInfo(QFileInfo(QStringLiteral("/kmo-missing/a.dng")))}, MDQ_MASK_METADATA,
                      QF_METADATA);
  ASSERT_GT(decoder.pendingMetadataJobs(), 0);
  emit sort->cancelMetadataReadpressed();
  EXPECT_EQ(decoder.pendingMetadataJobs(), 0);
  decoder.fetchPaused = 0;
  work.storeRelease(0);
}

// Each command runs twice from a visible panel, so the first call has to hide it and the second
// has to show it again.
TEST(MainWindowSlots, PanelCommandsFromTheBarToggleThePanel) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.resize(1200, 800);
  window.show();
  kmo::test::settle(100);
  KMO_DockWidget* panels[] = {window.gui().foldersWindow, window.gui().filmstripWindow};
  // Paired by index with the panels above, so the order of both arrays must match.
  const std::function<void()> commands[] = {[&] { window.layoutController()->foldersOnOff(); },
                                            [&] { window.layoutController()->filmstripOnOff(); }};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    KMO_DockWidget* panel = panels[i];
    ASSERT_TRUE(panel);
    panel->setManualVisible(true);
    ASSERT_TRUE(kmo::test::waitFor([&] { return panel->isVisible(); }, 10000));
    commands[i]();
    // The flag must change within the call, while the widget's real visibility may follow later
    // and is polled.
    EXPECT_FALSE(panel->manualVisible);
    EXPECT_TRUE(kmo::test::waitFor([&] { return !panel->isVisible(); }, 10000));
    commands[i]();
    EXPECT_TRUE(panel->manualVisible);
    EXPECT_TRUE(kmo::test::waitFor([&] { return panel->isVisible(); }, 10000));
  }
  window.hide();
}


// Shown again, the folder panel marks the shown folder, or the opened one
// while no file is shown.
TEST(MainWindowSlots, TheFolderPanelShownAgainMarksTheShownFolder) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  ASSERT_TRUE(QDir(root.path()).mkpath("A") && QDir(root.path()).mkpath("B"));
  const QString a = QDir(root.path()).filePath("A"), b = QDir(root.path()).filePath("B");
  // The working directory belongs to the whole process, so it is kept here and put back at the end
  // for the tests that follow.
  const QString workingFolder = QDir::currentPath();
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.resize(1200, 800);
  window.show();
  window.foldersController()->foldersOpened();
  kmo::test::settle(100);
  KMO_DockWidget* panel = window.gui().foldersWindow;
  ASSERT_TRUE(panel && window.root().foldersData);
  // Reads the tree's current index anew on each call, so it can be polled until the mark arrives.
  const auto marked = [&] {
    return window.root().foldersData->pathOf(window.root().foldersData->view->currentIndex());
  };
  KMO_OpeningState& state = window.openingRoad()->state();
  // With no current folder the opened one, A, is marked. With B current and A opened, B wins, and
  // since A is still marked from the first case, a mark that did not move would fail.
  struct Case {
    QString current, opened, marked;
  } cases[] = {{QString(), a, a}, {b, a, b}};
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.marked));
    // Hidden first, so that the toggle below takes its showing side with the folders already set.
    panel->setManualVisible(false);
    state.currentFolder = c.current;
    state.openedFolder = c.opened;
    window.layoutController()->foldersOnOff();
    EXPECT_TRUE(panel->manualVisible);
    EXPECT_TRUE(kmo::test::waitFor([&] { return marked() == c.marked; }, 10000)) << qPrintable(marked());
  }
  window.hide();
  QDir::setCurrent(workingFolder);
}

// A resized grid brings its current thumbnail back into view when the
// preferences ask for it, and only then.
TEST(MainWindowSlots, AResizedGridScrollsToItsCurrentThumbnailWhenAsked) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList paths;
  // The names run from IMG_0000.dng to IMG_0299.dng, padded so that name order and number order
  // agree. No such files are created.
  for (int n = 0; n < 300; ++n) paths << QDir(dir.path()).filePath(QStringLiteral("IMG_%1.dng").arg(n, 4, 10, QLatin1Char('0')));
  // A new window for each setting keeps the scroll position and preferences of one pass out of the
  // other.
  for (const int scroll : {0, 1}) {
    SCOPED_TRACE(scroll);
    KMO_MainWindow window;
    ASSERT_FALSE(window.constructionFailed());
    window.root().startupState = 1;
    window.thumbnailData()->decoder->fetchPaused = 1;
    deliverNewList(window, dir.path(), paths);
    window.resize(900, 700);
    window.show();
    window.gui().centralStack->setCurrentIndex(1);
    KMO_ThumbView* grid = window.thumbnailData()->gridView;
    // Item rectangles are of use only once the grid is on screen and holds all 300 rows.
    ASSERT_TRUE(kmo::test::waitFor([&] { return grid->isVisible() && grid->model()->rowCount() == 300; }, 10000));
    grid->setCurrentIndex(grid->model()->index(280, 0));
    // Setting the current index can scroll the view by itself, so the return to the top has to
    // come after it.
    grid->verticalScrollBar()->setValue(0);
    // Row 280 must start out of sight, or the pass with the preference on would succeed without
    // any scrolling.
    ASSERT_FALSE(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
    window.stateForTest().prefs.ints[pref_key::GridScrollOnResize] = scroll;
    // Called directly, so the result does not hang on when a resize event arrives.
    window.findChild<KMO_ViewInput*>()->scrollGridToCurrent();
    // One check serves both passes: with 0 the thumbnail must stay out of view, with 1 some part
    // of it must show.
    EXPECT_EQ(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())), scroll == 1);
  }
}

}  // namespace app_mainwindow_layout_slots_test
