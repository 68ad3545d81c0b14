// The main window's shell commands of the menus: folder-tree filtering,
// reloading the folder, window modes, panels, keyboard focus and the
// information windows.
#include "mainwindow/kmo_mainwindow.h"

void KMO_MainWindow::histogramOnOff() {}  // the panel follows its own show-and-hide action
void KMO_MainWindow::exifWindowOnOff() {}  // the panel follows its own show-and-hide action
void KMO_MainWindow::statsWindowOnOff() {}  // the panel follows its own show-and-hide action
void KMO_MainWindow::xmpWindowOnOff() {}  // the panel follows its own show-and-hide action
void KMO_MainWindow::filterWindowOnOff() {}  // the panel follows its own show-and-hide action
