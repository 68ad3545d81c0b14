/*
 * Collects requests as bits in one atomic word and works them off in doFilesFilter(), which the
 * window's timeline calls frame by frame. A pass takes the whole word, sorts first, then filters,
 * and redraws the list only if its content or order changed. Files still lacking metadata make the
 * pass request both that metadata and another run of itself. The slots and commands therefore
 * change no list themselves: they set bits or hand criteria to the statistics model, and the
 * filter in force is recorded at the end of a pass.
 */
#include "thumbnails/base/files_filter_pass.h"

#include <QDebug>
#include <QMutexLocker>

#include "metadata/metadata_queue_item.h"
#include "thumbnails/base/files_filter_port.h"
#include "thumbnails/base/kmo_file_sort_item_comparator.h"
#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/base/stat_rows.h"
#include "thumbnails/base/stats_proxy_filter.h"
#include "vocab/pref_keys.h"

namespace {

// Sort keys that a new EXIF reading may change: capture time, camera and
// the unassigned key 0x40.
constexpr unsigned kSortKeysExif = 0x260;

// Update flags of a metadata update.
enum : unsigned {
  UPD_EXIF = 0x2,                    // new EXIF data or a changed capture time
  UPD_XMP = 0x8,                     // new XMP data or a changed rating or label
  UPD_AFTER_WRITE = MDQ_AFTER_WRITE,  // a re-read after an XMP write
  UPD_NO_RATING_CHANGE = MDQ_NO_RATING_CHANGE,
};

const char* const kAllFilteredOut = "All files are filtered out. Consider less strict filtering rules.";

}  // namespace

// Only references are kept, so whatever `shared` points to must outlive the pass.
KMO_FilesFilterPass::KMO_FilesFilterPass(KMO_ThumbModel& model, KMO_FolderStatsModel& stats,
                                         KMO_FilesFilterPort& port, const SharedState& shared)
    : pendingFilterWork(shared.pendingFilterWork ? *shared.pendingFilterWork : ownFilterWork_),
      currentFilter(shared.currentFilter ? *shared.currentFilter : ownCurrentFilter_),
      toggledFilter(shared.toggledFilter ? *shared.toggledFilter : ownToggledFilter_),
      lastSortOrder(shared.lastSortOrder ? *shared.lastSortOrder : ownSortOrder_),
      model(model),
      stats(stats),
      port(port) {}

// The two preferences work in opposite directions: a positive value turns full-path sorting on,
// but turns the unsorted mode off. The latter exists in browsing mode 2 only.
KMO_FilesFilterPass::SortMode KMO_FilesFilterPass::sortMode() const {
  const int mode = port.browsingMode();
  SortMode m;
  m.fullPath = (mode == 1 || mode == 2) && port.preference(pref_key::SubFolderFullPathSort, 1) > 0;
  m.noSort = mode == 2 && port.preference(pref_key::FixedFilelistSortMode, 1) <= 0;
  return m;
}

void KMO_FilesFilterPass::updateFilterActions(const filterSettings& fs) {
  port.setRememberEnabled(!fs.isEmpty());
  // Without a filter, the toggle is offered only if an earlier filter was put aside to return to.
  if (!fs.isEmpty())
    port.setToggleAction(true, QStringLiteral("Disable file filtering"));
  else
    port.setToggleAction(!toggledFilter.isEmpty(), QStringLiteral("Enable file filtering"));
}

void KMO_FilesFilterPass::doFilesFilter(int frame) {
  if (!port.startupComplete()) return;
  // Frame 7 leaves the word untouched unless FFW_NOW is set; frame 10 takes it either way.
  if (frame % 5 != 0 && !(pendingFilterWork.loadAcquire() & FFW_NOW)) return;
  // Reading and clearing are one atomic step, so a bit set from here on survives for the next
  // pass.
  const quint32 w = pendingFilterWork.fetchAndStoreOrdered(0);
  if (w == 0) return;
  // FFW_BATCH goes back with the rest, so each due pass stops here until that bit is cleared
  // elsewhere.
  if (w & FFW_BATCH) {
    qDebug() << "Re-sort suppressed, batch operation in progress";
    // OR, not store: a request made meanwhile must not be lost.
    pendingFilterWork.fetchAndOrOrdered(w);
    return;
  }
  // Bits taken together with the cancel are dropped too, including repeat requests for missing
  // metadata.
  if (w & FFW_CANCEL) return;

  const SortMode mode = sortMode();
  const unsigned order = port.panelSortOrder();
  const bool fullResort = (w & (FFW_SORT_MISSING | FFW_SORT)) != 0;
  bool resorted = false;
  QList<DualFileInfo> sortMissing;
  if (fullResort || lastSortOrder != order) {
    if (lastSortOrder != order) qDebug() << "Resorting using" << order;
    // A full re-sort passes 0 instead of the previous order; a mere change of order passes the
    // real one. Files the sort lacks metadata for are collected in sortMissing.
    resorted = model.applySort(fullResort ? 0 : lastSortOrder, order, true, sortMissing, mode.fullPath, mode.noSort);
    lastSortOrder = order;
  }

  const filterSettings fs = stats.currentFilterSettings(nameFilterText, nameFilterInvert);
  updateFilterActions(fs);
  // This exit must stay ahead of blockSelectionSignals(), because the matching unlock is only
  // reached at the end of the pass.
  if (!resorted && sortMissing.isEmpty() && fs == currentFilter && !(w & (FFW_FILTER_MISSING | FFW_FILTER)))
    return;

  port.blockSelectionSignals();
  QSet<QString> passing;
  QList<DualFileInfo> filterMissing;
  // Nonzero means the list needs a redisplay. A filter that lets nothing through counts as a
  // change even if the list was already empty.
  int changed = resorted ? 1 : 0;
  if (!fs.isEmpty()) {
    passing = model.tryFilter(fs, filterMissing, stats.ranges(), true);
    changed += passing.isEmpty() ? 1 : 0;
    changed += model.alreadyFiltered(passing) ? 0 : 1;
  } else if (!resorted && fs != currentFilter) {
    // The filter was just lifted: the whole list in its present order.
    model.applySort(lastSortOrder, lastSortOrder, true, sortMissing, mode.fullPath, mode.noSort);
    changed = 1;
  }

  if (passing.isEmpty() && !fs.isEmpty())
    showAllFilteredOut(passing);
  else if (changed != 0)
    redisplay(fs, passing, w);

  port.checkMultiwindowFiles();
  // Files the filter could not judge are requested together with those the sort could not place.
  // Without any, the sort's files are requested only when the order uses metadata.
  if (!filterMissing.isEmpty() && fs.needsMetadata())
    port.requestMetadata(KMO_ThumbModel::joinDFL(filterMissing, sortMissing));
  else if (!sortMissing.isEmpty() && (lastSortOrder & KMO_SORT_KEYS_METADATA))
    port.requestMetadata(sortMissing);

  // Stored only now, because the checks above compare with the filter of the previous pass.
  currentFilter = fs;
  qDebug().noquote() << passing.size() << "passed through filter, " << filterMissing.size() << "without metadata";
  // Files missing for both reasons give 0x6. The next due pass then tries again, and redisplay()
  // sees from these bits that the user did not trigger it.
  quint32 again = 0;
  if (!filterMissing.isEmpty()) again |= FFW_FILTER_MISSING;
  if (!sortMissing.isEmpty()) again |= FFW_SORT_MISSING;
  if (again) requestWork(again);
  port.unlockSelectionSignals();
  if (changed != 0) port.scheduleViewRefresh();
}

// The shown file stays shown with its panels while the filter hides it
// (a rating that took it out of the filter shows on it): only the list is
// empty, with nothing to page to. Once the filter lets it back, it is the
// list's current file again.
void KMO_FilesFilterPass::showAllFilteredOut(const QSet<QString>& passing) {
  port.setMessageText(QString::fromLatin1(kAllFilteredOut));
  model.applyFiltering(passing, true, true);
  port.clearActiveFile();
  port.positionChanged(-1, 0);
  reportCheckMarks();
}

void KMO_FilesFilterPass::reportCheckMarks() {
  QSet<QString> checked;
  {
    // The set is copied under the lock and reported after its release, so a receiver that takes
    // checkMutex itself does not deadlock.
    QMutexLocker lock(&model.checkMutex);
    checked = model.checkSet;
  }
  port.selectionCountChanged(checked.size(), KMO_SELECTION_NEW, checked, QSet<QString>());
}

void KMO_FilesFilterPass::redisplay(const filterSettings& fs, const QSet<QString>& passing, quint32 w) {
  port.disableMessage();

  // The place has to be remembered before the filter is applied below, while row numbers still
  // refer to the old list.
  const QString current = port.currentFile();
  const int active = port.activeRow();
  unsigned remembered = 0;
  if (port.preference(pref_key::AlternateFilteringPosRecovery, 0) > 0 && port.isStandardSelectionMode() &&
      !current.isEmpty() && active >= 0) {
    const int rows = model.rowCount();
    // The last row has no successor: with 10 rows and row 9 active, the next path stays empty.
    const QString next = active < rows - 1 ? model.displayedList.at(active + 1).main.filePath() : QString();
    remembered = port.rememberPositionAround(active, current, next);
  } else {
    remembered = port.rememberPosition();
  }

  if (!fs.isEmpty())
    model.applyFiltering(passing, true, true);
  else
    // Every list operation has told the views its row count already, so
    // only the content of the rows is announced here.
    model.signalFilteringCleared(model.rowCount());

  // Restoring the place and marking the active file stay silent; the single positionChanged()
  // after unblocking reports the final row and count.
  port.setControllerSignalsBlocked(true);
  // In the grid, a pass that runs because metadata arrived late scrolls only if the preference
  // allows it, so the view does not jump while the user browses. Outside the grid the position
  // always follows.
  bool move = true;
  if (port.gridVisible())
    move = port.preference(pref_key::AutoscrollWhileFiltering, 1) > 0 ||
           !(w & (FFW_FILTER_MISSING | FFW_SORT_MISSING));
  if (remembered & 0x1) port.restorePosition(move);

  QString cur = port.currentFile();
  if (cur.isEmpty() && port.gridWithoutRawRead()) cur = port.gridSelectedFile();
  if (cur.isEmpty())
    port.clearActiveFile();
  else if (port.activeRow() < 0 && model.indexOfPath(cur).isValid())
    // Shown while the filter hid it, and listed again.
    port.markActiveFile(cur);

  port.setControllerSignalsBlocked(false);
  // Also without a current row: the list's paging starts from its first
  // file then.
  port.positionChanged(port.activeRow(), model.rowCount());
  port.dropUndoSelection();
  statsDirty.storeRelease(1);
  port.recalculateStats();
  reportCheckMarks();
}

// The caller's bits are passed on, so 0x200 becomes 0x208 and the filter is applied at the next
// frame.
void KMO_FilesFilterPass::filterChanged(unsigned u) { requestWork(u | FFW_FILTER); }

void KMO_FilesFilterPass::sortOrderChanged(unsigned) { requestWork(FFW_SORT); }

// The bit is needed as well as the emptied queue: a leftover FFW_FILTER_MISSING or
// FFW_SORT_MISSING would make the next pass request the same files again.
void KMO_FilesFilterPass::cancelMetadataRead() {
  requestWork(FFW_CANCEL);
  port.clearMetadataQueue();
}

quint32 metadataChangeWork(unsigned flags, unsigned sortOrder, const filterSettings& filter) {
  // Tested first, so it overrides every other flag, new EXIF data included.
  if (flags & UPD_NO_RATING_CHANGE) return 0;
  quint32 bits = 0;
  // With only flags 0xA set, order 0x20 and a filter that needs metadata, the result is 0x18: sort
  // and filter.
  if ((flags & UPD_EXIF) && (sortOrder & kSortKeysExif)) bits |= FFW_SORT;
  if (flags & UPD_XMP) {
    if (sortOrder & KMO_SORT_KEYS_RATING_LABEL) bits |= FFW_SORT;
    if (filter.needsMetadata()) bits |= FFW_FILTER;
  }
  if (flags & UPD_AFTER_WRITE) bits |= FFW_XMP_REREAD;
  return bits;
}

// Judged by the order and filter last recorded, not by panel changes still waiting for a pass.
void KMO_FilesFilterPass::metadataChanged(unsigned flags) {
  if (const quint32 bits = metadataChangeWork(flags, lastSortOrder, currentFilter)) requestWork(bits);
}

void KMO_FilesFilterPass::filterByNameSet(const QString& text, bool invert) {
  nameFilterText = text;
  nameFilterInvert = invert;
  requestWork(FFW_FILTER);
}

void KMO_FilesFilterPass::filterByNameCleared() {
  nameFilterText.clear();
  requestWork(FFW_FILTER);
}

void KMO_FilesFilterPass::statsNeedsUpdate(unsigned flags) {
  if (flags & 0x8) statsDirty.storeRelease(1);
}

void KMO_FilesFilterPass::filterOptionsChanged(unsigned oldOptions, unsigned newOptions) {
  const bool before = oldOptions & STATS_SHOW_SELECTED;
  const bool after = newOptions & STATS_SHOW_SELECTED;
  if (before && !after) stats.uncheck(STAT_SELECTED);
  if (!before && after) statsDirty.storeRelease(1);
}

void KMO_FilesFilterPass::checkMarksChanged(unsigned panelOptions) {
  if (!(panelOptions & STATS_SHOW_SELECTED)) return;
  statsDirty.storeRelease(1);
  // Criteria are grouped by the row code shifted right by 8. A group without ticks yields an empty
  // set, so no request is made.
  if (stats.currentFilterSettings(QString(), false).criteria.value(STAT_SELECTED >> 8).contains(STAT_SELECTED))
    requestWork(FFW_FILTER | FFW_NOW);
}

void KMO_FilesFilterPass::applyCriteria(const filterSettings& fs) {
  stats.setFilterSettings(fs, model.checkedCount() > 0);
}

void KMO_FilesFilterPass::toggleFileFiltering() {
  if (!currentFilter.isEmpty()) {
    toggledFilter = currentFilter;
    applyCriteria(filterSettings());
    port.setFeedbackText(QStringLiteral("File filtering disabled"));
  } else if (toggledFilter.isEmpty()) {
    return;
  } else {
    applyCriteria(toggledFilter);
    port.setFeedbackText(QStringLiteral("File filtering re-enabled"));
  }
  port.runVisualFeedback(500);
}

// This slot is separate from toggledFilter, so disabling a filter does not overwrite the
// remembered one.
void KMO_FilesFilterPass::rememberCurrentFiltering() {
  if (currentFilter.isEmpty()) return;
  rememberedFilter = currentFilter;
  port.setRecallEnabled(true);
  port.setFeedbackText(QStringLiteral("File filtering settings remembered"));
  port.runVisualFeedback(500);
}

void KMO_FilesFilterPass::recallCurrentFiltering() {
  if (rememberedFilter.isEmpty()) return;
  applyCriteria(rememberedFilter);
  port.setFeedbackText(QStringLiteral("File filtering settings recalled"));
  port.runVisualFeedback(500);
}

void KMO_FilesFilterPass::selectionFileLoaded() {
  if (currentFilter.isEmpty() || port.preference(pref_key::ResetFilteringOnSelectionLoad, 0) <= 0) return;
  toggledFilter = currentFilter;
  applyCriteria(filterSettings());
  // The cleared check boxes are applied by this very pass.
  requestWork(FFW_FILTER);
  // Frame 0 is a multiple of 5, so the pass is due at once without FFW_NOW. Unfinished startup or
  // a running batch still holds it off.
  doFilesFilter(0);
  port.setFeedbackText(QStringLiteral("File filtering disabled: selection load"));
}
