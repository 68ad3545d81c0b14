/*
 * Runs the functions that carry changed preferences over to the window, and checks which calls
 * they make on it and in which order. Each row gives the settings before and after the dialog;
 * prefsOf turns them into KMO_Prefs, and a new RecordingViewPorts takes the place of the window
 * and logs the calls as text. Where a row needs a certain window state, its window function sets
 * that on the ports before the block runs. The log is then compared as a whole list, so an extra,
 * missing or swapped call fails the row. Blocks that ask for later work set flags in
 * KMO_PrefsApplyMarks, which are checked beside the calls.
 */
#include "prefs/base/apply_view_blocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "app/base/action_features.h"
#include "tests/prefs/recording_view_ports.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

using Ints = std::vector<std::pair<const char*, qint32>>;

// Only the given integers: every other key reads as absent.
KMO_Prefs prefsOf(const Ints& ints) {
  // The three maps are emptied because whatever the constructor puts into them would otherwise
  // take part in the comparison of before and after without being visible in the row.
  KMO_Prefs p;
  p.ints.clear();
  p.floats.clear();
  p.strings.clear();
  // Keys are taken as spelled, so a key must match the stored name letter for letter to have an
  // effect. If a row lists a key twice, the later value wins.
  for (const auto& [key, value] : ints) p.ints[pref_key_t(QString::fromLatin1(key))] = value;
  return p;
}

// One row: the preferences before and after the dialog, what the window
// shows, and the calls and marks expected.
struct Row {
  const char* name;
  // A key given here but left out of after counts as a change to absent. The rows use this as a
  // short way to switch something off, as in {{"MyKey", 1}} followed by {}.
  Ints before;
  Ints after;
  // Called on the new ports before the block, to set fields such as grid, file or channels. It
  // must hold a callable, since calling an empty std::function throws; rows without special state
  // pass noWindow.
  std::function<void(RecordingViewPorts&)> window;
  // The complete log in call order, numbers included as text.
  QStringList calls;
  // Left out by rows that expect no mark. Just the interface-style and focus-peaking tests read
  // it, the first as reopenRaw and the second as refreshViews.
  bool mark = false;  // the block's mark (reopenRaw or refreshViews)
};

void noWindow(RecordingViewPorts&) {}

// The level goes into logMode as stored, while the actions get 0 or 1: level 2 gives "logMode 2"
// but "action DebugLog 1". DebugLogFile is expected as 1 just where both the level and the file
// setting are positive afterwards. Opening or closing depends on the file setting crossing between
// zero and positive, so going from 1 to 2 does neither, and neither does going from -4 to 0.
TEST(ApplyViewBlocks, DebugLogFileSyncWriteLevelAndActions) {
  const Row rows[] = {
      {"file off closes and deletes it",
       {{"DebugLog", 1}, {"DebugLogUseFile", 1}},
       {{"DebugLog", 1}, {"DebugLogUseFile", 0}},
       noWindow,
       {"closeLog 1", "action DebugLogFile 0", "logMode 1", "action DebugLog 1"}},
      {"file on opens it without the kept lines",
       {{"DebugLog", 1}, {"DebugLogUseFile", 0}},
       {{"DebugLog", 1}, {"DebugLogUseFile", 1}},
       noWindow,
       {"openLog 0", "action DebugLogFile 1", "logMode 1", "action DebugLog 1"}},
      {"from one positive value to another posts nothing",
       {{"DebugLog", 2}, {"DebugLogUseFile", 1}},
       {{"DebugLog", 2}, {"DebugLogUseFile", 2}},
       noWindow,
       {"action DebugLogFile 1", "logMode 2", "action DebugLog 1"}},
      {"no logging hides both actions",
       {{"DebugLog", 1}, {"DebugLogUseFile", 1}},
       {{"DebugLog", 0}, {"DebugLogUseFile", 1}},
       noWindow,
       {"action DebugLogFile 0", "logMode 0", "action DebugLog 0"}},
      {"sync writing",
       {{"DebugLogFileSyncWrite", 1}},
       {{"DebugLogFileSyncWrite", 0}},
       noWindow,
       {"syncWrite 0", "action DebugLogFile 0", "logMode 0", "action DebugLog 0"}},
      {"a negative stored value reads as 0",
       {{"DebugLogUseFile", -4}},
       {{"DebugLogUseFile", 0}},
       noWindow,
       {"action DebugLogFile 0", "logMode 0", "action DebugLog 0"}},
  };
  for (const Row& r : rows) {
    RecordingViewPorts ports;
    // The same object serves as both port arguments, so calls made through either of them land in
    // one list and their order relative to each other is checked too.
    applyDebugLogPrefs(prefsOf(r.before), prefsOf(r.after), ports, ports);
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's name
    // tells which one failed.
    EXPECT_EQ(ports.calls, r.calls) << r.name;
  }
}

// Blocks 2 to 9 in their order.
QStringList runMenuBlocks(const KMO_Prefs& before, const KMO_Prefs& after, RecordingViewPorts& ports) {
  // applyFeatureBitsPrefs receives no earlier preferences, so the word that belongs to them has to
  // be in the ports before the blocks run. Without this line a row with unchanged settings could
  // look like a change of features and log a menu rebuild.
  ports.featureWord = quint32(makeFeaturesFromSettings(before));
  applyZoomLogicalPixelsPrefs(before, after, ports);
  applyFoldersAutoRefreshPrefs(before, after, ports);
  applyFileSortDashesPrefs(before, after, ports);
  applySelectionCountPrefs(ports);
  applyShiftClickPrefs(after, ports);
  applyXMPConfigPrefs(ports);
  applyFeatureBitsPrefs(after, ports);
  applySelectionModePrefs(before, after, ports);
  // What every accept does whatever changed.
  QStringList calls = ports.calls;
  // removeOne takes out the first match alone. That matters for selectionCount: in the grid, new
  // feature bits log it a second time after rebuildMenus, and this second entry has to survive for
  // the row to see it. The work is done on a copy, so ports.calls keeps the full log.
  for (const char* always : {"selectionCount", "xmpConfig", "overlayMenus"}) calls.removeOne(always);
  // The number in this entry varies with the row, hence the pattern. The entry must be present,
  // because indexOf gives -1 otherwise and removeAt needs a valid index.
  calls.removeAt(calls.indexOf(QRegExp("features \\d+")));
  return calls;
}

// Some values are passed on as they are and others as switches: ShiftClickRangeStart 2 stays 2,
// while ShiftClickExpand 3 becomes 1. The folder refresh is logged inverted, so a setting of 3
// gives "refreshSuppressed 0" and a setting of 0 gives "refreshSuppressed 1". shiftClick stands in
// each row because that block runs without comparing before and after.
TEST(ApplyViewBlocks, ViewSortSelectionAndMenuBlocks) {
  const Row rows[] = {
      {"nothing changed", {}, {}, noWindow, {"shiftClick 0 0"}},
      {"screen zoom", {}, {{"ZoomLogicalPixels", 1}}, noWindow, {"retina", "shiftClick 0 0"}},
      {"folder refresh off",
       {{"FoldersAutoRefresh", 1}},
       {{"FoldersAutoRefresh", 0}},
       noWindow,
       {"refreshSuppressed 1", "shiftClick 0 0"}},
      {"folder refresh on",
       {},
       {{"FoldersAutoRefresh", 3}},
       noWindow,
       {"refreshSuppressed 0", "shiftClick 0 0"}},
      {"dashes ignored: collation and a re-sort request",
       {},
       {{"IgnoreDashesOnFileSort", 1}},
       noWindow,
       {"ignoreDashes 1", "resort", "shiftClick 0 0"}},
      {"shift-click settings applied unchanged",
       {{"ShiftClickRangeStart", 2}, {"ShiftClickExpand", 3}},
       {{"ShiftClickRangeStart", 2}, {"ShiftClickExpand", 3}},
       noWindow,
       {"shiftClick 2 1"}},
      {"new feature bits outside the grid",
       {},
       {{"KMOOwnSelectionMode", 1}},
       noWindow,
       {"shiftClick 0 0", "rebuildMenus", "fileMenu", "recentCopyMove", "selectionMode"}},
      {"new feature bits in the grid",
       {},
       {{"EnableLargeJumps", 1}},
       [](RecordingViewPorts& p) { p.grid = true; },
       {"shiftClick 0 0", "rebuildMenus", "selectionCount", "recentCopyMove"}},
  };
  for (const Row& r : rows) {
    RecordingViewPorts ports;
    r.window(ports);
    EXPECT_EQ(runMenuBlocks(prefsOf(r.before), prefsOf(r.after), ports), r.calls) << r.name;
  }
  // Checks the word left in the ports rather than the log: the new one must have replaced the one
  // stored at the start of runMenuBlocks. The earlier preferences are a KMO_Prefs as constructed
  // here, not one emptied by prefsOf.
  RecordingViewPorts ports;
  runMenuBlocks({}, prefsOf({{"KMOOwnSelectionMode", 1}}), ports);
  EXPECT_EQ(ports.featureWord, quint32(FEATURE_SINGLE_FILE_KEYS | FEATURE_OWN_SELECTION));
}

// A font step counts by the point size it leads to, which is why BottomBarFont 2 to 5 expects
// nothing. The mark is expected in exactly the rows that log applyInterface; a change of folder
// icons or of the dialogs font gets by without it. When the theme and the icon setting change
// together, no folderIcons call may appear, as the restyle covers the icons.
TEST(ApplyViewBlocks, InterfaceStyleFontsAndFolderIcons) {
  // This colour comes back as the first argument of the listIcons call in the last row. The row
  // from tone 64 to 32 leaves styleIcon as constructed and expects no listIcons call.
  const auto otherColours = [](RecordingViewPorts& p) { p.styleIcon = "#787878"; };
  const Row rows[] = {
      {"nothing changed", {}, {}, noWindow, {}},
      {"bottom-bar steps of equal point size", {{"BottomBarFont", 2}}, {{"BottomBarFont", 5}}, noWindow, {}},
      {"side-bar point size",
       {{"SideBarFont", 1}},
       {{"SideBarFont", 2}},
       noWindow,
       {"styleFactory", "applyInterface 1"},
       true},
      {"menus font alone restyles and reopens",
       {},
       {{"MenusFont", 3}},
       noWindow,
       {"styleFactory", "applyInterface 1"},
       true},
      {"built-in icons on a dark colour",
       {{"InterfaceColor", 3}},
       {{"InterfaceColor", 3}, {"UseBuiltinFoldersIcons", 1}},
       noWindow,
       {"folderIcons white"}},
      {"built-in icons on a light colour",
       {{"InterfaceColor", 4}},
       {{"InterfaceColor", 4}, {"UseBuiltinFoldersIcons", 1}},
       noWindow,
       {"folderIcons plain"}},
      {"built-in icons off", {{"UseBuiltinFoldersIcons", 1}}, {}, noWindow, {"folderIcons system"}},
      {"icons with a theme value are left to the restyle",
       {},
       {{"InterfaceColor", 5}, {"UseBuiltinFoldersIcons", 1}},
       noWindow,
       {"styleFactory", "applyInterface 1"},
       true},
      {"dialogs font", {{"DialogsFont", 3}}, {}, noWindow, {"dialogsFont 0"}},
      {"background with equal icon colours",
       {{"BackgroundTone", 64}},
       {{"BackgroundTone", 32}},
       noWindow,
       {"styleFactory", "applyInterface 1"},
       true},
      {"background with new icon colours",
       {{"BackgroundTone", 64}},
       {{"BackgroundTone", 210}},
       otherColours,
       {"styleFactory", "applyInterface 1", "listIcons #787878 #222222"},
       true},
  };
  for (const Row& r : rows) {
    RecordingViewPorts ports;
    r.window(ports);
    // New for each row, because the block sets flags and a flag left from an earlier row would
    // hide a missing one.
    KMO_PrefsApplyMarks marks;
    applyInterfaceStylePrefs(prefsOf(r.before), prefsOf(r.after), ports, marks);
    EXPECT_EQ(ports.calls, r.calls) << r.name;
    EXPECT_EQ(marks.reopenRaw, r.mark) << r.name;
    // The block may ask for a reopening but for none of these three, whichever setting changed.
    EXPECT_FALSE(marks.redisplay || marks.refreshViews || marks.reloadFolder) << r.name;
  }
}

// wbButton carries the new form and the channel count, and appears just when WBShowMode changed.
// The manual page is reduced to 0 or 1, so a mode of 5 shows page 1. The zoom switch is reduced
// the same way, 2 becoming 1, while the wheel interval passes through as 150. These last two calls
// close each row's log, changed or not.
TEST(ApplyViewBlocks, WhiteBalanceDisplayAndViewControls) {
  const auto fourChannels = [](RecordingViewPorts& p) { p.channels = 4; };
  // With 0 channels the button is still expected to be sized for 3, as "wbButton 2 3" shows.
  const auto noImage = [](RecordingViewPorts& p) { p.channels = 0; };
  const Row rows[] = {
      {"always the zoom switch and the wheel interval",
       {},
       {{"ZoomAndPanWithinVisibleArea", 2}, {"WheelDelta", 150}},
       noWindow,
       {"zoomPan 1", "wheel 150"}},
      {"white-balance form with no image sized for three channels",
       {},
       {{"WBShowMode", 2}},
       noImage,
       {"wbButton 2 3", "zoomPan 0", "wheel 0"}},
      {"white-balance form of a four-channel image",
       {{"WBShowMode", 1}},
       {{"WBShowMode", 3}},
       fourChannels,
       {"wbButton 3 4", "zoomPan 0", "wheel 0"}},
      {"manual page 0 to 5 shows page 1",
       {},
       {{"ManualWBEditMode", 5}},
       noWindow,
       {"manualWBPage 1", "zoomPan 0", "wheel 0"}},
      {"manual page back to 0",
       {{"ManualWBEditMode", 1}},
       {},
       noWindow,
       {"manualWBPage 0", "zoomPan 0", "wheel 0"}},
  };
  for (const Row& r : rows) {
    RecordingViewPorts ports;
    r.window(ports);
    applyWBDisplayAndViewPrefs(prefsOf(r.before), prefsOf(r.after), ports);
    EXPECT_EQ(ports.calls, r.calls) << r.name;
  }
}

// FPMode acts as a mask of permitted kinds and fpBits holds the kind in use. With fpBits 2, mode 6
// (4 + 2) keeps it, whereas mode 4 shares no bit with it, so focus peaking is switched off, the
// indicator updated and a repaint marked. The opacity in "sceneFocus 1 2" is what the block uses
// when no FocusPeakOpacity is stored.
TEST(ApplyViewBlocks, FocusPeakingSceneColoursAndRepaints) {
  const auto edges = [](RecordingViewPorts& p) { p.fpBits = 2; };
  const Ints base = {{"BackgroundTone", 64}, {"FP_EdgeColor", 1}, {"FP_DetailColor", 2}, {"FPMode", 6}};
  const Ints detailsOnly = {
      {"BackgroundTone", 64}, {"FP_EdgeColor", 1}, {"FP_DetailColor", 2}, {"FPMode", 4}};
  const Ints newEdge = {{"BackgroundTone", 64}, {"FP_EdgeColor", 3}, {"FP_DetailColor", 2}, {"FPMode", 6}};
  const Row rows[] = {
      {"focus peaking off", base, base, noWindow, {"sceneColours 64 1 2 1"}},
      {"an allowed kind keeps focus peaking", base, base, edges, {"sceneFocus 1 2", "sceneColours 64 1 2 1"}},
      {"a forbidden kind switches it off",
       base,
       detailsOnly,
       edges,
       {"fpBits 0", "fpIndicator", "sceneColours 64 1 2 1"},
       true},
      {"a new edge colour", base, newEdge, noWindow, {"sceneColours 64 3 2 1", "procButtons"}, true},
  };
  for (const Row& r : rows) {
    RecordingViewPorts ports;
    r.window(ports);
    KMO_PrefsApplyMarks marks;
    applyOverlayOpacityPrefs(prefsOf(r.before), prefsOf(r.after), ports, marks);
    // This second block gets no marks, so the repaint expected for a new edge colour has to come
    // from applyOverlayOpacityPrefs, even while focus peaking is off.
    applyFocusPeakButtonColorsPrefs(prefsOf(r.before), prefsOf(r.after), ports);
    EXPECT_EQ(ports.calls, r.calls) << r.name;
    EXPECT_EQ(marks.refreshViews, r.mark) << r.name;
    EXPECT_FALSE(marks.reopenRaw || marks.redisplay) << r.name;
  }

  // Exposure-mark opacity: floats compare unequal when either is not a number.
  struct OpacityRow {
    // The last pair holds the same value twice and still expects a repaint, because a NaN is
    // unequal even to itself. The cost is one needless repaint, not a missed one.
    float before, after;
    bool repaint;
  } opacities[] = {{1.0f, 1.0f, false}, {1.0f, 0.5f, true}, {1.0f, NAN, true}, {NAN, NAN, true}};
  for (const OpacityRow& o : opacities) {
    KMO_Prefs before = prefsOf({{"FPMode", 4}}), after = prefsOf({{"FPMode", 4}});
    before.floats[pref_key::OeUeOpacity] = o.before;
    after.floats[pref_key::OeUeOpacity] = o.after;
    // Goes from absent to 0.25 in all four pairs, yet the first pair expects no repaint: this
    // opacity reaches the scene through sceneFocus and does not set the mark.
    after.floats[pref_key::FocusPeakOpacity] = 0.25f;
    RecordingViewPorts ports;
    // Matches FPMode 4 above, so focus peaking stays on and the sceneFocus call checked below is
    // made.
    ports.fpBits = 4;
    KMO_PrefsApplyMarks marks;
    applyOverlayOpacityPrefs(before, after, ports, marks);
    EXPECT_EQ(marks.refreshViews, o.repaint) << o.before << " to " << o.after;
    // value(0) yields an empty string for an empty log, so a missing call fails this check instead
    // of reading past the end of the list.
    EXPECT_EQ(ports.calls.value(0), "sceneFocus 0.25 4");
  }
}

// The first number of the scrollbars call runs against the setting: 1 for off, 0 for on. A new
// width alone logs nothing here; it is passed along when the switch changes. In grid mode
// switchGrid is logged even without changes, and after the panel calls. Showing the filmstrip
// needs a call of its own before it, while hiding is left to switchGrid. Outside grid mode the
// panel settings cause no call.
TEST(ApplyViewBlocks, ScrollBarsGridPanelsAndActiveFile) {
  const auto grid = [](RecordingViewPorts& p) { p.grid = true; };
  const auto withFile = [](RecordingViewPorts& p) { p.file = "/photos/a.cr2"; };
  const Row rows[] = {
      {"scroll bars off",
       {{"UseScrollbarsInSingleView2", 1}, {"ScrollBarsWidth", 12}},
       {{"ScrollBarsWidth", 12}},
       noWindow,
       {"scrollbars 1 12"}},
      {"scroll bars on",
       {},
       {{"UseScrollbarsInSingleView2", 1}, {"ScrollBarsWidth", 9}},
       noWindow,
       {"scrollbars 0 9"}},
      {"width alone", {{"ScrollBarsWidth", 12}}, {{"ScrollBarsWidth", 30}}, noWindow, {}},
      {"grid mode without changes", {}, {}, grid, {"switchGrid 1 0"}},
      {"filmstrip kept in grid mode",
       {{"GridHideFilmstripPanel", 1}},
       {},
       grid,
       {"showFilmstrip", "switchGrid 1 0"}},
      {"filmstrip hidden in grid mode through the switch",
       {},
       {{"GridHideFilmstripPanel", 2}},
       grid,
       {"switchGrid 1 0"}},
      {"filmstrip hidden in grid mode", {}, {{"GridHideFilmstripPanel", 1}}, grid, {"switchGrid 1 0"}},
      {"floating panels hidden in grid mode",
       {},
       {{"GridHideFloatingPanels", 1}},
       grid,
       {"floatingPanelsHidden 1", "switchGrid 1 0"}},
      {"floating panels restored in grid mode",
       {{"GridHideFloatingPanels", 1}},
       {},
       grid,
       {"floatingPanelsHidden 0", "switchGrid 1 0"}},
      {"panel settings outside grid mode wait",
       {{"GridHideFilmstripPanel", 1}},
       {{"GridHideFloatingPanels", 1}},
       noWindow,
       {}},
      {"the current file is marked active again", {}, {}, withFile, {"activeFile /photos/a.cr2"}},
  };
  for (const Row& r : rows) {
    RecordingViewPorts ports;
    r.window(ports);
    applyScrollBarsAndGridPrefs(prefsOf(r.before), prefsOf(r.after), ports);
    EXPECT_EQ(ports.calls, r.calls) << r.name;
  }
}

// With a folder open the count is left to mdFetcherThreads, even if nothing changed. Without one,
// the workers restart when the count or one of the two limits changes, and the count is bounded:
// 64 becomes 16, which is twice an ideal count of 8, and 0 becomes 1. A changed limit restarts
// them with the same count, as in "startWorkers 3".
TEST(ApplyViewBlocks, MetadataWorkerThreads) {
  const auto folder = [](RecordingViewPorts& p) { p.folder = "/photos"; };
  const Row rows[] = {
      {"a folder open: always through the per-volume rule",
       {{"ThumbnailPrefetchThreads2", 4}},
       {{"ThumbnailPrefetchThreads2", 4}},
       folder,
       {"mdFetcherThreads /photos"}},
      {"no folder and nothing changed",
       {{"ThumbnailPrefetchThreads2", 4}},
       {{"ThumbnailPrefetchThreads2", 4}},
       noWindow,
       {}},
      {"no folder: at most twice the ideal count",
       {{"ThumbnailPrefetchThreads2", 4}},
       {{"ThumbnailPrefetchThreads2", 64}},
       noWindow,
       {"startWorkers 16"}},
      {"no folder: at least one",
       {{"ThumbnailPrefetchThreads2", 4}},
       {{"ThumbnailPrefetchThreads2", 0}},
       noWindow,
       {"startWorkers 1"}},
      {"no folder: a network limit change restarts the count",
       {{"ThumbnailPrefetchThreads2", 3}},
       {{"ThumbnailPrefetchThreads2", 3}, {"MetadataFetchNetworkValue", 2}},
       noWindow,
       {"startWorkers 3"}},
      {"no folder: the removable switch (spelled so)",
       {{"ThumbnailPrefetchThreads2", 5}},
       {{"ThumbnailPrefetchThreads2", 5}, {"MetadataFrefetchRemovableLimit", 1}},
       noWindow,
       {"startWorkers 5"}},
  };
  for (const Row& r : rows) {
    RecordingViewPorts ports;
    r.window(ports);
    applyMetadataThreadsPrefs(prefsOf(r.before), prefsOf(r.after), ports);
    EXPECT_EQ(ports.calls, r.calls) << r.name;
  }
}

}  // namespace
