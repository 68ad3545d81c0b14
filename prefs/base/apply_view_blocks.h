#pragma once
// The apply blocks of the logging, view, sorting, selection, menu,
// interface-style, view-control, focus-peaking, scroll-bar, grid-panel and
// metadata-thread preferences. Each compares the preferences before the
// dialog (`old`) with the accepted ones (`now`), acts on its ports and ORs
// the follow-up work it needs into `marks`.
#include "prefs/base/apply_menu_port.h"
#include "prefs/base/kmo_prefs_applier.h"

class KMO_ApplyLogPort;
class KMO_ApplyMetadataThreadPort;
class KMO_ApplyStylePort;
class KMO_ApplyViewPort;

// Debug log file, synchronous writing, log level and the two log actions.
void applyDebugLogPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyLogPort& log,
                        KMO_ApplyMenuPort& menus);
void applyZoomLogicalPixelsPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyMenuPort& menus);
void applyFoldersAutoRefreshPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyMenuPort& menus);
void applyFileSortDashesPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyMenuPort& menus);
void applySelectionCountPrefs(KMO_ApplyMenuPort& menus);
void applyShiftClickPrefs(const KMO_Prefs& now, KMO_ApplyMenuPort& menus);
// Answers the parts of the replaced XMP configuration, to be kept until the
// preferences are saved.
KMO_PreviousXMPConfig applyXMPConfigPrefs(KMO_ApplyMenuPort& menus);
// Menus, keys and recent copy/move targets when the feature word changes.
void applyFeatureBitsPrefs(const KMO_Prefs& now, KMO_ApplyMenuPort& menus);
void applySelectionModePrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyMenuPort& menus);

// Theme values and fonts restyle everything (and reopen the image);
// otherwise the folder icons alone; then the dialogs font and the
// placeholder icon colours.
void applyInterfaceStylePrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyStylePort& style,
                              KMO_PrefsApplyMarks& marks);
// White-balance button, manual white-balance page, zoom and wheel.
void applyWBDisplayAndViewPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyViewPort& view);
// Focus peaking, the scenes' colours and the exposure-mark opacity.
void applyOverlayOpacityPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyViewPort& view,
                              KMO_PrefsApplyMarks& marks);
void applyFocusPeakButtonColorsPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyViewPort& view);
// Scroll bars, the panels of grid mode and the active file of the list.
void applyScrollBarsAndGridPrefs(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ApplyViewPort& view);
void applyMetadataThreadsPrefs(const KMO_Prefs& old, const KMO_Prefs& now,
                               KMO_ApplyMetadataThreadPort& threads);
