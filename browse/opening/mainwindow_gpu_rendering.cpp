// Switching the views' GPU processing.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::setGPURendering(bool) {}
