#pragma once
// The warning box of the XMP commands: a critical message with one OK
// button and a "Do not warn again" check box whose state the caller reads
// after exec, so that one run can silence its further warnings.
#include <QMessageBox>

class QCheckBox;

class XMPWarning : public QMessageBox {
  Q_OBJECT

 public:
  XMPWarning(const QString& title, const QString& text, QWidget* parent);

  QCheckBox* doNotWarn = nullptr;
};
