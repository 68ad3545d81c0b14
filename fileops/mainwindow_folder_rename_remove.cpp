// The main window's operations on folders of the folder tree: removing,
// renaming, revealing and refreshing a folder.
#include <QFileInfo>

#include "app/kmo_mainwindow.h"
#include "fileops/kmo_launcher.h"
#include "fileops/window_folder_ops.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"

// Routes the folder tree's remove and rename requests, and the reports that follow them, to one
// helper that is made on first use and shared by these calls. Reveal and refresh need no helper
// and go straight to the launcher and the tree.
void KMO_MainWindow::KMO_WindowFolderOpsDeleter::operator()(KMO_WindowFolderOps* parts) const { delete parts; }

KMO_WindowFolderOps& KMO_MainWindow::folderOps() {
  if (!folderOps_) folderOps_.reset(new KMO_WindowFolderOps(*this));
  return *folderOps_;
}

void KMO_MainWindow::wantRemoveFolder(const QModelIndex& index) { folderOps().ops.wantRemoveFolder(index); }

void KMO_MainWindow::folderRemoved(const QString& folder) { folderOps().ops.folderRemoved(folder); }

void KMO_MainWindow::wantRenameFolder(const QModelIndex& index, const QVariant& value, int role,
                                      const QString& oldName) {
  folderOps().ops.wantRenameFolder(index, value, role, oldName);
}

void KMO_MainWindow::folderRenamed(const QString& oldPath, const QString& newPath) {
  folderOps().ops.folderRenamed(oldPath, newPath);
}

void KMO_MainWindow::folderRenameError(const QString& oldPath, bool stillProcessing) {
  folderOps().ops.folderRenameError(oldPath, stillProcessing);
}

void KMO_MainWindow::wantRevealFolder(const QModelIndex& index) {
  KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr;
  // The tree must exist and the index must be valid before it is turned into a path; otherwise the
  // request is dropped silently.
  if (!tree || index.row() < 0 || index.column() < 0 || !index.model()) return;
  const QString path = tree->filePath(index);
  // The tree can still show a folder that has gone from the disk, so the path is checked there
  // before the launcher gets it.
  if (!path.isEmpty() && QFileInfo::exists(path)) KMO_Launcher::instance().reveal(path);
}

void KMO_MainWindow::wantRefreshFolder(const QModelIndex& index) {
  // With no tree yet there is nothing to refresh, and the call does nothing.
  if (KMO_FileSystemTree* tree = foldersData ? foldersData->tree : nullptr) tree->forcedRefreshFolderFromNode(index);
}
