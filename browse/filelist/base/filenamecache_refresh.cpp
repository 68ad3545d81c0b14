// Refreshing, renaming and stopping the file-name cache.
#include <QDebug>
#include <QWriteLocker>

#include "browse/filelist/base/fc_refresh_flags.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "folders/base/rewrite_folder_list.h"

using namespace fc_flags;

namespace {

// Sets the arrival delay to 0 while it lives, so that a read lists every
// file at once.
class arrivalDelaySuspended {
 public:
  explicit arrivalDelaySuspended(int& delay) : delay_(delay), saved_(delay) { delay_ = 0; }
  ~arrivalDelaySuspended() { delay_ = saved_; }

 private:
  int& delay_;
  int saved_;
};

}  // namespace

void KMO_FileNameCache::fc_dirChanged() {
  if (cacheMode == 4) {
    qDebug() << "Dir refresh skipped in hotfolder mode";
    return;
  }
  qDebug() << "FileNameCache: directory changed, queued change" << currentFolder;
  refreshPending = 1;
}

void KMO_FileNameCache::refreshDir_internal(unsigned flags) {
  if (refreshPending.exchange(0) == 0) return;
  if (currentFolder.isEmpty()) return;
  if (!listLock.tryLockForWrite(5)) {
    qDebug() << "Dir refresh RW locked, will retry later";
    refreshPending = 1;
    return;
  }
  if (flags & (FolderRenamed | DropLockStates)) attrCache.clear();
  qDebug() << "FileNameCache: directory" << currentFolder << "changed, refreshing folder";
  fillDirectoryCache(currentFolder, clock(), false, flags, DualFileInfo());
  listLock.unlock();
}

void KMO_FileNameCache::fc_refreshDir() {
  // While the program itself writes into the folder the change stays
  // pending until the pause ends.
  if (clock() < noRefreshUntilMs.load()) return;
  refreshDir_internal(Periodic);
}

void KMO_FileNameCache::fc_softRefresh() {
  refreshPending = 1;
  refreshDir_internal(Periodic);
}

void KMO_FileNameCache::fc_forcedClearCache() {
  forceDelivery = true;
  refreshPending = 1;
  refreshDir_internal(Periodic);
}

void KMO_FileNameCache::fc_setExtensions(extFileListInfo_t ext) { extInfo = ext; }

void postFileNameCacheExtensions(KMO_FileNameCache* cache, const extFileListInfo_t& ext) {
  if (!cache) return;
  QMetaObject::invokeMethod(
      cache, [cache, ext] { cache->fc_setExtensions(ext); }, Qt::QueuedConnection);
}

void KMO_FileNameCache::fc_refreshCurrentDir(QString folder, uint extraflags) {
  qDebug() << "fc_refreshCurrentDir for" << folder;
  if (currentFolder.isEmpty()) return;
  if (!folder.isEmpty() && folder.compare(currentFolder, Qt::CaseInsensitive) != 0) return;
  refreshPending = 1;
  arrivalDelaySuspended suspended(arrivalDelay);
  refreshDir_internal(extraflags | Explicit);
}

void KMO_FileNameCache::fc_currentFolderRenamed(QString odir, QString newdir, QString cfolder) {
  if (!currentFolder.isEmpty()) {
    QHash<QString, KMO_FileSizeArrival> moved;
    for (auto it = arrivals.constBegin(); it != arrivals.constEnd(); ++it)
      moved.insert(rewriteFolderList({it.key()}, odir, newdir).first(), it.value());
    arrivals = moved;
  }
  {
    QWriteLocker lock(&listLock);
    currentFolder = cfolder;
  }
  refreshPending = 1;
  arrivalDelaySuspended suspended(arrivalDelay);
  refreshDir_internal(FolderRenamed);
}

// The stored lock states follow the renamed files, so they are not read
// again. They are kept by exact path and the rename map by lower-cased path:
// a key that names two stored files (letter case apart) is dropped rather
// than guessed, and read afresh.
void KMO_FileNameCache::followRenamedLockStates(const rename_result_t& rename) {
  if (rename.renameMap.isEmpty()) return;
  QHash<QString, int> perKey;
  for (auto it = attrCache.constBegin(); it != attrCache.constEnd(); ++it) ++perKey[it.key().toLower()];
  QMap<QString, file_attr_t> updated = attrCache;
  bool changed = false;
  for (auto it = attrCache.constBegin(); it != attrCache.constEnd(); ++it) {
    const QString oldKey = it.key().toLower();
    const auto target = rename.renameMap.constFind(oldKey);
    if (target == rename.renameMap.constEnd() || target.value().toLower() == oldKey) continue;
    updated.remove(it.key());
    if (perKey.value(oldKey) == 1) updated.insert(target.value(), it.value());
    changed = true;
  }
  if (changed) attrCache = updated;
}

// With no folder to read (a fixed or subfolder list, or nothing held), the
// held entries follow the rename in place; no folder is listed.
void KMO_FileNameCache::followRenamesInHeldList(const rename_result_t& rename) {
  for (DualFileInfo& entry : fileList) {
    const QString main = rename.renameMap.value(entry.mainFile.filePath().toLower());
    if (!main.isEmpty()) entry.mainFile.setFile(main);
    if (!entry.hasPair()) continue;
    const QString paired = rename.renameMap.value(entry.pairedFile.filePath().toLower());
    if (!paired.isEmpty()) entry.pairedFile.setFile(paired);
  }
  setAttrData();
  rebuildIndex();
}

void KMO_FileNameCache::fc_refreshRenamed(uint flags, QString newfile, rename_result_t rename,
                                          QStringList selected) {
  QWriteLocker lock(&listLock);
  followRenamedLockStates(rename);
  QString folder = currentFolder;
  if (!newfile.isEmpty() && QFileInfo::exists(newfile)) folder = QFileInfo(newfile).path();
  if (folder.isEmpty()) {
    followRenamesInHeldList(rename);
  } else {
    refreshPending = 1;
    arrivalDelaySuspended suspended(arrivalDelay);
    fillDirectoryCache(folder, 0, true, 0, DualFileInfo());
  }
  emit signalFileListChanged(fileList, currentFolder, flags | RenameDelivery | (newfile.isEmpty() ? 0u : Target),
                             newfile, rename, selected);
}

void KMO_FileNameCache::fc_stopCache() {
  QWriteLocker lock(&listLock);
  refreshPending = 0;
  forceDelivery = false;
  clearList();
  currentFolder.clear();
  qDebug() << "fc_stopCache: signaling FileListChanged with emtpy list";
  emit signalFileListChanged(DualFileInfoList(), QString(), 0, QString(), rename_result_t(), QStringList());
}
