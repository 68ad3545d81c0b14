// The main window's neighbour prefetch: the pass after each display, the
// idle pass of the housekeeping timeline, and the drive type of a folder's
// volume that bounds the parallelism.
#include "app/kmo_mainwindow.h"
#include "browse/opening/base/kmo_prefetch_planner.h"
#include "browse/opening/window_paging.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"

void KMO_MainWindow::runPrefetch(int direction, int maxParallel, int mode) {
  if (KMO_WindowPaging* parts = pagingParts()) parts->prefetch().runPrefetch(direction, maxParallel, mode);
}

void KMO_MainWindow::doPrefetch2(const QList<int>& rows, int currentRow, int parallelLimit) {
  if (KMO_WindowPaging* parts = pagingParts()) parts->prefetch().doPrefetch2(rows, currentRow, parallelLimit);
}

void KMO_MainWindow::runFilePrefetch(int frame) {
  if (initialised <= 0) return;
  if (KMO_WindowPaging* parts = pagingParts()) parts->prefetch().idlePrefetch(frame, parts->gridShown());
}

int KMO_MainWindow::volumeType(const QString path) {
  const int byScheme = driveTypeByScheme(path);
  if (byScheme >= 0) return byScheme;
  if (!foldersData || !foldersData->tree) return KMO_DriveLocal;
  return foldersData->tree->getFolderVolume(path).driveType;
}
