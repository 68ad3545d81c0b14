// The recent lists over the real window: an entry of the recent-folders
// submenu that names a vanished folder is reported and leaves its list, a
// recent file opens, a new current folder of a browse over many folders is
// remembered as visited, and the copy and move target rows follow each new
// target.
#include "tests/folders/control/folders_window_fixture.h"

namespace folders_controller_test {

TEST_F(FoldersControllerTest, ARecentFolderThatIsGoneIsReportedAndLeavesTheList) {
  const QString gone = root.filePath("gone");
  const QString kept = root.path();
  window.root().actions.recentFolders() = QStringList{gone, kept};
  window.root().actions.updateRecentFolderActions();
  ASSERT_FALSE(window.root().actions.recentFolderActions().isEmpty());
  QAction* entry = window.root().actions.recentFolderActions().first();
  ASSERT_EQ(entry->data().toString(), gone);
  QString shownText;
  QTimer boxCloser;
  boxCloser.setInterval(20);
  QObject::connect(&boxCloser, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shownText = box->text();
      box->accept();
    }
  });
  boxCloser.start();
  entry->trigger();
  EXPECT_TRUE(shownText.contains(QDir::toNativeSeparators(gone))) << shownText.toStdString();
  EXPECT_EQ(window.root().actions.recentFolders(), QStringList{kept});
}

// An entry of the recent-files submenu opens its file, and the file
// becomes the shown one.
TEST_F(FoldersControllerTest, ARecentFileEntryOpensItsFile) {
  QTimer watchdog;
  closeDisplayReports(watchdog);
  const QStringList files = writeBarFiles(root.path(), {"a.dng", "b.dng"});
  ASSERT_EQ(files.size(), 2);
  window.root().actions.recentFiles() = QStringList{files[1], files[0]};
  window.root().actions.updateRecentFileActions();
  ASSERT_GE(window.root().actions.recentFileActions().size(), 2);
  // An opened file moves to the top of the list: the entries are looked up
  // by their files.
  const auto entryOf = [&](const QString& file) -> QAction* {
    for (QAction* action : window.root().actions.recentFileActions())
      if (action->data().toString() == file) return action;
    return nullptr;
  };
  for (const QString& file : {files[0], files[1]}) {
    SCOPED_TRACE(qPrintable(file));
    QAction* action = entryOf(file);
    ASSERT_TRUE(action);
    action->trigger();
    EXPECT_TRUE(kmo::test::waitFor([&] { return window.openingRoad()->state().currentFile == file; }, 30000))
        << qPrintable(window.openingRoad()->state().currentFile);
    kmo::test::settle(30);
    ASSERT_TRUE(kmo::test::waitFor([&] { return !window.openingRoad()->lock().isHeld(); }, 30000));
  }
}

// The shown folder's changes reach the folders controller through the
// context: while subfolder browsing moves to another folder it goes first in
// the recent folders, when visited subfolders are remembered.
TEST_F(FoldersControllerTest, ANewFolderOfASubfolderBrowseIsRememberedAsVisited) {
  ASSERT_TRUE(window.openingRoad());
  const QString a = QDir(root.path()).absolutePath();
  const QString b = a + QStringLiteral("/b");
  ASSERT_TRUE(QDir().mkpath(b));
  QStringList& recent = window.root().actions.recentFolders();
  recent = QStringList{QStringLiteral("/old")};
  window.stateForTest().prefs.ints[pref_key::RememberVisitedSubfolders] = 1;
  window.openingRoad()->browsing().browsingMode = BrowseSubfolders;
  for (const QString& folder : {a, a, b}) window.shownFile().setCurrentFolder(folder);
  EXPECT_EQ(recent, QStringList({b, a, QStringLiteral("/old")}));

  // Not in a single folder, nor when visits are not kept.
  window.openingRoad()->browsing().browsingMode = BrowseFolder;
  window.shownFile().setCurrentFolder(a);
  window.openingRoad()->browsing().browsingMode = BrowseSubfolders;
  window.stateForTest().prefs.ints[pref_key::RememberVisitedSubfolders] = 0;
  window.shownFile().setCurrentFolder(b);
  EXPECT_EQ(recent, QStringList({b, a, QStringLiteral("/old")}));
  window.openingRoad()->browsing().browsingMode = BrowseFolder;
}

// The copy and move target rows, each a single-file and a batch row of
// five entries: a new target comes first and its repeat moves up, the
// single-file row's list is stored, the other command's rows stay as they
// were; a stored list is loaded into both rows, its unused entries hidden.
TEST_F(FoldersControllerTest, TheRecentCopyAndMoveTargetRowsFollowEachNewTargetAndTheStoredList) {
  KMO_RecentFolders& folders = window.foldersController()->recent();
  const auto rowOf = [&](const char* base) {
    QList<QAction*> row;
    for (const QString& suffix :
         {QString(), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")})
      row << window.keyact().action_map.value(QLatin1String(base) + suffix);
    return row;
  };
  const auto shown = [](const QList<QAction*>& row) {
    QStringList list;
    for (QAction* a : row) {
      EXPECT_NE(a, nullptr);
      if (!a || !a->isVisible()) continue;
      EXPECT_EQ(a->text(), QDir::toNativeSeparators(a->data().toString()));
      list << a->data().toString();
    }
    return list;
  };
  const struct {
    const char* name;
    const char* single;
    const char* batch;
    const char* otherSingle;
    const char* key;
    std::function<void(const QString&)> update;
    std::function<void()> load;
  } cases[] = {
      {"move", "MoveToSameFolder", "BatchMoveToSameFolder", "CopyToSameFolder", "recentMoveFolders",
       [&](const QString& f) { folders.updateRecentMoveToFolders(f); },
       [&] { folders.loadRecentMoveToFolders(); }},
      {"copy", "CopyToSameFolder", "BatchCopyToSameFolder", "MoveToSameFolder", "recentCopyFolders",
       [&](const QString& f) { folders.updateRecentCopyToFolders(f); },
       [&] { folders.loadRecentCopyToFolders(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KMO_Settings().setValue(QLatin1String(c.key), QStringList{QStringLiteral("/s1"), QStringLiteral("/s2")});
    c.load();
    EXPECT_EQ(shown(rowOf(c.single)), (QStringList{"/s1", "/s2"}));
    EXPECT_EQ(shown(rowOf(c.batch)), (QStringList{"/s1", "/s2"}));
    const QStringList otherBefore = shown(rowOf(c.otherSingle));

    for (const char* f : {"/f1", "/f2", "/f3", "/f1"}) c.update(QLatin1String(f));
    const QStringList expected{"/f1", "/f3", "/f2", "/s1", "/s2"};
    EXPECT_EQ(shown(rowOf(c.single)), expected);
    EXPECT_EQ(shown(rowOf(c.batch)), expected);
    EXPECT_EQ(KMO_Settings().value(QLatin1String(c.key)).toStringList(), expected);
    EXPECT_EQ(shown(rowOf(c.otherSingle)), otherBefore);
    c.update(QStringLiteral("/f4"));
    EXPECT_EQ(shown(rowOf(c.single)), (QStringList{"/f4", "/f1", "/f3", "/f2", "/s1"}));
    KMO_Settings().remove(QLatin1String(c.key));
  }
}

}  // namespace folders_controller_test
