// What the shortcut registry keeps in the settings store and takes from the
// preferences.
#include <QFileInfo>
#include <QSettings>

#include "shortcuts/base/kmo_shortcuts.h"
#include "vocab/external_program_keys.h"
#include "vocab/kmo_prefs.h"

namespace {

const QString shortcutsGroup = QStringLiteral("Shortcuts");

// Enters the group "Shortcuts" of a store for the life of the object.
class ShortcutsGroup {
 public:
  // The destructor's endGroup balances this beginGroup on every way out of the scope, so the
  // caller's store is back in its previous group afterwards. The store must outlive this object,
  // which keeps just a reference.
  explicit ShortcutsGroup(QSettings& store) : store_(store) { store_.beginGroup(shortcutsGroup); }
  ~ShortcutsGroup() { store_.endGroup(); }
  ShortcutsGroup(const ShortcutsGroup&) = delete;
  ShortcutsGroup& operator=(const ShortcutsGroup&) = delete;

 private:
  QSettings& store_;
};

}  // namespace

void KMO_Shortcuts::saveToSettings(QSettings& store) const {
  ShortcutsGroup group(store);
  for (const QString& id : ids) {
    const KMO_ShortcutItem& item = items[id];
    // The entry lands under "Shortcuts/" plus the id. Portable text is used because deserialize
    // parses that format; an action without triggers is written as an empty list.
    if (item.userAssignable) store.setValue(id, item.serialize(QKeySequence::PortableText));
  }
}

void KMO_Shortcuts::restoreFromSettings(QSettings& store) {
  ShortcutsGroup group(store);
  for (const QString& id : ids) {
    KMO_ShortcutItem& item = items[id];
    // The contains test matters: an absent entry would read as an empty list, and deserialize
    // would then discard the current triggers. The lookup tables are not renewed here, so
    // reindexActions has to follow.
    if (item.userAssignable && store.contains(id)) item.deserialize(store.value(id).toStringList());
  }
}

QString path2program(const QString& path) {
  if (path.isEmpty()) return {};
  // Cuts at the first "|" and drops the folder and the last suffix: "/opt/my.edit.sh|x" gives
  // "my.edit".
  return QFileInfo(path.section(QLatin1Char('|'), 0, 0)).completeBaseName();
}

void KMO_Shortcuts::patchProgramNames(const KMO_Prefs& prefs) {
  for (int n = 1; n <= 10; ++n) {
    QString name = path2program(prefs_string_value(prefs, external_program_key(n)));
    const QString label = prefs_string_value(prefs, external_program_custom_label_string_key(n));
    // A custom label takes precedence over the name derived from the path. With path
    // "/opt/edit.sh" and no label the text is "Run edit"; with both empty, program 3 becomes "Run
    // External Program 3".
    if (!label.isEmpty()) name = label;
    const QString description = name.isEmpty() ? QStringLiteral("Run External Program %1").arg(n)
                                               : QStringLiteral("Run %1").arg(name);
    for (const QString& id : {QStringLiteral("ExternalProg%1").arg(n), QStringLiteral("Batch_ExternalProg%1").arg(n)}) {
      // Uses find because subscripting would insert an item for an unknown id, one that the id
      // list does not hold.
      const auto item = items.find(id);
      if (item != items.end()) item->description = description;
    }
  }
}
