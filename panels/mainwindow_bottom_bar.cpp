// The main window's bottom-bar customisation.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::runStatusBarEdit() {}
