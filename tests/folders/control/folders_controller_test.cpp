// The folders controller over the real window: every folder box shows its
// texts and buttons, the folder panel's signals reach the objects that
// answer them once, the count a folder rename waits for includes a raw
// decode in progress, the panel's commands limit the tree, and the monitor
// preferences decide which folders are watched.
#include "tests/folders/control/folders_window_fixture.h"

namespace folders_controller_test {

// The folders controller's boxes as the window shows them: each with its
// kind, title, text and buttons, styled as a dialog while the dialogs have
// a font of their own, and answering by the button pressed.
TEST_F(FoldersControllerTest, EveryFolderBoxShowsItsTextsAndButtonsAndAnswersByThem) {
  KMO_SelectionFilesPort& marks = window.foldersController()->marks();
  KMO_RecentListsPort& recent = window.foldersController()->recent();
  KMO_VolumeEventsPort& volumes = window.foldersController()->volumes();
  const QString dialogStyle = QStringLiteral("QMessageBox { font-size: 13pt; }");
  window.stateForTest().style.dialogStyle = dialogStyle;
  const QString list = QDir(root.path()).absoluteFilePath(QStringLiteral("picked.txt"));
  const QString card = QStringLiteral("/media/card");
  int answer = -1;
  const struct {
    const char* name;
    QMessageBox::StandardButton press;
    std::function<int()> show;
    QMessageBox::Icon icon;
    QString title, textStart;
    QStringList buttons;
    int answer;
  } cases[] = {
      {"existing list, append",
       QMessageBox::SaveAll,
       [&] { return int(marks.askExisting(list)); },
       QMessageBox::Warning,
       QStringLiteral("File already exists"),
       QStringLiteral("You've selected existing file ") + list,
       {"Append", "Cancel", "Overwrite"},
       int(KMO_SelectionFilesPort::Append)},
      {"existing list, overwrite",
       QMessageBox::Save,
       [&] { return int(marks.askExisting(list)); },
       QMessageBox::Warning,
       QStringLiteral("File already exists"),
       QString(),
       {"Append", "Cancel", "Overwrite"},
       int(KMO_SelectionFilesPort::Overwrite)},
      {"existing list, cancel",
       QMessageBox::Cancel,
       [&] { return int(marks.askExisting(list)); },
       QMessageBox::Warning,
       QStringLiteral("File already exists"),
       QString(),
       {"Append", "Cancel", "Overwrite"},
       int(KMO_SelectionFilesPort::Cancel)},
      {"warning",
       QMessageBox::Ok,
       [&] {
         marks.showWarning(QStringLiteral("W"), QStringLiteral("warned"));
         return 0;
       },
       QMessageBox::Warning,
       QStringLiteral("W"),
       QStringLiteral("warned"),
       {"OK"},
       0},
      {"critical",
       QMessageBox::Ok,
       [&] {
         marks.showCritical(QStringLiteral("C"), QStringLiteral("failed"));
         return 0;
       },
       QMessageBox::Critical,
       QStringLiteral("C"),
       QStringLiteral("failed"),
       {"OK"},
       0},
      {"information",
       QMessageBox::Ok,
       [&] {
         recent.showInformation(QStringLiteral("I"), QStringLiteral("told"));
         return 0;
       },
       QMessageBox::Information,
       QStringLiteral("I"),
       QStringLiteral("told"),
       {"OK"},
       0},
      {"card opened",
       QMessageBox::Ok,
       [&] { return int(volumes.askOpen(card, card + "/DCIM", QString())); },
       QMessageBox::Question,
       QStringLiteral("Automated folder open"),
       QStringLiteral("Removable Media at <b>") + card,
       {"Cancel", "OK"},
       1},
      {"card not opened",
       QMessageBox::Cancel,
       [&] { return int(volumes.askOpen(card, card + "/DCIM", QString())); },
       QMessageBox::Question,
       QStringLiteral("Automated folder open"),
       QString(),
       {"Cancel", "OK"},
       0},
      {"eject failed",
       QMessageBox::Ok,
       [&] {
         volumes.showEjectError(card, QStringLiteral("busy"));
         return 0;
       },
       QMessageBox::Critical,
       QStringLiteral("Cannot eject ") + card,
       QStringLiteral("Cannot eject ") + card,
       {"OK"},
       0},
  };
  for (const int dialogsFont : {1, 0}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", dialogs font " << dialogsFont);
      window.stateForTest().prefs.ints[pref_key::DialogsFont] = dialogsFont;
      int boxes = 0;
      QMessageBox::Icon icon = QMessageBox::NoIcon;
      QString title, text, styleSheet;
      QStringList buttons;
      QTimer driver;
      QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        ++boxes;
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        styleSheet = box->styleSheet();
        for (QAbstractButton* b : box->buttons()) buttons << b->text().remove(QLatin1Char('&'));
        if (QAbstractButton* b = box->button(c.press))
          b->click();
        else
          box->reject();
      });
      driver.start(10);
      answer = c.show();
      driver.stop();
      EXPECT_EQ(boxes, 1);
      EXPECT_EQ(answer, c.answer);
      EXPECT_EQ(icon, c.icon);
      EXPECT_EQ(title, c.title);
      EXPECT_TRUE(text.startsWith(c.textStart)) << qPrintable(text);
      buttons.sort();
      EXPECT_EQ(buttons, c.buttons);
      EXPECT_EQ(styleSheet, dialogsFont > 0 ? dialogStyle : QString());
    }
  }
  window.stateForTest().prefs.ints[pref_key::DialogsFont] = 0;
}

TEST_F(FoldersControllerTest, TheFolderPanelsSignalsReachTheirObjectsOnce) {
  KMO_Folders* panel = window.gui().foldersWindow;
  ASSERT_NE(panel, nullptr);
  KMO_FoldersController* folders = window.foldersController();
  EXPECT_TRUE(QObject::disconnect(panel, &KMO_Folders::folderFilterClear, folders,
                                  &KMO_FoldersController::foldersFilteringReset));
  EXPECT_FALSE(QObject::disconnect(panel, &KMO_Folders::folderFilterClear, folders,
                                   &KMO_FoldersController::foldersFilteringReset));
  EXPECT_TRUE(
      QObject::disconnect(panel, &KMO_Folders::madeVisible, folders, &KMO_FoldersController::foldersOpened));
  EXPECT_TRUE(QObject::disconnect(panel, &KMO_Folders::folderFilterUp, folders,
                                  &KMO_FoldersController::foldersFilteringLevelUp));
  EXPECT_FALSE(QObject::disconnect(panel, &KMO_Folders::folderFilterUp, folders,
                                   &KMO_FoldersController::foldersFilteringLevelUp));
  KMO_FolderFavorites* favorites = &folders->favorites();
  KMO_FolderVolumes* volumes = &folders->volumes();
  EXPECT_TRUE(QObject::disconnect(panel->favoritePanel, &KMO_FavoritePanel::addCurrentFolderToFavoritesList,
                                  favorites, &KMO_FolderFavorites::addCurrentFolderToFavorites));
  EXPECT_TRUE(QObject::disconnect(window.root().foldersData, &folders_data_t::drivesMounted, volumes,
                                  &KMO_FolderVolumes::drivesMounted));
  EXPECT_TRUE(QObject::disconnect(window.root().foldersData, &folders_data_t::drivesUnmounted, volumes,
                                  &KMO_FolderVolumes::drivesUnmounted));
  EXPECT_TRUE(QObject::disconnect(window.root().foldersData, &folders_data_t::unmountRequested, volumes,
                                  &KMO_FolderVolumes::doUnmount));
  EXPECT_TRUE(QObject::disconnect(window.root().foldersData, &folders_data_t::addToFavoritesRequested,
                                  favorites, &KMO_FolderFavorites::addFolderToFavorites));
  EXPECT_TRUE(QObject::disconnect(window.root().foldersData, &folders_data_t::unmountError, volumes,
                                  &KMO_FolderVolumes::unmountErrorHandler));
  // The window no longer answers them itself.
  EXPECT_FALSE(
      QObject::disconnect(window.root().foldersData, &folders_data_t::drivesMounted, &window, nullptr));
}

// A raw decode holds its cache slot busy until its result is back on the
// GUI thread; a folder rename must wait for it.
TEST_F(FoldersControllerTest, TheCountAFolderRenameWaitsForIncludesARawDecodeInProgress) {
  kmo_folders_service* folders = window.foldersController();
  ASSERT_TRUE(window.root().caches.rawCache());
  KMO_CorvidMultiCache& cache = *window.root().caches.rawCache();
  const auto decoding = [&cache] {
    int busy = 0;
    cache.cacheContents(&busy);
    return busy;
  };
  EXPECT_EQ(folders->currentProcessingThreads(), 0);
  cache.openFile_ex(touch("a.dng"), QString(), 1, true, 0, 1, 0, 1);
  ASSERT_EQ(decoding(), 1);
  EXPECT_GE(folders->currentProcessingThreads(), 1);
  EXPECT_TRUE(kmo::test::waitFor([&] { return decoding() == 0; }));
  EXPECT_EQ(folders->currentProcessingThreads(), 0);
}

// The folder panel's commands from their actions: limiting the tree to the
// marked folder or to its parent, one level up from the limit and back to
// the whole tree; the favourites shown and hidden with their action's check;
// the shown folder added on top of the favourites (once, moved up when it
// was there already).
TEST_F(FoldersControllerTest, TheFolderPanelCommandsLimitTheTreeAndKeepTheFavourites) {
  window.foldersController()->foldersOpened();
  folders_data_t* folders = window.root().foldersData;
  ASSERT_TRUE(folders && folders->tree && window.gui().foldersWindow);
  const QString top = QDir(root.path()).absolutePath(), day = top + "/2026", shot = day + "/shoot";
  ASSERT_TRUE(QDir().mkpath(shot));
  window.openingController()->windowSide().currentFolderChanged(shot);
  ASSERT_TRUE(kmo::test::waitFor([&] { return folders->indexOf(shot).isValid(); }, 10000));
  folders->view->setCurrentIndex(folders->indexOf(shot));
  const auto trigger = [&](const char* id) {
    QAction* action = window.keyact().action_map.value(QString::fromLatin1(id));
    ASSERT_TRUE(action) << id;
    action->setEnabled(true);
    action->trigger();
  };
  const struct {
    const char* action;
    QString limit;  // the tree's limit afterwards
  } steps[] = {
      {"FilterToCurrentFolder", shot}, {"FilterCancel", QString()}, {"FilterToUpperFolder", day},
      {"FilterToCurrentFolder", shot}, {"FilterGoLevelUp", day},    {"FilterGoLevelUp", top},
      {"FilterCancel", QString()},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.action);
    trigger(step.action);
    EXPECT_EQ(folders->tree->limitFolder, step.limit);
    EXPECT_EQ(folders->pathOf(folders->view->rootIndex()), step.limit);
  }

  KMO_Folders* panel = window.gui().foldersWindow;
  for (int i = 0; i < 2; ++i) {
    const bool hiddenBefore = panel->favoritePanel->isHidden();
    trigger("Window_FavoriteFolders");
    EXPECT_EQ(panel->favoritePanel->isHidden(), !hiddenBefore);
    EXPECT_EQ(panel->favouritesVisible, hiddenBefore);
    if (panel->favouritesAction) EXPECT_EQ(panel->favouritesAction->isChecked(), hiddenBefore);
  }

  panel->favoritePanel->setFolderlist({top, day});
  window.shownFile().setCurrentFolder(shot);
  window.foldersController()->favorites().addCurrentFolderToFavorites();
  EXPECT_EQ(panel->favoritePanel->folderList(), QStringList({shot, top, day}));
  window.shownFile().setCurrentFolder(day);
  emit panel->favoritePanel->addCurrentFolderToFavoritesList();
  EXPECT_EQ(panel->favoritePanel->folderList(), QStringList({day, shot, top}));
}

}  // namespace folders_controller_test

namespace folders_controller_monitor_test {

// The four folder-monitor preferences decide, by the kind of drive that
// holds a folder, whether the window's files monitor and the folder tree's
// monitor watch it: local folders always, network and removable ones only
// when their preference is on (or, for the files monitor, the all-drives
// one), an unknown drive never in the tree.
TEST(FoldersControllerMonitors, TheMonitorPreferencesDecideByDriveKindWhichFoldersAreWatched) {
  QTemporaryDir root;
  const QString local = root.path() + "/local", net = root.path() + "/net", card = root.path() + "/card",
                odd = root.path() + "/odd";
  for (const QString& f : {local, net, card, odd}) ASSERT_TRUE(QDir().mkpath(f));
  FakeVolumes fake;
  fake.addDisk("sdb", true, {"sdb1"});
  fake.addMount(FakeVolumes::mount(net, "nfs", "server:/photos"));
  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  fake.addMount(FakeVolumes::mount(odd, "fuse.odd", "odd"));
  ScopedVolumeSystem system{std::make_shared<QuietLinuxVolumes>(fake.places())};
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.root().startupState = 1;
  window.thumbnailData()->decoder->fetchPaused = 1;
  ASSERT_TRUE(window.root().foldersData && window.root().foldersData->tree &&
              window.root().caches.folderWatcher());
  KMO_FileSystemTree& tree = *window.root().foldersData->tree;
  tree.driveMonitor().timeLine()->stop();
  window.foldersController()->foldersOpened();
  tree.driveMonitor().checkDrives();
  ASSERT_EQ(tree.getFolderVolume(net).driveType, KMO_DriveNetwork);
  ASSERT_EQ(tree.getFolderVolume(card).driveType, KMO_DriveRemovable);
  ASSERT_EQ(tree.getFolderVolume(odd).driveType, KMO_DriveUnknown);

  KMO_Prefs& prefs = window.stateForTest().prefs;
  const auto watched = [&](const QString& folder) {
    window.foldersController()->installFilesMonitor(folder);
    tree.folderMonitor->clearAll();
    static_cast<kmo_folders_service*>(window.foldersController())->installFolderMonitor(folder);
    QString s = window.root().caches.folderWatcher()->directories().contains(folder) ? "F" : "-";
    s += tree.folderMonitor->directories().contains(folder) ? "T" : "-";
    return s;
  };
  const struct {
    int all, network, unknown, removable;
    const char *local, *net, *card, *odd;
  } cases[] = {
      {0, 0, 0, 0, "FT", "--", "--", "--"}, {0, 1, 0, 0, "FT", "FT", "--", "--"},
      {0, 0, 1, 0, "FT", "--", "--", "F-"}, {0, 0, 0, 1, "FT", "--", "FT", "--"},
      {1, 0, 0, 0, "FT", "F-", "F-", "F-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "all " << c.all << " network " << c.network << " unknown " << c.unknown
                                    << " removable " << c.removable);
    prefs.ints[pref_key::AllDriveFolderMonitor] = c.all;
    prefs.ints[pref_key::NetworkFolderMonitor] = c.network;
    prefs.ints[pref_key::UnknownDriveFolderMonitor] = c.unknown;
    prefs.ints[pref_key::RemovableFolderMonitor] = c.removable;
    EXPECT_EQ(watched(local), c.local);
    EXPECT_EQ(watched(net), c.net);
    EXPECT_EQ(watched(card), c.card);
    EXPECT_EQ(watched(odd), c.odd);
  }
}

}  // namespace folders_controller_monitor_test

namespace folders_controller_shown_watch_test {

// Opening a file of another folder watches that folder in the folder tree.
// A primary view that draws no frames (the grid shown in its place, or the
// window not on screen) gets the watch at once rather than after a frame
// that never comes.
TEST(FoldersControllerMonitors, AFolderOpenedWhileThePrimaryViewDrawsNoFramesIsWatchedAtOnce) {
  QTemporaryDir root;
  const QString hidden = root.path() + "/hidden", off = root.path() + "/off";
  for (const QString& f : {hidden, off}) ASSERT_TRUE(QDir().mkpath(f));
  FakeVolumes fake;
  ScopedVolumeSystem system{std::make_shared<QuietLinuxVolumes>(fake.places())};
  const QString workingFolder = QDir::currentPath();
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.root().startupState = 1;
  window.thumbnailData()->decoder->fetchPaused = 1;
  ASSERT_TRUE(window.root().foldersData && window.root().foldersData->tree);
  KMO_FileSystemTree& tree = *window.root().foldersData->tree;
  tree.driveMonitor().timeLine()->stop();
  window.foldersController()->foldersOpened();
  tree.driveMonitor().checkDrives();
  const auto fileIn = [](const QString& folder) {
    const QString path = folder + "/a.dng";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return path;
  };

  // Not on screen.
  tree.folderMonitor->clearAll();
  window.shownFile().setCurrentFile(fileIn(off), 0);
  EXPECT_TRUE(tree.folderMonitor->directories().contains(off));

  // On screen, the grid in the primary view's place.
  window.resize(1200, 800);
  window.show();
  ASSERT_TRUE(
      kmo::test::waitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 10000));
  window.gui().centralStack->setCurrentIndex(1);
  QCoreApplication::processEvents();
  QOpenGLWidget* view = window.gui().viewGrid->glWidget(-1);
  ASSERT_TRUE(view);
  ASSERT_FALSE(view->isVisible());
  tree.folderMonitor->clearAll();
  window.shownFile().setCurrentFile(fileIn(hidden), 0);
  EXPECT_TRUE(tree.folderMonitor->directories().contains(hidden));
  window.hide();
  QDir::setCurrent(workingFolder);
}

}  // namespace folders_controller_shown_watch_test
