// The panel's "Move to next file after" entries in the window: a rating or
// a label given to the shown file moves on to the next file exactly when
// the chosen entry covers that kind of value, and the value is written to
// the file that was shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_gi_xmp_window.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_bar_files.h"
#include "tests/support/window_lists.h"
#include "tests/support/xmp/sidecar_values.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_controllers.h"
#include "window/kmo_window_filter_host.h"
#include "window/shown_file.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_culling_move_after_test {

// A main window writing sidecars, listing three raw files of a folder of
// its own, with the XMP panel's four "Move to next file after" entries.
class CullingMoveAfter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(quietWindow(window));
    window.stateForTest().prefs.ints[pref_key::UseXMP] = 1;
    window.stateForTest().prefs.ints[pref_key::XMPReadonly] = 0;
    closeDisplayReports(watchdog);
    ASSERT_TRUE(dir.isValid());
    paths = writeBarFiles(dir.path(), {"a.dng", "b.dng", "c.dng"});
    ASSERT_EQ(paths.size(), 3);
    deliverNewList(window, dir.path(), paths);
    panel = window.gui().xmpWindow;
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->moveAfterActions.size(), 4);
  }
  void TearDown() override { QDir::setCurrent(workingFolder); }

  // The road has let go of the file it was opening.
  bool settled() { return kmo::test::roadSettled(window); }

  // The window on screen with the first file shown, then the grid with
  // that file selected.
  void showGridAtTheFirstFile() {
    window.resize(1200, 800);
    window.show();
    window.shownFile().setCurrentFile(paths[0], 0);
    ASSERT_TRUE(settled());
    window.services().fileList->switchGrid(true, true);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(window.services().fileList->gridShown());
    ASSERT_EQ(window.thumbnailData()->selectedFileName(true), paths[0]);
  }

  KMO_MainWindow window;
  const QString workingFolder = QDir::currentPath();
  QTimer watchdog;
  QTemporaryDir dir;
  QStringList paths;
  KMO_GI_XMPWindow* panel = nullptr;
};

TEST_F(CullingMoveAfter, TheChosenEntryDecidesWhetherARatingOrALabelMovesOn) {
  struct Case {
    int entry;  // 0 never, 1 after a rating, 2 after a label, 3 after either
    const char* action;
    bool rating;  // the action gives a rating (else a label)
    int value;
    bool movesOn;
  } cases[] = {
      {0, "XmpRating3", true, 3, false}, {0, "XMPLabelReview", false, 4, false},
      {1, "XmpRating4", true, 4, true},  {1, "XMPLabelSecond", false, 2, false},
      {2, "XmpRating2", true, 2, false}, {2, "XMPLabelApproved", false, 3, true},
      {3, "XmpRating5", true, 5, true},  {3, "XMPLabelToDo", false, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action + std::string(" entry ") + std::to_string(c.entry));
    window.shownFile().setCurrentFile(paths[0], 0);
    ASSERT_TRUE(settled());
    panel->moveAfterActions[c.entry]->setChecked(true);
    QAction* action = window.keyact().action_map.value(QString::fromLatin1(c.action));
    ASSERT_TRUE(action);
    action->setEnabled(true);
    if (QAction* next = window.keyact().action_map.value(QStringLiteral("NextFile"))) next->setEnabled(true);
    action->trigger();
    ASSERT_TRUE(settled());
    const XMPData written = sidecarValues(paths[0], window.root().xmpConfig);
    EXPECT_EQ(c.rating ? written.rating : written.label, c.value);
    if (c.movesOn)
      EXPECT_TRUE(
          kmo::test::waitFor([&] { return window.openingRoad()->state().currentFile == paths[1]; }, 30000))
          << qPrintable(window.openingRoad()->state().currentFile);
    else
      EXPECT_EQ(window.openingRoad()->state().currentFile, paths[0]);
    EXPECT_LE(sidecarValues(paths[1], window.root().xmpConfig).rating, 0);
    ASSERT_TRUE(settled());
  }
}

// In the grid the move goes to the next thumbnail: the rated file stays
// rated and the grid's selection steps on, or stays where no entry covers
// the value.
TEST_F(CullingMoveAfter, InTheGridARatingMovesTheSelectionToTheNextThumbnail) {
  ASSERT_NO_FATAL_FAILURE(showGridAtTheFirstFile());
  for (const auto& c :
       {std::pair<int, const char*>{2, "XmpRating2"}, std::pair<int, const char*>{1, "XmpRating4"}}) {
    SCOPED_TRACE(c.second);
    panel->moveAfterActions[c.first]->setChecked(true);
    QAction* action = window.keyact().action_map.value(QString::fromLatin1(c.second));
    ASSERT_TRUE(action);
    action->setEnabled(true);
    action->trigger();
    ASSERT_TRUE(settled());
    const bool movesOn = c.first == 1;
    if (movesOn)
      EXPECT_TRUE(kmo::test::waitFor(
          [&] { return window.thumbnailData()->selectedFileName(true) == paths[1]; }, 30000))
          << qPrintable(window.thumbnailData()->selectedFileName(true));
    else
      EXPECT_EQ(window.thumbnailData()->selectedFileName(true), paths[0]);
    EXPECT_TRUE(window.services().fileList->gridShown());
    EXPECT_EQ(sidecarValues(paths[0], window.root().xmpConfig).rating, movesOn ? 4 : 2);
    EXPECT_LE(sidecarValues(paths[1], window.root().xmpConfig).rating, 0);
  }
}

// The plus and minus keys step from the shown file's rating as the list
// holds it, not from what the panel's buttons happen to show.
TEST_F(CullingMoveAfter, PlusAndMinusStepFromTheListedRatingOfTheShownFile) {
  panel->moveAfterActions[0]->setChecked(true);
  window.shownFile().setCurrentFile(paths[0], 0);
  ASSERT_TRUE(settled());
  const auto run = [&](const char* id) {
    QAction* action = window.keyact().action_map.value(QString::fromLatin1(id));
    ASSERT_TRUE(action) << id;
    action->setEnabled(true);
    action->trigger();
    ASSERT_TRUE(settled());
  };
  run("XmpRating3");
  ASSERT_EQ(sidecarValues(paths[0], window.root().xmpConfig).rating, 3);
  struct Case {
    int panelShows;
    const char* action;
    int rating;  // the shown file's rating afterwards
  } cases[] = {
      {5, "XmpRatingPlus", 4}, {0, "XmpRatingMinus", 3}, {-1, "XmpRatingMinus", 2}, {1, "XmpRatingPlus", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    panel->setRating(c.panelShows, true);
    run(c.action);
    EXPECT_EQ(sidecarValues(paths[0], window.root().xmpConfig).rating, c.rating);
  }
  EXPECT_LE(sidecarValues(paths[1], window.root().xmpConfig).rating, 0);
}

// Under a rating filter, a rating the filter does not pass takes the shown
// file out of the list, whatever the "Move to next file after" entry says:
// it gives way to the file that took its row.
TEST_F(CullingMoveAfter, ARatingTheFilterRefusesGivesTheShownFileAwayToItsNeighbour) {
  panel->moveAfterActions[0]->setChecked(true);
  QAction* action = window.keyact().action_map.value(QStringLiteral("XmpRating3"));
  ASSERT_TRUE(action);
  // Only unrated files pass, then every rating.
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "passes");
    window.thumbnailsController()->hosts().filter()->pass.currentFilter.criteria[2] =
        refused ? QSet<quint32>{514} : QSet<quint32>{513, 514, 515, 516, 517, 518, 519};
    window.shownFile().setCurrentFile(paths[0], 0);
    ASSERT_TRUE(settled());
    action->setEnabled(true);
    action->trigger();
    ASSERT_TRUE(settled());
    EXPECT_EQ(sidecarValues(paths[0], window.root().xmpConfig).rating, 3);
    if (refused)
      EXPECT_TRUE(
          kmo::test::waitFor([&] { return window.openingRoad()->state().currentFile == paths[1]; }, 30000))
          << qPrintable(window.openingRoad()->state().currentFile);
    else
      EXPECT_EQ(window.openingRoad()->state().currentFile, paths[0]);
    ASSERT_TRUE(settled());
    window.thumbnailsController()->hosts().filter()->pass.currentFilter.criteria.clear();
    deliverNewList(window, dir.path(), paths);
    ASSERT_TRUE(settled());
  }
}

// In the grid the same refused rating moves the grid's selection to the
// thumbnail that took the rated file's row, and the grid stays.
TEST_F(CullingMoveAfter, InTheGridARatingTheFilterRefusesMovesTheSelectionToTheNeighbour) {
  ASSERT_NO_FATAL_FAILURE(showGridAtTheFirstFile());
  panel->moveAfterActions[0]->setChecked(true);
  // Only unrated files pass.
  window.thumbnailsController()->hosts().filter()->pass.currentFilter.criteria[2] = QSet<quint32>{514};
  QAction* action = window.keyact().action_map.value(QStringLiteral("XmpRating3"));
  ASSERT_TRUE(action);
  action->setEnabled(true);
  QSignalSpy positions(window.thumbnailData(), &thumbnail_data_t::filePositionChanged);
  action->trigger();
  ASSERT_TRUE(settled());
  EXPECT_EQ(sidecarValues(paths[0], window.root().xmpConfig).rating, 3);
  EXPECT_TRUE(
      kmo::test::waitFor([&] { return window.thumbnailData()->selectedFileName(true) == paths[1]; }, 30000))
      << qPrintable(window.thumbnailData()->selectedFileName(true));
  ASSERT_FALSE(positions.isEmpty());
  KMO_ThumbModel* model = window.thumbnailData()->model;
  EXPECT_EQ(positions.last().at(0).toInt(), model->indexOfPath(paths[1]).row())
      << "the neighbour is the active thumbnail";
  EXPECT_EQ(positions.last().at(1).toInt(), model->rowCount());
  EXPECT_TRUE(window.services().fileList->gridShown());
  EXPECT_LE(sidecarValues(paths[1], window.root().xmpConfig).rating, 0);
  window.thumbnailsController()->hosts().filter()->pass.currentFilter.criteria.clear();
}

}  // namespace app_culling_move_after_test
