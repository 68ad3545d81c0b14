// The start-up path and the process's working folder.
#include <QDir>
#include <QStandardPaths>

#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/kmo_mainwindow_p.h"

void KMO_MainWindow::setStartupFile(const QString& path) {
  if (!path.isEmpty()) d->startupPath = path;
}

QString KMO_MainWindow::getHomeDir() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
  return QDir::homePath();
}

void KMO_MainWindow::setWorkDir() { QDir::setCurrent(getHomeDir()); }
