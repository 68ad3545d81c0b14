// The main window's browse-mode commands: a folder with its subfolders and
// a fixed file list.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

void KMO_MainWindow::openFolderWithSubfolders() { logUnavailableCommand("openFolderWithSubfolders"); }

void KMO_MainWindow::openFileList() { logUnavailableCommand("openFileList"); }
