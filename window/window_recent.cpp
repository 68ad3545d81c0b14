// The entries of the recent-files and recent-folders submenus.
#include "widgets/action_states.h"
#include "window/kmo_window_p.h"
#include "window/window_actions.h"

void KMO_WindowActions::updateRecentFileActions() {
  main_actions::updateRecentActions(d->recentFileActions, d->recentFiles);
}

void KMO_WindowActions::updateRecentFolderActions() {
  main_actions::updateRecentActions(d->recentFolderActions, d->recentFolders);
}
