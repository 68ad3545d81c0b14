#include "browse/filelist/base/event_pass_timing.h"

bool eventPassDue(qint64& lastRun, qint64 intervalMs, qint64 now) {
  if (lastRun + intervalMs >= now) return false;
  lastRun = now;
  return true;
}
