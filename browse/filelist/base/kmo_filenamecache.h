#pragma once
// The file-name cache: owns the file list of the current folder (or of a
// fixed, subfolder or hot-folder list) on a thread of its own. It reads the
// folder, pairs RAW files with their JPEG or HEIF files, holds back files
// that are still being written, keeps an index of every listed path, and
// hands each new list to its owner with a flag word.
//
// The owner reaches it only by queued signals and invocations (new
// extension tables through postFileNameCacheExtensions, the requests of
// KMO_FileNameCachePort), by fastLookup (a 1 ms read-lock attempt), by
// setDirRefresh on the owner's thread, and by the atomic fields joinFlags,
// cacheMode and noRefreshUntilMs.
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

#include "browse/filelist/base/kmo_file_name_cache_port.h"
#include "browse/filelist/base/kmo_filesizearrival.h"
#include "browse/filelist/base/listed_file_stamps.h"
#include "vocab/dual_file_info.h"
#include "vocab/ext_file_list_info.h"
#include "vocab/file_attr.h"
#include "vocab/rename_result.h"

class QThread;
class QTimeLine;

class KMO_FileNameCache : public QObject, public KMO_FileNameCachePort {
  Q_OBJECT

 public:
  KMO_FileNameCache(const extFileListInfo_t& ext, float refreshPeriod, int arrivalDelay);
  ~KMO_FileNameCache() override;

  // Sets the poll rate of the refresh timeline; a period of 0.05 s or less
  // stops it. Called on the owner's thread, where the timeline lives.
  void setDirRefresh(float period);

  // Whether `file` is in the held list, without waiting: the flag word of
  // the answer, or 0 (not listed, lock busy, or flags hold 0x40000).
  KMO_FC_REFRESHFLAGS fastLookup(const QString& file, int dir, unsigned flags) override;

  // The port's requests are queued to the cache's thread, also when made on
  // that thread: the caller always finishes before the request runs the
  // matching fc_ slot below.
  void filecache_openKnownFile(const QString& file, int dir, unsigned extraflags) override;
  void filecache_openFolder(const QString& dir, int opts) override;
  void filecache_queryFolder(const QString& dir) override;
  void filecache_queryFolderForUndo(const QString& dir) override;
  void filecache_refreshCurrentDir(const QString& folder, unsigned flags) override;

  // Bit 0 joins RAW with JPEG files, bit 1 RAW with HEIF files. Written by
  // the owner.
  std::atomic<unsigned> joinFlags{0};
  // The browsing mode of the held list (0 folder, 1 subfolders, 2 fixed
  // list, 4 hot folder). Written by the cache and by the owner.
  std::atomic<int> cacheMode{0};
  // Epoch milliseconds before which the automatic refresh stays off, while
  // the program itself writes into the folder. Written by the owner.
  std::atomic<qint64> noRefreshUntilMs{0};

  // The time source of the arrival filter, in ms since the epoch. Set before
  // the cache is moved to its thread.
  void setClock(std::function<qint64()> clock);

  // Shared with the hot-folder worker.
  static QStringList fillLocalCache(const QFileInfoList& entries, QMap<QString, QFileInfo>& localMap);
  static void sortFileInfoListByName(QFileInfoList& list);
  static void sortFileInfoListByFullName(QFileInfoList& list);
  static DualFileInfoList mergeRAWandJPEG(const QStringList& names, const QMap<QString, QFileInfo>& localMap,
                                          unsigned joinFlags, const extFileListInfo_t& ext, bool fullPaths);
  static void FATCleanup(const QStringList& names, const QMap<QString, QFileInfo>& localMap,
                         QHash<QString, KMO_FileSizeArrival>& arrivals);
  // index: lower-cased main and paired paths -> row; exact (when given): the
  // same by exact spelling. A later row wins a shared key.
  static void buildOneIndex(const DualFileInfoList& list, QHash<QString, int>& index,
                            QHash<QString, int>* exact = nullptr);

  // Inspection of the cache thread's state, for its own thread (and tests
  // that drive the cache without one).
  QString heldFolder() const { return currentFolder; }
  DualFileInfoList heldList() const { return fileList; }
  bool refreshIsPending() const { return refreshPending.load() != 0; }
  const QHash<QString, KMO_FileSizeArrival>& arrivalRecords() const { return arrivals; }
  const QMap<QString, file_attr_t>& lockStateCache() const { return attrCache; }
  QTimeLine* timeline() const { return refreshTimeline.get(); }

 signals:
  void signalFileListChanged(DualFileInfoList list, QString folder, KMO_FC_REFRESHFLAGS flags,
                             QString requestedfile, rename_result_t rename, QStringList selected);
  void signalFileListChangedForUndo(DualFileInfoList list, QString folder);
  void askMonitorInstall(QString folder);
  // Listed files that another program changed since the last listing of
  // the folder (another size, modification time or file under the name) or
  // that left it; sent before the list that follows them.
  void filesChanged(QStringList paths);
  // A listing that holds no file to show.
  void noRawFiles(QString folder, int mode);

 public slots:
  void fc_setFixedFileList(QFileInfoList list, QString pseudofolder, uint mode, uint flags);
  void fc_currentFolderRenamed(QString odir, QString newdir, QString cfolder);
  void fc_dirChanged();
  void fc_openKnownFile(QString file, int dir, uint extraflags);
  void fc_openHotfolderFile(DualFileInfoList files, uint extraflags);
  void fc_openFolder(QString dir, int opts);
  void fc_queryFolder(QString dir);
  void fc_queryFolderForUndo(QString dir);
  void fc_forcedClearCache();
  // Replaces the extension tables of the following listings; runs on the
  // cache's thread, where the listings read them.
  void fc_setExtensions(extFileListInfo_t ext);
  void fc_softRefresh();
  void fc_stopCache();
  void fc_refreshCurrentDir(QString folder, uint extraflags);
  void fc_refreshRenamed(uint flags, QString newfile, rename_result_t rename, QStringList selected);

 private slots:
  void fc_refreshDir();

 private:
  // Caller holds listLock for writing.
  void fillDirectoryCache(const QString& folder, qint64 now, bool silent, unsigned flags,
                          const DualFileInfo& keep);
  void internalOpenDir(const QString& dir, bool silent, unsigned flags);
  void refreshDir_internal(unsigned flags);
  void setAttrData();

  // Removes the names of files still arriving; returns how many it removed.
  int filterArrivals(QStringList& names, const QMap<QString, QFileInfo>& localMap, qint64 now,
                     const QString& keepMain, const QString& keepPaired);
  bool listingUnchanged(const QString& folder, unsigned flags, const QStringList& names,
                        const QMap<QString, QFileInfo>& localMap) const;
  // The listed files changed on disk since the last listing of `folder`.
  QStringList followStamps(const QString& folder, qint64 now, const QStringList& names,
                           const QMap<QString, QFileInfo>& localMap);
  void askForWatcher(const QString& folder, unsigned flags);
  void rebuildIndex();
  void clearList();
  // The row of a path: its exact spelling first, then its lower-cased key.
  int findRow(const QString& path) const;
  DualFileInfoList oneEntryList(int row) const;
  void followRenamedLockStates(const rename_result_t& rename);
  void followRenamesInHeldList(const rename_result_t& rename);

  QString currentFolder;
  QHash<QString, int> pathIndex;   // lower-cased path -> row
  QHash<QString, int> exactIndex;  // exact path -> row
  QHash<QString, KMO_FileSizeArrival> arrivals;  // by exact path
  KMO_ListedFileStamps stamps;  // the listed files of currentFolder on disk
  DualFileInfoList fileList;
  // Lives on the owner's thread; deleted there.
  std::unique_ptr<QTimeLine, void (*)(QTimeLine*)> refreshTimeline;
  std::atomic<int> refreshPending{0};
  extFileListInfo_t extInfo;
  QReadWriteLock listLock;
  bool forceDelivery = false;
  int arrivalDelay = 0;
  QMap<QString, file_attr_t> attrCache;  // by exact main-file path
  std::function<qint64()> clock;
};

// Hands new extension tables to the cache by a queued call into its thread,
// so a listing running there never sees them half written.
void postFileNameCacheExtensions(KMO_FileNameCache* cache, const extFileListInfo_t& ext);

// Moves the cache to a new thread of its own and starts it; the cache and
// the thread are deleted when the thread finishes.
QThread* startFileNameCacheThread(KMO_FileNameCache* cache);
