// Volumes coming and going: the volume events' port, the caches dropping
// what they hold of a volume, unloading the shown image, and the ports'
// shared answers (preferences, the shown folder, the dialog style).
#include <QDebug>
#include <QDir>
#include <QMessageBox>
#include <QMetaObject>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_folder_opening.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "folders/base/home_folder.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "metadata/kmo_metadata_decoder.h"
#include "prefs/base/kmo_interface_style.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "services/kmo_browse_modes_service.h"
#include "services/kmo_image_service.h"
#include "services/kmo_windows_service.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/shown_file.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

namespace {

QString nativeVolumePath(const QString& path) {
  return QDir::toNativeSeparators(path);
}

}  // namespace

// ---- shared by the ports ----

int KMO_FoldersController::intPref(const pref_key_t& key) {
  // A key without a stored value reads as 0, which the tests for greater than 0 in these files
  // take as off.
  return prefs.ints.value(key, 0);
}

QString KMO_FoldersController::stringPref(const pref_key_t& key) {
  return prefs.strings.value(key);
}

// While no folder is current, the folder the road was asked for stands in. The answer is empty
// when both are.
QString KMO_FoldersController::shownFolder() {
  const QString folder = currentFolder();
  return folder.isEmpty() ? requestedFolder() : folder;
}

// Has to run before the box is shown, as the callers do. The preference is read on each call, so a
// change takes effect with the next box; at 0 or less the box keeps the normal look.
void KMO_FoldersController::styleBox(QWidget* box) {
  if (intPref(pref_key::DialogsFont) > 0) box->setStyleSheet(style.dialogStyle);
}

void KMO_FoldersController::markFolderInTree(const QString& folder) {
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  // A tree that has not started, like a folder the tree has no index for just below, leaves the
  // current mark where it is.
  if (!tree || !tree->started) return;
  const QModelIndex index = tree->fileIndex(folder);
  if (!index.isValid()) return;
  // Marking never opens the folder again.
  KMO_DirView* view = foldersData->view;
  // The view's signals are blocked around setCurrentIndex so that its listeners do not take the
  // mark for a user's choice. The earlier state is put back at the end, which keeps an outer block
  // in force.
  const bool blocked = view->blockSignals(true);
  view->setCurrentIndex(index);
  view->scrollTo(index);
  view->blockSignals(blocked);
}

// ---- volumes coming and going ----

void KMO_FoldersController::drivesMounted(const QList<KMO_MountInfo>& mounts) {
  volumes.drivesMounted(mounts);
}

void KMO_FoldersController::drivesUnmounted(const QStringList& paths) {
  volumes.drivesUnmounted(paths);
}

void KMO_FoldersController::doUnmount(const QString& path) {
  volumes.doUnmount(path);
}

// The number in the middle has no name because it is not used; the path and the two texts are
// passed on.
void KMO_FoldersController::unmountErrorHandler(const QString& path, int, const QString& message,
                                                const QString& details) {
  volumes.unmountErrorHandler(path, message, details);
}

// Covers both places that hold data of a volume: the image caches through the image service, and
// the decoder's metadata cache.
void KMO_FoldersController::clearCacheForVolume(const QString& volume) {
  services_.images.clearCachesForVolume(volume);
  clearMetadataForVolume(volume);
}

// The form without an argument also clears the folder tree's monitor; the overload with a flag
// lets the caller keep it watching.
void KMO_FoldersController::unloadImage() {
  unloadImageBase(true);
}

// Brings the program back to no file and no folder: the views are emptied, the caches stopped, the
// locks released, the image dropped, then the current names, the tree and the list cleared.
// windows_ is used without a check, so it has to be set before the first call.
void KMO_FoldersController::unloadImageBase(bool clearTreeMonitor) {
  windows_->setMultiwindowMode(0, false);
  if (gui.viewGrid) gui.viewGrid->clearAllFiles();
  services_.images.clearJpegCache();
  // The stop request is queued, so it runs when the event loop of the cache's thread reaches it.
  // The lines below do not wait for it and must not rely on the cache having stopped.
  if (KMO_FileNameCache* cache = caches.fileNameCache())
    QMetaObject::invokeMethod(cache, &KMO_FileNameCache::fc_stopCache, Qt::QueuedConnection);
  if (caches.folderWatcher()) caches.folderWatcher()->clearAll();
  caches.stopAllCaches();
  if (services_.images.road()) services_.images.road()->lock().clearProcessingLocks_ex(true, false, false);
  // The processor gives up its data before the window is told that there is no file.
  if (rawProcessor) rawProcessor->clearData();
  shownFile.noFile(0, false);
  // From here on currentFile() and currentFolder() answer empty, so whatever needs the old names
  // has to read them earlier.
  context.setCurrentFile(QString());
  context.setCurrentFolder(QString());
  if (services_.images.road()) services_.images.road()->state().prefetchStreak = 0;
  // Comes after the file and folder are cleared, so the action states are set up for a window with
  // nothing open.
  actions.initActionStates();
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  // With the flag false the tree's monitor goes on watching, although the image and the list are
  // still unloaded.
  if (clearTreeMonitor && tree && tree->folderMonitor) tree->folderMonitor->clearAll();
  if (foldersData) foldersData->setRootFolder(true);
  // shownFolder() falls back to this name when no folder is current. If it were left set, that
  // method would go on answering the folder just unloaded.
  if (services_.images.road()) services_.images.road()->state().openedFolder.clear();
  // An empty name tells the favourites panel that no folder is open any more.
  if (gui.foldersWindow) gui.foldersWindow->favoritePanel->currentFolderChanged(QString());
  if (gui.viewGrid && gui.viewGrid->scene(-1)) gui.viewGrid->scene(-1)->unloadTextures();
  services_.images.clearFileList();
  // On Windows a process keeps its current directory in use, so staying in a folder on a removable
  // drive could stop that drive from being ejected. Moving to the home folder lets go of it.
  QDir::setCurrent(homeFolder());
}

// ---- the volume events' port ----

int KMO_FoldersController::runState() {
  // The field is named through its struct because the method initialised() hides it inside this
  // class. Unlike that method, which answers yes or no, this passes on the raw number, so a start
  // not yet finished (0) and closing (-1) can be told apart.
  return kmo_folders_parts_t::initialised;
}

QString KMO_FoldersController::currentFile() {
  return context.currentFile();
}

QString KMO_FoldersController::currentFolder() {
  return context.currentFolder();
}

QString KMO_FoldersController::requestedFolder() {
  return services_.images.road() ? services_.images.road()->state().openedFolder : QString();
}

// The three texts go into one arg call, which replaces the markers in a single pass; a folder
// whose name contains %3 is then shown as it is. True is returned for Ok alone, so closing the box
// counts as no.
bool KMO_FoldersController::askOpen(const QString& volume, const QString& folder, const QString& extra) {
  QMessageBox box(
      QMessageBox::Question, QStringLiteral("Automated folder open"),
      QStringLiteral("Removable Media at <b>%1</b> insertion detected.<p><font color=blue>Kelmora</font> "
                     "will open <b>%2</b> folder%3<p>You may change this behavior/or turn this warning "
                     "off in Preferences - Removable media")
          .arg(nativeVolumePath(volume), nativeVolumePath(folder), extra),
      QMessageBox::Ok | QMessageBox::Cancel, &window);
  styleBox(&box);
  return box.exec() == QMessageBox::Ok;
}

void KMO_FoldersController::openWithSubfolders(const QString& folder, int levels) {
  services_.browseModes.openFolderWithSubfolders_part2(folder, levels, true);
}

// The mark is set with the view's signals blocked, so the explicit call below is what opens the
// folder. With no road the folder is marked but not opened.
void KMO_FoldersController::markAndOpenFolder(const QString& folder) {
  markFolderInTree(folder);
  // The folder panel's own request, made while it reports a mounted volume.
  if (services_.images.road())
    services_.images.road()->folders().openThumbnailFolder_nowarn(folder, KMO_FolderOrigin::FolderPanel);
}

void KMO_FoldersController::unloadImage(bool clearTreeMonitor) {
  unloadImageBase(clearTreeMonitor);
}

void KMO_FoldersController::clearMetadataForVolume(const QString& volume) {
  if (thumbnailData && thumbnailData->decoder) thumbnailData->decoder->metadataCache().clearForVolume(volume);
}

// Drops the watches under one volume and leaves the others, where unloadImageBase clears the whole
// monitor.
void KMO_FoldersController::clearTreeMonitorForFolder(const QString& volume) {
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  if (tree && tree->started && tree->folderMonitor) tree->folderMonitor->clearForFolder(volume);
}

void KMO_FoldersController::collapseTree() {
  if (foldersData) foldersData->setRootFolder(true);
}

void KMO_FoldersController::refreshTree() {
  if (foldersData) foldersData->refreshFolders();
}

// Releases the locks with the same flags as unloadImageBase, but leaves the image and the list in
// place.
void KMO_FoldersController::clearProcessingLocks() {
  if (services_.images.road()) services_.images.road()->lock().clearProcessingLocks_ex(true, false, false);
}

// fetchedFile counts just while the processing lock is held. Without the lock the name does not
// belong to an opening under way, so the answer is empty.
QString KMO_FoldersController::openingFile() {
  KMO_OpeningRoad* road = services_.images.road();
  return road && road->lock().isHeld() ? road->state().fetchedFile : QString();
}

// Without a tree the request does nothing and reports nothing; hasTree() lets a caller find that
// out beforehand.
void KMO_FoldersController::unmount(const QString& volume, const QString& fileToReopen) {
  if (KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr)
    tree->unmount(volume, fileToReopen);
}

bool KMO_FoldersController::hasTree() {
  return foldersData && foldersData->tree;
}

void KMO_FoldersController::showEjectError(const QString& volume, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Cannot eject %1").arg(nativeVolumePath(volume)),
                  QStringLiteral("Cannot eject %1:<p>%2").arg(nativeVolumePath(volume), message),
                  QMessageBox::Ok, &window);
  styleBox(&box);
  box.exec();
}

void KMO_FoldersController::openFile(const QString& path) {
  if (KMO_OpeningRoad* road = services_.images.road()) road->opening().openPlain(path);
}

QString KMO_FoldersController::homeDir() {
  return homeFolder();
}

QString KMO_FoldersController::processCurrentDir() {
  return QDir::currentPath();
}

void KMO_FoldersController::setProcessCurrentDir(const QString& folder) {
  QDir::setCurrent(folder);
}

// noquote() keeps Windows paths readable, as qDebug would otherwise add quotes and double the
// backslashes.
void KMO_FoldersController::log(const QString& line) {
  qDebug().noquote() << line;
}
