/*
 * Builds and runs the lines of one chapter page. A line number is at once the grid row, the index
 * into `rows` and the "line" property of its buttons, so these three must stay in step. addLine
 * creates a line, and refreshLine throws away its buttons and builds them again from the item. A
 * press reaches runEditor, which learns what to do from the button's properties, asks for a
 * trigger if needed and passes the change to the editor. The group itself does not alter the
 * shortcuts.
 */
#include "shortcuts/kmo_shortcuts_edit_group.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVariant>

#include <memory>

#include "shortcuts/base/kmo_shortcut_item.h"
#include "shortcuts/kmo_shortcuts_editor.h"

namespace {

const QString xmpRejectTooltip = QStringLiteral(
    "Change disabled: XMP Reject is turned off.<p>To use XMP Reject rating, enable it in Preferences - XMP");

}  // namespace

void setprop(QPushButton* button, int line, int chapter, int item, const QString& id, int mode,
             const QString& description, unsigned flags) {
  // runEditor reads these back by the same strings. Qt does not report a misspelt property name:
  // the reading side would just get an empty or zero value.
  button->setProperty("line", line);
  button->setProperty("group", chapter);
  button->setProperty("item", item);
  button->setProperty("key", id);
  button->setProperty("mode", mode);
  button->setProperty("description", description);
  button->setProperty("keyflags", flags);
}

KMO_ShortcutsEditGroup::KMO_ShortcutsEditGroup(KMO_ShortcutsEditor* editor, int chapter, QWidget* parent)
    : QWidget(parent), chapter(chapter), editor(editor) {
  layout = new QGridLayout(this);
}

KMO_ShortcutsEditGroup::~KMO_ShortcutsEditGroup() = default;

int KMO_ShortcutsEditGroup::addLine(const QString& id, const KMO_ShortcutItem& item, QMap<QString, QLabel*>& labels) {
  auto* label = new QLabel(QStringLiteral("<b>%1</b>").arg(item.description), this);
  labels.insert(id, label);
  layout->addWidget(label, lineCount, 0);
  // At this point lineCount equals rows.size(), which is what makes addLineButtons append a new
  // entry instead of replacing one.
  addLineButtons(lineCount, id, item);
  return lineCount++;
}

// Column 0 holds the label and column 1 the add button; trigger i takes column 2 + 2i and its
// remove button 3 + 2i. With two triggers the buttons fill columns 1 to 5 and the end spacer goes
// to column 7.
void KMO_ShortcutsEditGroup::addLineButtons(int line, const QString& id, const KMO_ShortcutItem& item) {
  QList<QPushButton*> buttons;
  auto makeButton = [&](const QString& text, int column, int index, int mode, const char* kind) {
    auto* button = new QPushButton(text, this);
    setprop(button, line, chapter, index, id, mode, item.description, item.flags);
    button->setProperty(kind, true);
    connect(button, &QPushButton::pressed, this, &KMO_ShortcutsEditGroup::runEditor);
    layout->addWidget(button, line, column);
    buttons.append(button);
    return button;
  };
  // Index -1 marks a button that stands for no existing trigger.
  makeButton(QStringLiteral("[+]"), 1, -1, Add, "addbutton");
  const int count = item.events.size();
  for (int i = 0; i < count; ++i) {
    const QString name = item.events.at(i).toString(QKeySequence::NativeText);
    // Bit i of the mask fixes trigger i, so a mask of 5 fixes triggers 0 and 2. The test on 32
    // comes first because shifting a 32-bit value that far is undefined; later triggers count as
    // not fixed.
    const bool fixed = i < 32 && (item.fixedKeysMask & (1u << i));
    // A single "&" in button text would mark a shortcut letter, so it is doubled for display.
    // "sname" keeps the plain text for the capture prompt.
    QPushButton* trigger = makeButton(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")), 2 + 2 * i, i,
                                      Replace, "keybutton");
    trigger->setProperty("sname", name);
    trigger->setEnabled(!fixed);
    // A fixed trigger still gets a button here, blank and disabled, so the columns of the
    // following triggers do not shift.
    QPushButton* remove = makeButton(fixed ? QStringLiteral("  ") : QStringLiteral("[x]"), 3 + 2 * i, i, Remove,
                                     "removebutton");
    remove->setEnabled(!fixed);
  }
  layout->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum), line, 2 * count + 3);
  // An existing line, as refreshLine passes, has its list replaced; the next new line is appended.
  if (line < int(rows.size()))
    rows[line] = buttons;
  else
    rows.push_back(buttons);
}

void KMO_ShortcutsEditGroup::refreshLine(int line, const QString& id, const KMO_ShortcutItem& item) {
  if (line < 0 || line >= int(rows.size())) return;
  // The pressed button may be among them, still inside its own signal:
  // they leave the grid now and are deleted once control returns.
  for (QPushButton* button : rows[line]) {
    layout->removeWidget(button);
    // Leaving the layout does not hide a widget, and it remains a child of the page until the
    // deferred deletion.
    button->hide();
    button->deleteLater();
  }
  rows[line].clear();
  // The row's old end spacer goes too, wherever the trigger count put it.
  for (int i = layout->count() - 1; i >= 0; --i) {
    // Counting down keeps the remaining indexes valid, since takeAt moves later items forward.
    // takeAt also hands over ownership, hence the delete.
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    layout->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
    if (row == line && column > 0 && layout->itemAt(i)->spacerItem()) delete layout->takeAt(i);
  }
  addLineButtons(line, id, item);
}

void KMO_ShortcutsEditGroup::changeXMPReject(int line, bool enabled) {
  if (line < 0 || line >= int(rows.size())) return;
  for (QPushButton* button : rows[line]) {
    if (button->text() == QLatin1String("[x]")) continue;
    button->setEnabled(enabled);
    button->setToolTip(enabled ? QString() : xmpRejectTooltip);
  }
}

void KMO_ShortcutsEditGroup::addSpacer() {
  // The spacer takes the row the next line would use, so this belongs after the last addLine.
  layout->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding), lineCount, 0);
}

void KMO_ShortcutsEditGroup::runEditor() {
  // sender() is only set while a signal is being delivered. The properties are copied out first,
  // because the editing calls can rebuild the line and discard this button.
  auto* button = qobject_cast<QPushButton*>(sender());
  if (!button) return;
  const QString id = button->property("key").toString();
  const int line = button->property("line").toInt();
  const int mode = button->property("mode").toInt();
  const int index = button->property("item").toInt();
  key_capture_request_t request;
  request.description = button->property("description").toString();
  request.flags = button->property("keyflags").toUInt();
  request.removeExtraShift = editor->fixShiftBox && editor->fixShiftBox->isChecked();
  request.parent = this;
  // If the group dies during the capture, `editor` can no longer be read. `alive` is therefore
  // tested after capture returns, which the order of the && operands ensures.
  QPointer<KMO_ShortcutsEditGroup> alive(this);
  KMO_UserEvent event;
  // The capture's loop may end the editor; its answers stay until the capture returns.
  const std::shared_ptr<KMO_ShortcutEditorAsks> asks = editor->asks;
  switch (mode) {
    case Replace:
      request.currentText = button->property("sname").toString();
      if (asks->capture(request, event) && alive) editor->replaceKey(id, line, chapter, index, event);
      break;
    case Add:
      if (asks->capture(request, event) && alive) editor->prependKey(id, line, chapter, event);
      break;
    // A removal opens no capture here, so it goes straight to the editor.
    case Remove: editor->removeKey(id, line, chapter, index); break;
    default: break;
  }
}
