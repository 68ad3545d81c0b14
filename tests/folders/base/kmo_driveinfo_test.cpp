/*
 * Drives a started drive monitor through mounts, removals and hints, and checks its table and its
 * two signals. Tests replace the fake mount list and then either call checkDrives() themselves or
 * give a hint and let the event loop run the check. The time line is stopped after each start, so
 * signal counts depend only on these steps. The counts run on from the fixture's construction, so
 * later expectations include earlier changes.
 */
#include "folders/base/kmo_driveinfo.h"
#include "folders/base/kmo_drivewatcher.h"

#include <QSignalSpy>
#include <QTimeLine>
#include <gtest/gtest.h>

#include "tests/support/folders/fake_drive_clock.h"
#include "tests/support/folders/fake_volumes.h"

namespace {

const QString cardA = QStringLiteral("/media/kmo/A");
const QString cardB = QStringLiteral("/media/kmo/B");

// A started monitor over a fake machine with two card readers, on a clock
// the test moves.
class DriveInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.addDisk("sdb", true, {"sdb1"});
    fake.addDisk("sdc", true, {"sdc1"});
    info.setClock(clock);
    info.monitoring = true;
    info.start();
    // Only the test and the hints ask for checks.
    info.timeLine()->stop();
  }
  void TearDown() override { info.stop(); }
  QString lineA() const { return FakeVolumes::mount(cardA, "vfat", "/dev/sdb1"); }
  QString lineB() const { return FakeVolumes::mount(cardB, "vfat", "/dev/sdc1"); }
  QStringList base() const { return {FakeVolumes::mount("/", "ext4", "/dev/vda")}; }

  FakeDriveClock clock;
  FakeVolumes fake;
  // Members are built in declaration order: fake must exist before its places() is used here, and
  // this system must be in place before info below.
  ScopedVolumeSystem system{std::make_shared<QuietLinuxVolumes>(fake.places())};
  KMO_DriveInfo info{4, false};
  QSignalSpy listChanged{&info, &KMO_DriveInfo::driveListChanged};
  QSignalSpy typeChanged{&info, &KMO_DriveInfo::driveInfoChanged};
};

TEST_F(DriveInfoTest, StartFillsTheTableWithTheRootVolume) {
  const auto table = info.driveTable();
  // SetUp adds disks but mounts none of their partitions, so only the root is listed.
  ASSERT_EQ(table.keys(), QStringList({"/"}));
  EXPECT_TRUE(table.value("/").isRoot);
  EXPECT_TRUE(table.value("/").valid);
  EXPECT_EQ(info.rootVolumePath, "/");
}

// Stopping gives up the drive controller, so the shared watcher's engine
// ends; starting again makes a new one.
TEST_F(DriveInfoTest, StopEndsTheWatchingAndStartResumesIt) {
  KMO_DriveWatcher* watcher = KMO_DriveWatcher::instance();
  ASSERT_NE(watcher, nullptr);
  EXPECT_TRUE(watcher->hasEngine());
  info.stop();
  EXPECT_FALSE(watcher->hasEngine());
  info.start();
  // start() sets the time line going again, so it is stopped here as in SetUp.
  info.timeLine()->stop();
  EXPECT_TRUE(watcher->hasEngine());
}

TEST_F(DriveInfoTest, AnInsertedCardGivesOneListChangeFromTheChecksAfterTheHint) {
  fake.setMounts(base() << lineA());
  info.driveAdded(cardA);
  ASSERT_TRUE(listChanged.wait(60000));
  // The card is already in the table, so these further checks must leave the count at 1.
  for (int i = 0; i < 3; ++i) info.checkDrives();
  EXPECT_EQ(listChanged.count(), 1);
  EXPECT_EQ(info.driveTable().value(cardA).driveType, KMO_DriveRemovable);
  EXPECT_EQ(typeChanged.count(), 0);
}

TEST_F(DriveInfoTest, AVolumeBackWithinTheQuietPeriodIsTakenOnlyAfterIt) {
  fake.setMounts(base() << lineA());
  info.checkDrives();
  ASSERT_EQ(listChanged.count(), 1);
  fake.setMounts(base());
  info.checkDrives();
  EXPECT_EQ(listChanged.count(), 2);
  EXPECT_FALSE(info.driveTable().contains(cardA));

  clock.now += 3000;
  fake.setMounts(base() << lineA());
  info.checkDrives();
  EXPECT_EQ(listChanged.count(), 2);
  EXPECT_FALSE(info.driveTable().contains(cardA));

  // The clock now stands exactly kQuietPeriodMs after the removal, and at that point the card is
  // accepted.
  clock.now += KMO_DriveInfo::kQuietPeriodMs - 3000;
  info.checkDrives();
  EXPECT_EQ(listChanged.count(), 3);
  EXPECT_TRUE(info.driveTable().contains(cardA));
}

TEST_F(DriveInfoTest, ARemovableVolumeFoundToBeADiscChangesItsTypeNotTheList) {
  fake.setMounts(base() << lineA());
  info.checkDrives();
  ASSERT_EQ(info.driveTable().value(cardA).driveType, KMO_DriveRemovable);
  // Same path and device, but udf in place of vfat: the entry turns from removable to optical.
  fake.setMounts(base() << FakeVolumes::mount(cardA, "udf", "/dev/sdb1"));
  info.checkDrives();
  EXPECT_EQ(listChanged.count(), 1);
  ASSERT_EQ(typeChanged.count(), 1);
  EXPECT_EQ(typeChanged.first().first().toString(), cardA);
  EXPECT_EQ(info.driveTable().value(cardA).driveType, KMO_DriveOptical);
}

TEST_F(DriveInfoTest, TwoVolumesGoneAtOnceGiveOneListChange) {
  fake.setMounts(base() << lineA() << lineB());
  info.checkDrives();
  fake.setMounts(base());
  info.checkDrives();
  // One change for both arrivals and one for both departures.
  EXPECT_EQ(listChanged.count(), 2);
  EXPECT_EQ(info.driveTable().keys(), QStringList({"/"}));
}

TEST_F(DriveInfoTest, HiddenVolumesAreNeitherCheckedNorDroppedAndNothingRunsWithoutMonitoring) {
  fake.setMounts(base() << lineA());
  info.checkDrives();
  // The lower-case path shows that hidden volumes are matched without regard to case.
  info.setDisabledVolumes({cardA.toLower()});
  fake.setMounts(base());
  info.checkDrives();
  EXPECT_TRUE(info.driveTable().contains(cardA));
  EXPECT_EQ(listChanged.count(), 1);

  // A hint for a hidden volume schedules no check.
  fake.setMounts(base() << lineB());
  // Card B is mounted and not yet in the table, so a check run by mistake would emit the signal
  // and fail the wait.
  info.driveAdded(cardA);
  EXPECT_FALSE(listChanged.wait(1200));

  info.monitoring = false;
  info.checkDrives();
  info.driveAdded(cardB);
  EXPECT_FALSE(listChanged.wait(800));
  EXPECT_FALSE(info.driveTable().contains(cardB));
}

}  // namespace
