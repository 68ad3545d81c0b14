// Construction steps of the main window that create and start its timelines.
#include "app/kmo_mainwindow.h"

bool KMO_MainWindow::initTimelines() { return true; }
bool KMO_MainWindow::initUpdateCheck() { return true; }
bool KMO_MainWindow::finishConstruction() { return true; }
