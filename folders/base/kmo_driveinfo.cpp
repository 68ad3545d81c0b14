/*
 * Keeps a table of mounted volumes in step with the system by polling. Once start() has filled the
 * table, a looping timeline and the delayed checks after a hint both end in checkDrives(), which
 * compares the table with a fresh volume list, updates it and then emits what differed. The mutex
 * guards the table, the hidden paths and the vanish times. Checks act only while both running and
 * monitoring are set, and start() sets just the first.
 */
#include "folders/base/kmo_driveinfo.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QMutexLocker>
#include <QTimeLine>
#include <QTimer>

#include "folders/base/kmo_drivecontroller.h"

namespace {

class SystemDriveClock : public KMO_DriveClock {
 public:
  qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
};

const SystemDriveClock systemDriveClock;

}  // namespace

KMO_DriveInfo::KMO_DriveInfo(qint32 queryThreads_, bool debug_, QObject* parent)
    : QObject(parent),
      queryThreads(queryThreads_),
      timeline(new QTimeLine(10000, this)),
      debug(debug_),
      clock(&systemDriveClock) {
  // Frames 0 to 3 spread over a 10-second loop give a few checks per round; a loop count of 0
  // repeats without end.
  timeline->setFrameRange(0, 3);
  timeline->setLoopCount(0);
  connect(timeline, &QTimeLine::frameChanged, this, &KMO_DriveInfo::checkDrives);
}

// The controller is created without a parent object, so it has to be deleted by hand.
KMO_DriveInfo::~KMO_DriveInfo() { delete controller; }

void KMO_DriveInfo::setClock(const KMO_DriveClock& c) {
  clock = &c;
}

void KMO_DriveInfo::start() {
  if (!controller) {
    controller = new KMO_DriveController();
    connect(controller, &KMO_DriveController::driveMounted, this, &KMO_DriveInfo::driveAdded);
    connect(controller, &KMO_DriveController::driveUnmounted, this, &KMO_DriveInfo::driveRemoved);
  }
  if (debug) qDebug() << "Drive information handler started";
  fillData();
  if (debug) qDebug() << "Drive information handler: data filled";
  // stop() leaves the timeline running, so a restart may find it already going.
  if (timeline->state() != QTimeLine::Running) timeline->start();
  running = true;
}

void KMO_DriveInfo::stop() {
  if (controller) {
    disconnect(controller, nullptr, this, nullptr);
    delete controller;
    controller = nullptr;
  }
  // Timeline ticks and delayed checks still pending find this cleared and do nothing.
  running = false;
  if (debug) qDebug() << "Drive information handler stopped";
}

void KMO_DriveInfo::fillData() {
  rootPath = QDir(rootFS_mac()).absolutePath();
  const QStringList volumes = getVolumes_mac();
  QMutexLocker lock(&mutex);
  drives.clear();
  for (const QString& path : volumes) {
    KMO_VolumeInfo info = fillVolInfo(path, rootPath);
    if (debug) qDebug() << "Drive information: drive query started" << path;
    getVolInfo_mac(info);
    drives.insert(path, info);
    if (info.isRoot) rootVolumePath = path;
    if (debug) qDebug() << "Drive information: drive query finished" << path;
  }
}

void KMO_DriveInfo::driveAdded(QString path) { onHint(path); }

void KMO_DriveInfo::driveRemoved(QString path) { onHint(path); }

void KMO_DriveInfo::onHint(const QString& path) {
  if (!running || !monitoring) return;
  {
    QMutexLocker lock(&mutex);
    if (disabled.contains(path.toLower())) return;
  }
  scheduleCheck();
}

void KMO_DriveInfo::scheduleCheck() {
  // Each hint adds its own five timers. The last can outlast the quiet period: a loss noted 500 ms
  // after the hint keeps a returned volume out at 1500, 2500 and 5000 ms (5000 < 500 + 5000), and
  // the check at 7500 ms takes it back.
  for (const int ms : kCheckDelaysMs) QTimer::singleShot(ms, this, &KMO_DriveInfo::checkDrives);
}

void KMO_DriveInfo::checkDrives() {
  if (!running || !monitoring) return;
  bool listChanged = false;
  QStringList typeChanged;
  {
    QMutexLocker lock(&mutex);
    const QStringList known = drives.keys();
    const QStringList current = getVolumes_mac();
    const QSet<QString> currentSet(current.begin(), current.end());
    for (const QString& path : known) {
      if (disabled.contains(path.toLower())) continue;
      if (currentSet.contains(path)) {
        const KMO_VolumeInfo stored = drives.value(path);
        // Only unknown and removable kinds are queried again; any other kind is taken as settled.
        if (stored.driveType != KMO_DriveUnknown && stored.driveType != KMO_DriveRemovable) continue;
        KMO_VolumeInfo fresh;
        fresh.path = stored.path;
        getVolInfo_mac(fresh);
        if (fresh.driveType != stored.driveType) {
          qDebug() << "checkDrives types: old/new" << stored.driveType << fresh.driveType;
          qDebug() << "push to changelist" << path;
          typeChanged << path;
          drives.insert(path, fresh);
        }
      } else {
        qDebug() << "CheckDrives, drive lost" << path;
        drives.remove(path);
        lostTimes.insert(path, clock->nowMs());
        listChanged = true;
      }
    }
    const QSet<QString> knownSet(known.begin(), known.end());
    for (const QString& path : current) {
      // This comes before the known test so that the vanish time is also dropped for a volume that
      // fillData() has put back in the table meanwhile.
      if (lostTimes.contains(path)) {
        if (clock->nowMs() < lostTimes.value(path) + kQuietPeriodMs) {
          qDebug() << "Ignoring arrived volume for 2s" << path;
          continue;
        }
        qDebug() << "Do not ignore arrived volume" << path;
        lostTimes.remove(path);
      }
      if (knownSet.contains(path)) continue;
      qDebug() << "CheckDrives: new arrived" << path;
      KMO_VolumeInfo info;
      info.path = path;
      getVolInfo_mac(info);
      drives.insert(path, info);
      listChanged = true;
    }
  }
  // Emitted without the lock: the mutex is not recursive, so a directly connected slot calling
  // driveTable() would otherwise deadlock.
  if (listChanged) emit driveListChanged();
  for (const QString& path : qAsConst(typeChanged)) emit driveInfoChanged(path);
}

void KMO_DriveInfo::setDisabledVolumes(const QSet<QString>& volumes) {
  QMutexLocker lock(&mutex);
  disabled = volumes;
}

QHash<QString, KMO_VolumeInfo> KMO_DriveInfo::driveTable() const {
  QMutexLocker lock(&mutex);
  return drives;
}
