// The main window's reaction to graphics driver settings that break the
// display's texture lookups.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::warnAnisoFiltering() {}
