/*
 * Keeps a running tally of the checked files from cached metadata and tracks whether that tally
 * covers them. Check-mark changes go through calculateSelectionStats, which adds or subtracts the
 * cached items, sets the state and may request the metadata it lacked. After a write the tally is
 * patched in place where possible, and otherwise recounted through the same function.
 * selectionSameBits only reads the result. Because the state decides whether a patch is allowed,
 * it has to be kept in step with the counts.
 */
#include "thumbnails/base/selection_stats.h"

#include <QFileInfo>

#include "metadata/kmo_exifxmp_item.h"
#include "vocab/pref_keys.h"
#include "xmp/xmp_data.h"

namespace {

// Adds `delta` for each path with cached metadata; the others are missing.
void countPaths(KMO_SelectionStat& stats, const KMO_SelectionStatsPort& port,
                const QSet<QString>& paths, int delta, QSet<QString>& missing) {
  for (const QString& path : paths) {
    QSharedPointer<KMO_EXIFXMPItem> item = port.cachedMetadata(path);
    if (item)
      stats.change(item, delta);
    else
      missing.insert(path);
  }
}

}  // namespace

void calculateSelectionStats(KMO_SelectionStat& stats, KMO_SelectionStatsPort& port, int flags,
                             const QSet<QString>& added, const QSet<QString>& removed, bool fetch) {
  const bool full = flags == 2;
  if (full) stats.reset();
  QSet<QString> missing;
  countPaths(stats, port, added, +1, missing);
  if (flags == 1) countPaths(stats, port, removed, -1, missing);
  // Once computed, incremental changes can only lower the state: a file skipped earlier is still
  // uncounted, even if this change found metadata for its own paths.
  if (!full && stats.state != SELSTAT_NOT_COMPUTED) {
    // Only a full recount makes incomplete statistics complete.
    if (!missing.isEmpty()) stats.state = SELSTAT_INCOMPLETE;
  } else {
    stats.state = missing.isEmpty() ? SELSTAT_COMPLETE : SELSTAT_INCOMPLETE;
  }
  if (missing.isEmpty()) return;
  // The limit is all or nothing: at 100, a set of 101 missing paths requests none of them. A
  // preference of 0 or less turns requests off.
  const int limit = qBound(0, port.preference(pref_key::SelectionStatsMaxFetch, 100), 999999);
  if (!fetch || missing.size() > limit) return;
  QList<DualFileInfo> files;
  for (const QString& path : missing) files << DualFileInfo(QFileInfo(path));
  port.requestMetadata(files);
}

void selectionStatsAfterWrite(KMO_SelectionStat& stats, KMO_SelectionStatsPort& port, const QSet<QString>& checked,
                              int settled, unsigned fields, const XMPData& values) {
  // A settled count of -1 fails here, which forces the recount.
  const bool everyFile = stats.state == SELSTAT_COMPLETE && settled >= 0 && settled == checked.size();
  const unsigned ratingLabel = fields & (XMPF_RATING | XMPF_LABEL);
  const unsigned texts = fields & (XMPF_TITLE | XMPF_DESCRIPTION);
  // If the first setter succeeds and the second refuses, the recount below starts with a reset, so
  // no half-applied patch remains.
  const bool inPlace = everyFile &&
                       (!ratingLabel || stats.setRatingLabel(settled, ratingLabel, values.rating, values.label)) &&
                       (!texts || stats.setTitleDescr(settled, texts, values.title, values.description));
  if (!inPlace) calculateSelectionStats(stats, port, 2, checked, QSet<QString>(), false);
}

selectionStatsSame selectionSameBits(const KMO_SelectionStat& stats,
                                     const KMO_SelectionStatsPort& port) {
  const QString current = port.currentFile();
  // The current file joins only while it is unchecked, since a checked one is already in the tally
  // and would count twice.
  const bool asBatch = port.preference(pref_key::SingleFileKeysAsBatch, 1) > 0 &&
                       port.preference(pref_key::SingleFileBatchMode, 0) == 2 &&
                       port.checkedCount() > 0 && !current.isEmpty() && !port.isChecked(current);
  if (asBatch) {
    QSharedPointer<KMO_EXIFXMPItem> item = port.cachedMetadata(current);
    if (item) return stats.sameBits(true, item);
  }
  return stats.sameBits(false, QSharedPointer<KMO_EXIFXMPItem>());
}
