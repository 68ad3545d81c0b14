// The thumbnail controller behind the file-list receiver: the standard
// selection model is silent while a list is installed and takes the
// model's check marks when released; the refresh of the visible thumbnails
// after a list change is scheduled through the window.
#include "browse/opening/thumb_list_adapter.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "context/kmo_context.h"
#include "tests/support/opening/fake_road_interface.h"
#include "tests/support/thumbnails/thumb_model_fixture.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"

namespace {

TEST(ThumbListAdapter, SelectionSignalsHeldDuringInstallAndCheckMarksTakenOnRelease) {
  QWidget parent;
  KMO_Context context;
  thumbnail_data_t thumbs(context, 0u, 0u, 0u, QSize(), nullptr, nullptr, &parent);
  KMO_ThumbListAdapter adapter(thumbs);
  const QStringList paths = kmo::test::numberedPaths(5);
  DualFileInfoList sortMissing, filterMissing;
  adapter.setDataList(kmo::test::dualFiles(paths), true, 1, sortMissing, filterSettings(), filterMissing, false,
                      false);
  thumbs.setupSelectionMode(false, false);
  ASSERT_NE(context.selectionModel(), nullptr);
  QSignalSpy changed(context.selectionModel(), &QItemSelectionModel::selectionChanged);

  adapter.blockSelectionSignals();
  adapter.setSelectionByPaths({paths[1], paths[3]});
  EXPECT_TRUE(context.selectionModel()->signalsBlocked());
  EXPECT_EQ(changed.count(), 0);

  adapter.unlockSelectionSignals();
  EXPECT_FALSE(context.selectionModel()->signalsBlocked());
  QList<int> rows;
  for (const QModelIndex& index : context.selectionModel()->selectedIndexes()) rows << index.row();
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (QList<int>{1, 3}));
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

}  // namespace
