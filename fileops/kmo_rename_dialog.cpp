#include "fileops/kmo_rename_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

KMO_RenameDialog::KMO_RenameDialog(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
  setModal(true);
  layout = new QGridLayout(this);
  patternLabel = new QLabel(tr("Rename pattern"), this);
  patternEdit = new QLineEdit(this);
  historyBox = new QComboBox(this);
  historyBox->setEditable(true);
  historyBox->setVisible(false);
  historyCheck = new QCheckBox(tr("Enable history"), this);
  useLastCheck = new QCheckBox(tr("Use last used pattern"), this);
  useLastSingleCheck = new QCheckBox(tr("Also for single file"), this);
  extendedCheck = new QCheckBox(tr("Extended parameters"), this);
  buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttonBox->button(QDialogButtonBox::Ok)->setText(tr("GO"));
  layout->addWidget(patternLabel, 2, 0);
  layout->addWidget(patternEdit, 2, 1, 1, 7);
  layout->addWidget(historyBox, 2, 1, 1, 7);
  layout->addWidget(historyCheck, 3, 1);
  layout->addWidget(useLastCheck, 3, 2);
  layout->addWidget(useLastSingleCheck, 3, 3);
  layout->addWidget(extendedCheck, 5, 1);
  layout->addWidget(buttonBox, 9, 0, 1, 8);
  connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(historyCheck, &QCheckBox::toggled, this, &KMO_RenameDialog::setCompleterEnabled);
}

void KMO_RenameDialog::setupParams(const QStringList& history, bool completer, bool extended, bool useLastUsed,
                                   bool useLastUsedSingle, const QString& pattern) {
  historyBox->clear();
  historyBox->addItems(history);
  lastUsedPattern = pattern;
  historyCheck->setChecked(completer);
  setCompleterEnabled(completer);
  extendedCheck->setChecked(extended);
  useLastCheck->setChecked(useLastUsed);
  useLastSingleCheck->setChecked(useLastUsedSingle);
}

QStringList KMO_RenameDialog::history() const {
  QStringList items;
  for (int i = 0; i < historyBox->count(); ++i) items << historyBox->itemText(i);
  return items;
}

void KMO_RenameDialog::setCompleterEnabled(bool on) {
  historyBox->setVisible(on);
  patternEdit->setVisible(!on);
}
