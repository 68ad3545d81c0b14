// Reading a folder into the file list, and the name sorts of listings.
#include <QDebug>
#include <QDir>

#include <algorithm>
#include <vector>

#include "browse/filelist/base/fc_refresh_flags.h"
#include "browse/filelist/base/file_sort_key.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/filelist/base/kmo_natural_sort_item_comparator.h"

namespace {

// A missing folder lists nothing; so does an empty path, which QDir would
// take for the process's working folder.
QFileInfoList listFolder(const QString& folder, const QStringList& masks) {
  if (folder.isEmpty()) return {};
  QDir dir(folder);
  dir.setNameFilters(masks);
  dir.setFilter(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  dir.setSorting(QDir::Unsorted);
  return dir.entryInfoList();
}

void sortByKeys(QFileInfoList& list, QString (*nameKey)(const QFileInfo&)) {
  std::vector<fileSortKey> keys;
  keys.reserve(list.size());
  for (const QFileInfo& f : list) keys.push_back({nameKey(f), f.suffix().toLower(), f});
  std::sort(keys.begin(), keys.end(), [](const fileSortKey& x, const fileSortKey& y) {
    const int c = QString::localeAwareCompare(x.name, y.name);
    if (c != 0) return c < 0;
    return QString::localeAwareCompare(x.suffix, y.suffix) < 0;
  });
  list.clear();
  for (const fileSortKey& k : keys) list << k.info;
}

QString lowerBaseName(const QFileInfo& f) { return f.completeBaseName().toLower(); }

QString folderAndBaseName(const QFileInfo& f) {
  return QStringLiteral("%1/%2").arg(f.canonicalPath().toLower(), f.completeBaseName());
}

}  // namespace

void KMO_FileNameCache::sortFileInfoListByName(QFileInfoList& list) { sortByKeys(list, lowerBaseName); }

void KMO_FileNameCache::sortFileInfoListByFullName(QFileInfoList& list) {
  sortByKeys(list, folderAndBaseName);
}

QStringList KMO_FileNameCache::fillLocalCache(const QFileInfoList& entries, QMap<QString, QFileInfo>& localMap) {
  localMap.clear();
  QStringList names;
  for (const QFileInfo& entry : entries) {
    const QString name = entry.fileName();
    if (name.startsWith(QLatin1Char('.'))) continue;
    localMap.insert(name, entry);
    names << name;
  }
  return names;
}

// Unchanged when nothing asks for a delivery, the folder is the held one and
// the names are exactly the listed paths. Paths are compared by their exact
// spelling, so a file that differs from a listed one only in letter case
// counts as new.
bool KMO_FileNameCache::listingUnchanged(const QString& folder, unsigned flags, const QStringList& names,
                                         const QMap<QString, QFileInfo>& localMap) const {
  if ((flags & (fc_flags::Explicit | fc_flags::FolderOpened)) || forceDelivery) return false;
  if (folder.compare(currentFolder, Qt::CaseInsensitive) != 0) return false;
  int count = 0;
  for (const QString& name : names) {
    if (name.startsWith(QLatin1Char('.'))) continue;
    const auto it = localMap.constFind(name);
    if (it == localMap.constEnd()) continue;
    if (!exactIndex.contains(it->filePath())) return false;
    ++count;
  }
  return count == exactIndex.size();
}

// A listed file is a changed file when its size, modification time or
// identity differs from the last listing of the same folder; a file being
// written over settles first for the arrival delay, as an arriving one does.
QStringList KMO_FileNameCache::followStamps(const QString& folder, qint64 now, const QStringList& names,
                                            const QMap<QString, QFileInfo>& localMap) {
  if (folder.isEmpty() || folder.compare(currentFolder, Qt::CaseInsensitive) != 0) stamps.clear();
  QStringList paths;
  paths.reserve(names.size());
  for (const QString& name : names) {
    const auto it = localMap.constFind(name);
    if (it != localMap.constEnd()) paths << it->filePath();
  }
  bool settling = false;
  const QStringList changed = stamps.follow(paths, arrivalDelay >= 1 ? now : 0, arrivalDelay, settling);
  if (settling) refreshPending = 1;
  return changed;
}

void KMO_FileNameCache::askForWatcher(const QString& folder, unsigned flags) {
  if (!currentFolder.isEmpty() &&
      QFileInfo(currentFolder).absoluteFilePath() == QFileInfo(folder).absoluteFilePath()) {
    if (flags & fc_flags::FolderRenamed) {
      qDebug() << "Asking for monitoring for renamed folder" << folder;
      emit askMonitorInstall(currentFolder);
    } else {
      qDebug() << "Current folder not changed";
    }
    return;
  }
  currentFolder = folder;
  if (folder.isEmpty()) return;  // nothing to watch
  qDebug() << "Asking for monitoring for" << folder;
  emit askMonitorInstall(currentFolder);
}

void KMO_FileNameCache::fillDirectoryCache(const QString& folder, qint64 now, bool silent, unsigned flags,
                                           const DualFileInfo& keep) {
  qDebug() << "FileNameCache: refreshing directory cache for" << folder;
  const QString keepMain = keep.mainFile.filePath();
  const QString keepPaired = keep.pairedFile.filePath();
  if (keepMain.isEmpty()) cacheMode = 0;

  QFileInfoList entries = listFolder(folder, extInfo.allMasks);
  sortFileInfoListByName(entries);
  QMap<QString, QFileInfo> localMap;
  QStringList names = fillLocalCache(entries, localMap);
  FATCleanup(names, localMap, arrivals);
  if (now < 1 || arrivalDelay < 1) {
    arrivals.clear();
  } else if (filterArrivals(names, localMap, now, keepMain, keepPaired) > 0) {
    refreshPending = 1;
  }

  const QStringList changedFiles = followStamps(folder, now, names, localMap);
  const bool unchanged = changedFiles.isEmpty() && listingUnchanged(folder, flags, names, localMap);
  if (unchanged) qDebug() << "Filelist not changed, suppressing refresh signal";
  forceDelivery = false;

  fileList = mergeRAWandJPEG(names, localMap, joinFlags, extInfo, false);
  std::stable_sort(fileList.begin(), fileList.end(), KMONaturalSortItemComparator());
  setAttrData();
  rebuildIndex();
  askForWatcher(folder, flags);

  if (!changedFiles.isEmpty()) {
    qDebug() << "Files changed on disk:" << changedFiles;
    emit filesChanged(changedFiles);
  }
  if (unchanged || silent) {
    qDebug() << "dircache not changed, so no signal";
    return;
  }
  qDebug() << "fillDirectoryCache sending filelist for" << folder << "size=" << fileList.size();
  emit signalFileListChanged(fileList, currentFolder, flags, QString(), rename_result_t(), QStringList());
}
