/*
 * Lets a test call the cache directly and then inspect what it emitted: spies record the signals,
 * a recorded signal is unpacked into a Delivery, and its list is reduced to names that compare
 * easily.
 */
#pragma once
// A file-name cache driven on the test's own thread, with its deliveries and
// watcher requests recorded and its arrival clock in the test's hands.
#include <QSignalSpy>
#include <QStringList>

#include <memory>

#include "browse/filelist/base/file_ext_tables.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "tests/support/filelist/temp_image_folder.h"
#include "vocab/kmo_prefs.h"

// One recorded signalFileListChanged.
struct Delivery {
  DualFileInfoList list;
  QString folder;
  unsigned flags = 0;
  QString requested;
  rename_result_t rename;
  QStringList selected;
};

// "main+paired" file names of a list's entries, in order.
inline QStringList entryNames(const DualFileInfoList& list) {
  QStringList out;
  for (const DualFileInfo& e : list)
    out << (e.hasPair() ? e.mainFile.fileName() + "+" + e.pairedFile.fileName() : e.mainFile.fileName());
  return out;
}

inline extFileListInfo_t defaultTables() {
  static const KMO_Prefs prefs;
  return buildFileExtData(prefs);
}

// The clock callback holds this object's address and reads now at each call, so a test advances
// time by assigning to now, and the object must stay where it was built.
class CacheUnderTest {
 public:
  explicit CacheUnderTest(int arrivalDelay = 2000, unsigned joinFlags = 1)
      : cache(std::make_unique<KMO_FileNameCache>(defaultTables(), 0.0f, arrivalDelay)),
        deliveries(cache.get(), &KMO_FileNameCache::signalFileListChanged),
        undoDeliveries(cache.get(), &KMO_FileNameCache::signalFileListChangedForUndo),
        watches(cache.get(), &KMO_FileNameCache::askMonitorInstall) {
    cache->joinFlags = joinFlags;
    cache->setClock([this] { return now; });
  }

  KMO_FileNameCache* operator->() const { return cache.get(); }

  int count() const { return deliveries.count(); }
  Delivery delivery(int i) const {
    const QList<QVariant>& a = deliveries.at(i);
    return {a.at(0).value<DualFileInfoList>(), a.at(1).toString(), a.at(2).toUInt(),
            a.at(3).toString(), a.at(4).value<rename_result_t>(), a.at(5).toStringList()};
  }
  // Needs at least one recorded delivery, since an empty record would give index -1; tests assert
  // the count first.
  Delivery last() const { return delivery(count() - 1); }
  QStringList lastNames() const { return entryNames(last().list); }
  void clearRecords() {
    deliveries.clear();
    undoDeliveries.clear();
    watches.clear();
  }

  // Declared before the spies because they are built from this pointer, and members are
  // initialised in order of declaration.
  std::unique_ptr<KMO_FileNameCache> cache;
  QSignalSpy deliveries;
  QSignalSpy undoDeliveries;
  QSignalSpy watches;
  // Starts above zero because the arrival filter does not run while the clock reads 0.
  qint64 now = 1'000'000;
};
