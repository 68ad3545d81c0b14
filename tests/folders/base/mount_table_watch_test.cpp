#include "folders/base/mount_table_watch.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace folders_base_mount_table_watch_test {

namespace {

bool writeTable(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A table file another program rewrites: a wait reports a change of its
// content once, an unchanged table none; a table that cannot be opened never
// reports a change; a stop ends a long wait at once without one.
TEST(MountTableWatch, AWaitReportsAChangedTableOnceAndNothingElse) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString table = dir.filePath("mounts");
  ASSERT_TRUE(writeTable(table, "/dev/sda1 / ext4 rw 0 0\n"));
  KMO_MountTableWatch watch(table);
  EXPECT_FALSE(watch.wait(20));
  ASSERT_TRUE(writeTable(table, "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/card vfat rw 0 0\n"));
  EXPECT_TRUE(watch.wait(20));
  EXPECT_FALSE(watch.wait(20));
  ASSERT_TRUE(writeTable(table, "/dev/sda1 / ext4 rw 0 0\n"));
  EXPECT_TRUE(watch.wait(20));

  KMO_MountTableWatch missing(dir.filePath("no such table"));
  EXPECT_FALSE(missing.wait(20));
  EXPECT_FALSE(missing.wait(20));

  watch.interrupt();
  EXPECT_FALSE(watch.wait(600000));
  missing.interrupt();
  EXPECT_FALSE(missing.wait(600000));
}

}  // namespace

}  // namespace folders_base_mount_table_watch_test
