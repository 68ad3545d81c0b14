#pragma once
// The road of `kmo_probe list`: a folder listed by the file-name cache on
// its own thread, as its owner receives it.
#include <QList>
#include <QString>

#include "vocab/dual_file_info.h"

namespace kmo_probe {

struct ListDelivery {
  DualFileInfoList list;
  QString folder;
  unsigned flags = 0;
};

struct ListRun {
  ListDelivery opened;         // the delivery of opening the folder
  bool refreshed = false;      // a refresh was asked for
  QList<ListDelivery> refresh; // what the refresh delivered (nothing when unchanged)
};

// Opens `folder` in a cache with the default preferences and, with
// `refresh`, reads it once more as a timeline tick does. Needs (or makes) a
// QCoreApplication.
ListRun listFolder(const QString& folder, bool refresh);

}  // namespace kmo_probe
