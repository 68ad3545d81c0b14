/*
 * Drives the folder tree view through menus, mouse, keys and drags, and checks the signals it
 * emits, its current and expanded rows, and the folders on disk. Most tests share a fixture that
 * builds real temporary folders, a fake volume system and a started tree in a shown window. A test
 * makes its folders, usually marks one as current through `setUnsetCurrentFolder`, attaches signal
 * spies, and only then acts. Menus are answered from a zero timer armed before the event that
 * opens them. The last test puts the view on a plain item model, where folder commands and drags
 * must do nothing.
 */
#include "folders/kmo_dirview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimeLine>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "folders/folders_data.h"
#include "folders/kmo_favorite_folder_model.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders_item_delegate.h"
#include "tests/support/folders/fake_volumes.h"
#include "tests/support/folders/folder_fixture.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/wait_events.h"

namespace {

// A started folder tree with editing and drops on, shown in its view on a
// fake machine whose card is mounted on the fixture's folder "card".
class FolderViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.addDisk("sdb", true, {"sdb1"});
    // The fake mount names a real folder of the fixture, so `card` has both a row in the tree and
    // a mount point path.
    fake.addMount(FakeVolumes::mount(fx.mkdir("card"), "vfat", "/dev/sdb1"));
    folders = std::make_unique<folders_data_t>(false, 2, true, false, &window);
    tree()->setMultipleParams(false, false, true, true, true, false, true);
    tree()->driveMonitor().timeLine()->stop();
    tree()->start();
    window.resize(600, 800);
    // A child given to a window that is already visible stays hidden until it is shown itself, so
    // the view goes in before `window.show()`.
    view()->setParent(&window);
    view()->setGeometry(0, 0, 600, 800);
    window.show();
  }
  KMO_FileSystemTree* tree() { return folders->tree; }
  KMO_DirView* view() { return folders->view; }
  // An empty `rel` means the fixture's root. The index is looked up again at every call because a
  // `QModelIndex` must not be kept across changes of the model.
  QModelIndex row(const QString& rel) { return tree()->fileIndex(rel.isEmpty() ? fx.root() : fx.path(rel)); }
  QPoint centre(const QModelIndex& index) {
    // A row outside the viewport has no usable rectangle, so it is scrolled in first. This can
    // move the other rows and open the row's closed ancestors, so a point taken earlier may no
    // longer lie on its row.
    view()->scrollTo(index);
    return view()->visualRect(index).center();
  }
  // The menu's texts, with "(off)" after a disabled entry.
  QStringList menuTexts(const QModelIndex& index, bool overRow = true) {
    // Separators are left out here; the test that opens the real menu checks where they stand.
    QStringList texts;
    for (const kmo_folder_menu_entry_t& e : view()->folderMenu(index, overRow))
      if (e.command != KMO_FolderCommand::Separator) texts << e.text + (e.enabled ? "" : " (off)");
    return texts;
  }

  // Members are destroyed in reverse order, so `folders` goes first, while the window, the volume
  // system and the temporary folders it was built on still exist.
  FolderFixture fx;
  FakeVolumes fake;
  ScopedVolumeSystem system{std::make_shared<QuietLinuxVolumes>(fake.places())};
  QWidget window;
  std::unique_ptr<folders_data_t> folders;
};

TEST_F(FolderViewTest, TheMenuOffersUnmountAndSaysWhyAFolderCannotBeDeleted) {
  fx.mkdir("cur");
  fx.mkdir("full");
  fx.file("full/f.txt");
  fx.mkdir("hidden");
  // A folder holding nothing but a dot file still counts as empty for the Delete entry, unlike
  // `full` with its `f.txt`.
  fx.file("hidden/.keep");
  folders->setUnsetCurrentFolder(fx.path("cur"), true, false);

  // Each row gives one reason for refusal. `card` is itself empty, so its text can come only from
  // being a mount point, and the empty `rel` is the fixture's root, which lies above the current
  // folder `cur`.
  const struct {
    const char* rel;
    QString deleteEntry;
  } cases[] = {
      {"cur", "Delete folder: could not delete current folder (off)"},
      {"", "Delete folder: could not delete upper level folder (off)"},
      {"card", "Delete folder: could not delete mount point folder (off)"},
      {"full", "Delete folder: could not delete non empty folder (off)"},
      {"hidden", "Delete folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rel);
    const QStringList texts = menuTexts(row(c.rel));
    EXPECT_TRUE(texts.contains(c.deleteEntry)) << texts.join(" | ").toStdString();
    // The `QString` makes this a comparison of text; two `const char*` would compare addresses.
    // Unmount must be offered on `card` and be absent on the other four rows.
    EXPECT_EQ(texts.contains("Unmount " + fx.path("card")), QString(c.rel) == "card");
  }
  EXPECT_TRUE(menuTexts(row("card")).contains("Rename folder: could not rename mount point folder (off)"));
  // The full list in order: nothing is marked "(off)" and no Unmount entry appears for a folder
  // that is not a mount point.
  EXPECT_EQ(menuTexts(row("hidden")),
            (QStringList{"Add " + fx.path("hidden") + " to favorite folders", "Start folder tree at " + fx.path("hidden"),
                         "Open in subfolder mode", "Create subfolder", "Rename folder", "Delete folder",
                         "Reveal folder in file manager", "Refresh subfolders list"}));

  // Over empty space the current row stands in, without the editing entries;
  // browsing more than one folder hides unmounting and editing too.
  EXPECT_FALSE(menuTexts(row("cur"), false).contains("Create subfolder"));
  view()->nonFolderBrowsing = true;
  const QStringList subfolderMode = menuTexts(row("card"));
  EXPECT_FALSE(subfolderMode.contains("Unmount " + fx.path("card")));
  EXPECT_FALSE(subfolderMode.contains("Create subfolder"));

  // Entries only emit.
  QSignalSpy remove(view(), &KMO_DirView::wantRemoveFolder);
  QSignalSpy unmount(view(), &KMO_DirView::unmountMe);
  // `nonFolderBrowsing` is still true here, yet Unmount emits although the menu no longer lists
  // it: hiding entries is the work of `folderMenu`, and `runFolderCommand` does not repeat that
  // check.
  view()->runFolderCommand(KMO_FolderCommand::Delete, row("hidden"));
  view()->runFolderCommand(KMO_FolderCommand::Unmount, row("card"));
  EXPECT_EQ(remove.count(), 1);
  ASSERT_EQ(unmount.count(), 1);
  EXPECT_EQ(unmount.first().first().toString(), fx.path("card"));
  EXPECT_TRUE(QFileInfo::exists(fx.path("hidden/.keep")));
}

// Each entry of the menu reaches its own signal with the row's folder, or
// does its own work: a new subfolder under the row, edited at once.
TEST_F(FolderViewTest, EachMenuCommandReachesItsOwnSignalWithTheFolder) {
  fx.mkdir("a");
  using C = KMO_FolderCommand;
  QSignalSpy favourite(view(), &KMO_DirView::addToFavorites);
  QSignalSpy root(view(), &KMO_DirView::setRootRequested);
  QSignalSpy subfolders(view(), &KMO_DirView::wantOpenFolderWithSubfolders);
  QSignalSpy remove(view(), &KMO_DirView::wantRemoveFolder);
  QSignalSpy reveal(view(), &KMO_DirView::wantRevealFolder);
  QSignalSpy refresh(view(), &KMO_DirView::wantRefreshFolder);
  QSignalSpy unmount(view(), &KMO_DirView::unmountMe);
  // Two kinds of argument are in use: some signals carry the folder's path as text, others its
  // model index, and `path` selects which one is compared.
  const struct {
    C command;
    QSignalSpy* spy;
    bool path;  // the signal carries the path, not the row
  } cases[] = {{C::AddToFavorites, &favourite, true}, {C::SetRoot, &root, true},
               {C::OpenWithSubfolders, &subfolders, true}, {C::Delete, &remove, false},
               {C::Reveal, &reveal, false},      {C::Refresh, &refresh, false}};
  // `unmount` has no row in the table; it is listed so that a command wrongly reaching it is
  // noticed.
  QList<QSignalSpy*> spies = {&favourite, &root, &subfolders, &remove, &reveal, &refresh, &unmount};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.command));
    // All spies are emptied before each command, so the counts below belong to this command alone:
    // 1 for its own signal and 0 for the other six.
    for (QSignalSpy* spy : spies) spy->clear();
    view()->runFolderCommand(c.command, row("a"));
    for (QSignalSpy* spy : spies) EXPECT_EQ(spy->count(), spy == c.spy ? 1 : 0);
    // `first()` needs a non-empty list, so the test stops here if the signal did not come.
    ASSERT_EQ(c.spy->count(), 1);
    if (c.path)
      EXPECT_EQ(c.spy->first().first().toString(), fx.path("a"));
    else
      EXPECT_EQ(c.spy->first().first().value<QModelIndex>(), row("a"));
  }
  for (QSignalSpy* spy : spies) spy->clear();
  view()->runFolderCommand(C::Separator, row("a"));
  for (QSignalSpy* spy : spies) EXPECT_EQ(spy->count(), 0);

  // The new folder must exist on disk, its parent must be open, and the new row must be current
  // with an editor on it. `a` was empty, so the name carries no number.
  view()->runFolderCommand(C::CreateSubfolder, row("a"));
  EXPECT_TRUE(QFileInfo(fx.path("a/00 [New folder]")).isDir());
  EXPECT_TRUE(view()->isExpanded(row("a")));
  EXPECT_EQ(view()->currentIndex(), row("a/00 [New folder]"));
  EXPECT_NE(view()->indexWidget(view()->currentIndex()), nullptr);
}

// The right button opens the menu as listed, separators included, in the
// menu style; the chosen entry runs for the row under the pointer.
TEST_F(FolderViewTest, TheContextMenuShowsTheEntriesAndRunsTheChosenOne) {
  fx.mkdir("a");
  view()->menuStyle = QStringLiteral("QMenu { color: #0a0b0c; }");
  QStringList shown;
  QString sheet;
  QSignalSpy refresh(view(), &KMO_DirView::wantRefreshFolder);
  // Armed before the event is sent because the menu runs its own event loop inside `sendEvent`.
  // The lambda runs in that loop, so `shown` and `sheet` are filled when `sendEvent` returns;
  // armed afterwards, nothing would close the menu.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    sheet = menu->styleSheet();
    QAction* last = nullptr;
    for (QAction* action : menu->actions()) {
      shown << (action->isSeparator() ? QStringLiteral("--") : action->text() + (action->isEnabled() ? "" : " (off)"));
      last = action;
    }
    ASSERT_NE(last, nullptr);
    // Return triggers the active action. The last one is "Refresh subfolders list", which is why
    // the refresh signal is the one awaited below.
    menu->setActiveAction(last);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  const QPoint at = centre(row("a"));
  // The event needs both positions: the viewport point, which finds the row, and the matching
  // global one, as a real right click would carry.
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, view()->viewport()->mapToGlobal(at));
  QCoreApplication::sendEvent(view()->viewport(), &event);
  EXPECT_EQ(sheet, view()->menuStyle);
  EXPECT_EQ(shown, (QStringList{"Add " + fx.path("a") + " to favorite folders", "Start folder tree at " + fx.path("a"),
                                "Open in subfolder mode", "--", "Create subfolder", "Rename folder", "Delete folder",
                                "--", "Reveal folder in file manager", "--", "Refresh subfolders list"}));
  ASSERT_EQ(refresh.count(), 1);
  EXPECT_EQ(refresh.first().first().value<QModelIndex>(), row("a"));
}

// The entries the menu cannot run are shown disabled in the opened menu,
// and choosing one runs nothing.
TEST_F(FolderViewTest, TheOpenedMenuShowsTheEntriesItCannotRunDisabled) {
  fx.mkdir("cur");
  folders->setUnsetCurrentFolder(fx.path("cur"), true, false);
  QStringList disabled;
  QSignalSpy remove(view(), &KMO_DirView::wantRemoveFolder);
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* refused = nullptr;
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && !action->isEnabled()) {
        disabled << action->text();
        refused = action;
      }
    // Triggering a disabled action does nothing and does not close the menu, so `close()` has to
    // follow or `sendEvent` would not return.
    if (refused) refused->trigger();
    menu->close();
  });
  const QPoint at = centre(row("cur"));
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, view()->viewport()->mapToGlobal(at));
  QCoreApplication::sendEvent(view()->viewport(), &event);
  // Being current blocks deletion only: Rename stays enabled, so the list has exactly one text.
  EXPECT_EQ(disabled, QStringList{"Delete folder: could not delete current folder"});
  EXPECT_EQ(remove.count(), 0);
  EXPECT_TRUE(QFileInfo(fx.path("cur")).isDir());
}

// A choice needs a press and a release on the same row. The press alone already moves the current
// row, which is why the current index and the signals are checked apart.
TEST_F(FolderViewTest, AFolderIsChosenOnlyWhenReleasedOverTheRowItWasPressedOn) {
  fx.mkdir("a");
  fx.mkdir("b");
  folders->setUnsetCurrentFolder(fx.path("a"), true, false);
  QSignalSpy clicked(view(), &KMO_DirView::itemCLK);
  QSignalSpy changed(view(), &KMO_DirView::currentItemChanged);
  QSignalSpy opened(folders.get(), &folders_data_t::currentFolderChanged);

  QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, centre(row("b")));
  QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, centre(row("a")));
  // Counts cannot be negative, so a sum of 0 means that each of the three signals stayed silent.
  EXPECT_EQ(clicked.count() + changed.count() + opened.count(), 0);
  EXPECT_EQ(view()->currentIndex(), row("b"));  // where the press put it

  QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, centre(row("a")));
  QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, centre(row("a")));
  EXPECT_EQ(clicked.count(), 1);
  // The last argument waits 1000 ms before releasing. No press came since the previous release, so
  // the view must have forgotten the row it was pressed on.
  QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, centre(row("a")), 1000);
  EXPECT_EQ(clicked.count(), 1) << "a release without its press chooses nothing";
  // Of the three gestures only the complete click on `a` reached the panel, even though `a` was
  // the folder marked at the start.
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened.first().first().toString(), fx.path("a"));

  // "*" toggles the current row; letters do not move it.
  view()->setFocus();
  // A plain `QTreeView` opens everything below the row on "*" and leaves it open; here a second
  // "*" closes it again.
  QTest::keyClick(view(), Qt::Key_Asterisk);
  EXPECT_TRUE(view()->isExpanded(row("a")));
  QTest::keyClick(view(), Qt::Key_Asterisk);
  EXPECT_FALSE(view()->isExpanded(row("a")));
  // `b` names an existing row, so the keyboard search of Qt's item views would have jumped to it.
  QTest::keyClicks(view(), "b");
  EXPECT_EQ(view()->currentIndex(), row("a"));
}

// A double click on a row's text opens the folder; beside the text (its
// branch) a press or a double click only opens or closes the branch; the
// right button neither marks nor chooses a row.
TEST_F(FolderViewTest, DoubleClicksOpenTheFolderAndPressesBesideTheTextOnlyToggleIt) {
  fx.mkdir("a");
  fx.mkdir("a/inner");
  fx.mkdir("b");
  folders->setUnsetCurrentFolder(fx.path("b"), true, false);
  // A row without children has no branch to open, so the toggling below depends on this.
  ASSERT_TRUE(tree()->hasChildren(row("a")));
  QSignalSpy clicked(view(), &KMO_DirView::itemCLK);
  QSignalSpy activated(view(), &KMO_DirView::itemDCL);
  QWidget* port = view()->viewport();
  // Sends the four events of a real double click: press, release, double click, release. The
  // checks that follow count one `itemCLK` from the first pair and one `itemDCL`, so the closing
  // release must not count as another click.
  const auto doubleClick = [&](const QPoint& at) {
    QTest::mousePress(port, Qt::LeftButton, {}, at);
    QTest::mouseRelease(port, Qt::LeftButton, {}, at);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, port->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(port, &event);
    QTest::mouseRelease(port, Qt::LeftButton, {}, at);
  };
  // Gives a point half an indentation left of the row's rectangle: with a left edge of 40 and an
  // indentation of 20, x is 30, in the branch area. It does not scroll, so the row must already be
  // in view.
  const auto beside = [&](const QModelIndex& index) {
    const QRect text = view()->visualRect(index);
    return QPoint(text.left() - view()->indentation() / 2, text.center().y());
  };

  doubleClick(centre(row("a")));
  EXPECT_EQ(clicked.count(), 1);
  ASSERT_EQ(activated.count(), 1);
  EXPECT_EQ(activated.first().first().value<QModelIndex>(), row("a"));
  clicked.clear();
  activated.clear();

  view()->collapse(row("a"));
  // Called only for its scrolling, so that `beside` works on a visible row; the point itself is
  // dropped.
  centre(row("a"));
  // The branch opens on the press already, and the release that follows neither toggles it again
  // nor counts as a click.
  QTest::mousePress(port, Qt::LeftButton, {}, beside(row("a")));
  EXPECT_TRUE(view()->isExpanded(row("a")));
  QTest::mouseRelease(port, Qt::LeftButton, {}, beside(row("a")));
  EXPECT_EQ(clicked.count(), 0);
  QMouseEvent twice(QEvent::MouseButtonDblClick, beside(row("a")), port->mapToGlobal(beside(row("a"))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // The double click toggles once more, so the branch opened by the press closes. Neither signal
  // may come from this place.
  QCoreApplication::sendEvent(port, &twice);
  EXPECT_FALSE(view()->isExpanded(row("a")));
  QTest::mouseRelease(port, Qt::LeftButton, {}, beside(row("a")));
  EXPECT_EQ(clicked.count() + activated.count(), 0);

  // The current row is put on `b` first so that a right press moving it to `a` would show.
  view()->setCurrentIndex(row("b"));
  QTest::mousePress(port, Qt::RightButton, {}, centre(row("a")));
  QTest::mouseRelease(port, Qt::RightButton, {}, centre(row("a")));
  EXPECT_EQ(view()->currentIndex(), row("b"));
  EXPECT_EQ(clicked.count() + activated.count(), 0);
}

TEST_F(FolderViewTest, NewFoldersTakeTheFirstFreeNumberedName) {
  // The plain name and number 1 are taken, so 2 is the first free one. Once `mkSubfolder` has made
  // that, the next answer is 3.
  fx.mkdir("p/00 [New folder]");
  fx.mkdir("p/00 [New folder 1]");
  view()->mkSubfolder(row("p"));
  EXPECT_TRUE(QFileInfo(fx.path("p/00 [New folder 2]")).isDir());
  EXPECT_EQ(KMO_DirView::newFolderName(fx.path("p")), "00 [New folder 3]");
  // `empty` is never created, which shows that `newFolderName` also answers for a folder that is
  // not on disk; it only proposes a name and makes nothing.
  EXPECT_EQ(KMO_DirView::newFolderName(fx.path("empty")), "00 [New folder]");
}

TEST_F(FolderViewTest, DragsFromOutsideTheProgramAreRefusedAndMoveNothing) {
  fx.mkdir("src");
  fx.file("src/x.raw");
  fx.mkdir("dst");
  folders->setUnsetCurrentFolder(fx.path("dst"), true, false);
  QSignalSpy dropped(view(), &KMO_DirView::filesDropped);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(fx.path("src/x.raw"))});
  // An event built by hand belongs to no running drag, so its `source()` is null, just as for a
  // drag from another program. Copy and move are both offered, so the refusal does not come from a
  // lack of possible actions.
  QDropEvent drop(centre(row("dst")), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  EXPECT_FALSE(view()->allowDrop(&drop, row("dst")));
  QCoreApplication::sendEvent(view()->viewport(), &drop);
  EXPECT_EQ(dropped.count(), 0);
  // Both ends are checked: the file neither left `src` nor appeared in `dst`.
  EXPECT_TRUE(QFileInfo::exists(fx.path("src/x.raw")));
  EXPECT_FALSE(QFileInfo::exists(fx.path("dst/x.raw")));

  // Only folders the tree marks for drops take them.
  EXPECT_TRUE(tree()->flags(row("dst")) & Qt::ItemIsDropEnabled);
  tree()->setDropEnabled(false);
  EXPECT_FALSE(tree()->flags(row("dst")) & Qt::ItemIsDropEnabled);
}

// A drag entering the tree: with drops off it is refused at once, with
// neither the drag style nor a folder opened; with drops on it takes the
// drag style, and opens the folder under it only while autoexpand is on.
TEST_F(FolderViewTest, ADragEnteringOpensTheFolderUnderItOnlyWithDropsAndAutoexpandOn) {
  fx.mkdir("a/inner");
  fx.file("x.dng");
  folders->setUnsetCurrentFolder(fx.path("a"), true, false);
  view()->basicStyle = QStringLiteral("QTreeView { color: #010101; }");
  view()->dragStyle = QStringLiteral("QTreeView { color: #020202; }");
  // The middle case separates the two settings: with drops on and autoexpand off the drag style
  // appears but the folder stays closed. The first case shows that autoexpand has no effect while
  // drops are off.
  const struct {
    bool drops, expand;
    bool styled, expanded;
  } cases[] = {{false, true, false, false}, {true, false, true, false}, {true, true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "drops " << c.drops << " expand " << c.expand);
    tree()->setDropEnabled(c.drops);
    view()->setExpandEnabled(c.expand);
    // Each round starts from a closed row and the plain style; otherwise the result of the round
    // before could pass for this one's.
    view()->collapse(row("a"));
    view()->setStyleSheet(view()->basicStyle);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(fx.path("x.dng"))});
    QDragEnterEvent enter(centre(row("a")), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    // The action is set to copy beforehand so that `IgnoreAction` afterwards must have been set by
    // the view.
    enter.setDropAction(Qt::CopyAction);
    QCoreApplication::sendEvent(view()->viewport(), &enter);
    EXPECT_EQ(view()->styleSheet(), c.styled ? view()->dragStyle : view()->basicStyle);
    EXPECT_EQ(view()->isExpanded(row("a")), c.expanded);
    EXPECT_EQ(enter.dropAction(), Qt::IgnoreAction) << "a drag from outside the program is never taken";
  }
}

// The views' own drag handlers, called straight: a synthetic move, leave or
// drop never reaches a view without a drag of the platform's.
template <class View>
struct DirViewDragCalls : View {
  using View::dragEnterEvent;
  using View::dragLeaveEvent;
  using View::dragMoveEvent;
  using View::dropEvent;
};

// A drop from outside the program, handed straight to either folder view,
// is refused: nothing is handed on, no action is proposed back and the view
// wears its plain style again.
TEST_F(FolderViewTest, AStraightDropFromOutsideIsRefusedByBothViews) {
  fx.mkdir("src");
  fx.file("src/x.raw");
  fx.mkdir("dst");
  folders->setUnsetCurrentFolder(fx.path("dst"), true, false);
  KMO_FavoritePanel favourites(&window);
  favourites.setFolderlist({fx.path("dst")});
  favourites.setGeometry(0, 600, 600, 200);
  // The tree gives up the lower 200 pixels of the window to the favourites panel, so both lists
  // can be seen at once.
  view()->setGeometry(0, 0, 600, 600);
  favourites.show();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(fx.path("src/x.raw"))});
  // One counter serves both views and is not reset, so a file list handed on in an earlier round
  // would still fail the later ones.
  int handedOn = 0;
  QObject::connect(view(), &KMO_DirView::filesDropped, &window, [&] { ++handedOn; });
  QObject::connect(favourites.view, &KMO_FavoriteFoldersView::filesDropped, &window, [&] { ++handedOn; });
  const QString plain = QStringLiteral("QAbstractItemView { color: #010101; }");
  const QString dragged = QStringLiteral("QAbstractItemView { color: #020202; }");
  view()->basicStyle = favourites.view->basicStyle = plain;
  view()->dragStyle = favourites.view->dragStyle = dragged;
  // Two drop settings times two views give four rounds. The setting belongs to the tree, but the
  // favourites must refuse under both as well.
  for (const bool drops : {true, false}) {
    SCOPED_TRACE(drops ? "drops on" : "drops off");
    tree()->setDropEnabled(drops);
    for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(view()),
                                    static_cast<QAbstractItemView*>(favourites.view)}) {
      SCOPED_TRACE(list->metaObject()->className());
      // The list starts in the drag style, as if a drag had been over it, so finding the plain one
      // afterwards proves that the drop handler put it back.
      list->setStyleSheet(dragged);
      const QPoint at = list == view() ? centre(row("dst")) : list->visualRect(favourites.model->index(0)).center();
      QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
      drop.setDropAction(Qt::CopyAction);
      if (list == view())
        static_cast<DirViewDragCalls<KMO_DirView>*>(view())->dropEvent(&drop);
      else
        static_cast<DirViewDragCalls<KMO_FavoriteFoldersView>*>(favourites.view)->dropEvent(&drop);
      EXPECT_EQ(handedOn, 0);
      EXPECT_EQ(drop.dropAction(), Qt::IgnoreAction);
      EXPECT_FALSE(drop.isAccepted());
      EXPECT_EQ(list->styleSheet(), plain);
    }
  }
  EXPECT_TRUE(QFileInfo::exists(fx.path("src/x.raw")));
  EXPECT_FALSE(QFileInfo::exists(fx.path("dst/x.raw")));
}

// Every drag event over the tree and over the favourites draws the list
// again (the drop marks and the drag style change under the pointer), with
// drops on or off, whether the drag is taken or not.
TEST_F(FolderViewTest, EveryDragEventOverTheTreeAndTheFavouritesDrawsTheListAgain) {
  fx.mkdir("a");
  fx.file("x.dng");
  folders->setUnsetCurrentFolder(fx.path("a"), true, false);
  KMO_FavoritePanel favourites(&window);
  favourites.setFolderlist({fx.path("a")});
  favourites.setGeometry(0, 600, 600, 200);
  view()->setGeometry(0, 0, 600, 600);
  favourites.show();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(fx.path("x.dng"))});
  int paints = 0;
  // Counts the paint events of the widget it is installed on. Returning false lets the event pass,
  // so the list is still painted as usual.
  struct Counter : QObject {
    int& n;
    explicit Counter(int& count) : n(count) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++n;
      return false;
    }
  } counter(paints);
  // `list` serves for the viewport and the class name, while `calls` is the same view seen through
  // the type that exposes its handlers. Its type differs between the two views, hence the `auto*`
  // parameter.
  const auto run = [&](QAbstractItemView* list, const QPoint& at, auto* calls) {
    const struct {
      const char* name;
      std::function<void()> send;
    } events[] = {
        {"enter", [&] {
           QDragEnterEvent e(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
           calls->dragEnterEvent(&e);
         }},
        {"move", [&] {
           QDragMoveEvent e(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
           calls->dragMoveEvent(&e);
         }},
        {"leave", [&] {
           QDragLeaveEvent e;
           calls->dragLeaveEvent(&e);
         }},
        {"drop", [&] {
           QDropEvent e(at, Qt::CopyAction, &data, Qt::LeftButton, {});
           calls->dropEvent(&e);
         }},
    };
    // Four events under two drop settings give eight checks for each view.
    for (const bool drops : {false, true}) {
      tree()->setDropEnabled(drops);
      for (const auto& ev : events) {
        SCOPED_TRACE(testing::Message() << list->metaObject()->className() << " " << ev.name
                                        << (drops ? ", drops on" : ", drops off"));
        // Paints still pending from the previous event are let out before the counter is installed
        // and zeroed, or they would be taken for this event's.
        QTest::qWait(20);
        // Item views paint their rows on the viewport, so the filter has to sit there and not on
        // the list itself.
        list->viewport()->installEventFilter(&counter);
        paints = 0;
        ev.send();
        // A requested update is painted later from the event loop, so the count is awaited, for up
        // to 5000 ms, and not read at once.
        EXPECT_TRUE(kmo::test::waitFor([&] { return paints > 0; }, 5000));
        list->viewport()->removeEventFilter(&counter);
      }
    }
  };
  // With both styles and the current sheet empty, switching between them alters nothing, so the
  // paint must be asked for by the drag handler itself.
  view()->basicStyle.clear();
  view()->dragStyle.clear();
  view()->setStyleSheet(QString());
  run(view(), centre(row("a")), static_cast<DirViewDragCalls<KMO_DirView>*>(view()));
  KMO_FavoriteFoldersView* list = favourites.view;
  list->basicStyle.clear();
  list->dragStyle.clear();
  list->setStyleSheet(QString());
  run(list, list->visualRect(favourites.model->index(0)).center(),
      static_cast<DirViewDragCalls<KMO_FavoriteFoldersView>*>(list));
}

TEST_F(FolderViewTest, MarkingOpensTheAncestorsLiftsAForeignLimitAndNeverAsksToOpen) {
  fx.mkdir("a/x/y");
  // `ab` begins with the text of `a` but lies beside it, so a limit test that compared bare path
  // prefixes would wrongly keep it inside.
  fx.mkdir("ab");
  QSignalSpy opened(folders.get(), &folders_data_t::currentFolderChanged);
  QSignalSpy filtering(folders.get(), &folders_data_t::foldersFilteringChanged);

  folders->restrictFoldersTree(fx.path("a"));
  folders->setUnsetCurrentFolder(fx.path("a/x/y"), true, false);  // inside: the limit holds
  EXPECT_EQ(tree()->limitFolder, fx.path("a"));
  EXPECT_EQ(view()->currentIndex(), row("a/x/y"));
  EXPECT_TRUE(view()->selectionModel()->isSelected(row("a/x/y")));
  EXPECT_TRUE(view()->isExpanded(row("a/x")));
  EXPECT_FALSE(view()->isExpanded(row("a/x/y")));  // the folder itself stays closed

  // Outside the limit the mark wins: the limit folder is emptied, the view's root index becomes
  // invalid so the whole tree shows again, and the panel reports filtering as off with an empty
  // path.
  folders->setUnsetCurrentFolder(fx.path("ab"), true, false);  // beside it: lifted
  EXPECT_TRUE(tree()->limitFolder.isEmpty());
  EXPECT_FALSE(view()->rootIndex().isValid());
  EXPECT_EQ(filtering.last(), (QVariantList{false, QString()}));
  EXPECT_EQ(view()->currentIndex(), row("ab"));
  // Neither of the two marks may be taken for a user's choice, so the signal that opens a folder
  // has not come at all.
  EXPECT_EQ(opened.count(), 0);

  // The expansion is reset to the root and the home root, in that order.
  folders->setRootFolder(true);
  EXPECT_TRUE(view()->isExpanded(tree()->fileIndex("/")));
  EXPECT_EQ(opened.count(), 0);
}

// Exposes the delegate's option filling.
class Delegate : public KMO_FoldersItemDelegate {
 public:
  using KMO_FoldersItemDelegate::initStyleOption;
};

TEST_F(FolderViewTest, OnlyNamesLongerThanEightLettersAreShortened) {
  QStandardItemModel names;
  Delegate delegate;
  delegate.shortenNames = true;
  KMO_DirView narrow;
  narrow.setModel(&names);
  narrow.setGeometry(0, 0, 30, 100);
  // The limit lies between 8 and 9 letters: `abcdefgh` stays whole although the view is only 30
  // pixels wide, and `abcdefghi` is the shortest name to be cut.
  const struct {
    const char* name;
    bool shortened;
  } cases[] = {{"abcdefgh", false}, {"abcdefghi", true}, {"abcdefghijklmnopqrstuvwxyz", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The names accumulate in the model, so the row just added is `rowCount() - 1`.
    names.appendRow(new QStandardItem(c.name));
    QStyleOptionViewItem option;
    option.widget = &narrow;
    option.rect = QRect(0, 0, 30, 20);
    delegate.initStyleOption(&option, names.index(names.rowCount() - 1, 0));
    EXPECT_EQ(option.text != c.name, c.shortened) << option.text.toStdString();
  }
  // A delegate as made keeps every name whole until the panel asks.
  Delegate asMade;
  QStyleOptionViewItem option;
  option.widget = &narrow;
  option.rect = QRect(0, 0, 30, 20);
  // This is the 26-letter name that was shortened above, in the same width, so only the unset
  // `shortenNames` can make the difference.
  asMade.initStyleOption(&option, names.index(names.rowCount() - 1, 0));
  EXPECT_EQ(option.text, "abcdefghijklmnopqrstuvwxyz");
}


// Return on the current row opens its folder as a double click does.
TEST_F(FolderViewTest, ReturnOnTheCurrentRowOpensItsFolder) {
  fx.mkdir("a");
  fx.mkdir("b");
  folders->setUnsetCurrentFolder(fx.path("b"), true, false);
  // The current row is moved away from the marked folder `b`, so the signal carrying `a` shows
  // that Return follows the current row and not the mark.
  view()->setCurrentIndex(row("a"));
  view()->setFocus();
  QSignalSpy activated(view(), &KMO_DirView::itemDCL);
  QTest::keyClick(view(), Qt::Key_Return);
  ASSERT_EQ(activated.count(), 1);
  EXPECT_EQ(activated.first().first().value<QModelIndex>(), row("a"));
}

// Over empty space the menu is the current row's, without its editing
// entries, and runs for that row; with no current row there is no menu and
// the event goes on to the panel.
TEST_F(FolderViewTest, TheMenuOverEmptySpaceIsTheCurrentRowsOrNone) {
  fx.mkdir("a");
  // Closing all branches leaves few rows, so a point two pixels above the viewport's lower edge
  // lies below the last one. The assertion stops the test if it does not.
  view()->collapseAll();
  const QPoint empty(view()->viewport()->width() / 2, view()->viewport()->height() - 2);
  ASSERT_FALSE(view()->indexAt(empty).isValid());
  QSignalSpy refresh(view(), &KMO_DirView::wantRefreshFolder);
  // Sends a context menu event at the empty point, gathers the entry texts and runs the last
  // entry. It returns whether the view accepted the event; without a menu the timer's lambda just
  // leaves.
  const auto openMenu = [&](QStringList& shown) {
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      QAction* last = nullptr;
      for (QAction* action : menu->actions())
        if (!action->isSeparator()) {
          shown << action->text();
          last = action;
        }
      menu->setActiveAction(last);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, empty, view()->viewport()->mapToGlobal(empty));
    QCoreApplication::sendEvent(view()->viewport(), &event);
    // When no menu opens, the zero timer has not fired inside `sendEvent`. It has to run here,
    // while the `shown` it refers to still exists, and not inside some later event loop.
    QCoreApplication::processEvents();
    return event.isAccepted();
  };

  const QModelIndex top = view()->model()->index(0, 0);
  view()->setCurrentIndex(top);
  QStringList shown;
  EXPECT_TRUE(openMenu(shown));
  const QString path = tree()->filePath(top);
  // Create, Rename and Delete are missing, while the entries that only use the folder stay. The
  // last is again Refresh, and it must run for the current row since no row is under the pointer.
  EXPECT_EQ(shown, (QStringList{"Add " + QDir::toNativeSeparators(path) + " to favorite folders",
                                "Start folder tree at " + QDir::toNativeSeparators(path), "Open in subfolder mode",
                                "Reveal folder in file manager", "Refresh subfolders list"}));
  ASSERT_EQ(refresh.count(), 1);
  EXPECT_EQ(refresh.first().first().value<QModelIndex>(), top);

  // With an invalid current index there is no row to stand in, so the event stays unaccepted and
  // the refresh count keeps the 1 from the first menu.
  view()->setCurrentIndex(QModelIndex());
  shown.clear();
  EXPECT_FALSE(openMenu(shown)) << "the view leaves the event to its parent";
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(refresh.count(), 1);
}

// Renaming opens the editor on the row, its parent opened first so that
// the row shows; no row, no editor.
TEST_F(FolderViewTest, RenamingOpensTheEditorOnTheRowUnderItsOpenedParent) {
  fx.mkdir("a/inner");
  fx.mkdir("b");
  folders->setUnsetCurrentFolder(fx.path("b"), true, false);
  view()->collapse(row("a"));
  // Editors are line edits parented to the viewport, so their number there tells how many rows are
  // being edited.
  const auto editors = [&] { return view()->viewport()->findChildren<QLineEdit*>().size(); };
  view()->runFolderCommand(KMO_FolderCommand::Rename, QModelIndex());
  EXPECT_EQ(editors(), 0);
  // `a` was closed above, so the editor could not be seen unless the command opened the parent
  // first.
  view()->runFolderCommand(KMO_FolderCommand::Rename, row("a/inner"));
  EXPECT_TRUE(view()->isExpanded(row("a")));
  EXPECT_EQ(editors(), 1);
  // The count alone would accept an editor on a wrong row; `indexWidget` ties it to `a/inner`, and
  // its text must be the folder's own name.
  auto* editor = qobject_cast<QLineEdit*>(view()->indexWidget(row("a/inner")));
  ASSERT_NE(editor, nullptr) << "the editor sits on the renamed row";
  EXPECT_EQ(editor->text(), "inner");
}

// The numbered names are tried up to ten thousand; past that no name is
// given and no folder is made.
TEST_F(FolderViewTest, NewFolderNamesAreTriedUpToTenThousand) {
  const QString dir = fx.mkdir("many");
  // Makes an empty file, not a folder: a name is taken as soon as anything bears it.
  const auto touch = [&](const QString& name) {
    QFile f(QDir(dir).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  };
  touch("00 [New folder]");
  // With the unnumbered name this takes 9,999 names, leaving 9999 as the last number to try.
  // Taking that too makes 10,000, and the answer becomes an empty string.
  for (int n = 1; n <= 9998; ++n) touch(QStringLiteral("00 [New folder %1]").arg(n));
  EXPECT_EQ(KMO_DirView::newFolderName(dir), "00 [New folder 9999]");
  touch("00 [New folder 9999]");
  EXPECT_EQ(KMO_DirView::newFolderName(dir), QString());
  // Only compared with the later count, so it does not matter which special entries are included.
  // An unchanged number shows that `mkSubfolder` made nothing when it got no name.
  const int entries = QDir(dir).count();
  view()->mkSubfolder(row("many"));
  EXPECT_EQ(QDir(dir).count(), uint(entries));
  EXPECT_TRUE(view()->viewport()->findChildren<QLineEdit*>().isEmpty());
}

// A view as made, on the tree: the panel's options are not set yet, so a
// drag does not open folders and the menu offers the one-folder entries.
TEST_F(FolderViewTest, AViewAsMadeOpensNoFolderUnderADragAndOffersEditing) {
  fx.mkdir("a/inner");
  fx.file("x.dng");
  // A second view on the same tree. Expansion and the view's options belong to a view and not to
  // the model, so nothing set on the fixture's view carries over.
  KMO_DirView fresh(&window);
  fresh.setModel(tree());
  fresh.setGeometry(0, 0, 600, 800);
  fresh.show();
  // Drops are switched on in the tree, so the folder staying closed under the drag is due to the
  // view's own initial autoexpand setting.
  tree()->setDropEnabled(true);
  const QModelIndex a = row("a");
  fresh.scrollTo(a);
  fresh.collapse(a);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(fx.path("x.dng"))});
  QDragEnterEvent enter(fresh.visualRect(a).center(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(fresh.viewport(), &enter);
  EXPECT_FALSE(fresh.isExpanded(a));
  QStringList texts;
  // The menu is asked for `card`, the one row that can offer Unmount; its presence and that of
  // "Create subfolder" show that `nonFolderBrowsing` starts out false.
  for (const kmo_folder_menu_entry_t& e : fresh.folderMenu(row("card"), true)) texts << e.text;
  EXPECT_TRUE(texts.contains("Unmount " + fx.path("card")));
  EXPECT_TRUE(texts.contains("Create subfolder"));
  // Names without a header; one folder marked at a time, by
  // a click, never edited by a click or a key; files can be dropped on it.
  EXPECT_TRUE(fresh.header()->isHidden());
  // These settings decide who may act: rows are not edited by the view's own triggers, so an
  // editor opens only through a command, and `DropOnly` means that folders cannot be dragged out
  // of the view.
  EXPECT_EQ(fresh.selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(fresh.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(fresh.focusPolicy(), Qt::ClickFocus);
  EXPECT_TRUE(fresh.viewport()->acceptDrops());
  EXPECT_EQ(fresh.dragDropMode(), QAbstractItemView::DropOnly);
}

// A view on a list that is not the folder tree (the simple folders
// handling) takes no drag: it keeps its style and opens nothing; it offers
// no menu and its folder commands reach no signal and make nothing.
TEST(FolderViewOnOtherModel, TakesNoDragAndRunsNoFolderCommand) {
  QWidget window;
  QStandardItemModel model;
  auto* parent = new QStandardItem(QStringLiteral("a"));
  parent->appendRow(new QStandardItem(QStringLiteral("inner")));
  model.appendRow(parent);
  KMO_DirView view(&window);
  view.setModel(&model);
  view.setGeometry(0, 0, 400, 400);
  // Autoexpand is on and the two styles differ, so a view that ignored the kind of its model would
  // both open `a` and change its sheet.
  view.setExpandEnabled(true);
  view.basicStyle = QStringLiteral("QTreeView { color: #010101; }");
  view.dragStyle = QStringLiteral("QTreeView { color: #020202; }");
  view.setStyleSheet(view.basicStyle);
  window.show();
  const QModelIndex a = model.index(0, 0);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.dng"))});
  QDragEnterEvent enter(view.visualRect(a).center(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  enter.setDropAction(Qt::CopyAction);
  QCoreApplication::sendEvent(view.viewport(), &enter);
  EXPECT_EQ(view.styleSheet(), view.basicStyle);
  EXPECT_FALSE(view.isExpanded(a));
  EXPECT_EQ(enter.dropAction(), Qt::IgnoreAction);

  EXPECT_TRUE(view.folderMenu(a, true).isEmpty());
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  // Two loops are needed because one braced list can hold only one pointer type: these four
  // signals carry a path as text, the three in the next loop a model index.
  for (auto signal : {&KMO_DirView::addToFavorites, &KMO_DirView::setRootRequested,
                      &KMO_DirView::wantOpenFolderWithSubfolders, &KMO_DirView::unmountMe})
    spies.push_back(std::make_unique<QSignalSpy>(&view, signal));
  for (auto signal : {&KMO_DirView::wantRemoveFolder, &KMO_DirView::wantRevealFolder, &KMO_DirView::wantRefreshFolder})
    spies.push_back(std::make_unique<QSignalSpy>(&view, signal));
  using C = KMO_FolderCommand;
  // Every command that does something is tried; `Separator` is left out since it runs nothing on a
  // folder tree either.
  for (C command : {C::AddToFavorites, C::SetRoot, C::OpenWithSubfolders, C::Unmount, C::CreateSubfolder, C::Rename,
                    C::Delete, C::Reveal, C::Refresh}) {
    SCOPED_TRACE(int(command));
    view.runFolderCommand(command, a);
  }
  view.mkSubfolder(a);
  for (const auto& spy : spies) EXPECT_EQ(spy->count(), 0);
  // The one child is `inner`, put there by the test, so neither `CreateSubfolder` nor the direct
  // `mkSubfolder` call added a row; the next check shows that Rename opened no editor.
  EXPECT_EQ(model.rowCount(a), 1);
  EXPECT_TRUE(view.viewport()->findChildren<QLineEdit*>().isEmpty());
}

}  // namespace
