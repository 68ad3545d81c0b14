// The thumbnails controller's periodic slots drive the thumbnail list's
// filtering pass and the statistics recount: a request made through a slot
// or the sort and filter panel reaches the model on the next due frame of
// the window's periodic timeline, and outdated statistics are recounted.
#include <QAction>
#include <QMetaObject>
#include <QStackedWidget>
#include <QTimeLine>
#include <gtest/gtest.h>

#include <numeric>

#include "context/kmo_context.h"
#include "mainwindow/kmo_mainwindow.h"
#include "tests/support/thumbnails/thumb_records.h"
#include "thumbnails/base/files_filter_pass.h"
#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/sort_filter_requests.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "window/kmo_controllers.h"
#include "window/kmo_window_filter_host.h"

namespace {

using kmo::test::ratedRecord;

// The total count of every statistics row, tree order.
QList<uint> totals(const KMO_FolderStatsModel& stats, const QModelIndex& parent = QModelIndex()) {
  QList<uint> out;
  for (int row = 0; row < stats.rowCount(parent); ++row) {
    const QModelIndex index = stats.index(row, 0, parent);
    out << index.data(SMR_TOTAL_COUNT).toUInt() << totals(stats, index);
  }
  return out;
}

QStringList shown(const KMO_ThumbModel& model) {
  QStringList names;
  for (const fileInfoData& f : model.displayedList) names << f.name;
  return names;
}

class MainWindowFilterWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    window.root().startupState = 1;
    kmo::test::loadRecords(model(), {ratedRecord("/p/bay.cr2", 0), ratedRecord("/p/beach.cr2", 2),
                                     ratedRecord("/p/city.cr2", 0)});
  }
  KMO_ThumbModel& model() { return *window.thumbnailData()->model; }

  KMO_MainWindow window;
};

TEST_F(MainWindowFilterWiring, NameFilterReachesTheModelOnTheNextDueFrame) {
  window.thumbnailsController()->sortFilter().filterByNameSet(QStringLiteral("b"), false);
  window.services().fileList->doFilesFilter(3);
  EXPECT_EQ(shown(model()).size(), 3) << "off the fifth frame nothing runs";
  window.services().fileList->doFilesFilter(5);
  EXPECT_EQ(shown(model()), (QStringList{"bay.cr2", "beach.cr2"}));
  EXPECT_FALSE(window.context().listState().currentFilter.isEmpty());

  window.thumbnailsController()->sortFilter().filterByNameCleared();
  window.services().fileList->doFilesFilter(10);
  EXPECT_EQ(shown(model()).size(), 3);
  EXPECT_TRUE(window.context().listState().currentFilter.isEmpty());
}

TEST_F(MainWindowFilterWiring, ThePanelsNameFilterReachesTheModelThroughThePeriodicTimeline) {
  KMO_SortFilterPanel* panel = window.gui().sortFilterWindow;
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(window.root().periodicTimeline, nullptr);
  // A frame of the timeline as the running program gets it.
  const auto frame = [this](int f) {
    QMetaObject::invokeMethod(window.root().periodicTimeline, "frameChanged", Qt::DirectConnection,
                              Q_ARG(int, f));
  };
  emit panel->textFilterSet(QStringLiteral("b"), false);
  frame(5);
  EXPECT_EQ(shown(model()), (QStringList{"bay.cr2", "beach.cr2"}));
  emit panel->textFilterCleared();
  frame(10);
  EXPECT_EQ(shown(model()).size(), 3);
}

TEST_F(MainWindowFilterWiring, RequestBitsOfTheWindowAreTakenByThePassExceptABatchHoldOff) {
  // One request word: the window's, the pass's and the list receiver's.
  EXPECT_EQ(&window.context().listState().pendingWork,
            &window.thumbnailsController()->hosts().filter()->pass.pendingFilterWork);
  EXPECT_EQ(&window.context().listState().pendingWork, &window.context().listState().pendingWork);
  window.thumbnailsController()->sortFilter().filterByNameSet(QStringLiteral("city"), true);
  window.services().fileList->doFilesFilter(5);
  ASSERT_EQ(shown(model()), (QStringList{"bay.cr2", "beach.cr2"}));
  // A filter change marked through the shared context is applied as well.
  window.context().markFilterWork(0);
  EXPECT_NE(window.context().listState().pendingWork.loadAcquire(), 0u);
  window.services().fileList->doFilesFilter(5);
  EXPECT_EQ(window.context().listState().pendingWork.loadAcquire(), 0u);

  // A batch holds the pass off, its requests waiting, until it clears its bit.
  window.context().listState().pendingWork.fetchAndOrOrdered(FFW_BATCH);
  window.thumbnailsController()->sortFilter().filterByNameCleared();
  window.services().fileList->doFilesFilter(10);
  EXPECT_EQ(shown(model()).size(), 2);
  EXPECT_EQ(window.context().listState().pendingWork.loadAcquire(), quint32(FFW_BATCH | FFW_FILTER));
  window.context().listState().pendingWork.fetchAndAndOrdered(~quint32(FFW_BATCH));
  window.services().fileList->doFilesFilter(15);
  EXPECT_EQ(shown(model()).size(), 3);
}

TEST_F(MainWindowFilterWiring, OutdatedStatisticsAreRecountedOnADueFrame) {
  KMO_FolderStatsModel& stats = window.thumbnailData()->folderStats;
  KMO_FolderStatsModel reference;
  reference.updateStat(model().getStat(reference.ranges()));
  const QList<uint> expected = totals(reference);
  ASSERT_GT(std::accumulate(expected.begin(), expected.end(), 0u), 0u);

  window.services().fileList->recalculateStats(5);
  EXPECT_NE(totals(stats), expected) << "nothing marked outdated yet";
  emit model().datalistChanged(0x8);  // new metadata values in the list
  window.services().fileList->recalculateStats(4);
  EXPECT_NE(totals(stats), expected) << "off the fifth frame";
  window.services().fileList->recalculateStats(5);
  EXPECT_EQ(totals(stats), expected);
}

// The commands that fall back to the grid's selected file do so only while
// the grid shows without its statistics read ("GridRawRead" unchecked).
TEST_F(MainWindowFilterWiring, TheGridCountsAsWithoutRawReadOnlyWhileItsStatisticsSwitchIsOff) {
  QAction* rawRead = window.keyact().action_map.value(QStringLiteral("GridRawRead"));
  ASSERT_NE(rawRead, nullptr);
  rawRead->setCheckable(true);
  window.gui().centralStack->setCurrentIndex(1);
  for (bool checked : {false, true, false}) {
    rawRead->setChecked(checked);
    EXPECT_EQ(window.thumbnailsController()->hosts().filter()->gridWithoutRawRead(), !checked) << checked;
  }
  window.gui().centralStack->setCurrentIndex(0);
  EXPECT_FALSE(window.thumbnailsController()->hosts().filter()->gridWithoutRawRead());
}

}  // namespace

namespace {

// The panel's options reach the filtering pass: showing the checked-files
// row makes the statistics outdated, hiding it again drops a ticked row
// from the filter.
TEST_F(MainWindowFilterWiring, ThePanelsOptionsReachTheFilteringPass) {
  KMO_SortFilterPanel* panel = window.gui().sortFilterWindow;
  ASSERT_NE(panel, nullptr);
  KMO_FilesFilterPass& pass = window.thumbnailsController()->hosts().filter()->pass;
  pass.statsDirty.storeRelaxed(0);
  emit panel->filterOptionsChanged(0x3, 0xB);
  EXPECT_EQ(pass.statsDirty.fetchAndStoreRelaxed(0), 1);
  filterSettings fs;
  fs.addCode(0x108);
  window.thumbnailData()->folderStats.setFilterSettings(fs, true);
  ASSERT_FALSE(window.thumbnailData()->folderStats.currentFilterSettings(QString(), false).isEmpty());
  emit panel->filterOptionsChanged(0xB, 0x3);
  EXPECT_TRUE(window.thumbnailData()->folderStats.currentFilterSettings(QString(), false).isEmpty());
}

}  // namespace
