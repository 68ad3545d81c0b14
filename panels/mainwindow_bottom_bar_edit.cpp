// The customisation of the bottom bar's items.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::runStatusBarEdit() {}
