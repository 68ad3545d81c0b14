// The main window's browse-mode commands: a folder with its subfolders, a
// fixed file list, the hot folder and the slideshow.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

void KMO_MainWindow::hotfolderMode() { logUnavailableCommand("hotfolderMode"); }

void KMO_MainWindow::slideshowMode() { logUnavailableCommand("slideshowMode"); }
