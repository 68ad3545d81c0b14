// Least forms of sorting and filtering: the list keeps the delivered order
// and every file passes.
#include "thumbnails/base/kmo_thumb_model.h"

// Returns before any work when the order is unchanged and show is false. Otherwise only the index
// is rebuilt, since no record moves. With show the display becomes the whole list, which lifts a
// filter.
bool KMO_ThumbModel::applySort(unsigned oldOrder, unsigned newOrder, bool show, QList<DualFileInfo>&, bool, bool) {
  if (oldOrder == newOrder && !show) return false;
  fullIndex = buildIndex(fullList);
  if (show) {
    displayedList = fullList;
    displayedIndex = fullIndex;
  }
  if (oldOrder == newOrder) return false;
  announceRowsChanged(0, rowCount() - 1);
  return true;
}

// sortAndFilter passes lock false, because its callers have already tried for listMutex. Paths are
// lower-cased here, so whoever tests the result must lower-case as well.
QSet<QString> KMO_ThumbModel::tryFilter(const filterSettings&, QList<DualFileInfo>& withoutMetadata,
                                        const dateRangeFilter&, bool lock) {
  if (lock) listMutex.lock();
  withoutMetadata.clear();
  QSet<QString> passing;
  for (const fileInfoData& r : fullList) passing.insert(r.main.filePath().toLower());
  if (lock) listMutex.unlock();
  return passing;
}

// Equal sizes and every displayed path found in passing mean equal sets, provided no two displayed
// paths are the same in lower case. The order of rows is not compared.
bool KMO_ThumbModel::alreadyFiltered(const QSet<QString>& passing) const {
  if (passing.size() != displayedList.size()) return false;
  for (const fileInfoData& r : displayedList) {
    if (!passing.contains(r.main.filePath().toLower())) return false;
  }
  return true;
}

void KMO_ThumbModel::applyFiltering(const QSet<QString>& passing, bool, bool lock) {
  if (lock) {
    // The list lock comes before the check lock, the same order as in replaceList and mergeList;
    // the opposite order could deadlock.
    listMutex.lock();
    checkMutex.lock();
  }
  displayedList.clear();
  for (const fileInfoData& r : fullList) {
    const QString path = r.main.filePath().toLower();
    if (passing.contains(path)) {
      displayedList.append(r);
    } else {
      checkSet.remove(path);
    }
  }
  displayedIndex = buildIndex(displayedList);
  // The active file has to be a displayed one.
  if (!activePath.isEmpty() && !displayedIndex.contains(activePath)) activePath.clear();
  if (lock) {
    checkMutex.unlock();
    listMutex.unlock();
  }
  announceRowsChanged(0, rowCount() - 1);
}

// A file present in both lists appears twice, with a's files first.
QList<DualFileInfo> KMO_ThumbModel::joinDFL(const QList<DualFileInfo>& a, const QList<DualFileInfo>& b) {
  return a + b;
}

QModelIndex KMO_ThumbModel::removeFilesFromList(const QString&, const QStringList&) {
  return QModelIndex();
}
