#pragma once
// The dialog in which the user gives a new name or a token pattern for the
// files about to be renamed. Made once by the main window, which restores
// its options from the last run and saves them at exit.
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;

class KMO_RenameDialog : public QDialog {
  Q_OBJECT

 public:
  explicit KMO_RenameDialog(QWidget* parent);

  // The stored options: the pattern history, whether the history is on,
  // the extended parameters, whether the last used pattern is applied, also
  // for a single file, and that pattern.
  void setupParams(const QStringList& history, bool completer, bool extended, bool useLastUsed,
                   bool useLastUsedSingle, const QString& pattern);
  // The patterns of the history box, in order.
  QStringList history() const;

  QGridLayout* layout;
  QLabel* patternLabel;
  QLineEdit* patternEdit;  // the pattern while the history is off
  QComboBox* historyBox;   // the editable pattern with its history
  QCheckBox* historyCheck;   // "Enable history"
  QCheckBox* extendedCheck;  // "Extended parameters"
  QCheckBox* useLastCheck;   // "Use last used pattern"
  QCheckBox* useLastSingleCheck;  // "Also for single file"
  QDialogButtonBox* buttonBox;
  QString lastUsedPattern;

 public slots:
  // The history box takes the place of the plain pattern field.
  void setCompleterEnabled(bool on);
};
