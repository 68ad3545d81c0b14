#pragma once
// The hot-folder controller: lives in the GUI thread beside the main window
// and decides when its worker looks at the watched folder again; forwards
// each batch of new files the worker finds.
#include <QObject>
#include <QString>

#include <atomic>

#include "browse/filelist/base/dual_file_info.h"

class KMO_Hotfolder_thread;
class QFileSystemWatcher;
class QThread;
class QTimeLine;

class KMO_Hotfolder_controller : public QObject {
  Q_OBJECT

 public:
  // Starts the worker's thread; nothing is watched until asked.
  explicit KMO_Hotfolder_controller(QObject* parent = nullptr);
  // Ends the worker's thread and waits for it.
  ~KMO_Hotfolder_controller() override;

  // Ends the watch: no more ticks, no watched paths.
  void stop();
  bool isActive() const { return active != 0; }
  QThread* workerQThread() const { return workerThread; }

  qint64 lastRefreshMs = 0;
  qint64 minIntervalMs = 0;

 signals:
  void hotfolder_openHotfolderFile(const QList<DualFileInfo>& files, uint extraflags);

 public slots:
  void fswturn(const QString& path);
  void fileWaiting();
  void threadFileFound(const DualFileInfoList& fi);

 private:
  QThread* workerThread;
  KMO_Hotfolder_thread* worker;
  QTimeLine* ticker;
  QFileSystemWatcher* watcher;
  std::atomic<int> changeCount{0};
  int active = 0;
};
