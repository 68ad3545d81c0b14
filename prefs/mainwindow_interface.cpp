// The interface style applied to the main window's parts.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::applyInterface(int changes) { Q_UNUSED(changes); }
