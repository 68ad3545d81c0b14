// The main window's reload of the shown file and re-reading of metadata.
#include "app/kmo_mainwindow.h"
#include "browse/opening/window_paging.h"

void KMO_MainWindow::reloadCurrentFile() {
  if (KMO_WindowPaging* parts = pagingParts()) parts->reload().reloadCurrentFile();
}

void KMO_MainWindow::reloadCurrentFilesBatch() { reloadCurrentFilesBatch(kmo_filelist_t(), QString()); }

void KMO_MainWindow::reloadCurrentFilesBatch(const kmo_filelist_t& selset, const QString& file) {
  if (KMO_WindowPaging* parts = pagingParts()) parts->reload().reloadCurrentFilesBatch(selset, file);
}
