/*
 * Passes the shared drive watcher's signals on as its own and ejects volumes on request. The
 * constructor starts the watcher and the destructor calls its stop; unmount is static and needs
 * neither.
 */
#include "folders/base/kmo_drivecontroller.h"

#include <cerrno>
#include <cstring>

#include "folders/base/kmo_drivewatcher.h"
#include "folders/base/kmo_volumesystem.h"

KMO_DriveController::KMO_DriveController(QObject* parent) : QObject(parent) {
  KMO_DriveWatcher* watcher = KMO_DriveWatcher::instance();
  // Without a watcher the object still works but never reports a drive.
  if (!watcher) return;
  // Connected before start(), so that no early report is missed. The queued connection delivers
  // each one in this object's thread.
  connect(watcher, &KMO_DriveWatcher::driveAdded, this, &KMO_DriveController::driveMounted, Qt::QueuedConnection);
  connect(watcher, &KMO_DriveWatcher::driveRemoved, this, &KMO_DriveController::driveUnmounted,
          Qt::QueuedConnection);
  watcher->start();
}

KMO_DriveController::~KMO_DriveController() {
  if (KMO_DriveWatcher* watcher = KMO_DriveWatcher::instance()) watcher->stop();
}

bool KMO_DriveController::unmount(const QString& path, int& errorCode, QString& errorText) {
  const auto system = KMO_VolumeSystem::current();
  const QString volume = system->volumeOf(path);
  if (volume.isEmpty()) {
    errorCode = ENOENT;
    errorText = QString::fromLocal8Bit(std::strerror(ENOENT));
    return false;
  }
  // Tested before the type, so the root is refused whatever kind of drive holds it.
  if (volume == system->rootPath()) {
    errorCode = EPERM;
    errorText = QStringLiteral("The system volume %1 cannot be ejected").arg(volume);
    return false;
  }
  const KMO_DriveType type = system->driveType(volume);
  // Network and unknown drives are refused here as well as local ones.
  if (type != KMO_DriveRemovable && type != KMO_DriveOptical) {
    errorCode = EPERM;
    errorText = QStringLiteral("%1 is not a removable volume").arg(volume);
    return false;
  }
  return system->eject(volume, errorCode, errorText);
}
