#pragma once
// The question of the global folders check: a modal warning box over the
// main window with "Edit", "Ignore" and "Disable".
#include <QString>

class QMessageBox;
class QWidget;

struct KMO_GlobalFoldersBox {
  QString title;
  QString text;
  int labelWidthW = 30;  // minimum width of the text label, in letters "W"
  QString styleSheet;    // the dialog style sheet, or empty
};

class KMO_GlobalFoldersQuestion {
 public:
  enum Answer { Edit, Ignore, Disable };
  virtual ~KMO_GlobalFoldersQuestion() = default;
  virtual Answer ask(const KMO_GlobalFoldersBox& box) = 0;
};

// The box on the screen.
class KMO_GlobalFoldersMessageBox : public KMO_GlobalFoldersQuestion {
 public:
  explicit KMO_GlobalFoldersMessageBox(QWidget* parent) : parent_(parent) {}
  Answer ask(const KMO_GlobalFoldersBox& box) override;

  // The box as it is shown, not yet run; the caller owns it.
  static QMessageBox* build(const KMO_GlobalFoldersBox& box, QWidget* parent);
  static Answer answerOf(const QMessageBox& box);

 private:
  QWidget* parent_;
};
