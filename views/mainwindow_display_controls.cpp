// The main window's zoom buttons.
#include "app/kmo_mainwindow.h"
#include "views/zoom_commands.h"

void KMO_MainWindow::zoomPlus() {
  if (zoomCommands) zoomCommands->zoomPlus_ex(false);
}

void KMO_MainWindow::zoomMinus() {
  if (zoomCommands) zoomCommands->zoomMinus_ex(false);
}

void KMO_MainWindow::fitScreenSize_toolbar() {
  if (zoomCommands) zoomCommands->fitScreenSize_ex(false);
}
