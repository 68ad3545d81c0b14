// The main window's commands on the remembered file filter of the folder.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

void KMO_MainWindow::toggleFileFiltering() { logUnavailableCommand("toggleFileFiltering"); }

void KMO_MainWindow::rememberCurrentFiltering() { logUnavailableCommand("rememberCurrentFiltering"); }

void KMO_MainWindow::recallCurrentFiltering() { logUnavailableCommand("recallCurrentFiltering"); }
