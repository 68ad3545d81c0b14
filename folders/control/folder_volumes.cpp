// Volumes coming and going: the volume events' port, the caches dropping
// what they hold of a volume, and unloading the shown image.
#include "folders/control/folder_volumes.h"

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
#include "folders/base/kmo_prefix_list.h"
#include "folders/base/kmo_volumeinfo.h"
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

// For message texts only: Qt keeps paths with forward slashes, and the user sees the separators of
// the platform.
QString nativeVolumePath(const QString& path) {
  return QDir::toNativeSeparators(path);
}

}  // namespace

// The event logic in volumes_ gets this object as its port. The slots pass events into it, and it
// calls back through the private overrides below for whatever touches widgets, caches or the tree.
KMO_FolderVolumes::KMO_FolderVolumes(const KMO_FoldersShared& shared)
    : kmo_folders_parts_t(shared.parts()), shared_(shared) {}

QList<KMO_InstalledVolumeInfo> KMO_FolderVolumes::systemVolumes() {
  QList<KMO_InstalledVolumeInfo> installed;
  for (const QString& path : getVolumes_mac())
    installed.append({path, KMO_DriveType(shared_.services().images.volumeType(path))});
  return installed;
}

// ---- volumes coming and going ----

void KMO_FolderVolumes::drivesMounted(const QList<KMO_MountInfo>& mounts) {
  volumes_.drivesMounted(mounts);
}

void KMO_FolderVolumes::drivesUnmounted(const QStringList& paths) {
  volumes_.drivesUnmounted(paths);
}

void KMO_FolderVolumes::doUnmount(const QString& path) {
  volumes_.doUnmount(path);
}

// The numeric code is left unnamed because only the message and the details are passed on.
void KMO_FolderVolumes::unmountErrorHandler(const QString& path, int, const QString& message,
                                            const QString& details) {
  volumes_.unmountErrorHandler(path, message, details);
}

// Drops two separate stores: the image service's caches and the decoder's metadata cache. The port
// also offers the metadata step alone, through clearMetadataForVolume.
void KMO_FolderVolumes::clearCacheForVolume(const QString& volume) {
  shared_.services().images.clearCachesForVolume(volume);
  clearMetadataForVolume(volume);
}

void KMO_FolderVolumes::unloadImage() {
  // The command also drops the tree's watches; the port's overload lets the volume events keep
  // them by passing false.
  unloadImage(true);
}

// Takes the program back to having nothing open: first the views and background caches are
// stopped, then the image data, the context and the opening state are emptied, and last the tree,
// the list and the working directory are reset. Most collaborators are tested for null because
// they may not exist, but the windows service must already have been handed over through
// connectServices.
void KMO_FolderVolumes::unloadImage(bool clearTreeMonitor) {
  kmo_image_service& images = shared_.services().images;
  shared_.windows()->setMultiwindowMode(0, false);
  if (gui.viewGrid) gui.viewGrid->clearAllFiles();
  images.clearJpegCache();
  // A queued call returns at once, so the cache stops when its own event loop gets to it, and the
  // steps below must not count on it having stopped.
  if (KMO_FileNameCache* cache = caches.fileNameCache())
    QMetaObject::invokeMethod(cache, &KMO_FileNameCache::fc_stopCache, Qt::QueuedConnection);
  if (caches.folderWatcher()) caches.folderWatcher()->clearAll();
  caches.stopAllCaches();
  // The opening lock is released here, so that an opening cut short by the unload doesn't leave it
  // held.
  if (images.road()) images.road()->lock().clearProcessingLocks_ex(true, false, false);
  if (rawProcessor) rawProcessor->clearData();
  shownFile.noFile(0, false);
  context.setCurrentFile(QString());
  // The controller listens for changes of the current folder; its handler skips the marking in the
  // tree when the new folder is empty, as it is here.
  context.setCurrentFolder(QString());
  if (images.road()) images.road()->state().prefetchStreak = 0;
  actions.initActionStates();
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  // Clears the watches of the whole tree, whatever their volume, unlike clearTreeMonitorForFolder,
  // which is limited to one path.
  if (clearTreeMonitor && tree && tree->folderMonitor) tree->folderMonitor->clearAll();
  if (foldersData) foldersData->setRootFolder(true);
  // The opened folder is kept in the opening state, apart from the context's current folder, so it
  // has to be emptied separately.
  if (images.road()) images.road()->state().openedFolder.clear();
  if (gui.foldersWindow) gui.foldersWindow->favoritePanel->currentFolderChanged(QString());
  if (gui.viewGrid && gui.viewGrid->scene(-1)) gui.viewGrid->scene(-1)->unloadTextures();
  images.clearFileList();
  // A working directory on a removable volume keeps that volume in use and can block its eject, so
  // the process moves to the home folder.
  QDir::setCurrent(homeFolder());
}

// ---- the volume events' port ----

int KMO_FolderVolumes::runState() {
  // Hands over the raw number, where the opening road's port reduces the same field to a yes or
  // no.
  return kmo_folders_parts_t::initialised;
}

int KMO_FolderVolumes::intPref(const pref_key_t& key) {
  // A preference that isn't stored reads as 0.
  return prefs.ints.value(key, 0);
}

QString KMO_FolderVolumes::stringPref(const pref_key_t& key) {
  return prefs.strings.value(key);
}

QString KMO_FolderVolumes::currentFile() {
  return context.currentFile();
}

QString KMO_FolderVolumes::currentFolder() {
  return context.currentFolder();
}

QString KMO_FolderVolumes::requestedFolder() {
  return shared_.requestedFolder();
}

bool KMO_FolderVolumes::askOpen(const QString& volume, const QString& folder, const QString& extra) {
  // The three texts go into one arg call, which fills all the places in a single pass. With
  // chained calls, a volume named "A%2" would have its own "%2" replaced by the folder.
  QMessageBox box(
      QMessageBox::Question, QStringLiteral("Automated folder open"),
      QStringLiteral("Removable Media at <b>%1</b> insertion detected.<p><font color=blue>Kelmora</font> "
                     "will open <b>%2</b> folder%3<p>You may change this behavior/or turn this warning "
                     "off in Preferences - Removable media")
          .arg(nativeVolumePath(volume), nativeVolumePath(folder), extra),
      QMessageBox::Ok | QMessageBox::Cancel, &window);
  shared_.styleBox(&box);
  // The box is modal, so the caller waits for the answer. Closing it with Escape counts as Cancel
  // and gives false.
  return box.exec() == QMessageBox::Ok;
}

void KMO_FolderVolumes::openWithSubfolders(const QString& folder, int levels) {
  shared_.services().browseModes.openFolderWithSubfolders_part2(folder, levels, true);
}

void KMO_FolderVolumes::markAndOpenFolder(const QString& folder) {
  // The mark is set before the opening starts, and it is set even when there is no opening road
  // and the folder can't be opened.
  shared_.markFolderInTree(folder);
  // The folder panel's own request, made while it reports a mounted volume.
  kmo_image_service& images = shared_.services().images;
  if (images.road())
    images.road()->folders().openThumbnailFolder_nowarn(folder, KMO_FolderOrigin::FolderPanel);
}

void KMO_FolderVolumes::clearMetadataForVolume(const QString& volume) {
  // The decoder hangs off the thumbnail data, and either may be absent; there is then no metadata
  // cache to clear.
  if (thumbnailData && thumbnailData->decoder) thumbnailData->decoder->metadataCache().clearForVolume(volume);
}

void KMO_FolderVolumes::clearTreeMonitorForFolder(const QString& volume) {
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  // A tree that hasn't started is left alone, as is one without a monitor. The tree starts when
  // the folder panel is first shown.
  if (tree && tree->started && tree->folderMonitor) tree->folderMonitor->clearForFolder(volume);
}

void KMO_FolderVolumes::collapseTree() {
  if (foldersData) foldersData->setRootFolder(true);
}

void KMO_FolderVolumes::refreshTree() {
  if (foldersData) foldersData->refreshFolders();
}

void KMO_FolderVolumes::clearProcessingLocks() {
  kmo_image_service& images = shared_.services().images;
  if (images.road()) images.road()->lock().clearProcessingLocks_ex(true, false, false);
}

QString KMO_FolderVolumes::openingFile() {
  KMO_OpeningRoad* road = shared_.services().images.road();
  // The fetched file counts only while the processing lock is held. Once the lock is free, the
  // state may still name a file, but the answer is empty because nothing is being opened.
  return road && road->lock().isHeld() ? road->state().fetchedFile : QString();
}

void KMO_FolderVolumes::unmount(const QString& volume, const QString& fileToReopen) {
  // The file to reopen travels with the request to the tree. Without a tree nothing is unmounted
  // and no error is reported, so a caller that needs to know asks hasTree first.
  if (KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr)
    tree->unmount(volume, fileToReopen);
}

bool KMO_FolderVolumes::hasTree() {
  return foldersData && foldersData->tree;
}

void KMO_FolderVolumes::showEjectError(const QString& volume, const QString& message) {
  // The volume appears in both the title and the text, and the two-argument form keeps a percent
  // sign in its name from being taken as a place for the message.
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Cannot eject %1").arg(nativeVolumePath(volume)),
                  QStringLiteral("Cannot eject %1:<p>%2").arg(nativeVolumePath(volume), message),
                  QMessageBox::Ok, &window);
  shared_.styleBox(&box);
  box.exec();
}

void KMO_FolderVolumes::openFile(const QString& path) {
  // Without an opening road the request is dropped silently.
  if (KMO_OpeningRoad* road = shared_.services().images.road()) road->opening().openPlain(path);
}

QString KMO_FolderVolumes::homeDir() {
  return homeFolder();
}

QString KMO_FolderVolumes::processCurrentDir() {
  return QDir::currentPath();
}

void KMO_FolderVolumes::setProcessCurrentDir(const QString& folder) {
  // A folder that can't be entered leaves the working directory as it was, and the caller isn't
  // told.
  QDir::setCurrent(folder);
}

void KMO_FolderVolumes::log(const QString& line) {
  // Without noquote, Qt would print the line in quotes and escape its special characters.
  qDebug().noquote() << line;
}

#include "moc_folder_volumes.cpp"
