// The folders controller's connections, and the folder panel's
// commands: limiting the tree to a folder, the two folder monitors and
// refreshing the tree or the listed folder; what the other features ask
// goes to the object of its concern.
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

// The concern objects are all built from shared_, so it must stay declared before them in the
// class. That order also destroys it after them, which keeps the references they hold valid to the
// end.
KMO_FoldersController::KMO_FoldersController(const kmo_folders_parts_t& parts,
                                             const kmo_folders_services_t& services)
    : kmo_folders_parts_t(parts), shared_(parts, services) {
  // The command objects are the controller's children: the command table
  // connects the actions to them, and they end before it.
  for (QObject* part :
       std::initializer_list<QObject*>{&recent_, &marks_, &favorites_, &volumes_, &thumbsDB_, &frames_})
    part->setParent(this);
  // A new current folder while a browse spans many folders is remembered
  // as visited (when asked), then marked in the panel.
  connect(&context, &KMO_Context::currentFolderChanged, this,
          [this](const QString& folder, const QString& previous) {
            // The visit is reported for an empty folder too, as when the image is unloaded; only
            // the marking below is skipped then.
            recent_.visitFolder(folder, previous);
            if (!folder.isEmpty()) shared_.markOpenFolder(folder);
          });
  connect(&context, &KMO_Context::openedFolderChanged, this,
          [this](const QString& folder) { shared_.markOpenFolder(folder); });
}

// The concern objects are members as well as QObject children. Members are destroyed before the
// QObject base, and each one leaves its parent's child list as it goes, so the base finds none of
// them left to delete.
KMO_FoldersController::~KMO_FoldersController() = default;

void KMO_FoldersController::connectSignals() {
  // Without a watcher nothing is connected, and nothing here tries again later, so the watcher has
  // to exist before this call.
  if (!caches.folderWatcher()) return;
  // Both signals carry the changed path, but the slot takes no argument: a change of any watched
  // file or folder leads to the same rereading of the list.
  connect(caches.folderWatcher(), &QFileSystemWatcher::directoryChanged, this,
          &KMO_FoldersController::fileMonitorDetectsChange);
  connect(caches.folderWatcher(), &QFileSystemWatcher::fileChanged, this,
          &KMO_FoldersController::fileMonitorDetectsChange);
}

void KMO_FoldersController::connectServices(kmo_file_ops_service& fileOps, kmo_windows_service& windows) {
  shared_.connectServices(fileOps, windows);
}

// Call this once per panel: the connections aren't made unique, so a second call would run every
// handler twice for each signal. Tree filtering is handled by the controller itself, while
// favourites and volume reports go straight to the objects that own them. The panel's favourites
// must already exist.
void KMO_FoldersController::connectFolderPanel(KMO_Folders* panel, folders_data_t* folders) {
  connect(panel, &KMO_Folders::madeVisible, this, &KMO_FoldersController::foldersOpened);
  connect(panel, &KMO_Folders::folderFilterClear, this, &KMO_FoldersController::foldersFilteringReset);
  connect(panel, &KMO_Folders::folderFilterUp, this, &KMO_FoldersController::foldersFilteringLevelUp);
  connect(panel->favoritePanel, &KMO_FavoritePanel::addCurrentFolderToFavoritesList, &favorites_,
          &KMO_FolderFavorites::addCurrentFolderToFavorites);
  connect(folders, &folders_data_t::drivesUnmounted, &volumes_, &KMO_FolderVolumes::drivesUnmounted);
  connect(folders, &folders_data_t::drivesMounted, &volumes_, &KMO_FolderVolumes::drivesMounted);
  connect(folders, &folders_data_t::unmountRequested, &volumes_, &KMO_FolderVolumes::doUnmount);
  connect(folders, &folders_data_t::addToFavoritesRequested, &favorites_,
          &KMO_FolderFavorites::addFolderToFavorites);
  connect(folders, &folders_data_t::unmountError, &volumes_, &KMO_FolderVolumes::unmountErrorHandler);
}

// ---- the folder panel ----

void KMO_FoldersController::limitCurrentFolder() {
  if (!foldersData || !foldersData->tree) return;
  const QString folder = foldersData->pathOf(foldersData->view->currentIndex());
  // An empty path must not go through, because restrictFoldersTree with an empty path is how
  // foldersFilteringReset lifts the limit.
  if (!folder.isEmpty()) foldersData->restrictFoldersTree(folder);
}

void KMO_FoldersController::limitUpperFolder() {
  if (!foldersData || !foldersData->tree) return;
  const QModelIndex current = foldersData->view->currentIndex();
  if (!current.isValid()) return;
  // Works from the selected row, not from the present limit: with /a/b/c selected the tree is
  // limited to /a/b. A top-level row has no parent, and the limit then stays as it is.
  const QModelIndex up = current.parent();
  if (up.isValid()) foldersData->restrictFoldersTree(foldersData->pathOf(up));
}

void KMO_FoldersController::foldersFilteringLevelUp() {
  if (!foldersData || !foldersData->tree) return;
  // Starts from the view's root, which is the present limit, whatever row is selected. A tree
  // limited to /a/b widens to /a; when the root has no parent, the limit is lifted altogether.
  const QModelIndex root = foldersData->view->rootIndex();
  if (root.isValid() && root.parent().isValid())
    foldersData->restrictFoldersTree(foldersData->pathOf(root.parent()));
  else
    foldersData->restrictFoldersTree(QString());
}

void KMO_FoldersController::foldersFilteringReset() {
  if (foldersData && foldersData->tree) foldersData->restrictFoldersTree(QString());
}

// ---- folder monitors and refreshing ----

void KMO_FoldersController::installFilesMonitor(QString folder) {
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  KMO_VolumeInfo volume;
  // Without a tree the drive can't be looked up, so the folder is treated as being on a local
  // drive.
  volume.driveType = KMO_DriveLocal;
  if (tree) volume = tree->getFolderVolume(folder);
  // Uses a rule of its own, separate from the tree's folderMonitorWanted, and takes the folder as
  // well as the drive type.
  const bool watch = filesMonitorWanted(volume.driveType, folder, shared_.monitorPrefs());
  qDebug() << (watch ? "Installing files monitor for" : "DO NOT INSTALL files monitor for") << folder
           << int(volume.driveType);
  if (caches.folderWatcher()) {
    // The old watch goes first, even when the new folder isn't to be watched. Otherwise changes in
    // a folder no longer listed would still make the cache reread its list.
    caches.folderWatcher()->clearAll();
    if (watch && !folder.isEmpty()) caches.folderWatcher()->addPath(folder);
  }
  // The tree's monitor is given the path of the volume, not of the folder, and this happens
  // whether or not the folder itself is watched.
  if (tree && tree->started && tree->folderMonitor) tree->folderMonitor->clearForNotFolder(volume.path);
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
  const QString folder = shared_.shownFolder();
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  if (folder.isEmpty() || !tree) return;
  // The shown folder may be missing from the tree, and there is then no row to refresh.
  const QModelIndex index = tree->fileIndex(folder);
  // The refresh is asked of the file operations, so connectServices must have run before this
  // command.
  if (index.isValid()) shared_.fileOps()->wantRefreshFolder(index);
}

void KMO_FoldersController::reloadCurrentFolder() {
  shared_.reloadCurrentFolder();
}

void KMO_FoldersController::foldersOpened() {
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  // The panel may become visible many times, but a tree that is already started isn't started
  // again.
  if (tree && !tree->started) tree->start();
}

int KMO_FoldersController::currentProcessingThreads() {
  // The simplified folder model renames no folder: nothing to wait for.
  if (!foldersData || !foldersData->tree) return 0;
  // With no thread controller the workers count as none, and the image service's decodes are still
  // added: two active workers and one busy decode give 3.
  const int busy = caches.threadController() ? caches.threadController()->countActiveThreads(THR_WORKER) : 0;
  return busy + shared_.services().images.busyDecodes();
}

// ---- what the other features ask ----

void KMO_FoldersController::rememberFolder(const QString& folder, int position) {
  recent_.rememberFolder(folder, position);
}

void KMO_FoldersController::installFolderMonitor(const QString& path) {
  // The override is private in KMO_FolderRoad, so the call goes through road(), which returns the
  // port where it can be reached.
  road().installFolderMonitor(path);
}

void KMO_FoldersController::updateRecentCopyToFolders(const QString& folder) {
  recent_.updateRecentCopyToFolders(folder);
}

void KMO_FoldersController::updateRecentMoveToFolders(const QString& folder) {
  recent_.updateRecentMoveToFolders(folder);
}

void KMO_FoldersController::loadRecentCopyToFolders() {
  recent_.loadRecentCopyToFolders();
}

void KMO_FoldersController::loadRecentMoveToFolders() {
  recent_.loadRecentMoveToFolders();
}

void KMO_FoldersController::clearCacheForVolume(const QString& volume) {
  // The cast to the port is needed because KMO_FolderVolumes declares this override private. The
  // call is virtual, so it still runs that class's version, which clears the image and metadata
  // caches.
  static_cast<KMO_VolumeEventsPort&>(volumes_).clearCacheForVolume(volume);
}

void KMO_FoldersController::selectAllFiles() {
  marks_.selectAllFiles();
}

QList<KMO_InstalledVolumeInfo> KMO_FoldersController::systemVolumes() {
  return volumes_.systemVolumes();
}

#include "moc_folders_controller.cpp"
