#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "folders/base/kmo_drivecontroller.h"
#include "folders/base/kmo_drivewatcher.h"
#include "folders/base/kmo_drivewatcherengine.h"
#include "tests/support/folders/fake_volumes.h"
#include "tests/support/log_capture.h"

namespace {

const QString card = QStringLiteral("/media/kmo/CARD");
const QString stick = QStringLiteral("/media/kmo/STICK");

// The controller's reports in arrival order: "+path" and "-path".
struct Reports {
  explicit Reports(KMO_DriveController& c) {
    QObject::connect(&c, &KMO_DriveController::driveMounted, [this](QString p) { seen << "+" + p; });
    QObject::connect(&c, &KMO_DriveController::driveUnmounted, [this](QString p) { seen << "-" + p; });
  }
  // Runs the event loop until `count` reports came or the time ran out.
  bool waitFor(int count, int ms) {
    QElapsedTimer t;
    t.start();
    while (seen.size() < count && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return seen.size() >= count;
  }
  QStringList seen;
};

TEST(DriveWatcherEngine, ReportsAnArrivalOnceAndRescansWithRemovalsFirst) {
  FakeVolumes fake;
  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  ScopedVolumeSystem system(std::make_shared<QuietLinuxVolumes>(fake.places()));
  KMO_DriveWatcherEngine engine;
  QStringList seen;
  QObject::connect(&engine, &KMO_DriveWatcherEngine::driveAdded, [&](QString p) { seen << "+" + p; });
  QObject::connect(&engine, &KMO_DriveWatcherEngine::driveRemoved, [&](QString p) { seen << "-" + p; });
  // The thread lists the volumes first.
  QElapsedTimer listed;
  listed.start();
  while (engine.driveSet().isEmpty() && listed.elapsed() < 60000) QThread::msleep(5);
  ASSERT_FALSE(engine.driveSet().isEmpty());

  engine.addDrive(stick);
  engine.addDrive(stick);  // the same volume seen again
  engine.removeDrive("/media/kmo/never");
  EXPECT_EQ(seen, QStringList({"+" + stick}));

  // The stick was never in the table: a rescan finds it and the card gone,
  // and a new volume there.
  seen.clear();
  fake.setMounts({FakeVolumes::mount("/", "ext4", "/dev/vda"), FakeVolumes::mount("/media/kmo/NEW", "vfat", "/dev/sdc1")});
  engine.updateDrives();
  ASSERT_EQ(seen.size(), 3);
  EXPECT_TRUE(seen.at(0).startsWith('-') && seen.at(1).startsWith('-'));
  EXPECT_EQ(seen.at(2), "+/media/kmo/NEW");
  EXPECT_EQ(engine.driveSet(), QSet<QString>({"/", "/media/kmo/NEW"}));
}

TEST(DriveController, FollowsTheMountTableThroughTheWatcherThread) {
  FakeVolumes fake;
  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  ScopedVolumeSystem system(std::make_shared<KMO_LinuxVolumes>(fake.places()));
  LogCapture log;
  KMO_DriveController controller;
  Reports reports(controller);
  // The thread lists the volumes first: a volume mounted before that would
  // be one of them rather than an arrival.
  QElapsedTimer listed;
  listed.start();
  while (!log.contains(QStringLiteral("Drive watcher found")) && listed.elapsed() < 60000) QThread::msleep(5);
  ASSERT_TRUE(log.contains(QStringLiteral("Drive watcher found")));

  fake.addMount(FakeVolumes::mount(stick, "vfat", "/dev/sdc1"));
  ASSERT_TRUE(reports.waitFor(1, 60000));
  EXPECT_EQ(reports.seen, QStringList({"+" + stick}));

  // A changed description of a known volume reports nothing.
  QStringList lines = fake.mounts();
  lines.last().replace(" rw,relatime ", " ro,relatime ");
  fake.setMounts(lines);
  EXPECT_FALSE(reports.waitFor(2, 2500));

  // Card gone and another volume come in one change: the removal first.
  lines.removeAt(1);
  lines << FakeVolumes::mount("/media/kmo/NEW", "vfat", "/dev/sdd1");
  fake.setMounts(lines);
  ASSERT_TRUE(reports.waitFor(3, 60000));
  EXPECT_EQ(reports.seen.mid(1), QStringList({"-" + card, "+/media/kmo/NEW"}));
}

TEST(DriveController, ControllersShareOneEngineThatStopsSoonAfterTheLastGoes) {
  FakeVolumes fake;
  ScopedVolumeSystem system(std::make_shared<KMO_LinuxVolumes>(fake.places()));
  auto* first = new KMO_DriveController;
  auto* second = new KMO_DriveController;
  KMO_DriveWatcher* watcher = KMO_DriveWatcher::instance();
  ASSERT_NE(watcher, nullptr);
  EXPECT_TRUE(watcher->hasEngine());
  delete first;
  EXPECT_TRUE(watcher->hasEngine());
  QElapsedTimer t;
  t.start();
  delete second;
  EXPECT_LT(t.elapsed(), 1500);
  EXPECT_FALSE(watcher->hasEngine());
}

TEST(DriveController, EjectsOnlyRemovableVolumesAndReportsTheSystemsRefusal) {
  FakeVolumes fake;
  QTemporaryDir notMounted;  // listed as a card, but nothing is mounted there
  QTemporaryDir noDisc;      // listed as a disc, but nothing is mounted there
  fake.addDisk("sdb", true, {"sdb1"});
  fake.addDisk("sr0", true);
  fake.addMount(FakeVolumes::mount("/home", "ext4", "/dev/nvme0n1p2"));
  fake.addMount(FakeVolumes::mount(notMounted.path(), "vfat", "/dev/sdb1"));
  fake.addMount(FakeVolumes::mount(noDisc.path(), "iso9660", "/dev/sr0"));
  ScopedVolumeSystem system(std::make_shared<KMO_LinuxVolumes>(fake.places()));
  struct Case {
    QString path;
    int code;      // 0: the unmount program's own status
    QString text;  // empty: the unmount program's own words
  };
  const Case cases[] = {
      {"/", EPERM, "The system volume / cannot be ejected"},
      {"/home", EPERM, "/home is not a removable volume"},
      {"/no/such/volume", ENOENT, QString::fromLocal8Bit(std::strerror(ENOENT))},
      {notMounted.path(), 0, QString()},
      {noDisc.path(), 0, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    int code = 0;
    QString text;
    EXPECT_FALSE(KMO_DriveController::unmount(c.path, code, text));
    if (c.code)
      EXPECT_EQ(code, c.code);
    else
      EXPECT_NE(code, 0);
    if (c.text.isEmpty()) {
      EXPECT_FALSE(text.isEmpty());
      EXPECT_FALSE(text.contains(QLatin1String("removable")) || text.contains(QLatin1String("system volume")))
          << text.toStdString();
    } else {
      EXPECT_EQ(text, c.text);
    }
  }
}

}  // namespace
