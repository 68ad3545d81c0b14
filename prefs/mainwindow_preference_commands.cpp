// The main window's preference commands of the menus: clearing the recent
// lists and the external-program settings.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

void KMO_MainWindow::runCleanRecentLists() { logUnavailableCommand("runCleanRecentLists"); }

void KMO_MainWindow::showPreferencesEP() { logUnavailableCommand("showPreferencesEP"); }
