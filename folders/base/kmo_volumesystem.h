#pragma once
// The one door to the platform's volumes: which volumes are mounted, what
// each one is, when the mount table changes, and ejecting. The program uses
// the process-wide instance; tests put one of their own in its place.
#include <QString>
#include <QStringList>

#include <memory>

#include "folders/base/kmo_volumeinfo.h"

// Waits for changes of the mount table; one per drive watcher thread.
class KMO_MountWatch {
 public:
  virtual ~KMO_MountWatch() = default;
  // Waits at most timeoutMs; true when the mount table may have changed.
  virtual bool wait(int timeoutMs) = 0;
  // Ends a wait of another thread early (it then answers false).
  virtual void interrupt() {}
};

class KMO_VolumeSystem {
 public:
  virtual ~KMO_VolumeSystem() = default;

  virtual QString rootPath() const = 0;
  // Mount paths of the visible volumes, in mount-table order.
  virtual QStringList volumes() const = 0;
  // {file-system description, name} of the volume that holds the path;
  // empty when no volume holds it.
  virtual QStringList describe(const QString& path) const = 0;
  // The name of the volume that holds the path.
  virtual QString label(const QString& path) const = 0;
  // The kind of drive of the volume that holds the path; 0 when none does.
  virtual KMO_DriveType driveType(const QString& path) const = 0;
  // The mount path of the volume that holds the path; empty when none does.
  virtual QString volumeOf(const QString& path) const = 0;
  virtual std::unique_ptr<KMO_MountWatch> watchMounts() const = 0;
  // Ejects the volume mounted at mountPath; on failure sets code and text.
  virtual bool eject(const QString& mountPath, int& code, QString& text) const = 0;

  // The process-wide instance: the platform's own unless one was installed.
  static std::shared_ptr<const KMO_VolumeSystem> current();
  // Replaces the instance; null brings the platform's own back.
  static void install(std::shared_ptr<const KMO_VolumeSystem> system);
};
