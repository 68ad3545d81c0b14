// The thumbnail list's work on the main window's periodic timeline: the
// metadata reading progress, the statistics and a pending filter pass.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::displayMDFetcherProgress(int frame) { Q_UNUSED(frame); }
void KMO_MainWindow::recalculateStats(int frame) { Q_UNUSED(frame); }
void KMO_MainWindow::doFilesFilter(int frame) { Q_UNUSED(frame); }
