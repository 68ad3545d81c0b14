#pragma once
// The one drive watcher of the process: owns the watcher thread while any
// drive controller uses it and passes the thread's reports on.
#include <QAtomicInt>
#include <QObject>
#include <QString>

class KMO_DriveWatcherEngine;

class KMO_DriveWatcher : public QObject {
  Q_OBJECT

 public:
  // The watcher, made on first request; null once the process is exiting.
  static KMO_DriveWatcher* instance();
  ~KMO_DriveWatcher() override;

  // One more user; the first one starts the thread.
  void start();
  // One user less; the last one ends the thread.
  void stop();

  bool hasEngine() const { return engine != nullptr; }

 signals:
  void driveAdded(QString path);
  void driveRemoved(QString path);

 private:
  KMO_DriveWatcher() = default;
  void start_sys();
  void stop_sys();

  QAtomicInt useCount{0};
  KMO_DriveWatcherEngine* engine = nullptr;
};
