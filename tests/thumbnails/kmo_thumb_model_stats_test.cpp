/*
 * Checks the folder statistics from the model's counts to the text shown in the statistics tree.
 * Metadata, check marks and a filter are applied to a model of twelve files, getStat() counts them
 * per key as total and passed, and updateStat() hands the counts to the statistics model. The
 * marks must be set before the filter, because the test relies on the filter dropping one.
 */
#include <QAbstractItemModelTester>

#include "tests/support/thumbnails/thumb_model_fixture.h"
#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/stat_rows.h"

namespace kmo::test {
namespace {

using ThumbModelStats = ThumbModelTest;

TEST_F(ThumbModelStats, CountsTheFullListAndWhatPassesTheFilter) {
  const QStringList paths = numberedPaths(12);
  setList(paths, true);
  for (int i = 0; i < 11; ++i) {  // the last file stays unread
    SharedMetadataCacheItem item = metadataItem();
    item->exif->xmp.rating = i < 4 ? 3 : 0;
    model->updateMetadata(paths[i], item, 0);
  }
  model->setSelectionByPaths({paths[0], paths[5]}, true, false);
  model->applyFiltering({paths[0], paths[1], paths[2]}, true, true);

  KMO_FolderStatsModel stats(nullptr, QDate(2026, 3, 18));
  QAbstractItemModelTester tester(&stats, QAbstractItemModelTester::FailureReportingMode::Fatal);
  dateRangeFilter ranges;
  initStandardDataRanges(ranges, QLocale(QLocale::English, QLocale::UnitedStates), QDate(2026, 3, 18));
  const QHash<quint32, KMO_StatPair> counts = model->getStat(ranges);
  EXPECT_EQ(counts.value(STAT_TOTAL).total, 12);
  EXPECT_EQ(counts.value(STAT_TOTAL).passed, 3);
  EXPECT_EQ(counts.value(STAT_UNREAD).total, 1);
  EXPECT_EQ(counts.value(STAT_NO_TIMESTAMP).total, 11);
  // Files 0 to 3 have rating 3, and the filter keeps 0 to 2 of them.
  EXPECT_EQ(counts.value(0x205).total, 4);
  EXPECT_EQ(counts.value(0x205).passed, 3);
  // The filter removed the check mark of the hidden file.
  EXPECT_EQ(counts.value(STAT_SELECTED).total, 1);
  // A key that no file falls under has no entry at all, rather than a zero.
  EXPECT_FALSE(counts.contains(0x201));

  stats.updateStat(counts);
  const QModelIndex files = stats.index(0, 0);
  EXPECT_EQ(stats.index(0, 1, files).data().toString(), QStringLiteral("3/12"));  // "Total files"
  EXPECT_EQ(stats.index(1, 1, files).data().toString(), QStringLiteral("1"));     // "Metadata unread"
}

}  // namespace
}  // namespace kmo::test
