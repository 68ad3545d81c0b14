#pragma once
// Asks for the root folder and the depth of subfolder browsing, and shows
// the folder and file limits the preferences impose on the collection.
#include <QDialog>
#include <QFileDialog>
#include <QString>

#include <functional>

class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

class KMO_SubfolderSelectionDialog : public QDialog {
  Q_OBJECT
 public:
  // `depth` 0 or less proposes "Unlimited"; limits of 0 or less read
  // "unlimited".
  KMO_SubfolderSelectionDialog(const QString& folder, int depth, int folderLimit, int fileLimit, QWidget* parent);

  // The answer after Accepted: the folder field with "/" separators, and
  // the chosen depth (-1 for no limit, 1 to 9 otherwise).
  QString chosenFolder() const;
  int chosenDepth() const;

  // The folder chooser behind "[..]": parent, caption, start folder and
  // options; the chosen folder, empty when cancelled. Unset: "[..]" does
  // nothing.
  std::function<QString(QWidget*, const QString&, const QString&, QFileDialog::Options)> askFolder;

  QGridLayout* layout = nullptr;
  QLineEdit* folderField = nullptr;
  QPushButton* upButton = nullptr;
  QPushButton* chooseButton = nullptr;
  QDialogButtonBox* buttonBox = nullptr;
  QComboBox* depthBox = nullptr;

 public slots:
  void folderUp();
  void folderSelect();
};
