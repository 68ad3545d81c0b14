#pragma once
// The modal editor of the IPTC/XMP title and description: of one image, or
// a common title and description for a batch of images, where check boxes
// choose which of the two are set. The editor stores nothing; the main
// window reads the fields after an accepted run.
#include <QDialog>
#include <QHash>
#include <QString>
#include <QTextEdit>

#include "thumbnails/base/selection_stats_same.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The description field: a text edit that never takes a tab character.
class KMO_IPTCText : public QTextEdit {
  Q_OBJECT

 public:
  using QTextEdit::QTextEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class KMO_IPTCEdit : public QDialog {
  Q_OBJECT

 public:
  // count 0 edits the current image; 2 or more gives the batch layout,
  // whose check boxes start from setFlags (1 title, 2 description).
  KMO_IPTCEdit(int count, unsigned setFlags, const selectionStatsSame& same, const QHash<QString, QString>& style,
               int fontSize, QWidget* parent);

  void applyStyles(const QHash<QString, QString>& style, int fontSize);
  // 1 focuses the title field, 2 the description field, each with its text
  // selected.
  void setFocusTo(int which);

  QGridLayout* grid = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QLineEdit* titleEdit = nullptr;
  KMO_IPTCText* descriptionEdit = nullptr;
  QLabel* heading = nullptr;          // batch layout only
  QCheckBox* setTitle = nullptr;      // batch layout only
  QCheckBox* setDescription = nullptr;

 public slots:
  void activateInputs();
  void accept() override;
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
