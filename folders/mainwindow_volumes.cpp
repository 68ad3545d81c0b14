// The main window's reactions to volumes coming and going, and unloading
// the shown image.
#include <QDir>
#include <QMetaObject>

#include "app/kmo_mainwindow.h"
#include "browse/opening/opening_controller.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/folders_data.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "folders/window_folder_commands.h"
#include "mainwindow/base/kmo_processing_lock.h"
#include "metadata/kmo_metadata_decoder.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"

// Defined here, where the full class is known, so that delete runs its destructor. The window's
// header can do with a forward declaration.
void KMO_MainWindow::KMO_WindowFolderCommandsDeleter::operator()(KMO_WindowFolderCommands* parts) const {
  delete parts;
}

// Creates the object on first use and returns the same one afterwards, so the volume, recent and
// selection parts keep their state between commands.
KMO_WindowFolderCommands& KMO_MainWindow::folderCommands() {
  if (!folderCommands_) folderCommands_.reset(new KMO_WindowFolderCommands(*this));
  return *folderCommands_;
}

void KMO_MainWindow::drivesMounted(const QList<KMO_MountInfo>& mounts) { folderCommands().volumes.drivesMounted(mounts); }

void KMO_MainWindow::drivesUnmounted(const QStringList& paths) { folderCommands().volumes.drivesUnmounted(paths); }

void KMO_MainWindow::doUnmount(const QString& path) { folderCommands().volumes.doUnmount(path); }

// The unnamed number is dropped; only the path and the two texts are passed on.
void KMO_MainWindow::unmountErrorHandler(const QString& path, int, const QString& message, const QString& details) {
  folderCommands().volumes.unmountErrorHandler(path, message, details);
}

void KMO_MainWindow::clearCacheForVolume(const QString& volume) {
  // The image caches live on other threads: only queued calls reach them.
  if (jpegCache) QMetaObject::invokeMethod(jpegCache.get(), "clearForVolume", Qt::QueuedConnection, Q_ARG(QString, volume));
  // The method is looked up by its name at run time, so a renamed slot is not caught by the
  // compiler. The queued call carries its own copy of the volume text.
  if (rawCache) QMetaObject::invokeMethod(rawCache.get(), "clearForVolume", Qt::QueuedConnection, Q_ARG(QString, volume));
  // The metadata cache is cleared directly, within this call, unlike the two image caches.
  folderCommands().clearMetadataForVolume(volume);
}

void KMO_MainWindow::unloadImage() { unloadImageBase(true); }

// Brings the window back to showing no file and no folder. The steps run in order within this
// call, except the two queued ones, which run later when the receivers' event loops reach them.
void KMO_MainWindow::unloadImageBase(bool clearTreeMonitor) {
  setMultiwindowMode(0, false);
  if (gui.viewGrid) gui.viewGrid->clearAllFiles();
  if (jpegCache) QMetaObject::invokeMethod(jpegCache.get(), "clearAll", Qt::QueuedConnection);
  if (fileNameCache) QMetaObject::invokeMethod(fileNameCache, "fc_stopCache", Qt::QueuedConnection);
  if (folderWatcher) folderWatcher->clearAll();
  stopAllCaches();
  if (openingRoad) openingRoad->lock().clearProcessingLocks_ex(true, false, false);
  if (rawProcessor) rawProcessor->clearData();
  noFile(0, false);
  // With these texts empty, the currentFile() and currentFolder() answers of the folder commands
  // are empty too.
  if (openingRoad) {
    openingRoad->state().currentFile.clear();
    openingRoad->state().currentFolder.clear();
    openingRoad->state().prefetchStreak = 0;
  }
  initActionStates();
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  // The tree's monitor is separate from folderWatcher above and is cleared only when the caller
  // asks; unloadImage() does.
  if (clearTreeMonitor && tree && tree->folderMonitor) tree->folderMonitor->clearAll();
  if (foldersData) foldersData->setRootFolder(true);
  // shownFolder() falls back to this text when the current folder is empty, so both have to be
  // cleared before no folder counts as shown.
  if (openingRoad) openingRoad->state().openedFolder.clear();
  if (gui.foldersWindow) gui.foldersWindow->favoritePanel->currentFolderChanged(QString());
  if (gui.viewGrid && gui.viewGrid->scene(-1)) gui.viewGrid->scene(-1)->unloadTextures();
  // Hands the opening controller an empty list with no folder and no file.
  openingController_->getFileList(DualFileInfoList(), QString(), KMO_FC_REFRESHFLAGS(0), QString(), rename_result_t(), QStringList());
  // A working directory on a volume keeps that volume in use and can stop it from being unmounted,
  // so the process moves to the home folder.
  QDir::setCurrent(getHomeDir());
}
