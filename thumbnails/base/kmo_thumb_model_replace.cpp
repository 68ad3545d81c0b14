/*
 * Takes new file lists into the thumbnail model and keeps its records in step with folder renames,
 * arriving metadata and invalidations. setDataList empties the model or hands over to replaceList
 * or mergeList, which rebuild fullList and its index, attach cached metadata and let sortAndFilter
 * settle the displayed list within a model reset. The two lists hold separate records of the same
 * file, so a later change has to reach both. An index must be rebuilt whenever its list changes
 * order or paths. selectionChanged and datalistChanged are emitted after listMutex is released.
 */
#include <QDebug>

#include "metadata/kmo_metadata_decoder.h"
#include "metadata/rewrite_filename.h"
#include "thumbnails/base/kmo_thumb_model.h"

namespace {

// The flag word of a complete change: every bit a read sets.
constexpr uint kAllChanged = MDI_ALL_READ;
constexpr uint kMetadataBits = MDI_EXIF | MDI_FILEINFO_ONLY | MDI_XMP | MDI_METADATA;  // 0x1e
constexpr uint kThumbnailBits = MDI_THUMB_OUTCOME;                                     // 0x3c80

// The list operations never wait long for the list lock and go on without
// it: every holder runs in the GUI thread.
constexpr int kListLockMs = 4;
// Unlike the other list operations, replaceFolders gives up when the list lock is not free within
// this time.
constexpr int kFolderLockMs = 10;

// Ends the prefix at a folder boundary: as a bare prefix, /a/pic would also match the start of
// /a/pictures.
QString withSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

// An empty files list empties the model whatever replaceAll says. The result is a set of TML
// flags; 0 comes only from a merge that changed nothing.
unsigned KMO_ThumbModel::setDataList(const QList<DualFileInfo>& files, bool replaceAll, KMO_MetadataDecoder* decoder,
                                     unsigned sortOrder, QList<DualFileInfo>& sortWithoutMetadata,
                                     const filterSettings& filter, QList<DualFileInfo>& filterWithoutMetadata,
                                     const dateRangeFilter& dateRanges, bool fullPath, bool noSort) {
  if (!files.isEmpty()) {
    return replaceAll ? replaceList(files, decoder, sortOrder, sortWithoutMetadata, filter, filterWithoutMetadata,
                                    dateRanges, fullPath, noSort)
                      : mergeList(files, decoder, sortOrder, sortWithoutMetadata, filter, filterWithoutMetadata,
                                  dateRanges, fullPath, noSort);
  }
  // The outcome is kept because unlocking a QMutex that this call did not lock is undefined
  // behaviour.
  const bool held = listMutex.tryLock(kListLockMs);
  const int rows = rowCount();
  // Qt's row ranges are inclusive, so five rows go as 0 to 4. An empty model has no valid range
  // and must skip both the begin and the end call.
  if (rows > 0) beginRemoveRows(QModelIndex(), 0, rows - 1);
  checkMutex.lock();
  fullList.clear();
  displayedList.clear();
  fullIndex.clear();
  displayedIndex.clear();
  checkSet.clear();
  checkMutex.unlock();
  lastToggledPath.clear();
  if (held) listMutex.unlock();
  if (rows > 0) endRemoveRows();
  emit selectionChanged(0, KMO_SELECTION_NEW, QSet<QString>(), QSet<QString>());
  emit datalistChanged(kAllChanged);
  signalAllChanged();
  return TML_LIST_EMPTIED | TML_FILTERED;
}

// The rows the views knew are gone and the displayed list is decided only
// by sorting and filtering, so both ways of taking a new list announce a
// model reset: row announcements made from the full list's lengths would
// not match the rows finally shown.
unsigned KMO_ThumbModel::replaceList(const QList<DualFileInfo>& files, KMO_MetadataDecoder* decoder,
                                     unsigned sortOrder, QList<DualFileInfo>& sortWithoutMetadata,
                                     const filterSettings& filter, QList<DualFileInfo>& filterWithoutMetadata,
                                     const dateRangeFilter& dateRanges, bool fullPath, bool noSort) {
  const bool held = listMutex.tryLock(kListLockMs);
  beginResetModel();
  // Sorting and filtering can announce row changes while the reset is still open; resetOpen marks
  // that stretch.
  resetOpen = true;
  checkMutex.lock();
  fullList.clear();
  displayedList.clear();
  displayedIndex.clear();
  fullList.reserve(files.size());
  for (const DualFileInfo& file : files) fullList.append(fileInfoData(file));
  fullIndex = buildIndex(fullList);
  checkSet.clear();
  lastToggledPath.clear();
  // Needs the index just built to find the records, and has to run before sorting, which can take
  // its keys from the metadata.
  attachCachedMetadata(files, decoder);
  // applySort takes equal former and new orders as already sorted, so a sortOrder of 1 keeps the
  // delivered order here. mergeList passes 0 instead.
  const bool filtered = sortAndFilter(1, sortOrder, sortWithoutMetadata, filter, filterWithoutMetadata, dateRanges,
                                      fullPath, noSort);
  // Copied while checkMutex is held, so that the signal can go out after both locks are released.
  const QSet<QString> checked = checkSet;
  checkMutex.unlock();
  resetOpen = false;
  if (held) listMutex.unlock();
  endResetModel();
  emit selectionChanged(checked.size(), KMO_SELECTION_NEW, checked, QSet<QString>());
  emit datalistChanged(kAllChanged);
  signalAllChanged();
  return filtered ? TML_LIST_NEW | TML_FILTERED : TML_LIST_NEW;
}

// Keeps the records of files that are still listed and adds or drops the rest. With A, B, C held
// and B, C, D delivered, A is dropped, B and C stay, and D is inserted at position 2. Without a
// filter that gives TML_ROWS_ADDED and TML_ROWS_REMOVED together, although the length stays 3.
unsigned KMO_ThumbModel::mergeList(const QList<DualFileInfo>& files, KMO_MetadataDecoder* decoder, unsigned sortOrder,
                                   QList<DualFileInfo>& sortWithoutMetadata, const filterSettings& filter,
                                   QList<DualFileInfo>& filterWithoutMetadata, const dateRangeFilter& dateRanges,
                                   bool fullPath, bool noSort) {
  const bool held = listMutex.tryLock(kListLockMs);
  const KMO_PathIndex newIndex = buildIndex(files);
  if (!lastToggledPath.isEmpty() && !newIndex.containsExact(lastToggledPath)) lastToggledPath.clear();

  // What changes, found before anything is touched: a merge that changes
  // nothing says nothing. A record stays when its main path is listed as a
  // main or paired path of the new list; a file is new when its main path
  // is neither path of a record that stays.
  QList<fileInfoData> kept;
  kept.reserve(fullList.size());
  QList<QString> droppedPaths;
  for (const fileInfoData& r : fullList) {
    const QString path = r.main.filePath();
    if (newIndex.containsExact(path)) {
      kept.append(r);
    } else {
      droppedPaths.append(path);
    }
  }
  const KMO_PathIndex keptIndex = buildIndex(kept);
  QList<int> newPositions;
  for (int i = 0; i < files.size(); ++i) {
    if (!keptIndex.containsExact(files[i].mainFile.filePath())) newPositions.append(i);
  }
  // Returning before beginResetModel spares the views a reset; sorting and filtering are not run
  // either.
  if (droppedPaths.isEmpty() && newPositions.isEmpty()) {
    if (held) listMutex.unlock();
    return 0;
  }

  const int formerLength = fullList.size();
  const int formerDisplayed = displayedList.size();
  beginResetModel();
  resetOpen = true;
  checkMutex.lock();
  QSet<QString> removedChecks;
  for (const QString& path : droppedPaths) {
    if (checkSet.remove(path)) removedChecks.insert(path);
  }
  fullList = kept;
  // Positions ascend, so each insertion counts on the earlier ones. The list can be shorter than
  // the position: if a.raw and a.jpg are delivered separately but belong to one kept record, a new
  // file at index 2 goes to position 1.
  for (int i : newPositions) fullList.insert(qMin(i, fullList.size()), fileInfoData(files[i]));
  fullIndex = buildIndex(fullList);
  // Kept records bring their metadata along, so the cache is asked only when a file was added.
  if (!newPositions.isEmpty()) attachCachedMetadata(files, decoder);
  const bool filtered = sortAndFilter(0, sortOrder, sortWithoutMetadata, filter, filterWithoutMetadata, dateRanges,
                                      fullPath, noSort);
  const int checkedNow = checkSet.size();
  checkMutex.unlock();
  resetOpen = false;
  const int displayedNow = displayedList.size();
  if (held) listMutex.unlock();
  endResetModel();
  emit selectionChanged(checkedNow, KMO_SELECTION_CHANGE, QSet<QString>(), removedChecks);

  unsigned result = 0;
  if (!newPositions.isEmpty()) result |= TML_ROWS_ADDED;
  if (!droppedPaths.isEmpty()) result |= TML_ROWS_REMOVED;
  // A merge that shares nothing with the former list counts as a new list, and so does one into an
  // empty model. Four files merged into an empty, unfiltered model give TML_LIST_NEW here and
  // TML_ROWS_ADDED from the displayed counts below.
  if (newPositions.size() == files.size() || droppedPaths.size() == formerLength) result = TML_LIST_NEW;
  if (displayedNow > formerDisplayed) result |= TML_ROWS_ADDED;
  if (displayedNow < formerDisplayed) result |= TML_ROWS_REMOVED;
  if (filtered) result |= TML_FILTERED;
  emit datalistChanged(kAllChanged);
  return result;
}

// Answers whether a filter is in force, even if the display already matched it. applySort gets
// show false, as the displayed list is settled here afterwards.
bool KMO_ThumbModel::sortAndFilter(unsigned oldOrder, unsigned sortOrder, QList<DualFileInfo>& sortWithoutMetadata,
                                   const filterSettings& filter, QList<DualFileInfo>& filterWithoutMetadata,
                                   const dateRangeFilter& dateRanges, bool fullPath, bool noSort) {
  applySort(oldOrder, sortOrder, false, sortWithoutMetadata, fullPath, noSort);
  if (!filter.isEmpty()) {
    const QSet<QString> passing = tryFilter(filter, filterWithoutMetadata, dateRanges, false);
    if (!alreadyFiltered(passing)) applyFiltering(passing, false, false);
    return true;
  }
  displayedList = fullList;
  displayedIndex = fullIndex;
  return false;
}

// Writes to fullList only; displayedList receives the metadata when it is next filled from there.
// Cached paths without a row are skipped.
void KMO_ThumbModel::attachCachedMetadata(const QList<DualFileInfo>& files, KMO_MetadataDecoder* decoder) {
  if (decoder == nullptr) return;
  const QHash<QString, SharedMetadataCacheItem> cached = decoder->fetchList(files);
  for (auto it = cached.constBegin(); it != cached.constEnd(); ++it) {
    const int row = fullIndex.row(it.key());
    if (row >= 0) fullList[row].metadata = it.value();
  }
}

void KMO_ThumbModel::replaceFolders(const QString& oldFolder, const QString& newFolder) {
  if (!listMutex.tryLock(kFolderLockMs)) return;
  // A rename keeps the number of rows, so the count taken under the lock still serves for the
  // announcement after it.
  const int lastRow = rowCount() - 1;
  const QString from = withSlash(oldFolder.toLower());
  const QString to = withSlash(newFolder);
  // Only a leading folder is renamed (a subfolder of the same name deeper
  // down keeps its name).
  activePath = kmo_rewriteFilename(activePath, from, to);
  lastToggledPath = kmo_rewriteFilename(lastToggledPath, from, to);
  for (QList<fileInfoData>* list : {&fullList, &displayedList}) {
    for (fileInfoData& r : *list) {
      // The record is rebuilt from its moved paths alone; metadata and sort fields of the old one
      // are not carried over.
      DualFileInfo moved(QFileInfo(kmo_rewriteFilename(r.main.filePath(), from, to)));
      if (!r.paired.filePath().isEmpty()) moved.pairedFile = QFileInfo(kmo_rewriteFilename(r.paired.filePath(), from, to));
      moved.mainFile = KMO_FileInfoEx(moved.mainFile, true);
      r = fileInfoData(moved);
    }
  }
  // The indexes are keyed by path, so the old keys would no longer find the renamed records.
  fullIndex = buildIndex(fullList);
  displayedIndex = buildIndex(displayedList);
  if (checkMutex.tryLock(kFolderLockMs)) {
    QSet<QString> moved;
    moved.reserve(checkSet.size());
    for (const QString& path : qAsConst(checkSet)) moved.insert(kmo_rewriteFilename(path, from, to));
    checkSet = moved;
    checkMutex.unlock();
  }
  listMutex.unlock();
  announceRowsChanged(0, lastRow);
}

// A path outside the full list is ignored. For a file that is filtered out the full record is
// still updated, so the metadata is there when the filter is lifted, but no row is announced.
void KMO_ThumbModel::updateMetadata(QString path, SharedMetadataCacheItem item, uint updflags) {
  const bool held = listMutex.tryLock(kListLockMs);
  const int full = fullIndex.row(path);
  if (full < 0 || full >= fullList.size()) {
    if (held) listMutex.unlock();
    return;
  }
  fileInfoData& record = fullList[full];
  if (record.metadata != item) record.metadata = item;
  const int row = displayedIndex.row(path);
  if (row < 0 || row >= displayedList.size()) {
    if (held) listMutex.unlock();
    if (updflags != 0) emit datalistChanged(updflags);
    return;
  }
  displayedList[row].metadata = item;
  if (held) listMutex.unlock();
  emit datalistChanged(updflags);
  announceRowsChanged(row, row, {TMR_SECOND_THUMBNAIL, TMR_HAS_THUMBNAIL});
}

void KMO_ThumbModel::invalidateAllSlot() {
  qDebug().noquote() << "Thumbnail list: invalidateAllSlot()";
  const bool held = listMutex.tryLock(kListLockMs);
  // Drops only this model's references; an item that another holder shares lives on.
  for (fileInfoData& r : fullList) r.metadata.reset();
  for (fileInfoData& r : displayedList) r.metadata.reset();
  if (held) listMutex.unlock();
  emit datalistChanged(kAllChanged);
  signalAllChanged();
}

// Metadata bits take precedence over thumbnail bits. Flag 0x82 meets 0x1e in bit 0x02, so the
// record lets go of its whole item; 0x80 alone only empties the pixmaps and keeps the other
// metadata. A flag with neither kind changes nothing.
void KMO_ThumbModel::treatInvalidated(fileInfoData& record, uint flag) {
  if (flag & kMetadataBits) {
    record.metadata.reset();
  } else if ((flag & kThumbnailBits) && !record.metadata.isNull()) {
    // The item is shared with the metadata cache: every holder sees the
    // pixmaps gone.
    record.metadata->thumbnail.reset();
    record.metadata->secondThumbnail.reset();
  }
}

void KMO_ThumbModel::invalidateListSlot(QStringList paths, uint flag) {
  if (paths.isEmpty()) return;
  qDebug().noquote() << "Thumbnail list: invalidateList() for ALL data" << paths.size() << "items";
  const bool held = listMutex.tryLock(kListLockMs);
  // One span covers all displayed rows that were touched: rows 7, 2 and 5 give first 2 and last 7,
  // so untouched rows between them are announced too. -1 means that no displayed row was met, and
  // then nothing is announced.
  int first = -1;
  int last = -1;
  for (const QString& path : qAsConst(paths)) {
    const int fullRow = fullIndex.row(path);
    if (fullRow < 0 || fullRow >= fullList.size()) continue;
    treatInvalidated(fullList[fullRow], flag);
    const int row = displayedIndex.row(path);
    if (row < 0 || row >= displayedList.size()) continue;
    // The displayed record holds its own reference, so resetting the full record's does not clear
    // this one.
    treatInvalidated(displayedList[row], flag);
    first = first < 0 ? row : qMin(first, row);
    last = qMax(last, row);
  }
  if (held) listMutex.unlock();
  if (first < 0) return;
  if (flag & kMetadataBits) {
    announceRowsChanged(first, last);
    emit datalistChanged(flag);
  } else if (flag & kThumbnailBits) {
    announceRowsChanged(first, last, {Qt::DisplayRole});
  }
}

// Rows outside the list are skipped, so the result can be shorter than rows and its positions need
// not correspond.
QList<DualFileInfo> KMO_ThumbModel::getItemsForIndexList_gen(const QList<fileInfoData>& list, const QList<int>& rows) {
  QList<DualFileInfo> items;
  for (int row : rows) {
    if (row >= 0 && row < list.size()) items.append(list[row].dualFileInfo());
  }
  return items;
}

// The index must number the rows of fullList, as fullIndex does, because its rows are looked up
// there.
QList<DualFileInfo> KMO_ThumbModel::getItemsForList_gen(const KMO_PathIndex& index, const QStringList& paths) const {
  QList<DualFileInfo> items;
  for (const QString& path : paths) {
    const int row = index.row(path);
    if (row >= 0 && row < fullList.size()) items.append(fullList[row].dualFileInfo());
  }
  return items;
}

// The range holds the first row in x and the last in y, both included, and is cut to the list: -2
// to 12 over ten records reads rows 0 to 9. With prepend the result runs backwards, so rows 3, 4,
// 5 come out as 5, 4, 3.
QList<DualFileInfo> KMO_ThumbModel::getItemsForRange_gen(const QList<fileInfoData>& list, QPoint range, bool all,
                                                         unsigned mask, bool prepend) {
  QList<DualFileInfo> items;
  const int last = qMin(range.y(), list.size() - 1);
  for (int row = qMax(0, range.x()); row <= last; ++row) {
    const fileInfoData& r = list[row];
    // Unless all is set, one matching flag bit is enough to leave a record out; a record without
    // metadata stays in.
    if (!all && !r.metadata.isNull() && (r.metadata->flags & mask) != 0) continue;
    if (prepend) {
      items.prepend(r.dualFileInfo());
    } else {
      items.append(r.dualFileInfo());
    }
  }
  return items;
}
