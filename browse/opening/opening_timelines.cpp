// The opening road's work on the main window's timelines: the delayed
// opening of the file chosen in a thumbnail view and the prefetch of the
// neighbouring files.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::openFileQueuedByThumbView() {}
void KMO_MainWindow::runFilePrefetch(int frame) { Q_UNUSED(frame); }
