/*
 * Runs the favourites panel, its list model and view, the icon provider and the replaceable file
 * dialogs, checking the state they keep and the signals they send. A typical panel test fills a
 * fresh panel with setFolderlist, acts through the view or an action, and reads the outcome from
 * folderList or a QSignalSpy. Where row rectangles are needed the panel is shown first, because
 * visualRect depends on the view's layout. Mouse, menu and drag events go to the viewport, which
 * is where Qt delivers them. The dialog test swaps functions in one shared object and puts the
 * defaults back before it ends.
 */
#include "folders/kmo_favorite_panel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QDir>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QMimeData>
#include <QScrollBar>
#include <QCursor>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "folders/kmo_favorite_folder_model.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/file_dialogs.h"
#include "folders/kmo_file_icons.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

TEST(FavoritePanel, TheListAndTheCurrentFolderDriveTheTwoMenuEntries) {
  KMO_FavoritePanel panel;
  EXPECT_EQ(panel.view->objectName(), "KMO_FavoriteFoldersView");
  EXPECT_FALSE(panel.clearAction->isEnabled());
  EXPECT_FALSE(panel.addCurrentAction->isEnabled());
  QSignalSpy add(&panel, &KMO_FavoritePanel::addCurrentFolderToFavoritesList);
  // Both spies exist before the list is filled, so the zero expected from this one covers
  // setFolderlist as well as currentFolderChanged.
  QSignalSpy changed(panel.view, &KMO_FavoriteFoldersView::favoriteChanged);

  panel.setFolderlist({"/tmp/A", "/tmp/b"});
  EXPECT_TRUE(panel.clearAction->isEnabled());
  panel.currentFolderChanged("/tmp/a");  // letter case ignored, no signal
  EXPECT_EQ(panel.view->currentIndex().row(), 0);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_TRUE(panel.addCurrentAction->isEnabled());
  // QAction::trigger does nothing on a disabled action, so this counts only because the current
  // folder has enabled the entry.
  panel.addCurrentAction->trigger();
  EXPECT_EQ(add.count(), 1);

  panel.clearAction->trigger();
  EXPECT_TRUE(panel.folderList().isEmpty());
  EXPECT_FALSE(panel.clearAction->isEnabled());
  // An empty list set over an empty list must leave the entry disabled: its state follows the
  // list's content, not the fact that a list was set.
  panel.setFolderlist({});
  EXPECT_FALSE(panel.clearAction->isEnabled());
}

// Every change of the list ends its model reset, so the shown list takes
// the new rows: replacing, adding and clearing.
TEST(FavoritePanel, EachChangeOfTheListEndsItsResetAndTheViewShowsTheNewRows) {
  KMO_FavoritePanel panel;
  panel.resize(300, 400);
  panel.show();
  // One spy counts resets begun, the other resets ended. Four changes need at least four resets;
  // one change may use more than one, so only the lower bound and the balance are fixed.
  QSignalSpy about(panel.model, &QAbstractItemModel::modelAboutToBeReset);
  QSignalSpy reset(panel.model, &QAbstractItemModel::modelReset);
  panel.setFolderlist({"/x/a", "/x/b", "/x/c"});
  panel.addFolderToList("/x/d");
  panel.clearFolderList();
  panel.setFolderlist({"/x/e", "/x/f"});
  EXPECT_EQ(reset.count(), about.count());
  EXPECT_GE(reset.count(), 4);
  ASSERT_EQ(panel.model->rowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    const QModelIndex index = panel.model->index(row, 0);
    EXPECT_FALSE(panel.view->visualRect(index).isEmpty()) << row;
    // Going from index to rectangle and back to index shows that the row is laid out where a click
    // would find it, not merely present in the model.
    EXPECT_EQ(panel.view->indexAt(panel.view->visualRect(index).center()), index) << row;
  }
}

TEST(FavoritePanel, AddingMovesAnExactPathToTheTopAndRemovingTakesOnlyExactPaths) {
  KMO_FavoritePanel panel;
  panel.setFolderlist({"/x/A", "/x/b"});
  // The cases build on each other: the first starts from A, b and leaves b, A; the second puts a
  // on top of that, because /x/a and /x/A count as different paths.
  const struct {
    const char* added;
    QStringList list;
  } adds[] = {
      {"/x/b", {"/x/b", "/x/A"}},          // already there: moved to the top
      {"/x/a", {"/x/a", "/x/b", "/x/A"}},  // another letter case: kept twice
  };
  for (const auto& a : adds) {
    SCOPED_TRACE(a.added);
    panel.addFolderToList(a.added);
    EXPECT_EQ(panel.folderList(), a.list);
  }
  // The signal is sent by hand in place of the view's menu, so this covers the panel's side of the
  // removal. /x/a has to stay although it differs only in letter case.
  emit panel.view->removeFromFavorites("/x/A");
  EXPECT_EQ(panel.folderList(), (QStringList{"/x/a", "/x/b"}));
  EXPECT_EQ(KMO_FavoriteFoldersView::removeEntryText(""), "Remove  from favorite folders");

  // The current row stays on its folder and is reported again.
  panel.currentFolderChanged("/x/b");
  // Created after the current folder was set, so the one signal expected below comes from adding
  // /x/c. That puts c on top of a, b and moves /x/b from row 1 to row 2.
  QSignalSpy changed(panel.view, &KMO_FavoriteFoldersView::favoriteChanged);
  panel.addFolderToList("/x/c");
  EXPECT_EQ(panel.view->currentIndex().row(), 2);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.first().first().toString(), "/x/b");
  panel.clearFolderList();
  // Clearing has just emptied the list, so a single added folder must be enough to enable the
  // clear entry again.
  panel.addFolderToList("/x/d");
  EXPECT_TRUE(panel.clearAction->isEnabled());
}

TEST(FavoritePanel, ClickingTheCurrentFavouriteSaysOnlyThatItWasClickedAgain) {
  QTemporaryDir a, b;
  KMO_FavoritePanel panel;
  panel.resize(300, 200);
  panel.setFolderlist({a.path(), b.path()});
  panel.show();
  panel.currentFolderChanged(a.path());
  // Both spies start after a.path() became current, so their counts belong to the two clicks
  // alone.
  QSignalSpy changed(panel.view, &KMO_FavoriteFoldersView::favoriteChanged);
  QSignalSpy same(panel.view, &KMO_FavoriteFoldersView::sameClicked);
  const auto centre = [&](int row) { return panel.view->visualRect(panel.model->index(row)).center(); };

  QTest::mouseClick(panel.view->viewport(), Qt::LeftButton, {}, centre(0));
  EXPECT_EQ(changed.count(), 0);
  ASSERT_EQ(same.count(), 1);
  EXPECT_EQ(same.first().first().toString(), a.path());

  QTest::mouseClick(panel.view->viewport(), Qt::LeftButton, {}, centre(1));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.first().first().toString(), b.path());
  // The click on another row sends both signals: favoriteChanged for the new current row and
  // sameClicked for the click, which takes this count from one to two.
  EXPECT_EQ(same.count(), 2);
}

// The right button leaves the current row where it is and opens the menu,
// in the menu style, whose one entry removes the favourite under the
// pointer; activating a row reports its folder; rows are never edited.
TEST(FavoritePanel, TheRightButtonsMenuRemovesTheFavouriteUnderThePointer) {
  QTemporaryDir a, b;
  KMO_FavoritePanel panel;
  panel.resize(300, 200);
  panel.setFolderlist({a.path(), b.path()});
  panel.show();
  panel.currentFolderChanged(a.path());
  panel.view->menuStyle = QStringLiteral("QMenu { color: #0a0b0c; }");
  const QPoint second = panel.view->visualRect(panel.model->index(1)).center();
  // QTest sends bare mouse events and no context menu event with them, so these two lines test
  // only the current row; the menu event is built and sent further down.
  QTest::mousePress(panel.view->viewport(), Qt::RightButton, {}, second);
  QTest::mouseRelease(panel.view->viewport(), Qt::RightButton, {}, second);
  EXPECT_EQ(panel.view->currentIndex().row(), 0);

  QStringList texts;
  QString sheet;
  // The menu keeps control inside sendEvent until it closes, so the code that reads and operates
  // it must be queued beforehand. It runs from the event loop while the menu is open.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // A failing ASSERT here leaves only the lambda, not the test.
    ASSERT_NE(menu, nullptr);
    sheet = menu->styleSheet();
    for (QAction* action : menu->actions()) texts << action->text();
    ASSERT_FALSE(menu->actions().isEmpty());
    // Return triggers the active entry and closes the menu, which lets sendEvent below return.
    menu->setActiveAction(menu->actions().first());
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QSignalSpy remove(panel.view, &KMO_FavoriteFoldersView::removeFromFavorites);
  // The position lies on row 1 while row 0 is current, so the removed folder tells whether the
  // pointer or the current row decides.
  QContextMenuEvent event(QContextMenuEvent::Mouse, second, panel.view->viewport()->mapToGlobal(second));
  QCoreApplication::sendEvent(panel.view->viewport(), &event);
  EXPECT_EQ(sheet, panel.view->menuStyle);
  EXPECT_EQ(texts, QStringList({KMO_FavoriteFoldersView::removeEntryText(b.path())}));
  EXPECT_EQ(panel.folderList(), QStringList({a.path()}));
  ASSERT_EQ(remove.count(), 1);
  EXPECT_EQ(remove.first().first().toString(), b.path());

  QSignalSpy activated(panel.view, &KMO_FavoriteFoldersView::favoriteActivated);
  // Sent by hand because the gesture that activates a row, one click or two, depends on the
  // platform's style.
  emit panel.view->activated(panel.model->index(0));
  ASSERT_EQ(activated.count(), 1);
  EXPECT_EQ(activated.first().first().toString(), a.path());
  emit panel.view->activated(QModelIndex());
  EXPECT_EQ(activated.count(), 1);
  EXPECT_FALSE(panel.view->edit(panel.model->index(0), QAbstractItemView::AllEditTriggers, nullptr));
  EXPECT_EQ(panel.view->selectionMode(), QAbstractItemView::SingleSelection);
}

// A list without its model opens no menu: the event goes on to its parent.
TEST(FavoritePanel, AListWithoutItsModelLeavesTheMenuEventToItsParent) {
  KMO_FavoriteFoldersView view;
  view.resize(200, 100);
  view.show();
  bool menuShown = false;
  // If a menu did open, this would record and close it, so the test would fail instead of waiting
  // in the menu.
  QTimer::singleShot(0, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      menuShown = true;
      menu->close();
    }
  });
  const QPoint at(20, 20);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
  QCoreApplication::sendEvent(view.viewport(), &event);
  // Lets the queued timer run while the variables it refers to still exist.
  QCoreApplication::processEvents();
  // A QEvent starts out accepted, so finding it not accepted shows that the view passed it on.
  EXPECT_FALSE(event.isAccepted());
  EXPECT_FALSE(menuShown);
}

TEST(FavoritePanel, OnlyExistingWritableFoldersTakeDropsAndOutsideDragsAreRefused) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir("ro");
  QFile::setPermissions(dir.filePath("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // A user such as root may write in spite of the permission bits; the drop check for this folder
  // is then skipped, while its enabled flag is still checked.
  const bool permissionsHold = !QFileInfo(dir.filePath("ro")).isWritable();
  KMO_FavoritePanel panel;
  panel.setFolderlist({dir.path(), dir.filePath("gone"), dir.filePath("ro")});
  const auto flags = [&](int row) { return panel.model->flags(panel.model->index(row)); };
  EXPECT_TRUE(flags(0) & Qt::ItemIsDropEnabled);
  EXPECT_FALSE(flags(1) & Qt::ItemIsDropEnabled);  // shown and clickable, but takes nothing
  EXPECT_TRUE(flags(1) & Qt::ItemIsEnabled);
  if (permissionsHold) {
    EXPECT_FALSE(flags(2) & Qt::ItemIsDropEnabled);
  }
  EXPECT_TRUE(flags(2) & Qt::ItemIsEnabled);

  panel.resize(300, 200);
  panel.show();
  QSignalSpy dropped(panel.view, &KMO_FavoriteFoldersView::filesDropped);
  // Carries file URLs but no kmo/filelist data, which is what sets a drag from outside apart from
  // one of the program's own list.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/elsewhere/x.raw")});
  const QPoint at = panel.view->visualRect(panel.model->index(0)).center();
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  EXPECT_FALSE(panel.view->allowDrop(&drop, panel.model->index(0)));
  // The same drop also goes through the view's normal event handling, so the refusal is checked
  // there and not only in allowDrop.
  QCoreApplication::sendEvent(panel.view->viewport(), &drop);
  EXPECT_EQ(dropped.count(), 0);
  QFile::setPermissions(dir.filePath("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Files of the program's own list held near the bottom edge of a long
// favourites list scroll it on down to its last row, as over any list.
TEST(FavoritePanel, FilesHeldNearTheBottomEdgeScrollTheListToItsEnd) {
  QTemporaryDir dir;
  QStringList folders;
  // Forty rows in a panel 160 pixels high give the scroll bar a range; the two assertions below
  // make sure there is something to scroll.
  for (int i = 0; i < 40; ++i) folders << dir.filePath(QStringLiteral("f%1").arg(i));
  KMO_FavoritePanel panel;
  panel.setFolderlist(folders);
  panel.resize(300, 160);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QScrollBar* bar = panel.view->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 2);
  ASSERT_EQ(bar->value(), 0);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/elsewhere/x.raw")});
  data.setData(QStringLiteral("kmo/filelist"), QByteArray("/elsewhere/x.raw"));
  QWidget* port = panel.view->viewport();
  const QPoint edge(port->width() / 2, port->height() - 3);
  // Qt's auto-scrolling reads the real cursor position on each step, not the position in the drag
  // event, so the cursor itself has to stand near the edge.
  QCursor::setPos(port->mapToGlobal(edge));
  QDragEnterEvent enter(QPoint(port->width() / 2, port->height() / 2), Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(port, &enter);
  QDragMoveEvent move(edge, Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(port, &move);
  // No QDrag is running, so the event has no source and is refused; the scrolling must go on all
  // the same.
  EXPECT_FALSE(move.isAccepted()) << "a drag of no running source is not taken";
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == bar->maximum(); }, 20000)) << bar->value();
  // Ends the drag for the view, which also stops its auto-scroll timer.
  QDragLeaveEvent leave;
  QCoreApplication::sendEvent(port, &leave);
}

TEST(FavoritePanel, ChangingTheIconProviderDropsTheCachedIcons) {
  KMO_FavoritePanel panel;
  panel.setHomeFolder(QDir::homePath());
  panel.setFolderlist({"/tmp", "/usr"});
  KMO_FavoriteFolderModel* model = panel.model;
  // Icons enter the cache when a row's decoration is asked for: two rows asked, two icons cached.
  for (int row = 0; row < 2; ++row) model->data(model->index(row), Qt::DecorationRole);
  EXPECT_EQ(model->cachedIconCount(), 2);
  QFileIconProvider* own = model->currentIconProvider();
  model->setIconProvider(nullptr);  // the same, the program's own provider
  EXPECT_EQ(model->cachedIconCount(), 2);
  KMO_FileIcons icons("");
  model->setIconProvider(&icons);
  EXPECT_EQ(model->cachedIconCount(), 0);
  EXPECT_EQ(model->currentIconProvider(), &icons);
  // The model holds the address of icons, which is destroyed before the panel, so the model has to
  // return to its own provider first.
  model->setIconProvider(nullptr);
  EXPECT_EQ(model->currentIconProvider(), own);
}

TEST(FileIcons, TheIconOfAPathFollowsWhatItIs) {
  const auto question = QFileIconProvider::IconType(999);
  const struct {
    const char* path;
    QFileIconProvider::IconType type;
  } cases[] = {
      {"/", QFileIconProvider::Computer},
      {"/tmp", QFileIconProvider::Folder},
      {"/proc/self/status", QFileIconProvider::File},
      {"/no/such/path", question},
  };
  for (const char* suffix : {"", "-white"}) {
    KMO_FileIcons icons(suffix);
    // Copies of one QIcon share a cache key, while icons loaded separately do not. Equal keys
    // therefore mean that the provider hands out the same stored icon for the path and for the
    // type.
    const auto key = [](const QIcon& i) { return i.cacheKey(); };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.path) + suffix);
      EXPECT_EQ(key(icons.icon(QFileInfo(c.path))), key(icons.icon(c.type)));
    }
    // Without these two checks a provider that gave one icon for everything would pass the loop
    // above.
    EXPECT_NE(key(icons.icon(QFileIconProvider::Drive)), key(icons.icon(QFileIconProvider::Folder)));
    EXPECT_NE(key(icons.icon(question)), key(icons.icon(QFileIconProvider::Folder)));
    // A type without an icon of its own shows the question mark.
    EXPECT_EQ(key(icons.icon(QFileIconProvider::IconType(42))), key(icons.icon(question)));
  }
  for (const char* stem : {"computer", "desktop", "trash", "network", "hdd", "folder", "file", "question"})
    for (const char* suffix : {"", "-white"}) {
      const QString resource = QStringLiteral(":/svg/%1%2.svg").arg(stem, suffix);
      // The pixmap is null when the resource is not built in or cannot be read as an image.
      EXPECT_FALSE(QIcon(resource).pixmap(16, 16).isNull()) << resource.toStdString();
    }
}

TEST(FileDialogs, TheStandInsGetTheCallersArgumentsAndTheirAnswerComesBackUnchanged) {
  QStringList calls;
  // The assigned function stays in the shared object and is what chooseFolder calls. It refers to
  // the local list calls, so it must not outlive this test.
  kmoFileDialogs().folder = [&](QWidget*, const QString& caption, const QString& start, QFileDialog::Options o) {
    calls << QStringLiteral("folder %1 %2 %3").arg(caption, start).arg(int(o));
    return QStringLiteral("/chosen");
  };
  const auto file = [&](const char* kind) {
    // kind is copied because it is a parameter of the outer lambda, which has returned by the time
    // the dialog is called; calls is shared by reference.
    return [&calls, kind](QWidget*, const QString& caption, const QString& start, const QString& filter,
                          QFileDialog::Options o) {
      calls << QStringLiteral("%1 %2 %3 %4 %5").arg(kind, caption, start, filter).arg(int(o));
      return QString();  // cancelled
    };
  };
  kmoFileDialogs().openFile = file("open");
  kmoFileDialogs().saveFile = file("save");
  EXPECT_EQ(chooseFolder(nullptr, "Pick", "/start", QFileDialog::ShowDirsOnly), "/chosen");
  EXPECT_EQ(chooseOpenFile(nullptr, "Load", "/s", "Text (*.txt)", QFileDialog::ReadOnly), QString());
  EXPECT_EQ(chooseSaveFile(nullptr, "Save", "/s/a.txt", "*.txt", {}), QString());
  kmoFileDialogs() = kmo_file_dialogs_t();
  EXPECT_EQ(calls, (QStringList{"folder Pick /start 1", "open Load /s Text (*.txt) 32", "save Save /s/a.txt *.txt 0"}));
}

}  // namespace
