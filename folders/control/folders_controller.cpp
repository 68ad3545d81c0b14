// The folders controller's connections, and the folder panel's
// commands: marking the open folder, limiting the tree to a folder, the
// favourites, the two folder monitors and refreshing the tree or the
// listed folder.
#include "folders/control/folders_controller.h"

#include <QAction>
#include <QDebug>
#include <QMetaObject>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/base/kmo_prefix_list.h"
#include "folders/base/kmo_volumeinfo.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "services/kmo_file_ops_service.h"
#include "services/kmo_image_service.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/window_caches.h"

namespace {

kmo_monitor_prefs_t folderMonitorPrefs(const KMO_Prefs& prefs) {
  kmo_monitor_prefs_t p;
  p.allDrives = prefs.ints.value(pref_key::AllDriveFolderMonitor);
  p.network = prefs.ints.value(pref_key::NetworkFolderMonitor);
  p.unknown = prefs.ints.value(pref_key::UnknownDriveFolderMonitor);
  p.removable = prefs.ints.value(pref_key::RemovableFolderMonitor);
  return p;
}

}  // namespace

KMO_FoldersController::KMO_FoldersController(const kmo_folders_parts_t& parts,
                                             const kmo_folders_services_t& services)
    : kmo_folders_parts_t(parts), services_(services) {
  // A new current folder while a browse spans many folders is remembered
  // as visited (when asked), then marked in the panel.
  connect(&context, &KMO_Context::currentFolderChanged, this,
          [this](const QString& folder, const QString& previous) {
            recent.visitFolder(folder, previous);
            if (!folder.isEmpty()) markOpenFolder(folder);
          });
  connect(&context, &KMO_Context::openedFolderChanged, this, &KMO_FoldersController::markOpenFolder);
}

KMO_FoldersController::~KMO_FoldersController() = default;

void KMO_FoldersController::connectSignals() {
  if (!caches.folderWatcher()) return;
  connect(caches.folderWatcher(), &QFileSystemWatcher::directoryChanged, this,
          &KMO_FoldersController::fileMonitorDetectsChange);
  connect(caches.folderWatcher(), &QFileSystemWatcher::fileChanged, this,
          &KMO_FoldersController::fileMonitorDetectsChange);
}

void KMO_FoldersController::connectServices(kmo_file_ops_service& fileOps, kmo_windows_service& windows) {
  fileOps_ = &fileOps;
  windows_ = &windows;
}

void KMO_FoldersController::connectFolderPanel(KMO_Folders* panel, folders_data_t* folders) {
  connect(panel, &KMO_Folders::madeVisible, this, &KMO_FoldersController::foldersOpened);
  connect(panel, &KMO_Folders::folderFilterClear, this, &KMO_FoldersController::foldersFilteringReset);
  connect(panel, &KMO_Folders::folderFilterUp, this, &KMO_FoldersController::foldersFilteringLevelUp);
  connect(panel->favoritePanel, &KMO_FavoritePanel::addCurrentFolderToFavoritesList, this,
          &KMO_FoldersController::addCurrentFolderToFavorites);
  connect(folders, &folders_data_t::drivesUnmounted, this, &KMO_FoldersController::drivesUnmounted);
  connect(folders, &folders_data_t::drivesMounted, this, &KMO_FoldersController::drivesMounted);
  connect(folders, &folders_data_t::unmountRequested, this, &KMO_FoldersController::doUnmount);
  connect(folders, &folders_data_t::addToFavoritesRequested, this,
          &KMO_FoldersController::addFolderToFavorites);
  connect(folders, &folders_data_t::unmountError, this, &KMO_FoldersController::unmountErrorHandler);
}

// ---- the folder panel ----

void KMO_FoldersController::markOpenFolder(const QString& folder) {
  if (foldersData) foldersData->setUnsetCurrentFolder(folder, true, false);
  if (gui.foldersWindow) gui.foldersWindow->favoritePanel->currentFolderChanged(folder);
}

void KMO_FoldersController::limitCurrentFolder() {
  if (!foldersData || !foldersData->tree) return;
  const QString folder = foldersData->pathOf(foldersData->view->currentIndex());
  if (!folder.isEmpty()) foldersData->restrictFoldersTree(folder);
}

void KMO_FoldersController::limitUpperFolder() {
  if (!foldersData || !foldersData->tree) return;
  const QModelIndex current = foldersData->view->currentIndex();
  if (!current.isValid()) return;
  const QModelIndex up = current.parent();
  if (up.isValid()) foldersData->restrictFoldersTree(foldersData->pathOf(up));
}

void KMO_FoldersController::foldersFilteringLevelUp() {
  if (!foldersData || !foldersData->tree) return;
  const QModelIndex root = foldersData->view->rootIndex();
  if (root.isValid() && root.parent().isValid())
    foldersData->restrictFoldersTree(foldersData->pathOf(root.parent()));
  else
    foldersData->restrictFoldersTree(QString());
}

void KMO_FoldersController::foldersFilteringReset() {
  if (foldersData && foldersData->tree) foldersData->restrictFoldersTree(QString());
}

void KMO_FoldersController::favoriteFoldersOnOff() {
  KMO_Folders* panel = gui.foldersWindow;
  if (!panel) return;
  const bool show = panel->favoritePanel->isHidden();
  panel->favoritePanel->setVisible(show);
  panel->favouritesVisible = show;
  if (panel->favouritesAction) panel->favouritesAction->setChecked(show);
}

QList<KMO_InstalledVolumeInfo> KMO_FoldersController::systemVolumes() {
  QList<KMO_InstalledVolumeInfo> installed;
  for (const QString& path : getVolumes_mac()) installed.append({path, KMO_DriveType(services_.images.volumeType(path))});
  return installed;
}

// ---- folder monitors and refreshing ----

void KMO_FoldersController::installFilesMonitor(QString folder) {
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  KMO_VolumeInfo volume;
  volume.driveType = KMO_DriveLocal;
  if (tree) volume = tree->getFolderVolume(folder);
  const bool watch = filesMonitorWanted(volume.driveType, folder, folderMonitorPrefs(prefs));
  qDebug() << (watch ? "Installing files monitor for" : "DO NOT INSTALL files monitor for") << folder
           << int(volume.driveType);
  if (caches.folderWatcher()) {
    caches.folderWatcher()->clearAll();
    if (watch && !folder.isEmpty()) caches.folderWatcher()->addPath(folder);
  }
  if (tree && tree->started && tree->folderMonitor) tree->folderMonitor->clearForNotFolder(volume.path);
}

void KMO_FoldersController::installFolderMonitor(const QString& folder) {
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  if (!tree) return;
  if (folderMonitorWanted(tree->getFolderVolume(folder).driveType, folderMonitorPrefs(prefs))) {
    tree->installDirMonitor(tree->fileIndex(folder));
    qDebug() << "Installing dir monitor for" << folder;
  } else {
    qDebug() << "DO NOT INSTALL dir monitor for" << folder;
  }
}

void KMO_FoldersController::fileMonitorDetectsChange() {
  // The cache lives on its own thread: only a queued call reaches it.
  if (KMO_FileNameCache* cache = caches.fileNameCache())
    QMetaObject::invokeMethod(cache, &KMO_FileNameCache::fc_dirChanged, Qt::QueuedConnection);
}

void KMO_FoldersController::refreshFolderTree() {
  if (foldersData) foldersData->refreshFolders();
}

void KMO_FoldersController::refreshSubfolderTree() {
  const QString folder = shownFolder();
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  if (folder.isEmpty() || !tree) return;
  const QModelIndex index = tree->fileIndex(folder);
  if (index.isValid()) fileOps_->wantRefreshFolder(index);
}

void KMO_FoldersController::reloadCurrentFolder() {
  caches.reloadCurrentFolder_ex(prefs.ints.value(pref_key::FlushCacheOnFolderRefresh) > 0);
}

void KMO_FoldersController::foldersOpened() {
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  if (tree && !tree->started) tree->start();
}

int KMO_FoldersController::currentProcessingThreads() {
  // The simplified folder model renames no folder: nothing to wait for.
  if (!foldersData || !foldersData->tree) return 0;
  const int busy = caches.threadController() ? caches.threadController()->countActiveThreads(THR_WORKER) : 0;
  return busy + services_.images.busyDecodes();
}

// ---- favourites ----

void KMO_FoldersController::addFolderToFavorites(const QString& path) {
  ::addFolderToFavorites(*this, path);
}

void KMO_FoldersController::addCurrentFolderToFavorites() {
  const QString folder = shownFolder();
  if (!folder.isEmpty()) addFolderToFavorites(folder);
}

bool KMO_FoldersController::takeProcessingLock() {
  return caches.waitForProcessing(
      5, 5, QStringLiteral("addFolderToFavorites: File open in progress, folder add operation canceled"),
      true, false);
}

void KMO_FoldersController::releaseProcessingLock() {
  if (services_.images.road()) services_.images.road()->lock().clearProcessingLocks_ex(false, false, false);
}

void KMO_FoldersController::addToFavorites(const QString& folder) {
  if (!gui.foldersWindow) return;
  KMO_FavoritePanel* panel = gui.foldersWindow->favoritePanel;
  // The same folder moves to the top; one spelt in other letter case is
  // another favourite.
  QStringList list = panel->folderList();
  list.removeAll(folder);
  list.prepend(folder);
  panel->setFolderlist(list);
}

void KMO_FoldersController::markShownFolder() {
  if (gui.foldersWindow) gui.foldersWindow->favoritePanel->currentFolderChanged(shownFolder());
}

#include "moc_folders_controller.cpp"
