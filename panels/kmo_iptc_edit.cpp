/*
 * Builds a title and description editor in one of two layouts and keeps each field enabled only
 * while its value is to be set. The constructor fills the fields from the common values of the
 * selection, then styles them and calls activateInputs once; after that the check boxes drive
 * activateInputs through their toggled signal. Keys that the description field ignores go up to
 * the dialog, where Control with Return takes the same accept path as the OK button. The result
 * stays in the widgets, so a caller reads the texts and check boxes directly.
 */
#include "panels/kmo_iptc_edit.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A style template with its placeholders filled; empty when the style has
// no such key.
QString fill(const QHash<QString, QString>& style, const char* key, int first, int second = -1) {
  // QString::arg warns when no placeholder is left to fill, so an empty template returns before
  // any call. Each arg call fills the lowest numbered placeholder, which puts first into %1 and
  // second into %2.
  const QString text = style.value(QLatin1String(key));
  if (text.isEmpty()) return text;
  return second < 0 ? text.arg(first) : text.arg(first).arg(second);
}

}  // namespace

void KMO_IPTCText::keyPressEvent(QKeyEvent* event) {
  // Tab inserts nothing; Control with Return goes on to the dialog, which
  // accepts.
  const bool ctrlReturn = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                          (event->modifiers() & Qt::ControlModifier);
  if (event->key() == Qt::Key_Tab || ctrlReturn) {
    // An ignored key event passes to the parent widget, here the dialog. Return without Control
    // falls through to QTextEdit and starts a new line.
    event->ignore();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

KMO_IPTCEdit::KMO_IPTCEdit(int count, unsigned setFlags, const selectionStatsSame& same,
                           const QHash<QString, QString>& style, int fontSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setModal(true);
  grid = new QGridLayout(this);
  // Below two files the heading and both check box pointers stay null, and the later code tests
  // the check boxes for that.
  const bool batch = count >= 2;
  if (batch) {
    heading = new QLabel(QStringLiteral("Set Title/Description for %1 files").arg(count), this);
    grid->addWidget(heading, 0, 0, 1, 4, Qt::AlignCenter);
    setTitle = new QCheckBox(QStringLiteral("Set Title:"), this);
    setTitle->setChecked(setFlags & 1);
    grid->addWidget(setTitle, 1, 0, 1, 4);
  } else {
    grid->addWidget(new QLabel(QStringLiteral("IPTC/XMP Title:"), this), 1, 0, 1, 4);
  }
  // The fields hold the texts as they stand, so that accepting without a
  // change writes back exactly what was shown.
  titleEdit = new QLineEdit(this);
  // With count 0 the text is shown whatever the flags say; otherwise the flag must confirm a
  // common value. Differing values leave the field empty with only a placeholder, so text() then
  // returns an empty string.
  if (count < 1 || (same.flags & SSS_TITLE))
    titleEdit->setText(same.title);
  else
    titleEdit->setPlaceholderText(QStringLiteral("multiple values, change to set for all files"));
  grid->addWidget(titleEdit, 2, 0, 1, 4);
  if (batch) {
    setDescription = new QCheckBox(QStringLiteral("Set Description:"), this);
    setDescription->setChecked(setFlags & 2);
    grid->addWidget(setDescription, 3, 0, 1, 4);
  } else {
    grid->addWidget(new QLabel(QStringLiteral("IPTC/XMP Description:"), this), 3, 0, 1, 4);
  }
  // The boxes got their starting state before this connection, so no toggled signal has reached
  // activateInputs yet; the call at the end of the constructor brings the fields in line.
  for (QCheckBox* box : {setTitle, setDescription})
    if (box) connect(box, &QCheckBox::toggled, this, &KMO_IPTCEdit::activateInputs);
  descriptionEdit = new KMO_IPTCText(this);
  if (count < 1 || (same.flags & SSS_DESCRIPTION))
    descriptionEdit->setPlainText(same.description);
  else
    descriptionEdit->setPlaceholderText(
        QStringLiteral("Multiple files selected with different XMP description.\nEnter new text to set common "
                       "description for all selected files."));
  grid->addWidget(descriptionEdit, 4, 0, 1, 4);
  okButton = new QPushButton(QStringLiteral("&OK"), this);
  cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  grid->addWidget(okButton, 5, 1);
  grid->addWidget(cancelButton, 5, 2);
  connect(okButton, &QPushButton::clicked, this, &KMO_IPTCEdit::accept);
  connect(cancelButton, &QPushButton::clicked, this, &KMO_IPTCEdit::reject);
  okButton->setDefault(true);
  // Styling dereferences the grid, both fields and both buttons, so all of them must exist by now.
  applyStyles(style, fontSize);
  setMinimumWidth(fontSize * 40);
  activateInputs();
}

void KMO_IPTCEdit::applyStyles(const QHash<QString, QString>& style, int fontSize) {
  setStyleSheet(fill(style, "IPTCDialogdialogStyle", fontSize, 6));
  grid->setSpacing(fontSize / 2);
  titleEdit->setStyleSheet(fill(style, "IPTCDialogLineEditStyle", fontSize));
  descriptionEdit->setStyleSheet(fill(style, "DialogTextEditStyle", fontSize));
  const QString button = fill(style, "DialogbuttonStyle", fontSize);
  okButton->setStyleSheet(button);
  cancelButton->setStyleSheet(button);
}

// Values other than 1 and 2 do nothing. A field disabled by its unchecked box does not take the
// focus.
void KMO_IPTCEdit::setFocusTo(int which) {
  if (which == 1) {
    titleEdit->setFocus();
    if (!titleEdit->text().isEmpty()) titleEdit->selectAll();
  } else if (which == 2) {
    descriptionEdit->setFocus();
    descriptionEdit->selectAll();
  }
}

void KMO_IPTCEdit::activateInputs() {
  // A missing check box means the single layout, where the field is always editable.
  titleEdit->setEnabled(!setTitle || setTitle->isChecked());
  descriptionEdit->setEnabled(!setDescription || setDescription->isChecked());
}

void KMO_IPTCEdit::accept() {
  qDebug() << "IPTC EDitor: accepted edits";
  QDialog::accept();
}

void KMO_IPTCEdit::reject() {
  qDebug() << "IPTC EDitor: rejected edits";
  QDialog::reject();
}

// Gets the keys the focused child did not use. QDialog presses the default button for a plain
// Return, but the Control combination has to be recognised here.
void KMO_IPTCEdit::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & Qt::ControlModifier)) {
    qDebug() << "CtrlEnter keyPressed:" << event->key() << event->modifiers();
    event->accept();
    accept();
  }
  QDialog::keyPressEvent(event);
}
