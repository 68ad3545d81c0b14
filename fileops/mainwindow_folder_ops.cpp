// The main window's operations on folders of the folder tree: files dropped
// on a folder, removing, renaming, revealing and refreshing a folder.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::filesDroppedToFolder(const QString&, const QList<QUrl>&) {}

void KMO_MainWindow::wantRemoveFolder(const QModelIndex&) {}

void KMO_MainWindow::folderRenamed(const QString&, const QString&) {}

void KMO_MainWindow::wantRenameFolder(const QModelIndex&, const QVariant&, int, const QString&) {}

void KMO_MainWindow::wantRefreshFolder(const QModelIndex&) {}
