/*
 * Keeps the process-wide volume system behind one mutex and creates the Linux one on the first
 * request or after a null install. Callers share ownership, so an instance replaced meanwhile
 * lives until they let go.
 */
#include "folders/base/kmo_volumesystem.h"

#include <QMutex>
#include <QMutexLocker>

#include "folders/base/linux_volumes.h"

namespace {

QMutex& instanceMutex() {
  static QMutex m;
  return m;
}

std::shared_ptr<const KMO_VolumeSystem>& instance() {
  static std::shared_ptr<const KMO_VolumeSystem> s;
  return s;
}

}  // namespace

std::shared_ptr<const KMO_VolumeSystem> KMO_VolumeSystem::current() {
  QMutexLocker lock(&instanceMutex());
  if (!instance()) instance() = std::make_shared<KMO_LinuxVolumes>();
  return instance();
}

void KMO_VolumeSystem::install(std::shared_ptr<const KMO_VolumeSystem> system) {
  QMutexLocker lock(&instanceMutex());
  instance() = std::move(system);
}
