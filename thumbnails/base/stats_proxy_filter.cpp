/*
 * Decides which statistics rows the panel shows, from the model's data roles and the panel's
 * options. Top-level rows are judged as groups, and rows with a parent as categories within one.
 */
#include "thumbnails/base/stats_proxy_filter.h"

#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/stat_rows.h"

namespace {

unsigned countOf(const QModelIndex& index) { return index.data(SMR_COUNT).toUInt(); }

}  // namespace

bool StatsProxyFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  // The roles are read from column 1, so a row lacking that column is hidden.
  const QModelIndex source = sourceModel()->index(sourceRow, 1, sourceParent);
  if (!source.isValid()) return false;
  if (sourceParent.isValid()) return acceptsCategory(source);
  return acceptsGroup(source);
}

bool StatsProxyFilter::acceptsCategory(const QModelIndex& source) const {
  const unsigned code = unsigned(source.data(SMR_CODE).toULongLong());
  const unsigned count = countOf(source);
  const bool checked = source.data(SMR_CHECKED).toBool();
  if (code == STAT_REJECT) return count != 0 || showReject;
  if (code == STAT_SELECTED) {
    // The Selected row needs both bits, so the default options (0x3) hide it.
    const unsigned both = STATS_SHOW_FILE_STATUS | STATS_SHOW_SELECTED;
    if ((options & both) != both) return false;
    return count != 0 || (options & STATS_SHOW_ZERO);
  }
  const int total = source.data(SMR_TOTAL_COUNT).toInt();
  // Locked is shown when it tells files apart: 3 of 12 appears, 12 of 12 or 0 does not unless
  // checked. The zero-values option has no say here.
  if (code == STAT_LOCKED) return checked || (count > 0 && int(count) < total);
  if (options & STATS_SHOW_ZERO) return true;
  // With zero rows off, an empty row still stays while metadata is unread or the total is not
  // positive.
  return checked || source.data(SMR_UNREAD_COUNT).toUInt() != 0 || count != 0 || total <= 0;
}

bool StatsProxyFilter::acceptsGroup(const QModelIndex& source) const {
  const unsigned group = unsigned(source.data(SMR_CODE).toULongLong());
  if (group == 1) return options & STATS_SHOW_FILE_STATUS;
  if (!(options & STATS_HIDE_SINGLE_VALUE)) return true;
  const QAbstractItemModel* model = sourceModel();
  // Children hang under the column 0 index, unlike the roles.
  const QModelIndex parent = model->index(source.row(), 0);
  const int rows = model->rowCount(parent);
  int nonzero = 0;
  for (int r = 0; r < rows; ++r) {
    const QModelIndex child = model->index(r, 1, parent);
    // One checked row keeps the whole group visible, whatever the counts.
    if (child.data(SMR_CHECKED).toBool()) return true;
    if (countOf(child) != 0) ++nonzero;
  }
  return nonzero > 1;
}
