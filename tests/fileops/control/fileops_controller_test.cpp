// The file-operation controller's connections on a constructed window: a
// new shown file renames its entries, a new selection its count, a new
// shown folder sweeps what a killed transfer left there and ends the undo
// history where the browsing mode asks; the folder panel's drops and
// folder requests reach the controller.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <QStackedWidget>
#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "fileops/base/file_op_action_rules.h"
#include "fileops/base/kmo_undo_stack.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/control/window_copy_move.h"
#include "fileops/control/window_rename.h"
#include "fileops/kmo_rename_dialog.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_bb_two_width_label.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/thumbnails/thumb_records.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_bar_files.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/external_program_keys.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_state.h"
#include "window/selection_states.h"
#include "window/shown_file.h"
#include "window/window_actions.h"
#include "window/window_dialogs.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace fileops_controller_test {
namespace {

// The entries name the file the window sets as shown; while no image is
// shown they speak of the current file.
TEST(FileOpsControllerWindow, ANewShownFileRenamesTheEntriesAndANewSelectionItsCount) {
  KMO_MainWindow window;
  ASSERT_TRUE(quietWindow(window));
  QTimer watchdog;
  closeDisplayReports(watchdog);
  const QString workingFolder = QDir::currentPath();
  QAction* rename = window.keyact().action_map.value(QStringLiteral("RenameFile"));
  QAction* refresh = window.keyact().action_map.value(QStringLiteral("RefreshFile"));
  ASSERT_TRUE(rename && refresh);
  const auto fileSet = [&](const QString& target, const QString& renameText, const QString& refreshText) {
    SCOPED_TRACE(qPrintable(target));
    rename->setText(QStringLiteral("stale"));
    refresh->setText(QStringLiteral("stale"));
    emit window.context().fileSet(target, false, 0u);
    EXPECT_EQ(rename->text(), renameText);
    EXPECT_EQ(refresh->text(), refreshText);
  };
  fileSet(QStringLiteral("/photos/IMG_0001.CR2"), QStringLiteral("Rename current file"),
          QStringLiteral("Refresh current file"));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QStringList paths = writeBarFiles(dir.path(), {"a.dng", "b.dng"});
  ASSERT_EQ(paths.size(), 2);
  deliverNewList(window, dir.path(), paths);
  window.shownFile().setCurrentFile(paths[0], 0);
  ASSERT_TRUE(
      kmo::test::waitFor([&] { return window.openingRoad()->state().currentFile == paths[0]; }, 30000));
  kmo::test::settle(30);
  ASSERT_TRUE(kmo::test::waitFor([&] { return !window.openingRoad()->lock().isHeld(); }, 30000));
  fileSet(paths[1], QStringLiteral("Rename b.dng"), QStringLiteral("Reload b.dng"));
  QDir::setCurrent(workingFolder);

  KMO_BB_TwoWidthLabel* count = window.gui().bottomBar.selectedCount;
  ASSERT_NE(count, nullptr);
  count->setText(QStringLiteral("9"));
  emit window.context().selectionChanged(0, KMO_SELECTION_NEW, QSet<QString>(), QSet<QString>());
  EXPECT_EQ(count->text(), QString());
}

// A new shown folder ends the undo history of another folder, unless the
// list spans several folders (subfolders, a fixed list); an empty folder
// name leaves it. A temporary file a killed write left there goes.
TEST(FileOpsControllerWindow, ANewShownFolderSweepsItAndEndsTheUndoHistoryByMode) {
  KMO_MainWindow window;
  ASSERT_TRUE(quietWindow(window));
  window.stateForTest().prefs.ints[pref_key::UndoClearOnFolderChange] = 1;
  KMO_UndoCommands& undo = window.fileOpsController()->undo();
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString other = QDir(root.path()).absoluteFilePath(QStringLiteral("other"));
  ASSERT_TRUE(QDir().mkpath(other));
  KMO_Undo_record record;
  record.type = KMO_UNDO_RATING;
  KMO_Undo_item item;
  item.path = other + QStringLiteral("/a.dng");
  record.items << item;

  const struct {
    browsingMode_t mode;
    bool named;
    bool cleared;
  } cases[] = {
      {BrowseFolder, true, true},    {BrowseSubfolders, true, false}, {BrowseFixedList, true, false},
      {BrowseHotfolder, true, true}, {BrowseFolder, false, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " named " << c.named);
    const QString folder = QDir(root.path()).absoluteFilePath(QString::number(n++));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString stale = folder + QStringLiteral("/.a.xmp.78e53e91.tmp");
    QFile file(stale);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("<x:xmpmeta") > 0);
    file.close();
    const timeval longAgo[2] = {{1500000000, 0}, {1500000000, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(stale).constData(), longAgo), 0);
    undo.stack().clear();
    undo.stack().push(record, 10);
    window.openingRoad()->browsing().browsingMode = c.mode;

    emit window.context().currentFolderChanged(c.named ? folder : QString(), QString());
    EXPECT_EQ(undo.stack().isEmpty(), c.cleared);
    if (c.named)
      EXPECT_TRUE(kmo::test::waitFor([&] { return !QFile::exists(stale); }, 10000));
    else
      EXPECT_TRUE(QFile::exists(stale));
  }
  window.openingRoad()->browsing().browsingMode = BrowseFolder;
}

// Storing a record enables and retitles the undo entry; undoing a record no
// routine knows drops it and the entry then names the record beneath it,
// and with the stack empty the entry is disabled with its plain title.
TEST(FileOpsControllerWindow, UndoDropsARecordOfNoKnownKindAndRetitlesTheEntryByTheNextOne) {
  KMO_MainWindow window;
  ASSERT_TRUE(quietWindow(window));
  window.stateForTest().prefs.ints[pref_key::UndoDepth] = 10;
  KMO_UndoCommands& undo = window.fileOpsController()->undo();
  QAction* entry = window.keyact().action_map.value(QStringLiteral("UndoFileOp"));
  ASSERT_TRUE(entry);
  undo.clearUndoStack();
  EXPECT_FALSE(entry->isEnabled());
  const QString plainTitle = entry->text();

  KMO_Undo_record rating;
  rating.type = KMO_UNDO_RATING;
  rating.items << KMO_Undo_item() << KMO_Undo_item();
  undo.storeUndo(rating);
  EXPECT_TRUE(entry->isEnabled());
  EXPECT_EQ(entry->text(), kmo_undo_action_text(1, rating));
  EXPECT_NE(entry->text(), plainTitle);

  KMO_Undo_record unknown;
  unknown.type = 11;
  undo.storeUndo(unknown);
  EXPECT_EQ(undo.stack().size(), 2);
  EXPECT_EQ(entry->text(), plainTitle);

  undo.undoLastOp();
  EXPECT_EQ(undo.stack().size(), 1);
  EXPECT_TRUE(entry->isEnabled());
  EXPECT_EQ(entry->text(), kmo_undo_action_text(1, rating));

  undo.clearUndoStack();
  EXPECT_FALSE(entry->isEnabled());
  EXPECT_EQ(entry->text(), plainTitle);
  // With nothing to undo the command changes nothing.
  undo.undoLastOp();
  EXPECT_FALSE(entry->isEnabled());
}

// Drops onto the folder tree and the favourites, and the tree's removal,
// renaming, reveal and refresh requests, each connected once.
TEST(FileOpsControllerWindow, TheFolderPanelsRequestsReachTheController) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  folders_data_t* folders = window.root().foldersData;
  KMO_FileOpsController* ops = window.fileOpsController();
  KMO_FolderTreeCommands* o = &ops->folderTree();
  KMO_RejectCommands* drops = &ops->reject();
  ASSERT_TRUE(folders && folders->view && ops && window.gui().foldersWindow);
  if (!folders->tree) GTEST_SKIP() << "the folder panel shows no tree";
  KMO_FavoriteFoldersView* favorites = window.gui().foldersWindow->favoritePanel->view;
  KMO_FileSystemTree* tree = folders->tree;
  KMO_DirView* view = folders->view;
  using C = KMO_FolderTreeCommands;
  using R = KMO_RejectCommands;
  const struct {
    const char* name;
    std::function<bool()> disconnectIt;
  } cases[] = {
      {"tree drop",
       [&] {
         return QObject::disconnect(view, &KMO_DirView::filesDropped, drops, &R::filesDroppedToFolder);
       }},
      {"remove",
       [&] { return QObject::disconnect(view, &KMO_DirView::wantRemoveFolder, o, &C::wantRemoveFolder); }},
      {"renamed",
       [&] { return QObject::disconnect(tree, &KMO_FileSystemTree::folderRenamed, o, &C::folderRenamed); }},
      {"rename",
       [&] {
         return QObject::disconnect(tree, &KMO_FileSystemTree::wantRenameFolder, o, &C::wantRenameFolder);
       }},
      {"reveal",
       [&] { return QObject::disconnect(view, &KMO_DirView::wantRevealFolder, o, &C::wantRevealFolder); }},
      {"refresh",
       [&] { return QObject::disconnect(view, &KMO_DirView::wantRefreshFolder, o, &C::wantRefreshFolder); }},
      {"favourite drop",
       [&] {
         return QObject::disconnect(favorites, &KMO_FavoriteFoldersView::filesDropped, drops,
                                    &R::filesDroppedToFolder);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.disconnectIt());
    EXPECT_FALSE(c.disconnectIt());
  }
}

// A window listing three files of a folder, the first the current file.
class FileOpsListedWindow : public kmo::test::ListedBarFilesWindow {
 protected:
  void SetUp() override {
    ListedBarFilesWindow::SetUp();
    if (HasFatalFailure()) return;
    window.context().setCurrentFile(paths[0]);
  }
};

// An undone operation hands back what it took from the list, in the
// program's own selection mode only: its checked files become the checked
// ones, and its first file is opened again; each by its own flag, and a
// record without files opens nothing.
TEST_F(FileOpsListedWindow, AnUndoneOperationRestoresItsChecksAndOpensItsFirstFileByItsFlags) {
  QTimer watchdog;
  closeDisplayReports(watchdog);
  KMO_ThumbModel* model = window.thumbnailData()->model;
  const auto item = [](const QString& path, FUF_Bits bits) {
    KMO_Undo_item i;
    i.path = path;
    i.bits = bits;
    return i;
  };
  const QList<KMO_Undo_item> items = {item(paths[2], FUF_CHECKED), item(paths[1], 0),
                                      item(paths[0], FUF_CHECKED)};
  const int both = KMO_UNDO_RESTORE_CHECKS | KMO_UNDO_RESTORE_CURRENT;
  const struct {
    const char* name;
    int ownSelection;
    int flags;
    bool withItems;
    QSet<QString> checked;
    QString opened;
  } cases[] = {
      {"checks and current", 1, both, true, {paths[0], paths[2]}, paths[2]},
      {"checks only", 1, KMO_UNDO_RESTORE_CHECKS, true, {paths[0], paths[2]}, QString()},
      {"current only", 1, KMO_UNDO_RESTORE_CURRENT, true, {paths[1]}, paths[2]},
      {"no files", 1, KMO_UNDO_RESTORE_CURRENT, false, {paths[1]}, QString()},
      {"shared selection mode", 0, both, true, {paths[1]}, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window.stateForTest().prefs.ints[pref_key::KMOOwnSelectionMode] = c.ownSelection;
    window.thumbnailData()->setFileActivationState(QString(), 0, false);
    model->setSelectionByPaths({paths[1]}, true, false);
    KMO_Undo_record record;
    record.type = KMO_UNDO_MOVE;
    record.flags = c.flags;
    if (c.withItems) record.items = items;
    QSignalSpy opened(window.thumbnailData(), &thumbnail_data_t::openFileFast);
    QSignalSpy announced(&window.context(), &KMO_Context::selectionChanged);
    window.fileOpsController()->undo().restoreUndoSelectionActive(record);
    EXPECT_EQ(model->checkSet, c.checked);
    // Restored checks are announced as a new selection of the record's files.
    const bool restoresChecks = c.ownSelection > 0 && (c.flags & KMO_UNDO_RESTORE_CHECKS);
    if (restoresChecks) {
      ASSERT_GE(announced.count(), 1);
      EXPECT_EQ(announced.last()[0].toInt(), 3);
      EXPECT_EQ(announced.last()[1].value<KMO_SELECTION_CHANGED_FLAGS>(), KMO_SELECTION_NEW);
      EXPECT_EQ(announced.last()[2].value<QSet<QString>>(), c.checked);
    } else {
      EXPECT_EQ(announced.count(), 0);
    }
    ASSERT_EQ(opened.count(), c.opened.isEmpty() ? 0 : 1);
    if (!c.opened.isEmpty()) EXPECT_EQ(opened.first().first().toString(), c.opened);
    kmo::test::settle(30);
    EXPECT_TRUE(kmo::test::waitFor([&] { return !window.openingRoad()->lock().isHeld(); }, 30000));
  }
}

// With the single-file keys on the current file, checked files are given XMP
// values together only while XMP is in use and writable: the batch XMP
// menus follow the preferences at each change of the checked files.
TEST_F(FileOpsListedWindow, TheBatchXmpMenusFollowWhetherXmpIsWritable) {
  window.thumbnailData()->model->setSelectionByPaths({paths[1], paths[2]}, true, false);
  const struct {
    int useXmp, readOnly;
    bool enabled;
  } cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}, {1, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "use " << c.useXmp << " read-only " << c.readOnly);
    window.stateForTest().prefs.ints[pref_key::UseXMP] = c.useXmp;
    window.stateForTest().prefs.ints[pref_key::XMPReadonly] = c.readOnly;
    window.root().selectionStates._selectionChanged(2);
    for (int place : {406, 407, 408}) {
      QMenu* menu = window.keyact().submenus.value(place, nullptr);
      ASSERT_TRUE(menu) << place;
      EXPECT_EQ(menu->isEnabled(), c.enabled) << place;
    }
  }
}

// The bottom bar counts the files a batch command would take: the checked
// ones, and with "Both" the current file too when it is not checked.
TEST_F(FileOpsListedWindow, TheSelectedCountHoldsTheCurrentFileWhereTheBatchTakesIt) {
  KMO_BB_TwoWidthLabel* count = window.gui().bottomBar.selectedCount;
  ASSERT_NE(count, nullptr);
  const struct {
    int singleFileBatchMode;
    QStringList checked;
    QString shown;
  } cases[] = {
      {0, {}, ""},
      {2, {}, "1"},
      {2, {paths[1]}, "2"},
      {2, {paths[0], paths[1]}, "2"},
      {0, {paths[1], paths[2]}, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.singleFileBatchMode << " " << c.checked.size());
    window.stateForTest().prefs.ints[pref_key::SingleFileBatchMode] = c.singleFileBatchMode;
    window.thumbnailData()->model->setSelectionByPaths(c.checked, true, false);
    count->setText(QStringLiteral("stale"));
    emit window.context().selectionChanged(c.checked.size(), KMO_SELECTION_NEW, QSet<QString>(),
                                           QSet<QString>());
    EXPECT_EQ(count->text(), c.shown);
  }
}

// In the grid with several files checked the commands act on them: the
// rating and rotation headers count them, and a program whose slot does
// not take several files is disabled; one that does stays enabled.
TEST_F(FileOpsListedWindow, SeveralCheckedFilesInTheGridRetitleTheHeadersAndLimitThePrograms) {
  ASSERT_TRUE(window.gui().centralStack && window.gui().centralStack->count() > 1);
  window.gui().centralStack->setCurrentIndex(1);
  kmo_window_state_t state = window.stateForTest();
  state.prefs.strings[external_program_key(3)] = paths[2];
  window.root().actions.updateLabels();
  QAction* program = window.keyact().action_map.value(QStringLiteral("ExternalProg3"));
  QAction* rating = window.keyact().action_map.value(QStringLiteral("XMPRatingMultiFileHeader"));
  QAction* rotation = window.keyact().action_map.value(QStringLiteral("XMPRotateMultiFileActionsHeader"));
  QAction* ratingRefused = window.keyact().action_map.value(QStringLiteral("XMPRatingDisabledActionsHeader"));
  QAction* rotationRefused =
      window.keyact().action_map.value(QStringLiteral("XMPRotateDisabledActionsHeader"));
  QAction* marked = window.keyact().action_map.value(QStringLiteral("XmpRating3"));
  ASSERT_TRUE(program && rating && rotation && ratingRefused && rotationRefused && marked);
  ASSERT_NE(window.gui().bottomBar.selectedCount, nullptr);
  ASSERT_TRUE(program->isVisible());
  const struct {
    QStringList checked;
    int batchSupport;
    bool programEnabled;
  } cases[] = {
      {{paths[0], paths[1]}, 0, false},
      {{paths[0], paths[1], paths[2]}, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.checked.size() << " support " << c.batchSupport);
    state.prefs.ints[pref_key::ExternalProgBatchSupport3] = c.batchSupport;
    window.thumbnailData()->model->setSelectionByPaths(c.checked, true, false);
    program->setEnabled(true);
    // What a single file left: hidden batch headers, shown refusals, a
    // marked rating.
    rating->setVisible(false);
    rotation->setVisible(false);
    for (QAction* refusal : {ratingRefused, rotationRefused}) refusal->setVisible(true);
    marked->setChecked(true);
    emit window.context().selectionChanged(c.checked.size(), KMO_SELECTION_NEW, QSet<QString>(),
                                           QSet<QString>());
    EXPECT_EQ(rating->text(), QStringLiteral("Rate/Label %1 selected files").arg(c.checked.size()));
    EXPECT_EQ(rotation->text(), QStringLiteral("Rotate %1 selected files").arg(c.checked.size()));
    EXPECT_TRUE(rating->isVisible());
    EXPECT_TRUE(rotation->isVisible());
    EXPECT_FALSE(ratingRefused->isVisible());
    EXPECT_FALSE(rotationRefused->isVisible());
    EXPECT_FALSE(marked->isChecked());
    EXPECT_EQ(window.gui().bottomBar.selectedCount->text(), QString::number(c.checked.size()));
    EXPECT_EQ(program->isEnabled(), c.programEnabled);
  }
}

// With the single-file keys acting on the selection, one targeted file
// enables every shown program slot, the first to the last; a hidden slot
// and, without that mode, every slot keep their state.
TEST_F(FileOpsListedWindow, OneTargetedFileUnderBatchKeysEnablesEveryShownProgram) {
  kmo_window_state_t state = window.stateForTest();
  for (int slot = 1; slot <= 10; ++slot) state.prefs.strings[external_program_key(slot)] = paths[2];
  window.root().actions.updateLabels();
  QList<QAction*> programs;
  for (int slot = 1; slot <= 10; ++slot) {
    programs.append(window.keyact().action_map.value(external_program_action_name(slot, false), nullptr));
    ASSERT_TRUE(programs.back() && programs.back()->isVisible()) << slot;
  }
  const struct {
    quint32 features;
    bool enabled;
  } cases[] = {{0x1Eu, true}, {0x1Bu, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.features);
    window.root().featureSet = c.features;
    for (QAction* program : programs) program->setEnabled(false);
    programs[4]->setVisible(false);
    window.fileOpsController()->entries().fileMenuSetupOps(MMO_CurrentFileChanged, paths[0], false, 1, 0);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(programs[k]->isEnabled(), c.enabled && k != 4) << "slot " << k + 1;
    programs[4]->setVisible(true);
  }
  // Several checked files in the grid: every slot, the first to the last,
  // whose program takes one file at a time is disabled.
  ASSERT_TRUE(window.gui().centralStack && window.gui().centralStack->count() > 1);
  window.gui().centralStack->setCurrentIndex(1);
  window.root().featureSet = 0x1Eu;
  for (int slot = 1; slot <= 10; ++slot)
    state.prefs.ints[external_program_batch_support_key(slot)] = slot % 2;
  window.thumbnailData()->model->setSelectionByPaths({paths[0], paths[1]}, true, false);
  for (QAction* program : programs) program->setEnabled(true);
  emit window.context().selectionChanged(2, KMO_SELECTION_NEW, QSet<QString>(), QSet<QString>());
  for (int k = 0; k < 10; ++k) EXPECT_EQ(programs[k]->isEnabled(), (k + 1) % 2 == 1) << "slot " << k + 1;
}

// The file a single-file command takes: the current file; with none, the
// grid's active thumbnail while the grid shows without raw reading (none
// when the grid has no active file), else none. The batch takes the
// checked files with that file where "Both" asks; the working folder is
// the current folder, else the opened one.
TEST_F(FileOpsListedWindow, TheSingleTargetIsTheCurrentFileElseTheGridsActiveThumbnail) {
  KMO_FileOpsTargets& targets = window.fileOpsController()->targets();
  for (const auto& c : gridFileCases()) {
    SCOPED_TRACE(c.name);
    window.context().setCurrentFile(rowPath(c.shown));
    ASSERT_TRUE(setGridState(c.active, c.grid, c.rawRead));
    EXPECT_EQ(targets.singleTarget(), rowPath(c.takes));
  }

  window.stateForTest().prefs.ints[pref_key::SingleFileBatchMode] = 2;
  window.thumbnailData()->model->setSelectionByPaths({paths[1]}, true, false);
  window.context().setCurrentFile(QString());
  ASSERT_TRUE(setGridState(2, true, false));
  QStringList batch = targets.selectedFileSetAndList().pathList;
  batch.sort();
  EXPECT_EQ(batch, (QStringList{paths[1], paths[2]}));
  ASSERT_TRUE(setGridState(-1, false, false));

  KMO_OpeningState& state = window.openingRoad()->state();
  state.openedFolder = QStringLiteral("/shots/opened");
  state.currentFolder = QStringLiteral("/shots/current");
  EXPECT_EQ(targets.workingFolder(), QStringLiteral("/shots/current"));
  state.currentFolder.clear();
  EXPECT_EQ(targets.workingFolder(), QStringLiteral("/shots/opened"));
}

// The copy and move commands' view of the list: rows by the exact spelling
// of their paths, the rows a command takes (the named files, else the
// checked ones) sorted and once each, the check marks, and whether an
// undo is kept.
TEST_F(FileOpsListedWindow, CopyAndMoveFindTheirRowsByTheExactPath) {
  KMO_WindowCopyMove& parts = *window.fileOpsController()->copyMove().copyMoveParts();
  EXPECT_EQ(parts.rowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(parts.rowPath(row), paths[row]);
    EXPECT_EQ(parts.rowOfPath(paths[row]), row);
  }
  EXPECT_EQ(parts.rowOfPath(dir.filePath("A.DNG")), -1);
  EXPECT_EQ(parts.rowOfPath(QString()), -1);
  kmo_filelist_t named;
  for (const QString& p : {paths[2], dir.filePath("gone.dng"), paths[0], paths[2]}) named.add(p);
  EXPECT_EQ(parts.targetRows(named), QList<int>({0, 2}));
  window.thumbnailData()->model->setSelectionByPaths({paths[1], paths[2]}, true, false);
  EXPECT_EQ(parts.targetRows(kmo_filelist_t()), QList<int>({1, 2}));
  EXPECT_TRUE(parts.isChecked(paths[1]));
  EXPECT_FALSE(parts.isChecked(paths[0]));
  for (int depth : {0, 1, 10}) {
    window.stateForTest().prefs.ints[pref_key::UndoDepth] = depth;
    EXPECT_EQ(parts.undoKept(), depth > 0);
  }
}

// The copy and move commands' other questions to the window: whether a
// destination lies in a browse spanning folders (its folders compared
// without letter case, in subfolder and fixed-list browsing only), the
// rejected files' folder by the preferences, paths on disk (a dangling
// link exists), the folder tree's monitoring held while files move, the
// current row and the canonical folder of a file.
TEST_F(FileOpsListedWindow, CopyAndMoveAnswerTheirOtherQuestionsFromTheWindow) {
  KMO_WindowCopyMove& parts = *window.fileOpsController()->copyMove().copyMoveParts();
  kmo_browsing_t& browsing = window.openingRoad()->browsing();
  const kmo_browsing_t browsingBefore = browsing;
  const struct {
    browsingMode_t mode;
    const char* destination;
    bool inside;
  } browses[] = {
      {BrowseFolder, "/shots/day", false},    {BrowseSubfolders, "/shots/day", true},
      {BrowseSubfolders, "/Shots/DAY", true}, {BrowseSubfolders, "/shots/night", false},
      {BrowseFixedList, "/shots/day", true},  {BrowseHotfolder, "/shots/day", false},
  };
  for (const auto& b : browses) {
    SCOPED_TRACE(testing::Message() << int(b.mode) << " " << b.destination);
    browsing.browsingMode = b.mode;
    browsing.browseFolders = {QStringLiteral("/shots/day"), QStringLiteral("/shots/day/")};
    EXPECT_EQ(parts.destinationInBrowsedTree(QString::fromLatin1(b.destination)), b.inside);
  }
  browsing = browsingBefore;

  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.strings[pref_key::LocalTrashFolderName] = QStringLiteral("_Culled");
  prefs.strings[pref_key::GlobalTrashFolderName] = QStringLiteral("/trash/all");
  for (const bool global : {false, true}) {
    SCOPED_TRACE(global ? "global" : "local");
    prefs.ints[pref_key::UseGlobalTrashFolder] = global ? 1 : 0;
    EXPECT_EQ(parts.useGlobalTrashFolder(), global);
    EXPECT_EQ(parts.rejectedFolderName(), global ? QStringLiteral("/trash/all") : QStringLiteral("_Culled"));
  }

  const QString dangling = dir.filePath(QStringLiteral("dangling.dng"));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere.dng")), dangling));
  EXPECT_TRUE(parts.exists(paths[0]));
  EXPECT_TRUE(parts.exists(dangling));
  EXPECT_FALSE(parts.exists(dir.filePath(QStringLiteral("nowhere.dng"))));
  EXPECT_TRUE(parts.writable(dir.path()));
  EXPECT_FALSE(parts.writable(dir.filePath(QStringLiteral("nowhere/x.dng"))));
  EXPECT_EQ(parts.canonicalFolderOf(paths[1]), QFileInfo(dir.path()).canonicalFilePath());
  EXPECT_TRUE(parts.sameFileSystem(paths[0], dir.path()));

  EXPECT_FALSE(parts.rowLocked(-1));
  EXPECT_FALSE(parts.rowLocked(0));
  EXPECT_TRUE(parts.rowPaired(0).isEmpty());

  ASSERT_TRUE(window.root().foldersData && window.root().foldersData->tree);
  for (const bool paused : {true, false}) {
    parts.folderMonitorPaused(paused);
    EXPECT_EQ(window.root().foldersData->tree->monitorPaused, paused ? 1 : 0);
  }
}

// The rename command's view of the window: a browse spanning folders (by
// its kind), rows by path, the current row (the shown file, else the grid's
// active one), the checked rows (all, or those of a set), lock states and
// check marks, and the sequence number kept for the next rename.
TEST_F(FileOpsListedWindow, RenameAnswersItsQuestionsFromTheWindow) {
  KMO_WindowRename& parts = *window.fileOpsController()->rename().renameParts();
  kmo_browsing_t& browsing = window.openingRoad()->browsing();
  const browsingMode_t modeBefore = browsing.browsingMode;
  const struct {
    browsingMode_t mode;
    bool special;
  } modes[] = {
      {BrowseFolder, false}, {BrowseSubfolders, true}, {BrowseFixedList, true}, {BrowseHotfolder, false}};
  for (const auto& m : modes) {
    browsing.browsingMode = m.mode;
    EXPECT_EQ(parts.specialBrowseMode(), m.special) << int(m.mode);
  }
  browsing.browsingMode = modeBefore;

  EXPECT_EQ(parts.rowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(parts.rowOfPath(paths[row]), row);
    EXPECT_EQ(parts.rowPath(row), paths[row]);
    EXPECT_TRUE(parts.rowPaired(row).isEmpty());
    EXPECT_EQ(parts.rowLockState(row), window.thumbnailData()->model->itemAt(row).main.locked);
  }
  EXPECT_EQ(parts.rowOfPath(QString()), -1);
  EXPECT_EQ(parts.rowOfPath(dir.filePath(QStringLiteral("gone.dng"))), -1);
  EXPECT_EQ(parts.rowLockState(-1), -1);

  window.thumbnailData()->model->setSelectionByPaths({paths[0], paths[2]}, true, false);
  EXPECT_EQ(parts.checkedRows(QSet<QString>()), QList<int>({0, 2}));
  EXPECT_TRUE(parts.isChecked(paths[2]));
  EXPECT_FALSE(parts.isChecked(paths[1]));

  window.shownFile().setCurrentFile(paths[1], 0);
  EXPECT_EQ(parts.currentRow(), 1);
  EXPECT_EQ(parts.currentPath(), paths[1]);

  // Without a shown file, the grid's active thumbnail, where the grid shows
  // without raw reading; no row, no path without an active one.
  QStackedWidget* central = window.gui().centralStack;
  ASSERT_TRUE(central && central->count() > 1);
  window.shownFile().setCurrentFile(QString(), 0);
  window.context().setCurrentFile(QString());
  central->setCurrentIndex(1);
  for (const int active : {2, -1}) {
    SCOPED_TRACE(active);
    window.thumbnailData()->setFileActivationState(active >= 0 ? paths[active] : QString(),
                                                   active >= 0 ? 2 : 0, false);
    EXPECT_EQ(parts.currentRow(), active);
    EXPECT_EQ(parts.currentPath(), active >= 0 ? paths[active] : QString());
  }
  central->setCurrentIndex(0);

  for (const int sequence : {7, 120}) {
    parts.storeSequence(sequence);
    EXPECT_EQ(parts.storedSequence(), sequence);
  }
  // The rename dialog takes the sequence a run hands it; the files that go
  // with an image come from the copy and move preference.
  ASSERT_TRUE(window.root().dialogs.renameDialog());
  for (const int sequence : {9, 31}) {
    parts.setDialogSequence(sequence);
    EXPECT_EQ(window.root().dialogs.renameDialog()->sequenceSpin->value(), sequence);
  }
  window.fileOpsController()->copyMove().setCopyMoveExtensions(QStringLiteral("*+.dop dng+pp3"));
  EXPECT_EQ(parts.additionalSuffixes(paths[0]), QStringList({"dng.dop", "pp3"}));
  window.fileOpsController()->copyMove().setCopyMoveExtensions(QString());
  EXPECT_TRUE(parts.additionalSuffixes(paths[0]).isEmpty());
  unsigned seconds = 1;
  int milliseconds = 1;
  EXPECT_FALSE(parts.shotTime(dir.filePath(QStringLiteral("gone.dng")), seconds, milliseconds));
  // A file whose metadata is at hand gives its capture time.
  kmo::test::XmpValues shot;
  shot.captureTime = 1700000000u;
  shot.captureMs = 250;
  window.thumbnailData()->decoder->metadataCache().put(paths[1], kmo::test::metadataItem(shot));
  ASSERT_TRUE(parts.shotTime(paths[1], seconds, milliseconds));
  EXPECT_EQ(seconds, 1700000000u);
  EXPECT_EQ(milliseconds, 250);
}

}  // namespace
}  // namespace fileops_controller_test
