// Requests, lookups and deliveries of the file-name cache.
#include <QDebug>
#include <QMetaObject>
#include <QWriteLocker>

#include <algorithm>

#include "browse/filelist/base/fc_refresh_flags.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/filelist/base/kmo_natural_fullpath_sort_item_comparator.h"
#include "browse/filelist/base/kmo_natural_sort_item_comparator.h"

using namespace fc_flags;

// Bypass returns before the lock is touched. The lock covers findRow, because the cache's thread
// rebuilds both path hashes under the write lock; the flag word is put together after the unlock,
// from copied results alone.
KMO_FC_REFRESHFLAGS KMO_FileNameCache::fastLookup(const QString& file, int dir, unsigned flags) {
  if (flags & Bypass) return 0;
  if (!listLock.tryLockForRead(1)) return 0;
  const bool listed = findRow(file) >= 0;
  const int mode = cacheMode;
  listLock.unlock();
  if (!listed) return 0;
  return flags | directionBits(dir) | modeBits(mode) | FastPath | OneEntry;
}

void KMO_FileNameCache::filecache_openKnownFile(const QString& file, int dir, unsigned extraflags) {
  // The lambda copies its arguments, because the caller's references may be gone when the slot
  // runs. With `this` as context object, Qt drops the call if the cache is deleted first.
  QMetaObject::invokeMethod(
      this, [this, file, dir, extraflags] { fc_openKnownFile(file, dir, extraflags); }, Qt::QueuedConnection);
}

void KMO_FileNameCache::filecache_openFolder(const QString& dir, int opts) {
  QMetaObject::invokeMethod(
      this, [this, dir, opts] { fc_openFolder(dir, opts); }, Qt::QueuedConnection);
}

void KMO_FileNameCache::filecache_queryFolder(const QString& dir) {
  QMetaObject::invokeMethod(
      this, [this, dir] { fc_queryFolder(dir); }, Qt::QueuedConnection);
}

void KMO_FileNameCache::filecache_queryFolderForUndo(const QString& dir) {
  QMetaObject::invokeMethod(
      this, [this, dir] { fc_queryFolderForUndo(dir); }, Qt::QueuedConnection);
}

void KMO_FileNameCache::filecache_refreshCurrentDir(const QString& folder, unsigned flags) {
  QMetaObject::invokeMethod(
      this, [this, folder, flags] { fc_refreshCurrentDir(folder, flags); }, Qt::QueuedConnection);
}

// A listed file is answered from memory with its one entry; otherwise its folder is listed and the
// whole list goes out. Bypass skips the lookup, so even a listed file takes the second way.
void KMO_FileNameCache::fc_openKnownFile(QString file, int dir, uint extraflags) {
  unsigned flags = extraflags | directionBits(dir);
  if (extraflags & Bypass) {
    qDebug() << "Forcing file open (from fixed list mode to normal one w file" << file;
  } else {
    const int row = findRow(file);
    if (row >= 0) {
      flags |= modeBits(cacheMode) | OneEntry;
      emit signalFileListChanged(oneEntryList(row), currentFolder, flags, file, rename_result_t(), QStringList());
      return;
    }
  }
  QWriteLocker lock(&listLock);
  // An empty path names no folder (its QFileInfo path would be ".").
  const QString folder = file.isEmpty() ? QString() : QFileInfo(file).path();
  forceDelivery = true;
  qDebug() << "refilling cache";
  // The held folder is compared before and after the listing, in lower case: going from "/Pics/A"
  // to "/pics/a" does not set NewList.
  const QString before = currentFolder.toLower();
  fillDirectoryCache(folder, 0, true, 0, DualFileInfo());
  if (currentFolder.toLower() != before) flags |= NewList;
  emit signalFileListChanged(fileList, currentFolder, flags, file, rename_result_t(), QStringList());
}

// The caller holds listLock for writing. Without FolderOpened, a request for the held folder ends
// before any listing, and the held list stays as it is.
void KMO_FileNameCache::internalOpenDir(const QString& dir, bool silent, unsigned flags) {
  qDebug() << "CURRENT=" << currentFolder << "NEW" << dir;
  // With no folder held nothing counts as the same, not even an empty `dir`. Letter case matters
  // in this comparison, unlike the one in fc_openKnownFile.
  const bool same = !currentFolder.isEmpty() &&
                    QFileInfo(currentFolder).absoluteFilePath() == QFileInfo(dir).absoluteFilePath();
  if (!same) flags |= NewList;
  if (same && !(flags & FolderOpened)) return;
  forceDelivery = true;
  fillDirectoryCache(dir, 0, silent, flags, DualFileInfo());
}

void KMO_FileNameCache::fc_openFolder(QString dir, int opts) {
  QWriteLocker lock(&listLock);
  internalOpenDir(dir, false, FolderOpened | ((opts & 1) ? OpenOption0 : 0u) | ((opts & 2) ? OpenOption1 : 0u));
}

void KMO_FileNameCache::fc_queryFolder(QString dir) {
  QWriteLocker lock(&listLock);
  internalOpenDir(dir, false, FolderQuery);
}

// Lists silently and then sends the undo signal itself, so the receiver gets a list even when
// internalOpenDir returns early for the held folder.
void KMO_FileNameCache::fc_queryFolderForUndo(QString dir) {
  QWriteLocker lock(&listLock);
  internalOpenDir(dir, true, 0);
  qDebug() << "fc_queryFolderForUndo signaling for" << currentFolder << "list count" << fileList.size();
  emit signalFileListChangedForUndo(fileList, currentFolder);
}

void KMO_FileNameCache::fc_openHotfolderFile(DualFileInfoList files, uint extraflags) {
  if (files.isEmpty()) {
    qDebug() << "fc_openHotfolderFile: no file given";
    return;
  }
  const DualFileInfo& last = files.last();
  const QString path = last.mainFile.filePath();
  QWriteLocker lock(&listLock);
  const int row = findRow(path);
  if (row >= 0) {
    emit signalFileListChanged(oneEntryList(row), currentFolder, extraflags | Hotfolder | OneEntry | Target, path,
                               rename_result_t(), QStringList());
    return;
  }
  forceDelivery = true;
  qDebug() << "refilling cache";
  fillDirectoryCache(last.mainFile.path(), 0, true, 0, last);
  emit signalFileListChanged(fileList, currentFolder, extraflags | Hotfolder | Target, path, rename_result_t(),
                             QStringList());
}

void KMO_FileNameCache::fc_setFixedFileList(QFileInfoList list, QString pseudofolder, uint mode, uint flags) {
  // Bit 1 wins over bit 0: a value of 3 keeps the given order, just like 2.
  const bool keepOrder = flags & 2;
  const bool fullPathOrder = flags & 1;
  if (!keepOrder) {
    if (fullPathOrder)
      sortFileInfoListByFullName(list);
    else
      sortFileInfoListByName(list);
  }
  // The map finds a file by its path but loses the order, which `names` keeps. A path given twice
  // stays twice in `names` and once in the map.
  QMap<QString, QFileInfo> localMap;
  QStringList names;
  for (const QFileInfo& f : list) {
    if (f.fileName().startsWith(QLatin1Char('.'))) continue;
    localMap.insert(f.filePath(), f);
    names << f.filePath();
  }

  QWriteLocker lock(&listLock);
  clearList();
  fileList = mergeRAWandJPEG(names, localMap, joinFlags, extInfo, true);
  if (!keepOrder) {
    if (fullPathOrder)
      std::stable_sort(fileList.begin(), fileList.end(), KMONaturalFullPathSortItemComparator());
    else
      std::stable_sort(fileList.begin(), fileList.end(), KMONaturalSortItemComparator());
  }
  setAttrData();
  // Has to follow the sort, because the index stores row numbers.
  rebuildIndex();
  cacheMode = int(mode);
  // With no folder held, refreshDir_internal lists nothing, fc_refreshRenamed can follow renames
  // in place, and the next internalOpenDir sees a new folder. The pseudo folder is passed on in
  // the signal but not kept.
  currentFolder.clear();
  qDebug() << "fillDirectoryCache sending fixed filelist size=" << fileList.size();
  // Bit 1 is tested first, so mode 3 goes out as a fixed list; modes 0 and 4 carry neither list
  // bit.
  const unsigned word = (mode & 2) ? (NewList | FixedList | FolderOpened)
                        : (mode & 1) ? (NewList | SubfolderList | FolderOpened)
                                     : (NewList | FolderOpened);
  emit signalFileListChanged(fileList, pseudofolder, word, QString(), rename_result_t(), QStringList());
}
