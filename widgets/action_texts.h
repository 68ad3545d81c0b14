#pragma once
// Menu and action texts that follow the preferences and the user's keys:
// top-menu mnemonics, large jumps, the Select menu's title, exposure steps,
// colour-label names, external programs and the overlay-grid entries.
#include <QString>
#include <QStringList>

#include "app/base/overlay_grid_menu.h"
#include "shortcuts/base/kmo_keyact.h"

class KMO_Prefs;

namespace main_actions {

void patchMenus(kmo_keyact_t& keyact, const KMO_Prefs& prefs);
void patchExposureLabels(kmo_keyact_t& keyact, const KMO_Prefs& prefs);

// Names the six label entries and their batch twins after `xmpLabels` (the
// label names in label order, at least five). Returns the names with "Clear
// XMP Label" in front, for the statistics model, or an empty list when
// there are too few names and nothing was changed.
QStringList patchXMPLabels(kmo_keyact_t& keyact, const QStringList& xmpLabels);

// Names, shows or hides the external-program entries and their batch twins
// and the two Customize entries.
void updateLabels(kmo_keyact_t& keyact, const KMO_Prefs& prefs);

// The overlay-grid submenu at place 221 shown when the menu is visible;
// then each entry's action "Overlay<index>" is shown and enabled with its
// text when offered, hidden and disabled otherwise.
void patchGridOverlayMenus(kmo_keyact_t& keyact, const OverlayGridMenu& menu);

}  // namespace main_actions
