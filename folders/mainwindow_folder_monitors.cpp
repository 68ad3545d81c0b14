// The main window's folder monitors and folder commands: which folders the
// two watchers follow, refreshing the tree or a branch of it, reloading the
// shown folder, starting the tree and adding favourites.
#include <QDebug>

#include "app/kmo_mainwindow.h"
#include "fileops/fileops_controller.h"
#include "folders/base/folder_monitor_rules.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/base/kmo_volumeinfo.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/window_folder_commands.h"

namespace {

// The preferences are read afresh on each call, so a changed setting counts from the next monitor
// installation. A new field in the struct needs its own line here to follow a preference.
kmo_monitor_prefs_t monitorPrefs(const KMO_Prefs& prefs) {
  kmo_monitor_prefs_t p;
  p.allDrives = prefs.ints.value(QStringLiteral("AllDriveFolderMonitor"));
  p.network = prefs.ints.value(QStringLiteral("NetworkFolderMonitor"));
  p.unknown = prefs.ints.value(QStringLiteral("UnknownDriveFolderMonitor"));
  p.removable = prefs.ints.value(QStringLiteral("RemovableFolderMonitor"));
  return p;
}

}  // namespace

void KMO_MainWindow::installFilesMonitor(QString folder) {
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  KMO_VolumeInfo volume;
  // Without a tree to ask, the folder is judged as lying on a local drive.
  volume.driveType = KMO_DriveLocal;
  if (tree) volume = tree->getFolderVolume(folder);
  const bool watch = filesMonitorWanted(volume.driveType, folder, monitorPrefs(prefs));
  qDebug() << (watch ? "Installing files monitor for" : "DO NOT INSTALL files monitor for") << folder
           << int(volume.driveType);
  if (folderWatcher) {
    // Clearing comes first and happens even when watching is refused, so the watcher follows at
    // most this one folder, and none for an empty path.
    folderWatcher->clearAll();
    if (watch && !folder.isEmpty()) folderWatcher->addPath(folder);
  }
  // The tree's own monitor is given the volume of the new folder whether or not that folder is
  // watched; a tree not yet started is left alone.
  if (tree && tree->started && tree->folderMonitor) tree->folderMonitor->clearForNotFolder(volume.path);
}

void KMO_MainWindow::installFolderMonitor(const QString& folder) {
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  if (!tree) return;
  // A refusal only logs: unlike installFilesMonitor, it leaves existing monitors as they were.
  if (folderMonitorWanted(tree->getFolderVolume(folder).driveType, monitorPrefs(prefs))) {
    tree->installDirMonitor(tree->fileIndex(folder));
    qDebug() << "Installing dir monitor for" << folder;
  } else {
    qDebug() << "DO NOT INSTALL dir monitor for" << folder;
  }
}

void KMO_MainWindow::refreshFolderTree() {
  if (foldersData) foldersData->refreshFolders();
}

void KMO_MainWindow::refreshSubfolderTree() {
  const QString folder = folderCommands().shownFolder();
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  if (folder.isEmpty() || !tree) return;
  const QModelIndex index = tree->fileIndex(folder);
  // The directory model's refresh takes an invalid index for the whole tree, so a folder without a
  // row stops here.
  if (index.isValid()) fileOpsController()->wantRefreshFolder(index);
}

void KMO_MainWindow::reloadCurrentFolder() {
  // Any positive setting asks for the flush; zero and negative values do not.
  reloadCurrentFolder_ex(prefs.ints.value(QStringLiteral("FlushCacheOnFolderRefresh")) > 0);
}

void KMO_MainWindow::foldersOpened() {
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  // The started test keeps a second opening of the panel from starting the tree again.
  if (tree && !tree->started) tree->start();
}

// The leading :: selects the free function; without it the name would find this one-argument
// member and not compile.
void KMO_MainWindow::addFolderToFavorites(const QString& path) { ::addFolderToFavorites(folderCommands(), path); }

void KMO_MainWindow::addCurrentFolderToFavorites() {
  const QString folder = folderCommands().shownFolder();
  if (!folder.isEmpty()) addFolderToFavorites(folder);
}
