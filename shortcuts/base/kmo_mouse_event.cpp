/*
 * Converts a mouse trigger to text and back: the modifier text and the button name are joined
 * directly, and splitTriggerText parts them again before the name is looked up.
 */
#include "shortcuts/base/kmo_mouse_event.h"

#include "shortcuts/base/trigger_text.h"

QString KMO_MouseEvent::toString(QKeySequence::SequenceFormat format) const {
  return mod2string(modifiers, format) + but2string(button);
}

QString KMO_MouseEvent::toFullString(QKeySequence::SequenceFormat format) const {
  return mod2string(modifiers, format) + but2fullstring(button);
}

KMO_MouseEvent KMO_MouseEvent::fromString(const QString& text) {
  KMO_MouseEvent event;
  QString name;
  splitTriggerText(text, event.modifiers, name);
  event.button = string2but(name);
  return event;
}
