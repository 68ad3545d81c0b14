// Showing files and folders in the desktop's file manager.
#include <QFileInfo>

#include "app/kmo_mainwindow.h"
#include "fileops/kmo_file_manager.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"

void KMO_MainWindow::openFileInFileManager(QWidget*, const QString& path) {
  // Built on the first call and reused by later ones; it serves only when fileManagerLauncher()
  // returns null.
  static KMO_DesktopFileManager desktop;
  KMO_FileManagerLauncher* launcher = fileManagerLauncher();
  revealInFileManager(path, launcher ? *launcher : desktop);
}

void KMO_MainWindow::wantRevealFolder(const QModelIndex& index) {
  if (!foldersData || !foldersData->tree || !index.isValid() || !index.model()) return;
  const QString path = foldersData->tree->filePath(index);
  // The tree can still show a folder that is gone from the disk, so its existence is checked
  // before the launch.
  if (!path.isEmpty() && QFileInfo::exists(path)) openFileInFileManager(this, path);
}
