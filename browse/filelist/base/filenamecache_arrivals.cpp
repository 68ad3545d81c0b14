// Holding back files that are still arriving: a new file is listed once its
// size and modification time have stayed unchanged for the arrival delay.
#include <QDebug>

#include <QSet>

#include "browse/filelist/base/kmo_filenamecache.h"

// Drops the records of files no longer listed, so a file that vanishes and comes back starts its
// wait anew.
void KMO_FileNameCache::FATCleanup(const QStringList& names, const QMap<QString, QFileInfo>& localMap,
                                   QHash<QString, KMO_FileSizeArrival>& arrivals) {
  QSet<QString> present;
  for (const QString& name : names) {
    const auto it = localMap.constFind(name);
    if (it != localMap.constEnd()) present.insert(it->filePath());
  }
  for (auto it = arrivals.begin(); it != arrivals.end();) {
    if (present.contains(it.key()))
      ++it;
    else
      it = arrivals.erase(it);
  }
}

namespace {

// These counts serve the log line only.
struct arrivalCounts {
  int known = 0, newArrived = 0, sizeChanged = 0, lastmodChanged = 0, passed = 0, delayed = 0;
};

}  // namespace

// Files are keyed by their exact path: on a case-sensitive file system two
// names that differ only in letter case are two files arriving.
int KMO_FileNameCache::filterArrivals(QStringList& names, const QMap<QString, QFileInfo>& localMap, qint64 now,
                                      const QString& keepMain, const QString& keepPaired) {
  const int before = names.size();
  arrivalCounts n;
  // Runs backwards because removeAt shifts the later names, which have been handled already.
  for (int i = names.size() - 1; i >= 0; --i) {
    const auto entry = localMap.constFind(names[i]);
    if (entry == localMap.constEnd()) {
      qDebug() << "file Lost in transit???:" << names[i];
      continue;
    }
    const QString path = entry->filePath();
    // A file already in the list is not held back again, even while it grows.
    if (exactIndex.contains(path)) {
      ++n.known;
      continue;
    }
    // The files the caller asks to keep pass at once and get no arrival record.
    if ((!keepMain.isEmpty() && path == keepMain) || (!keepPaired.isEmpty() && path == keepPaired)) continue;
    // A new QFileInfo is made so that size and time are read now, not taken from values the
    // listing's entry may have cached.
    const QFileInfo current(path);
    const qint64 size = current.size();
    const QDateTime modified = current.lastModified();
    const auto record = arrivals.find(path);
    if (record == arrivals.end()) {
      qDebug() << "New file arrived" << path.toLower() << size << modified;
      arrivals.insert(path, KMO_FileSizeArrival{now, size, modified});
      names.removeAt(i);
      ++n.newArrived;
    } else if (record->size < size) {
      *record = KMO_FileSizeArrival{now, size, modified};
      // Growth has restarted the wait from now, as a newer modification time does below.
      names.removeAt(i);
      ++n.sizeChanged;
    } else if (record->lastModified < modified) {
      *record = KMO_FileSizeArrival{now, size, modified};
      names.removeAt(i);
      ++n.lastmodChanged;
    } else if (record->seenAt + arrivalDelay < now) {
      // With seenAt 1000 and a delay of 500, the file is held at 1500 and passes at 1501. Its
      // record goes, so exactIndex must hold the path by the next call or the wait begins again.
      arrivals.erase(record);
      ++n.passed;
    } else {
      names.removeAt(i);
      ++n.delayed;
    }
  }
  qDebug() << "New file filtering, before=" << before << "after=" << names.size() << "known=" << n.known
           << "new arrived=" << n.newArrived << "size changed=" << n.sizeChanged
           << "lastmod changed=" << n.lastmodChanged << "passed=" << n.passed << "delayed=" << n.delayed;
  // The number of names held back; above zero, fillDirectoryCache sets refreshPending.
  return before - names.size();
}
