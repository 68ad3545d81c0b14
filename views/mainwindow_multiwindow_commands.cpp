// The main window's multi-window commands of the menus: the copies, swaps
// and clearing of the secondary windows.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

void KMO_MainWindow::copyToWindow0() { logUnavailableCommand("copyToWindow0"); }

void KMO_MainWindow::copyToWindow1() { logUnavailableCommand("copyToWindow1"); }

void KMO_MainWindow::copyToWindow2() { logUnavailableCommand("copyToWindow2"); }

void KMO_MainWindow::copyToWindow0Next() { logUnavailableCommand("copyToWindow0Next"); }

void KMO_MainWindow::copyToWindow1Next() { logUnavailableCommand("copyToWindow1Next"); }

void KMO_MainWindow::copyToWindow2Next() { logUnavailableCommand("copyToWindow2Next"); }

void KMO_MainWindow::copyFromWindow0() { logUnavailableCommand("copyFromWindow0"); }

void KMO_MainWindow::copyFromWindow1() { logUnavailableCommand("copyFromWindow1"); }

void KMO_MainWindow::copyFromWindow2() { logUnavailableCommand("copyFromWindow2"); }

void KMO_MainWindow::swapWithWindow0() { logUnavailableCommand("swapWithWindow0"); }

void KMO_MainWindow::swapWithWindow1() { logUnavailableCommand("swapWithWindow1"); }

void KMO_MainWindow::swapWithWindow2() { logUnavailableCommand("swapWithWindow2"); }

void KMO_MainWindow::copySettingsWindow0() { logUnavailableCommand("copySettingsWindow0"); }

void KMO_MainWindow::copySettingsWindow1() { logUnavailableCommand("copySettingsWindow1"); }

void KMO_MainWindow::copySettingsWindow2() { logUnavailableCommand("copySettingsWindow2"); }

void KMO_MainWindow::clearSubwindow0() { logUnavailableCommand("clearSubwindow0"); }

void KMO_MainWindow::clearSubwindow1() { logUnavailableCommand("clearSubwindow1"); }

void KMO_MainWindow::clearSubwindow2() { logUnavailableCommand("clearSubwindow2"); }
