// The main window's zoom commands of the menus.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

void KMO_MainWindow::actualPixels() { logUnavailableCommand("actualPixels"); }

void KMO_MainWindow::fitScreenSize() { logUnavailableCommand("fitScreenSize"); }

void KMO_MainWindow::fitScreenWidth() { logUnavailableCommand("fitScreenWidth"); }

