#pragma once
// The popup menu made from a built file context menu, and its run: while it
// is open every enabled registry action is disabled, so that no key of the
// program fires; afterwards exactly those are enabled again.
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

#include "shortcuts/base/kmo_keyact.h"
#include "widgets/base/context_menu_model.h"

class QAction;
class QMenu;

// The three strings a chosen entry reports.
struct kmo_context_choice_t {
  bool chosen = false;
  QString action;
  QString file;
  QString extra;
};

using kmo_menu_exec_t = std::function<QAction*(QMenu&, const QPoint&)>;

namespace context_menu {

// What the menu reads of every registry action, by action id.
QHash<QString, kmo_ctx_action_t> registrySnapshot(const kmo_keyact_t& keyact);

// The menu of `menu`'s entries; each selectable entry carries its string as
// data and its favourite kind as the property "favourite" (1 move, 2 copy).
std::unique_ptr<QMenu> makeMenu(const kmo_context_menu_t& menu, const QString& styleSheet);
// The report of an entry of a menu made by makeMenu; nothing for none.
kmo_context_choice_t choiceOf(const QAction* entry, const QString& target);
// Builds, suspends the registry, opens with `exec` (the menu's own loop when
// unset), restores, and answers the choice.
kmo_context_choice_t run(kmo_keyact_t& keyact, const kmo_context_menu_t& menu, const QString& styleSheet,
                         const QPoint& position, const kmo_menu_exec_t& exec);

}  // namespace context_menu
