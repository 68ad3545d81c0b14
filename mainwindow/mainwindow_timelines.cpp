// The main window's own work on its timelines: laying the thumbnail grid out
// again and the background update check.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::recalculateGridSizeTimed(int frame) { Q_UNUSED(frame); }
void KMO_MainWindow::runBgUpdateCheck() {}
void KMO_MainWindow::backgroundCheckUpdates() {}
void KMO_MainWindow::someDownloaded(QByteArray data, int kind) {
  Q_UNUSED(data);
  Q_UNUSED(kind);
}
void KMO_MainWindow::thumbnailSizeChanged() {}
