#pragma once
// The warning box of a move: the warning icon, a wide text label.
#include <QMessageBox>

class KMO_MoveWarning : public QMessageBox {
 public:
  KMO_MoveWarning(const QString& title, const QString& text, QMessageBox::StandardButtons buttons, QWidget* parent);
  ~KMO_MoveWarning() override;
};
