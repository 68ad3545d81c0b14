#pragma once
// The benchmark run's dialog: how many files to page through and what to
// do at the end ("Do nothing", "Display summary" or "Exit Kelmora"),
// initialised from the benchmark settings word.
#include <QDialog>

class QRadioButton;
class QSpinBox;

class KMO_RunBenchmarkDialog : public QDialog {
  Q_OBJECT

 public:
  KMO_RunBenchmarkDialog(unsigned settings, QWidget* parent);

  // After acceptance: the file count (1..65535) and the end choice (0 do
  // nothing, 1 display the summary, 2 exit).
  int fileCount() const;
  int endChoice() const;

 private:
  QSpinBox* count_ = nullptr;
  QRadioButton* choices_[3] = {nullptr, nullptr, nullptr};
};
