// The main window's display handlers that apply a display state to the
// image views: shown channel, focus peaking, overlay grid and on-screen sharpening.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::setChannelMask(int, bool) {}

void KMO_MainWindow::setFP() {}

void KMO_MainWindow::setOverlayGridByIndex(int) {}

void KMO_MainWindow::turnUSMEX(int) {}

