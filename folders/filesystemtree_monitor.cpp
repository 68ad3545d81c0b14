// The folder tree kept in step with the disk and the mounted volumes:
// watched folders, refreshes, volume arrivals and removals, ejecting.
#include <QDateTime>
#include <QDebug>
#include <QTimer>

#include <cerrno>

#include "folders/base/folder_refresh_chain.h"
#include "folders/base/kmo_drivecontroller.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/kmo_filesystemmodel.h"
#include "folders/kmo_filesystemtree.h"

// Watches the folder and all its ancestors, by climbing the source model's parents: for /data/a/b
// the paths are /data/a/b, /data/a, /data and /. An invalid index gives no paths and installs
// nothing.
void KMO_FileSystemTree::installDirMonitor(const QModelIndex& index) {
  if (!started || !sourceFsModel) return;
  QStringList paths;
  for (QModelIndex source = mapToSource(index); source.isValid(); source = source.parent()) {
    const QString path = sourceFsModel->filePath(source);
    if (!path.isEmpty()) paths << path;
  }
  if (paths.isEmpty()) return;
  qDebug() << "KMO_Dirmodel installing monitors for:" << paths;
  folderMonitor->addPaths(paths);
}

// The set merges repeats: a folder reported five times before the next foldersChangeMonitor() is
// signalled once.
void KMO_FileSystemTree::foldersChangedSetFlag(QString path) {
  foldersChanged = 1;
  changedFolders.insert(path);
}

// Delivers what foldersChangedSetFlag() gathered. The pause and the time limit are tested before
// the flag is touched, so changes held back by them stay gathered for a later call.
void KMO_FileSystemTree::foldersChangeMonitor() {
  if (monitorPaused) return;
  // Changes the program makes itself are reported once the pause ends.
  if (QDateTime::currentMSecsSinceEpoch() < noRefreshUntilMs.load()) return;
  // Reads and resets the flag in one step, so a change flagged after it raises the flag anew.
  if (foldersChanged.exchange(0) == 0) return;
  // The signals go out from a local set, so a slot that leads to new entries in changedFolders
  // does not disturb the loop. A moved-from set has no promised content, hence the clear().
  const QSet<QString> paths = std::move(changedFolders);
  changedFolders.clear();
  for (const QString& path : paths) emit foldersChangeSignal(path);
}

// Paths shorter than two characters, such as "/" or an empty one, are left alone. savePos() also
// clears the selection, so each call needs its restorePos().
void KMO_FileSystemTree::refreshFolder(QString p) {
  if (!started || noAutoRefresh || !sourceFsModel || p.size() < 2) return;
  const QStringList position = savePos();
  sourceFsModel->refresh(sourceFsModel->index(p, 0));
  const QModelIndex folder = fileIndex(p);
  if (folder.isValid()) emit dataChanged(folder.parent(), folder);
  restorePos(position);
}

// Rebuilds even when noAutoRefresh is set, as that flag holds back only refreshFolder() and
// forcedRefreshFolderFromRoot().
void KMO_FileSystemTree::refreshAll() {
  if (started && sourceFsModel) rebuild();
}

void KMO_FileSystemTree::forcedRefreshFolderFromNode(const QModelIndex& index) {
  if (!started || !sourceFsModel || !index.isValid()) return;
  // A tree index is no index of the source model: it re-reads from its
  // root, which collapses the view. The folder the user is at stays
  // selected and in view.
  const QStringList position = savePos();
  sourceFsModel->refresh(index);
  emit dataChanged(index, index);
  restorePos(position);
}

// Refreshes the entries of the chain one after the other, with a single save and restore of the
// view's place around the whole loop.
void KMO_FileSystemTree::forcedRefreshFolderFromRoot(const QString& path) {
  if (!started || noAutoRefresh || !sourceFsModel) return;
  qDebug() << "Refreshing folders tree from " << path;
  const QStringList chain = folderRefreshChain(path);
  qDebug() << "refreshing folder tree for list:" << chain;
  const QStringList position = savePos();
  for (const QString& entry : chain) {
    const QModelIndex source = sourceFsModel->index(entry, 0);
    // Once an entry is unknown to the source model, the rest of the chain is skipped.
    if (!source.isValid()) break;
    sourceFsModel->refresh(source);
    const QModelIndex folder = fileIndex(entry);
    if (folder.isValid()) emit dataChanged(folder.parent(), folder);
  }
  restorePos(position);
}

// Compares the fresh volume table with the remembered one in both directions, rebuilds the model,
// and only then reports, so that slots find the new state. A volume that was already invalid
// disappears without a report.
void KMO_FileSystemTree::driveListChanged() {
  const QHash<QString, KMO_VolumeInfo> fresh = driveInfo.driveTable();
  QStringList removed;
  KMO_MountList arrived;
  for (const KMO_VolumeInfo& old : qAsConst(volumes))
    if (!fresh.contains(old.path) && old.valid) {
      qDebug() << old.path << "added to unmounted list";
      removed << old.path;
    }
  // An unknown volume that is not valid is not reported now but is remembered in the table; when
  // it turns valid later, it is reported as come online.
  for (const KMO_VolumeInfo& v : fresh) {
    const auto known = volumes.constFind(v.path);
    if (known == volumes.constEnd()) {
      if (v.valid) {
        qDebug() << "New drive arrived:" << v.path;
        arrived << KMO_MountInfo{v.path, int(v.driveType)};
      }
    } else if (known->valid != v.valid) {
      if (v.valid) {
        qDebug() << "drive come online:" << v.path;
        arrived << KMO_MountInfo{v.path, int(v.driveType)};
      } else {
        qDebug() << "drive come offline:" << v.path;
        removed << v.path;
      }
    }
  }
  // The loops above need the old table, so it is replaced only here.
  volumes = fresh;
  // The place is saved before the reset begins, because it is read through tree indexes that the
  // reset makes invalid.
  const QStringList position = savePos();
  beginResetModel();
  installSourceModel();
  endResetModel();
  folderMonitor->clearAll();
  restorePos(position);
  if (!removed.isEmpty()) emit drivesUnMounted(removed);
  if (!arrived.isEmpty()) emit drivesMounted(arrived);
}

// Looks at every volume in the fresh table, not just `drive`, which only decides what is
// refreshed. Volumes missing from the fresh table are not noticed here; driveListChanged() finds
// those.
void KMO_FileSystemTree::driveInfoChanged(QString drive) {
  const QHash<QString, KMO_VolumeInfo> fresh = driveInfo.driveTable();
  int changes = 0;
  QStringList removed;
  KMO_MountList arrived;
  for (const KMO_VolumeInfo& v : fresh) {
    const auto known = volumes.constFind(v.path);
    if (known == volumes.constEnd()) {
      qWarning() << "Unexpected disk at driveChanged" << v.path;
      ++changes;
      if (v.valid) arrived << KMO_MountInfo{v.path, int(v.driveType)};
    } else if (known->valid != v.valid || known->driveType != v.driveType) {
      // A change of type alone can count. Valid with a known type, then valid but
      // KMO_DriveUnknown: reported as removed. Valid with one known type, then another: reported
      // as arrived again. Invalid before and after: no change.
      if (v.valid && v.driveType != KMO_DriveUnknown) {
        qDebug() << v.path << "changed to online";
        arrived << KMO_MountInfo{v.path, int(v.driveType)};
        ++changes;
      } else if (known->driveType != KMO_DriveUnknown && known->valid) {
        qDebug() << v.path << "changed to offline";
        removed << v.path;
        ++changes;
      }
    }
  }
  // Without a counted change the old table stays, so the next call compares against it again.
  if (!changes) return;
  volumes = driveInfo.driveTable();
  // The bad mounts are derived from volumes, so they are rebuilt after the table is replaced and
  // before the tree is refreshed.
  mkBadMounts();
  if (sourceFsModel) {
    // refreshFolder() saves and restores the place too, but by then this savePos() has cleared the
    // selection; the outer pair brings the selected folder back.
    const QStringList position = savePos();
    if (volumes.value(drive).valid) {
      sourceFsModel->refresh(sourceFsModel->index(drive, 0));
      refreshFolder(drive);
    }
    restorePos(position);
    // Looked up after the refresh, and for a drive gone offline as well, so that its row is
    // redrawn in either case.
    const QModelIndex source = sourceFsModel->index(drive, 0);
    if (source.isValid()) {
      const QModelIndex row = mapFromSource(source);
      emit dataChanged(row, row);
    }
  }
  if (!removed.isEmpty()) emit drivesUnMounted(removed);
  if (!arrived.isEmpty()) emit drivesMounted(arrived);
}

// Before the tree has started only the two flags are stored. Later the volume table and the source
// model are exchanged inside one reset, so views never see a half-changed tree.
void KMO_FileSystemTree::setMonitoring(bool on) {
  monitoring = on;
  driveInfo.monitoring = on;
  if (!started) return;
  const QStringList position = savePos();
  beginResetModel();
  if (!on) {
    if (driveInfo.running) driveInfo.stop();
    volumes.clear();
  } else if (!driveInfo.running) {
    startDriveMonitor();
  }
  installSourceModel();
  endResetModel();
  restorePos(position);
}

void KMO_FileSystemTree::unmount(QString volume, QString context) {
  if (!started) return;
  // The tree's own watches go before the volume does.
  folderMonitor->clearForFolder(volume);
  tryUnmount(volume, context, kBusyRetries);
}

// Each busy failure uses up one retry: with retries at 2 there are at most three attempts. Any
// other failure is reported at once, and success returns without a signal from here.
void KMO_FileSystemTree::tryUnmount(const QString& volume, const QString& context, int retries) {
  int code = 0;
  QString message;
  if (KMO_DriveController::unmount(volume, code, message)) return;
  // A reader of the program that was stopped just before may still close
  // its file: a busy volume is tried again for a moment before the failure
  // is reported. One kept busy by another program stays busy.
  const bool busy = code == EBUSY || message.contains(QLatin1String("busy"), Qt::CaseInsensitive);
  if (busy && retries > 0) {
    // The strings are captured by value, as the references end with this call. With `this` as
    // context, the timer does not fire into a destroyed tree.
    QTimer::singleShot(kBusyRetryMs, this, [this, volume, context, retries] { tryUnmount(volume, context, retries - 1); });
    return;
  }
  emit unmountError(volume, code, message, context);
}
