#pragma once
// The receiver of the file-name cache's deliveries (the main window's
// getFileList and getFileListForUndo): installs the delivered list in the
// thumbnail model with the caption, message, metadata and filter
// bookkeeping around it, positions the filmstrip, asks for metadata and
// decides which file, if any, opens next. GUI thread only.
#include <QString>
#include <QStringList>

#include "thumbnails/base/filter_settings.h"
#include "vocab/dual_file_info.h"
#include "vocab/pref_key_t.h"
#include "vocab/rename_result.h"

class KMO_FileListMetadataPort;
class KMO_FileListModelPort;
class KMO_FileListRoadPort;
class KMO_FileListWindowPort;
class KMO_FileNameCachePort;
class KMO_LogPort;
class KMO_OpeningModelPort;
class KMO_OpeningWindowPort;
class KMO_ProcessingLock;
class KMO_SettingsPort;
class KMO_TryOpenPort;
struct KMO_FileListState;
struct KMO_OpeningState;
struct kmo_browsing_t;

class KMO_FileListReceiver {
 public:
  struct Ports {
    KMO_OpeningModelPort& model;
    KMO_FileListModelPort& list;
    KMO_FileListMetadataPort& metadata;
    KMO_OpeningWindowPort& window;
    KMO_FileListWindowPort& panels;
    KMO_FileNameCachePort& fileCache;
    KMO_TryOpenPort& handOver;
    KMO_FileListRoadPort& noFile;
    KMO_SettingsPort& settings;
    KMO_LogPort& log;
  };

  KMO_FileListReceiver(KMO_OpeningState& opening, kmo_browsing_t& browsing, KMO_FileListState& list,
                       KMO_ProcessingLock& lock, const Ports& ports);

  void getFileList(const DualFileInfoList& list, const QString& folder, unsigned flags,
                   const QString& requestedFile, const rename_result_t& rename, const QStringList& selected);
  // The undo variant of a folder delivery: shows the list, frees the lock
  // and performs the pending undo.
  void getFileListForUndo(const DualFileInfoList& list, const QString& folder);
  // Listed files another program changed on disk (or removed): the metadata
  // and thumbnails of those still there are read again, and the shown file
  // is read again when it is one of them. The image caches have forgotten
  // them already.
  void filesChangedOnDisk(const QStringList& paths);

 private:
  // One delivery and what its first half found out for the second.
  struct Delivery {
    Delivery(const DualFileInfoList& l, unsigned f, const QString& r) : list(l), flags(f), requestedFile(r) {}

    const DualFileInfoList& list;
    unsigned flags;
    const QString& requestedFile;
    QString bf;  // bookkeeping folder: empty for subfolder and fixed lists
    int noFilesMode = 0;
    unsigned changed = 0;  // setDataList's answer
    filterSettings filter;
    bool resetFilter = false;
    DualFileInfoList needSortMetadata;
    DualFileInfoList needFilterMetadata;
    QStringList undoFiles;

    bool hasRequestedFile() const;
  };

  // First half: early exits, caption and message, bookkeeping, the model.
  // Whether the delivery reads the shown list again as a whole, so that
  // the files still listed keep their check marks.
  bool rereadsShownList(unsigned flags) const;
  void noteListedFolder(const QString& folder, unsigned flags);
  bool takeFastPath(const Delivery& d);
  bool dropDuringBatch(const Delivery& d);
  void showCaption(const QString& folder, const QString& bf);
  void showEmptyMessage(const Delivery& d);
  void replaceMetadataFolders(const Delivery& d);
  void resetFilterOnChange(Delivery& d);
  void installList(Delivery& d, const rename_result_t& rename, const QStringList& selected,
                   const QStringList& checkedBefore);

  // Second half: what to show once the model has the list.
  void afterUnchangedList(Delivery& d);
  void afterUnchangedUndoList();
  void afterChangedList(Delivery& d);
  void showFilteredOutMessage(const Delivery& d);
  void positionAfterChange(Delivery& d);
  void keepActivationOrClear();
  void positionAfterFullReplace(const Delivery& d);
  void requestMetadataAfterChange(const Delivery& d);
  void applyFilterReset(const Delivery& d);
  void openAfterChange(const Delivery& d);
  void openFirstFile(const char* logText);

  // The lazy-reading rule: whether metadata is requested now.
  bool metadataWanted(const Delivery& d, unsigned sortMask) const;
  int setting(const pref_key_t& key, int fallback) const;
  void log(const QString& line);

  KMO_OpeningState& opening_;
  kmo_browsing_t& browsing_;
  KMO_FileListState& state_;
  KMO_ProcessingLock& lock_;
  Ports ports_;
};
