// The main window's actions as the window builds them: every action of the
// table, its connection to the window's slot, the feature-gated entries and
// the texts that follow the preferences and the user's keys.
#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QSet>

#include "app/base/action_features.h"
#include "folders/control/folders_controller.h"
#include "mainwindow/command_bindings.h"
#include "mainwindow/kmo_mainwindow.h"
#include "shortcuts/base/menu_action_defaults.h"
#include "tests/support/qt_gtest_printers.h"
#include "thumbnails/base/stats_proxy_filter.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/external_program_keys.h"
#include "vocab/pref_keys.h"
#include "widgets/main_actions.h"
#include "window/command_targets.h"
#include "window/window_actions.h"

namespace {

// Gives null for an id the map doesn't hold. Most callers use the result without a check, so a
// misspelt id crashes the test instead of failing an expectation.
QAction* action(const KMO_MainWindow& window, const char* id) {
  return window.keyact().action_map.value(QString::fromLatin1(id), nullptr);
}

// The preferences applier's reaction to a change of the optional features.
void applyFeatures(KMO_MainWindow& window) {
  // The feature set is worked out from the preferences first, because resetShortcuts below takes
  // it as an argument; with the old value the keys would still follow the previous preferences.
  window.root().featureSet = quint32(makeFeaturesFromSettings(window.prefs()));
  window.root().actions.hideUnusedMenuItems();
  window.root().actions.patchMenus();
  main_actions::resetShortcuts(window.stateForTest().keyact, window.root().featureSet);
}

// Compares the two tables with each other and connects only a throwaway action, so the window's
// own actions keep their connections.
TEST(ActionCommands, EveryRowNamesAnActionOfTheTableAndReachesItsController) {
  KMO_MainWindow window;
  QSet<QString> actionIds;
  // Entries flagged NoQAction are left out here; otherwise they would turn up as unconnected in
  // the set difference at the end.
  for (int i = 0; i < actionTableSize; ++i)
    if (!(menuActionDefaults[i].flags & NoQAction))
      actionIds.insert(QString::fromLatin1(menuActionDefaults[i].actionId));
  QSet<QString> connected;
  for (int i = 0; i < actionCommandCount; ++i) {
    const action_command_t& row = actionCommands[i];
    SCOPED_TRACE(row.actionId);
    EXPECT_TRUE(actionIds.contains(QString::fromLatin1(row.actionId)));
    // Checked before the insert, so a second row for the same action fails here. The set alone
    // would swallow the duplicate.
    EXPECT_FALSE(connected.contains(QString::fromLatin1(row.actionId)));
    connected.insert(QString::fromLatin1(row.actionId));
    // The row's slot belongs to the controller the row names.
    QAction scratch;
    // The scratch action dies at the end of each pass and takes its connection with it. A false
    // result means that the row's slot and the controller named in the row don't fit together.
    EXPECT_TRUE(row.connect(&scratch, window.root().commandTargets.target(row.controller)))
        << controllerName(row.controller);
  }
  // What no row connects are the text-only headers of the menus.
  const QSet<QString> textOnly = {"RecentFoldersTitle",
                                  "XMPRotateDisabledActionsHeader",
                                  "XMPRotateMultiFileActionsHeader",
                                  "SelectActionsHeader",
                                  "XMPActionsHeader",
                                  "XMPRatingDisabledActionsHeader",
                                  "XMPRatingMultiFileHeader",
                                  "XMPRatingGroup",
                                  "XMPLabelGroup",
                                  "XMPIPTCGroup",
                                  "OnlineServices"};
  // A new action without a command row fails here until it gets a row or, if it is a mere header,
  // joins the list above.
  EXPECT_EQ(actionIds - connected, textOnly);
  // These 250 rows and the 11 text-only ids above make up the 261 actions counted in the next
  // test. A new command raises both totals, a new header only the second.
  EXPECT_EQ(actionCommandCount, 250);
}

// Uses disconnect as the probe: it returns true only if there was a connection to remove. The test
// therefore takes the window's wiring apart as it goes, and no action can be triggered usefully
// afterwards.
TEST(MainWindowActions, EveryActionIsMadeAndConnectedToItsController) {
  KMO_MainWindow window;
  int actions = 0;
  // Null entries in the map are not counted, so an action that was registered but not made lowers
  // the sum.
  for (QAction* a : window.keyact().action_map) actions += a ? 1 : 0;
  EXPECT_EQ(actions, 261);
  for (int i = 0; i < actionCommandCount; ++i) {
    const action_command_t& row = actionCommands[i];
    SCOPED_TRACE(row.actionId);
    QAction* a = action(window, row.actionId);
    ASSERT_NE(a, nullptr);
    QObject* target = window.root().commandTargets.target(row.controller);
    ASSERT_NE(target, nullptr) << controllerName(row.controller);
    // The row's slot is the controller's own or one of the command objects
    // it holds as its children.
    bool connected = QObject::disconnect(a, SIGNAL(triggered()), target, nullptr);
    // The disconnect stands on the left of the "or" so that it runs for each child, even after a
    // match has been found.
    for (QObject* part : target->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly))
      connected = QObject::disconnect(a, SIGNAL(triggered()), part, nullptr) || connected;
    EXPECT_TRUE(connected);
  }
  // With null for signal and slot this asks for any connection at all from the header to the
  // window object; there must be none.
  EXPECT_FALSE(QObject::disconnect(action(window, "XMPRatingGroup"), nullptr, &window, nullptr));
  ASSERT_EQ(window.root().actions.recentFileActions().size(), 10);
  ASSERT_EQ(window.root().actions.recentFolderActions().size(), 10);
  using R = KMO_RecentFolders;
  // The recent entries are checked against the exact member function, so file entries wired to the
  // folder slot, or the reverse, would fail.
  R* recentLists = &window.foldersController()->recent();
  for (QAction* recent : window.root().actions.recentFileActions())
    EXPECT_TRUE(QObject::disconnect(recent, &QAction::triggered, recentLists, &R::openRecentFile));
  for (QAction* recent : window.root().actions.recentFolderActions())
    EXPECT_TRUE(QObject::disconnect(recent, &QAction::triggered, recentLists, &R::openRecentFolder));
}

TEST(MainWindowActions, FeaturePreferencesShowAndHideTheirEntries) {
  KMO_MainWindow window;
  const char* const jumps[] = {"Prev3File", "Prev2File", "Next2File", "Next3File"};
  // Going through off and on twice shows that the entries come back after being hidden, and not
  // just that they start out right.
  for (int large : {0, 1, 0, 1}) {
    SCOPED_TRACE(large);
    window.stateForTest().prefs.ints[pref_key::EnableLargeJumps] = large;
    applyFeatures(window);
    for (const char* id : jumps) {
      EXPECT_EQ(action(window, id)->isVisible(), large > 0) << id;
      // A hidden jump has to give up its keys too, and must get them back when it is shown again.
      EXPECT_EQ(action(window, id)->shortcuts().isEmpty(), large == 0) << id;
    }
  }
  // The value is not read purely as bits. 1 shows the run entry, 32 the frame entry and 33 both,
  // yet 1000000 shows both although neither of those bits is set in it, and -1 shows neither
  // although all bits are set.
  const struct {
    int benchmark;
    bool run;
    bool saveFrame;
  } cases[] = {{0, false, false}, {1, true, false},      {32, false, true},
               {33, true, true},  {1000000, true, true}, {-1, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.benchmark);
    window.stateForTest().prefs.ints[pref_key::BenchmarkModeEnabled] = c.benchmark;
    applyFeatures(window);
    EXPECT_EQ(action(window, "BenchmarkRun")->isVisible(), c.run);
    EXPECT_EQ(action(window, "SaveFrame")->isVisible(), c.saveFrame);
  }
}

TEST(MainWindowActions, TextsFollowTheUserKeysAndThePreferences) {
  KMO_MainWindow window;
  ASSERT_EQ(window.keyact().top_menus.size(), 8);
  // The default keys take Alt+F (filter files by name), Alt+V and Alt+M.
  EXPECT_EQ(window.keyact().top_menus[0]->title(), QStringLiteral("File"));
  // U+200C is a zero-width character that can't be seen in a failure message; comparing with a
  // plain "View" would fail.
  EXPECT_EQ(window.keyact().top_menus[1]->title(), QStringLiteral("View") + QChar(0x200C));
  // No default key takes Alt+A, so this title keeps its mnemonic.
  EXPECT_EQ(window.keyact().top_menus[2]->title(), QStringLiteral("&Adjust"));
  // A reference into the window's own shortcut table, so clearing it really frees Alt+F. The title
  // follows once patchMenus has run.
  QList<KMO_UserEvent>& filterKeys =
      window.stateForTest().keyact.shortcuts.items[QStringLiteral("FolderFilterFilterByName")].events;
  filterKeys.clear();
  window.root().actions.patchMenus();
  EXPECT_EQ(window.keyact().top_menus[0]->title(), QStringLiteral("&File"));
  // Alt+F now belongs to a different action, and the File menu loses its mnemonic again: what
  // counts is the key, not which action holds it.
  window.stateForTest().keyact.shortcuts.items[QStringLiteral("OpenFile")].events.append(
      KMO_UserEvent(QStringLiteral("Key:Alt+F")));
  window.root().actions.patchMenus();
  EXPECT_EQ(window.keyact().top_menus[0]->title(), QStringLiteral("File"));

  // The preference is the divisor of the step, so 3 reads as 1/3 EV.
  window.stateForTest().prefs.ints[pref_key::ManualExposureStep] = 3;
  window.root().actions.patchExposureLabels();
  EXPECT_EQ(action(window, "ExposurePlus")->text(), QStringLiteral("Increase exposure by 1/3 EV"));

  // Fills all three program slots, each without batch support, so that the single-file and the
  // batch entries must come out differently below.
  for (int n = 1; n <= 3; ++n) {
    window.stateForTest().prefs.strings[external_program_key(n)] = QStringLiteral("/opt/editor%1").arg(n);
    window.stateForTest().prefs.ints[pref_key::numbered::ExternalProgBatchSupport(n)] = 0;
  }
  window.root().actions.updateLabels();
  // With every slot taken the single-file customise entry goes away. The batch one stays, since no
  // program here supports batches.
  EXPECT_FALSE(action(window, "ExternalCustomize")->isVisible());
  EXPECT_FALSE(action(window, "ExternalCustomize")->isEnabled());
  EXPECT_TRUE(action(window, "ExternalBatchCustomize")->isVisible());
  EXPECT_TRUE(action(window, "ExternalBatchCustomize")->isEnabled());
  for (const char* id : {"Batch_ExternalProg1", "Batch_ExternalProg2", "Batch_ExternalProg3"})
    EXPECT_FALSE(action(window, id)->isVisible()) << id;
  // The text is the last part of the program's path: /opt/editor2 gives "editor2".
  EXPECT_EQ(action(window, "ExternalProg2")->text(), QStringLiteral("editor2"));
}

TEST(MainWindowActions, LabelNamesReachTheStatisticsPanel) {
  KMO_MainWindow window;
  window.stateForTest().xmpConfig.labelStyle = 2;
  window.stateForTest().prefs.ints[pref_key::ShowXMPRejectButton] = 1;
  window.root().actions.patchXMPLabels();
  // The action's text starts with a space; the row in the statistics further down has the same
  // name without it.
  EXPECT_EQ(action(window, "XMPLabelSelect")->text(), QStringLiteral(" To Delete"));
  const KMO_FolderStatsModel& stats = window.thumbnailData()->folderStats;
  // The search goes into child rows and stops at the first hit, so a size of 1 proves that the
  // name is there, not that it is there only once.
  const QModelIndexList rows = stats.match(stats.index(0, 0), Qt::DisplayRole, QStringLiteral("To Delete"), 1,
                                           Qt::MatchExactly | Qt::MatchRecursive);
  EXPECT_EQ(rows.size(), 1);
  ASSERT_NE(window.gui().sortFilterWindow->proxy, nullptr);
  // The reject preference set above reaches the panel's filter through the same patchXMPLabels
  // call.
  EXPECT_TRUE(window.gui().sortFilterWindow->proxy->showReject);
}

}  // namespace
