// Filtering of the thumbnail model: which files of the full list pass a
// filter record, and the displayed list made from them.
#include <QDebug>
#include <QMutexLocker>

#include <algorithm>

#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/kmo_thumb_model.h"

namespace {

// The name test of a record with a pattern: a valid, non-empty expression is
// searched anywhere in the display name; otherwise the pattern text, as it
// stands, is searched in the lower-cased name.
bool passesName(const filterSettings& fs, const QString& name) {
  const bool found = (fs.compiled.isValid() && !fs.compiled.isEmpty())
                         ? fs.compiled.indexIn(name) >= 0
                         : name.toLower().contains(fs.pattern, Qt::CaseSensitive);
  return found != fs.invert;
}

// Every checked group shares a code with the file's codes.
bool passesCriteria(const filterSettings& fs, const QSet<unsigned>& codes) {
  for (auto group = fs.criteria.cbegin(); group != fs.criteria.cend(); ++group) {
    const QSet<quint32>& wanted = group.value();
    if (!std::any_of(wanted.cbegin(), wanted.cend(), [&](quint32 c) { return codes.contains(c); }))
      return false;
  }
  return true;
}

}  // namespace

void KMO_ThumbModel::replaceDisplayedList(const QList<fileInfoData>& shown, const KMO_PathIndex& index,
                                          bool rowSignals) {
  // The views learn the new row count as rows removed from or added at the
  // end; the caller announces the content of every row. Inside an open
  // model reset the views re-read everything at its end.
  const int oldCount = displayedList.size();
  const int newCount = shown.size();
  const bool signal = rowSignals && !resetOpen && oldCount != newCount;
  if (signal) {
    if (newCount < oldCount)
      beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
    else
      beginInsertRows(QModelIndex(), oldCount, newCount - 1);
  }
  displayedList = shown;
  displayedIndex = index;
  if (signal) {
    if (newCount < oldCount)
      endRemoveRows();
    else
      endInsertRows();
  }
}

QSet<QString> KMO_ThumbModel::tryFilter(const filterSettings& filter, QList<DualFileInfo>& withoutMetadata,
                                        const dateRangeFilter& ranges, bool lock) {
  QMutexLocker listLock(lock ? &listMutex : nullptr);
  withoutMetadata.clear();
  const filterSettings fs(filter);  // compiles its own pattern
  const bool needsMetadata = fs.needsMetadata();
  QSet<QString> passing;
  passing.reserve(fullList.size());
  if (fs.isEmpty()) {
    for (const fileInfoData& f : fullList) passing.insert(f.main.filePath());
    return passing;
  }
  for (const fileInfoData& f : fullList) {
    if (!fs.pattern.isEmpty() && !passesName(fs, f.name)) continue;
    if (needsMetadata && !f.exifXmp()) {
      withoutMetadata.append(f.dualFileInfo());
      continue;
    }
    const QString path = f.main.filePath();
    if (!fs.criteria.isEmpty()) {
      const bool checked = lock ? fileSelected(path) : fileSelectedNoLock(path);
      if (!passesCriteria(fs, KMO_FolderStatsModel::singleMetadataStat(f, checked, ranges))) continue;
    }
    passing.insert(path);
  }
  return passing;
}

bool KMO_ThumbModel::alreadyFiltered(const QSet<QString>& passing) const {
  if (passing.size() != displayedList.size()) return false;
  return std::all_of(displayedList.cbegin(), displayedList.cend(),
                     [&](const fileInfoData& f) { return passing.contains(f.main.filePath()); });
}

void KMO_ThumbModel::applyFiltering(const QSet<QString>& passing, bool rowSignals, bool lock) {
  {
    QMutexLocker listLock(lock ? &listMutex : nullptr);
    QMutexLocker checkLock(lock ? &checkMutex : nullptr);
    QList<fileInfoData> shown;
    shown.reserve(passing.size());
    for (const fileInfoData& f : fullList) {
      const QString path = f.main.filePath();
      if (passing.contains(path))
        shown.append(f);
      else
        checkSet.remove(path);  // a hidden file loses its check mark for good
    }
    KMO_PathIndex index = buildIndex(shown);
    if (!activePath.isEmpty() && !index.containsExact(activePath)) activePath.clear();
    replaceDisplayedList(shown, index, rowSignals);
  }
  announceRowsChanged(0, rowCount() - 1);
}

QList<DualFileInfo> KMO_ThumbModel::joinDFL(const QList<DualFileInfo>& a, const QList<DualFileInfo>& b) {
  QSet<QString> keys;
  for (const DualFileInfo& e : a) {
    keys.insert(e.mainFile.filePath().toLower());
    if (e.hasPair()) keys.insert(e.pairedFile.filePath().toLower());
  }
  QList<DualFileInfo> joined = a;
  for (const DualFileInfo& e : b) {
    const bool covered = keys.contains(e.mainFile.filePath().toLower()) &&
                         (!e.hasPair() || keys.contains(e.pairedFile.filePath().toLower()));
    if (!covered) joined.append(e);
  }
  return joined;
}

QModelIndex KMO_ThumbModel::removeFilesFromList(const QString& current, const QStringList& paths) {
  QMutexLocker listLock(&listMutex);
  qDebug() << "remove files from List:" << current;
  const QString cur = current.isEmpty() ? lastToggledPath : current;
  const int curRow = cur.isEmpty() ? -1 : displayedIndex.row(cur);

  QSet<QString> removed;
  QList<int> rows;
  for (const QString& p : paths) {
    const int row = displayedIndex.row(p);
    if (row < 0) continue;
    removed.insert(rowPath(row));
    rows.append(row);
  }
  if (rows.isEmpty()) return QModelIndex();

  // The file to show next: the current one when it stays, else the first
  // staying file after it, else the nearest staying file before it.
  QString next;
  if (curRow >= 0) {
    const auto stays = [&](int row) { return !removed.contains(rowPath(row)); };
    if (stays(curRow)) {
      next = rowPath(curRow);
    } else {
      for (int r = curRow + 1; r < displayedList.size() && next.isEmpty(); ++r)
        if (stays(r)) next = rowPath(r);
      for (int r = curRow - 1; r >= 0 && next.isEmpty(); --r)
        if (stays(r)) next = rowPath(r);
    }
  }

  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (int end = rows.size() - 1; end >= 0;) {
    int start = end;
    while (start > 0 && rows[start - 1] == rows[start] - 1) --start;
    beginRemoveRows(QModelIndex(), rows[start], rows[end]);
    for (int r = rows[end]; r >= rows[start]; --r) displayedList.removeAt(r);
    endRemoveRows();
    end = start - 1;
  }

  displayedIndex = buildIndex(displayedList);
  if (!next.isEmpty()) lastToggledPath = next;
  if (!lastToggledPath.isEmpty() && !displayedIndex.containsExact(lastToggledPath)) lastToggledPath.clear();
  return lastToggledPath.isEmpty() ? QModelIndex() : index(displayedIndex.row(lastToggledPath));
}
