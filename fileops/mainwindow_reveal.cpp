// Showing a path in the desktop's file manager.
#include "app/kmo_mainwindow.h"
#include "fileops/kmo_launcher.h"

void KMO_MainWindow::openFileInFileManager(QWidget*, const QString& path) {
  KMO_Launcher::instance().reveal(path);
}
