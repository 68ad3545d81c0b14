// The main window's answers from the image caches and the file-name cache:
// each hands its arguments to the opening road. The answers meant for a
// secondary image window are in mainwindow_secondary_road.cpp.
#include "app/kmo_mainwindow.h"
#include "browse/opening/base/kmo_cache_results.h"
#include "browse/opening/base/kmo_file_list_receiver.h"
#include "browse/opening/base/kmo_opening_dispatch.h"
#include "browse/opening/kmo_opening_road.h"

// Without an opening road the answer is dropped silently, as in the other slots here. The third
// argument is a paging direction, where the secondary counterpart openFile2CorvidOnly() has a
// window number.
void KMO_MainWindow::openFileCorvidOnly(QString file, CorvidData_wrapper* decoder, int direction, uint flags) {
  if (openingRoad) openingRoad->results().openFileCorvidOnly(file, decoder, direction, flags);
}

void KMO_MainWindow::openFileCorvidAndJpeg(QString file, CorvidData_wrapper* decoder, JpegItem* item, int direction,
                                           uint flags) {
  if (openingRoad) openingRoad->results().openFileCorvidAndJpeg(file, decoder, item, direction, flags);
}

void KMO_MainWindow::openFileJpegExists(QString file, QString jpeg, CorvidData_wrapper* decoder, int direction,
                                        uint flags) {
  if (openingRoad) openingRoad->results().openFileJpegExists(file, jpeg, decoder, direction, flags);
}

// Serves the secondary slots too: openFile2CorvidOnly(), openFile2CorvidAndJpeg() and
// openFile2JpegExists() end here when secondaryRoad() returns null. It depends on the primary road
// alone, so it still works when only a part needed by the secondary one, such as the grid's
// processor, is unset.
void KMO_MainWindow::cancelCorvidAndJpeg(QString file, CorvidData_wrapper* decoder) {
  if (openingRoad) openingRoad->results().cancelCorvidAndJpeg(file, decoder);
}

// Carries only names and a direction, and goes to dispatch(), whereas the answers that bring a
// decoder go to results().
void KMO_MainWindow::retryCorvid(QString file, QString jpeg, int direction) {
  if (openingRoad) openingRoad->dispatch().retryCorvid(file, jpeg, direction);
}

void KMO_MainWindow::openFetchedFile(QString file, QString paired, int direction, uint flags) {
  if (openingRoad) openingRoad->dispatch().openFetchedFile(file, paired, direction, flags);
}

void KMO_MainWindow::getFileList(DualFileInfoList list, QString folder, KMO_FC_REFRESHFLAGS flags, QString requested,
                                 rename_result_t rename, QStringList selected) {
  if (openingRoad) openingRoad->fileLists().getFileList(list, folder, flags, requested, rename, selected);
}

// Has its own entry in the receiver because an undo supplies just the list and the folder: no
// refresh flags, requested file, rename result or selection.
void KMO_MainWindow::getFileListForUndo(DualFileInfoList list, QString folder) {
  if (openingRoad) openingRoad->fileLists().getFileListForUndo(list, folder);
}

void KMO_MainWindow::noRawFilesFound(QString folder, int mode) {
  if (openingRoad) openingRoad->dispatch().noRawFilesFound(folder, mode);
}
