/*
 * Turns paging operations into a row to open, and queues those made while the processing lock is
 * held. page() tries the lock: on success a move computes its target and ends in openRow,
 * otherwise the operation joins the queue. When a display ends, computeNextOp chooses what to
 * replay and invokeNextOp posts it, which comes back through replay(). positionChanged stands
 * apart from that cycle and sets the position display, the paging actions and the buttons.
 */
#include "browse/opening/base/kmo_paging.h"

#include <algorithm>

#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_open_by_row_port.h"
#include "browse/opening/base/kmo_paging_ports.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_settings_port.h"
#include "vocab/pref_keys.h"

namespace {

// Slot names by operation code; index 0 is "nothing".
const char* const kSlotNames[] = {nullptr,     "nextFile",  "prevFile",  "firstFile",      "lastFile",
                                  "next2File", "next3File", "prev2File", "prev3File", "computeNextFile"};

// With combining off the queue keeps at most this many operations before
// a new one is appended.
constexpr int kQueueKeep = 4;

}  // namespace

const char* pagingSlotName(PagingOps op) {
  if (op < paging_ops::NextFile || op > paging_ops::ComputeNextFile) return nullptr;
  return kSlotNames[op];
}

// Row 4 of 10 gives "5/10" with both directions on; -1 of 10 gives just "10", with the position
// not enabled but both directions still on. An empty list gives an empty text and leaves the flags
// false.
KMO_PagingPosition pagingPosition(int pos, int total) {
  KMO_PagingPosition p;
  if (total <= 0) {
    p.text.clear();
  } else if (pos < 0) {
    p.text = QStringLiteral("%1").arg(total);
  } else {
    p.text = QStringLiteral("%1/%2").arg(pos + 1).arg(total);
    p.positionEnabled = true;
  }
  // A list without a current file (everything was filtered out meanwhile,
  // or nothing is open yet) pages from its first file, whichever way.
  const bool unplaced = pos < 0 && total > 0;
  p.hasNext = unplaced || (pos >= 0 && pos < total - 1);
  p.hasPrevious = unplaced || pos > 0;
  return p;
}

// The steps are applied one after another, not summed, because each is clamped to the list on its
// own. From row 8 of 10, next, next, next, previous goes 9, 9, 9, 8, where a clamped sum would end
// on 9.
int combinedPagingRow(const PagingOpsList& ops, int row, int rowCount, int step2, int step3) {
  // Wide arithmetic: a step size may be as large as 999999.
  long long n = row;
  int from = 0;
  if (row < 0 && !ops.isEmpty()) {
    // No current row: the first operation lands on the first listed file,
    // or on the last one for "last".
    n = ops.first() == paging_ops::LastFile ? rowCount - 1 : 0;
    // The first operation is spent on reaching the list, so without a current row next, next ends
    // on row 1.
    from = 1;
  }
  for (PagingOps op : ops.mid(from)) {
    switch (op) {
      case paging_ops::NextFile: n += 1; break;
      case paging_ops::PrevFile: n -= 1; break;
      case paging_ops::FirstFile: n = 0; break;
      case paging_ops::LastFile: n = rowCount - 1; break;
      case paging_ops::Next2File: n += step2; break;
      case paging_ops::Next3File: n += step3; break;
      case paging_ops::Prev2File: n -= step2; break;
      case paging_ops::Prev3File: n -= step3; break;
      default: break;
    }
    n = std::max<long long>(std::min<long long>(n, rowCount - 1), 0);
  }
  return int(n);
}

void KMO_Paging::log(const QString& line) { log_.debug(line); }

int KMO_Paging::step2() { return settings_.clampedValue(pref_key::LargeJump2Step, 2); }

int KMO_Paging::step3() { return settings_.clampedValue(pref_key::LargeJump3Step, 3); }

void KMO_Paging::page(PagingOps op) {
  ++pageRequests_;
  const char* name = pagingSlotName(op);
  if (!name || op == paging_ops::ComputeNextFile) return;
  if (!checkAndQueueIfBusy(op, name)) return;
  switch (op) {
    case paging_ops::NextFile: nextPrevFile(1); break;
    case paging_ops::PrevFile: nextPrevFile(-1); break;
    case paging_ops::FirstFile: firstLastFile(-1, "first"); break;
    case paging_ops::LastFile: firstLastFile(1, "last"); break;
    case paging_ops::Next2File: nextPrevFile(step2()); break;
    case paging_ops::Next3File: nextPrevFile(step3()); break;
    case paging_ops::Prev2File: nextPrevFile(-step2()); break;
    case paging_ops::Prev3File: nextPrevFile(-step3()); break;
    default: break;
  }
}

void KMO_Paging::replay(PagingOps op) {
  if (op == paging_ops::ComputeNextFile)
    computeNextFile();
  else
    page(op);
}

void KMO_Paging::goToFileByIndex(int row, int dir) {
  ++pageRequests_;
  openRow(row, dir);
}

// Runs with the processing lock held, and each way out settles it: released for a row out of range
// or when a thumbnail view opens the file later, passed on with the path otherwise. It leaves the
// page count alone, so a key press handled by page() is not counted twice.
void KMO_Paging::openRow(int row, int dir) {
  if (row < 0 || row >= rows_.rowCount()) {
    log_.debug(QStringLiteral("goToFileByIndex could not go to %1").arg(row));
    lock_.clearProcessingLocks_ex(true, false, false);
    return;
  }
  if (rows_.ownSelection(row)) {
    rows_.clearFiles();
    if (rows_.gridShown()) {
      lock_.clearProcessingLocks_ex(true, false, false);
      rows_.moveGridCursor(row);
      return;
    }
    opening_.openRowFile(rows_.pathOfRow(row), dir);
    return;
  }
  if (settings_.intValue(pref_key::FilmstripFileOpenDelay, 0) > 0) {
    lock_.clearProcessingLocks_ex(true, false, false);
    rows_.selectRow(row);
    return;
  }
  opening_.pageToRowFile(rows_.pathOfRow(row), dir);
}

// A true result means the caller now holds the processing lock and its move must hand it on or
// release it; false means the operation was queued.
bool KMO_Paging::checkAndQueueIfBusy(PagingOps op, const char* name) {
  const QString slot = QString::fromLatin1(name);
  log(slot + QStringLiteral(" called"));
  if (lock_.verbose_mutex_trylock(0, true)) return true;
  const bool combine = settings_.intValue(pref_key::CombineNextPrevKeypresses, 0) > 0;
  lock_.withPagerQueue([&](PagingOpsList& queue) {
    // Trimming comes before the append, so the queue settles at five entries and the oldest
    // presses are lost first. With combining on it is not trimmed, since the entries are later
    // folded into a single move.
    if (!combine)
      while (queue.size() > kQueueKeep) queue.removeFirst();
    queue.append(op);
  });
  log(slot + QStringLiteral(": processing busy, placing to queue"));
  return false;
}

void KMO_Paging::nextPrevFile(int step) {
  log(QStringLiteral("NextPrevFile run. Current file %1 step= %2").arg(view_.pagingFile()).arg(step));
  const int row = view_.activeRow();
  const int rows = view_.rowCount();
  if (row < 0 && rows > 0) {
    log(QStringLiteral("NextPrevFile: no current file, starting at the first listed file"));
    openRow(0, 1);
    return;
  }
  if (row < 0) {
    lock_.clearProcessingLocks_ex(true, false, false);
    log(QStringLiteral("NextPrevFile could not find current file index"));
    return;
  }
  // Widened before adding so that a large step cannot overflow. Row 7 of 10 with step 5 gives 12,
  // cut to 9. At an end the target is the current row itself, which still goes through openRow so
  // that the lock is dealt with.
  long long target = static_cast<long long>(row) + step;
  if (target > rows - 1) target = rows - 1;
  if (target < 0) target = 0;
  openRow(int(target), step > 0 ? 1 : -1);
}

// The direction points back into the list: the first row opens with 1, the last with -1. In an
// empty list both targets, 0 and -1, fail the range test in openRow, which releases the lock.
void KMO_Paging::firstLastFile(int end, const char* name) {
  log(QStringLiteral("firstLastFile %1 %2").arg(end).arg(QString::fromLatin1(name)));
  const int target = end > 0 ? view_.rowCount() - 1 : 0;
  openRow(target, end < 0 ? 1 : -1);
}

// Two or more entries with combining on give code 9 and stay queued, because computeNextFile reads
// them itself; a single entry is taken out and replayed as it is. With the queue disabled in the
// settings, waiting entries are dropped.
PagingOps KMO_Paging::computeNextOp() {
  const bool disabled = settings_.intValue(pref_key::DisableNextPrevQueue, 0) > 0;
  const bool combine = settings_.intValue(pref_key::CombineNextPrevKeypresses, 0) > 0;
  return lock_.withPagerQueue([&](PagingOpsList& queue) -> PagingOps {
    if (queue.isEmpty()) return paging_ops::None;
    if (disabled) {
      queue.clear();
      return paging_ops::None;
    }
    if (combine && queue.size() >= 2) return paging_ops::ComputeNextFile;
    return queue.takeFirst();
  });
}

void KMO_Paging::invokeNextOp(PagingOps op) {
  log(QStringLiteral("OpenFileAndDisplay: nextop %1").arg(op));
  if (pagingSlotName(op)) replay_.invokeQueued(op);
}

void KMO_Paging::computeNextFile() {
  if (lock_.pagerQueue().isEmpty()) return;
  // The replay runs after the display released the lock; the combined move
  // takes it like any paging operation, so that no other opening can start
  // beside it. When an opening got in first, the entries stay queued and
  // that display's end replays them.
  if (!lock_.verbose_mutex_trylock(0, true)) {
    log(QStringLiteral("computeNextFile: processing busy, keeping the queue"));
    return;
  }
  const int row = view_.activeRow();
  const int rows = view_.rowCount();
  if (row < 0 && rows <= 0) {
    lock_.clearProcessingLocks_ex(true, false, false);
    log(QStringLiteral("computeNextFile could not find current file index"));
    return;
  }
  const int s2 = step2();
  const int s3 = step3();
  // The entries are read and cleared in one access to the queue, so an operation cannot slip in
  // between and be lost.
  const int n = lock_.withPagerQueue([&](PagingOpsList& queue) {
    log(QStringLiteral("Combining  %1 keypresses into one").arg(queue.size()));
    const int target = combinedPagingRow(queue, row, rows, s2, s3);
    queue.clear();
    return target;
  });
  log(QStringLiteral("Combined position: %1 current position %2").arg(n).arg(row));
  openRow(n, row < n ? 1 : -1);
}

void KMO_Paging::positionChanged(int pos, int total) {
  const KMO_PagingPosition p = pagingPosition(pos, total);
  if (p.text != positionText_) {
    positionText_ = p.text;
    log(QStringLiteral("File position: ") + p.text);
  }
  view_.setPositionText(p.text);
  view_.setPositionEnabled(p.positionEnabled);
  if (total <= 0) {
    const QString current = view_.currentFile();
    if (!current.isEmpty()) log(QStringLiteral("No sequence data for current file: ") + current);
  }
  // With large jumps off, their four actions are left untouched, not disabled. With them on, a
  // step size of 0 or less disables its pair.
  const bool large = view_.largeJumps();
  const bool jump2 = settings_.intValue(pref_key::LargeJump2Step, 2) > 0;
  const bool jump3 = settings_.intValue(pref_key::LargeJump3Step, 3) > 0;
  view_.setActionEnabled(QStringLiteral("NextFile"), p.hasNext);
  if (large) {
    view_.setActionEnabled(QStringLiteral("Next2File"), p.hasNext && jump2);
    view_.setActionEnabled(QStringLiteral("Next3File"), p.hasNext && jump3);
  }
  view_.setActionEnabled(QStringLiteral("LastFile"), p.hasNext);
  view_.setActionEnabled(QStringLiteral("PrevFile"), p.hasPrevious);
  if (large) {
    view_.setActionEnabled(QStringLiteral("Prev2File"), p.hasPrevious && jump2);
    view_.setActionEnabled(QStringLiteral("Prev3File"), p.hasPrevious && jump3);
  }
  view_.setActionEnabled(QStringLiteral("FirstFile"), p.hasPrevious);
  view_.setPrevNextButtons(p.hasPrevious, p.hasNext);
}
