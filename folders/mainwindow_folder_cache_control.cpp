// Pausing and resuming the background caches around folder commands, and
// reloading the shown folder.
#include <QDebug>
#include <QMutexLocker>

#include "app/kmo_mainwindow.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"

void KMO_MainWindow::pauseAllCaches() {
  QMutexLocker locker(&cachesRunningMutex);
  if (threadController) threadController->pauseThreads(THR_WORKER);
  if (jpegCache) jpegCache->stopProcessing();
  if (rawCache) rawCache->stopProcessing();
  qDebug() << "CACHECONTROL: All caches paused";
}

void KMO_MainWindow::resumeAllCaches() {
  QMutexLocker locker(&cachesRunningMutex);
  if (rawCache) rawCache->startProcessing();
  if (jpegCache) jpegCache->startProcessing();
  if (threadController) threadController->resumeThreads(THR_WORKER);
  qDebug() << "CACHECONTROL: All caches resumed";
}

int KMO_MainWindow::currentProcessingThreads() {
  int busy = threadController ? threadController->countActiveThreads(THR_WORKER) : 0;
  if (jpegCache) busy += jpegCache->busyDecodes();
  return busy;
}

void KMO_MainWindow::reloadCurrentFolder_ex(bool flush) {
  if (!openingRoad) return;
  const KMO_OpeningState& state = openingRoad->state();
  const QString folder = state.currentFolder.isEmpty() ? state.openedFolder : state.currentFolder;
  if (folder.isEmpty()) return;
  if (flush) clearCacheForVolume(folder);
  emit filecache_refreshCurrentDir(QString(), 0);
}
