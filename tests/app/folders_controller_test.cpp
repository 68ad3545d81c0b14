// The folders controller over the real window: its marking commands change
// the marks of the listed files, an entry of the recent-folders submenu that
// names a vanished folder is reported and leaves its list, a new current
// folder of a browse over many folders is remembered as visited, the folder
// panel's signals reach the controller once, and the count a folder rename
// waits for includes a raw decode in progress.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QLabel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeLine>
#include <QTimer>
#include <QOpenGLWidget>
#include <QStackedWidget>
#include <QWindow>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_file_list_state.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "panels/kmo_xmp_feedback.h"
#include "widgets/kmo_gui.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "decode/kmo_corvid_multicache.h"
#include "folders/control/folders_controller.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/base/kmo_volumeinfo.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "views/control/windows_controller.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_md_thumb_cache_sql_writer.h"
#include "metadata/kmo_metadata_decoder.h"
#include "tests/support/folders/fake_volumes.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_lists.h"
#include "tests/support/window_bar_files.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include <functional>
#include <cerrno>
#include <memory>
#include "shortcuts/base/kmo_keyact.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "prefs/base/kmo_interface_style.h"
#include "window/kmo_window_state.h"
#include "window/shown_file.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

namespace folders_controller_test {

class FoldersControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    ASSERT_NE(window.foldersController(), nullptr);
    window.root().startupState = 1;
    window.thumbnailData()->decoder->fetchPaused = 1;
  }
  QString touch(const QString& name) {
    const QString path = root.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return path;
  }
  void deliver(const QStringList& paths) {
    deliverNewList(window, root.path(), paths);
  }

  QTemporaryDir root;
  KMO_MainWindow window;
};

TEST_F(FoldersControllerTest, MarkingCommandsChangeTheMarksOfTheListedFiles) {
  deliver({touch("a.dng"), touch("b.dng"), touch("c.dng")});
  KMO_ThumbModel* model = window.context().listModel();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->rowCount(), 3);
  KMO_FoldersController* folders = window.foldersController();
  const struct {
    const char* command;
    void (KMO_FoldersController::*slot)();
    int checked;
  } steps[] = {
      {"select all", &KMO_FoldersController::selectAllFiles, 3},
      {"invert", &KMO_FoldersController::invertSelection, 0},
      {"invert again", &KMO_FoldersController::invertSelection, 3},
      {"deselect all", &KMO_FoldersController::deselectAllFiles, 0},
  };
  // In the standard selection mode the shared selection model is kept quiet
  // only while the marks change: it speaks again afterwards, or the views
  // would stop following it.
  window.thumbnailData()->setupSelectionMode(false, false);
  QItemSelectionModel* selection = window.context().selectionModel();
  ASSERT_NE(selection, nullptr);
  for (const auto& step : steps) {
    SCOPED_TRACE(step.command);
    (folders->*step.slot)();
    EXPECT_EQ(model->checkedCount(), step.checked);
    EXPECT_FALSE(selection->signalsBlocked());
  }
  folders->markPaths({model->index(0, 0).data(TMR_PATH).toString()}, true, false);
  EXPECT_EQ(model->checkedCount(), 1);
  EXPECT_FALSE(selection->signalsBlocked());
}

// Loading a selection file sets an active filter aside, so that every
// listed file can take its mark: the filter is kept to come back, the list
// and the window forget it, and the feedback says why. Without a filter
// nothing changes and nothing is said.
TEST_F(FoldersControllerTest, LoadingASelectionSetsAnActiveFilterAsideAndSaysSo) {
  const QString a = touch("a.dng"), b = touch("b.dng");
  deliver({a, b});
  KMO_FoldersController* folders = window.foldersController();
  KMO_FileListState& list = window.openingRoad()->listState();
  KMO_XMP_Feedback* feedback = window.gui().xmpFeedback;
  ASSERT_NE(feedback, nullptr);
  feedback->hide();
  folders->suspendFilterForLoad();
  EXPECT_TRUE(list.savedFilter.isEmpty());
  EXPECT_TRUE(feedback->isHidden());

  filterSettings filter;
  filter.pattern = QStringLiteral("a");
  list.currentFilter = filter;
  window.context().listState().currentFilter = filter;
  folders->suspendFilterForLoad();
  EXPECT_EQ(list.savedFilter.pattern, QStringLiteral("a"));
  EXPECT_TRUE(list.currentFilter.isEmpty());
  EXPECT_TRUE(window.context().listState().currentFilter.isEmpty());
  EXPECT_FALSE(feedback->isHidden());
  EXPECT_EQ(feedback->textLabel->text(), QStringLiteral("File filtering disabled: selection load"));
  EXPECT_TRUE(kmo::test::waitFor([&] { return feedback->isHidden(); }, 10000)) << "the feedback goes by itself";

  // The marks a loaded file names reach the list; a path not listed has no
  // paired file.
  folders->markPaths({b}, true, false);
  EXPECT_EQ(window.context().listModel()->checkedFilesList(), QStringList{b});
  folders->markPaths({a}, false, false);
  EXPECT_EQ(window.context().listModel()->checkedCount(), 2);
  folders->markPaths({a}, true, false);
  EXPECT_EQ(window.context().listModel()->checkedFilesList(), QStringList{a});
  EXPECT_TRUE(folders->pairedFile(root.filePath("gone.dng")).isEmpty());
  EXPECT_EQ(folders->checkedFiles(), QStringList{a});
  folders->setSelectionBusy(true);
  EXPECT_TRUE(window.context().listModel()->selectionLocked);
  folders->setSelectionBusy(false);
  EXPECT_FALSE(window.context().listModel()->selectionLocked);
}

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

// A card taken out with its files shown leaves nothing of them behind:
// the lists, the shown file and folder, the secondary windows and the
// primary scene's textures, the processor's images, the processing lock,
// the running caches and the folder watch, the file commands, the tree's
// marked folder and the favourites' current row; the working folder goes
// home. The folder tree's watches go only
// when asked.
TEST_F(FoldersControllerTest, UnloadingTheShownFilesLeavesNothingOfThemBehind) {
  window.foldersController()->foldersOpened();
  folders_data_t* folders = window.root().foldersData;
  KMO_ViewGrid* grid = window.gui().viewGrid;
  KMO_RawProcessor* processor = window.root().rawProcessor;
  ASSERT_TRUE(folders && folders->tree && folders->tree->folderMonitor && grid && processor &&
              window.gui().foldersWindow && window.openingRoad());
  KMO_FavoritePanel* favourites = window.gui().foldersWindow->favoritePanel;
  KMO_OpeningRoad& road = *window.openingRoad();
  QAction* rename = window.keyact().action_map.value(QStringLiteral("RenameFile"));
  QAction* remove = window.keyact().action_map.value(QStringLiteral("DeleteFiles"));
  ASSERT_TRUE(rename && remove);
  const QString workingFolder = QDir::currentPath();
  const QString folder = QDir(root.path()).absolutePath();
  // The secondary windows keep their files when closed unless the
  // preferences say otherwise: either way none is left.
  const struct {
    bool clearWatches;
    int clearOnClose;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    const bool clearWatches = c.clearWatches;
    SCOPED_TRACE(testing::Message() << "watches cleared " << clearWatches << ", windows cleared on close "
                                    << c.clearOnClose);
    window.stateForTest().prefs.ints[pref_key::MultiWindowClearOnClose] = c.clearOnClose;
    const QStringList paths = {touch("a.dng"), touch("b.dng")};
    deliver(paths);
    ASSERT_EQ(window.context().listModel()->rowCount(), 2);
    window.context().setCurrentFolder(folder);
    window.context().setCurrentFile(paths[0]);
    road.state().openedFolder = folder;
    road.state().prefetchStreak = 3;
    ASSERT_TRUE(road.lock().verbose_mutex_trylock(0, false));
    grid->title(1)->setFilename2(paths[1], QStringLiteral("R"), 0);
    grid->scene(1)->imageShown = true;
    ASSERT_NE(grid->filePresentMask(), 0u);
    grid->scene(-1)->texturesValid = true;
    grid->scene(-1)->preparedFrameValid = true;
    road.state().currentImageIndex = 1;
    road.state().requestedImageIndex = 2;
    processor->images[0].name = QStringLiteral("raw");
    processor->images[0].scale = 0.5f;
    favourites->addCurrentAction->setEnabled(true);
    rename->setEnabled(true);
    remove->setEnabled(true);
    folders->tree->folderMonitor->addPath(folder);
    ASSERT_TRUE(folders->tree->folderMonitor->directories().contains(folder));
    window.root().caches.folderWatcher()->addPath(folder);
    road.state().cachesRunning = true;
    window.windowsController()->setMultiwindowMode(1, false);
    ASSERT_GT(grid->shownCount, 0u);
    window.openingController()->currentFolderChanged(folder);
    ASSERT_TRUE(kmo::test::waitFor([&] { return folders->pathOf(folders->view->currentIndex()) == folder; }, 10000));
    QDir::setCurrent(folder);

    window.foldersController()->unloadImage(clearWatches);
    EXPECT_EQ(window.context().listModel()->rowCount(), 0);
    EXPECT_TRUE(window.context().currentFile().isEmpty());
    EXPECT_TRUE(window.context().currentFolder().isEmpty());
    EXPECT_TRUE(road.state().openedFolder.isEmpty());
    EXPECT_EQ(road.state().prefetchStreak, 0);
    EXPECT_FALSE(road.lock().isHeld());
    EXPECT_EQ(grid->filePresentMask(), 0u);
    EXPECT_FALSE(grid->scene(1)->imageShown);
    EXPECT_FALSE(grid->scene(-1)->texturesValid);
    EXPECT_FALSE(grid->scene(-1)->hasPreparedFrame());
    EXPECT_EQ(road.state().currentImageIndex, -1);
    EXPECT_EQ(road.state().requestedImageIndex, -1);
    EXPECT_TRUE(processor->images[0].name.isEmpty());
    EXPECT_EQ(processor->images[0].scale, 1.0f);
    EXPECT_FALSE(favourites->addCurrentAction->isEnabled());
    EXPECT_FALSE(rename->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(folders->tree->folderMonitor->directories().contains(folder), !clearWatches);
    EXPECT_TRUE(window.root().caches.folderWatcher()->directories().isEmpty());
    EXPECT_FALSE(road.state().cachesRunning);
    EXPECT_EQ(grid->shownCount, 0u);
    EXPECT_FALSE(folders->view->currentIndex().isValid());
    EXPECT_NE(QDir::currentPath(), folder);
    folders->tree->folderMonitor->clearAll();
  }
  QDir::setCurrent(workingFolder);
}

// The folders controller's boxes as the window shows them: each with its
// kind, title, text and buttons, styled as a dialog while the dialogs have
// a font of their own, and answering by the button pressed.
TEST_F(FoldersControllerTest, EveryFolderBoxShowsItsTextsAndButtonsAndAnswersByThem) {
  KMO_FoldersController& folders = *window.foldersController();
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
      {"existing list, append", QMessageBox::SaveAll, [&] { return int(folders.askExisting(list)); },
       QMessageBox::Warning, QStringLiteral("File already exists"),
       QStringLiteral("You've selected existing file ") + list, {"Append", "Cancel", "Overwrite"},
       int(KMO_SelectionFilesPort::Append)},
      {"existing list, overwrite", QMessageBox::Save, [&] { return int(folders.askExisting(list)); },
       QMessageBox::Warning, QStringLiteral("File already exists"), QString(), {"Append", "Cancel", "Overwrite"},
       int(KMO_SelectionFilesPort::Overwrite)},
      {"existing list, cancel", QMessageBox::Cancel, [&] { return int(folders.askExisting(list)); },
       QMessageBox::Warning, QStringLiteral("File already exists"), QString(), {"Append", "Cancel", "Overwrite"},
       int(KMO_SelectionFilesPort::Cancel)},
      {"warning", QMessageBox::Ok, [&] { folders.showWarning(QStringLiteral("W"), QStringLiteral("warned")); return 0; },
       QMessageBox::Warning, QStringLiteral("W"), QStringLiteral("warned"), {"OK"}, 0},
      {"critical", QMessageBox::Ok, [&] { folders.showCritical(QStringLiteral("C"), QStringLiteral("failed")); return 0; },
       QMessageBox::Critical, QStringLiteral("C"), QStringLiteral("failed"), {"OK"}, 0},
      {"information", QMessageBox::Ok,
       [&] { folders.showInformation(QStringLiteral("I"), QStringLiteral("told")); return 0; },
       QMessageBox::Information, QStringLiteral("I"), QStringLiteral("told"), {"OK"}, 0},
      {"card opened", QMessageBox::Ok, [&] { return int(folders.askOpen(card, card + "/DCIM", QString())); },
       QMessageBox::Question, QStringLiteral("Automated folder open"),
       QStringLiteral("Removable Media at <b>") + card, {"Cancel", "OK"}, 1},
      {"card not opened", QMessageBox::Cancel, [&] { return int(folders.askOpen(card, card + "/DCIM", QString())); },
       QMessageBox::Question, QStringLiteral("Automated folder open"), QString(), {"Cancel", "OK"}, 0},
      {"eject failed", QMessageBox::Ok, [&] { folders.showEjectError(card, QStringLiteral("busy")); return 0; },
       QMessageBox::Critical, QStringLiteral("Cannot eject ") + card, QStringLiteral("Cannot eject ") + card,
       {"OK"}, 0},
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

TEST_F(FoldersControllerTest, TheFolderPanelsSignalsReachTheControllerOnce) {
  KMO_Folders* panel = window.gui().foldersWindow;
  ASSERT_NE(panel, nullptr);
  KMO_FoldersController* folders = window.foldersController();
  EXPECT_TRUE(QObject::disconnect(panel, &KMO_Folders::folderFilterClear, folders,
                                  &KMO_FoldersController::foldersFilteringReset));
  EXPECT_FALSE(QObject::disconnect(panel, &KMO_Folders::folderFilterClear, folders,
                                   &KMO_FoldersController::foldersFilteringReset));
  EXPECT_TRUE(QObject::disconnect(panel, &KMO_Folders::madeVisible, folders, &KMO_FoldersController::foldersOpened));
  EXPECT_TRUE(QObject::disconnect(panel, &KMO_Folders::folderFilterUp, folders,
                                  &KMO_FoldersController::foldersFilteringLevelUp));
  EXPECT_FALSE(QObject::disconnect(panel, &KMO_Folders::folderFilterUp, folders,
                                   &KMO_FoldersController::foldersFilteringLevelUp));
  EXPECT_TRUE(QObject::disconnect(panel->favoritePanel, &KMO_FavoritePanel::addCurrentFolderToFavoritesList, folders,
                                  &KMO_FoldersController::addCurrentFolderToFavorites));
  EXPECT_TRUE(QObject::disconnect(window.root().foldersData, &folders_data_t::drivesMounted, folders,
                                  &KMO_FoldersController::drivesMounted));
  EXPECT_TRUE(QObject::disconnect(window.root().foldersData, &folders_data_t::drivesUnmounted, folders,
                                  &KMO_FoldersController::drivesUnmounted));
  EXPECT_TRUE(QObject::disconnect(window.root().foldersData, &folders_data_t::unmountRequested, folders,
                                  &KMO_FoldersController::doUnmount));
  EXPECT_TRUE(QObject::disconnect(window.root().foldersData, &folders_data_t::addToFavoritesRequested,
                                  folders, &KMO_FoldersController::addFolderToFavorites));
  EXPECT_TRUE(QObject::disconnect(window.root().foldersData, &folders_data_t::unmountError, folders,
                                  &KMO_FoldersController::unmountErrorHandler));
  // The window no longer answers them itself.
  EXPECT_FALSE(
      QObject::disconnect(window.root().foldersData, &folders_data_t::drivesMounted, &window, nullptr));
}

// A raw decode holds its cache slot busy until its result is back on the
// GUI thread; a folder rename must wait for it.
TEST_F(FoldersControllerTest, TheCountAFolderRenameWaitsForIncludesARawDecodeInProgress) {
  KMO_FoldersController* folders = window.foldersController();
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
  window.openingController()->currentFolderChanged(shot);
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
      {"FilterToCurrentFolder", shot}, {"FilterGoLevelUp", day},     {"FilterGoLevelUp", top},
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
  window.foldersController()->addCurrentFolderToFavorites();
  EXPECT_EQ(panel->favoritePanel->folderList(), QStringList({shot, top, day}));
  window.shownFile().setCurrentFolder(day);
  emit panel->favoritePanel->addCurrentFolderToFavoritesList();
  EXPECT_EQ(panel->favoritePanel->folderList(), QStringList({day, shot, top}));
}

// The metadata rows of the thumbnail database in the folder, after `add`
// more were written into it; -1 when it cannot be read.
int databaseRows(const QString& folder, int add = 0) {
  QString file;
  {
    KMO_MD_ThumbCacheSQLWriter writer(0);
    file = writer.reopenDB(folder);
    writer.closeConnection();
  }
  int count = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
    db.setDatabaseName(file);
    if (db.open()) {
      QSqlQuery q(db);
      for (int i = 0; i < add; ++i)
        q.exec(QStringLiteral("INSERT INTO metadata (filekey, filesize, created, lastmod) VALUES ('k%1', 1, 2, 3)")
                   .arg(i));
      if (q.exec(QStringLiteral("SELECT COUNT(*) FROM metadata")) && q.next()) count = q.value(0).toInt();
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("rows"));
  return count;
}

// Clearing the thumbnail database, on the command and when the thumbnails
// grew past what it stores: each asks with its own question and buttons,
// empties the database only when the user agrees, and asks nothing when no
// database is in use (or, after growing, none keeps thumbnails).
TEST_F(FoldersControllerTest, TheThumbnailDatabaseIsClearedOnlyAfterItsQuestionIsAgreedTo) {
  QTemporaryDir db;
  ASSERT_EQ(databaseRows(db.path(), 3), 3);
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.strings[pref_key::p_ThumbnailDatabasePath] = db.path();
  KMO_FoldersController* folders = window.foldersController();
  const QString manualTitle = "Disk thumbnail cache cleanup", grownTitle = "Thumbnail size increased: stored database outdated";
  const struct {
    const char* what;
    void (KMO_FoldersController::*command)();
    int use, thumbSize;
    QMessageBox::StandardButton answer;
    QString asked;      // the question's title, empty when none
    QString buttons;    // the texts of its buttons
    int rowsAfter;
  } cases[] = {
      {"manual, cancelled", &KMO_FoldersController::clearThumbsDBManual, 1, 256, QMessageBox::Cancel, manualTitle,
       "&Yes|Cancel", 3},
      {"grown, kept", &KMO_FoldersController::clearThumbsDBSizeChanged, 1, 256, QMessageBox::Cancel, grownTitle,
       "Clear disk cache|Use resized thumbnails", 3},
      {"grown, no stored thumbnails", &KMO_FoldersController::clearThumbsDBSizeChanged, 1, 0, QMessageBox::Ok, "",
       "", 3},
      {"manual, no database", &KMO_FoldersController::clearThumbsDBManual, 0, 256, QMessageBox::Yes, "", "", 3},
      {"grown, no database", &KMO_FoldersController::clearThumbsDBSizeChanged, 0, 256, QMessageBox::Ok, "", "", 3},
      {"grown, cleared", &KMO_FoldersController::clearThumbsDBSizeChanged, 1, 256, QMessageBox::Ok, grownTitle,
       "Clear disk cache|Use resized thumbnails", 0},
      {"manual, cleared", &KMO_FoldersController::clearThumbsDBManual, 1, 256, QMessageBox::Yes, manualTitle,
       "&Yes|Cancel", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (databaseRows(db.path()) == 0) ASSERT_EQ(databaseRows(db.path(), 3), 3);
    prefs.ints[pref_key::p_ThumbnailDatabaseUse] = c.use;
    prefs.ints[pref_key::ThumbnailDatabaseThumbSize] = c.thumbSize;
    QString asked, buttons;
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      asked = box->windowTitle();
      QStringList texts;
      for (QAbstractButton* b : box->buttons()) texts << b->text();
      texts.sort();
      buttons = texts.join('|');
      if (QAbstractButton* b = box->button(c.answer)) b->click();
      else box->reject();
    });
    answerer.start();
    (folders->*c.command)();
    answerer.stop();
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(databaseRows(db.path()), c.rowsAfter);
  }
}

// The copy and move target rows, each a single-file and a batch row of
// five entries: a new target comes first and its repeat moves up, the
// single-file row's list is stored, the other command's rows stay as they
// were; a stored list is loaded into both rows, its unused entries hidden.
TEST_F(FoldersControllerTest, TheRecentCopyAndMoveTargetRowsFollowEachNewTargetAndTheStoredList) {
  KMO_FoldersController& folders = *window.foldersController();
  const auto rowOf = [&](const char* base) {
    QList<QAction*> row;
    for (const QString& suffix : {QString(), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                  QStringLiteral("5")})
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
       [&](const QString& f) { folders.updateRecentMoveToFolders(f); }, [&] { folders.loadRecentMoveToFolders(); }},
      {"copy", "CopyToSameFolder", "BatchCopyToSameFolder", "MoveToSameFolder", "recentCopyFolders",
       [&](const QString& f) { folders.updateRecentCopyToFolders(f); }, [&] { folders.loadRecentCopyToFolders(); }},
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
    window.foldersController()->installFolderMonitor(folder);
    QString s = window.root().caches.folderWatcher()->directories().contains(folder) ? "F" : "-";
    s += tree.folderMonitor->directories().contains(folder) ? "T" : "-";
    return s;
  };
  const struct {
    int all, network, unknown, removable;
    const char *local, *net, *card, *odd;
  } cases[] = {
      {0, 0, 0, 0, "FT", "--", "--", "--"},
      {0, 1, 0, 0, "FT", "FT", "--", "--"},
      {0, 0, 1, 0, "FT", "--", "--", "F-"},
      {0, 0, 0, 1, "FT", "--", "FT", "--"},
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

// A window on a fake machine with a removable disk, whose partition the
// tests mount on the folder "card" of a temporary root.
class FoldersControllerVolumes : public testing::Test {
 protected:
  FoldersControllerVolumes() { fake.addDisk("sdb", true, {"sdb1"}); }
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(card));
    ASSERT_FALSE(window.constructionFailed());
    window.root().startupState = 1;
    window.thumbnailData()->decoder->fetchPaused = 1;
    ASSERT_TRUE(window.root().foldersData && window.root().foldersData->tree);
  }

  QTemporaryDir root;
  const QString card = QDir(root.path()).absolutePath() + "/card";
  FakeVolumes fake;
  ScopedVolumeSystem system{std::make_shared<QuietLinuxVolumes>(fake.places())};
  KMO_MainWindow window;
};

// A card that arrives is opened at the folder the removable-media
// preferences name, once the user agrees to the question; a card that
// leaves while its files are shown takes them away: no shown or listed
// file, no opened folder, the working folder back home. An eject that
// fails says so in a box that names the card.
TEST_F(FoldersControllerVolumes, ACardIsOpenedWhenAgreedAndItsFilesGoWhenItLeaves) {
  const QString shots = card + "/DCIM/100TEST";
  ASSERT_TRUE(QDir().mkpath(shots));
  QFile(shots + "/a.dng").open(QIODevice::WriteOnly);
  KMO_FileSystemTree& tree = *window.root().foldersData->tree;
  qint64 now = 1000000;
  tree.driveMonitor().setClock([&] { return now; });
  tree.driveMonitor().timeLine()->stop();
  window.foldersController()->foldersOpened();
  window.root().foldersData->blockSignals(false);
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.ints[pref_key::RemovableMediaOptions] = 2;  // the newest numbered folder
  prefs.ints[pref_key::RemovableMediaWarn] = 1;
  prefs.strings[pref_key::RemovableMediaFolder] = QStringLiteral("DCIM");

  QStringList asked;
  QMessageBox::StandardButton answer = QMessageBox::Cancel;
  QTimer answerer;
  // Only the card's questions are counted: the stand-in a.dng is empty, so
  // when the grid gets to open it before the card leaves (a slow machine),
  // its "Cannot decode file" message comes too and is just closed.
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      const QString seen = box->windowTitle() + ": " + box->text();
      if (box->windowTitle() == QLatin1String("Cannot decode file")) {
        box->reject();
        return;
      }
      asked << seen;
      if (QAbstractButton* b = box->button(answer)) b->click();
      else box->reject();
    }
  });
  answerer.start(20);
  const QString homeBefore = QDir::currentPath();

  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  tree.driveMonitor().checkDrives();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked.first().startsWith("Automated folder open: Removable Media at <b>" + card + "</b>"))
      << qPrintable(asked.first());
  EXPECT_TRUE(asked.first().contains("will open <b>" + shots + "</b> folder")) << qPrintable(asked.first());
  EXPECT_TRUE(window.openingRoad()->state().openedFolder.isEmpty());

  fake.setMounts(fake.mounts().mid(0, 1));
  tree.driveMonitor().checkDrives();
  now += 10000;
  answer = QMessageBox::Ok;
  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  tree.driveMonitor().checkDrives();
  EXPECT_EQ(asked.size(), 2);
  EXPECT_TRUE(kmo::test::waitFor([&] { return window.openingRoad()->state().openedFolder == shots; }, 10000))
      << qPrintable(window.openingRoad()->state().openedFolder);
  EXPECT_TRUE(kmo::test::waitFor([&] { return window.context().listModel()->rowCount() == 1; }, 10000));
  QDir::setCurrent(shots);

  fake.setMounts(fake.mounts().mid(0, 1));
  tree.driveMonitor().checkDrives();
  EXPECT_TRUE(window.openingRoad()->state().openedFolder.isEmpty());
  EXPECT_TRUE(window.context().currentFolder().isEmpty());
  EXPECT_TRUE(window.context().currentFile().isEmpty());
  EXPECT_EQ(window.context().listModel()->rowCount(), 0);
  EXPECT_NE(QDir::currentPath(), shots);
  EXPECT_EQ(asked.size(), 2) << qPrintable(asked.join('\n'));

  window.foldersController()->unmountErrorHandler(card, 16, QStringLiteral("the card is busy"), QString());
  ASSERT_EQ(asked.size(), 3);
  EXPECT_EQ(asked.last(), "Cannot eject " + card + ": Cannot eject " + card + ":<p>the card is busy");
  QDir::setCurrent(homeBefore);
}

// The opening learns each path's kind of drive (which caps its reading
// ahead): a path with a scheme is on the network, a path on a mounted card
// is removable, any other local.
TEST_F(FoldersControllerVolumes, TheOpeningKnowsAPathsKindOfDriveFromItsSchemeOrTheTree) {
  KMO_FileSystemTree& tree = *window.root().foldersData->tree;
  tree.driveMonitor().timeLine()->stop();
  window.foldersController()->foldersOpened();
  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  tree.driveMonitor().checkDrives();
  KMO_OpeningController& opening = *window.openingController();
  const struct {
    QString path;
    int kind;
  } cases[] = {
      {QStringLiteral("smb://host/share/a.dng"), KMO_DriveNetwork},
      {card + "/DCIM/a.dng", KMO_DriveRemovable},
      {QDir(root.path()).absoluteFilePath("a.dng"), KMO_DriveLocal},
  };
  for (const auto& c : cases) EXPECT_EQ(opening.volumeType(c.path), c.kind) << qPrintable(c.path);
  EXPECT_EQ(opening.busyDecodes(), 0);
}

// What the fake machine was asked to eject, and how it answers.
struct EjectLog {
  QStringList ejected;
  bool ok = true;
  int code = 0;
  QString text;
};

class EjectingVolumes : public QuietLinuxVolumes {
 public:
  EjectingVolumes(KMO_LinuxVolumes::Places places, std::shared_ptr<EjectLog> log)
      : QuietLinuxVolumes(std::move(places)), log_(std::move(log)) {}
  bool eject(const QString& mountPath, int& code, QString& text) const override {
    log_->ejected << mountPath;
    code = log_->code;
    text = log_->text;
    return log_->ok;
  }

 private:
  std::shared_ptr<EjectLog> log_;
};

// The folder panel's eject request: the shown card's files are let go and
// the working folder leaves the card before the card is ejected; a failed
// eject is told in a box and the file shown before opens again.
TEST(FoldersControllerEject, EjectingACardLetsItsFilesGoMovesTheWorkingFolderAwayAndReportsAFailure) {
  QTemporaryDir root;
  const QString card = QDir(root.path()).absolutePath() + "/card";
  const QString shots = card + "/DCIM";
  ASSERT_TRUE(QDir().mkpath(shots));
  FakeVolumes fake;
  fake.addDisk("sdb", true, {"sdb1"});
  auto log = std::make_shared<EjectLog>();
  ScopedVolumeSystem system{std::make_shared<EjectingVolumes>(fake.places(), log)};
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.root().startupState = 1;
  window.thumbnailData()->decoder->fetchPaused = 1;
  KMO_FileSystemTree& tree = *window.root().foldersData->tree;
  tree.driveMonitor().timeLine()->stop();
  window.foldersController()->foldersOpened();
  window.root().foldersData->blockSignals(false);
  fake.addMount(FakeVolumes::mount(card, "vfat", "/dev/sdb1"));
  tree.driveMonitor().checkDrives();
  const QString workingBefore = QDir::currentPath();

  // Every box is closed; the display's report that this window has no
  // OpenGL is not counted.
  QStringList boxes;
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box && modal->windowTitle() != QLatin1String("File display")) boxes << box->text();
    modal->close();
  });
  answerer.start(20);

  const QString elsewhere = QDir(root.path()).absolutePath() + "/elsewhere";
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  const struct {
    const char* what;
    bool shownOnCard, fails;
  } cases[] = {{"a card shown, ejected", true, false},
               {"a card shown, the eject fails", true, true},
               {"another folder shown, only the working folder on the card", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString folder = c.shownOnCard ? shots : elsewhere;
    const QString shown = writeBarFiles(folder, {"a.dng"}).value(0);
    ASSERT_FALSE(shown.isEmpty());
    deliverNewList(window, folder, {shown});
    window.context().setCurrentFolder(folder);
    window.context().setCurrentFile(shown);
    QDir::setCurrent(shots);
    log->ejected.clear();
    log->ok = !c.fails;
    log->code = c.fails ? EIO : 0;
    log->text = c.fails ? QStringLiteral("the card cannot be read") : QString();
    boxes.clear();
    emit window.root().foldersData->unmountRequested(card);
    EXPECT_EQ(log->ejected, QStringList{card});
    if (c.fails) {
      EXPECT_TRUE(kmo::test::waitFor([&] { return !boxes.isEmpty(); }, 10000));
      EXPECT_EQ(boxes.value(0), "Cannot eject " + card + ":<p>the card cannot be read");
      EXPECT_TRUE(kmo::test::waitFor([&] { return window.openingRoad()->state().fetchedFile == shown ||
                                                  window.openingRoad()->state().currentFile == shown; }, 10000))
          << "the file shown before is opened again";
      continue;
    }
    EXPECT_EQ(QDir::currentPath(), QDir::homePath()) << "the working folder no longer holds the card";
    EXPECT_EQ(window.context().currentFolder(), c.shownOnCard ? QString() : elsewhere);
    kmo::test::settle(30);
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(" | "));
  }
  QDir::setCurrent(workingBefore);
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
  ASSERT_TRUE(kmo::test::waitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 10000));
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
