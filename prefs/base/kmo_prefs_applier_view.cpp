// The apply blocks of logging, view, selection, menus and interface.
#include "prefs/base/kmo_prefs_applier.h"

void KMO_PrefsApplier::applyDebugLog() {}
void KMO_PrefsApplier::applyZoomLogicalPixels() {}
void KMO_PrefsApplier::applyFoldersAutoRefresh() {}
void KMO_PrefsApplier::applyFileSortDashes() {}
void KMO_PrefsApplier::applySelectionCount() {}
void KMO_PrefsApplier::applyShiftClick() {}
void KMO_PrefsApplier::applyXMPConfig() {}
void KMO_PrefsApplier::applyFeatureBits() {}
void KMO_PrefsApplier::applySelectionMode() {}
void KMO_PrefsApplier::applyInterfaceStyle() {}
void KMO_PrefsApplier::applyWBDisplayAndView() {}
void KMO_PrefsApplier::applyOverlayOpacity() {}
void KMO_PrefsApplier::applyFocusPeakButtonColors() {}
void KMO_PrefsApplier::applyScrollBarsAndGrid() {}
void KMO_PrefsApplier::applyMetadataThreads() {}
