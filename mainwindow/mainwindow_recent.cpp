// The entries of the recent-files and recent-folders submenus.
#include "app/kmo_mainwindow.h"
#include "mainwindow/action_states.h"

void KMO_MainWindow::updateRecentFileActions() { main_actions::updateRecentActions(recentFileActions, recentFiles); }

void KMO_MainWindow::updateRecentFolderActions() {
  main_actions::updateRecentActions(recentFolderActions, recentFolders);
}
