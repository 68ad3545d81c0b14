/*
 * Turns repeated listings of one folder into batches of new, settled files. init records what is
 * already there as known; each tryRefresh then moves an unknown file through arrivals until its
 * size and time have held long enough, merges the ready ones into entries and puts them to
 * acceptable(). Accepted entries join knownFiles and are reported once, while the files of refused
 * ones wait in refused. All of this state is used without locks, so the slots must run on the
 * worker's thread.
 */
#include "browse/filelist/base/kmo_hotfolder_thread.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>

#include "browse/filelist/base/hotfolder_rules.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/filelist/base/kmo_natural_sort_item_comparator.h"

namespace {

// The folder's image files (by the extension tables' masks), files only,
// hidden and system files included; the names sorted, dot-files dropped.
QStringList listFolder(const QString& folder, const extFileListInfo_t& ext, QMap<QString, QFileInfo>& localMap) {
  QDir dir(folder);
  dir.setNameFilters(ext.fullList());
  dir.setFilter(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  // Sorting is left to sortFileInfoListByName below, so QDir need not do it as well.
  dir.setSorting(QDir::Unsorted);
  QFileInfoList entries = dir.entryInfoList();
  KMO_FileNameCache::sortFileInfoListByName(entries);
  return KMO_FileNameCache::fillLocalCache(entries, localMap);
}

// The file as it is now: size and time are read afresh.
KMO_FileSizeArrival readNow(const QString& path, qint64 now) {
  QFileInfo info(path);
  info.setCaching(false);
  return KMO_FileSizeArrival{now, info.size(), info.lastModified()};
}

bool present(const QFileInfo& file) { return !file.filePath().isEmpty(); }

}  // namespace

KMO_Hotfolder_thread::KMO_Hotfolder_thread(QObject* parent)
    : QObject(parent), nowMs([] { return QDateTime::currentMSecsSinceEpoch(); }) {}

void KMO_Hotfolder_thread::init(const hotfolder_params_t& p, quint64 tm) {
  if (p.folder.isEmpty()) {
    stop();
    // An empty folder name is the reply that makes the controller stop its ticker and watcher.
    emit folderInited(QString(), 0);
    return;
  }
  folder = p.folder;
  extensions = p.extensions;
  refreshPeriodMs = p.refreshPeriodMs;
  flags = p.flags;
  const QFileInfo dir(folder);
  if (!dir.isDir() || !dir.isReadable()) {
    emit folderInited(QString(), 0);
    return;
  }
  QMap<QString, QFileInfo> localMap;
  const QStringList names = listFolder(folder, extensions, localMap);
  // Entries of the first listing go straight into knownFiles without newFileFound, so only later
  // arrivals are reported.
  knownFiles = KMO_FileNameCache::mergeRAWandJPEG(names, localMap, flags & HF_PAIR_RAW_JPEG, extensions, false);
  rebuildKnownIndex();
  emit folderInited(folder, tm);
}

void KMO_Hotfolder_thread::stop() {
  folder.clear();
  knownFiles.clear();
  knownIndex.clear();
}

void KMO_Hotfolder_thread::rebuildKnownIndex() {
  // Paths are compared by their exact spelling, as the file-name cache does:
  // on a case-sensitive file system two names that differ only in letter
  // case are two files.
  QHash<QString, int> lower;
  knownIndex.clear();
  KMO_FileNameCache::buildOneIndex(knownFiles, lower, &knownIndex);
}

void KMO_Hotfolder_thread::tryRefresh() {
  if (folder.isEmpty()) {
    emit noRefresh();
    return;
  }
  const qint64 now = nowMs();
  const qint64 settle = hotfolderSettleMs(refreshPeriodMs);
  QMap<QString, QFileInfo> localMap;
  const QStringList names = listFolder(folder, extensions, localMap);
  KMO_FileNameCache::FATCleanup(names, localMap, arrivals);
  KMO_FileNameCache::FATCleanup(names, localMap, refused);

  int waiting = 0;
  QStringList ready;
  QStringList stillRefused;
  for (const QString& name : names) {
    const QString path = localMap.value(name).filePath();
    // The index holds main and paired paths alike, so the second file of an accepted pair is not
    // taken for a new one.
    if (knownIndex.contains(path)) continue;
    const KMO_FileSizeArrival seen = readNow(path, now);
    const auto no = refused.find(path);
    if (no != refused.end()) {
      if (no->size == seen.size && no->lastModified == seen.lastModified) {
        stillRefused << name;
        continue;
      }
      // A refused file that has changed starts over: it has no arrival record now, so it must
      // settle again before it is offered.
      refused.erase(no);
    }
    // The settle time counts from the last growth or newer date, and must be exceeded. With a
    // settle time of 500, a file recorded at 10000 still waits at 10500 and is ready at 10501.
    const auto record = arrivals.find(path);
    if (record == arrivals.end()) {
      arrivals.insert(path, seen);
      ++waiting;
    } else if (record->size < seen.size || record->lastModified < seen.lastModified) {
      *record = seen;
      ++waiting;
    } else if (record->seenAt + settle < now) {
      arrivals.erase(record);
      ready << name;
    } else {
      ++waiting;
    }
  }
  // Sent even when other files are ready in this scan, because the waiting ones still need
  // another.
  if (waiting > 0) emit fileWaiting();
  if (ready.isEmpty()) return;
  // Files refused before are offered again beside the newly settled ones:
  // a RAW file may have been waiting for the JPEG file that just settled.
  for (const QString& name : stillRefused) {
    // Its refusal is dropped before the new attempt; if the entry fails again, the loop over the
    // batch records it anew.
    refused.remove(localMap.value(name).filePath());
    ready << name;
  }
  // The refused names were appended at the end, so the listing's order is restored before the
  // merge sees them.
  QHash<QString, int> place;
  for (int i = 0; i < names.size(); ++i) place.insert(names[i], i);
  std::sort(ready.begin(), ready.end(),
            [&place](const QString& a, const QString& b) { return place.value(a) < place.value(b); });

  DualFileInfoList batch =
      KMO_FileNameCache::mergeRAWandJPEG(ready, localMap, flags & HF_PAIR_RAW_JPEG, extensions, false);
  if (flags & HF_ORDER_BY_TIME) {
    // A stable sort keeps entries with equal modification times in the order the merge gave them.
    std::stable_sort(batch.begin(), batch.end(), [](const DualFileInfo& a, const DualFileInfo& b) {
      return a.mainFile.lastModified() < b.mainFile.lastModified();
    });
  } else {
    std::stable_sort(batch.begin(), batch.end(), KMONaturalSortItemComparator());
  }

  DualFileInfoList accepted;
  for (const DualFileInfo& entry : batch) {
    if (acceptable(entry)) {
      accepted << entry;
      continue;
    }
    // Both files of a refused pair are recorded, each with its present size and time, so a change
    // to either brings that file back into arrivals.
    for (const QFileInfo& file : {QFileInfo(entry.mainFile), entry.pairedFile})
      if (present(file)) refused.insert(file.filePath(), readNow(file.filePath(), now));
  }
  if (accepted.isEmpty()) return;
  knownFiles << accepted;
  // The index is rebuilt before the batch is announced, so the next scan already skips these
  // paths.
  rebuildKnownIndex();
  emit newFileFound(accepted);
}

// Counts the conditions the flags set and those met; the entry passes when the counts agree, so
// with no flags 0 equals 0 and it is accepted. With HF_WAIT_FOR_PAIR and HF_CHECK_FILES a full
// pair has three conditions, and one unreadable file leaves 2 of 3. HF_WAIT_FOR_RAW is looked at
// only when HF_WAIT_FOR_PAIR is not set.
bool KMO_Hotfolder_thread::acceptable(const DualFileInfo& entry) {
  const QFileInfo& main = entry.mainFile;
  int conditions = 0, met = 0;
  if (flags & HF_WAIT_FOR_PAIR) {
    conditions = 1;
    met = present(main) && present(entry.pairedFile) ? 1 : 0;
  } else if (flags & HF_WAIT_FOR_RAW) {
    conditions = 1;
    met = main.filePath().toLower().endsWith(QLatin1String(".jpg")) ? 0 : 1;
  }
  if (flags & HF_CHECK_FILES) {
    for (const QFileInfo& file : {main, entry.pairedFile}) {
      if (!present(file)) continue;
      ++conditions;
      if (!completenessTest || completenessTest(file)) ++met;
    }
  }
  return met == conditions;
}
