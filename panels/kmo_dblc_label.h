#pragma once
// A text label that reports a double-click while it is enabled.
#include <QLabel>

class KMO_DBLC_Label : public QLabel {
  Q_OBJECT

 public:
  explicit KMO_DBLC_Label(QWidget* parent = nullptr);

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};
