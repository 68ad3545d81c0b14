#pragma once
// The base of the frameless dialogs of the panels: a dialog whose window is
// a rounded rectangle (corner radius 7 pixels), its mask renewed on every
// resize.
#include <QDialog>

class KMO_HDialog : public QDialog {
  Q_OBJECT

 public:
  using QDialog::QDialog;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
