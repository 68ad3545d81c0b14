// The main window's file commands of the menus: move, copy, rename, reject,
// undelete, undo, the file manager and the external programs.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

void KMO_MainWindow::moveFileSelectFolder() { logUnavailableCommand("moveFileSelectFolder"); }

void KMO_MainWindow::moveFileSubFolder() { logUnavailableCommand("moveFileSubFolder"); }

void KMO_MainWindow::moveFileSameFolder() { logUnavailableCommand("moveFileSameFolder"); }

void KMO_MainWindow::copyFileSelectFolder() { logUnavailableCommand("copyFileSelectFolder"); }

void KMO_MainWindow::copyFileSubFolder() { logUnavailableCommand("copyFileSubFolder"); }

void KMO_MainWindow::copyFileSameFolder() { logUnavailableCommand("copyFileSameFolder"); }

void KMO_MainWindow::renameCurrentFile() { logUnavailableCommand("renameCurrentFile"); }

void KMO_MainWindow::openInFileManager() { logUnavailableCommand("openInFileManager"); }

void KMO_MainWindow::runExternalProgram() { logUnavailableCommand("runExternalProgram"); }

void KMO_MainWindow::moveCurrentToSelected() { logUnavailableCommand("moveCurrentToSelected"); }

void KMO_MainWindow::deleteCurrentFile() { logUnavailableCommand("deleteCurrentFile"); }

void KMO_MainWindow::unDeleteCurrentFile() { logUnavailableCommand("unDeleteCurrentFile"); }

void KMO_MainWindow::clearRejected() { logUnavailableCommand("clearRejected"); }

void KMO_MainWindow::undoLastOp() { logUnavailableCommand("undoLastOp"); }

void KMO_MainWindow::moveFilesBatchSelectFolder() { logUnavailableCommand("moveFilesBatchSelectFolder"); }

void KMO_MainWindow::moveFilesBatchSubFolder() { logUnavailableCommand("moveFilesBatchSubFolder"); }

void KMO_MainWindow::moveFilesBatchSameFolder() { logUnavailableCommand("moveFilesBatchSameFolder"); }

void KMO_MainWindow::copyFilesBatchSelectFolder() { logUnavailableCommand("copyFilesBatchSelectFolder"); }

void KMO_MainWindow::copyFilesBatchSubFolder() { logUnavailableCommand("copyFilesBatchSubFolder"); }

void KMO_MainWindow::copyFilesBatchSameFolder() { logUnavailableCommand("copyFilesBatchSameFolder"); }

void KMO_MainWindow::batchRenameFiles() { logUnavailableCommand("batchRenameFiles"); }

void KMO_MainWindow::runBatchExternalProgram() { logUnavailableCommand("runBatchExternalProgram"); }

void KMO_MainWindow::batchMoveCurrentToSelected() { logUnavailableCommand("batchMoveCurrentToSelected"); }

void KMO_MainWindow::batchDeleteFiles() { logUnavailableCommand("batchDeleteFiles"); }

void KMO_MainWindow::batchUnDeleteFiles() { logUnavailableCommand("batchUnDeleteFiles"); }

void KMO_MainWindow::openScriptsFolder() { logUnavailableCommand("openScriptsFolder"); }
