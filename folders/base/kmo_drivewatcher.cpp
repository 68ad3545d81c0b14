/*
 * Shares one watcher thread among its users by counting them. instance() creates the object under
 * a mutex, so that concurrent first requests get the same one. The steps of the count from 0 to 1
 * and from 1 to 0 create and delete the engine, whose signals are passed on as the watcher's own.
 */
#include "folders/base/kmo_drivewatcher.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

#include "folders/base/kmo_drivewatcherengine.h"

namespace {

// Deletes the watcher when the process exits; requests after that get null.
struct WatcherHolder {
  KMO_DriveWatcher* watcher = nullptr;
  bool gone = false;
  ~WatcherHolder() {
    gone = true;
    delete watcher;
    watcher = nullptr;
  }
};

QMutex& creationMutex() {
  static QMutex m;
  return m;
}

}  // namespace

KMO_DriveWatcher* KMO_DriveWatcher::instance() {
  static WatcherHolder holder;
  QMutexLocker lock(&creationMutex());
  if (holder.gone) return nullptr;
  if (!holder.watcher) holder.watcher = new KMO_DriveWatcher();
  return holder.watcher;
}

KMO_DriveWatcher::~KMO_DriveWatcher() {
  if (useCount.loadAcquire() != 0)
    qWarning() << "QDriveWatcher is going to be deleted but it seems like it is still in use.";
  delete engine;
}

void KMO_DriveWatcher::start() {
  if (useCount.fetchAndAddOrdered(1) == 0) start_sys();
}

void KMO_DriveWatcher::stop() {
  // The old count is returned, so 1 means the last user left. Each call needs an earlier start().
  if (useCount.fetchAndAddOrdered(-1) == 1) stop_sys();
}

void KMO_DriveWatcher::start_sys() {
  engine = new KMO_DriveWatcherEngine();
  connect(engine, &KMO_DriveWatcherEngine::driveAdded, this, &KMO_DriveWatcher::driveAdded);
  connect(engine, &KMO_DriveWatcherEngine::driveRemoved, this, &KMO_DriveWatcher::driveRemoved);
}

void KMO_DriveWatcher::stop_sys() {
  // The engine's destructor waits for its thread, so this blocks until the loop has ended.
  delete engine;
  engine = nullptr;
}
