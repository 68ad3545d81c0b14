// The main window's command that opens a folder chosen in a dialog.
#include "app/kmo_mainwindow.h"
#include "browse/opening/base/kmo_folder_opening.h"
#include "browse/opening/kmo_opening_road.h"

void KMO_MainWindow::openFolder() {
  if (openingRoad) openingRoad->folders().openFolder();
}
