// The folders controller's answers to the opening road while it opens a
// folder: the folder tree's marks, watch, limits and refreshes, and what a
// folder change empties (the displayed list, the shown image, the undo
// record of another folder).
#include <QApplication>
#include <QModelIndex>

#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "processing/raw_processor.h"
#include "services/kmo_file_ops_service.h"
#include "services/kmo_image_service.h"
#include "window/shown_file.h"
#include "window/status_texts.h"

bool KMO_FoldersController::initialised() const { return kmo_folders_parts_t::initialised > 0; }

void KMO_FoldersController::refreshFolderInTree(const QString& path) {
  if (hasFolderTree()) foldersData->tree->refreshFolder(path);
}

void KMO_FoldersController::selectFolderInTree(const QString& path) { markOpenFolder(path); }

void KMO_FoldersController::updateStatusBarFoldername(const QString& path) {
  statusTexts.updateStatusBarFoldername(path);
}

// The opening road's call when another folder is opened.
void KMO_FoldersController::clearUndoIfNeeded(const QString& path) {
  if (fileOps_) fileOps_->clearUndoIfNeeded(path);
}

void KMO_FoldersController::emptyDisplayedList() {
  services_.images.clearFileList();
}

void KMO_FoldersController::clearImage() {
  if (rawProcessor) rawProcessor->clearData();
  shownFile.noFile(0, false);
}

bool KMO_FoldersController::hasFolderTree() const {
  return foldersData && foldersData->tree;
}

Qt::KeyboardModifiers KMO_FoldersController::keyboardModifiers() const { return QApplication::keyboardModifiers(); }

bool KMO_FoldersController::treeIndexOf(const QString& path, QString& parent) const {
  if (!hasFolderTree()) return false;
  KMO_FileSystemTree* tree = foldersData->tree;
  const QModelIndex index = tree->fileIndex(path);
  if (!index.isValid()) return false;
  if (index.parent().isValid()) parent = tree->filePath(index.parent());
  return true;
}

void KMO_FoldersController::restrictFoldersTree(const QString& path) {
  if (foldersData) foldersData->restrictFoldersTree(path);
}
