/*
 * Collects a subfolder name through one of two editors that share a grid cell: a validated line
 * edit or an editable history list. The check box drives setCompleterEnabled, which shows one and
 * hides the other. Accepting adds the typed name to the history and leaves the text for the caller
 * to read, while rejecting empties both editors.
 */
#include "mainwindow/kmo_subfolder_dialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "mainwindow/kmo_combo_auto_popup.h"
#include "mainwindow/kmo_folder_validator.h"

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
  // Room for about 30 wide letters in the field's own font; both editors get it so that switching
  // does not change the minimum width.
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
  nameField->setValidator(validator);
  // Must come before the first setEditText, which has no effect on a combo box without an editor.
  historyBox->setEditable(true);
  historyBox->setInsertPolicy(QComboBox::InsertAlphabetically);
  historyBox->setDuplicatesEnabled(false);
  connect(historyCheckBox, &QCheckBox::toggled, this, &KMO_subfolderDialog::setCompleterEnabled);
  setCompleterEnabled(false);
}

void KMO_subfolderDialog::clearFields() {
  nameField->clear();
  // Clears only the editor; the names in the list stay.
  historyBox->setEditText(QString());
}

void KMO_subfolderDialog::setCompleterEnabled(bool enabled) {
  // Read before the visibility changes below, as it decides whether text has to move. It is false
  // while the dialog is hidden, so the constructor's call with false just hides the history box
  // and returns.
  const bool historyWasShown = historyBox->isVisible();
  historyCheckBox->setChecked(enabled);
  nameField->setVisible(!enabled);
  historyBox->setVisible(enabled);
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

void KMO_subfolderDialog::accept() {
  // Has to run before QDialog::accept(), which hides the dialog and would make isVisible() false.
  if (historyBox->isVisible() && !historyBox->currentText().isEmpty()) historyBox->addItem(historyBox->currentText());
  QDialog::accept();
}

void KMO_subfolderDialog::reject() {
  clearFields();
  QDialog::reject();
}
