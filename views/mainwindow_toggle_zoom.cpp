// The toggle-zoom command of the main window.
#include "app/kmo_mainwindow.h"
#include "views/zoom_commands.h"

void KMO_MainWindow::toggleZoom() {
  if (zoomCommands) zoomCommands->toggleZoom();
}
