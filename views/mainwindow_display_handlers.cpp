// The main window's display handlers that apply a display state to the
// image views: shown channel, focus peaking, overlay grid, boost and linear
// modes, on-screen sharpening, exposure correction and exposure marks.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::setChannelMask(int, bool) {}

void KMO_MainWindow::setFP() {}

void KMO_MainWindow::setOverlayGridByIndex(int) {}

void KMO_MainWindow::boostShadows() {}

void KMO_MainWindow::boostHighlights() {}

void KMO_MainWindow::linearMode() {}

void KMO_MainWindow::turnUSMEX(int) {}

void KMO_MainWindow::turnExposureCorrection() {}

void KMO_MainWindow::turnOE() {}

void KMO_MainWindow::turnUE() {}
