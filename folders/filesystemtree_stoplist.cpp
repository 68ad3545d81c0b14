// The folder tree's stop list, bad mounts and disabled prefixes.
#include "folders/base/folder_stop_list.h"
#include "folders/base/volume_paths.h"
#include "folders/kmo_filesystemmodel.h"
#include "folders/kmo_filesystemtree.h"

// The same set goes to driveInfo, so the tree and the volume table leave out the same prefixes;
// the reset makes views read their rows again.
void KMO_FileSystemTree::setDisablePrefixes(const QStringList& prefixes) {
  beginResetModel();
  disabledPrefixes = QSet<QString>(prefixes.begin(), prefixes.end());
  driveInfo.setDisabledVolumes(disabledPrefixes);
  endResetModel();
}

QSet<QString> KMO_FileSystemTree::mkDisablePrefixes() const { return disabledPrefixes; }

void KMO_FileSystemTree::mkStopList() { disableFilters = makeStopList(disabledPrefixes, allFiles); }

// Has to run after volumes changes. With monitoring off both lists stay empty, so no path counts
// as lying on a bad mount.
void KMO_FileSystemTree::mkBadMounts() {
  volumePaths.clear();
  badMounts.clear();
  if (!monitoring) return;
  for (const KMO_VolumeInfo& v : qAsConst(volumes)) {
    volumePaths << v.path;
    if (!v.valid) badMounts << v.path;
  }
  sortVolumePaths(volumePaths);
}

bool KMO_FileSystemTree::isPathBad(const QString& path) const { return isOnBadMount(badMounts, path); }

// Without a source model every mount counts as bad; with monitoring off none does.
bool KMO_FileSystemTree::isMountBad(const QModelIndex& index) const {
  if (!sourceFsModel) return true;
  if (!monitoring) return false;
  const QModelIndex source = mapToSource(index);
  // Only top rows and rows directly under rootVolumeParent can be volumes; deeper folders are
  // answered here without a path lookup.
  if (source.model() && source.parent().isValid() && source.parent() != rootVolumeParent) return false;
  // A volume reached through a symbolic link is judged by its own path.
  const bool resolve = sourceFsModel->resolveSymlinks();
  sourceFsModel->setResolveSymlinks(false);
  const QString path = sourceFsModel->data(source, KMO_QDirModel::FilePathRole).toString();
  // The model's own setting is put back at once, since it applies to all its later lookups.
  sourceFsModel->setResolveSymlinks(resolve);
  return isOnBadMount(badMounts, path);
}
