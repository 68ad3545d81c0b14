#pragma once
// The hot-folder worker: lives on a thread of its own, lists the watched
// folder, recognises new image files, waits until each has stopped
// changing, optionally tests that it can be read, and reports each batch.
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

#include "browse/filelist/base/hotfolder_params.h"
#include "browse/filelist/base/kmo_filesizearrival.h"
#include "vocab/dual_file_info.h"
#include "vocab/ext_file_list_info.h"

// Whether a file that stopped changing can be read completely.
using hotfolder_file_test_t = std::function<bool(const QFileInfo&)>;

class KMO_Hotfolder_thread : public QObject {
  Q_OBJECT

 public:
  explicit KMO_Hotfolder_thread(QObject* parent = nullptr);

  // The watched folder; empty while nothing is watched.
  QString folder;
  extFileListInfo_t extensions;
  int refreshPeriodMs = 0;
  int flags = 0;
  // Every entry present when the watch started or accepted since.
  DualFileInfoList knownFiles;
  // Main and paired paths of knownFiles -> row.
  QHash<QString, int> knownIndex;
  // New files still settling, by path.
  QHash<QString, KMO_FileSizeArrival> arrivals;
  // Settled files whose entry was refused, by path, with the
  // size and time they had then: they are looked at again only when they
  // change or when another file settles beside them.
  QHash<QString, KMO_FileSizeArrival> refused;
  // The completeness test of HF_CHECK_FILES; without one every file passes.
  hotfolder_file_test_t completenessTest;
  // The time source, in ms since the epoch.
  std::function<qint64()> nowMs;

 signals:
  // The first listing is done (`f` empty: nothing is watched).
  void folderInited(const QString& f, quint64 tm);
  void newFileFound(const DualFileInfoList& files);
  void noRefresh();
  void fileWaiting();

 public slots:
  void init(const hotfolder_params_t& p, quint64 tm);
  void stop();
  void tryRefresh();

 private:
  void rebuildKnownIndex();
  // Whether an entry meets the waiting and completeness options.
  bool acceptable(const DualFileInfo& entry);
};
