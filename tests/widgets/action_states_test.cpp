/*
 * Drives the state switches of main_actions over freshly built menus and reads back the enabled
 * flag, visibility and wording of the actions and submenus. Inputs reach the switches as
 * preferences, feature bits, folder names or a batch_action_inputs_t, and nothing here needs an
 * open image. BuiltMenus takes the feature bits too, so tests hand related bits to the menus and
 * to the switch under test. The plain tests check chosen entries after a call, while the
 * StateSwitch fixture first forces the whole table one way and then compares complete lists. Such
 * a run therefore has to reset the table before the switch it measures.
 */
#include "widgets/action_states.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

#include "tests/widgets/built_menus.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

using main_actions::applyNoFileActionStates;

// An id may have a row that holds no action, or no row at all, and both calls must return without
// effect. The contains check matters because a lookup that inserts would leave an empty row behind
// for the unknown id.
TEST(ActionStates, SetActionEnabledChangesOnlyExistingActionsThatDiffer) {
  BuiltMenus built;
  main_actions::setActionEnabled(built.keyact, QStringLiteral("RecentFiles"), false);  // row without action
  main_actions::setActionEnabled(built.keyact, QStringLiteral("NoSuchAction"), false);
  EXPECT_FALSE(built.keyact.action_map.contains(QStringLiteral("NoSuchAction")));
  QAction* undo = built.action("UndoFileOp");
  // The spy is attached after the two calls above, so it counts only the calls on this action:
  // none for setting the state it already has, then one for the real change.
  QSignalSpy changed(undo, &QAction::changed);
  main_actions::setActionEnabled(built.keyact, QStringLiteral("UndoFileOp"), undo->isEnabled());
  EXPECT_EQ(changed.count(), 0);
  main_actions::setActionEnabled(built.keyact, QStringLiteral("UndoFileOp"), false);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(changed.count(), 1);
}

// The inputs are an empty selected-subfolder name, a local trash folder and feature bits with 0x1
// clear. Disabled and hidden are separate results here: ClearRejected is disabled yet stays
// visible because a local trash folder is named, while MoveToSelected is hidden because no
// subfolder is.
TEST(ActionStates, NoFileStateWithDefaultPreferences) {
  BuiltMenus built;
  KMO_Prefs prefs;
  applyNoFileActionStates(built.keyact, prefs, 0x1E, QString(), QStringLiteral("_Rejected"), false);
  for (const char* id : {"UndoFileOp", "DeleteFiles", "UnDeleteFiles", "RenameFile", "MoveToSelected", "RefreshFile",
                         "RefreshFolder", "RefreshSubfolderTree", "HotfolderMode", "SlideShowMode", "ClearRejected",
                         "UnloadFile", "OpenFileManager", "Rotate_90_CW", "XmpRating3", "ZoomIn", "ExposureCorrection",
                         "defaultRendering"})
    EXPECT_FALSE(built.action(id)->isEnabled()) << id;
  // The numbers are keys into the submenu table, not positions in a list, so a renumbered menu has
  // to be changed here as well.
  for (int place : {102, 103, 104, 219, 220, 221, 313}) EXPECT_FALSE(built.keyact.submenus[place]->isEnabled()) << place;
  // A disabled submenu keeps its entry in the parent menu, and that entry's visibility is held by
  // the menu's own action.
  EXPECT_TRUE(built.keyact.submenus[219]->menuAction()->isVisible());
  EXPECT_FALSE(built.keyact.top_menus[6]->isEnabled());
  EXPECT_FALSE(built.action("UnDeleteFiles")->isVisible());
  EXPECT_FALSE(built.action("MoveToSelected")->isVisible());
  EXPECT_TRUE(built.action("RefreshSubfolderTree")->isVisible());
  EXPECT_TRUE(built.action("ClearRejected")->isVisible());
  EXPECT_EQ(built.action("ClearRejected")->text(), QStringLiteral("Clear _Rejected subfolder"));
  EXPECT_FALSE(built.action("DebugLog")->isVisible());
  EXPECT_FALSE(built.action("DebugLogFile")->isVisible());
}

// A preference never stored reads as off: no debug log entries, the
// subfolder tree refresh offered, no reject entry, and in a window that
// checks files, batch entries that name the folder's own trash.
TEST(ActionStates, NoFileStateReadsPreferencesNeverStoredAsOff) {
  BuiltMenus built(0x1);
  KMO_Prefs prefs;
  // Clearing the map removes even the defaults the constructor stored, so integer lookups find no
  // key at all. This differs from a preference stored as 0, though both must read as off.
  prefs.ints.clear();
  // The folder name is given both as a preference and as the trash argument below, and the batch
  // delete text has to show it.
  prefs.strings[pref_key::LocalTrashFolderName] = QStringLiteral("_Local");
  applyNoFileActionStates(built.keyact, prefs, 0x1, QString(), QStringLiteral("_Local"), false);
  EXPECT_FALSE(built.action("DebugLog")->isVisible());
  EXPECT_FALSE(built.action("DebugLogFile")->isVisible());
  EXPECT_TRUE(built.action("RefreshSubfolderTree")->isVisible());
  EXPECT_FALSE(built.action("XMPRReject")->isVisible());
  EXPECT_FALSE(built.action("Batch_XMPRReject")->isVisible());
  EXPECT_EQ(built.action("BatchDeleteFiles")->text(), QStringLiteral("Move files to _Local"));
}

// One row of the preference table. The ints are laid over the default preferences, the features
// serve both the menus and the call, and global says that trash is a shared folder instead of a
// subfolder of the shown one.
struct NoFileCase {
  const char* name;
  QMap<QString, qint32> ints;
  quint32 features;
  QString selected;
  QString trash;
  bool global;
};

// Expected values are worked out from the row's own inputs instead of being listed. For the
// "global trash" row, trash is "/trash" and global is true, so ClearRejected must be hidden and
// its text falls back to "Clear _Rejected subfolder" without showing the path.
TEST(ActionStates, NoFileStateFollowsPreferencesAndFolderNames) {
  const NoFileCase cases[] = {
      {"global trash", {}, 0x1E, QStringLiteral("_Selected"), QStringLiteral("/trash"), true},
      {"debug log to file", {{"DebugLog", 1}, {"DebugLogUseFile", 2}}, 0x1, QString(), QString(), false},
      {"simple folders", {{"SimpleFoldersHandling", 1}, {"DebugLog", 1}}, 0x1, QString(), QString(), false},
      {"selected subfolder", {}, 0x1, QStringLiteral("_Picked"), QStringLiteral("_Rejected"), false},
  };
  for (const NoFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    BuiltMenus built(c.features);
    KMO_Prefs prefs;
    // Only the named keys are replaced, so the others keep their defaults and the checks below
    // read the merged result.
    for (auto it = c.ints.cbegin(); it != c.ints.cend(); ++it) prefs.ints[pref_key_t(it.key())] = it.value();
    applyNoFileActionStates(built.keyact, prefs, c.features, c.selected, c.trash, c.global);
    const int debugLog = prefs.ints.value(pref_key::DebugLog);
    EXPECT_EQ(built.action("DebugLog")->isVisible(), debugLog > 0);
    EXPECT_EQ(built.action("DebugLog")->isEnabled(), debugLog > 0);
    // The file entry needs both preferences above zero. With DebugLog 1 and DebugLogUseFile 2 it
    // shows, since a value above 1 counts as on too.
    EXPECT_EQ(built.action("DebugLogFile")->isVisible(),
              debugLog > 0 && prefs.ints.value(pref_key::DebugLogUseFile) > 0);
    EXPECT_EQ(built.action("MoveToSelected")->isVisible(), !c.selected.isEmpty());
    // The batch entries name the selected subfolder even while no file is checked.
    if (c.features & 1) {
      // With an empty name the text simply ends after "to ", as in the "debug log to file" row.
      // The "global trash" row has bit 0x1 clear and skips this check.
      EXPECT_EQ(built.action("BatchMoveToSelected")->text(), QStringLiteral("Move files to %1").arg(c.selected));
      EXPECT_FALSE(built.action("BatchMoveToSelected")->isEnabled());
    }
    EXPECT_EQ(built.action("RefreshSubfolderTree")->isVisible(),
              prefs.ints.value(pref_key::SimpleFoldersHandling) < 1);
    // An empty trash name hides the entry even when the trash is not global, which covers the two
    // middle rows.
    EXPECT_EQ(built.action("ClearRejected")->isVisible(), !c.trash.isEmpty() && !c.global);
    EXPECT_EQ(built.action("ClearRejected")->text(),
              QStringLiteral("Clear %1 subfolder").arg(c.global ? QStringLiteral("_Rejected") : c.trash));
  }
}

// With bit 0x1 clear the no-file switch must leave this entry's visibility as the menus were
// built, so the test compares with the earlier value and not a fixed one. With 0x1 set, the empty
// selected-subfolder name hides it.
TEST(ActionStates, KeysAsBatchKeepTheCreatedVisibilityOfBatchMoveToSelected) {
  BuiltMenus built(0x1E);
  const bool before = built.action("BatchMoveToSelected")->isVisible();
  applyNoFileActionStates(built.keyact, KMO_Prefs(), 0x1E, QString(), QString(), false);
  EXPECT_EQ(built.action("BatchMoveToSelected")->isVisible(), before);
  BuiltMenus single(0x1);
  applyNoFileActionStates(single.keyact, KMO_Prefs(), 0x1, QString(), QString(), false);
  EXPECT_FALSE(single.action("BatchMoveToSelected")->isVisible());
}

// One set of menus goes through three selections, of 0, 3 and 2000 files, and the inputs carry
// over from step to step. Texts and states must therefore be rewritten on a later call, not just
// set once. Fields not assigned here, such as movesAllowed, keep their defaults.
TEST(ActionStates, BatchCommandsFollowTheCheckedFiles) {
  BuiltMenus built(0x1);
  batch_action_inputs_t in;
  in.featureBits = 0x1;
  in.rejectedFolderName = QStringLiteral("_Rejected");
  in.trashFolderName = QStringLiteral("_Rejected");
  in.selectedSubfolderName = QStringLiteral("_Selected");
  main_actions::selectionActionStates(built.keyact, in);
  EXPECT_EQ(built.action("BatchRefreshFile")->text(), QStringLiteral("Reload files"));
  EXPECT_EQ(built.action("SelectActionsHeader")->text(), QStringLiteral("No files selected"));
  EXPECT_FALSE(built.keyact.submenus[411]->isEnabled());
  EXPECT_FALSE(built.action("DeSelectAll")->isEnabled());

  in.count = 3;
  // The XMP submenu needs more than checked files: some must have XMP data and it must be
  // writable, so both facts are set along with the count.
  in.xmpCount = 3;
  in.xmpWritable = true;
  main_actions::selectionActionStates(built.keyact, in);
  EXPECT_EQ(built.action("BatchRefreshFile")->text(), QStringLiteral("Reload 3 files"));
  EXPECT_EQ(built.action("BatchDeleteFiles")->text(), QStringLiteral("Move 3 files to _Rejected"));
  EXPECT_TRUE(built.action("BatchDeleteFiles")->isEnabled());
  EXPECT_TRUE(built.keyact.submenus[407]->isEnabled());
  EXPECT_TRUE(built.action("Batch_XmpRating3")->isEnabled());
  EXPECT_EQ(built.keyact.submenus[411]->title(), QStringLiteral("Batch Run program"));

  in.count = 2000;
  // The folder length counts once per file, with 10 bytes more for each: 60 + 10 = 70, and 2000 x
  // 70 = 140000. The Run submenu then explains in its title why it is off.
  in.folderPathBytes = 60;  // 2000 x 70 passes the command-line limit
  // The XMP submenu goes off although xmpWritable is still true from the step before. The header
  // checked at the end stays hidden in the table test further down, which leaves xmpDoubles alone.
  in.xmpDoubles = true;
  main_actions::selectionActionStates(built.keyact, in);
  EXPECT_FALSE(built.keyact.submenus[407]->isEnabled());
  EXPECT_FALSE(built.keyact.submenus[411]->isEnabled());
  EXPECT_EQ(built.keyact.submenus[411]->title(), QStringLiteral("Run disabled: too many files selected"));
  EXPECT_TRUE(built.action("XMPActionsHeader")->isVisible());
}

// The entries are a fixed row of actions filled from the front. The text carries a mnemonic digit
// counted from 1, and the data holds the bare path, so code that opens a file should read the data
// and not the text.
TEST(ActionStates, RecentActionsShowTheListAndHideTheRest) {
  BuiltMenus built;
  main_actions::updateRecentActions(built.recentFiles, {QStringLiteral("/a/b.CR2"), QStringLiteral("/c.NEF")});
  EXPECT_EQ(built.recentFiles[0]->text(), QStringLiteral("&1 /a/b.CR2"));
  EXPECT_EQ(built.recentFiles[1]->data().toString(), QStringLiteral("/c.NEF"));
  EXPECT_TRUE(built.recentFiles[1]->isVisible());
  EXPECT_FALSE(built.recentFiles[2]->isVisible());
  // An unused entry holds an invalid variant, which is not the same as one holding an empty
  // string.
  EXPECT_FALSE(built.recentFiles[2]->data().isValid());

  // A shorter list later leaves no old name on the entries it hides.
  main_actions::updateRecentActions(built.recentFiles, {QStringLiteral("/d.ARW")});
  EXPECT_EQ(built.recentFiles[0]->text(), QStringLiteral("&1 /d.ARW"));
  EXPECT_FALSE(built.recentFiles[1]->isVisible());
  EXPECT_TRUE(built.recentFiles[1]->text().isEmpty());
  EXPECT_FALSE(built.recentFiles[1]->data().isValid());
}


// The batch commands' states over the checked files' facts: each row
// changes one fact of three checked, writable, movable files.
TEST(ActionStates, BatchCommandStatesFollowEachFactOfTheCheckedFiles) {
  // The expected results are positional, so the order of the flags below must match the columns of
  // the rows; swapping two would still compile.
  struct Case {
    const char* name;
    // Applied to the all-allowed inputs after they are filled in, so a row states only its
    // difference.
    std::function<void(batch_action_inputs_t&)> change;
    // The flags are not independent. In "no moves", rename, move, del and undelete are off but
    // toSelected stays on, and undeleteEnabled swaps del for undelete, so both are never on
    // together in the table.
    bool xmpMenus, rename, move, del, undelete, undeleteShown, toSelected, rejectShown;
  } cases[] = {
      {"all allowed", [](batch_action_inputs_t&) {}, true, true, true, true, false, false, true, false},
      {"no moves", [](batch_action_inputs_t& in) { in.movesAllowed = false; }, true, false, false, false, false, false,
       true, false},
      {"no trash folder", [](batch_action_inputs_t& in) { in.trashFolderName.clear(); }, true, true, true, false, false,
       false, true, false},
      {"undelete offered", [](batch_action_inputs_t& in) { in.undeleteEnabled = true; }, true, true, true, false, true,
       true, true, false},
      // A hidden entry reads as disabled.
      {"undelete without the feature",
       [](batch_action_inputs_t& in) {
         // Two facts change here, since undelete has to be offered before losing bit 0x1 can
         // matter. Without the bit, delete is off as well, because undeleteEnabled still rules it
         // out.
         in.undeleteEnabled = true;
         in.featureBits = 0x1E;
       },
       true, true, true, false, false, false, true, false},
      {"no selected subfolder", [](batch_action_inputs_t& in) { in.selectedSubfolderName.clear(); }, true, true, true,
       true, false, false, false, false},
      {"read-only XMP", [](batch_action_inputs_t& in) { in.xmpWritable = false; }, false, true, true, true, false,
       false, true, false},
      {"no XMP files", [](batch_action_inputs_t& in) { in.xmpCount = 0; }, false, true, true, true, false, false, true,
       false},
      {"reject shown", [](batch_action_inputs_t& in) { in.showXMPReject = true; }, true, true, true, true, false, false,
       true, true},
  };
  for (const Case& c : cases) {
    // New menus for each row keep a state left by one row from hiding a missing change in the
    // next. They are built with all five bits even for the row that clears 0x1 in its inputs.
    BuiltMenus built(0x1F);
    batch_action_inputs_t in;
    in.count = 3;
    in.xmpCount = 3;
    in.xmpWritable = true;
    in.movesAllowed = true;
    in.featureBits = 0x1F;
    in.rejectedFolderName = QStringLiteral("_Rejected");
    in.trashFolderName = QStringLiteral("_Rejected");
    in.selectedSubfolderName = QStringLiteral("_Selected");
    c.change(in);
    main_actions::selectionActionStates(built.keyact, in);
    // These three follow one flag that needs both a nonzero xmpCount and xmpWritable; the
    // "read-only XMP" and "no XMP files" rows each remove one of the two.
    for (int place : {406, 407, 408}) EXPECT_EQ(built.keyact.submenus[place]->isEnabled(), c.xmpMenus) << c.name << place;
    EXPECT_EQ(built.action("Batch_XMPIPTCEdit")->isEnabled(), c.xmpMenus) << c.name;
    EXPECT_EQ(built.keyact.submenus[409]->isEnabled(), c.move) << c.name;
    // Neither this submenu nor the next depends on any fact the rows vary, so they stay on
    // throughout.
    EXPECT_TRUE(built.keyact.submenus[410]->isEnabled()) << c.name;
    EXPECT_TRUE(built.keyact.submenus[411]->isEnabled()) << c.name;
    EXPECT_TRUE(built.action("BatchRefreshFile")->isEnabled()) << c.name;
    EXPECT_EQ(built.action("BatchRenameFiles")->isEnabled(), c.rename) << c.name;
    EXPECT_EQ(built.action("BatchRenameFiles")->text(), "Rename 3 files") << c.name;
    EXPECT_EQ(built.action("BatchDeleteFiles")->isEnabled(), c.del) << c.name;
    EXPECT_EQ(built.action("BatchUnDeleteFiles")->isEnabled(), c.undelete) << c.name;
    EXPECT_EQ(built.action("BatchUnDeleteFiles")->isVisible(), c.undeleteShown) << c.name;
    // The text comes from rejectedFolderName. Both folder names are "_Rejected" at the start, and
    // the "no trash folder" row tells them apart by clearing only the other one.
    EXPECT_EQ(built.action("BatchUnDeleteFiles")->text(), "Move 3 files from _Rejected") << c.name;
    EXPECT_EQ(built.action("BatchMoveToSelected")->isEnabled(), c.toSelected) << c.name;
    // The name is read after the row's change, so the row without a subfolder expects "Move 3
    // files to " with nothing after it, on a disabled entry.
    EXPECT_EQ(built.action("BatchMoveToSelected")->text(),
              QStringLiteral("Move 3 files to %1").arg(in.selectedSubfolderName))
        << c.name;
    EXPECT_EQ(built.action("Batch_XMPRReject")->isVisible(), c.rejectShown) << c.name;
    EXPECT_EQ(built.action("Batch_XMPRReject")->isEnabled(), c.rejectShown) << c.name;
    EXPECT_TRUE(built.action("DeSelectAll")->isEnabled()) << c.name;
    EXPECT_TRUE(built.action("SaveSelectionToFile")->isEnabled()) << c.name;
    EXPECT_FALSE(built.action("XMPActionsHeader")->isVisible()) << c.name;
    EXPECT_FALSE(built.action("XMPRatingMultiFileHeader")->isVisible()) << c.name;
    EXPECT_EQ(built.action("SelectActionsHeader")->text(), "Process 3 selected files") << c.name;
  }
  // None checked: the texts without a count.
  BuiltMenus built(0x1F);
  // No count is set and trashFolderName is left alone, yet the delete text must still name a
  // folder, which it takes from rejectedFolderName.
  batch_action_inputs_t none;
  none.rejectedFolderName = QStringLiteral("_Rejected");
  none.selectedSubfolderName = QStringLiteral("_Selected");
  main_actions::selectionActionStates(built.keyact, none);
  EXPECT_EQ(built.action("BatchRenameFiles")->text(), "Rename files");
  EXPECT_EQ(built.action("BatchDeleteFiles")->text(), "Move files to _Rejected");
  EXPECT_EQ(built.action("BatchUnDeleteFiles")->text(), "Move files from _Rejected");
  EXPECT_EQ(built.action("BatchMoveToSelected")->text(), "Move files to _Selected");
  EXPECT_FALSE(built.action("SaveSelectionToFile")->isEnabled());
  for (int place : {409, 410, 411}) EXPECT_FALSE(built.keyact.submenus[place]->isEnabled()) << place;
}

// Every action and submenu a state switch changes, from a table where all
// of them stand the other way: a switch that forgets one, or touches one
// it should leave, shows in the lists.
class StateSwitch : public testing::Test {
 protected:
  void setAll(bool enabled) {
    for (QAction* a : built.keyact.action_map)
      if (a) {
        // Enabling and showing go together because a hidden action reads as disabled: one left
        // hidden would turn up in the disabled list although no switch had touched it.
        a->setEnabled(enabled);
        a->setVisible(true);
      }
    for (QMenu* m : built.keyact.submenus) m->setEnabled(enabled);
    for (QMenu* m : built.keyact.top_menus) m->setEnabled(enabled);
  }
  // The ids of the actions, and the places of the submenus, now enabled
  // (or disabled), sorted.
  QStringList actionsWhere(bool enabled) const {
    QStringList out;
    // Rows without an action are skipped for either value, so they appear in neither list.
    for (auto it = built.keyact.action_map.cbegin(); it != built.keyact.action_map.cend(); ++it)
      if (it.value() && it.value()->isEnabled() == enabled) out << it.key();
    out.sort();
    return out;
  }
  // Unlike the ids, the places are not sorted here but come in the table's own order, so the
  // expected lists have to be written in ascending order.
  QList<int> submenusWhere(bool enabled) const {
    QList<int> out;
    for (auto it = built.keyact.submenus.cbegin(); it != built.keyact.submenus.cend(); ++it)
      if (it.value()->isEnabled() == enabled) out << it.key();
    return out;
  }
  // Takes its list by value, so the shared constants can be passed in and stay as they are.
  static QStringList sorted(QStringList ids) {
    ids.sort();
    return ids;
  }

  // The test framework makes a new fixture, and so new menus, for each test. Within one test the
  // menus are shared, which is why setAll comes before each measured switch.
  BuiltMenus built;
};

const QStringList kRotationIds = {"Rotate_90_CCW", "Rotate_90_CW", "Rotate_180", "FlipHorizontal", "FlipVertical"};
// Holds the reject entry too, although it can be hidden; the test that uses this list removes it
// where it must stay off.
const QStringList kXmpIds = {"XMPRReject",     "XMPNoRating",     "XmpRating1",       "XmpRating2",     "XmpRating3",
                             "XmpRating4",     "XmpRating5",      "XmpRatingPlus",    "XmpRatingMinus", "XMPNoLabel",
                             "XMPLabelSelect", "XMPLabelSecond",  "XMPLabelApproved", "XMPLabelReview", "XMPLabelToDo",
                             "XMPIPTCEdit"};
const QStringList kViewIds = {"ZoomIn",         "ZoomOut",        "FitToScreen",    "FitToWidth",     "ToggleZoom",
                              "ActualPixels",   "Show_RGBFullcolor", "Show_R_Channel", "Show_G_Channel", "Show_B_Channel",
                              "Show_BW",        "Show_BW_Rotate", "Show_RGB_Rotate"};

// Both directions start from the opposite state, so the list of changed ids has to be exact: a
// missing id and an extra one both fail the comparison.
TEST_F(StateSwitch, RotationControlsTurnTheFiveTurnsAndFlipsAlone) {
  setAll(true);
  main_actions::disableRotationControls(built.keyact);
  EXPECT_EQ(actionsWhere(false), sorted(kRotationIds));
  EXPECT_TRUE(submenusWhere(false).isEmpty());
  setAll(false);
  main_actions::enableRotationControls(built.keyact);
  EXPECT_EQ(actionsWhere(true), sorted(kRotationIds));
  EXPECT_TRUE(submenusWhere(true).isEmpty());
}

TEST_F(StateSwitch, XmpControlsTurnTheRatingsLabelsAndTheirMenu) {
  // Stops the test before the lookup below would run past the end of the list.
  ASSERT_GT(built.keyact.top_menus.size(), 6);
  QMenu* xmpMenu = built.keyact.top_menus.at(6);
  for (bool showReject : {false, true}) {
    setAll(true);
    main_actions::disableXMPControls(built.keyact, showReject);
    // The list is the same for both values of showReject: the reject entry is disabled either way,
    // and only its visibility differs.
    EXPECT_EQ(actionsWhere(false), sorted(kXmpIds)) << showReject;
    EXPECT_FALSE(xmpMenu->isEnabled());
    EXPECT_EQ(built.action("XMPRReject")->isVisible(), showReject);

    // This also makes the reject entry visible again, so its state at the end of the loop comes
    // from enableXMPControls and not from the disable call above.
    setAll(false);
    main_actions::enableXMPControls(built.keyact, showReject);
    // With showReject false, 15 of the 16 ids are expected.
    QStringList enabled = kXmpIds;
    // A hidden reject entry stays off.
    if (!showReject) enabled.removeAll("XMPRReject");
    EXPECT_EQ(actionsWhere(true), sorted(enabled)) << showReject;
    EXPECT_TRUE(xmpMenu->isEnabled());
    EXPECT_EQ(built.action("XMPRReject")->isVisible(), showReject);
  }
}

// The two switches are not mirror images. Disabling turns off the 13 view commands, 9 rendering
// ones and four submenus, while enabling brings back the view commands and three submenus. Submenu
// 313 returns through setImageKindActions when the image is raw.
TEST_F(StateSwitch, SingleFileProcessingActionsTurnTheViewAndRenderingCommands) {
  setAll(true);
  main_actions::disableSingleFileProcessingActions(built.keyact);
  EXPECT_EQ(actionsWhere(false),
            sorted(kViewIds + QStringList{"OverExposure", "UnderExposure", "WhiteBalance", "TurnJPEG", "BoostShadows",
                                          "BoostHighlights", "ExposureCorrection", "ExposureCorrectionAuto",
                                          "defaultRendering"}));
  EXPECT_EQ(submenusWhere(false), (QList<int>{219, 220, 221, 313}));

  // Back on: the view commands only; the rendering ones wait for the image.
  setAll(false);
  main_actions::enableSingleFileProcessingActions(built.keyact);
  EXPECT_EQ(actionsWhere(true), sorted(kViewIds));
  EXPECT_EQ(submenusWhere(true), (QList<int>{219, 220, 221}));
}

// Starting from all off shows what the switch turns on, and the closing part from all on shows
// that it also turns commands off. With only the first start, a switch that never disabled
// anything would pass.
TEST_F(StateSwitch, ImageKindActionsFollowTheShownImage) {
  const QStringList always = {"FocusPeakEdge", "FocusPeakDetails", "FocusPeak"};
  const QStringList rawOnly = {"OverExposure",   "UnderExposure",          "BoostShadows",    "BoostHighlights",
                               "ExposureCorrection", "ExposureCorrectionAuto", "defaultRendering"};
  const QStringList colourOnly = {"WhiteBalance", "WBDialog"};
  // The rows put the colour limit between 1 and 2: two colours give the same list as three, and
  // one colour loses the white balance commands. In the last row linear is true but the image is
  // not raw, so LinearModeDisplay stays off.
  struct Case {
    bool raw;
    int colours;
    bool linear;
    QStringList enabled;
    QList<int> submenus;
  } cases[] = {
      {true, 3, true, always + rawOnly + colourOnly + QStringList{"LinearModeDisplay"}, {205, 313}},
      {true, 3, false, always + rawOnly + colourOnly, {205, 313}},
      {true, 2, false, always + rawOnly + colourOnly, {205, 313}},
      {true, 1, true, always + rawOnly + QStringList{"LinearModeDisplay"}, {205, 313}},
      {false, 3, true, always, {205}},
  };
  for (const Case& c : cases) {
    setAll(false);
    main_actions::setImageKindActions(built.keyact, c.raw, c.colours, c.linear);
    EXPECT_EQ(actionsWhere(true), sorted(c.enabled)) << c.raw << c.colours << c.linear;
    EXPECT_EQ(submenusWhere(true), c.submenus) << c.raw << c.colours << c.linear;
  }
  // From all on, a JPEG turns off exactly the raw-only commands.
  setAll(true);
  main_actions::setImageKindActions(built.keyact, false, 3, true);
  // Ten ids are expected, 7 raw-only, 2 for colour and the linear display. Having three colours
  // does not keep the white balance commands on when the image is not raw.
  EXPECT_EQ(actionsWhere(false), sorted(rawOnly + colourOnly + QStringList{"LinearModeDisplay"}));
  EXPECT_EQ(submenusWhere(false), (QList<int>{313}));
}

}  // namespace
