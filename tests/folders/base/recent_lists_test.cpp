/*
 * Checks how the lists of recent files, folders and targets change, and when. Free functions take
 * an old list and return the new one, which is tested on plain values. KMO_RecentLists applies
 * such rules to lists held by a port, here FakeRecent, and then has the menus refreshed or an
 * entry opened. Its tests read both the changed lists and the journal of calls, using temporary
 * folders where an entry's existence matters.
 */
#include "folders/base/recent_lists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/qt_gtest_printers.h"
#include "vocab/pref_keys.h"

#include <string>

namespace {

// Counts down with both ends included, to match lists that hold the newest first: 5 to 1 gives
// five entries, starting with 5.
QStringList numbered(const QString& pattern, int from, int to) {
  QStringList list;
  for (int i = from; i >= to; --i) list << pattern.arg(i);
  return list;
}

// Eleven files go in and IMG_1, the oldest, falls out, leaving 11 down to 2. Adding IMG_5 again
// moves it to the front without a second copy. With true as the last argument the path is taken
// out instead: B.CR2 goes and b.CR2 stays, as the case differs.
TEST(RecentLists, FilesKeepTenNewestFirstAndLetterCaseCounts) {
  QStringList files;
  for (int i = 1; i <= 11; ++i) files = recentFilesAfter(files, QString("/a/IMG_%1.CR2").arg(i), false);
  EXPECT_EQ(files, numbered("/a/IMG_%1.CR2", 11, 2));
  files = recentFilesAfter(files, "/a/IMG_5.CR2", false);
  EXPECT_EQ(files.first(), "/a/IMG_5.CR2");
  EXPECT_EQ(files.count("/a/IMG_5.CR2"), 1);
  files = recentFilesAfter({"/a/B.CR2"}, "/a/b.CR2", false);
  EXPECT_EQ(files, QStringList({"/a/b.CR2", "/a/B.CR2"}));
  EXPECT_EQ(recentFilesAfter(files, "/a/B.CR2", true), QStringList({"/a/b.CR2"}));
}

// The last argument is the index the folder ends up at: 1 puts it behind the shown folder, 0 at
// the front. An index past the end, such as 9 for a single entry, appends. A folder already listed
// is moved, not doubled, and the list stays at ten entries.
TEST(RecentLists, FoldersGoFirstOrToTheirPlace) {
  EXPECT_EQ(recentFoldersAfter({"/shown", "/x"}, "/target", 1), QStringList({"/shown", "/target", "/x"}));
  EXPECT_EQ(recentFoldersAfter({"/shown", "/target"}, "/target", 1), QStringList({"/shown", "/target"}));
  EXPECT_EQ(recentFoldersAfter({"/a"}, "/b", 9), QStringList({"/a", "/b"}));
  EXPECT_EQ(recentFoldersAfter({"/a", "/b"}, "/b", 0), QStringList({"/b", "/a"}));
  EXPECT_EQ(recentFoldersAfter(numbered("/f%1", 10, 1), "/new", 0).size(), 10);
}

// The new target goes in front of at most five others, so a list can reach six. From t6 to t1,
// adding t7 drops t1; adding t1 itself moves it to the front and loses nothing.
TEST(RecentLists, ASixthTargetIsStoredWhileFiveAreShown) {
  const QStringList shown = numbered("/t%1", 5, 1);
  const QStringList stored = recentTargetsAfter(shown, "/t6");
  EXPECT_EQ(stored, QStringList({"/t6", "/t5", "/t4", "/t3", "/t2", "/t1"}));
  EXPECT_EQ(recentTargetsAfter(shown, "/t3"), QStringList({"/t3", "/t5", "/t4", "/t2", "/t1"}));
  // Of a longer stored list only the five shown stay behind the new one.
  EXPECT_EQ(recentTargetsAfter(numbered("/t%1", 6, 1), "/t7"),
            QStringList({"/t7", "/t6", "/t5", "/t4", "/t3", "/t2"}));
  EXPECT_EQ(recentTargetsAfter(numbered("/t%1", 6, 1), "/t1"),
            QStringList({"/t1", "/t6", "/t5", "/t4", "/t3", "/t2"}));
}

// In modes 1 and 2 the second argument decides; modes 0 and 4 record the folder even when it is 0.
// The test of visitFolder below expects the opposite of modes 0 and 4: there a folder change is
// not remembered.
TEST(RecentLists, SpanningBrowseModesRecordTheFolderOnlyWhenAsked) {
  EXPECT_TRUE(recentFileRecordsFolder(0, 0));
  EXPECT_FALSE(recentFileRecordsFolder(1, 0));
  EXPECT_FALSE(recentFileRecordsFolder(2, 0));
  EXPECT_TRUE(recentFileRecordsFolder(1, 1));
  EXPECT_TRUE(recentFileRecordsFolder(4, 0));
}

struct FakeRecent : KMO_RecentListsPort {
  QStringList files, folders, stored, calls;
  int mode = 0;
  int rememberVisited = 0;
  // The lists are handed out by reference, so KMO_RecentLists changes them in place and a test
  // reads the result straight from the fake.
  QStringList& recentFiles() override { return files; }
  QStringList& recentFolders() override { return folders; }
  void updateRecentFileActions() override { calls << "fileMenu"; }
  void updateRecentFolderActions() override { calls << "folderMenu"; }
  int browsingMode() override { return mode; }
  int intPref(const pref_key_t& key) override {
    return key == pref_key::RememberVisitedSubfolders ? rememberVisited : 0;
  }
  void storeRecentFolders(const QStringList& list) override { stored = list; }
  void showInformation(const QString& title, const QString& text) override { calls << title + ": " + text; }
  void openRecentEntry(const QString& p) override { calls << "openFile " + p; }
  void openRecentFolderEntry(const QString& p) override { calls << "openFolder " + p; }
};

TEST(RecentLists, ANewCurrentFolderIsRememberedOnlyWhileABrowseSpansManyFoldersAndVisitsAreKept) {
  struct Case {
    int mode;
    int rememberVisited;
    const char* folder;
    const char* previous;
    bool remembered;
  };
  const Case cases[] = {
      {1, 1, "/t/b", "/t/a", true},   // subfolder browsing moves on
      {2, 1, "/t/b", "/t/a", true},   // a fixed list moves on
      {2, 1, "/t/b", "", true},       // the first folder of the list
      {0, 1, "/t/b", "/t/a", false},  // one folder only
      {4, 1, "/t/b", "/t/a", false},  // a hot folder
      {1, 0, "/t/b", "/t/a", false},  // visited subfolders not kept
      {1, 1, "/t/a", "/t/a", false},  // the same folder again
      {1, 1, "", "/t/a", false},      // no folder any more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " after " + c.previous + ", mode " + std::to_string(c.mode));
    FakeRecent w;
    w.mode = c.mode;
    w.rememberVisited = c.rememberVisited;
    // An entry already in the list shows both outcomes: a remembered folder must land in front of
    // it, and otherwise the list must stay exactly as it was.
    w.folders = QStringList{"/old"};
    KMO_RecentLists recent(w);
    recent.visitFolder(QString::fromLatin1(c.folder), QString::fromLatin1(c.previous));
    EXPECT_EQ(w.folders,
              c.remembered ? QStringList({QString::fromLatin1(c.folder), "/old"}) : QStringList{"/old"});
    EXPECT_EQ(w.calls, c.remembered ? QStringList{"folderMenu"} : QStringList());
  }
}

// The missing file lies in a folder that does exist, and that folder moves to the front of the
// folder list. The file that exists is opened with no other call.
TEST(RecentLists, AMissingRecentFileIsReportedDroppedAndItsFolderPutFirst) {
  QTemporaryDir dir;
  const QString gone = dir.filePath("IMG_1.CR2");
  const QString kept = dir.filePath("IMG_2.CR2");
  QFile(kept).open(QIODevice::WriteOnly);
  FakeRecent w;
  w.files = QStringList{kept, gone};
  w.folders = QStringList{"/elsewhere"};
  KMO_RecentLists recent(w);
  recent.openRecentFile(kept);
  EXPECT_EQ(w.calls, QStringList({"openFile " + kept}));
  w.calls.clear();
  recent.openRecentFile(gone);
  EXPECT_EQ(w.calls.first(), "File open error: File " + gone + " does not exists or not readable");
  EXPECT_EQ(w.files, QStringList({kept}));
  EXPECT_EQ(w.folders, QStringList({dir.path(), "/elsewhere"}));
}

// The shortened list must also reach storeRecentFolders, not just the list in memory. The fake
// keeps that copy apart in stored.
TEST(RecentLists, AMissingRecentFolderIsReportedAndForgottenAtOnce) {
  QTemporaryDir dir;
  FakeRecent w;
  const QString gone = dir.filePath("gone");
  w.folders = QStringList{gone, dir.path()};
  KMO_RecentLists recent(w);
  recent.openRecentFolder(gone);
  EXPECT_EQ(w.calls.first(), "Folder open error: Folder " + QDir::toNativeSeparators(gone) +
                                 " does not exists or not a folder");
  EXPECT_EQ(w.folders, QStringList({dir.path()}));
  EXPECT_EQ(w.stored, QStringList({dir.path()}));
  w.calls.clear();
  recent.openRecentFolder(dir.path());
  EXPECT_EQ(w.calls, QStringList({"openFolder " + dir.path()}));
}

// The visited-subfolders preference is 0 by default, so mode 1 records the file alone. Back in
// mode 0, the folder is taken from the file's path.
TEST(RecentLists, SubfolderBrowsingRecordsTheFileButNotItsFolder) {
  FakeRecent w;
  w.mode = 1;
  KMO_RecentLists(w).rememberCurrentFile("/a/b/IMG_1.CR2", false);
  EXPECT_EQ(w.files, QStringList({"/a/b/IMG_1.CR2"}));
  EXPECT_TRUE(w.folders.isEmpty());
  w.mode = 0;
  KMO_RecentLists(w).rememberCurrentFile("/a/b/IMG_2.CR2", false);
  EXPECT_EQ(w.folders, QStringList({"/a/b"}));
}

// Each remembered file refreshes the file menu, and the folder menu too when
// its folder is recorded; a recent entry of the wrong kind is no entry.
TEST(RecentLists, MenusFollowWhatIsRecordedAndAnEntryMustBeOfItsKind) {
  QTemporaryDir dir;
  const QString file = dir.filePath("IMG_1.CR2");
  QFile(file).open(QIODevice::WriteOnly);
  FakeRecent w;
  KMO_RecentLists recent(w);
  recent.rememberCurrentFile("/a/b/IMG_1.CR2", false);
  EXPECT_EQ(w.calls, QStringList({"fileMenu", "folderMenu"}));
  w.calls.clear();
  w.mode = 2;
  recent.rememberCurrentFile("/a/c/IMG_2.CR2", false);
  EXPECT_EQ(w.calls, QStringList({"fileMenu"}));

  w.calls.clear();
  w.files = QStringList{dir.path()};
  recent.openRecentFile(dir.path());  // a folder in the file list
  // first() must not be called on an empty list, so the test stops here if no message came.
  ASSERT_FALSE(w.calls.isEmpty());
  EXPECT_TRUE(w.calls.first().startsWith("File open error: ")) << w.calls.first().toStdString();
  EXPECT_FALSE(w.files.contains(dir.path()));
  w.calls.clear();
  w.folders = QStringList{file, "/a/b"};
  recent.openRecentFolder(file);  // a file in the folder list
  ASSERT_FALSE(w.calls.isEmpty());
  EXPECT_TRUE(w.calls.first().startsWith("Folder open error: ")) << w.calls.first().toStdString();
  EXPECT_EQ(w.folders, QStringList({"/a/b"}));
  w.calls.clear();
  // An empty path is ignored before any check for existence, so no error message appears.
  recent.openRecentFile(QString());
  recent.openRecentFolder(QString());
  EXPECT_TRUE(w.calls.isEmpty());
}

}  // namespace
