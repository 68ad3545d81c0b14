#pragma once
// Asks for the name of a subfolder of the current folder, typed into a plain
// field that refuses "/" or, with history enabled, into an editable list of
// the names entered earlier in this run.
#include <QDialog>
#include <QString>

class KMO_ComboAutoPopup;
class KMO_FolderValidator;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class KMO_subfolderDialog : public QDialog {
  Q_OBJECT
 public:
  explicit KMO_subfolderDialog(QWidget* parent);

  // Empties the name field and the history box's editor.
  void clearFields();

  QGridLayout* layout = nullptr;
  QLabel* questionLabel = nullptr;
  QLabel* nameLabel = nullptr;
  QLineEdit* nameField = nullptr;
  KMO_ComboAutoPopup* historyBox = nullptr;
  QCheckBox* historyCheckBox = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  KMO_FolderValidator* validator = nullptr;
  int cornerRadius = 5;

 public slots:
  void reject() override;
  void accept() override;
  // Shows the history box (true) or the name field (false), moving the typed
  // text between them while the dialog is on screen.
  void setCompleterEnabled(bool enabled);
};
