#pragma once
// A bottom-bar push button coloured from a style-sheet template: the rating
// and label buttons and the label indicator.
#include <QPushButton>
#include <QString>

class KMO_BB_Button : public QPushButton {
  Q_OBJECT

 public:
  explicit KMO_BB_Button(QWidget* parent = nullptr);

  // The style sheet is styleTemplate with %1 background, %2 text,
  // %3 fontSize and %4 third, filled in that order.
  void applyColors(const QString& background, const QString& text, const QString& third);

  QString styleTemplate;
  int fontSize = 9;
};
