/*
 * Runs folder removal and renaming on real temporary folders, with a fake window behind the port
 * that KMO_FolderOps calls. A test sets the fake's lists, watches and open paths, makes one
 * request, then compares those members, the message boxes and the journal of calls. Removing and
 * renaming really act on the disk, so success and failure come from the file system. Time is
 * simulated: the clock advances only when events are processed, so a wait of seconds costs none.
 */
#include "fileops/folder_rename_remove.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/qt_gtest_printers.h"

namespace {

// The full path is stored apart from the display text, because the child row shows only its name.
constexpr int kPathRole = Qt::UserRole;

// A folder tree of two rows (a parent folder and one folder in it) over a
// temporary folder, and the window as settable state and a journal.
struct FakeWindow : KMO_FolderOpsPort {
  QStandardItemModel model;
  // The model owns both items once the parent row is appended; these pointers only refer to them
  // and must not be deleted.
  QStandardItem* parentItem = nullptr;
  QStandardItem* folderItem = nullptr;
  // A key that is not listed reads as 0, so list cleanup is on by default and other integer
  // preferences are off.
  QHash<QString, int> ints{{"CleanupFolderLists", 1}};
  // windowWatchList is what the window reports and stays as set; paths that are to be unwatched
  // are only noted in removedWindow. treeWatches, in contrast, really shrinks and grows.
  QStringList treeWatches, windowWatchList, removedWindow, boxes, calls;
  QStringList folders, files, favs;
  QHash<QString, QStringList> store;
  QString file, folder, list;
  // Nothing lowers this during a test, so a wait for the threads runs to its limit.
  int busyThreads = 0;
  qint64 clock = 0;

  FakeWindow(const QString& parent, const QString& name) {
    parentItem = new QStandardItem(parent);
    parentItem->setData(parent, kPathRole);
    folderItem = new QStandardItem(name);
    folderItem->setData(QDir(parent).filePath(name), kPathRole);
    parentItem->appendRow(folderItem);
    model.appendRow(parentItem);
  }
  QModelIndex index() const { return folderItem->index(); }

  bool hasTree() override { return true; }
  int intPref(const pref_key_t& key) override { return ints.value(key); }
  QString pathOf(const QModelIndex& i) override { return i.data(kPathRole).toString(); }
  QStringList clearTreeWatches(const QString& f) override {
    QStringList removed;
    // The new list is built completely before it is assigned, so the loop does not change the list
    // it walks. The paths taken out are returned, which lets the caller put them back later.
    treeWatches = [&] {
      QStringList kept;
      for (const QString& p : treeWatches) (p.startsWith(f) ? removed : kept) << p;
      return kept;
    }();
    return removed;
  }
  void addTreeWatches(const QStringList& paths) override { treeWatches << paths; }
  QStringList windowWatches() override { return windowWatchList; }
  void removeWindowWatches(const QStringList& paths) override { removedWindow << paths; }
  // rmdir() refuses a folder that holds anything, hidden files included, and this is what makes
  // the hidden-entry case fail.
  bool removeFolder(const QModelIndex& i) override { return QDir().rmdir(pathOf(i)); }
  // Renames on disk first and touches the model only on success, so after a failure pathOf() still
  // gives the old path. After a success the same index gives the new one.
  bool retryRename(const QModelIndex& i, const QVariant& value, int) override {
    const QString old = pathOf(i);
    QDir parent(pathOf(i.parent()));
    if (!parent.rename(QFileInfo(old).fileName(), value.toString())) return false;
    model.itemFromIndex(i)->setData(parent.filePath(value.toString()), kPathRole);
    return true;
  }
  void pauseAllCaches() override { calls << "pause"; }
  void resumeAllCaches() override { calls << "resume"; }
  int processingThreads() override { return busyThreads; }
  // Advances the clock without waiting, so loops that compare nowMs() come to an end.
  void processEvents(int ms) override { clock += ms; }
  qint64 nowMs() override { return clock; }
  // The severity goes in front of the text so that a test can check it with startsWith().
  void showBox(box_icon_t icon, const QString& title, const QString& text) override {
    boxes << QString("%1 %2: %3").arg(icon == Critical ? "critical" : "warning", title, text);
  }
  // Recent folders and files are handed out by reference and edited in place; favorites and stored
  // lists are returned by value and come back through their setters.
  QStringList& recentFolders() override { return folders; }
  QStringList& recentFiles() override { return files; }
  QStringList storedList(const QString& key) override { return store.value(key); }
  void storeList(const QString& key, const QStringList& l) override { store.insert(key, l); }
  QStringList favorites() override { return favs; }
  void setFavorites(const QStringList& l) override { favs = l; }
  void listsChanged() override { calls << "lists"; }
  void clearCacheForVolume(const QString& f) override { calls << "caches " + f; }
  void decoderFolderRenamed(const QString& o, const QString& n) override { calls << "decoder " + o + " " + n; }
  QString currentFile() override { return file; }
  QString currentFolder() override { return folder; }
  QString listFolder() override { return list; }
  void setOpenPaths(const QString& f, const QString& d, const QString& l) override {
    file = f;
    folder = d;
    list = l;
  }
  void thumbListFolderRenamed(const QString& o, const QString& n) override { calls << "thumbs " + o + " " + n; }
  void fileNameCacheFolderRenamed(const QString& o, const QString& n, const QString& w) override {
    calls << "filecache " + o + " " + n + " " + w;
  }
};

// Restores the process's working folder after a test.
struct KeepWorkingFolder {
  // Taken when the object is created, so it must be declared before the test changes the working
  // folder.
  QString saved = QDir::currentPath();
  ~KeepWorkingFolder() { QDir::setCurrent(saved); }
};

// The two entries stop the removal at different points. A visible one is found before the watches
// are touched; the hidden one is noticed only when rmdir() fails, after the window's watches were
// removed. The text tells the user which of the two happened.
TEST(FolderRemoval, AVisibleEntryOrAHiddenOneStopsTheRemovalWithItsText) {
  QTemporaryDir root;
  const QString shoot = root.filePath("shoot");
  ASSERT_TRUE(QDir().mkpath(shoot));
  const struct {
    const char* entry;
    const char* text;
    bool watchesTouched;
  } cases[] = {
      {"IMG_1.CR2", "because it is not empty", false},
      {".hidden", "because you do not have  sufficient permissions", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    QFile(QDir(shoot).filePath(c.entry)).open(QIODevice::WriteOnly);
    FakeWindow w(root.path(), "shoot");
    w.windowWatchList = QStringList{shoot, "/elsewhere"};
    w.folders = QStringList{shoot};
    KMO_FolderOps(w).wantRemoveFolder(w.index());
    ASSERT_EQ(w.boxes.size(), 1);
    EXPECT_TRUE(w.boxes.first().startsWith("warning Folder remove error: The folder " + QDir::toNativeSeparators(shoot)));
    EXPECT_TRUE(w.boxes.first().contains(c.text));
    EXPECT_EQ(!w.removedWindow.isEmpty(), c.watchesTouched);
    // Stored lists change only after a removal that succeeded.
    EXPECT_EQ(w.folders, QStringList({shoot}));
    EXPECT_TRUE(QFileInfo::exists(shoot));
    // Otherwise the visible file would still be there in the second round and give the first text
    // again.
    QFile::remove(QDir(shoot).filePath(c.entry));
  }
}

TEST(FolderRemoval, AnEmptyFolderGoesAndTheListsLoseEverythingBelowIt) {
  QTemporaryDir root;
  const QString ab = root.filePath("a/b");
  ASSERT_TRUE(QDir().mkpath(ab));
  // The sibling "bc" begins with the same letters as "b" but is not below it. Its entries must
  // survive in every list, which a plain prefix comparison would not ensure.
  ASSERT_TRUE(QDir().mkpath(root.filePath("a/bc")));
  FakeWindow w(root.filePath("a"), "b");
  w.folders = QStringList{ab, ab + "/sub", root.filePath("a/bc")};
  w.files = QStringList{ab + "/IMG_1.CR2", root.filePath("a/bc/IMG_2.CR2")};
  w.favs = QStringList{root.filePath("a/bc"), ab};
  w.store.insert("recentCopyFolders", QStringList{ab});
  w.store.insert("recentMoveFolders", QStringList{root.filePath("a/bc")});
  w.windowWatchList = QStringList{ab, ab + "/IMG_1.CR2", root.filePath("a/bc")};
  w.treeWatches = QStringList{root.filePath("x"), ab};
  KMO_FolderOps(w).wantRemoveFolder(w.index());
  EXPECT_TRUE(w.boxes.isEmpty());
  // The tree stops watching the removed folder and keeps its other watches.
  EXPECT_EQ(w.treeWatches, QStringList({root.filePath("x")}));
  EXPECT_FALSE(QFileInfo::exists(ab));
  // A watched file inside the folder is dropped along with the folder itself.
  EXPECT_EQ(w.removedWindow, QStringList({ab, ab + "/IMG_1.CR2"}));
  EXPECT_EQ(w.folders, QStringList({root.filePath("a/bc")}));
  EXPECT_EQ(w.files, QStringList({root.filePath("a/bc/IMG_2.CR2")}));
  EXPECT_EQ(w.favs, QStringList({root.filePath("a/bc")}));
  EXPECT_TRUE(w.store.value("recentCopyFolders").isEmpty());
  // The whole journal is compared: a removal reports the changed lists, then clears the caches,
  // and does not pause them as a rename does.
  EXPECT_EQ(w.calls, QStringList({"lists", "caches " + ab}));

  FakeWindow kept(root.filePath("a"), "bc");
  // With cleanup off the recent list keeps the removed path and no list change is reported, but
  // the caches are still cleared.
  kept.ints = {{"CleanupFolderLists", 0}};
  kept.folders = QStringList{root.filePath("a/bc")};
  KMO_FolderOps(kept).wantRemoveFolder(kept.index());
  EXPECT_EQ(kept.folders, QStringList({root.filePath("a/bc")}));
  EXPECT_EQ(kept.calls, QStringList({"caches " + root.filePath("a/bc")}));
}

// The open folder lies below the renamed one, so its path, the list folder, the open file and the
// recent entries must all get the new front part while "/sub" and the file name stay.
TEST(FolderRename, RenamingAnAncestorRewritesTheOpenPathsAndRestoresTheWorkingFolder) {
  KeepWorkingFolder keep;
  QTemporaryDir root;
  const QString old = root.filePath("Old");
  ASSERT_TRUE(QDir().mkpath(old + "/sub"));
  QDir::setCurrent(root.path());
  const QString workingBefore = QDir::currentPath();
  FakeWindow w(root.path(), "Old");
  w.treeWatches = QStringList{old, old + "/sub"};
  w.folder = root.filePath("old/sub");  // letter case is ignored in the match
  w.list = w.folder;
  w.file = w.folder + "/IMG_1.CR2";
  w.folders = QStringList{old + "/sub"};
  const QString renamed = root.filePath("New");
  EXPECT_TRUE(KMO_FolderOps(w).wantRenameFolder(w.index(), "New", Qt::EditRole, old));
  EXPECT_TRUE(QFileInfo::exists(renamed + "/sub"));
  EXPECT_EQ(w.folder, renamed + "/sub");
  EXPECT_EQ(w.list, renamed + "/sub");
  EXPECT_EQ(w.file, renamed + "/sub/IMG_1.CR2");
  EXPECT_EQ(w.folders, QStringList({renamed + "/sub"}));
  // Both watches were taken off for the rename and return under the new path.
  EXPECT_EQ(w.treeWatches, QStringList({renamed, renamed + "/sub"}));
  EXPECT_TRUE(w.calls.contains("thumbs " + old + " " + renamed));
  EXPECT_TRUE(w.calls.contains("filecache " + old + " " + renamed + " " + renamed + "/sub"));
  // Pausing comes before and resuming after every other journaled step, so the caches are held for
  // the whole rename.
  EXPECT_EQ(w.calls.first(), "pause");
  EXPECT_EQ(w.calls.last(), "resume");
  // The folder opened is the working folder afterwards.
  EXPECT_EQ(QDir::currentPath(), renamed + "/sub");
}

TEST(FolderRename, TheWorkingFolderIsWhatItWasAfterARenameElsewhere) {
  KeepWorkingFolder keep;
  QTemporaryDir root, elsewhere;
  ASSERT_TRUE(QDir().mkpath(root.filePath("a")));
  QDir::setCurrent(elsewhere.path());
  // Read back instead of using elsewhere.path(), because currentPath() may spell a folder reached
  // through a link differently.
  const QString before = QDir::currentPath();
  FakeWindow w(root.path(), "a");
  w.folder = elsewhere.path();
  EXPECT_TRUE(KMO_FolderOps(w).wantRenameFolder(w.index(), "b", Qt::EditRole, root.filePath("a")));
  EXPECT_EQ(QDir::currentPath(), before);
  // The exact journal also shows what is left out: the thumbnail list and the file name cache hear
  // nothing when the open folder lies elsewhere.
  EXPECT_EQ(w.calls, QStringList({"pause", "lists", "decoder " + root.filePath("a") + " " + root.filePath("b"),
                                  "resume"}));
}

// The name is checked before anything is changed: no pause, no watch removed, one warning. A
// separator would move the folder elsewhere, and an empty name, "." and ".." name no new folder.
TEST(FolderRename, NamesThatLeaveTheFolderAreRefusedWithTheTreeUnchanged) {
  QTemporaryDir root;
  const QString a = root.filePath("a");
  ASSERT_TRUE(QDir().mkpath(a));
  for (const QString& name : {QString("../x"), QString("a/b"), QString(), QString(".."), QString(".")}) {
    SCOPED_TRACE(name.toStdString());
    // A new window for each name, so the count of one box applies to that name alone.
    FakeWindow w(root.path(), "a");
    w.treeWatches = QStringList{a};
    w.windowWatchList = QStringList{a};
    EXPECT_FALSE(KMO_FolderOps(w).wantRenameFolder(w.index(), name, Qt::EditRole, a));
    EXPECT_EQ(w.treeWatches, QStringList({a}));
    EXPECT_TRUE(w.removedWindow.isEmpty());
    EXPECT_FALSE(w.calls.contains("pause"));
    ASSERT_EQ(w.boxes.size(), 1);
    EXPECT_TRUE(w.boxes.first().startsWith("warning Folder rename error"));
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"a"}));
  }
}

TEST(FolderRename, ThreadsStillBusyAfterThreeSecondsGiveTheCriticalText) {
  QTemporaryDir root;
  const QString a = root.filePath("a");
  ASSERT_TRUE(QDir().mkpath(a));
  // A folder of that name that holds something: no rename replaces it.
  ASSERT_TRUE(QDir().mkpath(root.filePath("taken/x")));
  FakeWindow w(root.path(), "a");
  w.busyThreads = 2;
  w.treeWatches = QStringList{a};
  EXPECT_FALSE(KMO_FolderOps(w).wantRenameFolder(w.index(), "taken", Qt::EditRole, a));
  // Together the two limits pin the simulated wait: at least the 3 seconds named in the text, and
  // less than 200 ms beyond them.
  EXPECT_GE(w.clock, 3000);
  EXPECT_LT(w.clock, 3200);
  ASSERT_EQ(w.boxes.size(), 1);
  EXPECT_TRUE(w.boxes.first().startsWith("critical Folder rename error"));
  EXPECT_TRUE(w.boxes.first().contains("within wait interval (3 seconds)"));
  // Watches removed around the rename are not added back.
  EXPECT_TRUE(w.treeWatches.isEmpty());
  EXPECT_EQ(w.calls.last(), "resume");

  // The same refused rename with no busy threads gives only a warning, so the critical text
  // depends on the threads and not on the failure itself.
  FakeWindow idle(root.path(), "a");
  EXPECT_FALSE(KMO_FolderOps(idle).wantRenameFolder(idle.index(), "taken", Qt::EditRole, a));
  EXPECT_TRUE(idle.boxes.first().startsWith("warning Folder rename error"));
}

// In the rename to "New" above both watches come back under the new path; when only the letter
// case changes, from "a" to "A", the list stays empty.
TEST(FolderRename, ACaseOnlyRenameDoesNotPutTheRemovedWatchesBack) {
  QTemporaryDir root;
  const QString a = root.filePath("a");
  ASSERT_TRUE(QDir().mkpath(a + "/sub"));
  FakeWindow w(root.path(), "a");
  w.treeWatches = QStringList{a, a + "/sub"};
  EXPECT_TRUE(KMO_FolderOps(w).wantRenameFolder(w.index(), "A", Qt::EditRole, a));
  EXPECT_TRUE(QFileInfo::exists(root.filePath("A/sub")));
  EXPECT_TRUE(w.treeWatches.isEmpty());
}

}  // namespace
