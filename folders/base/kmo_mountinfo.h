#pragma once
// A volume that became available, as the folder tree reports it: its mount
// path and its kind of drive (KMO_DriveType).
#include <QList>
#include <QMetaType>
#include <QString>

struct KMO_MountInfo {
  QString path;
  int driveType = 0;

  bool operator==(const KMO_MountInfo& o) const { return path == o.path && driveType == o.driveType; }
};
Q_DECLARE_METATYPE(KMO_MountInfo)

using KMO_MountList = QList<KMO_MountInfo>;

// Registers KMO_MountInfo and KMO_MountList for queued signals and
// QVariant; the list can be iterated as a sequence.
void registerMountInfoTypes();
