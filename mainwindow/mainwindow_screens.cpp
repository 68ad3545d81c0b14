// The main window's answers to the screens' device pixel ratio.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::evaluateScreenRetina() {}

void KMO_MainWindow::changeMainScreenRetina() {}
