#pragma once
// Asks for the name of a subfolder of the current folder, typed into a plain
// field that refuses "/" or, with history enabled, into an editable list of
// the names entered earlier in this run.
#include <QDialog>
#include <QHash>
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

  // The question: "<verb> <name> to subfolder in current folder", or
  // "<verb> <count> files ..." when no name is given.
  void setParams(const QString& verb, int count, const QString& name);
  // Styles the dialog from the main window's style sheets for a dialog font
  // size in points.
  void applyStyles(const QHash<QString, QString>& styles, int fontSize);
  // Shows the dialog modally, centred on `parent`, and answers the entered
  // name, or an empty string when the user cancelled. A name that would not
  // name a direct subfolder ("..", "a/b", ...) is never answered.
  QString runme(QWidget* parent);
  // Empties the name field and the history box's editor.
  void clearFields();
  // The name in the editor shown now.
  QString enteredName() const;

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

 protected:
  void resizeEvent(QResizeEvent* event) override;

 public slots:
  void reject() override;
  void accept() override;
  // Shows the history box (true) or the name field (false), moving the typed
  // text between them while the dialog is on screen.
  void setCompleterEnabled(bool enabled);
};
