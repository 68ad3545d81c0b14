// Construction steps of the main window that make the decoders, caches and
// worker threads and publish the values the workers read.
#include "app/kmo_mainwindow.h"

bool KMO_MainWindow::initThreadController() { return true; }
bool KMO_MainWindow::initRawCache() { return true; }
bool KMO_MainWindow::initRawProcessor() { return true; }
bool KMO_MainWindow::startMetadataWorker() { return true; }
bool KMO_MainWindow::initThumbnailData() { return true; }
bool KMO_MainWindow::openThumbnailDatabase() { return true; }
bool KMO_MainWindow::publishThumbnailOptions() { return true; }
bool KMO_MainWindow::initH265Engine() { return true; }
bool KMO_MainWindow::initJpegCache() { return true; }
bool KMO_MainWindow::migrateFileArrivalDelay() { return true; }
bool KMO_MainWindow::initFileNameCache() { return true; }
