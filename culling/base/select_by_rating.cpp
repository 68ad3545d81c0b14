/*
 * Runs a filter over the listed files in up to two passes: the first finds the matches and counts
 * the files it cannot judge, and a wait for metadata and a second pass follow only when that count
 * is above zero.
 */
#include "culling/base/select_by_rating.h"

namespace {

constexpr qint64 kStallMs = 1000;

// Waits for the metadata of the files the filter could not judge; false
// when the user cancelled.
bool waitForMetadata(KMO_SelectByRatingPort& port) {
  port.requestMissingMetadata();
  int total = 0;
  int pending = 0;
  port.countPending(total, pending);
  port.progressOpen(QStringLiteral("Fetching metadata for %1 files").arg(total), total);
  qint64 lastRun = 0;
  port.processEventsIfTimePassed(lastRun);
  qint64 lastChange = port.nowMs();
  bool cancelled = false;
  while (pending > 0) {
    if (port.progressCancelled()) {
      cancelled = true;
      break;
    }
    port.progressValue(total - pending);
    port.processEventsIfTimePassed(lastRun);
    int nowPending = 0;
    port.countPending(total, nowPending);
    // A change in the count restarts the clock, so the whole wait may last far longer than
    // kStallMs. A stall still returns true, and the second pass works with what has arrived.
    if (nowPending != pending) {
      pending = nowPending;
      lastChange = port.nowMs();
    } else if (port.nowMs() - lastChange > kStallMs) {
      break;
    }
  }
  port.progressClose();
  return !cancelled;
}

}  // namespace

void selectByRatingLabel(KMO_SelectByRatingPort& port) {
  bool clearOthers = false;
  if (!port.askFilter(clearOthers)) return;
  if (port.filterEmpty()) {
    port.selectAll();
    return;
  }
  int missing = 0;
  QStringList matches = port.tryFilter(missing);
  if (missing > 0) {
    if (!waitForMetadata(port)) return;
    matches = port.tryFilter(missing);
  }
  // Without matches the checked files stay as they are, even with clearOthers set.
  if (!matches.isEmpty()) port.select(matches, clearOthers);
}
