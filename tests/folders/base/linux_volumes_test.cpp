#include "folders/base/linux_volumes.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

#include "folders/base/kmo_volumeinfo.h"
#include "folders/base/mount_table.h"
#include "folders/base/udisks_client.h"
#include "tests/support/folders/fake_volumes.h"

namespace {

// A machine with an internal disk, a network share, a DVD, a USB card
// reader, an attached image and the kernel's own mounts.
class LinuxVolumesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.addDisk("nvme0n1", false, {"nvme0n1p2"});
    fake.addDisk("sdb", true, {"sdb1"});
    fake.addDisk("sdc", false, {"sdc1"});
    fake.addDisk("sr0", true);
    fake.addLabel("Fotos\\x20K\xC3\xA4se", "sdb1");
    fake.addLabel("\xE5\x86\x99\xE7\x9C\x9F", "sdc1");
    fake.setMounts({
        FakeVolumes::mount("/proc", "proc", "proc"),
        FakeVolumes::mount("/sys", "sysfs", "sysfs"),
        FakeVolumes::mount("/sys/fs/cgroup", "cgroup2", "cgroup2"),
        FakeVolumes::mount("/dev", "devtmpfs", "udev"),
        FakeVolumes::mount("/", "ext4", "/dev/vda"),
        FakeVolumes::mount("/home", "ext4", "/dev/nvme0n1p2"),
        FakeVolumes::mount("/run", "tmpfs", "tmpfs"),
        FakeVolumes::mount("/snap/core/1", "squashfs", "/dev/loop3"),
        FakeVolumes::mount("/var/lib/docker/overlay2/x/merged", "overlay", "overlay"),
        FakeVolumes::mount("/mnt/share", "nfs", "server:/photos"),
        FakeVolumes::mount("/media/kmo/DVD", "iso9660", "/dev/sr0"),
        FakeVolumes::mount("/run/media/kmo/Fotos Käse", "vfat", "/dev/sdb1"),
        FakeVolumes::mount("/media/kmo/Disk", "exfat", "/dev/sdc1"),
        FakeVolumes::mount("/mnt/image", "ext2", "/dev/loop0"),
    });
  }

  FakeVolumes fake;
  ScopedVolumeSystem system{std::make_shared<KMO_LinuxVolumes>(fake.places())};
};

TEST_F(LinuxVolumesTest, ListsTheVisibleVolumesWithoutTheKernelsOwnMounts) {
  EXPECT_EQ(getVolumes_mac(), QStringList({"/", "/home", "/mnt/share", "/media/kmo/DVD", "/run/media/kmo/Fotos Käse",
                                           "/media/kmo/Disk", "/mnt/image"}));
  EXPECT_EQ(rootFS_mac(), "/");
}

TEST_F(LinuxVolumesTest, KindsOfDriveNamesAndDescriptions) {
  struct Case {
    const char* path;
    KMO_DriveType type;
    const char* label;
    const char* fs;
  };
  const Case cases[] = {
      {"/", KMO_DriveLocal, "", "ext4"},
      {"/home", KMO_DriveLocal, "", "ext4"},
      {"/mnt/share", KMO_DriveNetwork, "", "nfs"},
      {"/media/kmo/DVD", KMO_DriveOptical, "", "iso9660"},
      {"/run/media/kmo/Fotos Käse", KMO_DriveRemovable, "Fotos Käse", "vfat"},
      {"/media/kmo/Disk", KMO_DriveLocal, "写真", "exfat"},
      {"/mnt/image", KMO_DriveRemovable, "", "ext2"},
      {"/no/such/folder", KMO_DriveUnknown, "", "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    KMO_VolumeInfo v = fillVolInfo(QString::fromUtf8(c.path), "/");
    v.fsDescription = "kept";
    getVolInfo_mac(v);
    EXPECT_TRUE(v.valid);
    EXPECT_EQ(v.driveType, c.type);
    EXPECT_EQ(v.label, QString::fromUtf8(c.label));
    EXPECT_EQ(v.fsDescription, QString::fromUtf8(c.fs));
  }
}

TEST_F(LinuxVolumesTest, AFolderBelongsToTheNearestMountAboveIt) {
  QTemporaryDir home;  // exists on the disk, so it is looked up by its path
  const KMO_LinuxVolumes volumes(fake.places());
  EXPECT_EQ(volumes.volumeOf(home.path()), "/");
  EXPECT_EQ(volumes.volumeOf("/mnt/share"), "/mnt/share");
  EXPECT_EQ(volumes.volumeOf("/no/such/folder"), QString());
}

// An empty path names no folder: it is not taken for the working folder,
// which would sit on the root disk.
TEST_F(LinuxVolumesTest, AnEmptyPathLiesOnNoVolume) {
  const KMO_LinuxVolumes volumes(fake.places());
  EXPECT_EQ(volumes.volumeOf(QString()), QString());
  EXPECT_EQ(volumes.label(QString()), QString());
  EXPECT_EQ(volumes.describe(QString()), QStringList());
  EXPECT_EQ(volumes.driveType(QString()), KMO_DriveUnknown);
  // The root itself is held, and described by its own mount.
  EXPECT_EQ(volumes.volumeOf(QStringLiteral("/")), QStringLiteral("/"));
  EXPECT_EQ(volumes.describe(QStringLiteral("/")), (QStringList{QStringLiteral("ext4"), QString()}));
}

// Only a listed volume can be ejected: any other path is refused before
// anything is asked of the system.
TEST_F(LinuxVolumesTest, EjectRefusesAPathThatIsNoMountedVolume) {
  const KMO_LinuxVolumes volumes(fake.places());
  for (const QString& path : {QStringLiteral("/nowhere"), QStringLiteral("/media/kmo"), QString()}) {
    SCOPED_TRACE(path.toStdString());
    int code = 0;
    QString text;
    EXPECT_FALSE(volumes.eject(path, code, text));
    EXPECT_EQ(code, EINVAL);
    EXPECT_EQ(text, QStringLiteral("%1 is not a mounted volume").arg(path));
  }
}

// udev spells an unsafe byte of a label as "\xHH"; an escape cut short at
// the end of the name, or one without two hex digits, stays as written.
TEST(LinuxVolumeLabels, HexEscapesUpToTheLastByteAndNoFurther) {
  struct Case {
    const char* link;
    const char* label;
  };
  const Case cases[] = {
      {"A\\x41", "AA"},      // the escape ends the name exactly
      {"\\x41B", "AB"},      // one byte after it
      {"A\\x4", "A\\x4"},    // a digit short
      {"AB\\x", "AB\\x"},    // no digits at all
      {"A\\xZ1", "A\\xZ1"},  // not hex
      {"A\\y41", "A\\y41"},  // not an escape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    FakeVolumes fake;
    fake.addDisk("sdb", true, {"sdb1"});
    fake.addLabel(QString::fromLatin1(c.link), "sdb1");
    fake.setMounts({FakeVolumes::mount("/", "ext4", "/dev/vda"),
                    FakeVolumes::mount("/media/card", "vfat", "/dev/sdb1")});
    const KMO_LinuxVolumes volumes(fake.places());
    EXPECT_EQ(volumes.label(QStringLiteral("/media/card")), QString::fromLatin1(c.label));
  }
}

TEST(VolumeInfo, RootFlagComparesAbsolutePaths) {
  EXPECT_TRUE(fillVolInfo("/", "/").isRoot);
  EXPECT_FALSE(fillVolInfo("/media/kmo/CARD", "/").isRoot);
  EXPECT_FALSE(fillVolInfo("/media/kmo/CARD/", "/").isRoot);
  const KMO_VolumeInfo v = fillVolInfo("/x", "/");
  EXPECT_EQ(v.path, "/x");
  EXPECT_FALSE(v.valid);
  EXPECT_EQ(v.driveType, KMO_DriveUnknown);
}

// Two records are the same volume only when every field agrees: the drive
// list tells a changed volume from an unchanged one by this.
TEST(VolumeInfo, RecordsAreEqualOnlyWhenEveryFieldIs) {
  KMO_VolumeInfo base;
  EXPECT_TRUE(base.path.isEmpty() && base.fsDescription.isEmpty() && base.label.isEmpty());
  EXPECT_EQ(base.driveType, KMO_DriveUnknown);
  EXPECT_FALSE(base.valid || base.isRoot);
  base.path = "/media/kmo/CARD";
  base.fsDescription = "vfat";
  base.label = "CARD";
  base.driveType = KMO_DriveRemovable;
  base.valid = true;
  EXPECT_TRUE(base == base);
  const std::pair<const char*, void (*)(KMO_VolumeInfo&)> changes[] = {
      {"path", [](KMO_VolumeInfo& v) { v.path = "/media/kmo/CARD2"; }},
      {"description", [](KMO_VolumeInfo& v) { v.fsDescription = "exfat"; }},
      {"label", [](KMO_VolumeInfo& v) { v.label = "CARD2"; }},
      {"drive type", [](KMO_VolumeInfo& v) { v.driveType = KMO_DriveLocal; }},
      {"valid", [](KMO_VolumeInfo& v) { v.valid = false; }},
      {"root", [](KMO_VolumeInfo& v) { v.isRoot = true; }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    KMO_VolumeInfo other = base;
    change(other);
    EXPECT_FALSE(base == other);
    EXPECT_FALSE(other == base);
  }
}

// Every pseudo file system is left out wherever it is mounted; real ones
// show unless they lie in the system's own trees, except removable media
// mounted below /run/media.
TEST(MountTable, PseudoFileSystemsAndSystemTreesAreNoVolumes) {
  for (const char* type : {"proc", "sysfs", "cgroup", "cgroup2", "devtmpfs", "devpts", "mqueue", "debugfs",
                           "tracefs", "securityfs", "pstore", "bpf", "configfs", "fusectl", "hugetlbfs", "autofs",
                           "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs", "selinuxfs", "rootfs", "squashfs",
                           "overlay"})
    EXPECT_FALSE(isVisibleVolume({"/mnt/x", QString::fromLatin1(type), "none"})) << type;
  for (const char* type : {"ext4", "vfat", "nfs4", "fuse.sshfs", "tmpfs"})
    EXPECT_TRUE(isVisibleVolume({"/mnt/x", QString::fromLatin1(type), "/dev/sdb1"})) << type;
  EXPECT_TRUE(isVisibleVolume({"/", "rootfs", "none"}));
  const struct {
    const char* mountPoint;
    bool visible;
  } places[] = {{"/proc", false},          {"/proc/fs/x", false},  {"/sys/fs/x", false},
                {"/dev/shm", false},        {"/run", false},        {"/run/user/1000", false},
                {"/run/media", true},       {"/run/media/ann/CARD", true}, {"/devices", true},
                {"/system", true},          {"/running", true},     {"/media/ann/CARD", true}};
  for (const auto& p : places)
    EXPECT_EQ(isVisibleVolume({QString::fromLatin1(p.mountPoint), "ext4", "/dev/sdb1"}), p.visible) << p.mountPoint;
}

TEST(MountTable, DecodesEscapesAndALaterMountHidesTheEarlierOne) {
  const QByteArray table =
      "20 1 0:5 / /mnt/a\\040b rw - ext4 /dev/sdb1 rw\n"
      "21 1 0:6 / /mnt/auto rw shared:3 - autofs systemd-1 rw\n"
      "22 21 8:3 / /mnt/auto rw master:1 - xfs /dev/sdd1 rw\n"
      "broken line\n"
      "23 1 0:7 / /mnt/over rw - ext4 /dev/sde1 rw\n"
      "24 1 0:8 / /mnt/over rw - proc proc rw\n";
  const QList<KMO_MountEntry> all = parseMountInfo(table);
  ASSERT_EQ(all.size(), 5);
  EXPECT_EQ(all.first().mountPoint, "/mnt/a b");
  const QList<KMO_MountEntry> visible = visibleVolumes(all);
  ASSERT_EQ(visible.size(), 2);
  EXPECT_EQ(visible.at(1).mountPoint, "/mnt/auto");
  EXPECT_EQ(visible.at(1).fsType, "xfs");
  EXPECT_EQ(volumeHolding(visible, "/mnt/a b/DCIM")->mountPoint, "/mnt/a b");
  EXPECT_EQ(volumeHolding(visible, "/mnt/a bc"), nullptr);
}

// Only a backslash and three octal digits of a byte's value are an escape;
// anything else stays as it is written, an escape at the very end too.
TEST(MountTable, EscapesAreThreeOctalDigitsOfAByte) {
  const struct {
    const char* written;
    const char* decoded;
  } cases[] = {
      {"/mnt/a\\011b", "/mnt/a\tb"},    {"/mnt/a\\134b", "/mnt/a\\b"},  {"/mnt/a\\040", "/mnt/a "},
      {"/mnt/a\\08b", "/mnt/a\\08b"},   {"/mnt/a\\180", "/mnt/a\\180"}, {"/mnt/a\\400", "/mnt/a\\400"},
      {"/mnt/a\\04", "/mnt/a\\04"},     {"/mnt/\\303\\251t\\303\\251", "/mnt/\u00e9t\u00e9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    const QList<KMO_MountEntry> all =
        parseMountInfo(QByteArray("20 1 0:5 / ") + c.written + " rw - ext4 /dev/sdb1 rw\n");
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().mountPoint, QString::fromUtf8(c.decoded));
  }
}

// The first lone dash after the options ends the optional fields; a source
// that is itself written as a dash is the source, not a second separator.
TEST(MountTable, TheFirstDashEndsTheOptionalFields) {
  const QList<KMO_MountEntry> all =
      parseMountInfo("20 1 0:5 / /mnt/fuse rw shared:7 - fuse.remote - rw,user_id=0\n"
                     "21 1 0:6 / /mnt/card rw - vfat - rw\n");
  ASSERT_EQ(all.size(), 2);
  EXPECT_EQ(all.at(0).mountPoint, "/mnt/fuse");
  EXPECT_EQ(all.at(0).fsType, "fuse.remote");
  EXPECT_EQ(all.at(0).source, "-");
  EXPECT_EQ(all.at(1).fsType, "vfat");
}

TEST(UDisks, ObjectPathsEscapeWhatTheBusDoesNotAllow) {
  EXPECT_EQ(kmo_udisks::blockObjectPath("sdb1"), "/org/freedesktop/UDisks2/block_devices/sdb1");
  EXPECT_EQ(kmo_udisks::blockObjectPath("dm-0"), "/org/freedesktop/UDisks2/block_devices/dm_2d0");
}

// A device without a name, or one the service does not know, is no
// removable drive and is not reached for unmounting.
TEST(UDisks, UnknownDevicesAreNotRemovableAndNotReached) {
  for (const char* name : {"", "kmo-no-such-device"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(kmo_udisks::driveRemovable(QString::fromLatin1(name)));
  }
  const kmo_udisks::Reply r = kmo_udisks::unmount(QString());
  EXPECT_FALSE(r.reached);
  EXPECT_FALSE(r.ok);
}

// Characters outside letters, digits and the underscore are written as
// "_" and two hex digits; the neighbours of each plain span are escaped.
TEST(UDisks, ObjectPathEscapesEveryCharacterOutsideThePlainSpans) {
  const QString prefix = QStringLiteral("/org/freedesktop/UDisks2/block_devices/");
  EXPECT_EQ(kmo_udisks::blockObjectPath("azAZ09_"), prefix + "azAZ09_");
  EXPECT_EQ(kmo_udisks::blockObjectPath("`{@[/:.^"), prefix + "_60_7b_40_5b_2f_3a_2e_5e");
  EXPECT_EQ(kmo_udisks::blockObjectPath(QString()), prefix);
}

QDBusMessage callOf(const char* method) {
  return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.UDisks2"),
                                        QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdb1"),
                                        QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
                                        QString::fromLatin1(method));
}

TEST(UDisks, PropertyValueOfAReply) {
  const QDBusMessage call = callOf("Get");
  EXPECT_EQ(kmo_udisks::propertyOfReply(call.createReply(QVariant::fromValue(QDBusVariant(true)))), QVariant(true));
  EXPECT_EQ(kmo_udisks::propertyOfReply(call.createReply(QVariant::fromValue(QDBusVariant(QStringLiteral("/d"))))),
            QVariant(QStringLiteral("/d")));
  // No argument, an error or the call itself carry no value.
  EXPECT_FALSE(kmo_udisks::propertyOfReply(call.createReply()).isValid());
  EXPECT_FALSE(kmo_udisks::propertyOfReply(
                   call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), "gone"))
                   .isValid());
  EXPECT_FALSE(kmo_udisks::propertyOfReply(call).isValid());
}

// The service out of reach leaves the unmount to the fallback; a refusal
// is told by its errno value and the service's words.
TEST(UDisks, UnmountOutcomeOfEachReply) {
  const QDBusMessage call = callOf("Unmount");
  const kmo_udisks::Reply done = kmo_udisks::unmountOutcome(call.createReply());
  EXPECT_TRUE(done.reached);
  EXPECT_TRUE(done.ok);
  EXPECT_EQ(done.code, 0);
  EXPECT_TRUE(done.text.isEmpty());

  for (const char* name : {"org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NoReply",
                           "org.freedesktop.DBus.Error.UnknownObject", "org.freedesktop.DBus.Error.Timeout"}) {
    SCOPED_TRACE(name);
    const kmo_udisks::Reply r = kmo_udisks::unmountOutcome(call.createErrorReply(QString::fromLatin1(name), "x"));
    EXPECT_FALSE(r.reached);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, 0);
  }

  struct Case {
    const char* name;
    int code;
  } refusals[] = {
      {"org.freedesktop.UDisks2.Error.DeviceBusy", EBUSY},
      {"org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain", EACCES},
      {"org.freedesktop.UDisks2.Error.NotMounted", EINVAL},
      {"org.freedesktop.UDisks2.Error.Cancelled", ECANCELED},
      {"org.freedesktop.UDisks2.Error.Failed", EIO},
      {"org.freedesktop.DBus.Error.ServiceUnknownish", EIO},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.name);
    const kmo_udisks::Reply r =
        kmo_udisks::unmountOutcome(call.createErrorReply(QString::fromLatin1(c.name), QStringLiteral("in use")));
    EXPECT_TRUE(r.reached);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.text, QStringLiteral("in use"));
  }
}

}  // namespace
