/*
 * Holds the rules by which an action's trigger list changes. Table defaults and restored texts
 * both pass through appendTrigger, so a mouse-only action drops other triggers whichever way they
 * arrive. Positions in the list carry meaning, because fixedKeysMask refers to them by index.
 */
#include "shortcuts/base/kmo_shortcut_item.h"

#include "shortcuts/base/menu_action_defaults.h"

KMO_ShortcutItem::KMO_ShortcutItem(const menuActionDefaults_t& row)
    : menuPlace(row.menuPlace),
      helpChapter(row.helpChapter),
      title(QString::fromUtf8(row.title)),
      description(QString::fromUtf8(row.description)),
      checkable(row.checkable),
      separatorBefore(row.separatorBefore),
      checked(row.checked),
      userAssignable(row.userAssignable),
      disabled(row.disabled),
      fixedKeysMask(row.fixedKeysMask),
      flags(row.flags),
      groupMask(row.groupMask) {
  // The flags are already initialised at this point, which appendTrigger needs in order to filter
  // the defaults.
  for (const char* key : row.defaultKeys)
    if (key) appendTrigger(events, KMO_UserEvent(QString::fromLatin1(key)));
}

bool KMO_ShortcutItem::mouseOnly() const { return flags & MouseOnlyAction; }

void KMO_ShortcutItem::appendTrigger(QList<KMO_UserEvent>& list, const KMO_UserEvent& event) const {
  if (mouseOnly() && !event.isMouse()) return;
  list.append(event);
}

QStringList KMO_ShortcutItem::serialize(QKeySequence::SequenceFormat format) const {
  QStringList texts;
  for (const KMO_UserEvent& event : events) texts.append(event.toString(format));
  return texts;
}

void KMO_ShortcutItem::deserialize(const QStringList& list) {
  QList<KMO_UserEvent> restored;
  for (int i = 0; i < list.size(); ++i) {
    // With mask 1, current triggers A, B and texts X, Y, Z the result is A, Y, Z. The test against
    // 32 comes first because shifting a 32-bit value that far is undefined.
    const bool fixed = i < 32 && (fixedKeysMask & (1u << i)) && i < events.size();
    appendTrigger(restored, fixed ? events.at(i) : KMO_UserEvent(list.at(i)));
  }
  // Assigned only after the loop, since fixed positions are read from the old list while the new
  // one grows.
  events = restored;
}

void KMO_ShortcutItem::removeKeys(const QSet<QString>& keys) {
  QList<KMO_UserEvent> kept;
  for (const KMO_UserEvent& event : events)
    if (!keys.contains(event.toString(QKeySequence::PortableText))) kept.append(event);
  events = kept;
}
