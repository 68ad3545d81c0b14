// The main window's preferences commands: running the preferences dialog,
// opening it at the EXIF display settings, and taking over the interface
// changes the dialog reports.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::showPreferences() {}

void KMO_MainWindow::editExifPrefs() {}

void KMO_MainWindow::changeInterface(const QList<int>&) {}
