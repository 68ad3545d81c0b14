#pragma once
// The drive watcher's thread: keeps the set of mounted volume paths and
// reports volumes that arrive or go. Every change of the mount table is
// answered by a rescan. It waits for changes in slices of one second; a stop
// wakes the wait at once.
#include <QMutex>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>

#include "vocab/kmo_joinable_thread.h"

class KMO_MountWatch;

class KMO_DriveWatcherEngine : public KMO_JoinableThread {
  Q_OBJECT

 public:
  // Opens the watch on the mount table and starts the thread.
  KMO_DriveWatcherEngine();
  // Stops the thread and waits for it.
  ~KMO_DriveWatcherEngine() override;

  // Asks the loop to end and waits for the thread.
  void stop();

  // A volume at the path is mounted: reported once, however often it is
  // seen again.
  void addDrive(const QString& path);
  // The volume at the path is gone: reported when it was known.
  void removeDrive(const QString& path);
  // Rescans the volumes and reports every difference, removals first.
  void updateDrives();
  // Replaces the set with the volumes mounted now; reports nothing.
  void populateVolumes();

  QSet<QString> driveSet() const;

 signals:
  void driveAdded(QString path);
  void driveRemoved(QString path);

 protected:
  void run() override;

 private:
  // Cleared before the thread starts, set once a stop was asked for: a stop
  // that comes before the loop has begun ends it at once.
  std::atomic<bool> stopRequested{false};
  std::unique_ptr<KMO_MountWatch> session;
  mutable QMutex mutex;
  QSet<QString> drives;
};
