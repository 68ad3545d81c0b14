/*
 * Changes which displayed files are checked and which file is active, and answers questions about
 * the check set. The set holds listed main paths, not row numbers, so a mark stays with its file
 * when rows move; rowPath() turns a row into its key and indexOfPath() finds the row of a path.
 * The click, path-list and whole-list changes do nothing while selectionLocked is set. They alter
 * the set under checkMutex, copy what the signal needs, unlock, and only then emit and announce
 * rows. The order matters because a directly connected slot may call back into the model.
 */
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "thumbnails/base/kmo_thumb_model.h"

namespace {

// A click never blocks: the check set is tried for this long only.
constexpr int kClickLockMs = 5;
const QVector<int> kCheckRoles = {TMR_CHECKED, TMR_CHECKED_COUNT};

}  // namespace

// Toggles one row and remembers it as the last toggled file, from which a later shift click can
// start its range. When the mutex is not free in time the click is dropped without any signal.
void KMO_ThumbModel::changeCheckByIndex(const QModelIndex& index) {
  if (!index.isValid() || index.row() >= displayedList.size() || selectionLocked) return;
  if (!checkMutex.tryLock(kClickLockMs)) return;
  const QString path = rowPath(index.row());
  lastToggledPath = path;
  QSet<QString> added;
  QSet<QString> removed;
  // QSet::remove() tells whether the path was there, so one call both clears an existing mark and
  // decides the direction of the toggle.
  if (checkSet.remove(path)) {
    removed.insert(path);
  } else {
    checkSet.insert(path);
    added.insert(path);
  }
  const int count = checkSet.size();
  // checkMutex is not recursive: a slot called directly by the signal that asks fileSelected()
  // would wait forever if the lock were still held.
  checkMutex.unlock();
  emit selectionChanged(count, KMO_SELECTION_CHANGE, added, removed);
  announceRowsChanged(index.row(), index.row(), kCheckRoles);
}

// Unlike the toggle, this leaves lastToggledPath alone, and on a row already checked it still
// emits, with an empty added set.
void KMO_ThumbModel::setCheckByIndex(const QModelIndex& index) {
  if (!index.isValid() || index.row() >= displayedList.size() || selectionLocked) return;
  if (!checkMutex.tryLock(kClickLockMs)) return;
  const QString path = rowPath(index.row());
  QSet<QString> added;
  if (!checkSet.contains(path)) {
    checkSet.insert(path);
    added.insert(path);
  }
  const int count = checkSet.size();
  checkMutex.unlock();
  emit selectionChanged(count, KMO_SELECTION_CHANGE, added, QSet<QString>());
  announceRowsChanged(index.row(), index.row(), kCheckRoles);
}

// Checks every row between a start row and the clicked one, in either direction. With expand the
// range joins the existing marks, otherwise it replaces them. For example, start 6 and a click on
// row 2 check rows 2 to 6.
void KMO_ThumbModel::changeCheckByShiftClickIndex(const QModelIndex& index, int rangeStart, bool expand) {
  if (!index.isValid() || index.row() >= displayedList.size() || selectionLocked) return;
  if (!checkMutex.tryLock(kClickLockMs)) return;
  const int r = index.row();
  const QString path = rowPath(r);
  // The clicked file is already the only checked one, so the set stays as it is.
  if (checkSet.size() == 1 && checkSet.contains(path)) {
    checkMutex.unlock();
    return;
  }
  int activeRow = -1;
  if (!activePath.isEmpty() && activeState != 0) activeRow = displayedIndex.row(activePath);
  const int toggledRow = lastToggledPath.isEmpty() ? -1 : displayedIndex.row(lastToggledPath);
  int start = -1;
  // The range starts at the last toggled row for 0, and for 1 only if that file is still checked.
  // For 2 and 3 it starts at the active row unless that is the clicked one; 3 then falls back to
  // the last toggled row. Whatever finds no start uses row 0: with 1, last toggled row 4 now
  // unchecked and a click on row 7, rows 0 to 7 are checked.
  if (rangeStart <= 1) {
    if (toggledRow >= 0 && (rangeStart == 0 || checkSet.contains(lastToggledPath))) start = toggledRow;
  } else if (activeRow >= 0 && activeRow != r) {
    start = activeRow;
  } else if (rangeStart == 3) {
    start = toggledRow;
  }
  if (start < 0 || start >= displayedList.size()) start = 0;
  const int first = qMin(start, r);
  const int last = qMax(start, r);
  QSet<QString> removed;
  if (!expand) {
    // The whole former set is reported as removed, so a path that is also in the new range appears
    // in both sets.
    removed = checkSet;
    checkSet.clear();
  }
  QSet<QString> added;
  for (int row = first; row <= last; ++row) {
    const QString rowKey = rowPath(row);
    checkSet.insert(rowKey);
    added.insert(rowKey);
  }
  const int count = checkSet.size();
  checkMutex.unlock();
  announceRowsChanged(first, last);
  emit selectionChanged(count, KMO_SELECTION_CHANGE, added, removed);
}

void KMO_ThumbModel::setSelectionByPaths(const QStringList& paths, bool replace, bool matchByName) {
  if (displayedList.isEmpty() || selectionLocked) return;
  checkMutex.lock();
  QString fallbackFolder;
  // Paths from elsewhere are retried by bare name in the folder of the first displayed file. The
  // folder's readability is tested once, before the loop, not per path.
  if (matchByName) fallbackFolder = displayedList.first().main.absolutePath();
  const bool fallbackReadable = matchByName && QFileInfo(fallbackFolder).isReadable();
  if (replace) checkSet.clear();
  QSet<QString> added;
  int first = -1;
  int last = -1;
  for (const QString& path : paths) {
    QModelIndex found = indexOfPath(path);
    if (!found.isValid() && fallbackReadable) {
      // Without a slash lastIndexOf() gives -1, so mid(0) keeps the whole text as the name.
      const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
      found = indexOfPath(QDir(fallbackFolder).filePath(name));
    }
    // Unlisted paths are skipped; with replace and no match at all, the selection ends up empty
    // and is still announced.
    if (!found.isValid()) continue;
    const QString key = rowPath(found.row());
    checkSet.insert(key);
    added.insert(key);
    first = first < 0 ? found.row() : qMin(first, found.row());
    last = qMax(last, found.row());
  }
  const QSet<QString> checked = checkSet;
  checkMutex.unlock();
  if (replace) {
    signalAllChanged();
    emit selectionChanged(checked.size(), KMO_SELECTION_NEW, checked, QSet<QString>());
    return;
  }
  if (first >= 0) announceRowsChanged(first, last, kCheckRoles);
  emit selectionChanged(checked.size(), KMO_SELECTION_CHANGE, added, QSet<QString>());
}

void KMO_ThumbModel::selectAll() {
  if (selectionLocked) return;
  checkMutex.lock();
  checkSet.clear();
  for (int row = 0; row < displayedList.size(); ++row) checkSet.insert(rowPath(row));
  const QSet<QString> checked = checkSet;
  checkMutex.unlock();
  emit selectionChanged(displayedList.size(), KMO_SELECTION_NEW, checked, QSet<QString>());
  signalAllChanged();
}

void KMO_ThumbModel::deselectAll() {
  if (selectionLocked) return;
  checkMutex.lock();
  checkSet.clear();
  checkMutex.unlock();
  signalAllChanged();
  emit selectionChanged(0, KMO_SELECTION_NEW, QSet<QString>(), QSet<QString>());
}

void KMO_ThumbModel::invertSelection() {
  if (selectionLocked) return;
  checkMutex.lock();
  // Only displayed rows are walked, so a checked path that is not displayed is not carried over.
  // With a, b and c displayed and b checked, the result is a and c.
  QSet<QString> inverted;
  for (int row = 0; row < displayedList.size(); ++row) {
    const QString key = rowPath(row);
    if (!checkSet.contains(key)) inverted.insert(key);
  }
  checkSet = inverted;
  checkMutex.unlock();
  signalAllChanged();
  emit selectionChanged(displayedList.size(), KMO_SELECTION_NEW, inverted, QSet<QString>());
}

void KMO_ThumbModel::changeSelectionByItemSelection(const QModelIndexList& selected,
                                                    const QModelIndexList& deselected) {
  QSet<QString> added;
  QSet<QString> removed;
  int first = -1;
  int last = -1;
  auto note = [&](int row) {
    first = first < 0 ? row : qMin(first, row);
    last = qMax(last, row);
  };
  for (const QModelIndex& index : selected) {
    const QString path = index.data(TMR_PATH).toString();
    // Invalid indexes give an empty path and are skipped, as are files already in the wanted
    // state, so the sets and the row range cover real changes only.
    if (path.isEmpty() || checkSet.contains(path)) continue;
    checkSet.insert(path);
    added.insert(path);
    note(index.row());
  }
  for (const QModelIndex& index : deselected) {
    const QString path = index.data(TMR_PATH).toString();
    if (path.isEmpty() || !checkSet.remove(path)) continue;
    removed.insert(path);
    note(index.row());
  }
  if (first >= 0) announceRowsChanged(first, last);
  if (!added.isEmpty() || !removed.isEmpty()) {
    emit selectionChanged(checkSet.size(), KMO_SELECTION_NEW, added, removed);
  }
}

void KMO_ThumbModel::setFileActivationState(const QString& path, int state) {
  // No waiting here: if the list is in use, the activation change is dropped.
  if (!listMutex.tryLock()) return;
  const QVector<int> roles = {TMR_ACTIVE_STATE, TMR_ACTIVE_PATH, Qt::BackgroundRole};
  // The former row must be looked up before activePath is overwritten, or its mark could not be
  // repainted.
  const QModelIndex former = indexOfPath(activePath);
  if (path.isEmpty()) {
    activePath.clear();
    activeState = 0;
    listMutex.unlock();
    if (former.isValid()) announceRowsChanged(former.row(), former.row(), roles);
    return;
  }
  activeState = state;
  // The active file is known by its listed spelling when it is listed.
  const QModelIndex now = indexOfPath(path);
  // data() compares activePath exactly with the listed path, so another spelling would leave the
  // row unmarked.
  activePath = now.isValid() ? rowPath(now.row()) : path;
  listMutex.unlock();
  if (!now.isValid()) {
    // The former row loses its mark all the same.
    if (former.isValid()) announceRowsChanged(former.row(), former.row(), roles);
    return;
  }
  if (!former.isValid()) {
    announceRowsChanged(now.row(), now.row(), roles);
  } else {
    // One range covers both rows and those between: from 9 to 3, rows 3 to 9 are announced.
    announceRowsChanged(qMin(former.row(), now.row()), qMax(former.row(), now.row()), roles);
  }
}

int KMO_ThumbModel::checkedCount() const {
  return checkSet.size();
}

QString KMO_ThumbModel::anyCheckedFile() {
  QMutexLocker locker(&checkMutex);
  return checkSet.isEmpty() ? QString() : *checkSet.constBegin();
}

bool KMO_ThumbModel::fileSelected(const QString& path) {
  QMutexLocker locker(&checkMutex);
  return fileSelectedNoLock(path);
}

// For callers that already hold checkMutex. Since the lookup also knows paired paths, a paired
// path answers for its main file.
bool KMO_ThumbModel::fileSelectedNoLock(const QString& path) const {
  if (checkSet.contains(path)) return true;
  // A path spelt otherwise than listed stands for the listed file it finds.
  const QModelIndex listed = indexOfPath(path);
  return listed.isValid() && checkSet.contains(rowPath(listed.row()));
}

QStringList KMO_ThumbModel::checkedFilesList() {
  QMutexLocker locker(&checkMutex);
  QStringList files;
  // Several marks are collected by walking the displayed list, which gives display order; for a
  // single mark one index lookup is enough.
  if (checkSet.size() > 1) {
    for (const fileInfoData& r : qAsConst(displayedList)) {
      if (checkSet.contains(r.main.filePath())) files.append(r.main.filePath());
    }
    return files;
  }
  for (const QString& path : qAsConst(checkSet)) {
    const QModelIndex found = indexOfPath(path);
    if (found.isValid()) files.append(displayedList[found.row()].main.filePath());
  }
  return files;
}

QList<int> KMO_ThumbModel::checkedIndexList(const QSet<QString>& paths) {
  QMutexLocker locker(&checkMutex);
  QList<int> rows;
  // Few paths are looked up one by one, many are found by a scan of the rows. With 100 rows, 49
  // paths use lookups and 50 the scan.
  if (paths.size() < displayedList.size() / 2) {
    for (const QString& path : paths) {
      const QModelIndex found = indexOfPath(path);
      if (found.isValid()) rows.append(found.row());
    }
  } else {
    // The paths may be the listed ones or lower-cased ones.
    for (int row = 0; row < displayedList.size(); ++row) {
      const QString path = rowPath(row);
      if (paths.contains(path) || paths.contains(path.toLower())) rows.append(row);
    }
  }
  // A QSet has no order, so the looked-up rows need sorting.
  std::sort(rows.begin(), rows.end());
  return rows;
}

QList<int> KMO_ThumbModel::checkedIndexList() {
  return checkedIndexList(checkSet);
}

kmo_filelist_t KMO_ThumbModel::checkedFilesSetAndList(const QString& current) const {
  QSet<QString> wanted = checkSet;
  if (!current.isEmpty()) wanted.insert(current);
  QList<int> rows;
  for (const QString& path : qAsConst(wanted)) {
    const int row = displayedIndex.row(path);
    if (row >= 0 && row < displayedList.size()) rows.append(row);
  }
  std::sort(rows.begin(), rows.end());
  // Two paths can lead to one row, such as a checked main path and its paired path as current.
  // std::unique drops only neighbours, hence the sort first.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  kmo_filelist_t result;
  for (int row : rows) result.add(displayedList[row].main.filePath());
  return result;
}
