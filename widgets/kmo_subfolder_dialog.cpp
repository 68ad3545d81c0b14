/*
 * Asks for a subfolder name through one of two editors that share a grid cell, with the check box
 * deciding which is shown. runme() tidies the history, empties both editors and runs the dialog;
 * accept() vets the name and can keep the dialog open; runme() then reads the answer and clears
 * the fields. The history lives only in the combo box's items, so it lasts as long as this object.
 */
#include "widgets/kmo_subfolder_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/kmo_combo_auto_popup.h"
#include "fileops/base/copy_move_rules.h"
#include "widgets/kmo_folder_validator.h"
#include "panels/rounded_window_mask.h"

KMO_subfolderDialog::KMO_subfolderDialog(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
  setModal(true);
  layout = new QGridLayout(this);
  questionLabel = new QLabel(this);
  questionLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(questionLabel, 0, 0, 1, 5);
  nameLabel = new QLabel(QStringLiteral("Subfolder name:"), this);
  layout->addWidget(nameLabel, 1, 0, Qt::AlignRight);
  nameField = new QLineEdit(this);
  historyBox = new KMO_ComboAutoPopup(this);
  // Both editors get the same minimum, 30 letters "w" wide, so switching between them does not
  // change the space they need.
  const int minWidth = 30 * QFontMetrics(nameField->font()).horizontalAdvance(QLatin1Char('w'));
  nameField->setMinimumWidth(minWidth);
  historyBox->setMinimumWidth(minWidth);
  layout->addWidget(nameField, 1, 1, 1, 2);
  layout->addWidget(historyBox, 1, 1, 1, 2);
  okButton = new QPushButton(QStringLiteral("OK"), this);
  cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  layout->addWidget(okButton, 1, 3);
  layout->addWidget(cancelButton, 1, 4);
  historyCheckBox = new QCheckBox(QStringLiteral("&Enable history"), this);
  layout->addWidget(historyCheckBox, 2, 1, 1, 2);
  okButton->setDefault(true);
  connect(cancelButton, &QPushButton::clicked, this, &KMO_subfolderDialog::reject);
  connect(okButton, &QPushButton::clicked, this, &KMO_subfolderDialog::accept);
  validator = new KMO_FolderValidator(this);
  // The validator guards the plain field only; names typed into the history box are first checked
  // in accept().
  nameField->setValidator(validator);
  historyBox->setEditable(true);
  historyBox->setInsertPolicy(QComboBox::InsertAlphabetically);
  // This holds for entries the user inserts by typing, not for addItem(), which is why runme()
  // removes duplicates itself.
  historyBox->setDuplicatesEnabled(false);
  connect(historyCheckBox, &QCheckBox::toggled, this, &KMO_subfolderDialog::setCompleterEnabled);
  setCompleterEnabled(false);
}

void KMO_subfolderDialog::clearFields() {
  nameField->clear();
  historyBox->setEditText(QString());
}

void KMO_subfolderDialog::setCompleterEnabled(bool enabled) {
  // Read before the visibility changes below, since it tells whether the editors really swap. On a
  // click the check box already has its new state, so setChecked() sends no second signal.
  const bool historyWasShown = historyBox->isVisible();
  historyCheckBox->setChecked(enabled);
  nameField->setVisible(!enabled);
  historyBox->setVisible(enabled);
  // With no swap the texts and the focus stay as they are, as in the constructor's call with
  // false.
  if (historyWasShown == enabled) return;
  if (enabled) {
    historyBox->setEditText(nameField->text());
    nameField->clear();
    historyBox->setFocus();
  } else {
    nameField->setText(historyBox->currentText());
    historyBox->setEditText(QString());
    nameField->setFocus();
  }
}

QString KMO_subfolderDialog::enteredName() const {
  // Asks the check box, not isVisible(): runme() calls this after exec() has hidden the dialog,
  // when neither editor counts as visible.
  return historyCheckBox->isChecked() ? historyBox->currentText() : nameField->text();
}

void KMO_subfolderDialog::setParams(const QString& verb, int count, const QString& name) {
  // "Copy", 3 and an empty name give "Copy 3 files to subfolder in current folder"; with a name
  // the count is ignored.
  const QString what = name.isEmpty() ? QStringLiteral("%1 files").arg(count) : name;
  // Both texts go in with one arg() call, so a "%1" inside a file name stays as it is.
  questionLabel->setText(QStringLiteral("%1 %2 to subfolder in current folder").arg(verb, what));
}

void KMO_subfolderDialog::applyStyles(const QHash<QString, QString>& styles, int fontSize) {
  setStyleSheet(styles.value(QStringLiteral("IPTCDialogdialogStyle")).arg(fontSize).arg(6));
  layout->setSpacing(fontSize / 2);
  nameField->setStyleSheet(styles.value(QStringLiteral("IPTCDialogLineEditStyle")).arg(fontSize));
  const QString buttonStyle = styles.value(QStringLiteral("DialogbuttonStyle")).arg(fontSize);
  okButton->setStyleSheet(buttonStyle);
  cancelButton->setStyleSheet(buttonStyle);
  cornerRadius = fontSize;
}

void KMO_subfolderDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  apply_rounded_window_mask(this, cornerRadius);
}

QString KMO_subfolderDialog::runme(QWidget* parent) {
  if (parent) {
    // Shown before the move because the centring needs the laid-out width and height.
    show();
    const QRect g = parent->geometry();
    move((g.left() + g.right()) / 2 - width() / 2, (g.top() + g.bottom()) / 2 - height() / 2);
  }
  // accept() appends names at the end without looking for equals, so the list is rebuilt here:
  // "b", "a", "a" becomes "a", "b". The comparison is case-sensitive, so "A" and "a" both stay and
  // capitals sort first.
  QStringList names;
  for (int i = 0; i < historyBox->count(); ++i) names << historyBox->itemText(i);
  names.sort(Qt::CaseSensitive);
  names.removeDuplicates();
  historyBox->clear();
  historyBox->addItems(names);
  // Must follow addItems(): filling an empty editable combo box selects its first item and puts
  // that text into the editor.
  clearFields();
  if (historyCheckBox->isChecked())
    historyBox->setFocus();
  else
    nameField->setFocus();
  if (exec() == QDialog::Accepted) {
    // Taken before clearFields() empties the editor it is read from.
    const QString answer = enteredName();
    qDebug() << "KMO_subfolderDialog: accepted" << answer;
    clearFields();
    return answer;
  }
  qDebug() << "KMO_subfolderDialog reject";
  nameField->clear();
  return QString();
}

void KMO_subfolderDialog::accept() {
  // A name that would leave the current folder ("..", "a/b", "/x") is refused
  // in either editor: the dialog stays open. An empty name answers as Cancel.
  const QString name = enteredName();
  if (!name.isEmpty() && !subfolderNameAcceptable(name)) {
    QApplication::beep();
    return;
  }
  // Only names entered through the history box are remembered. This has to run before
  // QDialog::accept(), which hides the dialog and would make isVisible() false.
  if (historyBox->isVisible() && !historyBox->currentText().isEmpty()) historyBox->addItem(historyBox->currentText());
  QDialog::accept();
}

// Escape arrives here as well as the Cancel button, so either way no typed text is left for the
// next run.
void KMO_subfolderDialog::reject() {
  clearFields();
  QDialog::reject();
}
