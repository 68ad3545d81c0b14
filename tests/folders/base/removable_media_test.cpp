// The rules of an arriving removable medium taken one by one: the option
// acted on, the volume chosen, the folder on it and the prefix count.
#include "folders/base/removable_media.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "folders/base/kmo_volumeinfo.h"

namespace {

TEST(RemovableMediaRules, OptionVolumeFolderAndPrefixes) {
  // Each row pairs a stored option with the action expected of it. The negative value gives 0 and
  // those above 3 give 2, so 4 and 99 act like option 2.
  const int actions[][2] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 2}, {99, 2}};
  for (const auto& a : actions) EXPECT_EQ(removableMediaAction(a[0]), a[1]) << a[0];

  const KMO_MountList mounts{{"/", KMO_DriveLocal},
                             {"/mnt/nas", KMO_DriveNetwork},
                             {"/media/ann/CARD", KMO_DriveRemovable},
                             {"/media/ann/STICK", KMO_DriveRemovable}};
  EXPECT_EQ(firstRemovableVolume(mounts), QStringLiteral("/media/ann/CARD"));
  // The first two mounts are the local and the network drive, so with no removable one left the
  // result is a null string.
  EXPECT_TRUE(firstRemovableVolume(mounts.mid(0, 2)).isNull());
  EXPECT_TRUE(firstRemovableVolume({}).isNull());

  EXPECT_EQ(removableMediaBaseFolder("/media/ann/CARD", QString()), QStringLiteral("/media/ann/CARD"));
  EXPECT_EQ(removableMediaBaseFolder("/media/ann/CARD", "DCIM"), QStringLiteral("/media/ann/CARD/DCIM"));
  // An absolute folder replaces the volume path instead of being joined to it.
  EXPECT_EQ(removableMediaBaseFolder("/media/ann/CARD", "/srv/in"), QStringLiteral("/srv/in"));

  const QStringList paths{"/media/CARD", "/MEDIA/card2", "/home"};
  // Counts the entries that begin the given path, ignoring case and folder boundaries:
  // "/media/CARD" counts for "/media/card2/x" as well as "/MEDIA/card2", which makes 2.
  EXPECT_EQ(countPathPrefixes(paths, "/media/card2/x"), 2);
  EXPECT_EQ(countPathPrefixes(paths, "/media/card"), 1);
  EXPECT_EQ(countPathPrefixes(paths, "/media"), 0);
  EXPECT_EQ(countPathPrefixes(paths, QString()), 0);
  // A null entry begins any path, so it counts.
  EXPECT_EQ(countPathPrefixes({QString()}, "/x"), 1);
}

TEST(RemovableMediaRules, OnlyAReadableFolderIsUsable) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_TRUE(removableMediaFolderUsable(dir.path()));
  EXPECT_FALSE(removableMediaFolderUsable(dir.filePath("missing")));
  QFile file(dir.filePath("f"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // The path exists but is a plain file, which must not pass as a folder.
  EXPECT_FALSE(removableMediaFolderUsable(file.fileName()));
  EXPECT_TRUE(newestNumberedSubfolder(dir.path()).isNull());
}

}  // namespace
