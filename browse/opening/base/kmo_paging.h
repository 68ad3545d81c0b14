#pragma once
// Paging through the displayed list: the nine paging operations, the queue
// that keeps the ones made while a file is still being opened, their replay
// one by one or folded into one jump once the display ends, opening the
// file of a row (the way paging, the slideshow, a local drop and moving on
// after a rating or a file operation reach a file), and the paging actions
// and buttons enabled from the position in the list.
//
// A paging operation only tries the image-processing lock, never waits for
// it: when a display holds it the operation joins the queue, which has its
// own mutex and is never held while the lock is tried. A row opens through
// the road's opening by path, with the lock passed on, or released when the
// file opens later from the thumbnail views' queued activation (a delayed
// open, or the grid under the own selection mode).
//
// Every page request (a paging operation asked for or replayed, a row
// opened) moves a plain count, which the idle step after a display reads to
// wait until the keys stop. GUI thread only.
#include <QString>

#include "browse/opening/base/kmo_paging_port.h"
#include "vocab/paging_ops.h"

class KMO_LogPort;
class KMO_OpenByPath;
class KMO_OpenByRowPort;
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

class KMO_Paging final : public KMO_PagingPort {
 public:
  // A move opens its row through `opening`, asking the thumbnail views
  // through `rows`; a replay is posted to `replay`.
  KMO_Paging(KMO_ProcessingLock& lock, KMO_SettingsPort& settings, KMO_PagingViewPort& view,
             KMO_OpenByRowPort& rows, KMO_OpenByPath& opening, KMO_PagingReplayPort& replay, KMO_LogPort& log)
      : lock_(lock),
        settings_(settings),
        view_(view),
        rows_(rows),
        opening_(opening),
        replay_(replay),
        log_(log) {}

  // A paging slot (codes 1 to 8): moves when the lock is free, else queues.
  void page(PagingOps op);
  // A paging operation replayed from the queue: code 9 is the combined move
  // of every queued operation, the others page as above.
  void replay(PagingOps op);
  // Opens the file of a row of the displayed list; the caller holds the
  // image-processing lock, which is passed on or released.
  void goToFileByIndex(int row, int dir) override;
  // The page requests made so far: paging operations asked for or replayed
  // (codes 1 to 8) and rows opened by goToFileByIndex.
  unsigned pageRequests() const { return pageRequests_; }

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
  // Opens the file of a row, as goToFileByIndex does, for the paging's own
  // moves.
  void openRow(int row, int dir);

  KMO_ProcessingLock& lock_;
  KMO_SettingsPort& settings_;
  KMO_PagingViewPort& view_;
  KMO_OpenByRowPort& rows_;
  KMO_OpenByPath& opening_;
  KMO_PagingReplayPort& replay_;
  KMO_LogPort& log_;
  // The position text last shown, logged when it changes.
  QString positionText_;
  unsigned pageRequests_ = 0;
};
