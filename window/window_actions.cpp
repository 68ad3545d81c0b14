// The main window's action registry and menu bar: the actions of the action
// table with their keys, the recent-list entries, the menus
// and the entries that the optional features show or hide.
#include <QAction>
#include <QDir>

#include "app/base/documents_folder.h"
#include "widgets/action_states.h"
#include "widgets/main_actions.h"
#include "window/kmo_window.h"
#include "window/kmo_window_p.h"
#include "window/window_actions.h"

void KMO_WindowActions::createActions() {
  main_actions::createActions(d->keyact, q, d->featureSet);
  d->recentFileActions = main_actions::createRecentActions(q);
  d->recentFolderActions = main_actions::createRecentActions(q);
  main_actions::applyDocumentActions(d->keyact, PDFsAndScriptsDir());
}

QObject* KMO_Window::commandTarget(kmo_controller_t id) const {
  if (id == kmo_controller_t::Window) return const_cast<KMO_Window*>(this);
  const auto index = std::size_t(id);
  return index < d->controllers_.size() ? d->controllers_[index] : nullptr;
}

void KMO_Window::addController(kmo_controller_t id, QObject* controller) {
  const auto index = std::size_t(id);
  if (id != kmo_controller_t::Window && index < d->controllers_.size()) d->controllers_[index] = controller;
}

void KMO_WindowActions::hideUnusedMenuItems() {
  main_actions::hideUnusedMenuItems(d->keyact, d->featureSet);
}

void KMO_WindowActions::setActionEnabled(const QString& id, bool enabled) {
  main_actions::setActionEnabled(d->keyact, id, enabled);
}

KMO_WindowActions::KMO_WindowActions(KMO_Window& window, KMO_WindowPrivate& state) : q(&window), d(&state) {}
