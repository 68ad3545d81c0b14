/*
 * Builds the registry from the action table and answers queries about its triggers. The id list
 * supplies table order, which the map of items, sorted by id, cannot give. The mouse and wheel
 * lookup tables are derived from the items and do not follow changes by themselves: after triggers
 * change, reindexActions has to run before the lookups reflect them.
 */
#include "shortcuts/base/kmo_shortcuts.h"

#include "shortcuts/base/menu_action_defaults.h"

namespace {

// An action takes part when its group mask is 0 or wholly in `features`.
bool takesPart(const KMO_ShortcutItem& item, quint32 features) {
  // A mask of 5 needs both bit 1 and bit 4: features 7 admit the action, features 4 do not. An
  // action the user cannot assign is left out whatever its mask.
  return item.userAssignable && (item.groupMask & features) == item.groupMask;
}

}  // namespace

KMO_Shortcuts::KMO_Shortcuts() {
  for (int row = 0; row < actionTableSize; ++row) {
    const QString id = QString::fromLatin1(menuActionDefaults[row].actionId);
    ids.append(id);
    items.insert(id, KMO_ShortcutItem(menuActionDefaults[row]));
  }
}

// Naming just these two members leaves the lookup tables empty, so a copy finds no mouse or wheel
// action until reindexActions is called on it.
KMO_Shortcuts::KMO_Shortcuts(const KMO_Shortcuts& other) : ids(other.ids), items(other.items) {}

void KMO_Shortcuts::clone(const KMO_Shortcuts& other) {
  ids = other.ids;
  items = other.items;
}

void KMO_Shortcuts::updateKeys(const KMO_Shortcuts& other) {
  for (const QString& id : ids) {
    const auto theirs = other.items.constFind(id);
    const auto mine = items.find(id);
    // Ids missing on either side are skipped, so no item is added; titles, flags and masks stay as
    // they are.
    if (theirs == other.items.cend() || mine == items.end()) continue;
    if (mine->events != theirs->events) mine->events = theirs->events;
  }
}

QString KMO_Shortcuts::findKey(int& index, const KMO_UserEvent& event) const {
  for (const QString& id : ids) {
    // On a const map the subscript returns a temporary item; binding this reference to its member
    // keeps that item alive for the loop body.
    const QList<KMO_UserEvent>& events = items[id].events;
    const int position = events.indexOf(event);
    if (position >= 0) {
      index = position;
      return id;
    }
  }
  return {};
}

QSet<QString> KMO_Shortcuts::keySet() const {
  QSet<QString> keys;
  for (const KMO_ShortcutItem& item : items)
    for (const KMO_UserEvent& event : item.events) keys.insert(event.toString(QKeySequence::PortableText));
  return keys;
}

QMap<QString, QStringList> KMO_Shortcuts::findDuplicateKeys(quint32 features) const {
  // Keyed by readable text, so triggers that read the same are counted together. An action holding
  // one trigger twice enters its description twice and is therefore reported as well.
  QMap<QString, QStringList> holders;
  for (const QString& id : ids) {
    const KMO_ShortcutItem& item = items[id];
    if (!takesPart(item, features)) continue;
    for (const KMO_UserEvent& event : item.events)
      holders[event.toString(QKeySequence::NativeText)].append(item.description);
  }
  QMap<QString, QStringList> shared;
  for (auto it = holders.cbegin(); it != holders.cend(); ++it)
    if (it->size() > 1) shared.insert(it.key(), it.value());
  return shared;
}

void KMO_Shortcuts::reindexActions() {
  // Emptied first, so that triggers removed since the last run stop resolving. Key triggers are
  // not indexed here.
  mouseActions.clear();
  wheelActions.clear();
  for (const QString& id : ids) {
    for (const KMO_UserEvent& event : items[id].events) {
      if (event.isMouse()) mouseActions.insert(event.toString(QKeySequence::NativeText), id);
      else if (event.isWheel()) wheelActions.insert(event.toString(QKeySequence::NativeText), id);
    }
  }
}

QString KMO_Shortcuts::mouseActionLookup(KMO_UserEvent event) const {
  // The text format must match the one used in reindexActions, or nothing would be found; an
  // unbound trigger yields an empty id.
  return mouseActions.value(event.toString(QKeySequence::NativeText));
}

QString KMO_Shortcuts::wheelActionLookup(KMO_UserEvent event) const {
  return wheelActions.value(event.toString(QKeySequence::NativeText));
}
