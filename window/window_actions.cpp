// The main window's action registry and menu bar: the actions of the action
// table with their keys, the recent-list entries, the menus
// and the entries that the optional features show or hide.
#include <QAction>
#include <QDir>
#include <QMainWindow>

#include "app/base/documents_folder.h"
#include "widgets/action_states.h"
#include "widgets/main_actions.h"
#include "window/kmo_window_p.h"
#include "window/window_actions.h"

void KMO_WindowActions::createActions() {
  main_actions::createActions(d->keyact, &d->window->widget(), d->featureSet);
  d->recentFileActions = main_actions::createRecentActions(&d->window->widget());
  d->recentFolderActions = main_actions::createRecentActions(&d->window->widget());
  main_actions::applyDocumentActions(d->keyact, PDFsAndScriptsDir());
}

void KMO_WindowActions::hideUnusedMenuItems() {
  main_actions::hideUnusedMenuItems(d->keyact, d->featureSet);
}

void KMO_WindowActions::setActionEnabled(const QString& id, bool enabled) {
  main_actions::setActionEnabled(d->keyact, id, enabled);
}

KMO_WindowActions::KMO_WindowActions(KMO_WindowPrivate& state) : d(&state) {}
