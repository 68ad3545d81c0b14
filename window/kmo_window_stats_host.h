#pragma once
// The main window's side of the folder statistics recount and of the
// statistics of the checked files: counts from the thumbnail model,
// cached metadata from the metadata decoder, the panel refreshed in place.
#include "thumbnails/base/kmo_selection_stat.h"
#include "thumbnails/base/selection_stats.h"
#include "thumbnails/base/stats_recalculation.h"

class KMO_WindowFilterHost;
class KMO_WindowPrivate;
struct XMPData;

class KMO_WindowStatsHost : public KMO_StatsRecalcPort, public KMO_SelectionStatsPort {
 public:
  // `filter` is the filtering pass that marks the statistics outdated.
  KMO_WindowStatsHost(KMO_WindowPrivate& state, KMO_WindowFilterHost& filter) : d(state), filter_(filter) {}

  // The recount on a frame of the periodic timeline; answers whether it ran.
  bool recalculateStats(int frame);
  // The displayed list changed with the model's update flags `what`: new
  // metadata values (0x8) call for a recount.
  void listChanged(unsigned what) {
    if (what & 0x8) listDirty_ = true;
  }
  // A change of the check marks.
  void selectionChanged(int flags, const QSet<QString>& added, const QSet<QString>& removed);
  // Culling wrote values (see selectionStatsAfterWrite); the file menu and
  // the batch presentation follow.
  void valuesWritten(int settled, unsigned fields, const XMPData& values);

  bool startupComplete() const override;
  bool takeStatsDirty() override;
  KMO_StatHash countStats(const dateRangeFilter& ranges) override;
  QSet<QString> checkedPaths() const override;
  int checkedCount() const override;
  void refreshStatsPanel() override;
  void refreshFileMenu(int checkedCount) override;

  QSharedPointer<KMO_EXIFXMPItem> cachedMetadata(const QString& path) const override;
  int preference(const pref_key_t& name, int fallback) const override;
  void requestMetadata(const QList<DualFileInfo>& files) override;
  bool isChecked(const QString& path) const override;
  QString currentFile() const override;

  KMO_SelectionStat selection;

 private:
  KMO_WindowPrivate& d;
  KMO_WindowFilterHost& filter_;
  bool listDirty_ = false;
};
