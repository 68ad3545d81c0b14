// The folders feature's answers to the opening road while it opens a
// folder: the folder tree's marks, watch, limits and refreshes, and what a
// folder change empties (the displayed list, the shown image, the undo
// record of another folder).
#include "folders/control/folder_road.h"

#include <QApplication>
#include <QDebug>
#include <QModelIndex>

#include "folders/base/kmo_volumeinfo.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "processing/raw_processor.h"
#include "services/kmo_file_ops_service.h"
#include "services/kmo_image_service.h"
#include "window/shown_file.h"
#include "window/status_texts.h"

// The reference to the shared object is kept, not a copy, so the object passed in must outlive
// this one.
KMO_FolderRoad::KMO_FolderRoad(const KMO_FoldersShared& shared)
    : kmo_folders_parts_t(shared.parts()), shared_(shared) {}

bool KMO_FolderRoad::initialised() const {
  // The qualified name reaches the inherited field, which this method of the same name hides. Zero
  // and negative values both count as not initialised.
  return kmo_folders_parts_t::initialised > 0;
}

void KMO_FolderRoad::installFolderMonitor(const QString& folder) {
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  if (!tree) return;
  // The type of the drive that holds the folder and the monitor preferences decide together. A
  // refusal only skips the new watch; watches installed earlier stay in place.
  if (folderMonitorWanted(tree->getFolderVolume(folder).driveType, shared_.monitorPrefs())) {
    tree->installDirMonitor(tree->fileIndex(folder));
    qDebug() << "Installing dir monitor for" << folder;
  } else {
    qDebug() << "DO NOT INSTALL dir monitor for" << folder;
  }
}

void KMO_FolderRoad::refreshFolderInTree(const QString& path) {
  if (hasFolderTree()) foldersData->tree->refreshFolder(path);
}

void KMO_FolderRoad::selectFolderInTree(const QString& path) {
  shared_.markOpenFolder(path);
}

void KMO_FolderRoad::updateStatusBarFoldername(const QString& path) {
  statusTexts.updateStatusBarFoldername(path);
}

// The opening road's call when another folder is opened.
void KMO_FolderRoad::clearUndoIfNeeded(const QString& path) {
  // The file operations are handed over after the controller is built, so the pointer is tested
  // before use.
  if (shared_.fileOps()) shared_.fileOps()->clearUndoIfNeeded(path);
}

void KMO_FolderRoad::emptyDisplayedList() {
  shared_.services().images.clearFileList();
}

void KMO_FolderRoad::clearImage() {
  if (rawProcessor) rawProcessor->clearData();
  shownFile.noFile(0, false);
}

bool KMO_FolderRoad::hasFolderTree() const {
  return foldersData && foldersData->tree;
}

Qt::KeyboardModifiers KMO_FolderRoad::keyboardModifiers() const {
  return QApplication::keyboardModifiers();
}

// Returns true when the tree knows the path, and writes parent only if the found row has a valid
// parent itself. For a top-level row the result is true with parent left as it came in, so the
// caller must set it beforehand and can't read an unchanged value as a failure.
bool KMO_FolderRoad::treeIndexOf(const QString& path, QString& parent) const {
  if (!hasFolderTree()) return false;
  KMO_FileSystemTree* tree = foldersData->tree;
  const QModelIndex index = tree->fileIndex(path);
  if (!index.isValid()) return false;
  if (index.parent().isValid()) parent = tree->filePath(index.parent());
  return true;
}

void KMO_FolderRoad::restrictFoldersTree(const QString& path) {
  if (foldersData) foldersData->restrictFoldersTree(path);
}
