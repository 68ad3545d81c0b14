// The main window's file commands of the menus: reject, undelete, the
// file manager and the external programs.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

void KMO_MainWindow::openInFileManager() { logUnavailableCommand("openInFileManager"); }

void KMO_MainWindow::runExternalProgram() { logUnavailableCommand("runExternalProgram"); }

void KMO_MainWindow::moveCurrentToSelected() { logUnavailableCommand("moveCurrentToSelected"); }

void KMO_MainWindow::deleteCurrentFile() { logUnavailableCommand("deleteCurrentFile"); }

void KMO_MainWindow::unDeleteCurrentFile() { logUnavailableCommand("unDeleteCurrentFile"); }

void KMO_MainWindow::clearRejected() { logUnavailableCommand("clearRejected"); }

void KMO_MainWindow::runBatchExternalProgram() { logUnavailableCommand("runBatchExternalProgram"); }

void KMO_MainWindow::batchMoveCurrentToSelected() { logUnavailableCommand("batchMoveCurrentToSelected"); }

void KMO_MainWindow::batchDeleteFiles() { logUnavailableCommand("batchDeleteFiles"); }

void KMO_MainWindow::batchUnDeleteFiles() { logUnavailableCommand("batchUnDeleteFiles"); }

void KMO_MainWindow::openScriptsFolder() { logUnavailableCommand("openScriptsFolder"); }
