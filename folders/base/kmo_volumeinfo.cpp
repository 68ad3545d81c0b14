/*
 * Passes questions about volumes on to the current volume system, fetched anew per call so that a
 * newly installed one takes effect at once. fillVolInfo makes a record from paths alone, which
 * getVolInfo_mac can complete later.
 */
#include "folders/base/kmo_volumeinfo.h"

#include <QDir>
#include <QFileInfo>

#include "folders/base/kmo_volumesystem.h"

QString rootFS_mac() { return KMO_VolumeSystem::current()->rootPath(); }

QStringList getVolumes_mac() { return KMO_VolumeSystem::current()->volumes(); }

QString getLabel(const QString& path) { return KMO_VolumeSystem::current()->label(path); }

QStringList getLabelVolume(const QString& path) { return KMO_VolumeSystem::current()->describe(path); }

void getVolInfo_mac(KMO_VolumeInfo& info) {
  const auto system = KMO_VolumeSystem::current();
  info.driveType = system->driveType(info.path);
  const QStringList described = system->describe(info.path);
  if (!described.isEmpty()) info.fsDescription = described.first();
  // describe already carries the name, so a second lookup happens only when it found no volume.
  info.label = described.size() == 2 ? described.at(1) : system->label(info.path);
  info.valid = true;
}

KMO_VolumeInfo fillVolInfo(const QString& path, const QString& rootPath) {
  KMO_VolumeInfo info;
  info.path = path;
  info.isRoot = QDir(path).absolutePath() == QDir(rootPath).absolutePath();
  return info;
}
