// The main window's copy and move commands, their engine and their undo.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

KMO_WindowCopyMove* KMO_MainWindow::copyMoveParts() { return nullptr; }

void KMO_MainWindow::KMO_WindowCopyMoveDeleter::operator()(KMO_WindowCopyMove*) const {}

void KMO_MainWindow::copyOrMoveFilesTo(const kmo_filelist_t&, const QString&, const QString&, unsigned) {
  logUnavailableCommand("copyOrMoveFilesTo");
}

void KMO_MainWindow::fileOpSummary(const KMO_Undo_record&, bool) {}

void KMO_MainWindow::copyFilesBatchSameFolder(const kmo_filelist_t&, const QString&, const QString&) {
  logUnavailableCommand("copyFilesBatchSameFolder");
}

void KMO_MainWindow::moveFilesBatchSameFolder(const kmo_filelist_t&, const QString&, const QString&) {
  logUnavailableCommand("moveFilesBatchSameFolder");
}

void KMO_MainWindow::copyFilesBatchSelectFolder(const kmo_filelist_t&, const QString&) {
  logUnavailableCommand("copyFilesBatchSelectFolder");
}

void KMO_MainWindow::moveFilesBatchSelectFolder(const kmo_filelist_t&, const QString&) {
  logUnavailableCommand("moveFilesBatchSelectFolder");
}

void KMO_MainWindow::copyFilesBatchSubFolder(const kmo_filelist_t&, const QString&) {
  logUnavailableCommand("copyFilesBatchSubFolder");
}

void KMO_MainWindow::moveFilesBatchSubFolder(const kmo_filelist_t&, const QString&) {
  logUnavailableCommand("moveFilesBatchSubFolder");
}

QString KMO_MainWindow::makeSubfolderForCopyMove(const QString&, int, const QString&, const QString&) {
  return QString();
}

QString KMO_MainWindow::selectFolderForCopyMove(const QString&, const QString&, const QString&) { return QString(); }

bool KMO_MainWindow::undoCopy(const KMO_Undo_record&) { return false; }

bool KMO_MainWindow::undoMove(const KMO_Undo_record&, bool) { return false; }

void KMO_MainWindow::updateRecentCopyToFolders(const QString&) {}

void KMO_MainWindow::updateRecentMoveToFolders(const QString&) {}

void KMO_MainWindow::copyFileSameFolder() { logUnavailableCommand("copyFileSameFolder"); }

void KMO_MainWindow::copyFileSelectFolder() { logUnavailableCommand("copyFileSelectFolder"); }

void KMO_MainWindow::copyFileSubFolder() { logUnavailableCommand("copyFileSubFolder"); }

void KMO_MainWindow::moveFileSameFolder() { logUnavailableCommand("moveFileSameFolder"); }

void KMO_MainWindow::moveFileSelectFolder() { logUnavailableCommand("moveFileSelectFolder"); }

void KMO_MainWindow::moveFileSubFolder() { logUnavailableCommand("moveFileSubFolder"); }

void KMO_MainWindow::copyFilesBatchSameFolder() { logUnavailableCommand("copyFilesBatchSameFolder"); }

void KMO_MainWindow::copyFilesBatchSelectFolder() { logUnavailableCommand("copyFilesBatchSelectFolder"); }

void KMO_MainWindow::copyFilesBatchSubFolder() { logUnavailableCommand("copyFilesBatchSubFolder"); }

void KMO_MainWindow::moveFilesBatchSameFolder() { logUnavailableCommand("moveFilesBatchSameFolder"); }

void KMO_MainWindow::moveFilesBatchSelectFolder() { logUnavailableCommand("moveFilesBatchSelectFolder"); }

void KMO_MainWindow::moveFilesBatchSubFolder() { logUnavailableCommand("moveFilesBatchSubFolder"); }

void KMO_MainWindow::undoLastOp() { logUnavailableCommand("undoLastOp"); }
