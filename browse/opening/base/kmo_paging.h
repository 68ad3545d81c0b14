#pragma once
// Paging through the displayed list: the nine paging operations, the queue
// that keeps the ones made while a file is still being opened, their replay
// one by one or folded into one jump once the display ends, and the paging
// actions and buttons enabled from the position in the list.
//
// A paging operation only tries the image-processing lock, never waits for
// it: when a display holds it the operation joins the queue, which has its
// own mutex and is never held while the lock is tried. GUI thread only.
#include <QString>

#include "vocab/paging_ops.h"

class KMO_LogPort;
class KMO_OpenByRow;
class KMO_PagingViewPort;
class KMO_PagingReplayPort;
class KMO_ProcessingLock;
class KMO_SettingsPort;

// The slot of a paging operation, by which its replay calls it; null for
// codes outside 1..9.
const char* pagingSlotName(PagingOps op);

// What the position display shows for row `pos` (0-based, -1 none) of
// `total` rows.
struct KMO_PagingPosition {
  QString text;
  bool positionEnabled = false;
  bool hasPrevious = false;
  bool hasNext = false;
};
KMO_PagingPosition pagingPosition(int pos, int total);

// The row a combined move of the queued operations ends on, starting at
// `row` of `rowCount` rows with the two large-jump step sizes; every step
// is clamped to the list. Without a current row (-1) the first operation
// lands on the first listed file (the last one for "last").
int combinedPagingRow(const PagingOpsList& ops, int row, int rowCount, int step2, int step3);

class KMO_Paging {
 public:
  // A move opens its row through `rows`; a replay is posted to `replay`.
  KMO_Paging(KMO_ProcessingLock& lock, KMO_SettingsPort& settings, KMO_PagingViewPort& view,
             KMO_OpenByRow& rows, KMO_PagingReplayPort& replay, KMO_LogPort& log)
      : lock_(lock), settings_(settings), view_(view), rows_(rows), replay_(replay), log_(log) {}

  // A paging slot (codes 1 to 8): moves when the lock is free, else queues.
  void page(PagingOps op);

  bool checkAndQueueIfBusy(PagingOps op, const char* name);
  void nextPrevFile(int step);
  void firstLastFile(int end, const char* name);

  // The operation the end of a display replays (0 none); the display still
  // holds the lock.
  PagingOps computeNextOp();
  // Posts the replay of `op` once the lock has been released.
  void invokeNextOp(PagingOps op);
  // The combined move of every queued operation (code 9).
  void computeNextFile();

  void positionChanged(int pos, int total);

  // The large-jump step sizes, read at the moment of use.
  int step2();
  int step3();

 private:
  void log(const QString& line);

  KMO_ProcessingLock& lock_;
  KMO_SettingsPort& settings_;
  KMO_PagingViewPort& view_;
  KMO_OpenByRow& rows_;
  KMO_PagingReplayPort& replay_;
  KMO_LogPort& log_;
  // The position text last shown, logged when it changes.
  QString positionText_;
};
