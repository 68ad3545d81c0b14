// The main window's file commands of the menus: rename, reject,
// undelete, the file manager and the external programs.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

void KMO_MainWindow::renameCurrentFile() { logUnavailableCommand("renameCurrentFile"); }

void KMO_MainWindow::openInFileManager() { logUnavailableCommand("openInFileManager"); }

void KMO_MainWindow::runExternalProgram() { logUnavailableCommand("runExternalProgram"); }

void KMO_MainWindow::batchRenameFiles() { logUnavailableCommand("batchRenameFiles"); }

void KMO_MainWindow::runBatchExternalProgram() { logUnavailableCommand("runBatchExternalProgram"); }

void KMO_MainWindow::openScriptsFolder() { logUnavailableCommand("openScriptsFolder"); }
