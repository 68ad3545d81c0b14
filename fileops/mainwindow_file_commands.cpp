// The main window's file commands of the menus: the file manager and the
// external programs.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

void KMO_MainWindow::openInFileManager() { logUnavailableCommand("openInFileManager"); }

void KMO_MainWindow::runExternalProgram() { logUnavailableCommand("runExternalProgram"); }

void KMO_MainWindow::runBatchExternalProgram() { logUnavailableCommand("runBatchExternalProgram"); }

void KMO_MainWindow::openScriptsFolder() { logUnavailableCommand("openScriptsFolder"); }
