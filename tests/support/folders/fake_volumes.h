#pragma once
// A fake machine for the volume system: a mount table, block devices with
// their removable flags and label links, all in a temporary folder, and the
// Linux volume system pointed at them. Installing it makes every volume
// question of the program (and the drive watcher) go to the fake.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#include "folders/base/kmo_volumesystem.h"
#include "folders/base/linux_volumes.h"

class FakeVolumes {
 public:
  FakeVolumes() {
    QDir(dir_.path()).mkpath(QStringLiteral("block"));
    QDir(dir_.path()).mkpath(QStringLiteral("by-label"));
    setMounts({mount("/", "ext4", "/dev/vda")});
  }

  // One line of the kernel's mount table; blanks in the mount point are
  // written as the table escapes them.
  static QString mount(const QString& point, const QString& type, const QString& source) {
    static int id = 100;
    ++id;
    QString escaped = point;
    escaped.replace(QLatin1Char(' '), QStringLiteral("\\040"));
    return QStringLiteral("%1 1 8:%2 / %3 rw,relatime shared:1 - %4 %5 rw").arg(id).arg(id).arg(escaped, type, source);
  }

  void setMounts(const QStringList& lines) {
    QFile f(table());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write((lines.join('\n') + '\n').toUtf8());
    lines_ = lines;
  }
  void addMount(const QString& line) { setMounts(lines_ + QStringList{line}); }
  QStringList mounts() const { return lines_; }

  // A disk with its removable flag; partitions sit in its folder, linked
  // from the block device list as the kernel does.
  void addDisk(const QString& disk, bool removable, const QStringList& partitions = {}) {
    const QString d = dir_.filePath("block/" + disk);
    QDir().mkpath(d);
    write(d + "/removable", removable ? "1\n" : "0\n");
    for (const QString& p : partitions) {
      QDir().mkpath(d + "/" + p);
      write(d + "/" + p + "/partition", "1\n");
      QFile::link(disk + "/" + p, dir_.filePath("block/" + p));
    }
  }
  // A label link as udev makes it (its name escaped the way udev does).
  void addLabel(const QString& linkName, const QString& device) {
    QFile::link("../../" + device, dir_.filePath("by-label/" + linkName));
  }

  KMO_LinuxVolumes::Places places() const {
    KMO_LinuxVolumes::Places p;
    p.mountTable = table();
    p.blockDevices = dir_.filePath("block");
    p.labels = dir_.filePath("by-label");
    p.useUDisks = false;
    return p;
  }
  QString table() const { return dir_.filePath("mountinfo"); }
  QString folder() const { return dir_.path(); }

 private:
  static void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  }

  QTemporaryDir dir_;
  QStringList lines_;
};

// A volume system whose mount table never signals a change: the drive
// watcher thread then only does what a test asks it.
class QuietLinuxVolumes : public KMO_LinuxVolumes {
 public:
  using KMO_LinuxVolumes::KMO_LinuxVolumes;
  std::unique_ptr<KMO_MountWatch> watchMounts() const override { return std::make_unique<Quiet>(); }

 private:
  struct Quiet : KMO_MountWatch {
    bool wait(int ms) override {
      QThread::msleep(ms);
      return false;
    }
  };
};

// Makes the volume system answer from the fake while it lives.
class ScopedVolumeSystem {
 public:
  explicit ScopedVolumeSystem(std::shared_ptr<const KMO_VolumeSystem> s) { KMO_VolumeSystem::install(std::move(s)); }
  ~ScopedVolumeSystem() { KMO_VolumeSystem::install(nullptr); }
  ScopedVolumeSystem(const ScopedVolumeSystem&) = delete;
  ScopedVolumeSystem& operator=(const ScopedVolumeSystem&) = delete;
};
