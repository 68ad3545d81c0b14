#pragma once
// What clients of the drive watcher create: it reports volumes that were
// mounted or unmounted (always through the owner's event loop, never inside
// the watcher's thread) and ejects volumes.
#include <QObject>
#include <QString>

class KMO_DriveController : public QObject {
  Q_OBJECT

 public:
  explicit KMO_DriveController(QObject* parent = nullptr);
  ~KMO_DriveController() override;

  // Ejects the volume that holds the path. Only removable volumes are
  // ejected, never the root file system. On failure answers false with a
  // status code (an errno value, or the unmount program's exit status) and
  // the system's text.
  static bool unmount(const QString& path, int& errorCode, QString& errorText);

 signals:
  void driveMounted(QString path);
  void driveUnmounted(QString path);
};
