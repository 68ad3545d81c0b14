// Opening a folder or file as if it had been dropped on the window.
#include "app/kmo_mainwindow.h"
#include "browse/opening/base/kmo_folder_opening.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/kmo_opening_road.h"

void KMO_MainWindow::openDroppedFolder(const QString& path, int flags) {
  folderOpenedSinceStart = true;
  if (openingRoad) openingRoad->folders().openDroppedFolder(path, flags);
}

void KMO_MainWindow::openDroppedFile(const QString& path, int row, unsigned flags) {
  folderOpenedSinceStart = true;
  if (openingRoad) openingRoad->opening().openDroppedFile(path, row, flags);
}
