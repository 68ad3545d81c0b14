// The copy and move commands of the window, every variant from its action:
// to the recent target, to a folder asked for, to a new subfolder, for the
// shown file and for the checked files. Each leaves on disk what it
// promised, asks with its own caption and texts, keeps its recent target
// list, and its undo brings the folders back; the refusals move nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <QUrl>
#include "app/base/action_features.h"
#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "fileops/base/kmo_undo_stack.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/control/window_copy_move.h"
#include "fileops/control/window_reject.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "tests/support/fileops/scripted_copy_move_boxes.h"
#include "tests/support/fileops/scripted_reject_boxes.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_bar_files.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/shown_file.h"
#include "window/window_actions.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_copy_move_commands_test {

namespace {

QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class CopyMoveCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(quietWindow(window));
    workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir(root.path()).mkpath("A"));
    ASSERT_TRUE(QDir(root.path()).mkpath("D"));
    folderA = QDir(root.path()).filePath("A");
    folderD = QDir(root.path()).filePath("D");
    paths = writeBarFiles(folderA, {"a.dng", "b.dng", "c.dng"});
    ASSERT_EQ(paths.size(), 3);
    deliverNewList(window, folderA, paths);
    window.shownFile().setCurrentFile(paths[0], 0);
    ASSERT_EQ(window.openingRoad()->state().currentFolder, folderA);

    script = std::make_unique<kmo::test::ScriptedCopyMoveBoxes>(
        *window.fileOpsController()->copyMove().copyMoveParts());
    script->box = [this](kmo_cm_box, const QString& title, const QString&) {
      asked << title;
      lockedWhenAsked << window.thumbnailData()->model->selectionLocked;
      return true;
    };
    // A warning is noted by its title, marked when it is shown as critical.
    script->warning = [this](const QString& title, const QString&, bool critical) {
      warned << (critical ? QStringLiteral("critical: ") : QString()) + title;
    };
    script->folder = [this](const QString& title, const QString& start) {
      asked << title;
      lockedWhenAsked << window.thumbnailData()->model->selectionLocked;
      starts << start;
      return folderAnswer;
    };
    script->subfolderName = [this](const QString& verb, int count, const QString& name) {
      asked << QStringLiteral("%1 %2 %3").arg(verb).arg(count).arg(name);
      lockedWhenAsked << window.thumbnailData()->model->selectionLocked;
      return subfolderAnswer;
    };
    script->summary = [this](const QString& title, const QString&, int) { summaries << title; };
    // A dialog none of the stand-ins answers is named and closed; the
    // display's report that the window has no OpenGL here is only closed.
    QObject::connect(&watchdog, &QTimer::timeout, [this] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        if (dialog->windowTitle() != QLatin1String("File display")) unexpected << dialog->windowTitle();
        dialog->reject();
      }
    });
    watchdog.start(50);
  }
  void TearDown() override {
    EXPECT_TRUE(unexpected.isEmpty()) << qPrintable(unexpected.join(", "));
    QDir::setCurrent(workingFolder);
  }

  void check(const QStringList& names) {
    window.thumbnailData()->model->setSelectionByPaths(
        [&] {
          QStringList p;
          for (const QString& n : names) p << QDir(folderA).filePath(n);
          return p;
        }(),
        true, false);
  }

  void trigger(const char* id, const QString& data = QString()) {
    QAction* action = window.keyact().action_map.value(QString::fromLatin1(id));
    ASSERT_TRUE(action) << id;
    action->setData(data);
    action->setEnabled(true);
    action->trigger();
    settled();
  }

  // A moved shown file opens the next one: the commands wait for the
  // processing lock that opening holds.
  void settled() {
    kmo::test::settle(30);
    EXPECT_TRUE(kmo::test::waitFor([&] { return !window.openingRoad()->lock().isHeld(); }, 30000));
  }

  QStringList recent(const char* key) { return KMO_Settings().value(QLatin1String(key)).toStringList(); }

  QTemporaryDir root;
  QString workingFolder, folderA, folderD;
  QStringList paths;
  KMO_MainWindow window;
  std::unique_ptr<kmo::test::ScriptedCopyMoveBoxes> script;
  QStringList asked, warned, starts, summaries;
  QList<bool> lockedWhenAsked;  // the list's selection lock at each question
  QString folderAnswer, subfolderAnswer;
  QStringList unexpected;
  QTimer watchdog;
};

// Every command that copies or moves: what it asks, where the files end,
// the recent target list it joins, and the undo that brings it back.
TEST_F(CopyMoveCommands, EachVariantDoesWhatItSaysAndItsUndoTakesItBack) {
  struct Case {
    const char* action;
    const char* data;       // the action's folder: "D", "missing" or none
    QStringList checked;    // the checked files
    const char* answer;     // the folder dialog's answer ("D") or the subfolder's name
    QStringList asked;      // the questions, in order
    const char* into;       // where the files go: "D" or the subfolder "A/Picks"
    QStringList arrived;    // the files found there afterwards
    QStringList leftInA;    // the files A keeps
    const char* recentKey;  // the recent target list that names the destination
  } cases[] = {
      {"CopyToSameFolder", "D", {}, "", {}, "D", {"a.dng"}, {"a.dng", "b.dng", "c.dng"}, nullptr},
      {"MoveToSameFolder",
       "D",
       {},
       "",
       {"Moving to another folder"},
       "D",
       {"a.dng"},
       {"b.dng", "c.dng"},
       nullptr},
      {"CopyToSameFolder",
       "",
       {},
       "D",
       {"Select folder to copy a.dng to"},
       "D",
       {"a.dng"},
       {"a.dng", "b.dng", "c.dng"},
       "recentCopyFolders"},
      {"MoveToSameFolder",
       "",
       {},
       "D",
       {"Select folder to move a.dng to"},
       "D",
       {"a.dng"},
       {"b.dng", "c.dng"},
       "recentMoveFolders"},
      {"CopyToFolder",
       "",
       {},
       "D",
       {"Select folder to copy a.dng to"},
       "D",
       {"a.dng"},
       {"a.dng", "b.dng", "c.dng"},
       "recentCopyFolders"},
      {"MoveToFolder",
       "",
       {},
       "D",
       {"Select folder to move a.dng to"},
       "D",
       {"a.dng"},
       {"b.dng", "c.dng"},
       "recentMoveFolders"},
      {"CopyToSubFolder",
       "",
       {},
       "Picks",
       {"Copy 1 a.dng"},
       "A/Picks",
       {"a.dng"},
       {"a.dng", "b.dng", "c.dng"},
       nullptr},
      {"MoveToSubFolder",
       "",
       {},
       "Picks",
       {"Move 1 a.dng"},
       "A/Picks",
       {"a.dng"},
       {"b.dng", "c.dng"},
       nullptr},
      {"BatchCopyToSameFolder",
       "D",
       {"a.dng", "c.dng"},
       "",
       {},
       "D",
       {"a.dng", "c.dng"},
       {"a.dng", "b.dng", "c.dng"},
       nullptr},
      {"BatchMoveToSameFolder",
       "D",
       {"a.dng", "c.dng"},
       "",
       {"Moving to another folder"},
       "D",
       {"a.dng", "c.dng"},
       {"b.dng"},
       nullptr},
      {"BatchCopyToSameFolder",
       "missing",
       {"b.dng"},
       "D",
       {"Select folder to copy files to"},
       "D",
       {"b.dng"},
       {"a.dng", "b.dng", "c.dng"},
       "recentCopyFolders"},
      {"BatchMoveToSameFolder",
       "missing",
       {"b.dng"},
       "D",
       {"Select folder to move files to", "Moving to another folder"},
       "D",
       {"b.dng"},
       {"a.dng", "c.dng"},
       "recentMoveFolders"},
      {"BatchCopyToFolder",
       "",
       {"a.dng", "c.dng"},
       "D",
       {"Select folder to copy files to"},
       "D",
       {"a.dng", "c.dng"},
       {"a.dng", "b.dng", "c.dng"},
       "recentCopyFolders"},
      {"BatchMoveToFolder",
       "",
       {"a.dng", "c.dng"},
       "D",
       {"Select folder to move files to", "Moving to another folder"},
       "D",
       {"a.dng", "c.dng"},
       {"b.dng"},
       "recentMoveFolders"},
      {"BatchCopyToSubFolder",
       "",
       {"a.dng", "c.dng"},
       "Picks",
       {"Copy 2 "},
       "A/Picks",
       {"a.dng", "c.dng"},
       {"a.dng", "b.dng", "c.dng"},
       nullptr},
      {"BatchMoveToSubFolder",
       "",
       {"a.dng", "c.dng"},
       "Picks",
       {"Move 2 "},
       "A/Picks",
       {"a.dng", "c.dng"},
       {"b.dng"},
       nullptr},
  };
  const QString folderPicks = QDir(folderA).filePath("Picks");
  auto folderOf = [&](const QString& name) {
    return name == "D"         ? folderD
           : name == "missing" ? QDir(root.path()).filePath("missing")
           : name.isEmpty()    ? QString()
                               : folderPicks;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action + QStringLiteral(" ").toStdString() + c.data);
    asked.clear();
    warned.clear();
    KMO_Settings().remove(QStringLiteral("recentCopyFolders"));
    KMO_Settings().remove(QStringLiteral("recentMoveFolders"));
    check(c.checked);
    ASSERT_EQ(window.thumbnailData()->model->checkedCount(), c.checked.size());
    folderAnswer = QString::fromLatin1(c.answer) == "D" ? folderD : QString();
    subfolderAnswer = QString::fromLatin1(c.answer) == "D" ? QString() : QString::fromLatin1(c.answer);
    const int undoBefore = window.fileOpsController()->undo().stack().size();

    lockedWhenAsked.clear();
    trigger(c.action, folderOf(QString::fromLatin1(c.data)));
    const QString into = folderOf(QString::fromLatin1(c.into));
    EXPECT_EQ(asked, c.asked);
    // A batch holds the checked files still while it asks, and lets them go
    // when it ends.
    if (!c.checked.isEmpty()) EXPECT_FALSE(lockedWhenAsked.contains(false));
    EXPECT_FALSE(window.thumbnailData()->model->selectionLocked);
    EXPECT_TRUE(warned.isEmpty()) << qPrintable(warned.join(", "));
    EXPECT_EQ(filesIn(into), c.arrived);
    EXPECT_EQ(filesIn(folderA), c.leftInA);
    EXPECT_EQ(filesIn(c.into == QLatin1String("D") ? folderPicks : folderD), QStringList());
    for (const char* key : {"recentCopyFolders", "recentMoveFolders"})
      EXPECT_EQ(recent(key).contains(into), c.recentKey && qstrcmp(key, c.recentKey) == 0) << key;
    ASSERT_EQ(window.fileOpsController()->undo().stack().size(), undoBefore + 1);
    // The undo entry names what it takes back.
    QAction* undo = window.keyact().action_map.value(QStringLiteral("UndoFileOp"));
    ASSERT_TRUE(undo);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Undo %1 for %2 files")
                                .arg(QString::fromLatin1(c.action).contains("Copy") ? "copy" : "move")
                                .arg(c.arrived.size()));

    // The undo takes the copies away or brings the moved files back.
    trigger("UndoFileOp");
    EXPECT_EQ(filesIn(into), QStringList());
    EXPECT_EQ(filesIn(folderA), QStringList({"a.dng", "b.dng", "c.dng"}));
    EXPECT_EQ(undo->text(), QStringLiteral("Undo last file operation"));
    EXPECT_FALSE(undo->isEnabled());
    QDir(folderPicks).removeRecursively();
    // The list holds the three files again for the next case.
    deliverNewList(window, folderA, paths);
    window.shownFile().setCurrentFile(paths[0], 0);
    settled();
  }
}

// In the grid, where the single-file keys act on the selection, the
// single-file copy and move commands take the checked files instead of the
// current one.
TEST_F(CopyMoveCommands, UnderBatchKeysTheSingleFileCommandsTakeTheCheckedFiles) {
  quint32 features = 0;
  ASSERT_TRUE(kmo::test::showGridForBatchKeys(window, features));
  window.root().featureSet = features | FEATURE_KEYS_AS_BATCH;
  const QString folderPicks = QDir(folderA).filePath("Picks");
  struct Case {
    const char* action;
    bool toD;            // the folder D (as the action's folder or the dialog's answer), else the subfolder
    const char* answer;  // the subfolder's name
    bool move;
  } cases[] = {
      {"CopyToFolder", true, "", false},
      {"MoveToFolder", true, "", true},
      {"CopyToSubFolder", false, "Picks", false},
      {"MoveToSubFolder", false, "Picks", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    check({"b.dng", "c.dng"});
    folderAnswer = c.toD ? folderD : QString();
    subfolderAnswer = QString::fromLatin1(c.answer);
    trigger(c.action);
    const QString into = c.toD ? folderD : folderPicks;
    EXPECT_EQ(filesIn(into), QStringList({"b.dng", "c.dng"}));
    EXPECT_EQ(filesIn(folderA), c.move ? QStringList({"a.dng"}) : QStringList({"a.dng", "b.dng", "c.dng"}));
    trigger("UndoFileOp");
    EXPECT_EQ(filesIn(into), QStringList());
    EXPECT_EQ(filesIn(folderA), QStringList({"a.dng", "b.dng", "c.dng"}));
    QDir(folderPicks).removeRecursively();
    deliverNewList(window, folderA, paths);
    window.shownFile().setCurrentFile(paths[0], 0);
    settled();
  }
  window.root().featureSet = features;
  window.gui().centralStack->setCurrentIndex(0);
}

// In the grid without raw reading no file is shown: the single-file copy
// takes the active thumbnail; with raw reading on it takes the shown file.
TEST_F(CopyMoveCommands, InTheGridWithoutRawReadingTheSingleFileCopyTakesTheActiveThumbnail) {
  QStackedWidget* central = window.gui().centralStack;
  ASSERT_TRUE(central && central->count() > 1);
  QAction* rawRead = window.keyact().action_map.value(QStringLiteral("GridRawRead"));
  ASSERT_NE(rawRead, nullptr);
  central->setCurrentIndex(1);
  window.thumbnailData()->moveToFileByIndex(true, window.thumbnailData()->model->indexOfPath(paths[2]), false,
                                            false);
  ASSERT_EQ(window.thumbnailData()->selectedFileName(false), paths[2]);
  const bool rawReadBefore = rawRead->isChecked();
  for (const bool reading : {false, true}) {
    SCOPED_TRACE(reading ? "raw reading on" : "raw reading off");
    rawRead->setChecked(reading);
    window.context().setCurrentFile(reading ? paths[0] : QString());
    folderAnswer = folderD;
    trigger("CopyToFolder");
    EXPECT_EQ(filesIn(folderD), QStringList{reading ? "a.dng" : "c.dng"});
    for (const QString& name : filesIn(folderD)) QFile::remove(QDir(folderD).filePath(name));
  }
  rawRead->setChecked(rawReadBefore);
  central->setCurrentIndex(0);
}

// Names and destinations that cannot be used: a box says why and nothing
// is copied or moved anywhere.
TEST_F(CopyMoveCommands, RefusedDestinationsMoveNothingAndSayWhy) {
  ASSERT_TRUE(QFile(QDir(folderA).filePath("Taken")).open(QIODevice::WriteOnly));
  struct Case {
    const char* action;
    QStringList checked;
    const char* subfolder;  // the subfolder name given, or none
    bool missingFolder;     // the folder dialog answers a folder that does not exist
    QStringList warned;
  };
  // A plain name too long for the file system: the folder cannot be made.
  static const std::string tooLong(300, 'n');
  const Case cases[] = {
      {"CopyToSubFolder", {}, "..", false, {"critical: Unable to create subfolder"}},
      {"MoveToSubFolder", {}, tooLong.c_str(), false, {"critical: Unable to create subfolder"}},
      {"MoveToSubFolder", {}, "x/y", false, {"critical: Unable to create subfolder"}},
      {"CopyToSubFolder", {}, "Taken", false, {"Not a folder"}},
      {"BatchMoveToSubFolder", {"a.dng"}, "Taken", false, {"Not a folder"}},
      {"BatchCopyToFolder", {"a.dng"}, nullptr, true, {"critical: Cannot copy files to folder"}},
      {"BatchMoveToFolder", {"a.dng"}, nullptr, true, {"critical: Cannot move files"}},
      {"CopyToSubFolder", {}, "", false, {}},
      {"CopyToFolder", {}, nullptr, false, {}},
      {"MoveToFolder", {}, nullptr, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action + std::string(" ") + (c.subfolder ? std::string(c.subfolder).substr(0, 20) : "-"));
    warned.clear();
    check(c.checked);
    subfolderAnswer = QString::fromLatin1(c.subfolder);
    folderAnswer = c.missingFolder ? QDir(root.path()).filePath("missing") : QString();
    trigger(c.action);
    EXPECT_EQ(warned, c.warned);
    EXPECT_FALSE(window.thumbnailData()->model->selectionLocked) << "a refused batch keeps no lock";
    EXPECT_EQ(filesIn(folderA), QStringList({"Taken", "a.dng", "b.dng", "c.dng"}));
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"A", "D"}));
    EXPECT_EQ(QDir(folderA).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(window.fileOpsController()->undo().stack().size(), 0);
  }
}

// While files of many folders are shown (subfolders, a fixed list) no move
// command moves anything; copies still copy. A command not started by an
// action does nothing.
TEST_F(CopyMoveCommands, MovesAreRefusedWhileBrowsingSubfoldersAndCommandsNeedTheirAction) {
  auto& mode = window.openingRoad()->browsing().browsingMode;
  const browsingMode_t before = mode;
  mode = browsingMode_t(mode | BrowseSubfolders);
  folderAnswer = folderD;
  subfolderAnswer = QStringLiteral("Picks");
  check({"a.dng"});
  for (const char* id : {"MoveToSameFolder", "MoveToFolder", "MoveToSubFolder", "BatchMoveToSameFolder",
                         "BatchMoveToFolder", "BatchMoveToSubFolder"}) {
    SCOPED_TRACE(id);
    trigger(id, folderD);
    EXPECT_TRUE(asked.isEmpty()) << qPrintable(asked.join(", "));
    EXPECT_EQ(filesIn(folderA), QStringList({"a.dng", "b.dng", "c.dng"}));
    EXPECT_EQ(filesIn(folderD), QStringList());
  }
  trigger("CopyToSameFolder", folderD);
  EXPECT_EQ(filesIn(folderD), QStringList({"a.dng"}));
  mode = before;

  using M = KMO_CopyMoveCommands;
  for (void (M::*command)() : {&M::copyFileSameFolder, &M::moveFileSameFolder, &M::copyFilesBatchSameFolder,
                               &M::moveFilesBatchSameFolder}) {
    (window.fileOpsController()->copyMove().*command)();
  }
  EXPECT_EQ(filesIn(folderA), QStringList({"a.dng", "b.dng", "c.dng"}));
  EXPECT_EQ(filesIn(folderD), QStringList({"a.dng"}));
}

// Rejecting, moving to the selected folder and undeleting, for the shown
// file and for the checked files: the files land in the folder the command
// names, and the undo (or the undelete) brings them back.
TEST_F(CopyMoveCommands, RejectSelectedAndUndeleteMoveTheirFilesAndComeBack) {
  auto& prefs = window.stateForTest().prefs;
  prefs.ints[pref_key::UseGlobalTrashFolder] = 0;
  prefs.strings[pref_key::LocalTrashFolderName] = QStringLiteral("_Rejected");
  prefs.ints[pref_key::UseSelectedSubfolder] = 1;
  prefs.strings[pref_key::SelectedSubfolderName] = QStringLiteral("_Selected");
  const QString rejected = QDir(folderA).filePath("_Rejected");
  const QString selected = QDir(folderA).filePath("_Selected");
  struct Case {
    const char* action;
    QStringList checked;
    const char* into;  // "_Rejected" or "_Selected"
    QStringList arrived, leftInA;
  } cases[] = {
      {"DeleteFiles", {}, "_Rejected", {"a.dng"}, {"b.dng", "c.dng"}},
      {"BatchDeleteFiles", {"a.dng", "c.dng"}, "_Rejected", {"a.dng", "c.dng"}, {"b.dng"}},
      {"MoveToSelected", {}, "_Selected", {"a.dng"}, {"b.dng", "c.dng"}},
      {"BatchMoveToSelected", {"b.dng"}, "_Selected", {"b.dng"}, {"a.dng", "c.dng"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    check(c.checked);
    const QString into = QDir(folderA).filePath(QString::fromLatin1(c.into));
    trigger(c.action);
    EXPECT_EQ(filesIn(into), c.arrived);
    EXPECT_EQ(filesIn(folderA), c.leftInA);
    EXPECT_EQ(filesIn(into == rejected ? selected : rejected), QStringList());
    trigger("UndoFileOp");
    EXPECT_EQ(filesIn(into), QStringList());
    EXPECT_EQ(filesIn(folderA), QStringList({"a.dng", "b.dng", "c.dng"}));
    deliverNewList(window, folderA, paths);
    window.shownFile().setCurrentFile(paths[0], 0);
    settled();
  }

  // Undeleting from the reject folder, the shown file and then the checked
  // ones, moves them back into the folder that holds it.
  check({"a.dng", "b.dng", "c.dng"});
  trigger("BatchDeleteFiles");
  ASSERT_EQ(filesIn(rejected), QStringList({"a.dng", "b.dng", "c.dng"}));
  QStringList inRejected;
  for (const QString& name : filesIn(rejected)) inRejected << QDir(rejected).filePath(name);
  deliverNewList(window, rejected, inRejected);
  window.shownFile().setCurrentFile(inRejected[1], 0);
  settled();
  ASSERT_TRUE(window.fileOpsController()->reject().undeleteEnabled());
  trigger("UnDeleteFiles");
  EXPECT_EQ(filesIn(folderA), QStringList({"b.dng"}));
  EXPECT_EQ(filesIn(rejected), QStringList({"a.dng", "c.dng"}));
  deliverNewList(window, rejected, {inRejected[0], inRejected[2]});
  window.thumbnailData()->model->setSelectionByPaths({inRejected[2]}, true, false);
  trigger("BatchUnDeleteFiles");
  EXPECT_EQ(filesIn(folderA), QStringList({"b.dng", "c.dng"}));
  EXPECT_EQ(filesIn(rejected), QStringList({"a.dng"}));

  // With no file shown the single-file undelete moves nothing back, not
  // even a checked file, while the keys do not act on the checked files.
  const quint32 features = window.root().featureSet;
  window.root().featureSet = features & ~quint32(FEATURE_KEYS_AS_BATCH);
  deliverNewList(window, rejected, {inRejected[0]});
  window.thumbnailData()->model->setSelectionByPaths({inRejected[0]}, true, false);
  window.context().setCurrentFile(QString());
  trigger("UnDeleteFiles");
  EXPECT_EQ(filesIn(rejected), QStringList({"a.dng"}));
  EXPECT_EQ(filesIn(folderA), QStringList({"b.dng", "c.dng"}));
  window.root().featureSet = features;
}

}  // namespace
// A file dropped onto a folder of the folder panel is copied or moved as
// the drop preference says, or as the drop question is answered; a kept
// drop target goes second into the recent folders (ten at most) and into
// the recent copy or move targets; a cancelled question changes nothing.
TEST_F(CopyMoveCommands, ADroppedFileIsCopiedOrMovedAsTheModeOrTheAnswerSays) {
  window.stateForTest().prefs.ints[pref_key::RememberDropTargets] = 1;
  kmo_drop_choice answer = kmo_drop_choice::Cancel;
  QStringList dropQuestions;
  kmo::test::ScriptedRejectBoxes script(window.fileOpsController()->reject());
  script.drop = [&](const kmo_drop_question_t& q) {
    dropQuestions << q.title;
    return answer;
  };
  QStringList& recentFolders = window.root().actions.recentFolders();
  recentFolders.clear();
  for (int i = 0; i < 10; ++i) recentFolders << QStringLiteral("/r%1").arg(i);
  const struct {
    int mode;
    kmo_drop_choice answer;
    const char* file;
    bool asked, copied, moved;
  } cases[] = {
      {0, kmo_drop_choice::Cancel, "b.dng", false, true, false},
      {1, kmo_drop_choice::Copy, "b.dng", true, true, false},
      {1, kmo_drop_choice::Cancel, "b.dng", true, false, false},
      {2, kmo_drop_choice::Cancel, "c.dng", false, false, true},
      {1, kmo_drop_choice::Move, "b.dng", true, false, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " answer " << int(c.answer));
    const QString target = QDir(root.path()).filePath(QStringLiteral("drop%1").arg(n++));
    ASSERT_TRUE(QDir().mkpath(target));
    window.stateForTest().prefs.ints[pref_key::DropToFoldersMode] = c.mode;
    answer = c.answer;
    dropQuestions.clear();
    const QStringList before = recentFolders;
    const QString source = QDir(folderA).filePath(QString::fromLatin1(c.file));
    window.fileOpsController()->reject().filesDroppedToFolder(target, {QUrl::fromLocalFile(source)});
    settled();
    EXPECT_EQ(dropQuestions.size(), c.asked ? 1 : 0);
    const bool done = c.copied || c.moved;
    EXPECT_EQ(filesIn(target), done ? QStringList({QString::fromLatin1(c.file)}) : QStringList());
    EXPECT_EQ(QFile::exists(source), !c.moved);
    if (done) {
      ASSERT_EQ(recentFolders.size(), 10);
      EXPECT_EQ(recentFolders.at(0), before.at(0));
      EXPECT_EQ(recentFolders.at(1), target);
      EXPECT_EQ(recent(c.moved ? "recentMoveFolders" : "recentCopyFolders").value(0), target);
    } else {
      EXPECT_EQ(recentFolders, before);
    }
  }
}

// A drop onto something that is not a folder (a plain file, a folder that
// is gone) only says so and copies nothing; several dropped files are the
// listed ones among them, each once, whatever order and repeats they came
// in, and a file the list does not hold is left where it is.
TEST_F(CopyMoveCommands, ADropNeedsAFolderAndTakesEachListedFileOnce) {
  window.stateForTest().prefs.ints[pref_key::DropToFoldersMode] = 0;
  QStringList boxes;
  kmo::test::ScriptedRejectBoxes script(window.fileOpsController()->reject());
  script.box = [&](const kmo_folder_box_t& box) { boxes << box.title; };
  const QString plainFile = QDir(root.path()).filePath("plain.txt");
  {
    QFile f(plainFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  for (const QString& target : {plainFile, QDir(root.path()).filePath("gone")}) {
    SCOPED_TRACE(target.toStdString());
    boxes.clear();
    window.fileOpsController()->reject().filesDroppedToFolder(target, {QUrl::fromLocalFile(paths[1])});
    settled();
    EXPECT_EQ(boxes, QStringList({"Incorrect drop destination"}));
    EXPECT_TRUE(QFileInfo(plainFile).isFile());
    EXPECT_EQ(QFileInfo(plainFile).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(root.path()).filePath("gone")));
    EXPECT_EQ(filesIn(folderA), QStringList({"a.dng", "b.dng", "c.dng"}));
  }

  boxes.clear();
  const QString outside = QDir(root.path()).filePath("outside.dng");
  ASSERT_TRUE(QFile::copy(paths[1], outside));
  window.fileOpsController()->reject().filesDroppedToFolder(
      folderD, {QUrl::fromLocalFile(paths[2]), QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[2]),
                QUrl::fromLocalFile(outside)});
  settled();
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(", "));
  EXPECT_TRUE(warned.isEmpty()) << qPrintable(warned.join(", "));
  EXPECT_EQ(filesIn(folderD), QStringList({"a.dng", "c.dng"}));
  EXPECT_EQ(filesIn(folderA), QStringList({"a.dng", "b.dng", "c.dng"}));
  EXPECT_TRUE(QFile::exists(outside));
}

// A copy asks the folder cache for a re-read of the current folder that
// keeps the list's place; its undo asks for a plain re-read of the folder
// the copies are taken out of.
TEST_F(CopyMoveCommands, ACopyAndItsUndoAskForTheCurrentFoldersReRead) {
  QSignalSpy refreshes(&window, &KMO_MainWindow::filecache_refreshCurrentDir);
  folderAnswer = folderD;
  trigger("CopyToFolder");
  ASSERT_EQ(filesIn(folderD), QStringList({"a.dng"}));
  auto asked = [&] {
    QStringList list;
    for (const QList<QVariant>& args : refreshes)
      list << QStringLiteral("%1 %2").arg(args.at(0).toString()).arg(args.at(1).toUInt(), 0, 16);
    refreshes.clear();
    return list;
  };
  EXPECT_EQ(asked(), QStringList({" 1"}));
  trigger("UndoFileOp");
  EXPECT_EQ(filesIn(folderD), QStringList());
  EXPECT_EQ(asked(), QStringList({folderD + " 0"}));
}

}  // namespace app_copy_move_commands_test
