#pragma once
// The dialog in which the user gives a new name or a token pattern for the
// files about to be renamed: a live sample of the first file's new name, a
// token picker, the sequence start, the conflict policy, a pattern history
// and a last used pattern applied on request. Made once by the main window,
// which restores its options from the last run and saves them at exit.
#include <QDialog>
#include <QHash>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QValidator>

#include <functional>

#include "vocab/rename_records.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct MetadataCacheItem;

// Keeps ":" out of a pattern.
class KMO_RenameValidator : public QValidator {
  Q_OBJECT

 public:
  using QValidator::QValidator;
  State validate(QString& text, int& position) const override;
  void fixup(QString& text) const override;
};

class KMO_RenameDialog : public QDialog {
  Q_OBJECT

 public:
  explicit KMO_RenameDialog(QWidget* parent);
  ~KMO_RenameDialog() override;

  // The stored options: the pattern history, whether the history is on,
  // the extended parameters, whether the last used pattern is applied, also
  // for a single file, and that pattern.
  void setupParams(const QStringList& history, bool completer, bool extended, bool useLastUsed,
                   bool useLastUsedSingle, const QString& pattern);
  // Before every run: the first file, its metadata (may be empty), the
  // number of files and of associated files, the stored sequence start (-1
  // for none).
  void setupData(const rename_source_t& source, const QSharedPointer<MetadataCacheItem>& metadata, int count,
                 int associated, int sequenceStart);
  void applyStyles(const QHash<QString, QString>& styles, int size);
  // Runs the dialog centred on the window; the dialog's result (1 accepted).
  int execCentered(QWidget* window);
  // The ruleset of the current input.
  rename_ruleset_t renameRules() const;
  void tryStoreLastUsedPattern();
  // The patterns of the history box, in order.
  QStringList history() const;
  void enableExtended(bool on);
  // The pattern input in use: the history box's line edit or patternEdit.
  QLineEdit* activeInput() const;

  QGridLayout* layout;
  QLabel* titleLabel;
  QLabel* associatedLabel;
  QLabel* patternLabel;
  QLabel* tokenLabel;
  QLabel* sampleLabel;
  QLabel* errorLabel;
  QLineEdit* patternEdit;  // the pattern while the history is off
  QComboBox* historyBox;   // the editable pattern with its history
  QComboBox* tokenBox;
  QPushButton* addTokenButton;
  QPushButton* replaceTokenButton;
  QPushButton* resetSequenceButton;
  QCheckBox* historyCheck;  // "Enable history"
  QDialogButtonBox* buttonBox;
  QLabel* sequenceLabel;
  QSpinBox* sequenceSpin;
  QLabel* conflictLabel;
  QComboBox* conflictBox;
  KMO_RenameValidator* validator;
  QCheckBox* extendedCheck;       // "Extended parameters"
  QCheckBox* useLastCheck;        // "Use last used pattern"
  QCheckBox* useLastSingleCheck;  // "Also for single file"
  int fontSize = 0;
  QString baseName;
  QString suffix;
  QString lastUsedPattern;
  int shotTime = 0;
  int shotMilliseconds = -1;
  int fileCount = 0;
  // Shows why a pattern gives no name: a warning box over the dialog
  // unless a test puts another in place.
  std::function<void(const QString& title, const QString& text)> showPatternProblem;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 public slots:
  void accept() override;
  void addToken(bool replace);
  // The live sample, the sequence controls and the OK button follow the pattern.
  void tokensChanged();
  // The history box takes the place of the plain pattern field.
  void setCompleterEnabled(bool on);
  void useLastUsedChanged(bool on);
  void useLastUsedSingleChanged(bool on);
  void extendedParamsChanged();
  // Return in the pattern: a pattern that does not parse, which GO does not
  // take, is answered with the box that says why.
  void patternReturned();

 private:
  void buildTokenPicker();
  void connectControls();
  void setActiveText(const QString& text);
  QPushButton* okButton() const;
};
