#pragma once
// The drive list monitor: the table of mounted volumes that the folder tree
// makes its volume rows from. It fills the table when started, checks it
// again on a timeline and in a burst after every hint from the drive
// controller, and reports volumes that appeared or vanished
// (driveListChanged) and known volumes whose kind of drive changed
// (driveInfoChanged). What changed is always decided by comparing the table
// with the volumes mounted now; the hints only ask for another look.
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

#include "folders/base/kmo_volumeinfo.h"

class KMO_DriveController;
class QTimeLine;

// The time of the quiet period after a volume vanished, in ms since the
// epoch; the system's wall clock unless a test sets its own.
class KMO_DriveClock {
 public:
  virtual ~KMO_DriveClock() = default;
  virtual qint64 nowMs() const = 0;
};

class KMO_DriveInfo : public QObject {
  Q_OBJECT

 public:
  KMO_DriveInfo(qint32 queryThreads, bool debug, QObject* parent = nullptr);
  ~KMO_DriveInfo() override;

  // Creates the controller when there is none, fills the table and starts
  // the timeline.
  void start();
  // Deletes the controller; the table keeps its content.
  void stop();
  // Refills the table from scratch; emits nothing.
  void fillData();
  // The five delayed checks that follow a hint.
  void scheduleCheck();

  // Replaces the lower-cased mount paths of hidden volumes.
  void setDisabledVolumes(const QSet<QString>& volumes);
  // A copy of the table.
  QHash<QString, KMO_VolumeInfo> driveTable() const;

  // The time source of the quiet period after a volume vanished; it
  // outlives the monitor's checks.
  void setClock(const KMO_DriveClock& clock);
  QTimeLine* timeLine() const { return timeline; }

  // Set and cleared by the owner; while clear, hints and checks do nothing.
  bool monitoring = false;
  bool running = false;
  // Path of the root file system's volume.
  QString rootVolumePath;
  // The number of parallel drive queries the owner allows; every query runs
  // in the calling thread.
  const qint32 queryThreads;

  // A volume that vanished is not taken back before this many ms.
  static constexpr qint64 kQuietPeriodMs = 5000;
  // The checks that follow a hint, in ms after it.
  static constexpr int kCheckDelaysMs[] = {500, 1500, 2500, 5000, 7500};

 public slots:
  void checkDrives();
  void driveAdded(QString path);
  void driveRemoved(QString path);

 signals:
  void driveListChanged();
  void driveInfoChanged(QString path);

 private:
  void onHint(const QString& path);
  void connectController();

  QHash<QString, KMO_VolumeInfo> drives;
  QHash<QString, qint64> lostTimes;
  QSet<QString> disabled;
  QString rootPath;
  KMO_DriveController* controller = nullptr;
  mutable QMutex mutex;
  QTimeLine* timeline;
  const bool debug;
  const KMO_DriveClock* clock;
};
