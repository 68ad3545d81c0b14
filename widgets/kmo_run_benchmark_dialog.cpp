/*
 * Unpacks a settings word into a small form and lets the user's choices be read back from its
 * widgets. The constructor reads the word once; from then on the widgets hold the state, and
 * fileCount() and endChoice() look at them on each call. The answers come back as two plain
 * numbers, not as a settings word.
 */
#include "widgets/kmo_run_benchmark_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

constexpr unsigned kCountMask = 0xFFFF;
constexpr unsigned kNothingBit = 0x10000;
constexpr unsigned kSummaryBit = 0x20000;
constexpr unsigned kExitBit = 0x40000;

}  // namespace

KMO_RunBenchmarkDialog::KMO_RunBenchmarkDialog(unsigned int settings, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("KMO benchmarking"));
  layout = new QGridLayout(this);
  layout->addWidget(
      new QLabel(QStringLiteral("Run KMO in benchmark mode:<br>open files from current folder one-by-one"), this), 0,
      0, 1, 5, Qt::AlignCenter);
  layout->addWidget(new QLabel(QStringLiteral("Maximum file count:"), this), 1, 1, 1, 2, Qt::AlignRight);
  countBox = new QSpinBox(this);
  countBox->setRange(1, 65535);
  countBox->setSingleStep(10);
  layout->addWidget(countBox, 1, 3, Qt::AlignLeft);
  layout->addWidget(new QLabel(QStringLiteral("After benchmark ends:"), this), 2, 1, 1, 3, Qt::AlignLeft);
  nothingButton = new QRadioButton(QStringLiteral("Do nothing"), this);
  summaryButton = new QRadioButton(QStringLiteral("Display summary"), this);
  exitButton = new QRadioButton(QStringLiteral("Exit Kelmora"), this);
  buttonGroup = new QButtonGroup(this);
  int row = 3;
  for (QRadioButton* button : {nothingButton, summaryButton, exitButton}) {
    layout->addWidget(button, row++, 1, 1, 3);
    buttonGroup->addButton(button);
  }
  buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttonBox, 6, 1, 1, 3);

  // The low 16 bits can reach 65535, the top of the box's range, and a count of 0 is raised to the
  // minimum of 1. For example, 0x2000A gives 10 files and, through bit 17, "Display summary".
  countBox->setValue(int(settings & kCountMask));
  // With several end bits set the last of them wins; with none, no button
  // is chosen (which an exclusive group allows only before its first check).
  QRadioButton* chosen = nullptr;
  if (settings & kNothingBit) chosen = nothingButton;
  if (settings & kSummaryBit) chosen = summaryButton;
  if (settings & kExitBit) chosen = exitButton;
  if (chosen) chosen->setChecked(true);

  QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok);
  ok->setDefault(true);
  // Wired to pressed, so the dialog closes as the button goes down, not when it is released.
  connect(ok, &QPushButton::pressed, this, &QDialog::accept);
  connect(buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::pressed, this, &QDialog::reject);
}

int KMO_RunBenchmarkDialog::fileCount() const { return countBox->value(); }

// The answer is -1 only when the settings word had no end bit and the user picked nothing: a click
// cannot uncheck the chosen button of the group.
int KMO_RunBenchmarkDialog::endChoice() const {
  if (nothingButton->isChecked()) return 0;
  if (summaryButton->isChecked()) return 1;
  if (exitButton->isChecked()) return 2;
  return -1;
}
