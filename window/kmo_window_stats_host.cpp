/*
 * Supplies the statistics routines with counts and check marks from the list model, metadata from
 * the decoder, and the panel and menu to refresh. Recounts and check changes enter here, and the
 * routines get this object as their port to call back into. Both work on the one `selection`
 * record.
 */
#include "window/kmo_window_stats_host.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <utility>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/metadata_cache_item.h"
#include "services/kmo_file_ops_service.h"
#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/base/stats_proxy_filter.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "window/kmo_window_filter_host.h"
#include "window/kmo_window_p.h"

bool KMO_WindowStatsHost::recalculateStats(int frame) {
  // The leading :: is needed, as the bare name would find this one-argument member. The object is
  // passed twice because it fills both port roles.
  return ::recalculateStats(frame, d.thumbnailData->folderStats, selection, *this, *this);
}

void KMO_WindowStatsHost::selectionChanged(int flags, const QSet<QString>& added, const QSet<QString>& removed) {
  calculateSelectionStats(selection, *this, flags, added, removed, true);
}

void KMO_WindowStatsHost::valuesWritten(int settled, unsigned fields, const XMPData& values) {
  selectionStatsAfterWrite(selection, *this, checkedPaths(), settled, fields, values);
  refreshFileMenu(checkedCount());
}

bool KMO_WindowStatsHost::startupComplete() const {
  // Construction (0) and closing (-1) both answer false.
  return d.initialised > 0;
}

bool KMO_WindowStatsHost::takeStatsDirty() {
  // Both a list change and the filtering pass mark the statistics
  // outdated; either mark is taken here.
  const bool list = std::exchange(listDirty_, false);
  // Both marks are cleared before they are combined. With `||` applied directly, a set list mark
  // would skip this exchange and leave the pass's mark for a second recount. With both set, this
  // call answers true and the next false. The atomic exchange keeps a mark set meanwhile from
  // being lost.
  const bool pass = filter_.pass.statsDirty.fetchAndStoreOrdered(0) != 0;
  return list || pass;
}

KMO_StatHash KMO_WindowStatsHost::countStats(const dateRangeFilter& ranges) {
  return d.context.listModel()->getStat(ranges);
}

QSet<QString> KMO_WindowStatsHost::checkedPaths() const {
  KMO_ThumbModel& model = *d.context.listModel();
  // The set is copied while the lock is held, so the caller can walk its copy without it.
  QMutexLocker lock(&model.checkMutex);
  return model.checkSet;
}

int KMO_WindowStatsHost::checkedCount() const {
  return d.context.listModel()->checkedCount();
}

void KMO_WindowStatsHost::refreshStatsPanel() {
  KMO_SortFilterPanel* panel = d.gui.sortFilterWindow;
  if (panel->proxy) panel->proxy->invalidate();
  panel->fitSize();
}

QSharedPointer<KMO_EXIFXMPItem> KMO_WindowStatsHost::cachedMetadata(const QString& path) const {
  KMO_MetadataDecoder* decoder = d.thumbnailData->decoder;
  if (!decoder) return {};
  const auto found = decoder->fetchList({DualFileInfo(QFileInfo(path))});
  // A null pointer means no decoder or no entry for the file; begin() may only be read when the
  // result is not empty.
  return found.isEmpty() ? QSharedPointer<KMO_EXIFXMPItem>() : found.begin().value()->exif;
}

int KMO_WindowStatsHost::preference(const pref_key_t& name, int fallback) const {
  return d.prefs.ints.value(name, fallback);
}

void KMO_WindowStatsHost::requestMetadata(const QList<DualFileInfo>& files) {
  // Without a decoder the request is dropped.
  if (d.thumbnailData->decoder)
    d.thumbnailData->decoder->decodeFiles(files, SELSTAT_FETCH_MASK, SELSTAT_FETCH_QUEUE);
}

bool KMO_WindowStatsHost::isChecked(const QString& path) const {
  KMO_ThumbModel& model = *d.context.listModel();
  // The lookup takes no lock itself, so it is held here.
  QMutexLocker lock(&model.checkMutex);
  return model.fileSelectedNoLock(path);
}

QString KMO_WindowStatsHost::currentFile() const {
  return d.context.currentFile();
}

// The file menu's operations follow the count of checked files.
void KMO_WindowStatsHost::refreshFileMenu(int checkedCount) {
  d.services.fileOps->fileMenuSetupOps(2, QString(), false, checkedCount, 0);
}
