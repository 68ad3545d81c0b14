#include "widgets/action_states.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "tests/widgets/built_menus.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

using main_actions::applyNoFileActionStates;

TEST(ActionStates, SetActionEnabledChangesOnlyExistingActionsThatDiffer) {
  BuiltMenus built;
  main_actions::setActionEnabled(built.keyact, QStringLiteral("RecentFiles"), false);  // row without action
  main_actions::setActionEnabled(built.keyact, QStringLiteral("NoSuchAction"), false);
  EXPECT_FALSE(built.keyact.action_map.contains(QStringLiteral("NoSuchAction")));
  QAction* undo = built.action("UndoFileOp");
  QSignalSpy changed(undo, &QAction::changed);
  main_actions::setActionEnabled(built.keyact, QStringLiteral("UndoFileOp"), undo->isEnabled());
  EXPECT_EQ(changed.count(), 0);
  main_actions::setActionEnabled(built.keyact, QStringLiteral("UndoFileOp"), false);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(changed.count(), 1);
}

TEST(ActionStates, NoFileStateWithDefaultPreferences) {
  BuiltMenus built;
  KMO_Prefs prefs;
  applyNoFileActionStates(built.keyact, prefs, 0x1E, QString(), QStringLiteral("_Rejected"), false);
  for (const char* id : {"UndoFileOp", "DeleteFiles", "UnDeleteFiles", "RenameFile", "MoveToSelected", "RefreshFile",
                         "RefreshFolder", "RefreshSubfolderTree", "HotfolderMode", "SlideShowMode", "ClearRejected",
                         "UnloadFile", "OpenFileManager", "Rotate_90_CW", "XmpRating3", "ZoomIn", "ExposureCorrection",
                         "defaultRendering"})
    EXPECT_FALSE(built.action(id)->isEnabled()) << id;
  for (int place : {102, 103, 104, 219, 220, 221, 313}) EXPECT_FALSE(built.keyact.submenus[place]->isEnabled()) << place;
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

struct NoFileCase {
  const char* name;
  QMap<QString, qint32> ints;
  quint32 features;
  QString selected;
  QString trash;
  bool global;
};

TEST(ActionStates, NoFileStateFollowsPreferencesAndFolderNames) {
  const NoFileCase cases[] = {
      {"global trash", {}, 0x1E, QStringLiteral("_Selected"), QStringLiteral("/trash"), true},
      {"debug log to file", {{"DebugLog", 1}, {"DebugLogUseFile", 2}}, 0x1, QString(), QString(), false},
      {"simple folders", {{"SimpleFoldersHandling", 1}, {"DebugLog", 1}}, 0x1, QString(), QString(), false},
  };
  for (const NoFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    BuiltMenus built(c.features);
    KMO_Prefs prefs;
    for (auto it = c.ints.cbegin(); it != c.ints.cend(); ++it) prefs.ints[it.key()] = it.value();
    applyNoFileActionStates(built.keyact, prefs, c.features, c.selected, c.trash, c.global);
    const int debugLog = prefs.ints.value(pref_key::DebugLog);
    EXPECT_EQ(built.action("DebugLog")->isVisible(), debugLog > 0);
    EXPECT_EQ(built.action("DebugLog")->isEnabled(), debugLog > 0);
    EXPECT_EQ(built.action("DebugLogFile")->isVisible(),
              debugLog > 0 && prefs.ints.value(pref_key::DebugLogUseFile) > 0);
    EXPECT_EQ(built.action("MoveToSelected")->isVisible(), !c.selected.isEmpty());
    EXPECT_EQ(built.action("RefreshSubfolderTree")->isVisible(),
              prefs.ints.value(pref_key::SimpleFoldersHandling) < 1);
    EXPECT_EQ(built.action("ClearRejected")->isVisible(), !c.trash.isEmpty() && !c.global);
    EXPECT_EQ(built.action("ClearRejected")->text(),
              QStringLiteral("Clear %1 subfolder").arg(c.global ? QStringLiteral("_Rejected") : c.trash));
  }
}

TEST(ActionStates, KeysAsBatchKeepTheCreatedVisibilityOfBatchMoveToSelected) {
  BuiltMenus built(0x1E);
  const bool before = built.action("BatchMoveToSelected")->isVisible();
  applyNoFileActionStates(built.keyact, KMO_Prefs(), 0x1E, QString(), QString(), false);
  EXPECT_EQ(built.action("BatchMoveToSelected")->isVisible(), before);
  BuiltMenus single(0x1);
  applyNoFileActionStates(single.keyact, KMO_Prefs(), 0x1, QString(), QString(), false);
  EXPECT_FALSE(single.action("BatchMoveToSelected")->isVisible());
}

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
  in.folderPathBytes = 60;  // 2000 x 70 passes the command-line limit
  in.xmpDoubles = true;
  main_actions::selectionActionStates(built.keyact, in);
  EXPECT_FALSE(built.keyact.submenus[407]->isEnabled());
  EXPECT_FALSE(built.keyact.submenus[411]->isEnabled());
  EXPECT_EQ(built.keyact.submenus[411]->title(), QStringLiteral("Run disabled: too many files selected"));
  EXPECT_TRUE(built.action("XMPActionsHeader")->isVisible());
}

TEST(ActionStates, RecentActionsShowTheListAndHideTheRest) {
  BuiltMenus built;
  main_actions::updateRecentActions(built.recentFiles, {QStringLiteral("/a/b.CR2"), QStringLiteral("/c.NEF")});
  EXPECT_EQ(built.recentFiles[0]->text(), QStringLiteral("&1 /a/b.CR2"));
  EXPECT_EQ(built.recentFiles[1]->data().toString(), QStringLiteral("/c.NEF"));
  EXPECT_TRUE(built.recentFiles[1]->isVisible());
  EXPECT_FALSE(built.recentFiles[2]->isVisible());
  EXPECT_FALSE(built.recentFiles[2]->data().isValid());
}

}  // namespace
