#pragma once
// The kernel's mount table (the mountinfo format of /proc/self/mountinfo):
// its entries, which of them are volumes a user sees, and which volume holds
// a path. Reading it never touches the mounted file systems.
#include <QByteArray>
#include <QList>
#include <QString>

struct KMO_MountEntry {
  QString mountPoint;  // escapes decoded
  QString fsType;      // "ext4", "nfs4", "fuse.sshfs", ...
  QString source;      // the device ("/dev/sdb1") or the remote share
};

// One entry per well-formed line, in table order.
QList<KMO_MountEntry> parseMountInfo(const QByteArray& text);

// Kernel and container file systems, and mounts under /proc, /sys, /dev and
// /run (except removable media under /run/media), are no volumes; the root
// "/" always is.
bool isVisibleVolume(const KMO_MountEntry& entry);

// The visible entries, one per mount point: a later mount on the same point
// hides the earlier one.
QList<KMO_MountEntry> visibleVolumes(const QList<KMO_MountEntry>& entries);

// The entry whose mount point is the path or its nearest ancestor (whole
// path components); null when none is.
const KMO_MountEntry* volumeHolding(const QList<KMO_MountEntry>& volumes, const QString& path);
