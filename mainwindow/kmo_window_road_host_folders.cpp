// The road host's answers about the folder panel: marking the open folder,
// limiting the tree and expanding a folder, through the panel controller.
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/kmo_window_road_host.h"
#include "browse/filelist/base/browsing_mode.h"
#include "folders/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_filesystemtree.h"

void KMO_WindowRoadHost::setCurrentFolder(const QString& folder) { w.setCurrentFolder(folder); }

// The marking itself is the folder controller's work; the host only passes the path on.
void KMO_WindowRoadHost::selectFolderInTree(const QString& path) {
  w.foldersController()->markOpenFolder(path);
}

// The folder data can exist before or without its tree, so both are tested. Calls that use the
// tree directly ask this first.
bool KMO_WindowRoadHost::hasFolderTree() const { return w.foldersData && w.foldersData->tree; }

QString KMO_WindowRoadHost::senderName() const { return w.senderObjectName(); }

bool KMO_WindowRoadHost::treeIndexOf(const QString& path, QString& parent) const {
  if (!hasFolderTree()) return false;
  KMO_FileSystemTree* tree = w.foldersData->tree;
  const QModelIndex index = tree->fileIndex(path);
  if (!index.isValid()) return false;
  // A top-level entry has no valid parent index: the result is still true, but parent keeps
  // whatever the caller put in it. Callers should set it beforehand to tell the two cases apart.
  if (index.parent().isValid()) parent = tree->filePath(index.parent());
  return true;
}

void KMO_WindowRoadHost::restrictFoldersTree(const QString& path) {
  if (w.foldersData) w.foldersData->restrictFoldersTree(path);
}

void KMO_WindowRoadHost::expandFolder(const QString& folder) {
  if (w.foldersData) w.foldersData->expandFolder(folder, true);
}

void KMO_WindowRoadHost::followBrowsingMode(browsingMode_t mode) {
  if (!w.foldersData || mode == BrowseHotfolder) return;
  // Subfolder and fixed-list browsing set the flag; the other modes that get this far, such as a
  // plain folder, reset it to false.
  w.foldersData->view->nonFolderBrowsing = mode == BrowseSubfolders || mode == BrowseFixedList;
}
