#include "prefs/base/kmo_prefs_applier.h"

#include "prefs/base/kmo_prefs_applier_port.h"

bool interfacePreviewActive = false;

const char* const kmo_interface_preview_keys[9] = {
    "BackgroundTone", "FilmstripSelectedItemContrast", "FilmstripActiveItemBorder",
    "InterfaceColor", "BottomBarFont", "SideBarFont", "SelectedFilesColor", "FilmStripFont", "GridViewFont"};

void KMO_PrefsApplier::run(int) {}
