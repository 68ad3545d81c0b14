/*
 * Builds a popup from prepared menu entries, runs it and translates the picked QAction back into
 * strings. The link between both ends is what addEntries stores on each action, its data and the
 * favourite property, which choiceOf reads again. Take the registry snapshot before run: while the
 * popup is open, the registry actions report themselves as disabled.
 */
#include "widgets/context_menu_widget.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace context_menu {
namespace {

const char kFavourite[] = "favourite";

void addEntries(QMenu& menu, const QList<kmo_ctx_entry_t>& entries) {
  for (const kmo_ctx_entry_t& e : entries) {
    switch (e.kind) {
      case kmo_ctx_kind::Separator:
        menu.addSeparator();
        break;
      case kmo_ctx_kind::Submenu:
        // The submenu belongs to its parent menu, so destroying the top popup frees the whole
        // tree. Nesting is followed to whatever depth the entries have.
        addEntries(*menu.addMenu(e.text), e.children);
        break;
      case kmo_ctx_kind::Entry: {
        QAction* action = menu.addAction(e.text);
        action->setEnabled(e.enabled);
        // An entry without data still counts as chosen later, but with an empty action string.
        if (!e.data.isEmpty()) action->setData(e.data);
        if (e.favourite != kmo_ctx_favourite::None)
          action->setProperty(kFavourite, e.favourite == kmo_ctx_favourite::Move ? 1 : 2);
        break;
      }
    }
  }
}

}  // namespace

QHash<QString, kmo_ctx_action_t> registrySnapshot(const kmo_keyact_t& keyact) {
  QHash<QString, kmo_ctx_action_t> actions;
  for (auto it = keyact.action_map.cbegin(); it != keyact.action_map.cend(); ++it) {
    kmo_ctx_action_t a;
    if (const QAction* action = it.value()) {
      a.visible = action->isVisible();
      a.enabled = action->isEnabled();
      a.text = action->text();
    } else {
      // A null pointer in the map still gets an entry, marked as not existing; its other fields
      // keep their defaults.
      a.exists = false;
    }
    actions.insert(it.key(), a);
  }
  return actions;
}

std::unique_ptr<QMenu> makeMenu(const kmo_context_menu_t& menu, const QString& styleSheet) {
  auto popup = std::make_unique<QMenu>();
  if (!styleSheet.isEmpty()) popup->setStyleSheet(styleSheet);
  addEntries(*popup, menu.entries);
  return popup;
}

kmo_context_choice_t choiceOf(const QAction* entry, const QString& target) {
  kmo_context_choice_t choice;
  if (!entry) return choice;
  const QString value = entry->data().toString();
  choice.chosen = true;
  choice.file = target;
  // An action without the property yields 0 here and takes the default branch, where the data is
  // the action id itself and not the extra argument.
  switch (entry->property(kFavourite).toInt()) {
    case 1:
      choice.action = QStringLiteral("MoveToFavoriteFolder");
      choice.extra = value;
      break;
    case 2:
      choice.action = QStringLiteral("CopyToFavoriteFolder");
      choice.extra = value;
      break;
    default:
      choice.action = value;
      break;
  }
  return choice;
}

kmo_context_choice_t run(kmo_keyact_t& keyact, const kmo_context_menu_t& menu, const QString& styleSheet,
                         const QPoint& position, const kmo_menu_exec_t& exec) {
  // The chosen action is owned by this popup, so the popup has to live until choiceOf has read it.
  std::unique_ptr<QMenu> popup = makeMenu(menu, styleSheet);
  // No key of the program may fire while the menu is open.
  QStringList suspended;
  for (auto it = keyact.action_map.cbegin(); it != keyact.action_map.cend(); ++it) {
    if (it.value() && it.value()->isEnabled()) {
      // Ids are kept instead of pointers, because the map may change while the menu is open; an id
      // that has gone or holds null by then is skipped. An action listed under two ids is recorded
      // once, as it is already disabled at the second.
      suspended << it.key();
      it.value()->setEnabled(false);
    }
  }
  QAction* chosen = exec ? exec(*popup, position) : popup->exec(position);
  for (const QString& id : suspended)
    if (QAction* action = keyact.action_map.value(id, nullptr)) action->setEnabled(true);
  return choiceOf(chosen, menu.target);
}

}  // namespace context_menu
