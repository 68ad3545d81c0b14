// Reading a folder into the file list: what is listed, when a read is
// delivered or suppressed, and when a watcher is asked for.
#include <QDir>
#include <gtest/gtest.h>

#include "tests/browse/filelist/base/filelist_test_support.h"
#include "tests/support/log_capture.h"

namespace {

TEST(FolderReading, ListsImageFilesWithoutDotFiles) {
  TempImageFolder folder;
  folder.addAll({"IMG_0001.CR2", "._IMG_0001.CR2", "notes.txt", "IMG_0002.cr2"});
  CacheUnderTest cache;
  cache->fc_openFolder(folder.path(), 0);
  ASSERT_EQ(cache.count(), 1);
  EXPECT_EQ(cache.lastNames(), QStringList({"IMG_0001.CR2", "IMG_0002.cr2"}));
  EXPECT_EQ(cache.last().folder, folder.path());
}

TEST(FolderReading, UnchangedReadIsSuppressedChangedOrExplicitIsDelivered) {
  TempImageFolder folder;
  folder.addAll({"IMG_1.CR2", "IMG_1.JPG"});
  CacheUnderTest cache(0);
  cache->fc_openFolder(folder.path(), 0);
  ASSERT_EQ(cache.count(), 1);
  {
    LogCapture log;
    cache->fc_softRefresh();
    EXPECT_EQ(cache.count(), 1);
    const QStringList lines = LogCapture::lines();
    const int suppressed = lines.indexOf(QRegExp(".*Filelist not changed, suppressing refresh signal.*"));
    ASSERT_GE(suppressed, 0);
    EXPECT_GT(lines.indexOf(QRegExp(".*dircache not changed, so no signal.*")), suppressed);
  }
  cache->fc_refreshCurrentDir(QString(), 0);  // explicit: 0x1
  EXPECT_EQ(cache.count(), 2);
  EXPECT_TRUE(cache.last().flags & 0x1);
  cache->fc_openFolder(folder.path(), 0);  // 0x20 re-reads the current folder too
  EXPECT_EQ(cache.count(), 3);
  EXPECT_EQ(cache.last().flags, 0x20u);

  folder.add("IMG_2.CR2");
  cache->fc_softRefresh();
  ASSERT_EQ(cache.count(), 4);
  EXPECT_EQ(cache.lastNames(), QStringList({"IMG_1.CR2+IMG_1.JPG", "IMG_2.CR2"}));
  EXPECT_EQ(cache.last().flags, 0x4u);
}

TEST(FolderReading, EmptiedFolderIsDeliveredOnceThenSuppressed) {
  TempImageFolder folder;
  folder.add("IMG_1.CR2");
  CacheUnderTest cache(0);
  cache->fc_openFolder(folder.path(), 0);
  folder.remove("IMG_1.CR2");
  cache->fc_softRefresh();
  ASSERT_EQ(cache.count(), 2);
  EXPECT_TRUE(cache.last().list.isEmpty());
  cache->fc_softRefresh();
  EXPECT_EQ(cache.count(), 2);
  // An empty folder opened anew is delivered once too.
  TempImageFolder empty;
  cache->fc_openFolder(empty.path(), 0);
  EXPECT_EQ(cache.count(), 3);
  cache->fc_softRefresh();
  EXPECT_EQ(cache.count(), 3);
}

TEST(FolderReading, WatcherIsAskedForNewAndRenamedFoldersOnly) {
  TempImageFolder root;
  root.add("Shoot/IMG_1.CR2");
  const QString before = root.path("Shoot"), after = root.path("shoot");
  CacheUnderTest cache(0);
  cache->fc_openFolder(before, 0);
  ASSERT_EQ(cache.watches.count(), 1);
  EXPECT_EQ(cache.watches.last().at(0).toString(), before);
  cache->fc_openFolder(before, 0);
  EXPECT_EQ(cache.watches.count(), 1);  // same folder read again

  // Renamed only in letter case: the folder is read again and watched anew.
  ASSERT_TRUE(QDir().rename(before, after));
  cache->fc_currentFolderRenamed(before, after, after);
  ASSERT_EQ(cache.watches.count(), 2);
  EXPECT_EQ(cache.watches.last().at(0).toString(), after);
  EXPECT_EQ(cache->heldFolder(), after);
  EXPECT_EQ(cache.last().list[0].mainFile.filePath(), after + "/IMG_1.CR2");
  EXPECT_TRUE(cache.last().flags & 0x10);
}

// On a case-sensitive file system IMG_1.CR2 and img_1.cr2 are two files:
// each is listed and paired on its own, keeps its own lock state, and a
// lookup of either gives itself.
TEST(FolderReading, NamesThatDifferInCaseAreTwoFiles) {
  TempImageFolder folder;
  folder.add("IMG_1.CR2");
  if (QFileInfo::exists(folder.path("img_1.cr2")))
    GTEST_SKIP() << "the temporary folder " << folder.path().toStdString() << " is not case-sensitive";
  folder.add("img_1.cr2", "", QFile::ReadOwner);
  folder.addAll({"IMG_1.JPG", "img_1.jpg"});
  CacheUnderTest cache(0);
  cache->fc_openFolder(folder.path(), 0);
  const DualFileInfoList list = cache.last().list;
  QStringList names = entryNames(list);
  names.sort();
  EXPECT_EQ(names, QStringList({"IMG_1.CR2+IMG_1.JPG", "img_1.cr2+img_1.jpg"}));
  for (const DualFileInfo& e : list)
    EXPECT_EQ(e.mainFile.locked, e.mainFile.fileName() == "img_1.cr2" ? 1 : 0) << e.mainFile.fileName().toStdString();

  for (const char* name : {"IMG_1.CR2", "img_1.cr2", "IMG_1.JPG", "img_1.jpg"}) {
    SCOPED_TRACE(name);
    cache->fc_openKnownFile(folder.path(name), 1, 0);
    const Delivery d = cache.last();
    ASSERT_EQ(d.list.size(), 1);
    EXPECT_TRUE(d.list[0].mainFile.filePath() == folder.path(name) || d.list[0].pairedFile.filePath() == folder.path(name));
    EXPECT_EQ(d.list[0].mainFile.fileName().at(0), QChar(name[0]));
  }
  const int delivered = cache.count();
  cache->fc_softRefresh();
  EXPECT_EQ(cache.count(), delivered);  // unchanged
}

}  // namespace
