/*
 * Turns a message box described as data into a modal QMessageBox and reduces the answer to a bool,
 * and forwards the file and folder requests to the shared dialog helpers. The dialogs get parent_
 * as their parent.
 */
#include "mainwindow/kmo_prompts.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "folders/file_dialogs.h"

namespace {

// Any icon other than Warning and Critical is shown as Information.
QMessageBox::Icon boxIcon(KMO_MessageBox::Icon icon) {
  switch (icon) {
    case KMO_MessageBox::Warning: return QMessageBox::Warning;
    case KMO_MessageBox::Critical: return QMessageBox::Critical;
    default: return QMessageBox::Information;
  }
}

}  // namespace

bool KMO_Prompts::exec(const KMO_MessageBox& box) {
  QMessageBox message(boxIcon(box.icon), box.title, box.text, QMessageBox::Ok, parent_);
  // Title aside, the text is read as HTML, so a literal < or & in it must arrive escaped.
  message.setTextFormat(Qt::RichText);
  // With Cancel present, both Enter and Escape give false. Without it, Ok is the only button and
  // Escape counts as Ok, so the result is true.
  if (box.withCancel) {
    message.addButton(QMessageBox::Cancel);
    message.setDefaultButton(QMessageBox::Cancel);
    message.setEscapeButton(QMessageBox::Cancel);
  }
  if (!box.okText.isEmpty()) message.button(QMessageBox::Ok)->setText(box.okText);
  return message.exec() == QMessageBox::Ok;
}

QString KMO_Prompts::getOpenFileName(const QString& caption, const QString& dir, const QString& filter) {
  return _getOpenFilename(parent_, caption, dir, filter, QFileDialog::Options());
}

QString KMO_Prompts::getExistingDirectory(const QString& caption, const QString& dir) {
  return _getFolder(parent_, caption, dir, QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
}
