// The File Handling, File operations and Removable media pages: every row
// through the settings file, Restore Defaults, the rules that show, enable
// and exclude controls, the drop-to-folder warning, the folder choosers and
// OK's check of the subfolder names.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

#include "folders/file_dialogs.h"
#include "prefs/kmo_pref_binding.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_file_handling.h"
#include "prefs/pages/page_interface.h"
#include "prefs/pages/page_performance.h"
#include "tests/prefs/page_roundtrip_kit.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace prefs_page_file_handling_test {

namespace {

// The row of the section list that a refused OK has to bring up. It is also one of the three page
// indexes, 0 to 2, that onPages looks through.
constexpr int fileOperationsSection = 1;

// A value other than the default for every key of the three pages.
const std::pair<const char*, qint32> intValues[] = {
    {"StartupOptionsV2", 3},
    {"DisableSlowStartupMedia", 0},
    {"ResetFoldersFiltering", 0},
    {"WarnBrokenRaws", 0},
    {"EmptyFolders", 0},
    {"OpenFolderOptions", 2},
    {"LazyMetadataRead", 0},
    {"AutoscrollWhileFiltering", 0},
    {"IgnoreDashesOnFileSort", 1},
    {"RecallFolderFilteringSettings", 1},
    {"ResetFilteringOnChange", 0},
    {"ResetFilteringOnSelectionLoad", 1},
    {"RemovableMediaOptions", 3},
    {"RemovableMediaWarn", 0},
    {"UseGlobalTrashFolder", 1},
    {"WarnOnDelete", 2},
    {"WarnMoveSameFolder", 2},
    {"SummaryFileOperations", 2},
    {"DropToFoldersMode", 2},
    {"UseSelectedSubfolder", 1},
    {"VerifyFileCopy", 1},
    {"ShowDetailedRejected", 0},
    {"RememberDropTargets", 1},
    {"EnableQuickSubfolderOps", 0},
    {"RememberSubfoldersAsTargets", 1},
    {"RememberSubfoldersAsVisited", 1},
    {"CleanupFolderLists", 0},
    {"KeepRenameSequence", 1},
    {"AllowMoveLockedFiles", 1},
    {"CopyMoveSelectorStart", 4},
    {"UndoClearOnFolderChange", 0},
    {"UndoDepth", 200},
};
// 2.5 has an exact binary form, so rounding cannot blur the comparison after the trip.
const std::pair<const char*, float> floatValues[] = {{"DirectoryRefreshPeriod", 2.5f}};
const std::pair<const char*, const char*> stringValues[] = {
    {"StartupFolder", "/photos/start"},
    {"AdditionalRawExts", "*.aaa *.bbb"},
    {"ExcludeExtFromBrowsing", "*.tmp"},
    {"OpenFolderFolder", "/photos/open"},
    {"LocalTrashFolderName", "_Out"},
    {"GlobalTrashFolderName", "/photos/rejected"},
    {"SelectedSubfolderName", "_Keep"},
    {"CopyMoveFixedFolder", "/photos/dest"},
    {"AdditoinalCopyMoveExts", "XMP+JPG"},
    {"RemovableMediaFolder", "DCIM/100CAM"},
};

// Tells whether a control lies on one of the first three pages. isAncestorOf follows the whole
// parent chain, so a control nested in a group box is found as well.
bool onPages(const KMO_Prefs_Dialog& dialog, const QWidget* control) {
  for (int section = 0; section <= 2; ++section)
    if (dialog.pages.at(section)->isAncestorOf(control)) return true;
  return false;
}

TEST(FileHandlingPages, EveryKeyRoundTripsThroughTheSettingsFile) {
  KMO_Prefs_Dialog dialog(nullptr);
  // Compares the keys bound to controls on these pages with the keys in the tables above. A
  // control bound without a table row fails the test, and so does a row whose key has lost its
  // control, so the tables cannot fall behind the pages.
  QSet<QString> bound, listed;
  for (const KMO_PrefBinding& row : dialog.bindingTable().rows())
    if (row.control && onPages(dialog, row.control)) bound << row.key;
  for (const auto& [key, value] : intValues) listed << key;
  for (const auto& [key, value] : floatValues) listed << key;
  for (const auto& [key, value] : stringValues) listed << key;
  EXPECT_EQ(bound, listed);

  // No warning opens: the drop mode loads silently.
  kmo::test::expectPageRoundTrip(dialog, intValues, floatValues, stringValues);
}

TEST(FileHandlingPages, RestoreDefaultsGivesTheBuiltInValuesAndKeepsTheTwoFolders) {
  KMO_Prefs_Dialog dialog(nullptr);
  for (const auto& [key, value] : intValues) dialog.prefs.ints[pref_key_t(key)] = value;
  for (const auto& [key, value] : floatValues) dialog.prefs.floats[pref_key_t(key)] = value;
  for (const auto& [key, value] : stringValues) dialog.prefs.strings[pref_key_t(key)] = value;
  dialog.initControls();
  // Makes the edit differ from the prefs copy. Restore Defaults has to keep the copy's folder, so
  // the value expected below is "/photos/start" and not this text.
  dialog.page<KMO_PrefsPageFileHandling>()->leStartupFolder->setText("/typed/but/not/stored");
  dialog.defaults();
  dialog.controls2data();

  const KMO_Prefs builtIn;
  for (const auto& [key, value] : intValues) EXPECT_EQ(dialog.prefs.ints.value(key), builtIn.ints.value(key)) << key;
  // The loop above only compares with a fresh KMO_Prefs and would follow any change made there.
  // These literals pin three of the built-in values themselves.
  EXPECT_EQ(dialog.prefs.ints.value(pref_key::StartupOptionsV2), 4);
  EXPECT_EQ(dialog.prefs.ints.value(pref_key::UndoDepth), 50);
  EXPECT_FLOAT_EQ(dialog.prefs.floats.value(pref_key::DirectoryRefreshPeriod), 1.0f);
  const std::pair<const char*, const char*> strings[] = {
      {"LocalTrashFolderName", "_Rejected"},
      {"SelectedSubfolderName", "_Selected"},
      {"RemovableMediaFolder", "DCIM"},
      {"AdditoinalCopyMoveExts", "ORF+ORI *+.dop *+acr"},
      {"AdditionalRawExts", ""},
      {"ExcludeExtFromBrowsing", ""},
      {"OpenFolderFolder", ""},
      {"CopyMoveFixedFolder", ""},
      // The copy's folders, not the text of their edits.
      {"StartupFolder", "/photos/start"},
      {"GlobalTrashFolderName", "/photos/rejected"},
  };
  for (const auto& [key, value] : strings) EXPECT_EQ(dialog.prefs.strings.value(key), value) << key;
  // The rows that depend on a selector must follow the restored values too. Option 2 had shown the
  // open folder edit and the global folder box had hidden the local name, and both are undone.
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->leOpenFolderFolder->isHidden());
  EXPECT_FALSE(dialog.page<KMO_PrefsPageFileHandling>()->leLocalTrashFolderName->isHidden());
}

TEST(FileHandlingPages, TheTwoFolderFilteringBoxesExcludeEachOther) {
  KMO_Prefs_Dialog dialog(nullptr);
  // Stores both as on, a pair the boxes themselves cannot reach. Loading settles it in favour of
  // the recall box, which stays ticked although it is hidden.
  dialog.prefs.ints[pref_key::RecallFolderFilteringSettings] = 1;
  dialog.prefs.ints[pref_key::ResetFilteringOnChange] = 1;
  dialog.initControls();
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->cbRecallFolderFilteringSettings->isChecked());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->cbRecallFolderFilteringSettings->isHidden());
  EXPECT_FALSE(dialog.page<KMO_PrefsPageFileHandling>()->cbResetFilteringOnChange->isChecked());
  // Writing back stores the settled pair, so the contradiction is gone from the prefs as well.
  dialog.controls2data();
  EXPECT_EQ(dialog.prefs.ints.value(pref_key::RecallFolderFilteringSettings), 1);
  EXPECT_EQ(dialog.prefs.ints.value(pref_key::ResetFilteringOnChange), 0);

  dialog.page<KMO_PrefsPageFileHandling>()->cbResetFilteringOnChange->setChecked(true);
  EXPECT_FALSE(dialog.page<KMO_PrefsPageFileHandling>()->cbRecallFolderFilteringSettings->isChecked());
  // The exclusion works one way: ticking a box clears the other, but clearing it does not tick the
  // other again.
  dialog.page<KMO_PrefsPageFileHandling>()->cbResetFilteringOnChange->setChecked(false);
  EXPECT_FALSE(dialog.page<KMO_PrefsPageFileHandling>()->cbRecallFolderFilteringSettings->isChecked());
  EXPECT_FALSE(dialog.page<KMO_PrefsPageFileHandling>()->cbResetFilteringOnSelectionLoad->isChecked());
}

TEST(FileHandlingPages, NumbersAreBoundedByTheirBoxes) {
  struct row_t {
    qint32 stored;
    int shown;
  };
  // The undo box runs from 1 to 999. Values below it, 0 and -4, show as 1, and values above it,
  // 5000 and 2000000, show as 999.
  for (const row_t& r : {row_t{0, 1}, row_t{5000, 999}, row_t{-4, 1}, row_t{2000000, 999}}) {
    KMO_Prefs_Dialog dialog(nullptr);
    dialog.prefs.ints[pref_key::UndoDepth] = r.stored;
    dialog.initControls();
    EXPECT_EQ(dialog.page<KMO_PrefsPageFileHandling>()->sbUndoDepth->value(), r.shown) << r.stored;
    EXPECT_EQ(dialog.page<KMO_PrefsPageFileHandling>()->sbUndoDepth->text(),
              QString::number(r.shown) + " steps");
    // Loading and saving alone changes an out-of-range value: a stored 5000 comes back as 999.
    dialog.controls2data();
    EXPECT_EQ(dialog.prefs.ints.value(pref_key::UndoDepth), r.shown) << r.stored;
  }

  KMO_Prefs_Dialog dialog(nullptr);
  // The refresh period has an upper bound of 15 seen here: 40 is shown and then stored as 15.
  dialog.prefs.floats[pref_key::DirectoryRefreshPeriod] = 40.0f;
  dialog.initControls();
  EXPECT_DOUBLE_EQ(dialog.page<KMO_PrefsPageFileHandling>()->dsbDirectoryRefreshPeriod->value(), 15.0);
  dialog.controls2data();
  EXPECT_FLOAT_EQ(dialog.prefs.floats.value(pref_key::DirectoryRefreshPeriod), 15.0f);

  // A missing period shows 1.0 and stays missing.
  dialog.prefs.floats.remove(pref_key::DirectoryRefreshPeriod);
  // Moves the box off 1.0 first, so that the 1.0 below must come from loading the missing key and
  // not from what the box already held.
  dialog.page<KMO_PrefsPageFileHandling>()->dsbDirectoryRefreshPeriod->setValue(0);
  dialog.initControls();
  EXPECT_DOUBLE_EQ(dialog.page<KMO_PrefsPageFileHandling>()->dsbDirectoryRefreshPeriod->value(), 1.0);
  dialog.controls2data();
  // Saving must not create the key, so a missing period can still be told from a stored 1.0.
  EXPECT_FALSE(dialog.prefs.floats.contains(pref_key::DirectoryRefreshPeriod));
}

TEST(FileHandlingPages, TheQuickSubfolderDependantsFollowAToggleButNotALoad) {
  KMO_Prefs_Dialog dialog(nullptr);
  dialog.prefs.ints[pref_key::EnableQuickSubfolderOps] = 0;
  dialog.prefs.ints[pref_key::RememberSubfoldersAsTargets] = 1;
  dialog.initControls();
  // The master box was loaded as off, yet its dependants stay enabled, because only a change of
  // the box by toggling adjusts them.
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->cbRememberSubfoldersAsTargets->isEnabled());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->cbRememberSubfoldersAsVisited->isEnabled());

  // Ticks before unticking because the box was loaded unticked: setting it to false straight away
  // would change nothing and send no toggled signal.
  dialog.page<KMO_PrefsPageFileHandling>()->cbEnableQuickSubfolderOps->setChecked(true);
  dialog.page<KMO_PrefsPageFileHandling>()->cbEnableQuickSubfolderOps->setChecked(false);
  EXPECT_FALSE(dialog.page<KMO_PrefsPageFileHandling>()->cbRememberSubfoldersAsTargets->isEnabled());
  EXPECT_FALSE(dialog.page<KMO_PrefsPageFileHandling>()->cbRememberSubfoldersAsVisited->isEnabled());
  // Disabling a dependant does not clear its tick.
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->cbRememberSubfoldersAsTargets->isChecked());
  dialog.prefs.ints[pref_key::EnableQuickSubfolderOps] = 1;
  // The rule holds the other way too: loading the master box as on leaves the dependants disabled
  // by the earlier toggle.
  dialog.initControls();
  EXPECT_FALSE(dialog.page<KMO_PrefsPageFileHandling>()->cbRememberSubfoldersAsTargets->isEnabled());
  dialog.controls2data();
  // A disabled box is still written back with its tick, so its setting is not lost.
  EXPECT_EQ(dialog.prefs.ints.value(pref_key::RememberSubfoldersAsTargets), 1);
}

TEST(FileHandlingPages, EachSelectorShowsItsRowsAsLoadedAndAsChosen) {
  KMO_Prefs_Dialog dialog(nullptr);
  // Built: every selector at its first item.
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->leStartupFolder->isHidden());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->cbDisableSlowStartupMedia->isHidden());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->leRemovableMediaFolder->isHidden());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->leGlobalTrashFolderName->isHidden());
  EXPECT_FALSE(dialog.page<KMO_PrefsPageFileHandling>()->leLocalTrashFolderName->isHidden());

  // One number goes to four selectors at once, and each group of checks looks at its own. The
  // dialog is reused, so every load has to hide rows as well as show them: option 3 shows the
  // startup folder row and option 4 must hide it again.
  for (int option = 0; option < 5; ++option) {
    SCOPED_TRACE(option);
    dialog.prefs.ints[pref_key::StartupOptionsV2] = option;
    dialog.prefs.ints[pref_key::OpenFolderOptions] = option;
    dialog.prefs.ints[pref_key::CopyMoveSelectorStart] = option;
    dialog.prefs.ints[pref_key::RemovableMediaOptions] = option;
    dialog.initControls();
    for (QWidget* w :
         std::initializer_list<QWidget*>{dialog.page<KMO_PrefsPageFileHandling>()->labelStartupFolder,
                                         dialog.page<KMO_PrefsPageFileHandling>()->leStartupFolder,
                                         dialog.page<KMO_PrefsPageFileHandling>()->pbStartupFolder})
      EXPECT_EQ(w->isHidden(), option != 3);
    // Hidden for the first option and for the one with a fixed folder, so it shows for 1, 2 and 4.
    EXPECT_EQ(dialog.page<KMO_PrefsPageFileHandling>()->cbDisableSlowStartupMedia->isHidden(),
              option == 0 || option == 3);
    for (QWidget* w :
         std::initializer_list<QWidget*>{dialog.page<KMO_PrefsPageFileHandling>()->labelOpenFolderFolder,
                                         dialog.page<KMO_PrefsPageFileHandling>()->leOpenFolderFolder,
                                         dialog.page<KMO_PrefsPageFileHandling>()->pbOpenFolderFolder})
      EXPECT_EQ(w->isHidden(), option != 2);
    for (QWidget* w :
         std::initializer_list<QWidget*>{dialog.page<KMO_PrefsPageFileHandling>()->labelCopyMoveFixedFolder,
                                         dialog.page<KMO_PrefsPageFileHandling>()->leCopyMoveFixedFolder,
                                         dialog.page<KMO_PrefsPageFileHandling>()->pbCopyMoveFixedFolder})
      EXPECT_EQ(w->isHidden(), option != 4);
    // Here only the first option hides the folder, unlike the selectors above, where a single
    // option shows it.
    EXPECT_EQ(dialog.page<KMO_PrefsPageFileHandling>()->leRemovableMediaFolder->isHidden(), option == 0);
    EXPECT_EQ(dialog.page<KMO_PrefsPageFileHandling>()->labelRemovableMediaFolder->isHidden(), option == 0);
  }
  // The loop ended with option 4 loaded, so this is a real change of index and tests the path of a
  // user's choice, without another load.
  dialog.page<KMO_PrefsPageFileHandling>()->comboStartupOptions->setCurrentIndex(3);
  EXPECT_FALSE(dialog.page<KMO_PrefsPageFileHandling>()->pbStartupFolder->isHidden());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->cbDisableSlowStartupMedia->isHidden());
  dialog.page<KMO_PrefsPageFileHandling>()->comboRemovableMediaOptions->setCurrentIndex(0);
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->leRemovableMediaFolder->isHidden());

  dialog.prefs.ints[pref_key::UseSelectedSubfolder] = 0;
  dialog.initControls();
  // This name is disabled and not hidden, and it follows the box on a load as well as on a toggle.
  EXPECT_FALSE(dialog.page<KMO_PrefsPageFileHandling>()->leSelectedSubfolderName->isEnabled());
  dialog.page<KMO_PrefsPageFileHandling>()->cbUseSelectedSubfolder->setChecked(true);
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->leSelectedSubfolderName->isEnabled());
}

// Answers the next modal box with `answer` once it is shown, after
// `check` has looked at it.
void answerBox(std::function<void(QMessageBox*)> answer, std::function<void(QMessageBox*)> check = {}) {
  // Has to be called before the step that opens the box, since that step blocks in the box's own
  // event loop, where this timer then fires. If no box opens, the timer stays queued and fails on
  // the null box in whatever event loop runs next.
  QTimer::singleShot(0, [answer, check] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // The check comes first because the answer closes the box.
    if (check) check(box);
    answer(box);
  });
}

std::function<void(QMessageBox*)> click(QMessageBox::StandardButton button) {
  // The box must contain the button, as button() returns null for one it does not have.
  return [button](QMessageBox* box) { box->button(button)->click(); };
}

std::function<void(QMessageBox*)> key(Qt::Key k) {
  // Sends the key to the box itself, so Escape and Return go through its own choice of escape and
  // default button.
  return [k](QMessageBox* box) { QTest::keyClick(box, k); };
}

TEST(FileOperationsPage, MovingDroppedFilesWithoutConfirmationAsksAndEachAnswerIsKept) {
  struct row_t {
    const char* what;
    std::function<void(QMessageBox*)> answer;
    // The values expected afterwards in DropToFoldersMode and WarnMoveSameFolder.
    int drop, confirm;
  };
  // OK keeps the chosen mode 2 without confirmation. Save keeps mode 2 but switches confirmation
  // on. Cancel changes the mode to 1, and Escape and Return must do the same as Cancel.
  const row_t rows[] = {
      {"sure", click(QMessageBox::Ok), 2, 0},
      {"with confirmation", click(QMessageBox::Save), 2, 1},
      {"select on drop", click(QMessageBox::Cancel), 1, 0},
      {"escape", key(Qt::Key_Escape), 1, 0},
      {"enter (the default)", key(Qt::Key_Return), 1, 0},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.what);
    KMO_Prefs_Dialog dialog(nullptr);
    // Starts with confirmation off and a different mode, so that choosing mode 2 below is a change
    // that calls for the question.
    dialog.prefs.ints[pref_key::WarnMoveSameFolder] = 0;
    dialog.prefs.ints[pref_key::DropToFoldersMode] = 0;
    dialog.initControls();
    bool asked = false;
    answerBox(r.answer, [&asked](QMessageBox* box) {
      asked = true;
      EXPECT_EQ(box->windowTitle(), "Potentially dangerous option selected");
      EXPECT_EQ(box->icon(), QMessageBox::Warning);
      EXPECT_EQ(box->textFormat(), Qt::RichText);
      EXPECT_TRUE(box->styleSheet().isEmpty()) << "the default dialog font";
      // With Cancel as the default, pressing Return by habit does not accept moving without
      // confirmation.
      EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
      EXPECT_EQ(box->button(QMessageBox::Ok)->text(), "Yes, I'm sure");
      EXPECT_EQ(box->button(QMessageBox::Save)->text(), "Use it with confirmation");
      EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), "Select copy or move on file drop");
    });
    // Does not return until the box is answered, so the flag and both settings are final on the
    // next line.
    dialog.page<KMO_PrefsPageFileHandling>()->comboDropToFoldersMode->setCurrentIndex(2);
    EXPECT_TRUE(asked);
    dialog.controls2data();
    EXPECT_EQ(dialog.prefs.ints.value(pref_key::DropToFoldersMode), r.drop);
    EXPECT_EQ(dialog.prefs.ints.value(pref_key::WarnMoveSameFolder), r.confirm);
  }
}

// With a dialogs font chosen the drop warning wears the dialogs' style of it.
TEST(FileOperationsPage, TheDropWarningTakesTheChosenDialogFont) {
  KMO_Prefs_Dialog dialog(nullptr);
  dialog.prefs.ints[pref_key::WarnMoveSameFolder] = 0;
  dialog.prefs.ints[pref_key::DropToFoldersMode] = 0;
  dialog.initControls();
  QComboBox* fonts = dialog.page<KMO_PrefsPageInterface>()->comboDialogsFont;
  // Index 2 is chosen next, which needs at least three fonts in the list.
  ASSERT_GE(fonts->count(), 3);
  // Chosen in the control only and never written to the prefs, so the warning has to read the font
  // from the dialog as it stands.
  fonts->setCurrentIndex(2);
  const QString wanted = dialog.dialogStyleFor(2);
  // An empty style would also match a box that ignored the font, so the comparison at the end
  // would prove nothing.
  ASSERT_FALSE(wanted.isEmpty());
  QString sheet;
  answerBox(click(QMessageBox::Cancel), [&sheet](QMessageBox* box) { sheet = box->styleSheet(); });
  dialog.page<KMO_PrefsPageFileHandling>()->comboDropToFoldersMode->setCurrentIndex(2);
  EXPECT_EQ(sheet, wanted);
}

TEST(FileOperationsPage, NoWarningWithConfirmationOnOrWhenTheDialogOpens) {
  bool asked = false;
  // Unlike answerBox, this timer repeats and accepts finding no box. Should a warning open after
  // all, it is clicked away and the test fails instead of hanging.
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&asked] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      asked = true;
      box->button(QMessageBox::Ok)->click();
    }
  });
  // Started before the dialog is built, so a box opened during loading is answered too.
  guard.start(0);
  KMO_Prefs_Dialog dialog(nullptr);
  dialog.prefs.ints[pref_key::WarnMoveSameFolder] = 0;
  dialog.prefs.ints[pref_key::DropToFoldersMode] = 2;
  // The loaded pair, mode 2 without confirmation, is the one that brings up the question when
  // chosen by hand. Loading it must stay silent.
  dialog.initControls();
  // Goes back to 0 so that mode 2 can be chosen again as a real change. Confirmation is then
  // switched on in its control alone, and the stored 0 must not count.
  dialog.page<KMO_PrefsPageFileHandling>()->comboDropToFoldersMode->setCurrentIndex(0);
  dialog.page<KMO_PrefsPageFileHandling>()->comboWarnMoveSameFolder->setCurrentIndex(1);
  dialog.page<KMO_PrefsPageFileHandling>()->comboDropToFoldersMode->setCurrentIndex(2);
  // Gives the guard timer a turn, so a box opened without a loop of its own would be noticed as
  // well.
  QCoreApplication::processEvents();
  EXPECT_FALSE(asked);
  EXPECT_EQ(dialog.page<KMO_PrefsPageFileHandling>()->comboDropToFoldersMode->currentIndex(), 2);
}

// Stands in for the folder chooser while it lives: it records every call and returns answer, where
// an empty answer means cancelled. The hook holds this object's address, so the object must not be
// copied or moved, and tests declare it before the dialog so that it outlives it.
struct FolderAnswers {
  QStringList asked;  // "title|start|options"
  QString answer;
  FolderAnswers() {
    kmoFileDialogs().folder = [this](QWidget*, const QString& title, const QString& start, QFileDialog::Options o) {
      asked << QStringLiteral("%1|%2|%3").arg(title, start).arg(int(o));
      return answer;
    };
  }
  // Puts default hooks back even when a test returns early, so no later call reaches a destroyed
  // object.
  ~FolderAnswers() { kmoFileDialogs() = kmo_file_dialogs_t(); }
};

TEST(FileHandlingPages, ChoosersStartInTheWorkingFolderShowNativeSeparatorsAndStoreSlashes) {
  FolderAnswers answers;
  KMO_Prefs_Dialog dialog(nullptr);
  dialog.initControls();
  struct row_t {
    QPushButton* button;
    QLineEdit* edit;
    const char* title;
    const char* key;
  };
  const row_t rows[] = {
      {dialog.page<KMO_PrefsPageFileHandling>()->pbStartupFolder,
       dialog.page<KMO_PrefsPageFileHandling>()->leStartupFolder, "Open Folder with raw files",
       "StartupFolder"},
      {dialog.page<KMO_PrefsPageFileHandling>()->pbOpenFolderFolder,
       dialog.page<KMO_PrefsPageFileHandling>()->leOpenFolderFolder, "Open Folder with raw files",
       "OpenFolderFolder"},
      {dialog.page<KMO_PrefsPageFileHandling>()->pbCopyMoveFixedFolder,
       dialog.page<KMO_PrefsPageFileHandling>()->leCopyMoveFixedFolder, "Copy/Move selector start folder",
       "CopyMoveFixedFolder"},
      {dialog.page<KMO_PrefsPageFileHandling>()->pbGlobalTrashFolder,
       dialog.page<KMO_PrefsPageFileHandling>()->leGlobalTrashFolderName, "Choose global rejected folder",
       "GlobalTrashFolderName"},
  };
  // The part of the record that is the same for all four buttons: the working folder and the
  // directories-only option.
  const QString start = QDir::currentPath() + "|" + QString::number(int(QFileDialog::ShowDirsOnly));
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.key);
    // Not a usable start folder, and the chooser must ignore it. It also shows below whether
    // cancelling leaves the edit alone.
    r.edit->setText("typed");
    answers.asked.clear();
    // Clears the reply left by the row before, so that the first press is a cancelled one.
    answers.answer.clear();
    QTest::mousePress(r.button, Qt::LeftButton);
    QTest::mouseRelease(r.button, Qt::LeftButton);
    // The list must have exactly one entry, so a press and release together open the chooser once.
    EXPECT_EQ(answers.asked, QStringList{QString(r.title) + "|" + start});
    EXPECT_EQ(r.edit->text(), "typed");

    answers.answer = "/photos/2024/shoot";
    QTest::mousePress(r.button, Qt::LeftButton);
    QTest::mouseRelease(r.button, Qt::LeftButton);
    EXPECT_EQ(r.edit->text(), QDir::toNativeSeparators("/photos/2024/shoot"));
    dialog.controls2data();
    // The edit shows the platform's separators, which on Windows are backslashes, but the stored
    // path has forward slashes everywhere.
    EXPECT_EQ(dialog.prefs.strings.value(r.key), "/photos/2024/shoot");
  }
}

TEST(FileOperationsPage, TickingGlobalRejectedFolderAsksForAFolderOnlyWhenNoneIsSet) {
  FolderAnswers answers;
  KMO_Prefs_Dialog dialog(nullptr);
  dialog.prefs.ints[pref_key::UseGlobalTrashFolder] = 1;
  dialog.initControls();  // stored on without a folder: nothing opens
  EXPECT_TRUE(answers.asked.isEmpty());
  EXPECT_FALSE(dialog.page<KMO_PrefsPageFileHandling>()->leGlobalTrashFolderName->isHidden());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->leLocalTrashFolderName->isHidden());

  // Unticked first because the box was loaded ticked, and setting it to true again would send no
  // signal and ask nothing.
  dialog.page<KMO_PrefsPageFileHandling>()->cbUseGlobalTrashFolder->setChecked(false);
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->leGlobalTrashFolderName->isHidden());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->pbGlobalTrashFolder->isHidden());
  dialog.page<KMO_PrefsPageFileHandling>()->cbUseGlobalTrashFolder->setChecked(
      true);  // cancelled: the box stays ticked
  // Cancelling does not ask again or undo the tick, so the box can be on with no folder named.
  EXPECT_EQ(answers.asked.size(), 1);
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->cbUseGlobalTrashFolder->isChecked());
  EXPECT_TRUE(dialog.page<KMO_PrefsPageFileHandling>()->leGlobalTrashFolderName->text().isEmpty());

  // Text in the edit is enough to count as a folder, stored or not. The count therefore stays at 1
  // after the next tick.
  dialog.page<KMO_PrefsPageFileHandling>()->leGlobalTrashFolderName->setText("/photos/rejected");
  dialog.page<KMO_PrefsPageFileHandling>()->cbUseGlobalTrashFolder->setChecked(false);
  dialog.page<KMO_PrefsPageFileHandling>()->cbUseGlobalTrashFolder->setChecked(true);
  EXPECT_EQ(answers.asked.size(), 1);
}

TEST(FileOperationsPage, OkRefusesSubfolderNamesThatAreNotOneFolder) {
  struct row_t {
    const char* key;
    const char* name;
  };
  // The same four bad names for each key: an empty one, the folder itself, its parent, and a path
  // of two levels.
  const row_t rows[] = {{"LocalTrashFolderName", ""},    {"LocalTrashFolderName", "."},
                        {"LocalTrashFolderName", ".."},  {"LocalTrashFolderName", "a/b"},
                        {"SelectedSubfolderName", ""},   {"SelectedSubfolderName", "."},
                        {"SelectedSubfolderName", ".."}, {"SelectedSubfolderName", "a/b"}};
  for (const row_t& r : rows) {
    SCOPED_TRACE(std::string(r.key) + " '" + r.name + "'");
    KMO_Prefs_Dialog dialog(nullptr);
    // The selected subfolder name is only checked while it is in use, so its rows need this on.
    // The local rejected name is in use already, as the global folder is off by default.
    dialog.prefs.ints[pref_key::UseSelectedSubfolder] = 1;
    dialog.prefs.strings[pref_key_t(r.key)] = r.name;
    dialog.prefs.ints[pref_key::UndoDepth] = 50;
    dialog.initControls();
    // Leaves the control at 60 against a stored 50. If a refused OK wrote anything before the
    // check, 60 would turn up in the prefs below.
    dialog.page<KMO_PrefsPageFileHandling>()->sbUndoDepth->setValue(60);
    // Sets a known result beforehand, so that an accepted dialog would show as a change.
    dialog.setResult(QDialog::Rejected);
    QString warned;
    answerBox(click(QMessageBox::Ok), [&warned](QMessageBox* box) {
      warned = box->text();
      EXPECT_EQ(box->windowTitle(), "Invalid folder name");
      EXPECT_EQ(box->icon(), QMessageBox::Warning);
      EXPECT_EQ(box->textFormat(), Qt::PlainText) << "the name is shown as typed";
    });
    // The click blocks while the warning is open, and the answer queued above closes it.
    dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(warned.isEmpty());
    // The name is looked for inside its quotes. For the empty name that means two quotes side by
    // side, so this case is checked as well.
    EXPECT_TRUE(warned.contains(QString("\"%1\"").arg(r.name))) << warned.toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.prefs.ints.value(pref_key::UndoDepth), 50);  // nothing stored
    EXPECT_EQ(dialog.sectionList->currentRow(), fileOperationsSection);
    // The refused name waits in its field, focused and selected for retyping.
    auto* page = dialog.page<KMO_PrefsPageFileHandling>();
    QLineEdit* edit = QLatin1String(r.key) == QLatin1String("LocalTrashFolderName") ? page->leLocalTrashFolderName
                                                                                   : page->leSelectedSubfolderName;
    // focusWidget gives the child that last asked for focus, even when the window is not active,
    // so the check does not depend on the dialog being in front.
    EXPECT_EQ(dialog.focusWidget(), edit);
    // For the empty name both sides are empty, so only the focus check above says something there.
    EXPECT_EQ(edit->selectedText(), QString::fromLatin1(r.name));
  }

  // Names the operations do not use are left alone, good ones pass.
  KMO_Prefs_Dialog dialog(nullptr);
  dialog.prefs.ints[pref_key::UseGlobalTrashFolder] = 1;
  dialog.prefs.strings[pref_key::GlobalTrashFolderName] = "/photos/rejected";
  // With the global folder in use, "..", which was refused above, is not looked at. The same goes
  // for the empty selected name while its box is off.
  dialog.prefs.strings[pref_key::LocalTrashFolderName] = "..";
  dialog.prefs.ints[pref_key::UseSelectedSubfolder] = 0;
  dialog.prefs.strings[pref_key::SelectedSubfolderName] = "";
  dialog.initControls();
  // No answer is queued this time, as no warning is expected to open.
  dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The unused name is stored as it stands, neither corrected nor replaced by the default.
  EXPECT_EQ(dialog.prefs.strings.value(pref_key::LocalTrashFolderName), "..");
}

}  // namespace
}  // namespace prefs_page_file_handling_test
