/*
 * Sets up the message box and attaches the check box, which the box owns as its Qt parent.
 */
#include "panels/xmp_warning.h"

#include <QCheckBox>

XMPWarning::XMPWarning(const QString& title, const QString& text, QWidget* parent)
    : QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, parent,
                  Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  doNotWarn = new QCheckBox(QStringLiteral("Do not warn again"), this);
  setCheckBox(doNotWarn);
}
