#pragma once
// The main window's actions and menu bar, made from the shortcut registry in
// action-table order: one action per row that has one, the twenty recent
// entries, the eight top menus and the submenus by menu place, and the
// feature-gated visibility of entries and submenus. The main window's
// members of the same names call these with their own record and window.
// GUI thread only.
#include <QList>
#include <QSet>

#include "shortcuts/base/kmo_keyact.h"

class QAction;
class QDir;
class QMainWindow;
class QWidget;

namespace main_actions {

// One action per registry row without the no-action flag, parented to
// `window`, with the row's title, tooltip, check state and first enabled
// state and the application-wide shortcut context; rows without an action
// map to null. Then the keys (resetShortcuts), the first states that do not
// come from the table and the exclusive channel group. While `window`
// lives, Escape in a progress dialog with a Cancel button that leaves the
// window usable cancels the dialog instead of meeting the window's own
// Escape command, and a function key read once the keyboard holds other
// modifiers than it was pressed with is matched by those it was pressed
// with.
void createActions(kmo_keyact_t& keyact, QWidget* window, quint32 featureBits);

// The help entries that depend on the documents in `resources`: exactly one
// of the two manual entries is shown, the usage tips entry is hidden and
// disabled without its PDF (logged), and the scripts entry carries the path
// of the alternate XMP writer script, or is hidden without a scripts folder.
void applyDocumentActions(kmo_keyact_t& keyact, const QDir& resources);

// Ten hidden actions parented to `window`: the entries of one recent list.
QList<QAction*> createRecentActions(QWidget* window);

// The eight top menus in the menu bar of `window` and every submenu at the
// first row naming its place; each action goes to its menu and to the
// window. The recent entries go to places 100 (files) and 101 (folders).
void createMenus(kmo_keyact_t& keyact, QMainWindow* window, const QList<QAction*>& recentFileActions,
                 const QList<QAction*>& recentFolderActions);

// The menu places used by a row whose feature mask `features` satisfies.
QSet<int> usedMenuPlaces(const KMO_Shortcuts& shortcuts, quint32 features);

// Shows each feature-gated action, and each submenu entry, only when its
// features are all in `features`.
void hideUnusedMenuItems(kmo_keyact_t& keyact, quint32 features);

// Gives every action the keys of its registry row when the row's features
// are on, and none otherwise; refills key_actions.
void resetShortcuts(kmo_keyact_t& keyact, quint32 features);

}  // namespace main_actions
