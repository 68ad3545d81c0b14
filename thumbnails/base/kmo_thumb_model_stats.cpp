// The folder statistics of the thumbnail model's lists.
#include <QMutexLocker>

#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/base/stat_rows.h"

// Counts, for each statistic code, the files of the full list that carry it and those of them on
// display: ten carriers with four displayed give total 10 and passed 4. One lock spans both lists,
// so the counts belong together.
QHash<quint32, KMO_StatPair> KMO_ThumbModel::getStat(const dateRangeFilter& ranges) {
  QMutexLocker locker(&listMutex);
  QSet<QString> displayed;
  displayed.reserve(displayedList.size());
  for (const fileInfoData& r : qAsConst(displayedList)) displayed.insert(r.main.filePath());
  QHash<quint32, KMO_StatPair> stats;
  for (const fileInfoData& r : qAsConst(fullList)) {
    const QString path = r.main.filePath();
    const bool passed = displayed.contains(path);
    const QSet<unsigned> codes = KMO_FolderStatsModel::singleMetadataStat(r, fileSelected(path), ranges);
    for (unsigned code : codes) {
      // STAT_CODE_END itself is excluded; a skipped code gets no entry.
      if (code < STAT_TOTAL || code >= STAT_CODE_END) continue;
      KMO_StatPair& pair = stats[code];
      ++pair.total;
      if (passed) ++pair.passed;
    }
  }
  return stats;
}
