// The manual white balance asked for in its dialog, applied by the animated
// white-balance timeline.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::setAnimatedWB() {}
