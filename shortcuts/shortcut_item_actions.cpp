/*
 * Gives an action the key triggers of one shortcut item and records them in a lookup by native key
 * text.
 */
#include <QAction>

#include "shortcuts/base/kmo_shortcut_item.h"

void KMO_ShortcutItem::setActionShortcuts(QAction* action, QMap<QString, QAction*>& keyMap) const {
  if (!action) return;
  QList<QKeySequence> sequences;
  for (const KMO_UserEvent& event : events) {
    if (event.type != KMO_UserEvent::Key) continue;
    sequences.append(event.sequence);
    // A key text already in the map is taken over by this action.
    keyMap.insert(event.sequence.toString(QKeySequence::NativeText), action);
  }
  if (sequences.isEmpty()) {
    action->setShortcut(QKeySequence());
    return;
  }
  action->setShortcuts(sequences);
  action->setText(title);
}
