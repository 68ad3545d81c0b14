/*
 * Turns a refresh period into an end time: 2.5 seconds adds 7500 milliseconds.
 */
#include "window/base/folder_refresh_deadline.h"

namespace {
constexpr double kMsPerPeriod = 3000.0;
}

qint64 folderRefreshDeadline(qint64 nowMs, double refreshPeriod) {
  return nowMs + qint64(refreshPeriod * kMsPerPeriod);
}
