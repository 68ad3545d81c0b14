/*
 * Keeps the folder watch going from the object's own thread while the listing runs on the
 * worker's. start() queues the worker's init, whose reply reaches threadInited and turns on the
 * ticker and the folder watcher. Directory changes and files still settling raise one counter, and
 * each tick passes it to hotfolderScanDue to decide whether another tryRefresh is queued. Batches
 * found come back through threadFileFound and are re-emitted.
 */
#include "browse/filelist/base/kmo_hotfolder_controller.h"

#include <QDateTime>
#include <QDebug>
#include <QFileSystemWatcher>
#include <QMetaObject>
#include <QThread>
#include <QTimeLine>

#include "browse/filelist/base/hotfolder_rules.h"

KMO_Hotfolder_controller::KMO_Hotfolder_controller(QObject* parent)
    : QObject(parent),
      nowMs([] { return QDateTime::currentMSecsSinceEpoch(); }),
      workerThread(new KMO_JoinableThread),
      worker(new KMO_Hotfolder_thread) {
  // Queued signals copy their arguments into an event, which Qt can do only for types its
  // meta-type system knows.
  registerFileListMetaTypes();
  qRegisterMetaType<hotfolder_params_t>("hotfolder_params_t");
  worker->moveToThread(workerThread);
  workerThread->start(QThread::InheritPriority);
  ticker = new QTimeLine(1000, this);
  ticker->setEasingCurve(QEasingCurve::Linear);
  ticker->setFrameRange(0, 20);
  // Zero loops means the timeline repeats until stopped. Twenty frames in 1000 ms give a tick
  // about every 50 ms.
  ticker->setLoopCount(0);
  watcher = new QFileSystemWatcher(this);
  connect(worker, &KMO_Hotfolder_thread::folderInited, this, &KMO_Hotfolder_controller::threadInited,
          Qt::QueuedConnection);
  connect(watcher, &QFileSystemWatcher::directoryChanged, this, &KMO_Hotfolder_controller::fswturn);
  connect(ticker, &QTimeLine::frameChanged, this, &KMO_Hotfolder_controller::timerRun);
  connect(worker, &KMO_Hotfolder_thread::fileWaiting, this, &KMO_Hotfolder_controller::fileWaiting,
          Qt::QueuedConnection);
  connect(worker, &KMO_Hotfolder_thread::newFileFound, this, &KMO_Hotfolder_controller::threadFileFound,
          Qt::QueuedConnection);
}

KMO_Hotfolder_controller::~KMO_Hotfolder_controller() {
  shutdown(-1);
  // The worker may be deleted from here only because shutdown(-1) has waited without limit for its
  // thread to end.
  delete worker;
  delete workerThread;
}

bool KMO_Hotfolder_controller::shutdown(int waitMs) {
  stop();
  workerThread->quit();
  // Once its thread has ended the worker is touched by nobody else.
  return workerThread->join(waitMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(waitMs));
}

void KMO_Hotfolder_controller::setCompletenessTest(hotfolder_file_test_t test) {
  // The assignment runs in the worker's event loop, so it cannot overlap a scan that is calling
  // the old test.
  KMO_Hotfolder_thread* w = worker;
  QMetaObject::invokeMethod(
      worker, [w, test = std::move(test)] { w->completenessTest = test; }, Qt::QueuedConnection);
}

void KMO_Hotfolder_controller::start(const hotfolder_params_t& p) {
  folder = p.folder;
  extensions = p.extensions;
  refreshPeriodMs = p.refreshPeriodMs;
  KMO_Hotfolder_thread* w = worker;
  const quint64 startMs = quint64(nowMs());
  QMetaObject::invokeMethod(worker, [w, p, startMs] { w->init(p, startMs); }, Qt::QueuedConnection);
}

void KMO_Hotfolder_controller::threadInited(const QString& f, quint64 tm) {
  if (f.isEmpty()) {
    stop();
    return;
  }
  // The start time travelled to the worker and back, so the difference covers queueing and the
  // first listing: sent at 1000 and answered at 1250 gives 250.
  minIntervalMs = hotfolderMinIntervalMs(quint64(nowMs()) - tm, refreshPeriodMs);
  ticker->start();
  watcher->addPath(f);
  active = 1;
  // The files listed so far are known; files that arrive from now on open.
  qDebug() << "Hotfolder watching" << f << "with" << minIntervalMs << "ms between scans";
}

void KMO_Hotfolder_controller::timerRun() {
  if (active == 0) return;
  const qint64 now = nowMs();
  if (!hotfolderScanDue(quint64(now - lastRefreshMs), minIntervalMs, changeCount.load(), refreshPeriodMs)) return;
  QMetaObject::invokeMethod(worker, &KMO_Hotfolder_thread::tryRefresh, Qt::QueuedConnection);
  // Signals of the scan just queued are delivered only after this slot returns, so a fileWaiting
  // it causes survives this reset.
  changeCount = 0;
  lastRefreshMs = now;
}

void KMO_Hotfolder_controller::stop() {
  active = 0;
  ticker->stop();
  const QStringList watched = watcher->directories() + watcher->files();
  // QFileSystemWatcher warns when asked to remove an empty list, hence the test.
  if (!watched.isEmpty()) watcher->removePaths(watched);
}

void KMO_Hotfolder_controller::fswturn(const QString&) { ++changeCount; }

// A file that has stopped changing causes no further directory event, so this count is what asks
// for the later scan that finds it settled.
void KMO_Hotfolder_controller::fileWaiting() { ++changeCount; }

void KMO_Hotfolder_controller::threadFileFound(const DualFileInfoList& fi) {
  if (!fi.isEmpty()) qDebug() << "Hofolder file found" << fi.first().mainFile.filePath();
  emit hotfolder_openHotfolderFile(fi, 0);
}
