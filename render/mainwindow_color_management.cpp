// Display colour management of the main window.
#include <QFile>

#include "app/kmo_mainwindow.h"

void KMO_MainWindow::makeDisplayProfiles(bool, int, QProgressDialog*) {}

QByteArray KMO_MainWindow::loadICMFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}
