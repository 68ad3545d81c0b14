// The main window's shell commands of the menus: folder-tree filtering,
// reloading the folder, window modes, panels, keyboard focus and the
// information windows.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

void KMO_MainWindow::turnFilenameFilter() { logUnavailableCommand("turnFilenameFilter"); }

void KMO_MainWindow::fetchAllThumbnails() { logUnavailableCommand("fetchAllThumbnails"); }

void KMO_MainWindow::setFocusToFolders() { logUnavailableCommand("setFocusToFolders"); }

void KMO_MainWindow::setFocusToFavoriteFolders() { logUnavailableCommand("setFocusToFavoriteFolders"); }

void KMO_MainWindow::setFocusToGrid() { logUnavailableCommand("setFocusToGrid"); }

void KMO_MainWindow::setFocusToFilmstrip() { logUnavailableCommand("setFocusToFilmstrip"); }

void KMO_MainWindow::resetDockPositions() { logUnavailableCommand("resetDockPositions"); }

// Each panel follows its own show-and-hide action; the window adds nothing.
void KMO_MainWindow::histogramOnOff() {}
void KMO_MainWindow::exifWindowOnOff() {}
void KMO_MainWindow::statsWindowOnOff() {}
void KMO_MainWindow::xmpWindowOnOff() {}
void KMO_MainWindow::filterWindowOnOff() {}
