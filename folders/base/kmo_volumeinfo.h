#pragma once
// One mounted volume as the folder tree, the drive list monitor and the
// per-volume settings see it, and the questions the program asks about the
// machine's volumes. Every question goes through the platform's volume
// system (kmo_volumesystem.h); nothing here keeps state between calls.
#include <QMetaType>
#include <QString>
#include <QStringList>

// The kind of drive that holds a volume. The numbers index caption lists.
enum KMO_DriveType : int {
  KMO_DriveUnknown = 0,
  KMO_DriveLocal = 1,
  KMO_DriveRemovable = 2,
  KMO_DriveNetwork = 3,
  KMO_DriveOptical = 4,
  KMO_DriveInternalFlash = 5,
  KMO_DriveRAM = 6,
};

struct KMO_VolumeInfo {
  QString path;           // mount path, no trailing "/" except the root "/"
  QString fsDescription;  // the file-system type as the system names it
  QString label;          // the volume's name; empty when it has none
  KMO_DriveType driveType = KMO_DriveUnknown;
  bool valid = false;     // set once getVolInfo_mac filled the record
  bool isRoot = false;    // the root file system

  bool operator==(const KMO_VolumeInfo& o) const {
    return path == o.path && fsDescription == o.fsDescription && label == o.label &&
           driveType == o.driveType && valid == o.valid && isRoot == o.isRoot;
  }
};
Q_DECLARE_METATYPE(KMO_VolumeInfo)

// The root file system's path: "/".
QString rootFS_mac();
// The mount paths of the visible volumes, in mount-table order ("/" among
// them). Reads the mount table only: no volume is asked anything, so a dead
// network mount cannot hang the caller.
QStringList getVolumes_mac();
// The name of the volume that holds the path; empty when it has none.
QString getLabel(const QString& path);
// The file-system description and the name of the volume that holds the
// path, in that order; empty when no volume holds it.
QStringList getLabelVolume(const QString& path);
// Fills driveType, fsDescription and label of the record from its path and
// sets valid. A path that does not exist gives type 0 and no name.
void getVolInfo_mac(KMO_VolumeInfo& info);
// A default record with the path, isRoot set when the absolute forms of path
// and rootPath are equal. Asks nothing.
KMO_VolumeInfo fillVolInfo(const QString& path, const QString& rootPath);
