/*
 * Runs recalculateStats against one fake that plays both ports: the one giving the frame
 * conditions and folder counts, and the one giving checked paths and metadata. A test sets the
 * fake's public fields, calls with a frame number, then reads the model, the selection statistics
 * and the fake's counters. The dirty flag links the calls: a recalculation takes it, so it has to
 * be set again before a further one.
 */
#include "thumbnails/base/stats_recalculation.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

#include <utility>

#include "metadata/kmo_exifxmp_item.h"
#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/selection_stats.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace thumbnails_stats_recalculation_test {

namespace {

class FakeWindow : public KMO_StatsRecalcPort, public KMO_SelectionStatsPort {
 public:
  bool startupComplete() const override { return started; }
  // Reading clears the flag, so a caller that asks before it can act would lose the request.
  bool takeStatsDirty() override { return std::exchange(dirty, false); }
  KMO_StatHash countStats(const dateRangeFilter&) override {
    ++counts;
    return {{0x101, {7, 7}}};
  }
  QSet<QString> checkedPaths() const override { return checked; }
  int checkedCount() const override { return checked.size(); }
  void refreshStatsPanel() override { ++panelRefreshes; }
  void refreshFileMenu(int n) override { menuRefreshes << n; }

  // A path not in the cache gives a null pointer, which is how a checked file without metadata
  // looks to the selection statistics.
  QSharedPointer<KMO_EXIFXMPItem> cachedMetadata(const QString& path) const override {
    return cache.value(path);
  }
  int preference(const pref_key_t&, int fallback) const override { return fallback; }
  void requestMetadata(const QList<DualFileInfo>&) override { ++fetches; }
  bool isChecked(const QString& path) const override { return checked.contains(path); }
  QString currentFile() const override { return QString(); }

  bool started = true, dirty = true;
  int counts = 0, panelRefreshes = 0, fetches = 0;
  QList<int> menuRefreshes;
  QSet<QString> checked;
  QHash<QString, QSharedPointer<KMO_EXIFXMPItem>> cache;
};

TEST(StatsRecalculation, ActsOnEveryFifthFrameWhenOutdated) {
  KMO_FolderStatsModel model(nullptr, QDate(2026, 3, 18));
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  KMO_SelectionStat selection;
  FakeWindow window;
  EXPECT_FALSE(recalculateStats(3, model, selection, window, window));
  EXPECT_TRUE(window.dirty);  // a frame off the cadence keeps the flag
  window.started = false;
  // Frame 5 is on the cadence, so only the unfinished startup stops it, and the flag has to
  // survive for frame 10.
  EXPECT_FALSE(recalculateStats(5, model, selection, window, window));
  EXPECT_TRUE(window.dirty);
  window.started = true;
  EXPECT_TRUE(recalculateStats(10, model, selection, window, window));
  EXPECT_EQ(model.index(0, 0).data(SMR_TOTAL_COUNT).toUInt(), 7u);
  EXPECT_EQ(window.panelRefreshes, 1);
  // Frame 0 would do as a multiple of five; it is refused because frame 10 took the flag.
  EXPECT_FALSE(recalculateStats(0, model, selection, window, window));  // flag cleared
  EXPECT_EQ(window.counts, 1);
  EXPECT_TRUE(window.menuRefreshes.isEmpty());  // selection statistics not incomplete
}

TEST(StatsRecalculation, RecountsIncompleteSelectionStatisticsWithoutFetching) {
  KMO_FolderStatsModel model(nullptr, QDate(2026, 3, 18));
  KMO_SelectionStat selection;
  FakeWindow window;
  window.checked = {QStringLiteral("/a"), QStringLiteral("/b")};
  window.cache.insert(QStringLiteral("/a"), QSharedPointer<KMO_EXIFXMPItem>::create());
  // Two paths are checked but only /a has metadata, so the result is incomplete.
  calculateSelectionStats(selection, window, 2, window.checked, {}, false);
  ASSERT_EQ(selection.state, SELSTAT_INCOMPLETE);
  recalculateStats(0, model, selection, window, window);
  EXPECT_EQ(selection.state, SELSTAT_INCOMPLETE);
  EXPECT_TRUE(window.menuRefreshes.isEmpty());

  window.cache.insert(QStringLiteral("/b"), QSharedPointer<KMO_EXIFXMPItem>::create());
  // The recalculation above took the flag; without setting it the newly cached /b would not be
  // counted.
  window.dirty = true;
  recalculateStats(0, model, selection, window, window);
  EXPECT_EQ(selection.state, SELSTAT_COMPLETE);
  EXPECT_EQ(selection.count, 2);
  EXPECT_EQ(window.menuRefreshes, QList<int>{2});
  EXPECT_EQ(window.fetches, 0);
}

}  // namespace
}  // namespace thumbnails_stats_recalculation_test
