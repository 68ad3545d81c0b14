// The main window's paging through the listed files and its reactions to
// the thumbnail views: opening a file from the list, the next and previous
// file, the filmstrip's scrolling and the position display.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::openFile() {}

void KMO_MainWindow::nextFile() {}

void KMO_MainWindow::prevFile() {}

void KMO_MainWindow::openFileQueuedWithKnownName(const QString&, bool) {}

void KMO_MainWindow::filmstripViewChanged(bool) {}

void KMO_MainWindow::filmGridResizeHandler(int) {}

void KMO_MainWindow::positionChanged(int, int) {}

void KMO_MainWindow::openThumbnailFolder(const QString&) {}

void KMO_MainWindow::openThumbnailFolderAndFile(const QString&) {}

void KMO_MainWindow::sameFavoriteClicked(const QString&) {}
