// The main window's control of its background caches and of the
// image-processing lock that the opening road keeps.
#include <QDebug>
#include <QMutexLocker>

#include "app/kmo_mainwindow.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "mainwindow/base/kmo_processing_lock.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "thumbnails/thumbnail_data.h"

// Holds cachesRunningMutex to the end, so code that takes the same mutex never sees the flag
// change halfway through the stopping. A cache, decoder or thread controller that does not exist
// is skipped.
void KMO_MainWindow::stopAllCaches() {
  QMutexLocker locker(&cachesRunningMutex);
  if (jpegCache) jpegCache->stopProcessing();
  if (rawCache) rawCache->stopProcessing();
  if (thumbnailData && thumbnailData->decoder) thumbnailData->decoder->clearQueues();
  if (threadController) threadController->stopThreads(THR_WORKER);
  qDebug() << "CACHECONTROL: All caches stopped";
  cachesRunning = false;
  // The opening road keeps a copy of the flag in its own state; both are cleared under the same
  // lock so that they agree.
  if (openingRoad) openingRoad->state().cachesRunning = false;
}

bool KMO_MainWindow::waitForProcessing(int tries, int timeoutMs, const QString& message, bool beep,
                                       bool checkThumbQueue) {
  // Without the road nothing can hold the lock.
  if (!openingRoad) return true;
  return openingRoad->lock().waitForProcessing(tries, timeoutMs, message, beep, checkThumbQueue);
}

// Does nothing while there is no opening road, since the pager belongs to the road's lock.
void KMO_MainWindow::clearPager() {
  if (openingRoad) openingRoad->lock().clearPager();
}
