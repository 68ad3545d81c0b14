/*
 * Unpacks a settings word into a spin box and three radio buttons, and reads the user's answers
 * back through two getters. The low 16 bits hold the file count and bits 16 to 18 the end choice.
 * The word itself is not written back here; the caller combines the results.
 */
#include "mainwindow/kmo_run_benchmark_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The order must match kChoiceBits and the numbers endChoice() returns, since one index serves all
// three.
const char* const kChoiceTexts[] = {"Do nothing", "Display summary", "Exit Kelmora"};
// The settings word's bit of each choice.
const unsigned kChoiceBits[] = {0x10000, 0x20000, 0x40000};

}  // namespace

KMO_RunBenchmarkDialog::KMO_RunBenchmarkDialog(unsigned settings, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Run benchmark"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  count_ = new QSpinBox(this);
  count_->setRange(1, 65535);
  count_->setSingleStep(10);
  // For 0x20064 this gives 100 files and the loop below picks choice 1. A count of 0 is raised to
  // 1 by the range.
  count_->setValue(int(settings & 0xFFFF));
  form->addRow(tr("Files to process:"), count_);
  layout->addLayout(form);
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  for (int i = 0; i < 3; ++i) {
    choices_[i] = new QRadioButton(tr(kChoiceTexts[i]), this);
    group->addButton(choices_[i], i);
    layout->addWidget(choices_[i]);
  }
  // Used when none of the three bits is set. If several are, the lowest wins: 0x50000 selects
  // choice 0.
  int checked = 1;
  for (int i = 0; i < 3; ++i)
    if (settings & kChoiceBits[i]) {
      checked = i;
      break;
    }
  choices_[checked]->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

int KMO_RunBenchmarkDialog::fileCount() const { return count_->value(); }

int KMO_RunBenchmarkDialog::endChoice() const {
  for (int i = 0; i < 3; ++i)
    if (choices_[i]->isChecked()) return i;
  return 1;
}
