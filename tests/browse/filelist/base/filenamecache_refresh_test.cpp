// Refreshing, renaming and stopping the file-name cache.
#include <QDir>
#include <QSignalSpy>

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

#include "tests/browse/filelist/base/filelist_test_support.h"
#include "tests/support/log_capture.h"

namespace {

// Before any folder is open an explicit refresh has nothing to read.
TEST(FolderRefresh, AnExplicitRefreshBeforeAnyFolderIsOpenDeliversNothing) {
  CacheUnderTest cache;
  cache->fc_refreshCurrentDir(QString(), 0);
  EXPECT_EQ(cache.count(), 0);
  EXPECT_TRUE(cache->heldFolder().isEmpty());
}

class Refresh : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.addAll({"IMG_1.CR2", "IMG_2.CR2"});
    cache->fc_openFolder(folder.path(), 0);
    cache.clearRecords();
  }
  void tick() { QMetaObject::invokeMethod(cache.cache.get(), "fc_refreshDir", Qt::DirectConnection); }

  TempImageFolder folder;
  CacheUnderTest cache{0};
};

TEST_F(Refresh, ChangeNoticeIsIgnoredInHotFolderMode) {
  cache->cacheMode = 4;
  cache->fc_dirChanged();
  EXPECT_FALSE(cache->refreshIsPending());
  cache->cacheMode = 0;
  cache->fc_dirChanged();
  EXPECT_TRUE(cache->refreshIsPending());
  folder.add("IMG_3.CR2");
  tick();
  EXPECT_FALSE(cache->refreshIsPending());
  ASSERT_EQ(cache.count(), 1);
  EXPECT_EQ(cache.last().flags, 0x4u);
}

TEST_F(Refresh, TickWithAFixedListReadsNoFolder) {
  cache->fc_setFixedFileList({QFileInfo(folder.path("IMG_1.CR2"))}, "List", 2, 0);
  cache.clearRecords();
  folder.add("IMG_3.CR2");
  LogCapture log;
  cache->fc_dirChanged();
  tick();
  EXPECT_FALSE(cache->refreshIsPending());
  EXPECT_FALSE(LogCapture::contains("refreshing directory cache"));
  EXPECT_EQ(cache.count(), 0);
  EXPECT_EQ(cache->heldList().size(), 1);
}

TEST_F(Refresh, CurrentFolderRefreshTakesAnyLetterCaseButNoOtherFolder) {
  cache->fc_refreshCurrentDir(folder.path().toUpper() == folder.path() ? folder.path().toLower()
                                                                       : folder.path().toUpper(), 0x8);
  ASSERT_EQ(cache.count(), 1);
  EXPECT_EQ(cache.last().flags, 0x9u);
  cache->fc_refreshCurrentDir(QString(), 0);
  EXPECT_EQ(cache.count(), 2);
  cache->fc_refreshCurrentDir(folder.path() + "/other", 0);
  EXPECT_EQ(cache.count(), 2);
}

TEST_F(Refresh, RenameMovesLockStatesAndDeliversWithTheRename) {
  const QString oldPath = folder.path("IMG_1.CR2"), newPath = folder.path("IMG_9.CR2");
  const file_attr_t stored = cache->lockStateCache().value(oldPath);
  ASSERT_TRUE(cache->lockStateCache().contains(oldPath));
  ASSERT_TRUE(QFile::rename(oldPath, newPath));
  rename_result_t rename;
  rename.files = {{oldPath, newPath, 0}, {folder.path("IMG_2.CR2"), folder.path("img_2.cr2"), 0}};
  rename.buildRenameMap();
  cache->fc_refreshRenamed(0x1, newPath, rename, {"sel"});
  EXPECT_FALSE(cache->lockStateCache().contains(oldPath));
  EXPECT_EQ(cache->lockStateCache().value(newPath).mode, stored.mode);
  // A rename in letter case only moves nothing.
  EXPECT_TRUE(cache->lockStateCache().contains(folder.path("IMG_2.CR2")));
  ASSERT_EQ(cache.count(), 1);
  const Delivery d = cache.last();
  EXPECT_EQ(entryNames(d.list), QStringList({"IMG_2.CR2", "IMG_9.CR2"}));
  EXPECT_EQ(d.flags, 0x1u | 0x400000u | 0x200u);
  EXPECT_EQ(d.requested, newPath);
  EXPECT_EQ(d.rename.renameMap, rename.renameMap);
  EXPECT_EQ(d.selected, QStringList({"sel"}));
  EXPECT_TRUE(cache->refreshIsPending());  // the next tick reads the folder once more
}

// With no folder listed and no existing new file, nothing is listed: an
// empty path would list the process's working folder. So for an empty file
// request.
TEST_F(Refresh, RenameWithoutAFolderListsNothing) {
  TempImageFolder working;
  working.add("IMG_7.CR2");
  const QString saved = QDir::currentPath();
  QDir::setCurrent(working.path());
  cache->fc_stopCache();
  cache->fc_refreshRenamed(0, QString(), rename_result_t(), {});
  cache->fc_openKnownFile(QString(), 0, 0);
  QDir::setCurrent(saved);
  ASSERT_EQ(cache.count(), 3);
  for (int i = 1; i < 3; ++i) {
    EXPECT_TRUE(cache.delivery(i).list.isEmpty());
    EXPECT_TRUE(cache.delivery(i).folder.isEmpty());
  }
  EXPECT_EQ(cache.watches.count(), 0);
}

// A fixed list held during a rename follows the renamed files in place.
TEST_F(Refresh, RenameInAFixedListFollowsTheFiles) {
  cache->fc_setFixedFileList({QFileInfo(folder.path("IMG_1.CR2")), QFileInfo(folder.path("IMG_2.CR2"))}, "List", 2,
                             0);
  ASSERT_TRUE(QFile::rename(folder.path("IMG_2.CR2"), folder.path("A.CR2")));
  rename_result_t rename;
  rename.files = {{folder.path("IMG_2.CR2"), folder.path("A.CR2"), 0}};
  rename.buildRenameMap();
  cache->fc_refreshRenamed(0, folder.path("gone.CR2"), rename, {});
  EXPECT_EQ(cache.lastNames(), QStringList({"IMG_1.CR2", "A.CR2"}));
  EXPECT_EQ(cache->fastLookup(folder.path("A.CR2"), 0, 0), 0x221200u);
  EXPECT_EQ(cache->cacheMode.load(), 2);
}

// Both files of a pair held in a fixed list follow their renames, in place
// (the list is not sorted again), as a lone image does.
TEST_F(Refresh, RenameInAFixedListFollowsBothFilesOfAPair) {
  folder.addAll({"IMG_3.JPG", "IMG_4.CR2", "IMG_4.JPG"});
  cache->fc_setFixedFileList({QFileInfo(folder.path("IMG_3.JPG")), QFileInfo(folder.path("IMG_4.CR2")),
                              QFileInfo(folder.path("IMG_4.JPG")), QFileInfo(folder.path("IMG_1.CR2"))},
                             "List", 2, 0);
  ASSERT_EQ(cache.lastNames(), QStringList({"IMG_1.CR2", "IMG_3.JPG", "IMG_4.CR2+IMG_4.JPG"}));
  for (const auto& [from, to] : {std::pair{"IMG_4.CR2", "B.CR2"}, {"IMG_4.JPG", "B.JPG"}, {"IMG_3.JPG", "C.JPG"}})
    ASSERT_TRUE(QFile::rename(folder.path(from), folder.path(to)));
  rename_result_t rename;
  rename.files = {{folder.path("IMG_4.CR2"), folder.path("B.CR2"), 0},
                  {folder.path("IMG_4.JPG"), folder.path("B.JPG"), 0},
                  {folder.path("IMG_3.JPG"), folder.path("C.JPG"), 0}};
  rename.buildRenameMap();
  cache->fc_refreshRenamed(0, QString(), rename, {});
  EXPECT_EQ(cache.lastNames(), QStringList({"IMG_1.CR2", "C.JPG", "B.CR2+B.JPG"}));
}

TEST_F(Refresh, FolderRenameReadsTheRenamedFolderAtOnce) {
  CacheUnderTest arriving(2000);
  TempImageFolder root;
  root.add("Shoot/IMG_1.CR2");
  arriving->fc_openFolder(root.path("Shoot"), 0);
  root.add("Shoot/IMG_2.CR2");
  arriving->fc_softRefresh();
  ASSERT_TRUE(arriving->arrivalRecords().contains(root.path("Shoot/IMG_2.CR2")));
  ASSERT_TRUE(QDir().rename(root.path("Shoot"), root.path("Shoot2")));
  // The read of the renamed folder lists every file at once, the one still
  // arriving too.
  arriving->fc_currentFolderRenamed(root.path("Shoot"), root.path("Shoot2"), root.path("Shoot2"));
  EXPECT_EQ(arriving->heldFolder(), root.path("Shoot2"));
  EXPECT_EQ(arriving.lastNames(), QStringList({"IMG_1.CR2", "IMG_2.CR2"}));
  EXPECT_TRUE(arriving.last().flags & 0x10);
}

TEST_F(Refresh, StopDeliversAnEmptyListAndLaterNoticesDoNothing) {
  cache->fc_dirChanged();
  cache->fc_stopCache();
  ASSERT_EQ(cache.count(), 1);
  const Delivery d = cache.last();
  EXPECT_TRUE(d.list.isEmpty());
  EXPECT_TRUE(d.folder.isEmpty());
  EXPECT_EQ(d.flags, 0u);
  EXPECT_FALSE(cache->refreshIsPending());
  cache->fc_dirChanged();
  tick();
  EXPECT_EQ(cache.count(), 1);
  EXPECT_EQ(cache->fastLookup(folder.path("IMG_1.CR2"), 0, 0), 0u);
}

// A listed file that another program replaced keeps its name, so only its
// size, time or identity tell: each way of replacing it makes the refresh
// deliver the list and name the file, whatever the arrival delay.
TEST_F(Refresh, AFileReplacedOnDiskIsAChangedFile) {
  const QString shown = folder.path("IMG_1.CR2");
  struct Case {
    const char* how;
    std::function<void()> replace;
  };
  const QDateTime earlier = QDateTime::currentDateTime().addSecs(-3600);
  const Case cases[] = {
      {"written over in place, other size", [&] { folder.add("IMG_1.CR2", "a longer picture"); }},
      {"copied over with the old file removed", [&] {
         QFile::remove(shown);
         folder.add("IMG_1.CR2", "other");
       }},
      {"renamed over it", [&] {
         folder.add("new.tmp", "renamed picture");
         ::rename(QFile::encodeName(folder.path("new.tmp")).constData(), QFile::encodeName(shown).constData());
       }},
      // The same size and time: only the file under the name is another.
      {"another file of the same size and time", [&] {
         folder.add("IMG_1.CR2", "same");
         folder.setModified("IMG_1.CR2", earlier);
         folder.add("new.tmp", "same");
         folder.setModified("new.tmp", earlier);
         ::rename(QFile::encodeName(folder.path("new.tmp")).constData(), QFile::encodeName(shown).constData());
       }},
  };
  QSignalSpy changed(cache.cache.get(), &KMO_FileNameCache::filesChanged);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Each case starts from the file as the last listing saw it.
    cache->fc_dirChanged();
    tick();
    cache.clearRecords();
    changed.clear();
    c.replace();
    cache->fc_dirChanged();
    tick();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toStringList(), QStringList{shown});
    ASSERT_EQ(cache.count(), 1);
    EXPECT_EQ(cache.lastNames(), QStringList({"IMG_1.CR2", "IMG_2.CR2"}));
    // Read again unchanged: no news.
    cache->fc_dirChanged();
    tick();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(cache.count(), 1);
  }
  // A file that leaves the folder is not named: it may have been renamed,
  // and its rename carries what was decoded of it to its new name.
  folder.remove("IMG_2.CR2");
  cache->fc_dirChanged();
  tick();
  EXPECT_EQ(changed.count(), 1);
  // Back under its name as the same file it was: nothing changed.
  folder.add("moved.tmp", "kept");
  cache->fc_dirChanged();
  tick();
  const auto renameAndRead = [&](const char* from, const char* to) {
    ::rename(QFile::encodeName(folder.path(from)).constData(), QFile::encodeName(folder.path(to)).constData());
    cache->fc_dirChanged();
    tick();
  };
  renameAndRead("moved.tmp", "IMG_3.CR2");
  renameAndRead("IMG_3.CR2", "moved.tmp");
  renameAndRead("moved.tmp", "IMG_3.CR2");
  EXPECT_EQ(changed.count(), 1);
  // Back as another file: what was decoded under the name is stale.
  folder.add("IMG_2.CR2", "another picture");
  cache->fc_dirChanged();
  tick();
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(changed.at(1).at(0).toStringList(), QStringList{folder.path("IMG_2.CR2")});
  // Another folder starts afresh: nothing of it counts as changed.
  TempImageFolder other;
  other.add("IMG_1.CR2", "elsewhere");
  cache->fc_openFolder(other.path(), 0);
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(Refresh, ForcedClearDeliversTheUnchangedList) {
  cache->fc_forcedClearCache();
  ASSERT_EQ(cache.count(), 1);
  EXPECT_EQ(cache.last().flags, 0x4u);
}

}  // namespace
