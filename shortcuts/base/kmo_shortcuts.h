#pragma once
// The shortcut registry: every action of the action table with its current
// triggers (keys, mouse buttons, wheel directions), kept in table order and
// keyed by action id. It is built from the table's defaults, merged with and
// written back to the group "Shortcuts" of a settings store, indexed for the
// views' mouse and wheel lookups and checked for shared triggers. The main
// window holds the live one by value; the shortcut editor works on copies.
// GUI thread only.
#include <QKeySequence>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "shortcuts/base/kmo_shortcut_item.h"
#include "shortcuts/base/kmo_user_event.h"

class KMO_Prefs;
class QSettings;

class KMO_Shortcuts {
 public:
  QStringList ids;                       // action ids, in table order
  QMap<QString, KMO_ShortcutItem> items;  // one per id of `ids`
  QMap<QString, QString> mouseActions;    // readable mouse trigger -> action id
  QMap<QString, QString> wheelActions;    // readable wheel trigger -> action id

  static const QStringList topMenuTitles;     // 8 top menus, by index
  static const QStringList secondMenuTitles;  // 29 submenus, by menu place % 100
  static const QStringList helpChapters;      // 20 chapters

  // One item per row of the action table, with its default triggers.
  KMO_Shortcuts();
  // A deep copy of the ids and items; the lookup tables start empty.
  KMO_Shortcuts(const KMO_Shortcuts& other);
  // Copies go through clone, which leaves the lookup tables to the caller.
  KMO_Shortcuts& operator=(const KMO_Shortcuts&) = delete;

  // Makes this registry a deep copy of the ids and items of `other`; the
  // lookup tables are left as they are (reindexActions renews them).
  void clone(const KMO_Shortcuts& other);
  // Takes over the trigger lists of `other` for the ids both hold.
  void updateKeys(const KMO_Shortcuts& other);

  // The id of the first action, in table order, holding a trigger equal to
  // `event`, with that trigger's position in `index`; empty (and `index`
  // untouched) when none does.
  QString findKey(int& index, const KMO_UserEvent& event) const;

  // Describes the external-program actions by their programs' names or
  // labels: "Run <name>", or "Run External Program <n>" without one.
  void patchProgramNames(const KMO_Prefs& prefs);

  // Writes the triggers of every user-assignable action to the group
  // "Shortcuts" of `store`, one list of portable texts per action id.
  void saveToSettings(QSettings& store) const;
  // Replaces the triggers of every user-assignable action stored in the
  // group "Shortcuts" of `store`; fixed positions keep their triggers.
  void restoreFromSettings(QSettings& store);

  // The portable texts of all triggers of all actions.
  QSet<QString> keySet() const;
  // Readable trigger -> descriptions of the actions sharing it, for the
  // triggers held more than once among the user-assignable actions whose
  // group mask fits `features`.
  QMap<QString, QStringList> findDuplicateKeys(quint32 features) const;

  // Rebuilds mouseActions and wheelActions; when two actions share a
  // trigger, the later one in table order wins.
  void reindexActions();
  // The id bound to the event's readable text, or empty.
  QString mouseActionLookup(KMO_UserEvent event) const;
  QString wheelActionLookup(KMO_UserEvent event) const;
};

// The name shown for an external program: the complete base name of the
// path before its first "|" ("/Applications/Foo Bar.app" gives "Foo Bar").
QString path2program(const QString& path);
