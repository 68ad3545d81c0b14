#pragma once
// The moment until which the automatic folder refresh stays off after the
// program writes into the folder itself.
#include <QtGlobal>

// Epoch milliseconds `nowMs` plus three times the refresh period (seconds),
// truncated to whole milliseconds.
qint64 folderRefreshDeadline(qint64 nowMs, double refreshPeriod);
