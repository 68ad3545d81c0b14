// The thumbnail controller behind the file-list receiver: the standard
// selection model is silent while a list is installed and takes the
// model's check marks when released; the refresh of the visible thumbnails
// after a list change is scheduled through the window.
#include "browse/opening/thumb_list_adapter.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "context/kmo_context.h"
#include "tests/support/opening/fake_road_interface.h"
#include "tests/support/thumbnails/thumb_model_fixture.h"
#include "tests/support/wait_events.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"

namespace {

// Lists `count` numbered files through the adapter; their paths.
QStringList listNumberedThroughAdapter(KMO_ThumbListAdapter& adapter, int count) {
  const QStringList paths = kmo::test::numberedPaths(count);
  DualFileInfoList sortMissing, filterMissing;
  adapter.setDataList(kmo::test::dualFiles(paths), true, 1, sortMissing, filterSettings(), filterMissing, false,
                      false);
  return paths;
}

TEST(ThumbListAdapter, SelectionSignalsHeldDuringInstallAndCheckMarksTakenOnRelease) {
  QWidget parent;
  KMO_Context context;
  thumbnail_data_t thumbs(context, 0u, 0u, 0u, QSize(), nullptr, nullptr, &parent);
  KMO_ThumbListAdapter adapter(thumbs);
  const QStringList paths = listNumberedThroughAdapter(adapter, 5);
  thumbs.setupSelectionMode(false, false);
  ASSERT_NE(context.selectionModel(), nullptr);
  QSignalSpy changed(context.selectionModel(), &QItemSelectionModel::selectionChanged);

  adapter.blockSelectionSignals();
  adapter.setSelectionByPaths({paths[1], paths[3]});
  // The current row is only where the cursor stands: the release takes the
  // check marks alone, not that row.
  context.selectionModel()->setCurrentIndex(thumbs.model->index(4, 0), QItemSelectionModel::NoUpdate);
  EXPECT_TRUE(context.selectionModel()->signalsBlocked());
  EXPECT_EQ(changed.count(), 0);

  adapter.unlockSelectionSignals();
  EXPECT_FALSE(context.selectionModel()->signalsBlocked());
  QList<int> rows;
  for (const QModelIndex& index : context.selectionModel()->selectedIndexes()) rows << index.row();
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (QList<int>{1, 3}));
  QStringList checked = adapter.checkedFilesList();
  checked.sort();
  EXPECT_EQ(checked, (QStringList{paths[1], paths[3]}));
}

// In the own check-mark mode there is no standard selection model to hold.
TEST(ThumbListAdapter, OwnSelectionModeHasNothingToBlock) {
  QWidget parent;
  KMO_Context context;
  thumbnail_data_t thumbs(context, 0u, 0u, 0u, QSize(), nullptr, nullptr, &parent);
  KMO_ThumbListAdapter adapter(thumbs);
  thumbs.setupSelectionMode(true, false);
  adapter.blockSelectionSignals();
  adapter.unlockSelectionSignals();
  EXPECT_EQ(context.selectionModel(), nullptr);
}

// Files that joined the list get their thumbnails only when the visible
// rows are asked for again: the adapter schedules that through the window.
TEST(ThumbListAdapter, FilmstripTimerIsScheduledThroughTheWindow) {
  QWidget parent;
  KMO_Context context;
  thumbnail_data_t thumbs(context, 0u, 0u, 0u, QSize(), nullptr, nullptr, &parent);
  kmo::test::FakeRoadInterface ui;
  KMO_ThumbListAdapter adapter(thumbs, &ui);
  adapter.startFilmstripTimer(50);
  EXPECT_EQ(ui.calls, QStringList{"scheduleFilmstripViewTimer 50"});
}

// Each query answers from the model: rows, items and names by row and by
// path (nothing past either end or for a path not listed), the check marks,
// the active row and the filmstrip's current row; each command reaches the
// model or the views.
TEST(ThumbListAdapter, EachQueryAnswersFromTheModelAndEachCommandReachesIt) {
  QWidget parent;
  KMO_Context context;
  thumbnail_data_t thumbs(context, 0u, 0u, 0u, QSize(), nullptr, nullptr, &parent);
  KMO_ThumbListAdapter adapter(thumbs);
  const QStringList paths = listNumberedThroughAdapter(adapter, 4);
  thumbs.setupSelectionMode(true, false);
  const KMO_ThumbListAdapter& constant = adapter;
  EXPECT_EQ(adapter.rowCount(), 4);
  EXPECT_EQ(constant.rowCount(), 4);
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(adapter.indexOfPath(paths[row]), row);
    EXPECT_EQ(constant.itemAt(row).mainFile.filePath(), paths[row]);
    EXPECT_EQ(adapter.fileInfoByPath(paths[row]).mainFile.filePath(), paths[row]);
    EXPECT_EQ(adapter.fileDataForPath(paths[row]).mainFile.filePath(), paths[row]);
    EXPECT_EQ(constant.displayName(row), thumbs.model->data(thumbs.model->index(row, 0), TMR_NAME).toString());
    EXPECT_FALSE(constant.displayName(row).isEmpty());
  }
  for (const int outside : {-1, 4}) {
    SCOPED_TRACE(outside);
    EXPECT_TRUE(constant.itemAt(outside).mainFile.filePath().isEmpty());
  }
  const QString absent = QStringLiteral("/t/absent.CR2");
  EXPECT_EQ(adapter.indexOfPath(absent), -1);
  EXPECT_TRUE(adapter.fileInfoByPath(absent).mainFile.filePath().isEmpty());
  EXPECT_TRUE(adapter.fileDataForPath(absent).mainFile.filePath().isEmpty());

  adapter.setSelectionByPaths({paths[2], paths[0]});
  QStringList checked = adapter.checkedFilesList();
  checked.sort();
  EXPECT_EQ(checked, (QStringList{paths[0], paths[2]}));
  adapter.setSelectionByPaths({paths[3]});
  EXPECT_EQ(adapter.checkedFilesList(), QStringList{paths[3]}) << "a new selection replaces the old";

  adapter.selectFilmstripRow(2);
  EXPECT_EQ(adapter.filmstripCurrentRow(), 2);
  adapter.setFileActivationState(paths[1], 3, false);
  EXPECT_EQ(constant.activeRow(), 1);
  EXPECT_EQ(thumbs.model->data(thumbs.model->index(1, 0), TMR_ACTIVE_STATE).toInt(), 3);
  EXPECT_EQ(adapter.selectedFileName(false), thumbs.selectedFileName(false));
  EXPECT_EQ(constant.gridSelectedFileName(), thumbs.selectedFileName(false));
  adapter.clearActivationState();
  EXPECT_EQ(constant.activeRow(), -1);
  // With no active file the grid names none.
  EXPECT_TRUE(constant.gridSelectedFileName().isEmpty());
  EXPECT_TRUE(adapter.selectedFileName(false).isEmpty());
  EXPECT_EQ(thumbs.model->data(thumbs.model->index(1, 0), TMR_ACTIVE_STATE).toInt(), 0);

  // Clearing drops the thumbnail queue, the list stays.
  thumbs.thumbIndexChanged(thumbs.model->index(2, 0), true);
  ASSERT_FALSE(thumbs.thumbq.isEmpty());
  adapter.clearFiles();
  EXPECT_TRUE(thumbs.thumbq.isEmpty());
  EXPECT_EQ(adapter.rowCount(), 4);
}

// Repainting asks only the views on screen to draw again.
TEST(ThumbListAdapter, RepaintingDrawsOnlyTheViewsOnScreenAgain) {
  QWidget parent;
  KMO_Context context;
  thumbnail_data_t thumbs(context, 0u, 0u, 0u, QSize(), nullptr, nullptr, &parent);
  KMO_ThumbListAdapter adapter(thumbs);
  parent.resize(420, 200);
  thumbs.filmstripView->setGeometry(0, 0, 200, 200);
  thumbs.gridView->setGeometry(210, 0, 200, 200);
  parent.show();
  struct PaintCount : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++n;
      return false;
    }
  };
  for (const bool gridShown : {true, false}) {
    SCOPED_TRACE(gridShown ? "grid shown" : "grid hidden");
    thumbs.filmstripView->show();
    thumbs.gridView->setVisible(gridShown);
    QTest::qWait(30);
    PaintCount strip, grid;
    thumbs.filmstripView->viewport()->installEventFilter(&strip);
    thumbs.gridView->viewport()->installEventFilter(&grid);
    adapter.repaintViews();
    EXPECT_TRUE(kmo::test::waitFor([&] { return strip.n > 0; }, 5000));
    kmo::test::settle(50);
    EXPECT_EQ(grid.n > 0, gridShown);
    thumbs.filmstripView->viewport()->removeEventFilter(&strip);
    thumbs.gridView->viewport()->removeEventFilter(&grid);
  }
}

}  // namespace
