// Opening a folder or file as if it had been dropped on the window.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::openDroppedFolder(const QString& path, int flags) {
  Q_UNUSED(path);
  Q_UNUSED(flags);
  folderOpenedSinceStart = true;
}

void KMO_MainWindow::openDroppedFile(const QString& path, int row, unsigned flags) {
  Q_UNUSED(path);
  Q_UNUSED(row);
  Q_UNUSED(flags);
  folderOpenedSinceStart = true;
}

void KMO_MainWindow::openDroppedFile2(const QString& path, int window) {
  Q_UNUSED(path);
  Q_UNUSED(window);
  folderOpenedSinceStart = true;
}
