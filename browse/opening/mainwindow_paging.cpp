// The main window's paging through the listed files and its reactions to
// the thumbnail views: opening a file from the list, the next and previous
// file, the filmstrip's scrolling and the position display.
#include "app/kmo_mainwindow.h"
#include "browse/opening/base/kmo_folder_opening.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/kmo_opening_road.h"

void KMO_MainWindow::openFile() {
  if (openingRoad) openingRoad->opening().openFile();
}

void KMO_MainWindow::nextFile() {}

void KMO_MainWindow::prevFile() {}

void KMO_MainWindow::openFileQueuedWithKnownName(const QString&, bool) {}

void KMO_MainWindow::filmstripViewChanged(bool) {}

void KMO_MainWindow::filmGridResizeHandler(int) {}

void KMO_MainWindow::positionChanged(int, int) {}

void KMO_MainWindow::openThumbnailFolder(const QString& path) {
  if (openingRoad) openingRoad->folders().openThumbnailFolder(path);
}

void KMO_MainWindow::openThumbnailFolderAndFile(const QString& path) {
  if (openingRoad) openingRoad->folders().openThumbnailFolderAndFile(path);
}

void KMO_MainWindow::sameFavoriteClicked(const QString& path) {
  if (openingRoad) openingRoad->folders().sameFavoriteClicked(path);
}
