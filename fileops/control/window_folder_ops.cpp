#include "fileops/control/window_folder_ops.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QMetaObject>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/folders_data.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemmodel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "metadata/kmo_metadata_decoder.h"
#include "prefs/base/kmo_interface_style.h"
#include "services/kmo_folders_service.h"
#include "services/kmo_image_service.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

KMO_FileSystemTree* KMO_WindowFolderOps::tree() const {
  return w.foldersData ? w.foldersData->tree : nullptr;
}

bool KMO_WindowFolderOps::hasTree() { return tree() != nullptr; }

int KMO_WindowFolderOps::intPref(const pref_key_t& key) {
  return w.prefs.ints.value(key, 0);
}

QString KMO_WindowFolderOps::pathOf(const QModelIndex& index) {
  return tree() ? tree()->filePath(index) : QString();
}

QStringList KMO_WindowFolderOps::clearTreeWatches(const QString& folder) {
  KMO_FileSystemTree* t = tree();
  if (!t || !t->started || !t->folderMonitor) return {};
  return t->folderMonitor->clearForFolder(folder);
}

void KMO_WindowFolderOps::addTreeWatches(const QStringList& paths) {
  if (KMO_FileSystemTree* t = tree(); t && t->folderMonitor) t->folderMonitor->addPaths(paths);
}

QStringList KMO_WindowFolderOps::windowWatches() {
  return w.caches.folderWatcher()
             ? w.caches.folderWatcher()->directories() + w.caches.folderWatcher()->files()
             : QStringList();
}

void KMO_WindowFolderOps::removeWindowWatches(const QStringList& paths) {
  if (w.caches.folderWatcher()) w.caches.folderWatcher()->removePaths(paths);
}

bool KMO_WindowFolderOps::removeFolder(const QModelIndex& index) { return tree() && tree()->rmdir(index); }

bool KMO_WindowFolderOps::retryRename(const QModelIndex& index, const QVariant& value, int role) {
  KMO_FileSystemTree* t = tree();
  if (!t || !t->fileSystemModel()) return false;
  return t->fileSystemModel()->setData(t->mapToSource(index), value, role);
}

void KMO_WindowFolderOps::pauseAllCaches() {
  w.caches.pauseAllCaches();
}

void KMO_WindowFolderOps::resumeAllCaches() {
  w.caches.resumeAllCaches();
}

int KMO_WindowFolderOps::processingThreads() {
  return folders_.currentProcessingThreads();
}

void KMO_WindowFolderOps::processEvents(int ms) {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, ms);
}

qint64 KMO_WindowFolderOps::nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

void KMO_WindowFolderOps::showBox(box_icon_t icon, const QString& title, const QString& text) {
  QMessageBox box(icon == Critical ? QMessageBox::Critical : QMessageBox::Warning, title, text,
                  QMessageBox::Ok, &w.window);
  if (prefInt(w.prefs, pref_key::DialogsFont) > 0) box.setStyleSheet(w.style.dialogStyle);
  box.exec();
}

QStringList& KMO_WindowFolderOps::recentFolders() {
  return w.actions.recentFolders();
}

QStringList& KMO_WindowFolderOps::recentFiles() {
  return w.actions.recentFiles();
}

QStringList KMO_WindowFolderOps::storedList(const QString& key) { return KMO_Settings().value(key).toStringList(); }

void KMO_WindowFolderOps::storeList(const QString& key, const QStringList& list) {
  KMO_Settings top;
  top.setValue(key, list);
  top.sync();
}

QStringList KMO_WindowFolderOps::favorites() {
  return w.gui.foldersWindow ? w.gui.foldersWindow->favoritePanel->folderList() : QStringList();
}

void KMO_WindowFolderOps::setFavorites(const QStringList& list) {
  if (w.gui.foldersWindow) w.gui.foldersWindow->favoritePanel->setFolderlist(list);
}

void KMO_WindowFolderOps::listsChanged() {
  if (w.gui.foldersWindow) {
    const QString working = currentFolder().isEmpty() ? listFolder() : currentFolder();
    w.gui.foldersWindow->favoritePanel->currentFolderChanged(working);
  }
  w.actions.updateRecentFileActions();
  w.actions.updateRecentFolderActions();
  folders_.loadRecentCopyToFolders();
  folders_.loadRecentMoveToFolders();
}

void KMO_WindowFolderOps::clearCacheForVolume(const QString& folder) {
  folders_.clearCacheForVolume(folder);
}

void KMO_WindowFolderOps::decoderFolderRenamed(const QString& oldPath, const QString& newPath) {
  if (w.thumbnailData && w.thumbnailData->decoder) w.thumbnailData->decoder->folderRenamed(oldPath, newPath);
}

QString KMO_WindowFolderOps::currentFile() {
  return w.context.currentFile();
}

QString KMO_WindowFolderOps::currentFolder() {
  return w.context.currentFolder();
}

QString KMO_WindowFolderOps::listFolder() {
  return images_.road() ? images_.road()->state().openedFolder : QString();
}

void KMO_WindowFolderOps::setOpenPaths(const QString& file, const QString& folder, const QString& listFolder) {
  if (!images_.road()) return;
  KMO_OpeningState& state = images_.road()->state();
  state.currentFile = file;
  state.currentFolder = folder;
  state.openedFolder = listFolder;
  state.prefetchStreak = 0;
}

void KMO_WindowFolderOps::thumbListFolderRenamed(const QString& oldPath, const QString& newPath) {
  if (w.context.listModel()) w.context.listModel()->replaceFolders(oldPath, newPath);
}

void KMO_WindowFolderOps::fileNameCacheFolderRenamed(const QString& oldPath, const QString& newPath,
                                                     const QString& working) {
  // The cache lives on its own thread.
  if (KMO_FileNameCache* cache = w.caches.fileNameCache())
    QMetaObject::invokeMethod(
        cache, [cache, oldPath, newPath, working] { cache->fc_currentFolderRenamed(oldPath, newPath, working); },
        Qt::QueuedConnection);
}
