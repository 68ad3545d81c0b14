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

bool editAgainBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Duplicate shortcut assignments"), text,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::NoButton);
  return box.exec() == QMessageBox::Yes;
}

// Whether a plain right click is bound to the file context menu.
bool rightClickOpensMenu(const KMO_Shortcuts& shortcuts) {
  KMO_UserEvent rightClick;
  rightClick.type = KMO_UserEvent::Mouse;
  rightClick.mouse.button = Qt::RightButton;
  return shortcuts.mouseActionLookup(rightClick) == QLatin1String("FileContextMenu");
}

void apply(shortcut_editing_ports_t& ports, KMO_ShortcutsEditor& editor) {
  KMO_Shortcuts& registry = ports.keyact->shortcuts;
  registry.clone(editor.shortcuts);
  ports.resetShortcuts();
  registry.reindexActions();
  ports.specialKeys(ports.keyact->action_map, rightClickOpensMenu(registry));
  ports.patchTexts();
  ports.lastUsed->setValue(geometryKey, editor.geometry());
  ports.lastUsed->setValue(fixShiftKey, editor.fixShiftBox->isChecked());
  registry.saveToSettings(*ports.store);
}

}  // namespace

void useDefaultShortcutEditingDialogs(shortcut_editing_ports_t& ports) {
  ports.runEditor = [](KMO_ShortcutsEditor& editor) { return editor.exec(); };
  ports.askEditAgain = editAgainBox;
}

void runShortcutEditing(shortcut_editing_ports_t& ports) {
  const QRect geometry =
      checkedEditorGeometry(ports.lastUsed->value(geometryKey).toRect(), ports.screens ? ports.screens() : QList<QRect>());
  const bool fixShift = ports.lastUsed->value(fixShiftKey, true).toBool();
  KMO_Shortcuts& registry = ports.keyact->shortcuts;
  auto editor = std::make_unique<KMO_ShortcutsEditor>(registry, geometry, ports.features, fixShift, ports.parent);
  editor->xmpRejectEnabled = ports.xmpRejectEnabled;
  editor->setShortcuts(registry);
  editor->setStyle(ports.styleSheet, ports.fontSize);
  while (ports.runEditor(*editor) == 1) {
    const KMO_Shortcuts edited(editor->shortcuts);
    const QMap<QString, QStringList> duplicates = edited.findDuplicateKeys(ports.features);
    if (!duplicates.isEmpty() && ports.askEditAgain(ports.parent, duplicateKeysQuestion(duplicates))) continue;
    apply(ports, *editor);
    break;
  }
}
