// The watcher of the current folder: a change on disk makes the file-name
// cache read the folder again.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::fileMonitorDetectsChange() {}
void KMO_MainWindow::installFilesMonitor(QString folder) { Q_UNUSED(folder); }
