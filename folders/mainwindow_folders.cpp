// The main window's folder panel, favourites and volumes.
#include "app/kmo_mainwindow.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"

// The folder tree is built the first time its panel shows.
void KMO_MainWindow::foldersOpened() {
  if (foldersData && foldersData->tree && !foldersData->tree->started) foldersData->tree->start();
}

void KMO_MainWindow::addCurrentFolderToFavorites() {}

void KMO_MainWindow::drivesUnmounted(const QStringList&) {}

void KMO_MainWindow::drivesMounted(const QList<KMO_MountInfo>&) {}

void KMO_MainWindow::doUnmount(const QString&) {}

void KMO_MainWindow::addFolderToFavorites(const QString&) {}

void KMO_MainWindow::unmountErrorHandler(const QString&, int, const QString&, const QString&) {}
