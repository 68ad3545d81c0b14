// The main window's connections to the image caches, the file-name cache on
// its thread and the system's sleep and wake notifier. The caches answer
// from their receiver threads and the file-name cache lives on its own
// thread, so these connections are queued.
#include <QDebug>
#include <QThread>

#include "app/kmo_mainwindow.h"
#include "app/power_notifier.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/folders_controller.h"

namespace {

// Named explicitly because the default type chooses at each emission, by comparing the emitting
// thread with the receiver's; a queued call goes through the receiver's event loop in either case.
constexpr Qt::ConnectionType queued = Qt::QueuedConnection;

}  // namespace

// Needs jpegCache to be made already. Qt drops these connections by itself when the cache or the
// window is destroyed.
void KMO_MainWindow::connectJpegCache() {
  KMO_JpegCache* cache = jpegCache.get();
  // The slot runs later, in the window's thread, with copies of the arguments. Their types must
  // therefore be known to Qt's meta-object system, or the queued call cannot be made.
  connect(cache, &KMO_JpegCache::processedJpegFile, this, &KMO_MainWindow::openFileCorvidAndJpeg, queued);
  connect(cache, &KMO_JpegCache::processedJpegFile2, this, &KMO_MainWindow::openFile2CorvidAndJpeg, queued);
  connect(cache, &KMO_JpegCache::cancelledJpegFile, this, &KMO_MainWindow::cancelCorvidAndJpeg, queued);
  // The opposite direction: the window's request is carried out in the thread the cache object
  // belongs to, and the emitting code does not wait for it.
  connect(this, &KMO_MainWindow::jpeg_prefetchFile3, cache, &KMO_JpegCache::prefetchJpegFiles, queued);
  // Sender and receiver are both the window. Queuing lets the emitting function return first, so a
  // fetched file is opened from the event loop and not in the middle of the code that announced
  // it.
  connect(this, &KMO_MainWindow::internalFetchedFile, this, &KMO_MainWindow::openFetchedFile, queued);
  connect(this, &KMO_MainWindow::internalFetchedFile2, this, &KMO_MainWindow::openFetchedFileSubWindow, queued);
}

void KMO_MainWindow::connectFileNameCache() {
  KMO_FileNameCache* cache = fileNameCache;
  connect(cache, &KMO_FileNameCache::noRawFles, this, &KMO_MainWindow::noRawFilesFound, queued);
  // This one keeps the default type: it is queued when the signal comes from a thread other than
  // the controller's, and a direct call otherwise.
  connect(cache, &KMO_FileNameCache::askMonitorInstall, foldersController_,
          &KMO_FoldersController::installFilesMonitor);
  connect(cache, &KMO_FileNameCache::signalFileListChanged, this, &KMO_MainWindow::getFileList, queued);
  connect(cache, &KMO_FileNameCache::signalFileListChangedForUndo, this, &KMO_MainWindow::getFileListForUndo,
          queued);
  // The cache and its thread go once the thread has finished.
  connect(fileNameCacheThread, SIGNAL(finished()), cache, SLOT(deleteLater()));
  // The thread object belongs to the thread that created it, so this delete needs an event loop
  // there. When the window is destroyed, releaseComponents() waits for the thread and deletes it
  // directly instead.
  connect(fileNameCacheThread, SIGNAL(finished()), fileNameCacheThread, SLOT(deleteLater()));
}

void KMO_MainWindow::connectRawCache() {
  KMO_CorvidMultiCache* cache = rawCache.get();
  connect(cache, &KMO_CorvidMultiCache::processedFile, this, &KMO_MainWindow::openFileCorvidOnly, queued);
  connect(cache, &KMO_CorvidMultiCache::processedFile2, this, &KMO_MainWindow::openFile2CorvidOnly, queued);
  // Both image caches report a cancelled file to this same slot.
  connect(cache, &KMO_CorvidMultiCache::cancelledFile, this, &KMO_MainWindow::cancelCorvidAndJpeg, queued);
  connect(cache, &KMO_CorvidMultiCache::processedFileJpegExists, this, &KMO_MainWindow::openFileJpegExists, queued);
  connect(cache, &KMO_CorvidMultiCache::processedFile2JpegExists, this, &KMO_MainWindow::openFile2JpegExists,
          queued);
  // A busy answer arrives as an event of its own, so retryCorvid() never runs inside the call that
  // emitted the signal, and repeated answers do not deepen the call stack.
  connect(cache, &KMO_CorvidMultiCache::corvidBusy, this, &KMO_MainWindow::retryCorvid, queued);
  connect(cache, &KMO_CorvidMultiCache::corvidBusy2, this, &KMO_MainWindow::retryCorvid2, queued);
}

// Wires requests to the raw cache as well as to the file-name cache, so both must exist before
// this runs: Qt refuses a connection to a null receiver, and the requests would then go nowhere.
void KMO_MainWindow::connectFileNameCacheRequests() {
  KMO_FileNameCache* cache = fileNameCache;
  connect(this, &KMO_MainWindow::corvid_prefetchFile3, rawCache.get(), &KMO_CorvidMultiCache::prefetchFile3, queued);
  connect(this, &KMO_MainWindow::corvid_openFile2, rawCache.get(), &KMO_CorvidMultiCache::openFile2, queued);
  // Requests to the file-name cache are posted to one receiver, so its thread takes them one at a
  // time in the order they were emitted: a refresh asked for before a folder is opened is also
  // handled before it.
  connect(this, &KMO_MainWindow::filecache_refreshCurrentDir, cache, &KMO_FileNameCache::fc_refreshCurrentDir, queued);
  connect(this, &KMO_MainWindow::filecache_refreshRenamed, cache, &KMO_FileNameCache::fc_refreshRenamed, queued);
  connect(this, &KMO_MainWindow::filecache_softRefresh, cache, &KMO_FileNameCache::fc_softRefresh, queued);
  connect(this, &KMO_MainWindow::filecache_openKnownFile, cache, &KMO_FileNameCache::fc_openKnownFile, queued);
  connect(this, &KMO_MainWindow::filecache_openHotfolderFile, cache, &KMO_FileNameCache::fc_openHotfolderFile,
          queued);
  connect(this, &KMO_MainWindow::filecache_openFolder, cache, &KMO_FileNameCache::fc_openFolder, queued);
  connect(this, &KMO_MainWindow::filecache_openFixedList, cache, &KMO_FileNameCache::fc_setFixedFileList, queued);
  connect(this, &KMO_MainWindow::filecache_queryFolder, cache, &KMO_FileNameCache::fc_queryFolder, queued);
  connect(this, &KMO_MainWindow::filecache_queryFolderForUndo, cache, &KMO_FileNameCache::fc_queryFolderForUndo,
          queued);
}

bool KMO_MainWindow::connectSystem() {
  powerNotifier = PowerNotifier::getInstance();
  // Without a notifier the step fails here, before a connection is tried.
  if (!made(powerNotifier, "sleep and wake notifier")) return false;
  // Connected by name with the default type: a signal emitted in the window's own thread calls
  // asleep() at once, one from another thread is queued.
  connect(powerNotifier, SIGNAL(SystemSleep()), this, SLOT(asleep()));
  connect(powerNotifier, SIGNAL(SystemWake()), this, SLOT(awake()));
  startupLog("STARTUP: Filename cache started and connected to state machine");
  return true;
}
