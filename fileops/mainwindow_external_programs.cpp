// The search for external programs and the check that they still exist.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::checkForExternalPrograms() {}

void KMO_MainWindow::checkExternalProgramsPresence() {}
