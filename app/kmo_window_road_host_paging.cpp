// The road host's answers about the list position and a rename delivery,
// which the opening controller carries out.
#include "app/kmo_mainwindow.h"
#include "app/kmo_window_road_host.h"
#include "browse/opening/opening_controller.h"

void KMO_WindowRoadHost::positionChanged(int pos, int total) {
  if (KMO_OpeningController* opening = w.openingController()) opening->positionChanged(pos, total);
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
