/*
 * Finds the volume record for a path by comparing path text alone. folderVolume relies on the
 * order made by sortVolumePaths, since it stops at the first match.
 */
#include "folders/base/volume_paths.h"

#include <QDir>

#include <algorithm>

void sortVolumePaths(QStringList& paths) {
  std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
    if (a.size() != b.size()) return a.size() > b.size();
    return a < b;
  });
}

bool isOnBadMount(const QStringList& badMounts, const QString& path) {
  for (const QString& bad : badMounts) {
    // "/" is a prefix of every absolute path, so as a prefix it would mark them all as bad.
    if (bad.size() == 1 ? bad == path : path.startsWith(bad)) return true;
  }
  return false;
}

KMO_VolumeInfo folderVolume(const QHash<QString, KMO_VolumeInfo>& volumes, const QStringList& volumePaths,
                            const QString& folder) {
  const QString lowered = QDir::toNativeSeparators(folder).toLower();
  // With "/media/card" ahead of "/", the folder "/media/card/x" gets the card's record; the other
  // way round "/" would win.
  for (const QString& path : volumePaths) {
    const QString native = QDir::toNativeSeparators(path);
    if (!lowered.startsWith(native.toLower())) continue;
    if (volumes.contains(native)) return volumes.value(native);
    return volumes.value(path);
  }
  return KMO_VolumeInfo();
}

KMO_VolumeInfo volumeAt(const QHash<QString, KMO_VolumeInfo>& volumes, const QStringList& volumePaths,
                        const QString& path) {
  if (path.isEmpty()) return KMO_VolumeInfo();
  for (const QString& v : volumePaths)
    if (v.compare(path, Qt::CaseInsensitive) == 0) return volumes.value(v);
  return KMO_VolumeInfo();
}
