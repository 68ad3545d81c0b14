// The main window's command that opens a folder chosen in a dialog.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

void KMO_MainWindow::openFolder() { logUnavailableCommand("openFolder"); }
