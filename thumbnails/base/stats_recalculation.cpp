/*
 * Refreshes the folder statistics, then retries a selection tally that had lacked metadata.
 */
#include "thumbnails/base/stats_recalculation.h"

#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/selection_stats.h"

bool recalculateStats(int frame, KMO_FolderStatsModel& model, KMO_SelectionStat& selection,
                      KMO_SelectionStatsPort& selectionPort, KMO_StatsRecalcPort& port) {
  // Taking the flag must come last: it clears the flag, so testing it on a skipped frame would
  // lose the pending recount.
  if (frame % 5 != 0 || !port.startupComplete() || !port.takeStatsDirty()) return false;
  model.updateStat(port.countStats(model.ranges()));
  port.refreshStatsPanel();
  if (selection.state == SELSTAT_INCOMPLETE) {
    calculateSelectionStats(selection, selectionPort, 2, port.checkedPaths(), QSet<QString>(), false);
    if (selection.state == SELSTAT_COMPLETE) port.refreshFileMenu(port.checkedCount());
  }
  return true;
}
