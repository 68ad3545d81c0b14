/*
 * Runs a thread that waits on the mount table and turns changes into arrival and removal signals.
 * run() first records the volumes already there as a silent baseline, and updateDrives() compares
 * later scans with it. The set is read and written under the mutex, but signals are emitted after
 * its release, so that a directly connected slot can call driveSet().
 */
#include "folders/base/kmo_drivewatcherengine.h"

#include <QDebug>
#include <QMutexLocker>

#include "folders/base/kmo_volumeinfo.h"
#include "folders/base/kmo_volumesystem.h"

namespace {
constexpr int kSliceMs = 1000;
}

// The thread starts in the body, when every member that run() uses has been built.
KMO_DriveWatcherEngine::KMO_DriveWatcherEngine() : session(KMO_VolumeSystem::current()->watchMounts()) {
  start(QThread::InheritPriority);
}

// The thread must end here, before the members its loop uses are destroyed.
KMO_DriveWatcherEngine::~KMO_DriveWatcherEngine() { stop(); }

void KMO_DriveWatcherEngine::stop() {
  // Set before the interrupt, so that the woken loop sees the request and skips the rescan.
  stopRequested = true;
  session->interrupt();
  join();
}

void KMO_DriveWatcherEngine::run() {
  populateVolumes();
  while (!stopRequested) {
    try {
      if (session->wait(kSliceMs) && !stopRequested) updateDrives();
    } catch (...) {
      // A failing slice must not end the watcher; the next one tries again.
    }
  }
}

void KMO_DriveWatcherEngine::populateVolumes() {
  const QStringList volumes = getVolumes_mac();
  {
    QMutexLocker lock(&mutex);
    drives = QSet<QString>(volumes.begin(), volumes.end());
  }
  // Volumes mounted from now on are reported as arrivals.
  qDebug() << "Drive watcher found" << volumes.size() << "volumes";
}

void KMO_DriveWatcherEngine::addDrive(const QString& path) {
  {
    QMutexLocker lock(&mutex);
    if (drives.contains(path)) return;
    drives.insert(path);
  }
  qDebug() << "addDrive" << path;
  emit driveAdded(path);
}

void KMO_DriveWatcherEngine::removeDrive(const QString& path) {
  {
    QMutexLocker lock(&mutex);
    if (!drives.remove(path)) return;
  }
  qDebug() << "removeDrive" << path;
  emit driveRemoved(path);
}

void KMO_DriveWatcherEngine::updateDrives() {
  const QStringList volumes = getVolumes_mac();
  const QSet<QString> now(volumes.begin(), volumes.end());
  QStringList removed, added;
  {
    QMutexLocker lock(&mutex);
    // With A and B known and B and C mounted, A is removed and C added; B is not reported.
    for (const QString& p : qAsConst(drives))
      if (!now.contains(p)) removed << p;
    for (const QString& p : volumes)
      if (!drives.contains(p)) added << p;
    drives = now;
  }
  for (const QString& p : qAsConst(removed)) {
    qDebug() << "updDrive removed" << p;
    emit driveRemoved(p);
  }
  for (const QString& p : qAsConst(added)) {
    qDebug() << "updDrive added" << p;
    emit driveAdded(p);
  }
}

QSet<QString> KMO_DriveWatcherEngine::driveSet() const {
  QMutexLocker lock(&mutex);
  return drives;
}
