/*
 * Builds a warning box whose OK button and two delete options follow one confirming tick. The
 * constructor fills in the texts, starts with OK disabled and works the options into the message
 * box's own grid. From then on checkboxChecked keeps the three controls in step with the tick.
 */
#include "fileops/clear_rejected_warn.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "fileops/base/rejected_census.h"
#include "fileops/kmo_launcher.h"

ClearRejectedWarn::ClearRejectedWarn(const QString& folder, const QString& title,
                                     const QMap<QString, int>& census, int total, QWidget* parent)
    : QMessageBox(QMessageBox::Warning, title, QString(),
                  QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Help, parent),
      folder(folder) {
  const kmo_clear_confirm_texts_t texts = clearRejectedConfirmTexts(census, total, folder);
  setText(texts.text);
  setInformativeText(texts.informative);
  sureBox = new QCheckBox(QStringLiteral("Yes, I'm sure"), this);
  setCheckBox(sureBox);
  setDefaultButton(QMessageBox::Cancel);
  setEscapeButton(QMessageBox::Cancel);
  // Cancel is both the default and the escape button, so neither Enter nor Escape confirms the
  // deletion by accident.
  button(QMessageBox::Ok)->setEnabled(false);
  connect(sureBox, &QCheckBox::toggled, this, &ClearRejectedWarn::checkboxChecked);
  QAbstractButton* reveal = button(QMessageBox::Help);
  reveal->setText(QStringLiteral("Reveal in file manager"));
  connect(reveal, &QAbstractButton::pressed, this, &ClearRejectedWarn::showInFileManager);

  // The two options go below "Yes, I'm sure", in the column of the texts,
  // with the buttons after them.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    auto* buttons = findChild<QDialogButtonBox*>();
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    int row = 0, column = 1, rowSpan = 1, columnSpan = 1;
    // The options line up with the message label; column 1 is the fallback when no label is found.
    if (label) grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
    if (buttons) grid->removeWidget(buttons);
    readOnlyBox = new QCheckBox(QStringLiteral("Delete read-only files too"), this);
    removeFolderBox = new QCheckBox(QStringLiteral("Remove _Rejected subfolder too"), this);
    readOnlyBox->setEnabled(false);
    removeFolderBox->setEnabled(false);
    grid->addWidget(readOnlyBox, 3, column, 1, 1, Qt::AlignLeft);
    grid->addWidget(removeFolderBox, 4, column, 1, 1, Qt::AlignLeft);
    if (buttons) grid->addWidget(buttons, 5, 0, 1, grid->columnCount());
  }
  // With no files counted the box starts ticked, so OK and the options are usable at once.
  if (total < 1) {
    sureBox->setChecked(true);
    checkboxChecked();
  }
}

void ClearRejectedWarn::checkboxChecked() {
  const bool sure = sureBox->isChecked();
  button(QMessageBox::Ok)->setEnabled(sure);
  for (QCheckBox* option : {readOnlyBox, removeFolderBox}) {
    // The options stay null when the box's layout is not a grid.
    if (!option) continue;
    option->setEnabled(sure);
    // Withdrawing the confirmation also clears the options, so ticking it again starts from both
    // unticked.
    if (!sure) option->setChecked(false);
  }
  setDefaultButton(QMessageBox::Cancel);
}

void ClearRejectedWarn::showInFileManager() {
  if (!folder.isEmpty()) KMO_Launcher::instance().reveal(folder);
}
