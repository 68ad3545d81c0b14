#pragma once
// The benchmark run's dialog: how many files of the current folder to open
// one after the other and what to do at the end ("Do nothing", "Display
// summary" or "Exit Kelmora"), filled from the benchmark settings word.
#include <QDialog>

class QButtonGroup;
class QDialogButtonBox;
class QGridLayout;
class QRadioButton;
class QSpinBox;

class KMO_RunBenchmarkDialog : public QDialog {
  Q_OBJECT

 public:
  // Bits 0 to 15 the file count, bit 16 "Do nothing", 17 "Display
  // summary", 18 "Exit Kelmora".
  KMO_RunBenchmarkDialog(unsigned int settings, QWidget* parent);

  // After acceptance: the file count (1..65535) and the end choice (0 do
  // nothing, 1 display the summary, 2 exit, -1 none chosen).
  int fileCount() const;
  int endChoice() const;

  QDialogButtonBox* buttonBox = nullptr;
  QGridLayout* layout = nullptr;
  QButtonGroup* buttonGroup = nullptr;
  QSpinBox* countBox = nullptr;
  QRadioButton* nothingButton = nullptr;
  QRadioButton* summaryButton = nullptr;
  QRadioButton* exitButton = nullptr;
};
