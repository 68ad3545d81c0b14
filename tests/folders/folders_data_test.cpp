#include "folders/folders_data.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemmodel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_filesystemunfiltered.h"
#include "folders/kmo_folders.h"
#include "folders/kmo_folders_item_delegate.h"
#include "panels/kmo_folder_filter.h"
#include "tests/support/folders/fake_volumes.h"
#include "tests/support/folders/folder_fixture.h"
#include "tests/support/layout_snapshot.h"

namespace {

// The signals the main window connects, by exact signature.
TEST(FolderPanelSignals, EveryConnectedSignalExistsWithItsSignature) {
  const std::pair<const QMetaObject*, const char*> rows[] = {
      {&folders_data_t::staticMetaObject, "currentFolderChanged(QString)"},
      {&folders_data_t::staticMetaObject, "currentFolderActivated(QString)"},
      {&folders_data_t::staticMetaObject, "drivesUnmounted(QStringList)"},
      {&folders_data_t::staticMetaObject, "drivesMounted(QList<KMO_MountInfo>)"},
      {&folders_data_t::staticMetaObject, "unmountRequested(QString)"},
      {&folders_data_t::staticMetaObject, "addToFavoritesRequested(QString)"},
      {&folders_data_t::staticMetaObject, "unmountError(QString,int,QString,QString)"},
      {&folders_data_t::staticMetaObject, "foldersFilteringChanged(bool,QString)"},
      {&folders_data_t::staticMetaObject, "wantOpenWithSubfolders(QString)"},
      {&KMO_Folders::staticMetaObject, "madeVisible()"},
      {&KMO_Folders::staticMetaObject, "refreshFolders()"},
      {&KMO_Folders::staticMetaObject, "folderFilterClear()"},
      {&KMO_Folders::staticMetaObject, "folderFilterUp()"},
      {&KMO_Folders::staticMetaObject, "showAllChanged(bool)"},
      {&KMO_Folders::staticMetaObject, "useNaturalSortChanged(bool)"},
      {&KMO_Folders::staticMetaObject, "useReverseSortChanged(bool)"},
      {&KMO_Folders::staticMetaObject, "showIconsChanged(bool)"},
      {&KMO_Folders::staticMetaObject, "folderMonitoringChanged(bool)"},
      {&KMO_Folders::staticMetaObject, "enableFolderEditChanged(bool)"},
      {&KMO_Folders::staticMetaObject, "enableDropChanged(bool)"},
      {&KMO_Folders::staticMetaObject, "enableExpandChanged(bool)"},
      {&KMO_Folders::staticMetaObject, "cutFolderNamesChanged(bool)"},
      {&KMO_Folders::staticMetaObject, "visibilityChanged()"},
      {&KMO_FavoritePanel::staticMetaObject, "addCurrentFolderToFavoritesList()"},
      {&KMO_FavoriteFoldersView::staticMetaObject, "favoriteChanged(QString)"},
      {&KMO_FavoriteFoldersView::staticMetaObject, "favoriteActivated(QString)"},
      {&KMO_FavoriteFoldersView::staticMetaObject, "sameClicked(QString)"},
      {&KMO_FavoriteFoldersView::staticMetaObject, "filesDropped(QString,QList<QUrl>)"},
      {&KMO_DirView::staticMetaObject, "filesDropped(QString,QList<QUrl>)"},
      {&KMO_DirView::staticMetaObject, "wantRemoveFolder(QModelIndex)"},
      {&KMO_DirView::staticMetaObject, "wantRevealFolder(QModelIndex)"},
      {&KMO_DirView::staticMetaObject, "wantRefreshFolder(QModelIndex)"},
      {&KMO_FileSystemTree::staticMetaObject, "folderRenamed(QString,QString)"},
      {&KMO_FileSystemTree::staticMetaObject, "wantRenameFolder(QModelIndex,QVariant,int,QString)"},
  };
  for (const auto& [meta, signature] : rows) {
    SCOPED_TRACE(std::string(meta->className()) + "::" + signature);
    EXPECT_GE(meta->indexOfSignal(QMetaObject::normalizedSignature(signature)), 0);
  }
  EXPECT_GE(folders_data_t::staticMetaObject.indexOfSlot("refreshFolders()"), 0);
  EXPECT_GE(folders_data_t::staticMetaObject.indexOfSlot("setCutFolderNames(bool)"), 0);
}

class FolderPanelTest : public ::testing::Test {
 protected:
  void SetUp() override { fake.addDisk("sdb", true, {"sdb1"}); }

  FolderFixture fx;
  FakeVolumes fake;
  ScopedVolumeSystem system{std::make_shared<QuietLinuxVolumes>(fake.places())};
  QWidget window;
};

TEST_F(FolderPanelTest, TheSimpleBackEndHasNoTreeAndNoLimit) {
  folders_data_t folders(true, 2, false, false, &window);
  EXPECT_EQ(folders.objectName(), "folders_data_t");
  EXPECT_EQ(folders.tree, nullptr);
  ASSERT_NE(folders.plainModel, nullptr);
  EXPECT_EQ(folders.view->model(), folders.plainModel);
  EXPECT_EQ(folders.view->objectName(), "KMO_DirView");
  EXPECT_EQ(folders.view->editTriggers(), QAbstractItemView::SelectedClicked);
  QSignalSpy filtering(&folders, &folders_data_t::foldersFilteringChanged);
  folders.restrictFoldersTree(fx.root());
  EXPECT_EQ(filtering.count(), 0);

  // The view's row becomes a folder path for the main window.
  QSignalSpy changed(&folders, &folders_data_t::currentFolderChanged);
  QSignalSpy activated(&folders, &folders_data_t::currentFolderActivated);
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  const QModelIndex row = folders.plainModel->index(fx.mkdir("a"));
  QT_WARNING_POP
  folders.view->setCurrentIndex(row);
  emit folders.view->itemDCL(row);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.first().first().toString(), fx.path("a"));
  ASSERT_EQ(activated.count(), 1);
  EXPECT_EQ(activated.first().first().toString(), fx.path("a"));
}

// Scrolling the current folder back into view, once the panel's list has
// moved away from it (a filmstrip that came back beside it, say); without
// a current folder the list stays where it is.
TEST_F(FolderPanelTest, TheCurrentFolderIsScrolledBackIntoView) {
  for (int i = 0; i < 60; ++i) fx.mkdir(QStringLiteral("d%1").arg(i, 2, 10, QLatin1Char('0')));
  folders_data_t folders(true, 2, false, false, &window);
  KMO_DirView* view = folders.view;
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  const QModelIndex top = folders.plainModel->index(fx.root());
  QT_WARNING_POP
  ASSERT_TRUE(top.isValid());
  view->setParent(&window);
  view->setRootIndex(top);
  view->setGeometry(0, 0, 300, 150);
  window.resize(300, 150);
  window.show();
  QCoreApplication::processEvents();
  ASSERT_GE(folders.plainModel->rowCount(top), 60);
  const QModelIndex far = folders.plainModel->index(folders.plainModel->rowCount(top) - 3, 0, top);
  const auto shown = [&] { return view->viewport()->rect().intersects(view->visualRect(far)); };

  view->verticalScrollBar()->setValue(0);
  folders.rescrollCurrent();
  EXPECT_EQ(view->verticalScrollBar()->value(), 0) << "no current folder, no scroll";

  view->setCurrentIndex(far);
  view->verticalScrollBar()->setValue(0);
  ASSERT_FALSE(shown());
  folders.rescrollCurrent();
  EXPECT_TRUE(shown());
  window.hide();
}

// The tree view's requests come out of the panel as its own signals, with
// the path the view named.
TEST_F(FolderPanelTest, TheViewsRequestsLeaveThePanelWithTheirPath) {
  folders_data_t folders(false, 2, false, false, &window);
  KMO_DirView* view = folders.view;
  QSignalSpy unmount(&folders, &folders_data_t::unmountRequested);
  QSignalSpy favourite(&folders, &folders_data_t::addToFavoritesRequested);
  QSignalSpy subfolders(&folders, &folders_data_t::wantOpenWithSubfolders);
  const struct {
    const char* name;
    std::function<void()> request;
    QSignalSpy* spy;
  } cases[] = {
      {"unmount", [&] { emit view->unmountMe(QStringLiteral("/media/u/CARD")); }, &unmount},
      {"favourite", [&] { emit view->addToFavorites(QStringLiteral("/media/u/CARD")); }, &favourite},
      {"subfolders", [&] { emit view->wantOpenFolderWithSubfolders(QStringLiteral("/media/u/CARD")); }, &subfolders},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (QSignalSpy* spy : {&unmount, &favourite, &subfolders}) spy->clear();
    c.request();
    for (QSignalSpy* spy : {&unmount, &favourite, &subfolders}) EXPECT_EQ(spy->count(), spy == c.spy ? 1 : 0);
    ASSERT_EQ(c.spy->count(), 1);
    EXPECT_EQ(c.spy->first().first().toString(), QStringLiteral("/media/u/CARD"));
  }
}

TEST_F(FolderPanelTest, TheFullBackEndLimitsTheTreeAndTakesTheRestoredSwitches) {
  fx.mkdir("a/b");
  folders_data_t folders(false, 2, false, false, &window);
  ASSERT_NE(folders.tree, nullptr);
  EXPECT_EQ(folders.view->model(), folders.tree);
  QSignalSpy filtering(&folders, &folders_data_t::foldersFilteringChanged);

  folders.restrictFoldersTree(fx.path("a"));  // not started: not in the tree
  folders.tree->start();
  folders.restrictFoldersTree(fx.path("a"));
  folders.restrictFoldersTree(fx.path("gone"));
  ASSERT_EQ(filtering.count(), 3);
  EXPECT_EQ(filtering.at(0), (QVariantList{false, QString()}));
  EXPECT_EQ(filtering.at(1), (QVariantList{true, fx.path("a")}));
  EXPECT_EQ(filtering.at(2), (QVariantList{false, QString()}));
  EXPECT_EQ(folders.tree->limitFolder, fx.path("a"));  // a missing folder keeps the limit
  EXPECT_EQ(folders.tree->filePath(folders.view->rootIndex()), fx.path("a"));

  folder_panel_options_t options;
  options.enableEdit = true;
  options.enableExpand = true;
  options.cutNames = false;
  options.mediaMonitoring = false;
  folders.applyOptions(options);
  EXPECT_TRUE(folders.view->isExpandEnabled());
  EXPECT_FALSE(folders.delegate->shortenNames);
  EXPECT_FALSE(folders.tree->fileSystemModel()->isReadOnly());
  EXPECT_TRUE(folders.tree->flags(folders.tree->fileIndex(fx.path("a/b"))) & Qt::ItemIsEditable);
  // Editing off makes the directory model read-only at once.
  folders.tree->setEditEnabled(false);
  EXPECT_TRUE(folders.tree->fileSystemModel()->isReadOnly());
}

// A limited tree stays limited while the bar names its folder: a rebuild
// of the whole tree (Refresh full folder tree, a volume arriving or
// leaving) brings the root back, a folder gone meanwhile lifts the limit.
TEST_F(FolderPanelTest, ARebuiltTreeKeepsItsLimitOrLiftsItWhenTheFolderIsGone) {
  fx.mkdir("a/b/c");
  folders_data_t folders(false, 2, false, false, &window);
  folders.tree->start();
  folders.setUnsetCurrentFolder(fx.path("a/b"), true, false);
  folders.restrictFoldersTree(fx.path("a"));
  QSignalSpy filtering(&folders, &folders_data_t::foldersFilteringChanged);

  // Refresh full folder tree, then a volume arriving: both rebuild the tree.
  QSignalSpy mounted(folders.tree, &KMO_FileSystemTree::drivesMounted);
  const std::function<void()> rebuilds[] = {
      [&] { folders.refreshFolders(); },
      [&] {
        fake.addMount(FakeVolumes::mount("/media/kmo/CARD", "vfat", "/dev/sdb1"));
        folders.tree->driveMonitor().checkDrives();
      }};
  for (const auto& rebuild : rebuilds) {
    rebuild();
    EXPECT_EQ(folders.tree->filePath(folders.view->rootIndex()), fx.path("a"));
    EXPECT_EQ(folders.tree->limitFolder, fx.path("a"));
    EXPECT_EQ(folders.tree->filePath(folders.view->currentIndex()), fx.path("a/b"));
  }
  EXPECT_EQ(mounted.count(), 1);
  EXPECT_EQ(filtering.count(), 0);

  ASSERT_TRUE(QDir(fx.path("a")).removeRecursively());
  folders.refreshFolders();
  EXPECT_FALSE(folders.view->rootIndex().isValid());
  EXPECT_TRUE(folders.tree->limitFolder.isEmpty());
  ASSERT_EQ(filtering.count(), 1);
  EXPECT_EQ(filtering.first(), (QVariantList{false, QString()}));
}

// The limit kept from the last run holds once the tree can find its folder:
// a tree not started yet (the panel not shown) waits, through a rebuild for
// the volume list, and starts at the folder; one gone by then is lifted
// as during a run. A folder already gone gives no limit.
TEST_F(FolderPanelTest, TheLimitKeptFromTheLastRunHoldsOnceTheTreeStarts) {
  fx.mkdir("a/b");
  folders_data_t folders(false, 2, false, false, &window);
  QSignalSpy filtering(&folders, &folders_data_t::foldersFilteringChanged);
  EXPECT_FALSE(folders.restoreFoldersTreeLimit(fx.path("gone")));
  ASSERT_TRUE(folders.restoreFoldersTreeLimit(fx.path("a")));
  // A change of the volume list rebuilds the tree even before its start.
  folders.tree->driveListChanged();
  EXPECT_EQ(folders.tree->limitFolder, fx.path("a"));
  folders.tree->start();
  EXPECT_EQ(folders.tree->filePath(folders.view->rootIndex()), fx.path("a"));
  EXPECT_EQ(folders.tree->limitFolder, fx.path("a"));
  EXPECT_EQ(filtering.count(), 0);

  folders_data_t later(false, 2, false, false, &window);
  QSignalSpy laterFiltering(&later, &folders_data_t::foldersFilteringChanged);
  ASSERT_TRUE(later.restoreFoldersTreeLimit(fx.path("a/b")));
  ASSERT_TRUE(QDir(fx.path("a/b")).removeRecursively());
  later.tree->start();
  EXPECT_FALSE(later.view->rootIndex().isValid());
  EXPECT_TRUE(later.tree->limitFolder.isEmpty());
  ASSERT_EQ(laterFiltering.count(), 1);
  EXPECT_EQ(laterFiltering.first(), (QVariantList{false, QString()}));

  // A started tree takes the limit at once, or none for a folder gone.
  EXPECT_FALSE(later.restoreFoldersTreeLimit(fx.path("a/b")));
  EXPECT_FALSE(later.view->rootIndex().isValid());
  EXPECT_TRUE(later.restoreFoldersTreeLimit(fx.path("a")));
  EXPECT_EQ(later.tree->filePath(later.view->rootIndex()), fx.path("a"));
}

// Limiting a tree scrolled far down shows the limited tree from its top;
// after the tree was folded (Close File), the same folder marked again is
// opened down to and scrolled into view.
TEST_F(FolderPanelTest, TheLimitedTreeStartsAtItsTopAndAFoldedMarkIsOpenedAgain) {
  for (int i = 0; i < 60; ++i) fx.mkdir(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')));
  for (int i = 0; i < 40; ++i) fx.mkdir(QStringLiteral("f03/g%1").arg(i, 2, 10, QLatin1Char('0')));
  folders_data_t folders(false, 2, false, false, &window);
  folders.tree->start();
  folders.view->resize(300, 150);
  folders.view->show();
  folders.setUnsetCurrentFolder(fx.path("f03/g00"), true, false);
  QScrollBar* scroll = folders.view->verticalScrollBar();
  folders.view->expand(folders.tree->fileIndex(fx.root()));
  folders.view->doItemsLayout();
  // Far down the whole tree, at a place the limited tree also reaches.
  scroll->setValue(20);
  ASSERT_EQ(scroll->value(), 20);

  folders.restrictFoldersTree(fx.path("f03"));
  QCoreApplication::processEvents();
  EXPECT_EQ(scroll->value(), 0);
  const auto inView = [&](const QString& folder) {
    const QRect row = folders.view->visualRect(folders.tree->fileIndex(folder));
    return row.isValid() && row.top() >= 0 && row.bottom() < folders.view->viewport()->height();
  };
  EXPECT_TRUE(inView(fx.path("f03/g00")));

  folders.restrictFoldersTree(QString());
  folders.setRootFolder(true);
  EXPECT_FALSE(folders.view->currentIndex().isValid());
  folders.setUnsetCurrentFolder(fx.path("f03/g00"), true, false);
  const QModelIndex marked = folders.tree->fileIndex(fx.path("f03/g00"));
  EXPECT_EQ(folders.view->currentIndex(), marked);
  EXPECT_TRUE(folders.view->selectionModel()->isSelected(marked));
  QCoreApplication::processEvents();
  EXPECT_TRUE(inView(fx.path("f03/g00")));
}

TEST_F(FolderPanelTest, OptionEntriesEmitTheirCheckMarksAndRestoringEmitsNothing) {
  folders_data_t folders(false, 2, false, false, &window);
  QAction toggle;
  KMO_Folders panel({}, kmo_fontinfo_t(), folders.view, &toggle, false, &window);
  EXPECT_EQ(panel.view, folders.view);
  EXPECT_FALSE(panel.enableExpandAction->isEnabled());

  QSignalSpy drop(&panel, &KMO_Folders::enableDropChanged);
  QSignalSpy natural(&panel, &KMO_Folders::useNaturalSortChanged);
  QSignalSpy refresh(&panel, &KMO_Folders::refreshFolders);
  panel.enableDropAction->trigger();
  panel.naturalSortAction->trigger();
  panel.refreshAction->trigger();
  ASSERT_EQ(drop.count(), 1);
  EXPECT_TRUE(drop.first().first().toBool());
  EXPECT_TRUE(panel.enableExpandAction->isEnabled());
  ASSERT_EQ(natural.count(), 1);
  EXPECT_TRUE(natural.first().first().toBool());
  EXPECT_EQ(refresh.count(), 1);

  folder_panel_options_t options;
  options.enableDrop = false;
  options.useHScrollBar = false;
  options.reverseSort = true;
  QSignalSpy reverse(&panel, &KMO_Folders::useReverseSortChanged);
  QSignalSpy toggled(panel.reverseSortAction, &QAction::toggled);
  panel.setOptionChecks(options);
  EXPECT_EQ(reverse.count() + toggled.count(), 0);
  EXPECT_TRUE(panel.reverseSortAction->isChecked());
  EXPECT_FALSE(panel.enableDropAction->isChecked());
  EXPECT_FALSE(panel.enableExpandAction->isEnabled());
  EXPECT_TRUE(panel.showIconsAction->isChecked());
  EXPECT_EQ(folders.view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_FALSE(folders.view->horizontalScrollBar()->isEnabled());
}

// Each switch of the options menu, turned on and off again, says its own
// check mark through its own signal and through no other; the horizontal
// scroll bar switch goes to the tree's view itself.
TEST_F(FolderPanelTest, EachOptionSwitchSpeaksThroughItsOwnSignalOnly) {
  folders_data_t folders(false, 2, false, false, &window);
  QAction toggle;
  KMO_Folders panel({}, kmo_fontinfo_t(), folders.view, &toggle, false, &window);
  using P = KMO_Folders;
  QSignalSpy monitoring(&panel, &P::folderMonitoringChanged), showAll(&panel, &P::showAllChanged),
      icons(&panel, &P::showIconsChanged), cutNames(&panel, &P::cutFolderNamesChanged),
      natural(&panel, &P::useNaturalSortChanged), reverse(&panel, &P::useReverseSortChanged),
      edit(&panel, &P::enableFolderEditChanged), drop(&panel, &P::enableDropChanged),
      expand(&panel, &P::enableExpandChanged), refresh(&panel, &P::refreshFolders);
  const std::pair<QAction*, QSignalSpy*> switches[] = {
      {panel.monitoringAction, &monitoring}, {panel.showAllAction, &showAll},   {panel.showIconsAction, &icons},
      {panel.cutNamesAction, &cutNames},     {panel.naturalSortAction, &natural}, {panel.reverseSortAction, &reverse},
      {panel.enableEditAction, &edit},       {panel.enableDropAction, &drop},   {panel.enableExpandAction, &expand},
  };
  QSignalSpy* const all[] = {&monitoring, &showAll, &icons, &cutNames, &natural,
                             &reverse,    &edit,    &drop,  &expand,   &refresh};
  for (const auto& [action, spy] : switches) {
    SCOPED_TRACE(qPrintable(action->text()));
    action->setEnabled(true);
    for (const bool on : {true, false}) {
      for (QSignalSpy* s : all) s->clear();
      action->trigger();
      EXPECT_EQ(action->isChecked(), on);
      ASSERT_EQ(spy->count(), 1);
      EXPECT_EQ(spy->first().first().toBool(), on);
      for (QSignalSpy* s : all)
        if (s != spy) EXPECT_EQ(s->count(), 0);
      if (action == panel.enableDropAction) EXPECT_EQ(panel.enableExpandAction->isEnabled(), on);
    }
  }

  for (QSignalSpy* s : all) s->clear();
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    panel.hScrollBarAction->trigger();
    EXPECT_EQ(folders.view->horizontalScrollBarPolicy(), on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(folders.view->horizontalScrollBar()->isEnabled(), on);
  }
  for (QSignalSpy* s : all) EXPECT_EQ(s->count(), 0);
}

TEST_F(FolderPanelTest, SimpleModeShowsOnlyTheEntriesThatDoNotNeedTheTree) {
  folders_data_t folders(true, 2, false, false, &window);
  KMO_Folders panel({}, kmo_fontinfo_t(), folders.view, nullptr, true, &window);
  QStringList shown;
  for (QAction* a : panel.optionsMenu->actions())
    if (a->isVisible() && !a->isSeparator() && !a->menu()) shown << a->text();
  EXPECT_EQ(shown, (QStringList{"Refresh folder tree", "Show horizontal scrollbar",
                                "Folder tree autoexpand on drop target selection"}));
}

}  // namespace

// The panel as it first shows: the tree with the favourites below it in
// the splitter, and the folder filter's bar above the tree hidden until
// the tree is limited to one folder.
TEST_F(FolderPanelTest, TheFilterBarIsHiddenAboveTheTreeAndTheFavouritesSitBelowIt) {
  folders_data_t folders(false, 2, false, false, &window);
  QAction toggle;
  KMO_Folders panel({}, kmo_fontinfo_t(), folders.view, &toggle, false, &window);
    ASSERT_NE(panel.folderFilter, nullptr);
  EXPECT_FALSE(panel.folderFilter->isVisibleTo(&panel));
  EXPECT_TRUE(folders.view->isVisibleTo(&panel));
  EXPECT_TRUE(panel.favoritePanel->isVisibleTo(&panel));
  ASSERT_EQ(panel.splitter->count(), 2);
  EXPECT_TRUE(panel.splitter->widget(0)->isAncestorOf(folders.view));
  EXPECT_EQ(panel.splitter->widget(1), panel.favoritePanel);
  ASSERT_NE(panel.treeLayout, nullptr);
  ASSERT_EQ(panel.treeLayout->count(), 2);
  EXPECT_EQ(panel.treeLayout->itemAt(0)->widget(), panel.folderFilter);
  EXPECT_EQ(panel.treeLayout->itemAt(1)->widget(), folders.view);
}

namespace {

// A theme whose every entry is a sheet that names its own key.
QHash<QString, QString> namedTheme(const QStringList& keys) {
  QHash<QString, QString> theme;
  for (const QString& key : keys) theme.insert(key, QStringLiteral("/*%1*/ QWidget { color: #010203; }").arg(key));
  return theme;
}

// Opens a view's drag-leave handler to the test: a leave the test sends
// as an event never reaches it without a drag of the platform's.
template <class View>
struct DragLeaving : View {
  using View::dragLeaveEvent;
};

}  // namespace

// The theme's entries reach the tree, the splitter and every part of the
// favourites; the icons follow the theme's suffix and the rows' height,
// the tree's indentation the panel font.
TEST_F(FolderPanelTest, TheThemeReachesTheTreeTheSplitterAndTheFavourites) {
  folders_data_t folders(false, 2, false, false, &window);
  QAction toggle;
  KMO_Folders panel({}, kmo_fontinfo_t(), folders.view, &toggle, false, &window);
  QHash<QString, QString> theme =
      namedTheme({"folderViewBackground", "folderViewStyleBasic", "folderViewStyleDrag", "folderSplitter",
                  "FavoriteFolderTopBar", "buttonStyleHz", "FavoriteFoldersTitle", "favoriteFolderListStyleBasic",
                  "favoriteFolderListStyleDrag"});
  theme.insert("DockSuffix", "-dark");
  kmo_fontinfo_t fonts;
  fonts.sideBarLineHeight = 17;
  const QString menu = QStringLiteral("QMenu { color: #040506; }");
  panel.applyStyle(theme, menu, fonts, 0);

  EXPECT_EQ(panel.treeArea->styleSheet(), theme["folderViewBackground"]);
  EXPECT_EQ(folders.view->styleSheet(), theme["folderViewStyleBasic"]);
  EXPECT_EQ(folders.view->basicStyle, theme["folderViewStyleBasic"]);
  EXPECT_EQ(folders.view->dragStyle, theme["folderViewStyleDrag"]);
  EXPECT_EQ(folders.view->menuStyle, menu);
  EXPECT_EQ(folders.view->iconSize(), QSize(19, 19));
  EXPECT_EQ(folders.view->indentation(), fonts.sideBarMetrics.horizontalAdvance(QLatin1Char('M')) * 3 / 2);
  EXPECT_EQ(panel.splitter->styleSheet(), theme["folderSplitter"]);

  KMO_FavoritePanel& favourites = *panel.favoritePanel;
  EXPECT_EQ(favourites.topBar->styleSheet(), theme["FavoriteFolderTopBar"]);
  EXPECT_EQ(favourites.settingsMenu->styleSheet(), menu);
  EXPECT_EQ(favourites.settingsButton->styleSheet(), theme["buttonStyleHz"]);
  EXPECT_EQ(favourites.closeButton->styleSheet(), theme["buttonStyleHz"]);
  EXPECT_EQ(favourites.titleLabel->styleSheet(), theme["FavoriteFoldersTitle"]);
  EXPECT_EQ(favourites.settingsButton->property("kmoIconMadeOf").toString(), ":/svg/settings-dark.svg");
  EXPECT_EQ(favourites.closeButton->property("kmoIconMadeOf").toString(), ":/svg/dock-close-dark.svg");
  EXPECT_EQ(favourites.view->styleSheet(), theme["favoriteFolderListStyleBasic"]);
  EXPECT_EQ(favourites.view->basicStyle, theme["favoriteFolderListStyleBasic"]);
  EXPECT_EQ(favourites.view->dragStyle, theme["favoriteFolderListStyleDrag"]);
  EXPECT_EQ(favourites.view->menuStyle, menu);
  EXPECT_EQ(favourites.view->iconSize(), QSize(19, 19));

  // A drag over either list shows its drag style until it leaves.
  ASSERT_NE(folders.tree, nullptr);
  folders.tree->setDropEnabled(true);
  for (QAbstractItemView* list : std::initializer_list<QAbstractItemView*>{folders.view, favourites.view}) {
    SCOPED_TRACE(list->metaObject()->className());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(fx.path("x.dng"))});
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list->viewport(), &enter);
    EXPECT_EQ(list->styleSheet(), list == folders.view ? theme["folderViewStyleDrag"] : theme["favoriteFolderListStyleDrag"]);
    QDragLeaveEvent leave;
    if (list == folders.view)
      (folders.view->*(&DragLeaving<KMO_DirView>::dragLeaveEvent))(&leave);
    else
      (favourites.view->*(&DragLeaving<KMO_FavoriteFoldersView>::dragLeaveEvent))(&leave);
    EXPECT_EQ(list->styleSheet(), list == folders.view ? theme["folderViewStyleBasic"] : theme["favoriteFolderListStyleBasic"]);
  }
}

// The folder filter bar's two buttons reach the panel's own signals, each
// its own.
TEST_F(FolderPanelTest, TheFilterBarsButtonsReachThePanelsSignals) {
  folders_data_t folders(false, 2, false, false, &window);
  QAction toggle;
  KMO_Folders panel({}, kmo_fontinfo_t(), folders.view, &toggle, false, &window);
  QSignalSpy clear(&panel, &KMO_Folders::folderFilterClear);
  QSignalSpy up(&panel, &KMO_Folders::folderFilterUp);
  emit panel.folderFilter->clearPressed();
  EXPECT_EQ(clear.count(), 1);
  EXPECT_EQ(up.count(), 0);
  emit panel.folderFilter->upPressed();
  EXPECT_EQ(clear.count(), 1);
  EXPECT_EQ(up.count(), 1);
}

// The panel as it is set up, before and after a theme: the favourites'
// bar and list and the tree's area with every control's policies, limits
// and sheets, and the options menu's entries in order.
TEST_F(FolderPanelTest, ThePanelsControlsAsSetUpAndStyled) {
  const QString goldenDir = QStringLiteral(KMO_LAYOUT_GOLDEN_DIR);
  folders_data_t folders(false, 2, false, false, &window);
  QAction toggle;
  KMO_Folders panel({}, kmo_fontinfo_t(), folders.view, &toggle, false, &window);
  // The tree steps by whole rows both ways.
  EXPECT_EQ(folders.view->verticalScrollMode(), QAbstractItemView::ScrollPerItem);
  EXPECT_EQ(folders.view->horizontalScrollMode(), QAbstractItemView::ScrollPerItem);
  const auto snapshot = [&] {
    QStringList entries;
    for (QAction* a : panel.optionsMenu->actions())
      entries << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text() + (a->isCheckable() ? (a->isChecked() ? " [x]" : " [ ]") : "") +
                                         (a->isEnabled() ? "" : " off") + (a->isVisible() ? "" : " hidden"));
    return QStringLiteral("== content\n") + kmo::test::layoutSnapshot(panel.content) + QStringLiteral("== tree area\n") +
           kmo::test::layoutSnapshot(panel.treeArea) + QStringLiteral("== favourites\n") +
           kmo::test::layoutSnapshot(panel.favoritePanel) + QStringLiteral("== options\n") + entries.join('\n') + '\n';
  };
  kmo::test::expectTextMatchesGolden(snapshot(), goldenDir, QStringLiteral("folders-panel"));
  kmo_fontinfo_t fonts;
  fonts.sideBarLineHeight = 17;
  panel.applyStyle(namedTheme({"folderViewBackground", "folderViewStyleBasic", "FavoriteFolderTopBar", "buttonStyleHz",
                               "FavoriteFoldersTitle", "favoriteFolderListStyleBasic"}),
                   QStringLiteral("QMenu { color: #040506; }"), fonts, 0);
  kmo::test::expectTextMatchesGolden(snapshot(), goldenDir,
                                     QStringLiteral("folders-panel-styled"));
}

// A panel the user had shown keeps its height while hidden, and gives the
// height back to the splitter once it shows again; a panel shown with a
// free height asks for nothing. The owner's favourites entry is ticked as
// the favourites were when the panel shows, and unticked and greyed while
// it is hidden or once the favourites' close button is pressed.
TEST_F(FolderPanelTest, AHiddenPanelKeepsItsHeightUntilShownAndTheFavouritesEntryFollowsIt) {
  folders_data_t folders(false, 2, false, false, &window);
  QAction toggle;
  KMO_Folders panel({}, kmo_fontinfo_t(), folders.view, &toggle, false, &window);
  QAction favourites;
  favourites.setCheckable(true);
  panel.favouritesAction = &favourites;
  QSignalSpy unfix(&panel, &KMO_Folders::doUnfixHeight);
  window.resize(300, 500);
  window.show();
  panel.setManualVisible(true);
  QCoreApplication::processEvents();
  ASSERT_TRUE(panel.isVisible());
  EXPECT_EQ(unfix.count(), 0) << "a free height is not unfixed";
  EXPECT_EQ(panel.content->minimumHeight(), 0);
  EXPECT_TRUE(favourites.isChecked());
  EXPECT_TRUE(favourites.isEnabled());

  const int height = panel.content->height();
  panel.setManualVisible(false);
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(panel.content->minimumHeight(), height);
  EXPECT_EQ(panel.content->maximumHeight(), height);
  EXPECT_FALSE(favourites.isChecked());
  EXPECT_FALSE(favourites.isEnabled());

  panel.setManualVisible(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(unfix.count(), 1);
  EXPECT_EQ(panel.content->minimumHeight(), 0);
  EXPECT_EQ(panel.content->maximumHeight(), 65535);
  EXPECT_TRUE(favourites.isChecked());

  emit panel.favoritePanel->closePressed();
  EXPECT_FALSE(panel.favoritePanel->isVisible());
  EXPECT_FALSE(panel.favouritesVisible);
  EXPECT_FALSE(favourites.isChecked());
  panel.setManualVisible(false);
  panel.setManualVisible(true);
  QCoreApplication::processEvents();
  EXPECT_FALSE(favourites.isChecked()) << "closed favourites stay unticked";
  EXPECT_TRUE(favourites.isEnabled());
  window.hide();
}

// The tree's scroll ranges get their reserve: the panel's extra rows below
// the last folder always, five pixels to the right only while the
// horizontal scroll bar is chosen. Closing the panel unticks and greys the
// owner's favourites entry.
TEST_F(FolderPanelTest, TheTreesScrollRangesTakeTheirReserveAndClosingUnticksTheFavourites) {
  folders_data_t folders(false, 2, false, false, &window);
  QAction toggle;
  KMO_Folders panel({}, kmo_fontinfo_t(), folders.view, &toggle, false, &window);
  folders.view->verticalScrollBar()->setRange(0, 40);
  EXPECT_EQ(folders.view->verticalScrollBar()->maximum(), 41) << "one row below the last folder by default";
  panel.extraScrollRows = 3;
  folders.view->verticalScrollBar()->setRange(0, 20);
  folders.view->verticalScrollBar()->setRange(0, 40);
  EXPECT_EQ(folders.view->verticalScrollBar()->maximum(), 43);
  for (const bool chosen : {false, true}) {
    SCOPED_TRACE(chosen ? "horizontal bar chosen" : "no horizontal bar");
    panel.hScrollBarAction->setChecked(chosen);
    folders.view->horizontalScrollBar()->setRange(0, 0);
    folders.view->horizontalScrollBar()->setRange(0, 30);
    EXPECT_EQ(folders.view->horizontalScrollBar()->maximum(), chosen ? 35 : 30);
  }

  QAction favourites;
  favourites.setCheckable(true);
  favourites.setChecked(true);
  panel.favouritesAction = &favourites;
  panel.close();
  EXPECT_FALSE(favourites.isChecked());
  EXPECT_FALSE(favourites.isEnabled());
}
