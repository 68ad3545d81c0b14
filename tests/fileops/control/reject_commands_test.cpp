// The main window's reject, selected-folder, clearing and drop commands:
// their refusals come before anything is looked up, and a cancelled drop
// leaves every list as it was.
#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QUrl>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "fileops/clear_rejected_warn.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/control/window_reject.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "tests/support/fileops/scripted_reject_boxes.h"
#include "vocab/pref_keys.h"
#include "window/window_actions.h"

namespace {

// Each test runs the reject commands of a real main window while the script answers in place of
// the user: titles of message boxes gather in boxes, drop questions gather in questions and are
// answered with choice. Preferences are written straight into the window's state. The script is
// built on the window's reject commands, so it is declared after the window and destroyed before
// it.
class MainWindowReject : public ::testing::Test {
 protected:
  void SetUp() override {
    script = std::make_unique<kmo::test::ScriptedRejectBoxes>(window.fileOpsController()->reject());
    script->box = [this](const kmo_folder_box_t& box) { boxes << box.title; };
    // The lambda reads choice when the question comes up, so a test can change the answer between
    // two drops.
    script->drop = [this](const kmo_drop_question_t& q) {
      questions << q.title;
      return choice;
    };
  }
  // Sets only the folder field of the opening state; no folder is opened and no files are listed.
  // A failed assertion leaves just this helper, and the calling test goes on.
  void setWorkingFolder(const QString& folder) {
    ASSERT_TRUE(window.openingRoad());
    window.openingRoad()->state().currentFolder = folder;
  }

  KMO_MainWindow window;
  std::unique_ptr<kmo::test::ScriptedRejectBoxes> script;
  QStringList boxes;
  QStringList questions;
  // A test that sets no choice gets its drops cancelled.
  kmo_drop_choice choice = kmo_drop_choice::Cancel;
};

// No file is made current here, so both boxes show that the folder check comes before the check
// for a file to act on.
TEST_F(MainWindowReject, UnsetFoldersAreReportedEvenWithoutATarget) {
  window.stateForTest().prefs.ints[pref_key::UseGlobalTrashFolder] = 1;
  window.stateForTest().prefs.strings[pref_key::GlobalTrashFolderName] = QString();
  window.fileOpsController()->reject().deleteCurrentFile();
  // The name is set but the subfolder is switched off, which alone is enough for the refusal.
  window.stateForTest().prefs.ints[pref_key::UseSelectedSubfolder] = 0;
  window.stateForTest().prefs.strings[pref_key::SelectedSubfolderName] = QStringLiteral("_Selected");
  window.fileOpsController()->reject().moveCurrentToSelected();
  EXPECT_EQ(boxes, QStringList({"Rejected folder does not set in Preferences",
                                "_Selected folder does not set or enabled in Preferences"}));
}

// With a file to act on, an unset folder still stops the command at its
// one box: nothing is moved and no folder is made, for the single file and
// for the checked files alike.
TEST_F(MainWindowReject, UnsetFoldersStopTheCommandsBeforeAnyFileMoves) {
  QTemporaryDir dir;
  // The file is empty because only its presence counts; the inner block closes it before the
  // commands run.
  const QString file = dir.filePath("a.dng");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // With a working folder and a current file in place, the unset folders are the one reason left
  // to refuse.
  setWorkingFolder(dir.path());
  window.context().setCurrentFile(file);
  window.stateForTest().prefs.ints[pref_key::UseGlobalTrashFolder] = 1;
  window.stateForTest().prefs.strings[pref_key::GlobalTrashFolderName] = QString();
  window.stateForTest().prefs.ints[pref_key::UseSelectedSubfolder] = 0;
  window.stateForTest().prefs.strings[pref_key::SelectedSubfolderName] = QStringLiteral("_Selected");
  KMO_RejectCommands* c = &window.fileOpsController()->reject();
  c->deleteCurrentFile();
  c->batchDeleteFiles();
  c->moveCurrentToSelected();
  // Three commands give three boxes: the batch command reports once with the same title as the
  // single one, not once for each file.
  EXPECT_EQ(boxes, QStringList({"Rejected folder does not set in Preferences",
                                "Rejected folder does not set in Preferences",
                                "_Selected folder does not set or enabled in Preferences"}));
  // Listing all entries rather than files alone would also show a reject or selected folder made
  // by mistake.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"a.dng"}));
}

TEST_F(MainWindowReject, RejectFolderIsMadeInTheWorkingFolderOnly) {
  QTemporaryDir dir;
  window.stateForTest().prefs.ints[pref_key::UseGlobalTrashFolder] = 0;
  window.stateForTest().prefs.strings[pref_key::LocalTrashFolderName] = QStringLiteral("_Rejected");
  // The folder's name is set, yet without a working folder there is nowhere to put it, and the
  // answer is an empty path with the same box as for an unset name.
  setWorkingFolder(QString());
  EXPECT_TRUE(window.fileOpsController()->reject().makeTrashAndReturn().isEmpty());
  EXPECT_EQ(boxes, QStringList({"Rejected folder does not set in Preferences"}));
  setWorkingFolder(dir.path());
  EXPECT_EQ(window.fileOpsController()->reject().makeTrashAndReturn(), dir.filePath("_Rejected"));
  EXPECT_TRUE(QFileInfo(dir.filePath("_Rejected")).isDir());
  // Undelete depends on where the window stands: it is off in the parent folder, although the
  // reject folder now exists, and on once the working folder is the reject folder itself.
  EXPECT_FALSE(window.fileOpsController()->reject().undeleteEnabled());
  setWorkingFolder(dir.filePath("_Rejected"));
  EXPECT_TRUE(window.fileOpsController()->reject().undeleteEnabled());
  // Files go back to the parent of the reject folder. The paths are compared in canonical form
  // because a temporary folder may be reached through a symbolic link, as on macOS.
  EXPECT_EQ(window.fileOpsController()->reject().undeleteFolderName(),
            QFileInfo(dir.path()).canonicalFilePath());
}

// The selected folder is made only while its subfolder is chosen; asked for
// without one, it answers nothing, quietly: the command's own check has
// already said why.
TEST_F(MainWindowReject, SelectedFolderIsMadeOnlyWhileItsSubfolderIsChosen) {
  QTemporaryDir dir;
  setWorkingFolder(dir.path());
  window.stateForTest().prefs.strings[pref_key::SelectedSubfolderName] = QStringLiteral("_Selected");
  // The name alone does not count: with the switch at 0 the same name gives an empty path, with 1
  // it gives the folder.
  window.stateForTest().prefs.ints[pref_key::UseSelectedSubfolder] = 0;
  EXPECT_TRUE(window.fileOpsController()->reject().makeSelectedAndReturn().isEmpty());
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("_Selected")));
  window.stateForTest().prefs.ints[pref_key::UseSelectedSubfolder] = 1;
  EXPECT_EQ(window.fileOpsController()->reject().makeSelectedAndReturn(), dir.filePath("_Selected"));
  EXPECT_TRUE(QFileInfo(dir.filePath("_Selected")).isDir());
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(MainWindowReject, ClearingWithoutAWorkingFolderDisablesTheAction) {
  QAction* action = window.keyact().action_map.value(QStringLiteral("ClearRejected"));
  ASSERT_NE(action, nullptr);
  // Enabled beforehand, so that the disabled state checked below can only come from the command.
  action->setEnabled(true);
  window.stateForTest().prefs.strings[pref_key::LocalTrashFolderName] = QStringLiteral("_Rejected");
  window.stateForTest().prefs.ints[pref_key::UseGlobalTrashFolder] = 0;
  setWorkingFolder(QString());
  window.fileOpsController()->reject().clearRejected();
  EXPECT_FALSE(action->isEnabled());
  EXPECT_TRUE(boxes.isEmpty());
}

// Clearing the reject folder does what its box was answered: nothing when
// cancelled; the plain files, the read-only ones too when that box is
// ticked, and the emptied folder itself when that one is.
TEST_F(MainWindowReject, ClearingTheRejectedFolderDoesWhatItsBoxWasAnswered) {
  window.stateForTest().prefs.strings[pref_key::LocalTrashFolderName] = QStringLiteral("_Rejected");
  window.stateForTest().prefs.ints[pref_key::UseGlobalTrashFolder] = 0;
  // The first three flags are the answers, the last three what remains. In the first case both
  // options are ticked but the box is cancelled, so everything stays. In the last the folder is to
  // go while the read-only file is kept: A.NEF is deleted, B.NEF stays, and the folder stays
  // because it is not empty.
  const struct {
    bool accept, readOnlyToo, removeFolder;
    bool plainLeft, lockedLeft, folderLeft;
  } cases[] = {
      {false, true, true, true, true, true},   {true, false, false, false, true, true},
      {true, true, false, false, false, true}, {true, true, true, false, false, false},
      {true, false, true, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.accept << c.readOnlyToo << c.removeFolder);
    QTemporaryDir dir;
    const QString rejected = dir.filePath("_Rejected");
    ASSERT_TRUE(QDir().mkpath(rejected));
    const QString plain = rejected + "/A.NEF", locked = rejected + "/B.NEF";
    for (const QString& path : {plain, locked}) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("raw");
    }
    // On Unix a file without write permission can still be deleted if its folder is writable, so
    // B.NEF survives only when the command itself spares read-only files.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    setWorkingFolder(dir.path());
    QStringList asked;
    // The function refers to this round's case and list, so each round sets its own before the
    // command runs. The value returned counts as the button pressed.
    script->confirmation = [&](ClearRejectedWarn& box) {
      asked << box.windowTitle();
      box.sureBox->setChecked(true);
      box.readOnlyBox->setChecked(c.readOnlyToo);
      box.removeFolderBox->setChecked(c.removeFolder);
      return c.accept ? int(QMessageBox::Ok) : int(QMessageBox::Cancel);
    };
    // The fixture's list lasts through the whole loop, and each case is compared with its own
    // boxes alone.
    boxes.clear();
    window.fileOpsController()->reject().clearRejected();
    EXPECT_EQ(asked, QStringList{"Clear _Rejected folder"});
    EXPECT_EQ(QFileInfo::exists(plain), c.plainLeft);
    EXPECT_EQ(QFileInfo::exists(locked), c.lockedLeft);
    EXPECT_EQ(QFileInfo::exists(rejected), c.folderLeft);
    // Of the five cases only the last meets all three conditions, so it alone expects the box.
    EXPECT_EQ(boxes, c.accept && c.removeFolder && c.lockedLeft ? QStringList{"_Rejected folder not empty"}
                                                                : QStringList());
    // Write permission is given back before the temporary folder is removed. The result is not
    // checked, as the file is gone in the cases that delete it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
}

TEST_F(MainWindowReject, CancelledDropLeavesTheRecentListsAlone) {
  QTemporaryDir src, dst;
  window.stateForTest().prefs.ints[pref_key::DropToFoldersMode] = 1;
  window.stateForTest().prefs.ints[pref_key::RememberDropTargets] = 1;
  // Two known entries make any insertion or reordering visible; remembering drop targets is
  // switched on, so the cancelled answer alone keeps dst out.
  window.root().actions.recentFolders() = QStringList{"/a", "/b"};
  const QList<QUrl> one{QUrl::fromLocalFile(src.filePath("A.NEF"))};
  window.fileOpsController()->reject().filesDroppedToFolder(dst.path(), one);
  EXPECT_EQ(questions, QStringList({"Select file drop processing action"}));
  EXPECT_EQ(window.root().actions.recentFolders(), QStringList({"/a", "/b"}));

  // Several files the list does not hold are never dropped: nothing is
  // asked and nothing recorded.
  questions.clear();
  // Were the question asked now, it would be answered with a copy; unchanged lists therefore
  // cannot be owed to a cancel.
  choice = kmo_drop_choice::Copy;
  const QList<QUrl> urls{QUrl::fromLocalFile(src.filePath("A.NEF")),
                         QUrl::fromLocalFile(src.filePath("B.NEF"))};
  window.fileOpsController()->reject().filesDroppedToFolder(dst.path(), urls);
  EXPECT_TRUE(questions.isEmpty());
  EXPECT_EQ(window.root().actions.recentFolders(), QStringList({"/a", "/b"}));

  // The same two files were passed over quietly before, so the box shows that the destination is
  // checked ahead of the files. Being the only entry, it also shows that the earlier drops raised
  // no box.
  window.fileOpsController()->reject().filesDroppedToFolder(src.filePath("missing"), urls);
  EXPECT_EQ(boxes, QStringList({"Incorrect drop destination"}));
}

// Files dropped onto a folder of the tree or of the favourites reach the
// drop handling of the file operations.
TEST_F(MainWindowReject, DropsOntoTheFolderPanelsReachTheDropQuestion) {
  QTemporaryDir src, dst;
  window.stateForTest().prefs.ints[pref_key::DropToFoldersMode] = 1;
  const QList<QUrl> one{QUrl::fromLocalFile(src.filePath("A.NEF"))};
  ASSERT_NE(window.gui().foldersWindow, nullptr);
  KMO_FavoriteFoldersView* favorites = window.gui().foldersWindow->favoritePanel->view;
  // Emitting the view's signal takes the place of a mouse drop and tests the connection made by
  // the window, not the view's own event handling.
  emit favorites->filesDropped(dst.path(), one);
  EXPECT_EQ(questions, QStringList({"Select file drop processing action"}));
  ASSERT_NE(window.root().foldersData, nullptr);
  // The tree need not exist; without it only the favourites' route is tested.
  if (window.root().foldersData->tree) {
    emit window.root().foldersData->view->filesDropped(dst.path(), one);
    // The favourites' question is still in the list, so the tree's makes two.
    EXPECT_EQ(questions.size(), 2);
  }
}

}  // namespace
