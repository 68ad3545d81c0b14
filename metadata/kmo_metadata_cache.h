#pragma once
// The decoded metadata of every file the pipeline has read, one shared item
// per lower-cased path. Bounds the memory of its thumbnails by a budget,
// drops entries of vanished files and volumes and follows renames. All
// calls come from the GUI thread; entries are locked one at a time by the
// map's accessors.
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>

// Qt's "emit" keyword clashes with a name inside oneTBB's headers.
#pragma push_macro("emit")
#undef emit
#include <tbb/concurrent_hash_map.h>
#pragma pop_macro("emit")

#include "metadata/metadata_cache_item.h"
#include "metadata/qstring_hash_compare.h"
#include "vocab/rename_result.h"

struct MetadataCacheEntry {
  qint64 thumbUse = 0;  // thumbnail-use count at the last store or display; 0 none
  qint64 lastUse = 0;   // use count at the last lookup; 0 only stored
  SharedMetadataCacheItem item;
};

class KMO_MetadataCache : public QObject {
  Q_OBJECT

 public:
  typedef tbb::concurrent_hash_map<QString, MetadataCacheEntry, QStringHashCompare> EntryMap;

  KMO_MetadataCache(QSize thumbSize, QSize secondSize, int budgetKB, QObject* parent = nullptr);

  void put(const QString& path, const SharedMetadataCacheItem& item);
  SharedMetadataCacheItem getNoLockNoLower(const QString& key, unsigned int flags);
  SharedMetadataCacheItem getNoLock(const QString& path, unsigned int flags) {
    return getNoLockNoLower(path.toLower(), flags);
  }
  SharedMetadataCacheItem getOrCreateNoLockNoLower(const QString& key, unsigned int flags);
  QStringList cacheKeys() const;
  void removeEntry(const QString& path);

  void clearMissingFiles(const QString& folder, const QSet<QString>& existing);
  void clearForVolume(const QString& volumePath);
  void purgeCacheThumbs();
  void cleanupCache(int percent, bool wait);
  int mdCleanup();
  void rewriteFiles(const QPair<QString, QString>& oldAndNewFolder);
  void rewriteRenameFiles(const rename_result_t& result);

  void setKeptFolder(const QString& folder) {
    keptFolders.clear();
    if (!folder.isEmpty()) keptFolders.insert(folder.toLower());
  }

  // The estimated bytes of one thumbnail pair: both sizes × 4.
  qint64 bytesPerThumbnail() const;
  // The pixels of every thumbnail the entries hold, pixmaps and images not
  // yet adopted; `items`, when given, receives how many entries hold one.
  qint64 thumbnailBytesHeld(int* items);

  QMutex lock;
  EntryMap entries;
  QSize thumbSize;
  QSize secondSize;
  // The limits the preferences set from the GUI thread while a cleanup may
  // read them.
  std::atomic<int> budgetKB;
  std::atomic<int> maxEntries{10000};
  QSet<QString> keptFolders;
  qint64 thumbUseCounter = 0;
  qint64 useCounter = 0;
  int thumbCount = 0;
  int minKeep = 30;

 signals:
  void cleanupFinished();
  void invalidateAll();
  void invalidateList(QStringList paths, unsigned int flags);

 private:
  struct KeyMove {
    QString oldKey;
    QString newKey;
    QString newName;  // the new file name for the "filename" display value; empty: keep
  };
  typedef QList<QPair<QString, qint64>> Candidates;

  // Copies each present old key's entry under its new key, then removes
  // every old key.
  void rekeyEntries(const QList<KeyMove>& moves);
  // Among the candidates from `from` on, the number whose item still holds a
  // thumbnail pixmap; lowers thumbCount to it when that is smaller.
  void recountThumbnails(const Candidates& candidates, int from, const char* where);
  bool holdsThumbnail(const QString& key) const;
};
