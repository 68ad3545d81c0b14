/*
 * Checks the registry of actions and their triggers: its defaults, its storing and restoring
 * through QSettings, its lookups and its report of shared triggers. Tests edit the triggers in a
 * registry's items directly and call reindexActions before they look up a mouse or wheel trigger,
 * because those lookups use an index kept apart from the items. Stored settings live in an INI
 * file inside a temporary folder, so the tests do not touch the user's own settings. Triggers are
 * compared as portable texts, which do not depend on the platform's key names.
 */
#include "shortcuts/base/kmo_shortcuts.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "vocab/external_program_keys.h"
#include "vocab/kmo_prefs.h"

namespace {

// Uses value(), which works on a const registry and does not insert an item for an id that is
// missing.
QStringList portableTriggers(const KMO_Shortcuts& registry, const QString& id) {
  return registry.items.value(id).serialize(QKeySequence::PortableText);
}

// A text without a prefix is read as a key sequence, so trigger("F9") and trigger("Key:F9") are
// the same trigger.
KMO_UserEvent trigger(const char* text) { return KMO_UserEvent(QString::fromLatin1(text)); }

// A settings store in an INI file of its own folder.
class ShortcutStore {
 public:
  ShortcutStore() : settings(dir.filePath(QStringLiteral("shortcuts.ini")), QSettings::IniFormat) {}
  // Writes below the "Shortcuts" group, where saveToSettings puts its values, and closes the group
  // again so that a registry can read from the same object.
  void setStored(const QString& id, const QVariant& value) {
    settings.beginGroup(QStringLiteral("Shortcuts"));
    settings.setValue(id, value);
    settings.endGroup();
  }

  // Must stay declared before the settings: members are built in this order and destroyed in
  // reverse, so the folder exists when the file path is formed and is removed after QSettings has
  // written its last changes.
  QTemporaryDir dir;
  QSettings settings;
};

// Saving `source` and restoring a fresh registry from the file gives the
// same triggers everywhere.
void expectRestoredAlike(const KMO_Shortcuts& source) {
  ShortcutStore store;
  source.saveToSettings(store.settings);
  // Writes the pending values to the INI file now, instead of at a later pass of the event loop or
  // at destruction.
  store.settings.sync();
  QSettings reread(store.settings.fileName(), QSettings::IniFormat);
  // Starts out with the table defaults, so a trigger list that was lost on the way shows as a
  // default that came back.
  KMO_Shortcuts restored;
  restored.restoreFromSettings(reread);
  for (const QString& id : source.ids) {
    SCOPED_TRACE(id.toStdString());
    EXPECT_EQ(portableTriggers(restored, id), portableTriggers(source, id));
  }
}

// One stored list of triggers for one action, and the list the registry holds after reading it.
struct restore_case_t {
  const char* id;
  QStringList stored;
  QStringList restored;
};

}  // namespace

TEST(KMO_Shortcuts, AFreshRegistryHoldsTheTableDefaultsInTableOrder) {
  const KMO_Shortcuts registry;
  // Asserted rather than expected, because first() and at(5) below need a filled list.
  ASSERT_EQ(registry.ids.size(), 270);
  EXPECT_EQ(registry.items.size(), 270);
  EXPECT_EQ(registry.ids.first(), QStringLiteral("OpenFile"));
  EXPECT_EQ(registry.ids.at(5), QStringLiteral("PrevFile"));
  EXPECT_EQ(portableTriggers(registry, "PrevFile"),
            (QStringList{"Key:Ctrl+Left", "Key:Backspace", "Key:Ctrl+Num+Left", "Key:Left", "Key:Num+Left"}));
  EXPECT_EQ(portableTriggers(registry, "OpenFile"), QStringList{"Key:Ctrl+O"});
  EXPECT_TRUE(registry.items.value("MousePanning").events.isEmpty());
  // On a const Qt container [] returns a value instead of a reference into it; binding that value
  // to a const reference keeps it alive to the end of the test.
  const KMO_ShortcutItem& zoom = registry.items["FitToScreen"];
  EXPECT_EQ(zoom.title, QStringLiteral("Fit to Window size"));
  EXPECT_TRUE(zoom.checkable && zoom.checked && zoom.userAssignable);
  EXPECT_EQ(zoom.menuPlace, 219);
}

TEST(KMO_Shortcuts, SavedTriggersRestoreToTheSameRegistry) {
  KMO_Shortcuts edited;
  edited.items["Preferences"].events.append(trigger("Key:F9"));
  // An emptied list has to be stored as an empty list. If the entry were left out, restoring would
  // keep the default Ctrl+O.
  edited.items["OpenFile"].events.clear();
  edited.items["ZoomIn"].events.append(trigger("Wheel:Ctrl+WUp"));
  edited.items["FileContextMenu"].events = {trigger("Mouse:Meta+MClick")};
  // The comma between two chords and the quote character both have a meaning in an INI list, so
  // these triggers show that they are escaped and read back whole.
  edited.items["Rotate_90_CW"].events = {trigger("Key:Ctrl+K, Ctrl+9"), trigger("Key:Alt+\"")};
  expectRestoredAlike(KMO_Shortcuts());
  expectRestoredAlike(edited);
}

TEST(KMO_Shortcuts, OnlyUserAssignableActionsAreStored) {
  ShortcutStore store;
  KMO_Shortcuts().saveToSettings(store.settings);
  store.settings.beginGroup(QStringLiteral("Shortcuts"));
  EXPECT_EQ(store.settings.value("OpenFile").toStringList(), QStringList{"Key:Ctrl+O"});
  EXPECT_EQ(store.settings.value("FileContextMenu").toStringList(), QStringList{"Mouse:RClick"});
  // Checked apart from the value, since a missing entry would read as an empty list too.
  EXPECT_TRUE(store.settings.contains("MousePanning"));
  EXPECT_TRUE(store.settings.value("MousePanning").toStringList().isEmpty());
  EXPECT_FALSE(store.settings.contains("RecentFiles"));
  EXPECT_FALSE(store.settings.contains("About"));
}

TEST(KMO_Shortcuts, RestoringKeepsFixedTriggersAndMouseOnlyRules) {
  // Preferences has a fixed first trigger: a stored Ctrl+P at that position gives way to Ctrl+,
  // while F9 at the second is taken. With an empty stored list there is no position to protect, so
  // ExitProgram ends up without any trigger. CustomWhiteBalance accepts mouse triggers only and
  // drops keys and wheels. "Ctrl+P" without a prefix is read as a key and written back with one.
  const restore_case_t cases[] = {
      {"Preferences", {"Key:Ctrl+P"}, {"Key:Ctrl+,"}},
      {"Preferences", {"Key:Ctrl+P", "Key:F9"}, {"Key:Ctrl+,", "Key:F9"}},
      {"ExitProgram", {}, {}},
      {"CustomWhiteBalance", {"Key:Ctrl+R", "Mouse:Alt+RClick"}, {"Mouse:Alt+RClick"}},
      {"CustomWhiteBalance", {"Wheel:WUp"}, {}},
      {"OpenFile", {"Ctrl+P", "Wheel:Alt+WLeft"}, {"Key:Ctrl+P", "Wheel:Alt+WLeft"}},
      {"OpenFile", {}, {}},
      {"ToggleGridView", {"Key:F12"}, {}},  // not user-assignable: keeps its (empty) defaults
  };
  for (const restore_case_t& c : cases) {
    SCOPED_TRACE(c.id);
    ShortcutStore store;
    store.setStored(c.id, c.stored);
    KMO_Shortcuts registry;
    registry.restoreFromSettings(store.settings);
    EXPECT_EQ(portableTriggers(registry, c.id), c.restored);
  }
}

// QSettings reads a one-entry list from an INI file as plain text, so a user with a single trigger
// would lose it if only lists were accepted.
TEST(KMO_Shortcuts, RestoringReadsASingleTextAsAOneTriggerList) {
  ShortcutStore store;
  store.setStored("OpenFile", QStringLiteral("Key:F9"));
  KMO_Shortcuts registry;
  registry.restoreFromSettings(store.settings);
  EXPECT_EQ(portableTriggers(registry, "OpenFile"), QStringList{"Key:F9"});
  // An absent entry leaves the default in place, unlike a stored empty list, which clears it.
  EXPECT_EQ(portableTriggers(registry, "ExitProgram"), QStringList{"Key:Ctrl+Q"});  // no stored key
}

TEST(KMO_Shortcuts, DefaultMouseLookupsFindTheirActions) {
  KMO_Shortcuts registry;
  // Fills mouseActions and wheelActions from the items; the lookups below depend on it.
  registry.reindexActions();
  // Modifiers have to match exactly: Ctrl+LClick finds nothing although the plain LClick belongs
  // to MouseDrag.
  const std::pair<const char*, const char*> cases[] = {
      {"Mouse:RClick", "FileContextMenu"}, {"Mouse:Shift+LClick", "QuickZoomDrag"},
      {"Mouse:Alt+LClick", "CustomWhiteBalance"}, {"Mouse:LClick", "MouseDrag"},
      {"Mouse:Shift+RClick", "QuickZoomPan"}, {"Mouse:Ctrl+LClick", ""},
  };
  for (const auto& [text, id] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(registry.mouseActionLookup(trigger(text)), QLatin1String(id));
  }
  EXPECT_TRUE(registry.wheelActions.isEmpty());
  EXPECT_TRUE(registry.wheelActionLookup(trigger("Wheel:WUp")).isEmpty());
}

TEST(KMO_Shortcuts, ASharedMouseTriggerGoesToTheLaterActionAndIsReported) {
  KMO_Shortcuts registry;
  registry.items["FileContextMenu"].events = {trigger("Mouse:MClick")};
  registry.items["MousePanning"].events = {trigger("Mouse:MClick")};
  registry.items["ZoomIn"].events.append(trigger("Wheel:Ctrl+WUp"));
  // Has to follow the edits, since changing an item's events does not update the index.
  registry.reindexActions();
  EXPECT_EQ(registry.mouseActionLookup(trigger("Mouse:MClick")), QStringLiteral("MousePanning"));
  EXPECT_EQ(registry.wheelActionLookup(trigger("Wheel:Ctrl+WUp")), QStringLiteral("ZoomIn"));
  // The report is keyed by the readable text without its prefix and lists titles instead of ids,
  // ready to show to the user.
  EXPECT_EQ(registry.findDuplicateKeys(0).value("MClick"),
            (QStringList{"File Context Menu", "Mouse Panning"}));
}

TEST(KMO_Shortcuts, DuplicateReportOnlyCountsActionsWhoseGroupsAreEnabled) {
  KMO_Shortcuts registry;
  // The groups in the table use the bits 1 to 64, so 0 to 127 runs through every combination of
  // them.
  for (quint32 features = 0; features < 128; ++features)  // the defaults never clash
    EXPECT_TRUE(registry.findDuplicateKeys(features).isEmpty()) << features;
  registry.items["BenchmarkRun"].events = {trigger("Ctrl+O")};    // group 32
  registry.items["Prev2File"].events.append(trigger("Key:Ctrl+O"));  // group 2
  registry.items["About"].events = {trigger("Ctrl+O")};           // not user-assignable
  // With no group enabled, the actions of groups 32 and 2 do not count, and OpenFile is left as
  // the only holder of Ctrl+O.
  EXPECT_TRUE(registry.findDuplicateKeys(0).isEmpty());
  EXPECT_EQ(registry.findDuplicateKeys(32).value("Ctrl+O"), (QStringList{"Open file", "Run benchmark"}));
  // 2 | 32 enables both groups. The titles come in table order, so the action of group 2 stands
  // between the other two whatever the order of the edits above.
  EXPECT_EQ(registry.findDuplicateKeys(2 | 32).value("Ctrl+O"),
            (QStringList{"Open file", "Jump -2 files", "Run benchmark"}));
  registry.items["OpenFile"].events.append(trigger("Ctrl+O"));  // held twice by one action
  // Holdings are counted, not actions, so one action with the same key twice reports its title
  // twice.
  EXPECT_EQ(registry.findDuplicateKeys(0).value("Ctrl+O"), (QStringList{"Open file", "Open file"}));
}

TEST(KMO_Shortcuts, FindKeyGivesTheFirstHolderAndThePosition) {
  const KMO_Shortcuts registry;
  // A value no search returns, so an index that was left untouched can be told from position 0.
  int index = -7;
  EXPECT_EQ(registry.findKey(index, trigger("Num+Right")), QStringLiteral("NextFile"));
  // Positions count from 0 within the action's own triggers: Num+Right is the last of NextFile's
  // five.
  EXPECT_EQ(index, 4);
  EXPECT_EQ(registry.findKey(index, trigger("Mouse:Alt+LClick")), QStringLiteral("CustomWhiteBalance"));
  EXPECT_EQ(index, 0);
  KMO_UserEvent noDelta = trigger("Wheel:WSideways");
  index = -7;
  EXPECT_TRUE(registry.findKey(index, noDelta).isEmpty());
  // A search without a hit returns an empty id and does not write the index, so the id has to be
  // checked before the index is used.
  EXPECT_EQ(index, -7);
}

TEST(KMO_Shortcuts, ProgramActionsAreDescribedByProgramOrLabel) {
  struct program_case_t {
    const char* path;
    const char* label;
    const char* description;
  };
  // A custom label wins over the path. Without one, the file name is used with its folder and
  // ending removed, and what follows the "|" is left out. With neither, the numbered text stays.
  const program_case_t cases[] = {
      {"/Applications/Retouch.app", "", "Run Retouch"},
      {"/Applications/Retouch.app", "My editor", "Run My editor"},
      {"", "", "Run External Program 2"},
      {"/usr/local/bin/Paint Shop.bin|--new-window", "", "Run Paint Shop"},
  };
  for (const program_case_t& c : cases) {
    SCOPED_TRACE(c.description);
    KMO_Prefs prefs;
    prefs.strings[external_program_key(2)] = QString::fromUtf8(c.path);
    prefs.strings[external_program_custom_label_string_key(2)] = QString::fromUtf8(c.label);
    KMO_Shortcuts registry;
    registry.patchProgramNames(prefs);
    EXPECT_EQ(registry.items["ExternalProg2"].description, QLatin1String(c.description));
    // The batch action shares the program's setting, so one call has to patch both descriptions;
    // other programs and the titles stay as they were.
    EXPECT_EQ(registry.items["Batch_ExternalProg2"].description, QLatin1String(c.description));
    EXPECT_EQ(registry.items["ExternalProg3"].description, QStringLiteral("Run External Program 3"));
    EXPECT_EQ(registry.items["ExternalProg2"].title, QStringLiteral("Pass image to Program2"));
  }
}

TEST(KMO_Shortcuts, CopiesAreDeepAndTriggerUpdatesLeaveTheTexts) {
  KMO_Shortcuts live;
  live.reindexActions();
  KMO_Shortcuts copy(live);
  // The copy takes the items but not the index, so it needs its own reindexActions before any
  // mouse lookup.
  EXPECT_TRUE(copy.mouseActions.isEmpty());
  copy.items["OpenFile"].events = {trigger("F9")};
  copy.items["OpenFile"].description = QStringLiteral("changed");
  EXPECT_EQ(portableTriggers(live, "OpenFile"), QStringList{"Key:Ctrl+O"});

  KMO_Shortcuts defaults;
  // Takes over the triggers alone: the changed description in the copy must not reach the
  // defaults.
  defaults.updateKeys(copy);
  EXPECT_EQ(portableTriggers(defaults, "OpenFile"), QStringList{"Key:F9"});
  EXPECT_EQ(defaults.items["OpenFile"].description, QStringLiteral("Open file"));

  // Takes over the texts too, yet leaves the target's old index standing. A caller has to reindex
  // before looking up a mouse or wheel trigger again.
  live.clone(copy);
  EXPECT_EQ(live.items["OpenFile"].description, QStringLiteral("changed"));
  EXPECT_FALSE(live.mouseActions.isEmpty());  // left for reindexActions
}

TEST(KMO_Shortcuts, KeySetAndRemoveKeysUsePortableTexts) {
  KMO_Shortcuts registry;
  const QSet<QString> keys = registry.keySet();
  EXPECT_TRUE(keys.contains("Key:Ctrl+O"));
  EXPECT_TRUE(keys.contains("Mouse:RClick"));
  EXPECT_FALSE(keys.contains("Ctrl+O"));
  KMO_ShortcutItem& next = registry.items["NextFile"];
  // Texts are compared whole, so removing "Key:Right" leaves Ctrl+Right and Num+Right. A text the
  // item does not hold is ignored, and the rest keep their order.
  next.removeKeys({"Key:Space", "Key:Right", "Mouse:RClick"});
  EXPECT_EQ(next.serialize(QKeySequence::PortableText),
            (QStringList{"Key:Ctrl+Right", "Key:Ctrl+Num+Right", "Key:Num+Right"}));
}

// An item made without a table row is an ordinary action: it takes key and
// mouse triggers alike, in their order, and has no fixed position that would
// keep an old trigger.
TEST(KMO_ShortcutItem, AnItemWithoutARowTakesEveryTriggerInOrder) {
  KMO_ShortcutItem item;
  EXPECT_FALSE(item.mouseOnly());
  item.deserialize({"Key:Ctrl+B", "Mouse:Alt+RClick", "Key:F7"});
  EXPECT_EQ(item.serialize(QKeySequence::PortableText), (QStringList{"Key:Ctrl+B", "Mouse:Alt+RClick", "Key:F7"}));
  // Replaces the whole list. An action with a fixed first trigger would have kept its old one at
  // this position.
  item.deserialize({"Key:F8"});
  EXPECT_EQ(item.serialize(QKeySequence::PortableText), QStringList{"Key:F8"});
}
