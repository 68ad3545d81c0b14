// The road host's answer about the folder panel: a folder of a delivered
// list expanded in the tree.
#include "app/kmo_mainwindow.h"
#include "app/kmo_window_road_host.h"
#include "folders/folders_data.h"

void KMO_WindowRoadHost::expandFolder(const QString& folder) {
  if (w.foldersData) w.foldersData->expandFolder(folder, true);
}
