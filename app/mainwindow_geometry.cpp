// Placing the main window on the desktop at start.
#include "app/kmo_mainwindow.h"

bool KMO_MainWindow::placeWindow() { return true; }
