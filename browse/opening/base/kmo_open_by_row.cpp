/*
 * Chooses whether a row's file opens now, by its path, or later through the views' own activation.
 * An immediate opening inherits the caller's processing lock, while a row outside the list or a
 * later opening releases it here.
 */
#include "browse/opening/base/kmo_open_by_row.h"

#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_open_by_row_port.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "vocab/pref_keys.h"

void KMO_OpenByRow::goToFileByIndex(int row, int dir) {
  if (row < 0 || row >= thumbs_.rowCount()) {
    log_.debug(QStringLiteral("goToFileByIndex could not go to %1").arg(row));
    lock_.clearProcessingLocks_ex(true, false, false);
    return;
  }
  if (thumbs_.ownSelection(row)) {
    // Activations still queued are dropped first, so none opens an earlier file after this one.
    thumbs_.clearFiles();
    if (thumbs_.gridShown()) {
      lock_.clearProcessingLocks_ex(true, false, false);
      thumbs_.moveGridCursor(row);
      return;
    }
    opening_.openRowFile(thumbs_.pathOfRow(row), dir);
    return;
  }
  if (settings_.intValue(pref_key::FilmstripFileOpenDelay, 0) > 0) {
    lock_.clearProcessingLocks_ex(true, false, false);
    thumbs_.selectRow(row);
    return;
  }
  opening_.pageToRowFile(thumbs_.pathOfRow(row), dir);
}
