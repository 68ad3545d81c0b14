// The start-up path and the process's working folder.
#include <QDir>

#include "folders/base/home_folder.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"

void KMO_MainWindow::setStartupFile(const QString& path) {
  if (!path.isEmpty() && lifecycleController()) lifecycleController()->setStartupPath(path);
}

void KMO_MainWindow::setWorkDir() { QDir::setCurrent(homeFolder()); }
