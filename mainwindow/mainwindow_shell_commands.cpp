// The main window's shell commands of the menus: folder-tree filtering,
// reloading the folder, window modes, panels, keyboard focus and the
// information windows.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

void KMO_MainWindow::returnFromSomething() { logUnavailableCommand("returnFromSomething"); }

void KMO_MainWindow::minimize() { logUnavailableCommand("minimize"); }

void KMO_MainWindow::showAbout() { logUnavailableCommand("showAbout"); }

void KMO_MainWindow::showCameraList() { logUnavailableCommand("showCameraList"); }

void KMO_MainWindow::showLicense() { logUnavailableCommand("showLicense"); }

void KMO_MainWindow::openSomeURL() { logUnavailableCommand("openSomeURL"); }

void KMO_MainWindow::generateShortcutsHTML() { logUnavailableCommand("generateShortcutsHTML"); }

void KMO_MainWindow::showTips() { logUnavailableCommand("showTips"); }

void KMO_MainWindow::manualUpdateCheck() { logUnavailableCommand("manualUpdateCheck"); }

void KMO_MainWindow::showLog() { logUnavailableCommand("showLog"); }

void KMO_MainWindow::revealLog() { logUnavailableCommand("revealLog"); }

// Each panel follows its own show-and-hide action; the window adds nothing.
void KMO_MainWindow::histogramOnOff() {}
void KMO_MainWindow::exifWindowOnOff() {}
void KMO_MainWindow::statsWindowOnOff() {}
void KMO_MainWindow::xmpWindowOnOff() {}
void KMO_MainWindow::foldersOnOff() {}
void KMO_MainWindow::filterWindowOnOff() {}
