// The road host's answers about the metadata decoder's threads, the list
// position and the shown file: the window's members and the opening
// controller that carry them out.
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/kmo_window_road_host.h"
#include "browse/opening/opening_controller.h"

void KMO_WindowRoadHost::setMDFetcherThreads(const QString& path) {
  w.setMDFetcherThreads(path);
}

void KMO_WindowRoadHost::positionChanged(int pos, int total) {
  if (KMO_OpeningController* opening = w.openingController()) opening->positionChanged(pos, total);
}

void KMO_WindowRoadHost::setCurrentFile(const QString& path, unsigned flags) {
  w.setCurrentFile(path, flags);
}

// The file-list receiver's calls on a rename delivery.
void KMO_WindowRoadHost::rewriteForRename(const rename_result_t& rename) {
  if (KMO_OpeningController* opening = w.openingController()) opening->rewriteForRename(rename);
}

void KMO_WindowRoadHost::rewriteRenamedSelection(const QStringList& checkedBefore,
                                                 const rename_result_t& rename) {
  if (KMO_OpeningController* opening = w.openingController())
    opening->rewriteRenamedSelection(checkedBefore, rename);
}
