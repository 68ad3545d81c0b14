// The main window's operations on folders of the folder tree: files dropped
// on a folder.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::filesDroppedToFolder(const QString&, const QList<QUrl>&) {}
