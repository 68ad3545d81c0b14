/*
 * Fills one editor from the live registry and the remembered settings, shows it, and checks the
 * outcome for keys held twice. The same editor object is shown again when the user wants to
 * correct duplicates, so the edits made so far are not lost. The edited keys reach the live
 * registry in the final apply step, which then passes them on to the actions, views, texts and
 * settings.
 */
#include "shortcuts/shortcut_editing.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QSettings>
#include <memory>

#include "shortcuts/base/shortcut_editing_rules.h"
#include "shortcuts/kmo_shortcuts_editor.h"

namespace {

const QString geometryKey = QStringLiteral("ShortcutsEditorGeometry");
const QString fixShiftKey = QStringLiteral("ShortcutsEditorFixShift");

// Whether a plain right click is bound to the file context menu.
bool rightClickOpensMenu(const KMO_Shortcuts& shortcuts) {
  KMO_UserEvent rightClick;
  rightClick.type = KMO_UserEvent::Mouse;
  rightClick.mouse.button = Qt::RightButton;
  return shortcuts.mouseActionLookup(rightClick) == QLatin1String("FileContextMenu");
}

// The clone has to come first, since later steps read the registry: the right-click lookup must
// see the edited binding, and the save at the end must store the edited keys.
void apply(shortcut_editing_ports_t& ports, KMO_ShortcutsEditor& editor) {
  KMO_Shortcuts& registry = ports.keyact->shortcuts;
  registry.clone(editor.shortcuts);
  ports.window->resetShortcuts();
  registry.reindexActions();
  ports.window->specialKeys(ports.keyact->action_map, rightClickOpensMenu(registry));
  ports.window->patchTexts();
  ports.lastUsed->setValue(geometryKey, editor.geometry());
  ports.lastUsed->setValue(fixShiftKey, editor.fixShiftBox->isChecked());
  registry.saveToSettings(*ports.store);
}

}  // namespace

int KMO_ShortcutEditingScreenDialogs::runEditor(KMO_ShortcutsEditor& editor) {
  return editor.exec();
}

bool KMO_ShortcutEditingScreenDialogs::askEditAgain(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Duplicate shortcut assignments"), text,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::NoButton);
  return box.exec() == QMessageBox::Yes;
}

void runShortcutEditing(shortcut_editing_ports_t& ports) {
  const QRect geometry =
      checkedEditorGeometry(ports.lastUsed->value(geometryKey).toRect(), ports.window->screens());
  // With nothing stored yet the Shift option starts as on.
  const bool fixShift = ports.lastUsed->value(fixShiftKey, true).toBool();
  KMO_Shortcuts& registry = ports.keyact->shortcuts;
  auto editor = std::make_unique<KMO_ShortcutsEditor>(registry, geometry, ports.features, fixShift, ports.parent);
  editor->xmpRejectEnabled = ports.xmpRejectEnabled;
  editor->setShortcuts(registry);
  editor->setStyle(ports.styleSheet, ports.fontSize);
  // A result other than 1 ends the loop without apply, so the edits are dropped and neither
  // geometry nor Shift option is stored.
  while (ports.dialogs->runEditor(*editor) == 1) {
    const KMO_Shortcuts edited(editor->shortcuts);
    const QMap<QString, QStringList> duplicates = edited.findDuplicateKeys(ports.features);
    // Answering No keeps the duplicates and goes on to apply.
    if (!duplicates.isEmpty() && ports.dialogs->askEditAgain(ports.parent, duplicateKeysQuestion(duplicates)))
      continue;
    apply(ports, *editor);
    break;
  }
}
