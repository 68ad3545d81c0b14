#pragma once
// The volume system of Linux: volumes from the kernel's mount table, the
// kind of drive from the file-system type and the block device (sysfs, and
// udisks2 on the system bus), names from the udev label links, changes from
// the mount table's change signal, and ejecting through udisks2 or, when
// that service cannot be reached, the system's unmount program.
#include <QString>

#include "folders/base/kmo_volumesystem.h"
#include "folders/base/mount_table.h"

class KMO_LinuxVolumes : public KMO_VolumeSystem {
 public:
  // Where the facts are read; tests point them at a fake machine.
  struct Places {
    QString mountTable = QStringLiteral("/proc/self/mountinfo");
    QString blockDevices = QStringLiteral("/sys/class/block");
    QString labels = QStringLiteral("/dev/disk/by-label");
    bool useUDisks = true;  // ask udisks2 on the system bus
  };

  KMO_LinuxVolumes() = default;
  explicit KMO_LinuxVolumes(Places places) : places_(std::move(places)) {}

  QString rootPath() const override;
  QStringList volumes() const override;
  QStringList describe(const QString& path) const override;
  QString label(const QString& path) const override;
  KMO_DriveType driveType(const QString& path) const override;
  QString volumeOf(const QString& path) const override;
  std::unique_ptr<KMO_MountWatch> watchMounts() const override;
  bool eject(const QString& mountPath, int& code, QString& text) const override;

  // The kind of drive of one mount-table entry.
  KMO_DriveType typeOf(const KMO_MountEntry& entry) const;

 private:
  QList<KMO_MountEntry> readVolumes() const;
  // The visible volume that holds the path; none for a path that does not
  // exist. A mount path itself is found without touching its file system.
  bool holding(const QString& path, KMO_MountEntry& entry) const;
  QString labelOf(const KMO_MountEntry& entry) const;
  bool removableFlag(const QString& blockName) const;

  Places places_;
};
