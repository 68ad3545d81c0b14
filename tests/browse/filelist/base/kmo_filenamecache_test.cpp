// The cache object: its refresh timeline, path index and lock states.
#include <QTimeLine>
#include <gtest/gtest.h>

#include "tests/browse/filelist/base/filelist_test_support.h"

namespace {

// One loop lasts 10 seconds and repeats without end. The last frame is the number of whole periods
// in it plus 1: 1.0 s gives 10 + 1, and 0.06 s gives 166 + 1. At 0.05 s the timeline stops and its
// range returns to 11.
TEST(FileNameCache, RefreshPeriodSetsTheTimelineFrames) {
  KMO_FileNameCache cache(defaultTables(), 1.0f, 2000);
  QTimeLine* t = cache.timeline();
  EXPECT_EQ(t->duration(), 10000);
  EXPECT_EQ(t->loopCount(), 0);
  EXPECT_EQ(t->endFrame(), 11);
  EXPECT_EQ(t->state(), QTimeLine::Running);
  cache.setDirRefresh(0.06f);
  EXPECT_EQ(t->endFrame(), 167);
  cache.setDirRefresh(0.05f);
  EXPECT_EQ(t->endFrame(), 11);
  EXPECT_EQ(t->state(), QTimeLine::NotRunning);
  KMO_FileNameCache idle(defaultTables(), 0.0f, 2000);
  EXPECT_EQ(idle.timeline()->state(), QTimeLine::NotRunning);
}

// Both paths of a pair lead to the same list position, so two entries make three keys. The first
// index has lower-case keys; the second keeps the case as written.
TEST(FileNameCache, IndexHoldsMainAndPairedPathsWithoutRegardToCase) {
  const DualFileInfoList list = {DualFileInfo(QFileInfo("/p/IMG_1.CR2"), QFileInfo("/p/IMG_1.JPG")),
                                 DualFileInfo(QFileInfo("/p/IMG_2.NEF"))};
  QHash<QString, int> index, exact;
  KMO_FileNameCache::buildOneIndex(list, index, &exact);
  EXPECT_EQ(index.value("/p/img_1.jpg", -1), 0);
  EXPECT_EQ(index.value("/p/img_1.cr2", -1), 0);
  EXPECT_EQ(index.value("/p/img_2.nef", -1), 1);
  EXPECT_EQ(index.size(), 3);
  EXPECT_EQ(exact.value("/p/IMG_1.JPG", -1), 0);
  EXPECT_FALSE(exact.contains("/p/img_1.jpg"));
  // Building from an empty list must clear what the indexes held, or old paths would point to
  // missing entries.
  KMO_FileNameCache::buildOneIndex({}, index, &exact);
  EXPECT_TRUE(index.isEmpty());
  EXPECT_TRUE(exact.isEmpty());
}

// Lock states are read once per file and kept across reads.
TEST(FileNameCache, LockStatesAreReadOnceAndKept) {
  TempImageFolder folder;
  folder.add("IMG_1.CR2");
  // Without write permission the file counts as locked.
  folder.add("IMG_2.CR2", "", QFile::ReadOwner);
  CacheUnderTest cache;
  cache->fc_openFolder(folder.path(), 0);
  DualFileInfoList list = cache.last().list;
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].mainFile.locked, 0);
  EXPECT_EQ(list[1].mainFile.locked, 1);
  QFile::setPermissions(folder.path("IMG_1.CR2"), QFile::ReadOwner);
  cache->fc_openFolder(folder.path(), 0);
  EXPECT_EQ(cache.last().list[0].mainFile.locked, 0);  // still the stored state
  cache->fc_refreshCurrentDir(QString(), 0x2000);       // drops the stored states
  EXPECT_EQ(cache.last().list[0].mainFile.locked, 1);
}

}  // namespace
