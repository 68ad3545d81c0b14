#pragma once
// One file that is being watched while it arrives in the listed folder.
#include <QDateTime>

struct KMO_FileSizeArrival {
  qint64 seenAt = 0;  // ms since the epoch: the read that first saw it, or saw it change
  qint64 size = 0;
  QDateTime lastModified;
};
