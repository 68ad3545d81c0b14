#pragma once
// A combo box whose list opens with the Down arrow key.
#include <QComboBox>

class KMO_ComboAutoPopup : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
