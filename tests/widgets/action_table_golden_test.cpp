// Every action and submenu of the window through a run of the state changes
// a session goes through (no file, a raw shown, a JPEG shown, files checked
// in several ways, the menus' texts patched from the preferences), against
// golden/layouts/action-table.txt. The first state lists every action's
// text, key, enabled, shown and checked state; each later state lists the
// entries it changed, so a command whose state a change forgets, or sets
// the wrong way, shows as a difference in that state.
// KMO_UPDATE_LAYOUT_GOLDEN=1 writes the file again from the present code.
#include <gtest/gtest.h>

#include <QAction>
#include <QMap>
#include <QMenu>

#include <functional>

#include "tests/support/layout_snapshot.h"
#include "tests/widgets/action_table_lines.h"
#include "tests/widgets/built_menus.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/action_states.h"
#include "widgets/action_texts.h"

namespace widgets_action_table_golden_test {

namespace {

batch_action_inputs_t checked(int count, int xmpCount, bool writable) {
  batch_action_inputs_t in;
  in.count = count;
  in.xmpCount = xmpCount;
  in.xmpWritable = writable;
  in.featureBits = 0x1E;
  in.rejectedFolderName = QStringLiteral("_Rejected");
  in.trashFolderName = QStringLiteral("_Rejected");
  in.selectedSubfolderName = QStringLiteral("_Selected");
  in.folderPathBytes = 20;
  return in;
}

TEST(ActionTableGolden, StatesThroughASessionMatchTheFile) {
  BuiltMenus built(0x1E);
  KMO_Prefs prefs;
  kmo_keyact_t& k = built.keyact;
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"built", [] {}},
      {"no file", [&] { main_actions::applyNoFileActionStates(k, prefs, 0x1E, QStringLiteral("_Selected"),
                                                             QStringLiteral("_Rejected"), false); }},
      {"menus patched", [&] { main_actions::patchMenus(k, prefs); }},
      {"exposure labels", [&] { main_actions::patchExposureLabels(k, prefs); }},
      {"labels", [&] { main_actions::updateLabels(k, prefs); }},
      {"single file", [&] { main_actions::enableSingleFileProcessingActions(k); }},
      {"rotation on", [&] { main_actions::enableRotationControls(k); }},
      {"xmp on", [&] { main_actions::enableXMPControls(k, false); }},
      {"xmp on with reject", [&] { main_actions::enableXMPControls(k, true); }},
      {"raw shown", [&] { main_actions::setImageKindActions(k, true, 3, false); }},
      {"linear raw shown", [&] { main_actions::setImageKindActions(k, true, 3, true); }},
      {"monochrome raw shown", [&] { main_actions::setImageKindActions(k, true, 1, false); }},
      {"jpeg shown", [&] { main_actions::setImageKindActions(k, false, 3, false); }},
      {"one checked", [&] { main_actions::selectionActionStates(k, checked(1, 1, true)); }},
      {"three checked", [&] { main_actions::selectionActionStates(k, checked(3, 3, true)); }},
      {"three checked, xmp read-only", [&] { main_actions::selectionActionStates(k, checked(3, 3, false)); }},
      {"three checked, one sidecar shared",
       [&] {
         batch_action_inputs_t in = checked(3, 3, true);
         in.xmpDoubles = true;
         main_actions::selectionActionStates(k, in);
       }},
      {"three checked, moves not allowed, undelete on",
       [&] {
         batch_action_inputs_t in = checked(3, 2, true);
         in.movesAllowed = false;
         in.undeleteEnabled = true;
         in.showXMPReject = true;
         main_actions::selectionActionStates(k, in);
       }},
      {"two thousand checked", [&] { main_actions::selectionActionStates(k, checked(2000, 2000, true)); }},
      {"none checked", [&] { main_actions::selectionActionStates(k, checked(0, 0, true)); }},
      {"xmp off", [&] { main_actions::disableXMPControls(k, false); }},
      {"rotation off", [&] { main_actions::disableRotationControls(k); }},
      {"single file off", [&] { main_actions::disableSingleFileProcessingActions(k); }},
  };
  kmo::test::ActionTableSteps table;
  for (const auto& [name, run] : steps) {
    run();
    table.record(k, name);
  }
  kmo::test::expectTextMatchesGolden(table.text, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR), QStringLiteral("action-table"));
}

}  // namespace

}  // namespace widgets_action_table_golden_test
