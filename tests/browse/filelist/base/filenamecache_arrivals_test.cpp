// Files still arriving are held back until their size and time have stayed
// unchanged for the arrival delay; the clock is the test's.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/browse/filelist/base/filelist_test_support.h"

namespace {

class Arrivals : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.add("IMG_1.CR2", "listed");
    cache->fc_openFolder(folder.path(), 0);
    cache.clearRecords();
  }
  // A timeline tick at the given time after the start.
  void tickAt(qint64 ms) {
    cache.now = start + ms;
    cache->fc_softRefresh();
  }
  bool listed(const QString& name) const { return entryNames(cache->heldList()).contains(name); }
  bool recorded(const QString& name) const { return cache->arrivalRecords().contains(folder.path(name)); }

  TempImageFolder folder;
  CacheUnderTest cache{2000};
  const qint64 start = 1'700'000'000'000;
};

TEST_F(Arrivals, NewFileIsHeldThenPassesAfterTheDelay) {
  folder.add("IMG_2.CR2", "x");
  tickAt(0);
  EXPECT_FALSE(listed("IMG_2.CR2"));
  EXPECT_EQ(cache->arrivalRecords().value(folder.path("IMG_2.CR2")).seenAt, start);
  EXPECT_TRUE(cache->refreshIsPending());  // read again on a later tick
  EXPECT_EQ(cache.count(), 0);
  tickAt(1000);
  tickAt(2000);  // not above seenAt + delay yet
  EXPECT_FALSE(listed("IMG_2.CR2"));
  tickAt(2001);
  EXPECT_TRUE(listed("IMG_2.CR2"));
  EXPECT_FALSE(recorded("IMG_2.CR2"));
  ASSERT_EQ(cache.count(), 1);
  EXPECT_EQ(cache.lastNames(), QStringList({"IMG_1.CR2", "IMG_2.CR2"}));
}

TEST_F(Arrivals, GrowingOrNewerFileIsHeldAgain) {
  folder.add("IMG_2.CR2", "x");
  folder.add("IMG_3.CR2", "x");
  tickAt(0);
  folder.grow("IMG_2.CR2", "more");
  folder.setModified("IMG_3.CR2", QDateTime::currentDateTime().addSecs(60));
  tickAt(1500);
  EXPECT_EQ(cache->arrivalRecords().value(folder.path("IMG_2.CR2")).seenAt, start + 1500);
  EXPECT_EQ(cache->arrivalRecords().value(folder.path("IMG_3.CR2")).seenAt, start + 1500);
  tickAt(2500);
  EXPECT_FALSE(listed("IMG_2.CR2"));
  EXPECT_FALSE(listed("IMG_3.CR2"));
  tickAt(3501);
  EXPECT_TRUE(listed("IMG_2.CR2"));
  EXPECT_TRUE(listed("IMG_3.CR2"));
}

TEST_F(Arrivals, DeletedFileLosesItsRecordListedFileIsNeverHeld) {
  folder.add("IMG_2.CR2", "x");
  tickAt(0);
  ASSERT_TRUE(recorded("IMG_2.CR2"));
  folder.remove("IMG_2.CR2");
  folder.grow("IMG_1.CR2", "rewritten");
  tickAt(500);
  EXPECT_FALSE(recorded("IMG_2.CR2"));
  EXPECT_FALSE(recorded("IMG_1.CR2"));
  EXPECT_TRUE(listed("IMG_1.CR2"));
  tickAt(5000);
  EXPECT_FALSE(listed("IMG_2.CR2"));
}

TEST_F(Arrivals, ExplicitRefreshAndOpeningListEverythingAtOnce) {
  folder.add("IMG_2.CR2", "x");
  tickAt(0);
  cache->fc_refreshCurrentDir(QString(), 0);
  EXPECT_TRUE(listed("IMG_2.CR2"));
  EXPECT_TRUE(cache->arrivalRecords().isEmpty());
  folder.add("IMG_3.CR2", "x");
  tickAt(100);
  ASSERT_TRUE(recorded("IMG_3.CR2"));
  cache->fc_openFolder(folder.path(), 0);
  EXPECT_TRUE(listed("IMG_3.CR2"));
  EXPECT_TRUE(cache->arrivalRecords().isEmpty());
}

// A listed file being written over stays listed and is announced as
// changed only once it has stayed the same for the arrival delay, so that a
// half-written file is not read; the folder is read again meanwhile.
TEST_F(Arrivals, AListedFileWrittenOverIsAnnouncedOnceItHasSettled) {
  QSignalSpy changed(cache.cache.get(), &KMO_FileNameCache::filesChanged);
  folder.add("IMG_1.CR2", "rewr");
  tickAt(0);
  folder.grow("IMG_1.CR2", "itten");
  tickAt(1500);
  EXPECT_TRUE(listed("IMG_1.CR2"));
  EXPECT_TRUE(cache->refreshIsPending());
  tickAt(3400);  // not longer than the delay after the last growth
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(cache.count(), 0);
  tickAt(3501);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toStringList(), QStringList{folder.path("IMG_1.CR2")});
  ASSERT_EQ(cache.count(), 1);
  EXPECT_EQ(cache.lastNames(), QStringList({"IMG_1.CR2"}));
  tickAt(6000);
  EXPECT_EQ(changed.count(), 1);
  // An explicit refresh announces a change at once.
  folder.add("IMG_1.CR2", "again");
  cache->fc_refreshCurrentDir(QString(), 0);
  EXPECT_EQ(changed.count(), 2);
}

// The filter runs only with a delay of at least 1 ms and a clock that has
// started; without either a new file is listed at its first read.
TEST(ArrivalFilter, RunsOnlyWithADelayAndAStartedClock) {
  struct Case {
    int delay;
    qint64 now;
    bool held;
  };
  const Case cases[] = {{1, 1'000'000, true}, {0, 1'000'000, false}, {2000, 1, true}, {2000, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << " now " << c.now);
    TempImageFolder folder;
    folder.add("IMG_1.CR2", "listed");
    CacheUnderTest cache(c.delay);
    cache.now = c.now;
    cache->fc_openFolder(folder.path(), 0);
    folder.add("IMG_2.CR2", "x");
    cache->fc_softRefresh();
    EXPECT_EQ(!entryNames(cache->heldList()).contains("IMG_2.CR2"), c.held);
    EXPECT_EQ(cache->arrivalRecords().contains(folder.path("IMG_2.CR2")), c.held);
    EXPECT_EQ(cache->refreshIsPending(), c.held);
    if (!c.held) continue;
    cache.now = c.now + c.delay + 1;
    cache->fc_softRefresh();
    EXPECT_TRUE(entryNames(cache->heldList()).contains("IMG_2.CR2"));
  }
}

TEST(FATCleanup, KeepsRecordsOfListedFilesOnly) {
  QHash<QString, KMO_FileSizeArrival> arrivals{{"/p/A.CR2", {}}, {"/p/B.CR2", {}}};
  QMap<QString, QFileInfo> map{{"A.CR2", QFileInfo("/p/A.CR2")}};
  KMO_FileNameCache::FATCleanup({"A.CR2", "C.CR2"}, map, arrivals);
  EXPECT_EQ(arrivals.keys(), QStringList({"/p/A.CR2"}));
}

}  // namespace
