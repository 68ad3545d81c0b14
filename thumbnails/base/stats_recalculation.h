#pragma once
// The periodic recount of the folder statistics: on every fifth frame of
// the main window's timeline, once start-up is over and only when the
// statistics were marked outdated.
#include <QSet>
#include <QString>

#include "thumbnails/base/date_range_filter.h"
#include "thumbnails/base/kmo_stat_pair.h"

class KMO_FolderStatsModel;
class KMO_SelectionStatsPort;
struct KMO_SelectionStat;

// What the recount needs of the main window around it.
class KMO_StatsRecalcPort {
 public:
  virtual ~KMO_StatsRecalcPort() = default;
  virtual bool startupComplete() const = 0;
  // Reads and clears the statistics-outdated flag in one exchange.
  virtual bool takeStatsDirty() = 0;
  // The counts of the thumbnail model's lists under `ranges`.
  virtual KMO_StatHash countStats(const dateRangeFilter& ranges) = 0;
  // A copy of the checked paths and their number.
  virtual QSet<QString> checkedPaths() const = 0;
  virtual int checkedCount() const = 0;
  // Fits the sort and filter panel to its rows and filters them anew.
  virtual void refreshStatsPanel() = 0;
  // Brings the file menu up to date for a number of checked files.
  virtual void refreshFileMenu(int checkedCount) = 0;
};

// Recounts and installs the statistics when due; answers whether it did.
// Incomplete selection statistics are recounted in full, without asking
// for missing metadata.
bool recalculateStats(int frame, KMO_FolderStatsModel& model, KMO_SelectionStat& selection,
                      KMO_SelectionStatsPort& selectionPort, KMO_StatsRecalcPort& port);
