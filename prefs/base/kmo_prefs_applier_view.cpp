// The apply blocks of logging, view, selection, menus and interface.
#include "prefs/base/apply_view_blocks.h"
#include "prefs/base/kmo_prefs_applier.h"
#include "prefs/base/kmo_prefs_applier_port.h"

// Runs first in applyBlocks(), before any other block touches the running program.
void KMO_PrefsApplier::applyDebugLog() {
  applyDebugLogPrefs(snapshot, port.prefs(), port.logPort(), port.menuPort());
}
void KMO_PrefsApplier::applyZoomLogicalPixels() {
  applyZoomLogicalPixelsPrefs(snapshot, port.prefs(), port.menuPort());
}
void KMO_PrefsApplier::applyFoldersAutoRefresh() {
  applyFoldersAutoRefreshPrefs(snapshot, port.prefs(), port.menuPort());
}
void KMO_PrefsApplier::applyFileSortDashes() {
  applyFileSortDashesPrefs(snapshot, port.prefs(), port.menuPort());
}
// Works from the menu port alone, so it is called after every accepted dialog, whether or not a
// preference changed.
void KMO_PrefsApplier::applySelectionCount() {
  applySelectionCountPrefs(port.menuPort());
}
void KMO_PrefsApplier::applyShiftClick() {
  applyShiftClickPrefs(port.prefs(), port.menuPort());
}
// The replaced configuration stays referenced by this run until it ends,
// after the preferences are saved.
void KMO_PrefsApplier::applyXMPConfig() {
  // The assignment drops whatever the member still held from an earlier run of the same applier.
  previousXMPConfig = applyXMPConfigPrefs(port.menuPort());
}
void KMO_PrefsApplier::applyFeatureBits() {
  applyFeatureBitsPrefs(port.prefs(), port.menuPort());
}
void KMO_PrefsApplier::applySelectionMode() {
  applySelectionModePrefs(snapshot, port.prefs(), port.menuPort());
}
// The snapshot dates from before the dialog opened, so values shown only in a live preview are not
// mistaken for the old ones.
void KMO_PrefsApplier::applyInterfaceStyle() {
  applyInterfaceStylePrefs(snapshot, port.prefs(), port.stylePort(), marks_);
}
void KMO_PrefsApplier::applyWBDisplayAndView() {
  applyWBDisplayAndViewPrefs(snapshot, port.prefs(), port.viewPort());
}
void KMO_PrefsApplier::applyOverlayOpacity() {
  applyOverlayOpacityPrefs(snapshot, port.prefs(), port.viewPort(), marks_);
}
void KMO_PrefsApplier::applyFocusPeakButtonColors() {
  applyFocusPeakButtonColorsPrefs(snapshot, port.prefs(), port.viewPort());
}
void KMO_PrefsApplier::applyScrollBarsAndGrid() {
  applyScrollBarsAndGridPrefs(snapshot, port.prefs(), port.viewPort());
}
// Last of the blocks: once it returns, finish() carries out the collected marks and the
// preferences are saved. It is given no marks itself.
void KMO_PrefsApplier::applyMetadataThreads() {
  applyMetadataThreadsPrefs(snapshot, port.prefs(), port.metadataThreadPort());
}
