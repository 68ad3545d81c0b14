/*
 * Stores the new time before events run, so a nested call sharing lastRun does not start another
 * pass at once.
 */
#include "browse/filelist/base/event_pass_timing.h"

#include <QCoreApplication>
#include <QDateTime>

bool eventPassDue(qint64& lastRun, qint64 intervalMs, qint64 now) {
  // With lastRun 1000 and an interval of 50, 1050 is too early and 1051 is due.
  if (lastRun + intervalMs >= now) return false;
  lastRun = now;
  return true;
}

void processEventsIfTimePassed(qint64& lastRun, qint64 intervalMs, QEventLoop::ProcessEventsFlags flags) {
  if (eventPassDue(lastRun, intervalMs, QDateTime::currentMSecsSinceEpoch())) QCoreApplication::processEvents(flags);
}
