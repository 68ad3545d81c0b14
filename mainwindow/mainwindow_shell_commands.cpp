// The main window's shell commands of the menus: folder-tree filtering,
// reloading the folder, window modes, panels, keyboard focus and the
// information windows.
#include "app/kmo_mainwindow.h"

// Each panel follows its own show-and-hide action; the window adds nothing.
void KMO_MainWindow::histogramOnOff() {}
void KMO_MainWindow::exifWindowOnOff() {}
void KMO_MainWindow::statsWindowOnOff() {}
void KMO_MainWindow::xmpWindowOnOff() {}
void KMO_MainWindow::filterWindowOnOff() {}
