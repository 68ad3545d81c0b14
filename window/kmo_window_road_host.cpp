/*
 * Answers the browsing mode from the opening road's state and passes the file menu and no-file
 * calls unchanged to the objects that carry them out.
 */
#include "window/kmo_window_road_host.h"

#include "browse/opening/kmo_opening_road.h"
#include "services/kmo_file_ops_service.h"
#include "window/kmo_window_p.h"

browsingMode_t KMO_WindowRoadHost::browsingMode() {
  // The road is made late in construction, so a call before that gets BrowseFolder.
  return d.openingRoad ? d.openingRoad->browsing().browsingMode : BrowseFolder;
}

void KMO_WindowRoadHost::fileMenuSetupOps(int opts, const QString& path, bool noFiles, int count, unsigned flags) {
  d.services.fileOps->fileMenuSetupOps(opts, path, noFiles, count, flags);
}

void KMO_WindowRoadHost::noFile(int count, bool keepActivation) {
  d.shownFile->noFile(count, keepActivation);
}
