/*
 * Turns a reload into two requests: the opening road shows the file again, and the metadata
 * decoder reads it anew. reloadCurrentFile may first send the selected files as one batch; then
 * reopen picks the grid's active file or the displayed one and returns its path. That path, empty
 * when nothing was opened, decides whether a separate metadata request follows.
 */
#include "browse/opening/base/kmo_reload.h"

#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_reload_port.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "vocab/pref_keys.h"

unsigned KMO_Reload::thumbnailBit() {
  return settings_.intValue(pref_key::RereadThumbnailsOnFileRefresh, 1) > 0 ? kThumbnailBit : 0;
}

// `file` wins over the set, and the set over the checked rows. A path without a row ends in no
// request instead of falling back to the checked files. With the thumbnail setting on, the mask
// sent is 0x4001E | 0x80 = 0x4009E.
void KMO_Reload::reloadCurrentFilesBatch(const kmo_filelist_t& selset, const QString& file) {
  QList<int> rows;
  if (!file.isEmpty()) {
    const int row = port_.rowOfPath(file);
    if (row >= 0) rows.append(row);
  } else if (!selset.pathSet.isEmpty()) {
    rows = port_.checkedRows(selset.pathSet);
  } else {
    rows = port_.checkedRows();
  }
  if (rows.isEmpty()) return;
  const QList<DualFileInfo> items = port_.itemsOfRows(rows);
  const unsigned e = thumbnailBit();
  port_.decodeFiles(items, kMetadataMask | e, kQueueFlags);
  log_.debug(QStringLiteral("Refreshing metadata for %1 files, eflags= %2").arg(items.size()).arg(e));
}

QString KMO_Reload::reopen() {
  const bool redecode = settings_.intValue(pref_key::FlushCacheOnFolderRefresh, 0) > 0;
  if (port_.gridRawRead() && port_.gridShown()) {
    const QString file = port_.gridActiveFile();
    if (file.isEmpty()) {
      log_.debug(QStringLiteral("reloadCurrenFile() called in grid mode. No selfile"));
      return QString();
    }
    log_.debug(QStringLiteral("reloadCurrenFile() called in grid mode. selfile= ") + file);
    // A single attempt that waits 30 ms when the lock is busy; a refusal returns the empty path,
    // so the caller skips the metadata request as well.
    if (!lock_.waitForProcessing(1, 30, QString(), false, false)) return QString();
    port_.setFileActivationState(file, 2, false);
    opening_.reopenGridFile(file, redecode);
    return file;
  }
  const QString current = port_.currentFile();
  if (current.isEmpty()) {
    log_.debug(QStringLiteral("reloadCurrenFile() called for no file gridmode= ") +
               (port_.gridShown() ? QStringLiteral("true") : QStringLiteral("false")));
    return QString();
  }
  log_.debug(QStringLiteral("reloadCurrenFile() called for ") + current);
  opening_.reloadFile(current, redecode);
  return current;
}

void KMO_Reload::reloadCurrentFile() {
  bool batchDone = false;
  if (port_.singleFileKeysAsBatch() && port_.multipleFileAction()) {
    reloadCurrentFilesBatch(port_.selectedFileSetAndList(), QString());
    batchDone = true;
  }
  const QString file = reopen();
  // After a batch the shown file has still been reopened, but gets no metadata request of its own.
  if (batchDone || file.isEmpty()) return;
  const QList<DualFileInfo> items = port_.itemsOfPaths(QStringList{file});
  port_.decodeFiles(items, kMetadataMask | thumbnailBit(), kQueueFlags);
}
