// The main window's display commands of the menus: zoom, channels, overlay
// grid, exposure inspection, exposure correction, white balance and the
// default rendering.
#include "app/kmo_mainwindow.h"
#include "mainwindow/base/unavailable_command.h"

void KMO_MainWindow::actualPixels() { logUnavailableCommand("actualPixels"); }

void KMO_MainWindow::fitScreenSize() { logUnavailableCommand("fitScreenSize"); }

void KMO_MainWindow::fitScreenWidth() { logUnavailableCommand("fitScreenWidth"); }

void KMO_MainWindow::switchRGB() { logUnavailableCommand("switchRGB"); }

void KMO_MainWindow::switchBWRotate() { logUnavailableCommand("switchBWRotate"); }

void KMO_MainWindow::switchRGBRotate() { logUnavailableCommand("switchRGBRotate"); }

void KMO_MainWindow::switchOverlayGrid() { logUnavailableCommand("switchOverlayGrid"); }

void KMO_MainWindow::boostShadows() { logUnavailableCommand("boostShadows"); }

void KMO_MainWindow::boostHighlights() { logUnavailableCommand("boostHighlights"); }

void KMO_MainWindow::linearMode() { logUnavailableCommand("linearMode"); }

void KMO_MainWindow::turnOE() { logUnavailableCommand("turnOE"); }

void KMO_MainWindow::turnUE() { logUnavailableCommand("turnUE"); }

void KMO_MainWindow::turnWB() { logUnavailableCommand("turnWB"); }

void KMO_MainWindow::turnExposureCorrection() { logUnavailableCommand("turnExposureCorrection"); }

void KMO_MainWindow::turnExposureCorrectionAuto() { logUnavailableCommand("turnExposureCorrectionAuto"); }

void KMO_MainWindow::turnDefaultRendering() { logUnavailableCommand("turnDefaultRendering"); }
