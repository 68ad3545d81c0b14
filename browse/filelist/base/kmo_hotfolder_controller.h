#pragma once
// The hot-folder controller: lives in the GUI thread beside the main window
// and decides when its worker looks at the watched folder again; forwards
// each batch of new files the worker finds.
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

#include "browse/filelist/base/hotfolder_params.h"
#include "browse/filelist/base/kmo_hotfolder_thread.h"
#include "vocab/dual_file_info.h"
#include "vocab/kmo_joinable_thread.h"

class QFileSystemWatcher;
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
  // Ends the watch and the worker's thread, waiting at most `waitMs` for
  // it; true when the thread has ended. Nothing is watched afterwards.
  bool shutdown(int waitMs);
  bool isActive() const { return active != 0; }
  QThread* workerQThread() const { return workerThread; }
  // The worker, for tests that drive it on their own thread.
  KMO_Hotfolder_thread* workerObject() const { return worker; }
  QFileSystemWatcher* folderWatcher() const { return watcher; }
  QTimeLine* tickerTimeline() const { return ticker; }
  int pendingChanges() const { return changeCount.load(); }

  // Hands the worker its completeness test (on the worker's thread).
  void setCompletenessTest(hotfolder_file_test_t test);
  // The time source of the controller, in ms since the epoch.
  std::function<qint64()> nowMs;

  qint64 lastRefreshMs = 0;
  qint64 minIntervalMs = 0;

 signals:
  void hotfolder_openHotfolderFile(const QList<DualFileInfo>& files, uint extraflags);

 public slots:
  void start(const hotfolder_params_t& p);
  void timerRun();
  void fswturn(const QString& path);
  void fileWaiting();
  void threadInited(const QString& f, quint64 tm);
  void threadFileFound(const DualFileInfoList& fi);

 private:
  KMO_JoinableThread* workerThread;
  KMO_Hotfolder_thread* worker;
  QTimeLine* ticker;
  QFileSystemWatcher* watcher;
  std::atomic<int> changeCount{0};
  int active = 0;
  QString folder;
  extFileListInfo_t extensions;
  int refreshPeriodMs = 0;
};
