/*
 * Shows a name conflict as a message box and turns the pressed button into an answer word. The
 * constructor takes its texts and button states from overwriteQuestionForm, borrows four standard
 * buttons and relabels them, so exec has to map the standard codes back to their new meanings. The
 * check box is created when the form asks for it; otherwise its pointer stays null and exec counts
 * it as unchecked.
 */
#include "fileops/kmo_ask_file_overwrite.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "fileops/base/overwrite_question_rules.h"

KMO_AskFileOverwrite::KMO_AskFileOverwrite(const QString& fileName, const QString& folder, int conflicts,
                                           unsigned flags, QWidget* parent)
    : QMessageBox(parent), questionFlags(flags) {
  const overwrite_question_form_t form = overwriteQuestionForm(fileName, folder, conflicts, flags);
  setWindowTitle(form.title);
  setIcon(QMessageBox::Warning);
  setText(form.text);
  setStandardButtons(QMessageBox::Retry | QMessageBox::SaveAll | QMessageBox::Save | QMessageBox::Ok);
  button(QMessageBox::Retry)->setText(QStringLiteral("Auto resolve"));
  button(QMessageBox::SaveAll)->setText(QStringLiteral("Replace"));
  button(QMessageBox::Save)->setText(QStringLiteral("Skip"));
  button(QMessageBox::Ok)->setText(QStringLiteral("Stop"));
  button(QMessageBox::Retry)->setEnabled(form.autoResolveEnabled);
  button(QMessageBox::SaveAll)->setEnabled(form.replaceEnabled);
  // Qt gives these four buttons the accept role, so it finds no escape button by itself either,
  // and Escape leaves the box open.
  setEscapeButton(static_cast<QAbstractButton*>(nullptr));
  if (form.applyToAllShown) {
    applyToAll = new QCheckBox(QStringLiteral("Apply to all?"));
    // Qt's internal object name leads to the button row. Without that row, or with another kind of
    // layout, the check box goes to the message box's own place for one.
    auto* buttonBox = findChild<QDialogButtonBox*>(QStringLiteral("qt_msgbox_buttonbox"));
    auto* row = buttonBox ? qobject_cast<QBoxLayout*>(buttonBox->layout()) : nullptr;
    if (row)
      row->insertWidget(1, applyToAll, 0, Qt::AlignRight | Qt::AlignVCenter);
    else
      setCheckBox(applyToAll);
  } else {
    button(QMessageBox::Ok)->hide();
  }
  // Return answers the box: "Stop" while more files follow, else "Skip", the
  // answer that changes nothing. Left to choose, the dialog would make the
  // first button its default even when hidden or disabled, and Return would
  // do nothing in a box that Escape does not close either.
  setDefaultButton(form.stopShown ? QMessageBox::Ok : QMessageBox::Save);
  // Measured in the label's own font, so the width follows the font size.
  if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
    label->setMinimumWidth(form.labelWidthChars * label->fontMetrics().horizontalAdvance(QLatin1Char('W')));
}

KMO_AskFileOverwrite::~KMO_AskFileOverwrite() = default;

int KMO_AskFileOverwrite::exec() {
  const int result = QMessageBox::exec();
  kmo_overwrite_button pressed = kmo_overwrite_button::None;
  switch (result) {
    case QMessageBox::Ok: pressed = kmo_overwrite_button::Stop; break;
    case QMessageBox::Save: pressed = kmo_overwrite_button::Skip; break;
    case QMessageBox::SaveAll: pressed = kmo_overwrite_button::Replace; break;
    case QMessageBox::Retry: pressed = kmo_overwrite_button::AutoResolve; break;
    // Another result, such as a close from code, stays None.
    default: break;
  }
  return int(overwriteAnswer(pressed, applyToAll && applyToAll->isChecked()));
}
