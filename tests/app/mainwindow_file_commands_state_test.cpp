// The main window's file-operation entries and file context menu over its
// own thumbnail list: a shown file enables the reject entry with its name,
// checked files turn the entries into counts, and the context menu of a
// checked row applies to the checked files.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <tuple>

#include <functional>
#include "app/base/action_features.h"
#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "fileops/base/file_op_action_rules.h"
#include "fileops/control/fileops_controller.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "mainwindow/file_context_menus.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_cache.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_gi_xmp_window.h"
#include "render/kmo_scene.h"
#include "thumbnails/base/date_range_filter.h"
#include "thumbnails/base/filter_settings.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "vocab/dual_file_info.h"
#include "vocab/pref_keys.h"
#include "widgets/base/context_menu_model.h"
#include "widgets/kmo_gui.h"
#include "window/image_controls.h"
#include "window/selection_states.h"
#include "window/shown_file.h"
#include "window/window_actions.h"

namespace {

class MainWindowFileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(window.thumbnailData() && window.openingRoad());
    QList<DualFileInfo> files;
    for (const char* name : {"IMG_0001.CR2", "IMG_0002.CR2", "IMG_0003.CR2", "a_rather_long_file_name.CR2"}) {
      QFile f(dir.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      files << DualFileInfo(QFileInfo(f.fileName()));
    }
    QList<DualFileInfo> sortMissing, filterMissing;
    const dateRangeFilter ranges;
    model()->setDataList(files, true, nullptr, 1, sortMissing, filterSettings(), filterMissing, ranges, false,
                         true);
    window.openingRoad()->state().currentFolder = dir.path();
    window.stateForTest().prefs.ints[pref_key::UseGlobalTrashFolder] = 0;
    window.stateForTest().prefs.strings[pref_key::LocalTrashFolderName] = QStringLiteral("_Rejected");
    workingFolder = QDir::currentPath();
  }
  // Showing a file changes the process's working folder.
  void TearDown() override { QDir::setCurrent(workingFolder); }
  KMO_ThumbModel* model() { return window.thumbnailData()->model; }
  QAction* action(const char* id) { return window.keyact().action_map.value(QString::fromLatin1(id)); }

  QTemporaryDir dir;
  QString workingFolder;
  KMO_MainWindow window;
};

TEST_F(MainWindowFileCommands, ShownFileEnablesTheRejectEntry) {
  window.root().featureSet = 0x1E;  // the single-file keys act as batch
  const QString shown = dir.filePath("IMG_0001.CR2");
  window.openingRoad()->state().currentFile = shown;
  window.fileOpsController()->entries().fileMenuSetupOps(MMO_CurrentFileChanged, shown, false, -1, 0);
  EXPECT_TRUE(action("DeleteFiles")->isEnabled());
  EXPECT_EQ(action("DeleteFiles")->text(), QStringLiteral("Move IMG_0001.CR2 to _Rejected"));
  EXPECT_EQ(action("RenameFile")->text(), QStringLiteral("Rename IMG_0001.CR2"));
  EXPECT_TRUE(window.keyact().submenus[104]->isEnabled());

  window.openingRoad()->state().currentFile.clear();
  window.fileOpsController()->entries().fileMenuSetupOps(MMO_CurrentFileChanged, QString(), false, -1, 0);
  EXPECT_FALSE(action("DeleteFiles")->isEnabled());
  EXPECT_EQ(action("RenameFile")->text(), QStringLiteral("Rename current file"));
}

// The shown file reaches the entries on every setting, also of the same
// file again, and with none shown they take their no-file form.
TEST_F(MainWindowFileCommands, EverySettingOfTheShownFileSetsTheEntries) {
  window.root().featureSet = 0x1E;
  const QString shown = dir.filePath("IMG_0002.CR2");
  window.shownFile().setCurrentFile(shown, 0);
  EXPECT_TRUE(action("DeleteFiles")->isEnabled());
  EXPECT_EQ(action("DeleteFiles")->text(), QStringLiteral("Move IMG_0002.CR2 to _Rejected"));

  action("DeleteFiles")->setEnabled(false);
  window.shownFile().setCurrentFile(shown, 0);
  EXPECT_TRUE(action("DeleteFiles")->isEnabled()) << "the same file set again";

  window.shownFile().setCurrentFile(QString(), 0);
  EXPECT_FALSE(action("DeleteFiles")->isEnabled());
  EXPECT_EQ(action("RenameFile")->text(), QStringLiteral("Rename current file"));
}

TEST_F(MainWindowFileCommands, CheckedFilesTurnTheEntriesIntoCounts) {
  window.root().featureSet = 0x1E;
  const QString shown = dir.filePath("IMG_0001.CR2");
  window.openingRoad()->state().currentFile = shown;
  window.gui().centralStack->setCurrentIndex(1);  // the grid: checked files are the targets
  model()->setSelectionByPaths({shown, dir.filePath("IMG_0002.CR2"), dir.filePath("IMG_0003.CR2")}, true,
                               false);
  EXPECT_EQ(action("DeleteFiles")->text(), QStringLiteral("Move 3 files to _Rejected"));
  EXPECT_EQ(action("RenameFile")->text(), QStringLiteral("Rename 3 files"));
  EXPECT_EQ(window.keyact().submenus[104]->title(), QStringLiteral("Copy 3 files to"));
  EXPECT_EQ(window.root().selectionStates.enabledXMPcount(QString()), 3);
  EXPECT_FALSE(window.root().selectionStates.hasXMPDoubles(QString()));
}

// The batch XMP count and the sidecar check take the shown file along only
// where a single-file key acts on the batch: the keys set to act as batch,
// the single-file batch mode "Both", and the shown file not checked itself.
TEST_F(MainWindowFileCommands, TheShownFileJoinsTheXmpBatchOnlyWhenTheKeysActOnBothAndItIsNotChecked) {
  window.stateForTest().prefs.ints[pref_key::DisableBatchXMPIfSameName] = 1;
  QFile jpeg(dir.filePath("IMG_0002.JPG"));
  ASSERT_TRUE(jpeg.open(QIODevice::WriteOnly));
  model()->setSelectionByPaths({dir.filePath("IMG_0001.CR2"), dir.filePath("IMG_0002.CR2")}, true, false);
  const struct {
    const char* what;
    bool keysAsBatch;
    int mode;
    const char* target;
    int count;
    bool doubles;
  } cases[] = {
      {"another file, both", true, 2, "IMG_0003.CR2", 3, false},
      {"its sidecar twin, both", true, 2, "IMG_0002.JPG", 3, true},
      {"its sidecar twin, batch only", true, 1, "IMG_0002.JPG", 2, false},
      {"its sidecar twin, keys on the file", false, 2, "IMG_0002.JPG", 2, false},
      {"a checked file, both", true, 2, "IMG_0001.CR2", 2, false},
      {"no file, both", true, 2, "", 2, false},
  };
  const quint32 features = window.root().featureSet;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window.root().featureSet =
        c.keysAsBatch ? features | FEATURE_KEYS_AS_BATCH : features & ~quint32(FEATURE_KEYS_AS_BATCH);
    window.stateForTest().prefs.ints[pref_key::SingleFileBatchMode] = c.mode;
    const QString target = *c.target ? dir.filePath(QLatin1String(c.target)) : QString();
    EXPECT_EQ(window.root().selectionStates.enabledXMPcount(target), c.count);
    EXPECT_EQ(window.root().selectionStates.hasXMPDoubles(target), c.doubles);
  }
  // Without the sidecar check asked for, the twin joins with no conflict.
  window.stateForTest().prefs.ints[pref_key::DisableBatchXMPIfSameName] = 0;
  window.root().featureSet = features | FEATURE_KEYS_AS_BATCH;
  window.stateForTest().prefs.ints[pref_key::SingleFileBatchMode] = 2;
  EXPECT_EQ(window.root().selectionStates.enabledXMPcount(dir.filePath("IMG_0002.JPG")), 3);
  EXPECT_FALSE(window.root().selectionStates.hasXMPDoubles(dir.filePath("IMG_0002.JPG")));
}


// Two checked files that would share one sidecar (a raw and its JPEG) turn
// the batch XMP entries into their "filename conflict" headers when the
// preference asks for it; without the preference the same files show the
// counted headers.
TEST_F(MainWindowFileCommands, CheckedFilesSharingASidecarShowTheConflictHeaders) {
  window.root().featureSet = 0x1E;
  window.stateForTest().prefs.ints[pref_key::DisableBatchXMPIfSameName] = 1;
  QList<DualFileInfo> files;
  for (const char* name : {"IMG_0001.CR2", "IMG_0002.CR2", "IMG_0002.JPG"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    files << DualFileInfo(QFileInfo(f.fileName()));
  }
  QList<DualFileInfo> sortMissing, filterMissing;
  model()->setDataList(files, true, nullptr, 1, sortMissing, filterSettings(), filterMissing, dateRangeFilter(),
                       false, true);
  window.openingRoad()->state().currentFile = dir.filePath("IMG_0002.CR2");
  window.gui().centralStack->setCurrentIndex(1);
  const char* conflict[] = {"XMPRotateDisabledActionsHeader", "XMPRatingDisabledActionsHeader"};
  const char* counted[] = {"XMPRotateMultiFileActionsHeader", "XMPRatingMultiFileHeader"};

  model()->setSelectionByPaths({dir.filePath("IMG_0002.CR2"), dir.filePath("IMG_0002.JPG")}, true, false);
  ASSERT_TRUE(window.root().selectionStates.hasXMPDoubles(QString()));
  for (const char* id : conflict) EXPECT_TRUE(action(id)->isVisible()) << id;
  for (const char* id : counted) EXPECT_FALSE(action(id)->isVisible()) << id;

  window.stateForTest().prefs.ints[pref_key::DisableBatchXMPIfSameName] = 0;
  model()->setSelectionByPaths({dir.filePath("IMG_0002.CR2")}, true, false);
  model()->setSelectionByPaths({dir.filePath("IMG_0002.CR2"), dir.filePath("IMG_0002.JPG")}, true, false);
  ASSERT_FALSE(window.root().selectionStates.hasXMPDoubles(QString()));
  for (const char* id : conflict) EXPECT_FALSE(action(id)->isVisible()) << id;
  for (const char* id : counted) EXPECT_TRUE(action(id)->isVisible()) << id;
  EXPECT_EQ(action("XMPRotateMultiFileActionsHeader")->text(), QStringLiteral("Rotate 2 selected files"));
  EXPECT_EQ(action("XMPRatingMultiFileHeader")->text(), QStringLiteral("Rate/Label 2 selected files"));

  // With no file checked the entries act on the one file again: none of
  // the batch headers is left showing.
  model()->setSelectionByPaths({}, true, false);
  for (const char* id : conflict) EXPECT_FALSE(action(id)->isVisible()) << id;
  for (const char* id : counted) EXPECT_FALSE(action(id)->isVisible()) << id;
}

// Checked files in the grid put the bottom bar into its batch form (the
// rotation shown as "---", the rating and label buttons styled by what the
// files share) and count them in the grid's title; with no file checked it
// shows the target file again.
TEST_F(MainWindowFileCommands, CheckedFilesPutTheBottomBarIntoItsBatchForm) {
  window.root().featureSet = 0x1E;
  const QString shown = dir.filePath("IMG_0001.CR2");
  window.openingRoad()->state().currentFile = shown;
  window.gui().centralStack->setCurrentIndex(1);
  const kmo_bottom_bar_t& bar = window.gui().bottomBar;
  ASSERT_TRUE(bar.rotationAngle && bar.ratingButtons[0] && bar.labelButtons[0] && window.gui().gridHeaderLabel2);
  window.fileOpsController()->entries().fileMenuSetupOps(MMO_CurrentFileChanged, shown, false, -1, 0);
  const QString single = bar.rotationAngle->text();
  ASSERT_NE(single, QStringLiteral("---"));

  model()->setSelectionByPaths({shown, dir.filePath("IMG_0002.CR2"), dir.filePath("IMG_0003.CR2")}, true,
                               false);
  EXPECT_EQ(bar.rotationAngle->text(), QStringLiteral("---"));
  EXPECT_EQ(bar.rotationAngle->toolTip(), QStringLiteral("Batch mode: display disabled"));
  EXPECT_TRUE(bar.ratingButtons[0]->property("batchmode").toBool());
  EXPECT_TRUE(bar.labelButtons[0]->property("batchmode").toBool());
  EXPECT_EQ(window.gui().gridHeaderLabel2->text(), QStringLiteral("4 files (3 selected)"));

  model()->setSelectionByPaths({}, true, false);
  EXPECT_EQ(bar.rotationAngle->text(), single);
  EXPECT_FALSE(bar.ratingButtons[0]->property("batchmode").toBool());
  EXPECT_FALSE(bar.labelButtons[0]->property("batchmode").toBool());
  EXPECT_EQ(bar.ratingButtons[0]->property("bmode").toInt(), 0);
  EXPECT_EQ(window.gui().gridHeaderLabel2->text(), QStringLiteral("4 files"));
}

// With the batch commands in their own menus the grid's title counts the
// checked files and the bar marks the target file as checked.
TEST_F(MainWindowFileCommands, CheckedFilesReachTheGridTitleAndTheBar) {
  window.root().featureSet = 0x1F;
  const QString shown = dir.filePath("IMG_0001.CR2");
  window.openingRoad()->state().currentFile = shown;
  model()->setSelectionByPaths({shown, dir.filePath("IMG_0002.CR2"), dir.filePath("IMG_0003.CR2")}, true,
                               false);
  ASSERT_TRUE(window.gui().gridHeaderLabel2 && window.gui().bottomBar.fileNameSelected);
  EXPECT_EQ(window.gui().gridHeaderLabel2->text(), QStringLiteral("4 files (3 selected)"));
  EXPECT_EQ(window.gui().bottomBar.fileNameSelected->text(), QStringLiteral("Sel"));
}

TEST_F(MainWindowFileCommands, SingleFileModeKeepsBatchEntriesForTheSelection) {
  window.root().featureSet = 0x1;
  model()->setSelectionByPaths({dir.filePath("IMG_0002.CR2")}, true, false);
  EXPECT_EQ(action("BatchRefreshFile")->text(), QStringLiteral("Reload 1 files"));
  // The batch actions themselves stay hidden: the window's menus were made
  // for the batch bit.
  EXPECT_TRUE(action("DeSelectAll")->isEnabled());
  model()->setSelectionByPaths({}, true, false);
  EXPECT_EQ(action("BatchRefreshFile")->text(), QStringLiteral("Reload files"));
  EXPECT_FALSE(action("DeSelectAll")->isEnabled());
}

// The default feature set, where the single-file keys act on the checked
// files: deselecting and saving the selection follow the check marks too.
TEST_F(MainWindowFileCommands, BatchKeysModeKeepsTheSelectionEntriesWithTheCheckMarks) {
  window.root().featureSet = 0x1E;
  // The list is emptied and filled again, as opening a folder does.
  QList<DualFileInfo> files;
  for (int row = 0; row < model()->rowCount(); ++row) files << model()->itemAt(row).dualFileInfo();
  QList<DualFileInfo> sortMissing, filterMissing;
  for (const QList<DualFileInfo>& list : {QList<DualFileInfo>(), files}) {
    model()->setDataList(list, true, nullptr, 1, sortMissing, filterSettings(), filterMissing, dateRangeFilter(),
                         false, true);
    window.fileOpsController()->entries().fileMenuSetupOps(MMO_SelectionChanged, QString(), false, 0, 0);
    EXPECT_EQ(action("SelectAll")->isEnabled(), !list.isEmpty());
    for (const char* id : {"DeSelectAll", "SaveSelectionToFile"}) EXPECT_FALSE(action(id)->isEnabled()) << id;
  }
  model()->setSelectionByPaths({dir.filePath("IMG_0002.CR2"), dir.filePath("IMG_0003.CR2")}, true, false);
  for (const char* id : {"SelectAll", "DeSelectAll", "SaveSelectionToFile"}) EXPECT_TRUE(action(id)->isEnabled()) << id;
  model()->setSelectionByPaths({}, true, false);
  for (const char* id : {"DeSelectAll", "SaveSelectionToFile"}) EXPECT_FALSE(action(id)->isEnabled()) << id;
  EXPECT_TRUE(action("SelectAll")->isEnabled());
}

TEST_F(MainWindowFileCommands, ContextMenuOfACheckedRowAppliesToTheCheckedFiles) {
  const QString first = dir.filePath("IMG_0001.CR2");
  model()->setSelectionByPaths({first, dir.filePath("IMG_0002.CR2")}, true, false);
  const QModelIndex index = model()->indexOfPath(first);
  kmo_context_menu_t menu = window.root().selectionStates.contextMenuFor(index, false, false, -2);
  EXPECT_TRUE(menu.batch);
  EXPECT_TRUE(menu.target.isEmpty());
  EXPECT_EQ(menu.entries.first().text, QStringLiteral("Process 2 selected files:"));
  menu = window.root().selectionStates.contextMenuFor(index, true, false, -2);
  EXPECT_FALSE(menu.batch);
  EXPECT_EQ(menu.target, first);
  EXPECT_FALSE(window.root().selectionStates.contextMenuFor(QModelIndex(), false, false, -2).shown);

  // The chosen entry is reported after the registry is back as it was.
  QHash<QString, bool> before;
  for (auto it = window.keyact().action_map.cbegin(); it != window.keyact().action_map.cend(); ++it)
    if (it.value()) before.insert(it.key(), it.value()->isEnabled());
  QStringList reported;
  QObject::connect(&window, &KMO_MainWindow::fileContextMenuActivated,
                   [&](const QString& a, const QString& f, const QString&) { reported << a + "|" + f; });
  window.root().selectionStates.contextMenuExec() = [](QMenu& popup, const QPoint&) {
    return popup.actions().last();
  };
  window.root().selectionStates.fileContextMenuEX(index, QPoint(), true, false, -2);
  EXPECT_EQ(reported, QStringList({"DeleteFiles|" + first}));
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    EXPECT_EQ(window.keyact().action_map.value(it.key())->isEnabled(), it.value()) << qPrintable(it.key());
}


// The file context menu of one row reads the window's state: the secondary
// windows shown and which one asks, the grid, the browsing mode, the
// favourite folders, the XMP and reject preferences, the feature set and
// the folder names. Each case changes one of them and names the entries it
// brings or takes away.
TEST_F(MainWindowFileCommands, TheContextMenuOfARowFollowsEveryPartOfTheWindowsState) {
  kmo_window_state_t state = window.stateForTest();
  const QString row = dir.filePath("IMG_0002.CR2");
  const QModelIndex index = model()->indexOfPath(row);
  ASSERT_TRUE(index.isValid());
  KMO_FavoritePanel* favourites =
      window.gui().foldersWindow ? window.gui().foldersWindow->favoritePanel : nullptr;
  const auto reset = [&] {
    window.gui().viewGrid->shownCount = 0;
    window.gui().centralStack->setCurrentIndex(0);
    window.openingRoad()->browsing().browsingMode = BrowseFolder;
    window.root().featureSet = 0x1E;
    state.prefs.ints[pref_key::UseXMP] = 0;
    state.prefs.ints[pref_key::ShowXMPRejectButton] = 0;
    state.prefs.ints[pref_key::UseSelectedSubfolder] = 0;
    state.prefs.strings[pref_key::LocalTrashFolderName] = QStringLiteral("_Rejected");
  };
  struct Case {
    const char* name;
    std::function<void()> set;
    bool forceSingle, fromSecondary;
    int windowNumber;
    QStringList present, absent;
  };
  const Case cases[] = {
      {"as the list shows it", [] {}, false, false, -2,
       {"\"IMG_0002.CR2:\"", "\"Move to\"", "[RenameFile]", "[OpenFileManager]", "[BatchRefreshFile]",
        "\"Move to _Rejected\" [DeleteFiles]"},
       {"Open in window", "Rating", QDir::toNativeSeparators(dir.path())}},
      {"asked from the second of three secondary windows",
       [&] { window.gui().viewGrid->shownCount = 3; }, true, true, 1,
       {"\"Main window\" [OpenFile]", "[Window_Copy0]", "[Window_Copy2]", "[BatchRefreshFile]"},
       {"[Window_Copy1]", "[RefreshFile]"}},
      {"asked from the first of two", [&] { window.gui().viewGrid->shownCount = 2; }, true, true, 0,
       {"[Window_Copy1]"}, {"[Window_Copy0]", "[Window_Copy2]"}},
      {"asked from the main view with one shown", [&] { window.gui().viewGrid->shownCount = 1; }, true, false, -1,
       {"[Window_Copy0]", "[RefreshFile]"}, {"\"Main window\"", "[Window_Copy1]", "[BatchRefreshFile]"}},
      {"the grid on screen",
       [&] {
         window.gui().viewGrid->shownCount = 3;
         window.gui().centralStack->setCurrentIndex(1);
       },
       false, false, -2, {}, {"Open in window"}},
      {"browsing with subfolders", [&] { window.openingRoad()->browsing().browsingMode = BrowseSubfolders; }, false,
       false, -2, {"\"Copy to\"", "[OpenFileManager]"}, {"\"Move to\"", "[RenameFile]", "[DeleteFiles]"}},
      {"XMP in use", [&] { state.prefs.ints[pref_key::UseXMP] = 1; }, false, false, -2,
       {"Rating", "[XmpRating3]", "[Rotate_90_CW]", "[XMPIPTCEdit]"}, {"[XMPRReject]"}},
      {"XMP in use, the reject rating shown",
       [&] {
         state.prefs.ints[pref_key::UseXMP] = 1;
         state.prefs.ints[pref_key::ShowXMPRejectButton] = 1;
         window.enableXMPControls();  // shows the reject command
       },
       false, false, -2, {"[XMPRReject]"}, {}},
      {"XMP in use, the single-file keys on the shown file only",
       [&] {
         state.prefs.ints[pref_key::UseXMP] = 1;
         window.root().featureSet = 0x1B;
       },
       false, false, -2, {"> \"Rotate\""}, {"[Rotate_90_CW]"}},
      {"a selected subfolder",
       [&] {
         state.prefs.ints[pref_key::UseSelectedSubfolder] = 1;
         state.prefs.strings[pref_key::SelectedSubfolderName] = QStringLiteral("Picks");
       },
       false, false, -2, {"\"Move to Picks\" [MoveToSelected]"}, {}},
      {"no reject folder", [&] { state.prefs.strings[pref_key::LocalTrashFolderName] = QString(); }, false, false,
       -2, {}, {"[DeleteFiles]"}},
      {"a favourite folder",
       [&] {
         if (favourites) favourites->addFolderToList(dir.path());
       },
       false, false, -2, {"Favorite folders", "\"" + QDir::toNativeSeparators(dir.path()) + "\" [" + dir.path() + "] (copy favourite)"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    c.set();
    const QString text = context_menu::describe(window.root().selectionStates.contextMenuFor(
                                                    index, c.forceSingle, c.fromSecondary, c.windowNumber))
                             .join(QLatin1Char('\n'));
    for (const QString& want : c.present) EXPECT_TRUE(text.contains(want)) << qPrintable(want) << "\n" << qPrintable(text);
    for (const QString& not_ : c.absent) EXPECT_FALSE(text.contains(not_)) << qPrintable(not_) << "\n" << qPrintable(text);
  }
  reset();
}

// A submenu switched through the window goes with all its entries.
TEST_F(MainWindowFileCommands, ASubmenuSwitchedThroughTheWindowTakesItsEntries) {
  QMenu* menu = window.keyact().submenus.value(409, nullptr);
  ASSERT_TRUE(menu);
  ASSERT_FALSE(menu->actions().isEmpty());
  // A hidden entry reads as disabled.
  for (QAction* entry : menu->actions()) entry->setVisible(true);
  for (const bool on : {false, true}) {
    window.root().actions.setSubmenuEnabled(409, on);
    EXPECT_EQ(menu->isEnabled(), on);
    for (QAction* entry : menu->actions()) EXPECT_EQ(entry->isEnabled(), on) << qPrintable(entry->text());
  }
}

}  // namespace

// The window's preferences and the checked files reach the batch entries:
// the reject folder's name, the selected subfolder, the reject entry and
// the count beside the file name.
TEST_F(MainWindowFileCommands, CheckedFilesAndThePreferencesReachTheBatchEntries) {
  window.root().featureSet = 0x1F;
  kmo_window_state_t state = window.stateForTest();
  state.prefs.ints[pref_key::UseSelectedSubfolder] = 1;
  state.prefs.strings[pref_key::SelectedSubfolderName] = QStringLiteral("_Picks");
  state.prefs.ints[pref_key::ShowXMPRejectButton] = 1;
  const QString shown = dir.filePath("IMG_0001.CR2");
  window.openingRoad()->state().currentFile = shown;
  ASSERT_TRUE(window.gui().bottomBar.selectedCount && window.gui().bottomBar.fileNameSelected);
  // The window's menus were made with the single-file keys acting as batch,
  // which hides these entries; a hidden entry reads as disabled.
  for (const char* id : {"BatchDeleteFiles", "BatchRenameFiles", "BatchMoveToSelected"}) action(id)->setVisible(true);

  model()->setSelectionByPaths({dir.filePath("IMG_0002.CR2"), dir.filePath("IMG_0003.CR2")}, true, false);
  EXPECT_EQ(window.gui().bottomBar.selectedCount->text(), "2");
  EXPECT_TRUE(window.gui().bottomBar.fileNameSelected->text().isEmpty()) << "the shown file is not checked";
  EXPECT_EQ(action("SelectActionsHeader")->text(), "Process 2 selected files");
  EXPECT_EQ(action("BatchDeleteFiles")->text(), "Move 2 files to _Rejected");
  EXPECT_TRUE(action("BatchDeleteFiles")->isEnabled());
  EXPECT_EQ(action("BatchRenameFiles")->text(), "Rename 2 files");
  EXPECT_TRUE(action("BatchRenameFiles")->isEnabled());
  EXPECT_EQ(action("BatchMoveToSelected")->text(), "Move 2 files to _Picks");
  EXPECT_TRUE(action("BatchMoveToSelected")->isEnabled());
  EXPECT_TRUE(action("Batch_XMPRReject")->isVisible());
  EXPECT_TRUE(window.keyact().submenus[409]->isEnabled());
  EXPECT_TRUE(window.keyact().submenus[411]->isEnabled());

  state.prefs.ints[pref_key::UseGlobalTrashFolder] = 1;
  state.prefs.ints[pref_key::UseSelectedSubfolder] = 0;
  state.prefs.ints[pref_key::ShowXMPRejectButton] = 0;
  model()->setSelectionByPaths({shown, dir.filePath("IMG_0002.CR2"), dir.filePath("IMG_0003.CR2")}, true, false);
  EXPECT_EQ(window.gui().bottomBar.selectedCount->text(), "3");
  EXPECT_EQ(window.gui().bottomBar.fileNameSelected->text(), "Sel");
  EXPECT_EQ(action("BatchDeleteFiles")->text(), "Move 3 files to _Rejected global folder");
  EXPECT_FALSE(action("BatchMoveToSelected")->isEnabled());
  EXPECT_FALSE(action("Batch_XMPRReject")->isVisible());

  model()->setSelectionByPaths({}, true, false);
  EXPECT_TRUE(window.gui().bottomBar.selectedCount->text().isEmpty());
  EXPECT_EQ(action("SelectActionsHeader")->text(), "No files selected");
  EXPECT_FALSE(action("BatchRenameFiles")->isEnabled());
  EXPECT_FALSE(window.keyact().submenus[409]->isEnabled());
}

// The batch entries of two checked files follow what the selection change
// reads of the window: XMP in use, two checked files sharing one sidecar,
// the browsing mode and a reject folder shown.
TEST_F(MainWindowFileCommands, TheBatchEntriesFollowTheXmpStateTheBrowsingModeAndTheRejectFolder) {
  kmo_window_state_t state = window.stateForTest();
  // A JPEG beside one raw: the two share a sidecar name.
  QFile twin(dir.filePath("IMG_0002.JPG"));
  ASSERT_TRUE(twin.open(QIODevice::WriteOnly));
  twin.close();
  QList<DualFileInfo> files;
  for (int row = 0; row < model()->rowCount(); ++row) files << model()->itemAt(row).dualFileInfo();
  files << DualFileInfo(QFileInfo(twin.fileName()));
  QList<DualFileInfo> sortMissing, filterMissing;
  model()->setDataList(files, true, nullptr, 1, sortMissing, filterSettings(), filterMissing, dateRangeFilter(),
                       false, true);
  const QString shootFolder = window.openingRoad()->state().currentFolder;
  const QStringList distinct{dir.filePath("IMG_0001.CR2"), dir.filePath("IMG_0003.CR2")};
  const QStringList sharing{dir.filePath("IMG_0002.CR2"), dir.filePath("IMG_0002.JPG")};
  // Hidden entries read as disabled: these are shown for the check.
  for (const char* id : {"BatchDeleteFiles", "BatchRenameFiles", "BatchUnDeleteFiles", "Batch_XMPIPTCEdit"})
    action(id)->setVisible(true);
  struct Case {
    const char* name;
    std::function<void()> set;
    QStringList checked;
    bool xmpBatch, sameNameHeader, moves, reject, undelete, undeleteShown;
  };
  const Case cases[] = {
      {"XMP in use", [&] { state.prefs.ints[pref_key::UseXMP] = 1; }, distinct, true, false, true, true, false, false},
      {"XMP not in use", [&] { state.prefs.ints[pref_key::UseXMP] = 0; }, distinct, false, false, true, true, false,
       false},
      {"XMP in use, kept read-only",
       [&] {
         state.prefs.ints[pref_key::UseXMP] = 1;
         state.prefs.ints[pref_key::XMPReadonly] = 1;
       },
       distinct, false, false, true, true, false, false},
      {"XMP in use, two files of one sidecar",
       [&] {
         state.prefs.ints[pref_key::UseXMP] = 1;
         state.prefs.ints[pref_key::DisableBatchXMPIfSameName] = 1;
       },
       sharing, false, true, true, true, false, false},
      {"XMP in use, two files of one sidecar allowed", [&] { state.prefs.ints[pref_key::UseXMP] = 1; }, sharing, true,
       false, true, true, false, false},
      {"browsing with subfolders", [&] { window.openingRoad()->browsing().browsingMode = BrowseSubfolders; }, distinct,
       false, false, false, false, false, false},
      {"the reject folder shown",
       [&] { window.openingRoad()->state().currentFolder = dir.filePath("_Rejected"); }, distinct, false, false, true,
       false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.root().featureSet = 0x1F;  // the single-file keys on the shown file only
    window.openingRoad()->browsing().browsingMode = BrowseFolder;
    window.openingRoad()->state().currentFolder = shootFolder;
    for (const QString& key : {pref_key::UseXMP, pref_key::XMPReadonly, pref_key::DisableBatchXMPIfSameName,
                               pref_key::WriteXMPToJPEGs})
      state.prefs.ints[pref_key_t(key)] = 0;
    c.set();
    model()->setSelectionByPaths({}, true, false);
    model()->setSelectionByPaths(c.checked, true, false);
    EXPECT_EQ(action("Batch_XMPIPTCEdit")->isEnabled(), c.xmpBatch);
    for (int place : {406, 407, 408}) EXPECT_EQ(window.keyact().submenus[place]->isEnabled(), c.xmpBatch) << place;
    EXPECT_EQ(action("XMPActionsHeader")->isVisible(), c.sameNameHeader);
    EXPECT_EQ(action("BatchRenameFiles")->isEnabled(), c.moves);
    EXPECT_EQ(window.keyact().submenus[409]->isEnabled(), c.moves);
    EXPECT_EQ(action("BatchDeleteFiles")->isEnabled(), c.reject);
    EXPECT_EQ(action("BatchUnDeleteFiles")->isEnabled(), c.undelete);
    EXPECT_EQ(action("BatchUnDeleteFiles")->isVisible(), c.undeleteShown);
  }
  window.openingRoad()->state().currentFolder = shootFolder;
  model()->setSelectionByPaths({}, true, false);
}

// The grid's row of the target file sets the XMP and rotation commands and
// shows the row's values: one whose kind has XMP off and XMP kept
// read-only (rotation then allowed or not) turn the commands off; a locked
// file shows no values, its sidecar still takes them.
TEST_F(MainWindowFileCommands, TheGridsRowOfTheFileSetsTheXmpAndRotationCommands) {
  window.root().featureSet = 0x1F;
  kmo_window_state_t state = window.stateForTest();
  state.prefs.ints[pref_key::UseXMP] = 1;
  const QString shown = dir.filePath("IMG_0001.CR2");
  window.openingRoad()->state().currentFile = shown;
  window.gui().viewGrid->scene(-1)->imageShown = true;
  KMO_GI_XMPWindow* panel = window.gui().xmpWindow;
  ASSERT_TRUE(panel && window.gui().bottomBar.rotateLeft);
  const QModelIndex index = model()->indexOfPath(shown);
  ASSERT_TRUE(index.isValid());
  fileInfoData& row = model()->displayedList[index.row()];

  struct Case {
    const char* name;
    bool locked, xmpOff, readOnly, rotateWithoutXmp;
    bool xmpCommands, rotation;
    int rating;
  } cases[] = {
      {"writable", false, false, false, false, true, true, 3},
      {"XMP off for the kind", false, true, false, true, false, false, 3},
      {"read-only, no rotation", false, false, true, false, false, false, 3},
      {"read-only, rotation allowed", false, false, true, true, false, true, 3},
      {"locked", true, false, false, false, true, true, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SharedMetadataCacheItem item(new MetadataCacheItem);
    item->flags = c.xmpOff ? MDI_XMP_OFF : 0;
    item->exif = SharedEXIFXMPItem(new KMO_EXIFXMPItem);
    item->exif->xmp.rating = 3;
    item->exif->xmp.label = 2;
    item->exif->xmp.title = QStringLiteral("Harbour");
    item->exif->orientation = 6;
    row.metadata = item;
    row.main.locked = c.locked ? 1 : 0;
    state.prefs.ints[pref_key::XMPReadonly] = c.readOnly ? 1 : 0;
    state.prefs.ints[pref_key::AllowRotationWOXMP] = c.rotateWithoutXmp ? 1 : 0;
    window.imageControls().enableXMPControls();
    window.imageControls().enableRotationControls();

    window.shownFile().setXMPFromGrid();
    EXPECT_EQ(action("XmpRating3")->isEnabled(), c.xmpCommands);
    EXPECT_EQ(action("Rotate_90_CW")->isEnabled(), c.rotation);
    // The bar's turn buttons follow the shown file's orientation.
    EXPECT_TRUE(window.gui().bottomBar.rotateLeft->isEnabled());
    EXPECT_EQ(panel->shownRating, c.rating);
    EXPECT_EQ(action("XmpRating3")->isChecked(), c.rating == 3);
    EXPECT_EQ(panel->titleText, c.locked ? "" : "Harbour");
    EXPECT_EQ(panel->getLabel(), c.locked ? 0 : 2);
  }
  // A row without a record shows no rating and no label.
  row.metadata = SharedMetadataCacheItem();
  row.main.locked = 0;
  state.prefs.ints[pref_key::XMPReadonly] = 0;
  window.shownFile().setXMPFromGrid();
  EXPECT_EQ(panel->getRating(), 0);
  EXPECT_EQ(panel->getLabel(), 0);
}

namespace {

// The context menu of one file, asked from the main view (on the target
// file) or from image window 0, 1 or 2 (on the file its title names):
// shown for a listed file only, its choice reported with that file.
TEST_F(MainWindowFileCommands, TheSingleFileMenuTakesTheViewsFile) {
  QStringList reported;
  QObject::connect(&window, &KMO_MainWindow::fileContextMenuActivated,
                   [&](const QString& a, const QString& f, const QString&) { reported << a + "|" + f; });
  int shownMenus = 0;
  window.root().selectionStates.contextMenuExec() = [&](QMenu& popup, const QPoint&) {
    ++shownMenus;
    return popup.actions().last();
  };
  KMO_FileContextMenus* menus = window.findChild<KMO_FileContextMenus*>();
  ASSERT_NE(menus, nullptr);
  menus->showForImageWindow(-1, QPoint());
  EXPECT_EQ(shownMenus, 0) << "no target file";

  const QString shown = dir.filePath("IMG_0001.CR2");
  window.openingRoad()->state().currentFile = shown;
  menus->showForImageWindow(3, QPoint());
  EXPECT_EQ(shownMenus, 0) << "no fourth image window";
  menus->showForImageWindow(-1, QPoint());
  EXPECT_EQ(shownMenus, 1);
  EXPECT_EQ(reported, QStringList({"DeleteFiles|" + shown}));

  ASSERT_NE(window.gui().viewGrid, nullptr);
  for (int imageWindow : {0, 1, 2}) {
    SCOPED_TRACE(imageWindow);
    KMO_ViewTitle* title = window.gui().viewGrid->title(imageWindow);
    ASSERT_TRUE(title && title->fileNameLabel);
    reported.clear();
    const int before = shownMenus;
    title->fileNameLabel->setProperty("_fullpath", dir.filePath("IMG_0003.CR2"));
    menus->showForImageWindow(imageWindow, QPoint());
    EXPECT_EQ(shownMenus, before + 1);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.first().endsWith("|" + dir.filePath("IMG_0003.CR2"))) << reported.first().toStdString();
    title->fileNameLabel->setProperty("_fullpath", dir.filePath("not_listed.CR2"));
    menus->showForImageWindow(imageWindow, QPoint());
    EXPECT_EQ(shownMenus, before + 1) << "a file not in the list";
  }
}

}  // namespace

namespace {

// The window's XMP controls: switched off with the rating and label
// commands, the bar's buttons and the XMP panel; switched on only with XMP
// in use and an image or the grid on screen, the reject command shown as
// the preferences ask.
TEST_F(MainWindowFileCommands, TheXmpControlsSwitchTogether) {
  kmo_window_state_t state = window.stateForTest();
  state.prefs.ints[pref_key::UseXMP] = 1;
  state.prefs.ints[pref_key::ShowXMPRejectButton] = 1;
  window.show();
  window.gui().centralStack->setCurrentIndex(1);  // the grid on screen
  KMO_BB_Button* three = window.gui().bottomBar.ratingButtons[3];
  ASSERT_NE(three, nullptr);
  const auto xmpOn = [&] {
    return std::make_tuple(action("XmpRating3")->isEnabled(), action("XMPLabelSelect")->isEnabled(), three->isEnabled());
  };
  window.enableXMPControls();
  EXPECT_EQ(xmpOn(), std::make_tuple(true, true, true));
  EXPECT_TRUE(action("XMPRReject")->isVisible());
  window.disableXMPControls(true);
  EXPECT_EQ(xmpOn(), std::make_tuple(false, false, false));

  state.prefs.ints[pref_key::UseXMP] = 0;
  window.enableXMPControls();
  EXPECT_EQ(xmpOn(), std::make_tuple(false, false, false)) << "XMP not in use";
  state.prefs.ints[pref_key::UseXMP] = 1;
  window.enableXMPControls();
  EXPECT_EQ(xmpOn(), std::make_tuple(true, true, true));

  // Without an image or the grid on screen only the menu and the reject
  // command come back.
  window.disableXMPControls(true);
  window.gui().centralStack->setCurrentIndex(0);
  state.prefs.ints[pref_key::ShowXMPRejectButton] = 0;
  window.enableXMPControls();
  EXPECT_EQ(xmpOn(), std::make_tuple(false, false, false));
  EXPECT_FALSE(action("XMPRReject")->isVisible());
  EXPECT_TRUE(window.keyact().top_menus.at(6)->isEnabled());
}

}  // namespace
