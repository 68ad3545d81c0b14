/*
 * Keeps a future for each batch handed to the pool, so that waitForDone can block on them.
 */
#include "render/grading_map_saves.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "render/grading_maps.h"

KMO_GradingMapSaves::~KMO_GradingMapSaves() { waitForDone(); }

void KMO_GradingMapSaves::start(const QList<profiles_item_t>& items) {
  // The task deletes the items' maps, so the caller must not use them afterwards.
  saves_.addFuture(QtConcurrent::run(QThreadPool::globalInstance(), saveProfiles, items));
}

void KMO_GradingMapSaves::waitForDone() {
  saves_.waitForFinished();
  saves_.clearFutures();
}
