// The zoom display that follows the main view.
#include "app/kmo_mainwindow.h"
#include "views/zoom_commands.h"

void KMO_MainWindow::updateSBzoomAndCursor() {
  if (zoomCommands) zoomCommands->updateSBzoomAndCursor();
}
