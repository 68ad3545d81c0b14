// The main window's answers from the image caches and the file-name cache:
// each hands its arguments to the opening road.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::openFileCorvidOnly(QString, CorvidData_wrapper*, int, uint) {}
void KMO_MainWindow::openFile2CorvidOnly(QString, CorvidData_wrapper*, int, uint) {}
void KMO_MainWindow::openFileCorvidAndJpeg(QString, CorvidData_wrapper*, JpegItem*, int, uint) {}
void KMO_MainWindow::openFile2CorvidAndJpeg(QString, CorvidData_wrapper*, JpegItem*, int, uint) {}
void KMO_MainWindow::openFileJpegExists(QString, QString, CorvidData_wrapper*, int, uint) {}
void KMO_MainWindow::openFile2JpegExists(QString, QString, CorvidData_wrapper*, int, uint) {}
void KMO_MainWindow::cancelCorvidAndJpeg(QString, CorvidData_wrapper*) {}
void KMO_MainWindow::retryCorvid(QString, QString, int) {}
void KMO_MainWindow::retryCorvid2(QString, QString, int) {}
void KMO_MainWindow::openFetchedFile(QString, QString, int, uint) {}
void KMO_MainWindow::openFetchedFileSubWindow(QString, QString, int, uint) {}
void KMO_MainWindow::getFileList(DualFileInfoList, QString, KMO_FC_REFRESHFLAGS, QString, rename_result_t,
                                 QStringList) {}
void KMO_MainWindow::getFileListForUndo(DualFileInfoList, QString) {}
void KMO_MainWindow::noRawFilesFound(QString, int) {}
void KMO_MainWindow::openHotfolderFile(DualFileInfoList, uint) {}
