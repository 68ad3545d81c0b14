// The main window's zoom commands of the menus: actual pixels and the fit to
// the window or to its width. Actual pixels and the fit to the window act
// on the window under the pointer in a layout of several windows; the fit
// to the width on the primary window.
#include "app/kmo_mainwindow.h"
#include "views/zoom_commands.h"

void KMO_MainWindow::actualPixels() {
  if (zoomCommands) zoomCommands->actualPixels_ex(true);
}

void KMO_MainWindow::fitScreenSize() {
  if (zoomCommands) zoomCommands->fitScreenSize_ex(true);
}

void KMO_MainWindow::fitScreenWidth() {
  if (zoomCommands) zoomCommands->fitScreenWidth();
}
