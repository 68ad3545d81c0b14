#pragma once
// The dialog that chooses which "recently used" lists to empty.
#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QVBoxLayout;

class KMO_CleanRecentListDialog : public QDialog {
  Q_OBJECT

 public:
  explicit KMO_CleanRecentListDialog(QWidget* parent);
  ~KMO_CleanRecentListDialog() override;

  // The lists in display order; entry k's box carries "cbid" 2^k.
  static const QStringList listNames;
  enum ListBit { RecentFiles = 1, RecentFolders = 2, CopyDestinations = 4, MoveDestinations = 8, RenameHistory = 16 };

  // The OR of the "cbid" values of the checked boxes.
  int status() const;
  const QList<QCheckBox*>& boxes() const { return checkBoxes; }
  QDialogButtonBox* buttons() const { return buttonBox; }

 public slots:
  void buttonClicked(QAbstractButton* button);

 private:
  QVBoxLayout* layout;
  QDialogButtonBox* buttonBox;
  QList<QCheckBox*> checkBoxes;
};

// Empties the chosen lists (an OR of KMO_CleanRecentListDialog::ListBit) at
// the top level of the settings store, list by list in the dialog's order,
// and after each calls clearRunning with its bit so that the running program
// forgets it too. Nothing is opened when nothing is chosen.
void kmo_clean_recent_lists(int chosen, const std::function<void(int bit)>& clearRunning);
