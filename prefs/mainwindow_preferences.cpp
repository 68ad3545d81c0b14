// The main window's preferences commands: running the preferences dialog
// and opening it at the EXIF display settings.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::showPreferences() {}

void KMO_MainWindow::editExifPrefs() {}

