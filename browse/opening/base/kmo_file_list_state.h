#pragma once
// The main window's state around the displayed list (GUI thread, except the
// pending work word): the filter in force and the one saved by a folder
// change, the sort order, the work waiting for metadata, the statistics
// flag, the undo record a delivery restores and the folder the file-name
// cache lists. The window keeps one such state, which the receiver of new
// lists and the deferred filtering and sorting pass share: the filter, the
// saved filter (restored by "Enable file filtering"), the sort order and
// the request word are the pass's as well.
#include <QAtomicInteger>
#include <QString>
#include <QStringList>

#include "thumbnails/base/filter_settings.h"

// The work marked for the filtering and sorting pass in the pending word
// (the same bits as the pass's request word).
enum KMO_ListWork : quint32 {
  LW_REFILTER = 0x2,      // re-filter when metadata arrives
  LW_RESORT = 0x4,        // re-sort when metadata arrives
  LW_FILTER = 0x8,        // the filter changed
  LW_SORT = 0x10,         // the sort order changed
  LW_CANCEL = 0x20,       // the metadata read was cancelled
  LW_BATCH = 0x80,        // a batch operation is running
  LW_BATCH_DROP = 0x100,  // with LW_BATCH: list refreshes are dropped
};

// The undo record an undo operation leaves for the delivery it causes.
struct KMO_PendingUndo {
  int type = 0;  // 5 move, 6 reject: the undo selection is restored
  QStringList files;  // the files of the undone operation

  bool restoresSelection() const { return type == 5 || type == 6; }
};

struct KMO_FileListState {
  filterSettings currentFilter;
  filterSettings savedFilter;
  unsigned sortOrder = 1;
  // Also written by batch operations and read by the periodic re-filter:
  // changed only by atomic operations.
  QAtomicInteger<quint32> pendingWork{0};
  // Adds `work` to the work waiting for the pass.
  void markWork(KMO_ListWork work) { pendingWork.fetchAndOrOrdered(work); }
  // Set after a list change; the statistics recalculation exchanges it.
  int statisticsFlag = 0;
  KMO_PendingUndo pendingUndo;
  // The folder of the file-name cache's last folder delivery; empty while
  // it holds a subfolder or fixed list. A query for it brings no delivery.
  QString listedFolder;
};
