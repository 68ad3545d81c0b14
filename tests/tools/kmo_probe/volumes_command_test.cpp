/*
 * Lists the volumes of the real machine and checks each one for validity and a place outside the
 * kernel's mounts, and the root for its exact printed line.
 */
#include "tools/kmo_probe/volumes_command.h"

#include <gtest/gtest.h>

namespace {

// The volumes of the machine the tests run on.
TEST(ProbeVolumes, ListsTheRootAsALocalDriveAndNoneOfTheKernelsOwnMounts) {
  const QList<KMO_VolumeInfo> volumes = kmo_probe::listVolumes();
  bool root = false;
  for (const KMO_VolumeInfo& v : volumes) {
    SCOPED_TRACE(kmo_probe::volumeLine(v).toStdString());
    EXPECT_TRUE(v.valid);
    for (const char* tree : {"/proc", "/sys", "/dev"})
      EXPECT_FALSE(v.path == tree || v.path.startsWith(QString(tree) + "/"));
    for (const char* fs : {"proc", "sysfs", "cgroup", "cgroup2", "devtmpfs"}) EXPECT_NE(v.fsDescription, fs);
    if (v.path == "/") {
      root = true;
      EXPECT_EQ(v.driveType, KMO_DriveLocal);
      EXPECT_TRUE(v.isRoot);
      EXPECT_EQ(kmo_probe::volumeLine(v), "/\t" + v.label + "\t1\ttrue");
    }
  }
  // An empty list would pass the loop without a single check; this makes a missing root fail.
  EXPECT_TRUE(root);
}

}  // namespace
