// The main window's connections to the image caches, the file-name cache on
// its thread and the system's sleep and wake notifier. The caches answer
// from their receiver threads and the file-name cache lives on its own
// thread, so these connections are queued.
#include <QDebug>
#include <QThread>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/secondary_openings.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/control/folders_controller.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/window_construction.h"
#include "window/creation_check.h"
#include "window/kmo_window_p.h"
#include "window/power_notifier.h"

namespace {

// A queued slot runs later, in the event loop of the receiver's thread, so the sender does not
// wait for it. Qt copies the arguments into the event, which requires their types to be known to
// the meta-object system.
constexpr Qt::ConnectionType queued = Qt::QueuedConnection;

}  // namespace

void KMO_WindowConstruction::connectJpegCache() {
  // The pointer is borrowed; d->jpegCache keeps the ownership and must already hold a cache, since
  // the next line dereferences it.
  KMO_JpegCache* cache = d->jpegCache.get();
  d->controllers.openingController->secondaryOpenings().connectJpegCache(*cache);
  q->connect(q, &KMO_MainWindow::jpeg_prefetchFile3, cache, &KMO_JpegCache::prefetchJpegFiles, queued);
}

void KMO_MainWindow::connectFileNameCache() {
  KMO_FileNameCache* cache = d->fileNameCache;
  // No connection type is named here, so Qt decides on each emission: the slot is queued when the
  // signal comes from a thread other than the receiver's.
  connect(cache, &KMO_FileNameCache::askMonitorInstall, d->controllers.foldersController,
          &KMO_FoldersController::installFilesMonitor);
  // The cache and its thread go once the thread has finished.
  connect(d->fileNameCacheThread, &QThread::finished, cache, &QObject::deleteLater);
  // deleteLater is used because Qt still carries out deferred deletions for objects of a thread
  // that is finishing. Once that has happened, neither the cache nor its thread may be used
  // through d.
  connect(d->fileNameCacheThread, &QThread::finished, d->fileNameCacheThread, &QObject::deleteLater);
}

void KMO_WindowConstruction::connectRawCache() {
  d->controllers.openingController->secondaryOpenings().connectRawCache(*d->rawCache);
}

void KMO_WindowConstruction::connectFileNameCacheRequests() {
  KMO_FileNameCache* cache = d->fileNameCache;
  // This first request goes to the raw cache, and the remaining ones go to the file-name cache.
  // Both objects must exist before this method runs.
  q->connect(q, &KMO_MainWindow::corvid_prefetchFile3, d->rawCache.get(),
             &KMO_CorvidMultiCache::prefetchFile3, queued);
  q->connect(q, &KMO_MainWindow::filecache_refreshCurrentDir, cache, &KMO_FileNameCache::fc_refreshCurrentDir,
             queued);
  q->connect(q, &KMO_MainWindow::filecache_refreshRenamed, cache, &KMO_FileNameCache::fc_refreshRenamed,
             queued);
  q->connect(q, &KMO_MainWindow::filecache_softRefresh, cache, &KMO_FileNameCache::fc_softRefresh, queued);
  q->connect(q, &KMO_MainWindow::filecache_openHotfolderFile, cache, &KMO_FileNameCache::fc_openHotfolderFile,
             queued);
  // The signal and the slot differ in name here: opening a fixed list means setting it as the
  // cache's file list.
  q->connect(q, &KMO_MainWindow::filecache_openFixedList, cache, &KMO_FileNameCache::fc_setFixedFileList,
             queued);
}

bool KMO_WindowConstruction::connectSystem() {
  d->powerNotifier = PowerNotifier::getInstance();
  if (!kmo_made(d->powerNotifier, "sleep and wake notifier")) return false;
  // The lifecycle controller receives both events, so it has to be made before this step.
  KMO_LifecycleController* lifecycle = d->controllers.lifecycleController;
  q->connect(d->powerNotifier, &PowerNotifier::SystemSleep, lifecycle, &KMO_LifecycleController::asleep);
  q->connect(d->powerNotifier, &PowerNotifier::SystemWake, lifecycle, &KMO_LifecycleController::awake);
  q->startupLog("STARTUP: Filename cache started and connected to state machine");
  return true;
}
