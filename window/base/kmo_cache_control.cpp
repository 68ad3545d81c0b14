/*
 * Drives the workers and both image caches through the port in fixed sequences, each run whole
 * under the shared mutex, so two of them cannot interleave.
 */
#include "window/base/kmo_cache_control.h"

#include <QDebug>
#include <QMutexLocker>

void KMO_CacheControl::start() {
  qDebug() << "CACHECONTROL: Starting all caches";
  QMutexLocker lock(&mutex_);
  port_.resumeWorkers();
  qDebug() << "CACHECONTROL: Started all caches, metadata fetchers count" << port_.workerCount();
  port_.startJpegCache();
  port_.startRawCache();
  port_.setRunning(true);
}

// Stops both image caches too, which pause() leaves running, before the queues are emptied and the
// workers end.
void KMO_CacheControl::stop() {
  QMutexLocker lock(&mutex_);
  port_.stopJpegCache();
  port_.stopRawCache();
  port_.clearMetadataQueues();
  port_.stopWorkers();
  qDebug() << "CACHECONTROL: All caches stopped";
  port_.setRunning(false);
}

void KMO_CacheControl::pause() {
  QMutexLocker lock(&mutex_);
  port_.clearMetadataQueues();
  port_.pauseWorkers();
  port_.setRunning(false);
  qDebug() << "CACHECONTROL: All caches paused";
}

void KMO_CacheControl::resume() {
  QMutexLocker lock(&mutex_);
  port_.resumeWorkers();
  port_.startJpegCache();
  port_.startRawCache();
  port_.setRunning(true);
  qDebug() << "CACHECONTROL: All caches resumed";
}
