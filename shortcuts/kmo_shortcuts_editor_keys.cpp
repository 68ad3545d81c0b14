// The shortcut editor's changes of one action's triggers, with the
// conflict rules against the other actions.
#include <QString>
#include <algorithm>

#include "shortcuts/kmo_shortcuts_editor.h"

namespace {

// Where a new trigger goes: right after the leading fixed triggers.
int insertPosition(const KMO_ShortcutItem& item) {
  // Counts the set bits of fixedKeysMask from bit 0 up to the first clear one, five at most. With
  // mask 0b1011 bits 0 and 1 count and bit 2 stops the loop, giving 2.
  int position = 0;
  while (position < 5 && (item.fixedKeysMask & (1u << position))) ++position;
  // The mask can claim more triggers than the list holds, and insert() needs a position within the
  // list.
  return std::min(position, int(item.events.size()));
}

bool wrongKind(const KMO_ShortcutItem& item, const KMO_UserEvent& event) {
  return (item.flags & 1u) && event.type != KMO_UserEvent::Mouse;
}

}  // namespace

void KMO_ShortcutsEditor::prependKey(const QString& id, int line, int chapter, const KMO_UserEvent& event) {
  if (!shortcuts.items.contains(id)) return;
  if (wrongKind(shortcuts.items[id], event)) return;
  int index = -1;
  // findKey is asked first because clearOldKey also returns false when nobody owns the event,
  // which here must not stop the insertion.
  if (!shortcuts.findKey(index, event).isEmpty() && !clearOldKey(event, shortcuts.items[id].description, enabledFeatures))
    return;
  KMO_ShortcutItem& item = shortcuts.items[id];
  item.events.insert(insertPosition(item), event);
  refreshActionLine(id, line, chapter);
}

void KMO_ShortcutsEditor::replaceKey(const QString& id, int line, int chapter, int index, const KMO_UserEvent& event) {
  if (!shortcuts.items.contains(id)) return;
  const KMO_ShortcutItem& item = shortcuts.items[id];
  if (index < 0 || index >= item.events.size() || wrongKind(item, event)) return;
  int ownerIndex = -1;
  const QString owner = shortcuts.findKey(ownerIndex, event);
  // The action already has this trigger, at this index or another, so nothing is asked or changed.
  if (owner == id) return;
  if (!owner.isEmpty() && !clearOldKey(event, item.description, enabledFeatures)) return;
  shortcuts.items[id].events[index] = event;
  refreshActionLine(id, line, chapter);
}

void KMO_ShortcutsEditor::removeKey(const QString& id, int line, int chapter, int index) {
  if (!shortcuts.items.contains(id)) return;
  KMO_ShortcutItem& item = shortcuts.items[id];
  if (index < 0 || index >= item.events.size()) return;
  item.events.removeAt(index);
  refreshActionLine(id, line, chapter);
}

// Takes the event away from its present owner; true means it was removed and the caller may assign
// it. No owner, a fixed trigger or a declined question gives false with the lists unchanged.
bool KMO_ShortcutsEditor::clearOldKey(const KMO_UserEvent& event, const QString& newOwner, unsigned features) {
  int index = -1;
  const QString owner = shortcuts.findKey(index, event);
  if (owner.isEmpty() || !shortcuts.items.contains(owner)) return false;
  KMO_ShortcutItem& item = shortcuts.items[owner];
  const QString text = event.toString(QKeySequence::NativeText);
  // The bound keeps the shift within the 32 bits of the mask; a trigger at index 32 or later is
  // not treated as fixed.
  if (index < 32 && (item.fixedKeysMask & (1u << index))) {
    asks->refuse(this, QStringLiteral("Key combination <b>%1</b> already used in action<br/><b>%2</b><p>This "
                                      "assignment cannot be removed")
                           .arg(text, item.description));
    return false;
  }
  // The user is asked only when features hold all the owner's group bits. A groupMask of 0x3 with
  // features 0x1 gives 0x1, so the trigger goes without a question.
  if ((item.groupMask & features) == item.groupMask &&
      !asks->confirm(this,
                     QStringLiteral("Key combination <b>%1</b> already used in action<br/><b>%2</b>")
                         .arg(text, item.description),
                     QStringLiteral("Remove old shortcut and assign <b>%1</b> key to<br/><b>%2</b>?")
                         .arg(text, newOwner)))
    return false;
  item.events.removeAt(index);
  if (lineOfAction.contains(owner)) refreshActionLine(owner, lineOfAction.value(owner), item.helpChapter);
  return true;
}
