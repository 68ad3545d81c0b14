/*
 * Collects the slideshow settings in a frameless dialog and converts them between the caller's
 * numbers and the widgets. The expected path is setParams() to fill the form, runme() to show it,
 * and getParams() to read it after acceptance. The widgets hold the values between calls, and the
 * limit box is enabled only while its check box is checked. applyStyles() also sets the corner
 * radius that each resize uses for the window mask.
 */
#include "widgets/kmo_slideshow_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "panels/rounded_window_mask.h"

KMO_Slideshow_dialog::KMO_Slideshow_dialog(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
  layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("<h3>Slideshow parameters</h3"), this), 0, 0, 1, 2, Qt::AlignCenter);
  layout->addWidget(new QLabel(QStringLiteral("Direction:"), this), 1, 0);
  directionBox = new QComboBox(this);
  directionBox->addItems({QStringLiteral("Forward"), QStringLiteral("Backward")});
  layout->addWidget(directionBox, 1, 1);
  layout->addWidget(new QLabel(QStringLiteral("Delay:"), this), 2, 0);
  delayBox = new QDoubleSpinBox(this);
  delayBox->setRange(0.5, 15.0);
  delayBox->setSingleStep(0.5);
  delayBox->setDecimals(1);
  delayBox->setSuffix(QStringLiteral(" s"));
  layout->addWidget(delayBox, 2, 1);
  limitCheckBox = new QCheckBox(QStringLiteral("Displayed files limit"), this);
  limitBox = new QSpinBox(this);
  limitBox->setRange(1, 1000);
  limitBox->setSingleStep(10);
  layout->addWidget(limitCheckBox, 3, 0);
  layout->addWidget(limitBox, 3, 1);
  connect(limitCheckBox, &QCheckBox::toggled, this, &KMO_Slideshow_dialog::fileLimitEnabler);
  buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
  layout->addWidget(buttonBox, 4, 0, 1, 2, Qt::AlignCenter);
  QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok);
  connect(ok, &QPushButton::pressed, this, &QDialog::accept);
  connect(buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::pressed, this, &QDialog::reject);
  ok->setDefault(true);
  // The toggled signal has not been sent for the initial unchecked state, so the limit box is
  // disabled by a direct call.
  fileLimitEnabler();
}

void KMO_Slideshow_dialog::setParams(int direction, int fileLimit, int delayMs) {
  directionBox->setCurrentIndex(direction > 0 ? 0 : 1);
  limitCheckBox->setChecked(fileLimit > 0);
  // Without a limit the disabled box still holds 20, ready as a starting value if the user turns
  // the limit on. A limit above 1000 is cut to 1000 by the box's range.
  limitBox->setValue(fileLimit > 0 ? fileLimit : 20);
  // The box narrows the value further, to at least 0.5 s and one decimal: 200 ms shows as 0.5 s
  // and 2500 ms as 2.5 s.
  delayBox->setValue(double(float(std::clamp(delayMs, 100, 15000)) / 1000.0f));
  // setChecked() sends toggled only when the state changes, so the limit box is brought into line
  // here in either case.
  fileLimitEnabler();
}

void KMO_Slideshow_dialog::getParams(int& direction, int& fileLimit, int& delayMs) const {
  direction = directionBox->currentIndex() == 0 ? 1 : -1;
  fileLimit = limitCheckBox->isChecked() ? limitBox->value() : -1;
  delayMs = int(delayBox->value() * 1000.0);
}

void KMO_Slideshow_dialog::applyStyles(const QHash<QString, QString>& styles, int fontSize) {
  // The two arg() calls fill the sheet's lowest-numbered placeholder with the font size and the
  // next one with 6.
  const QString dialogStyle = styles.value(QStringLiteral("IPTCDialogdialogStyle")).arg(fontSize).arg(6);
  setStyleSheet(dialogStyle);
  limitCheckBox->setStyleSheet(dialogStyle);
  layout->setSpacing(fontSize / 2);
  const QString buttonStyle = styles.value(QStringLiteral("DialogbuttonStyle")).arg(fontSize);
  for (QAbstractButton* button : buttonBox->buttons()) button->setStyleSheet(buttonStyle);
  // Set before adjustSize(), so that a resize caused by it already masks the window with the new
  // radius.
  cornerRadius = fontSize;
  adjustSize();
}

int KMO_Slideshow_dialog::runme(QWidget* parent) {
  // A command can still come in while the dialog's own run has not returned
  // yet: a key queued behind the one that closed it is handled before that
  // run's loop ends. The dialog is not shown again then: no run would take
  // its answer, and it would stay over the window.
  if (running_) return QDialog::Rejected;
  running_ = true;
  // Modality has to be set before the window is shown; show() below comes ahead of exec().
  setModal(true);
  if (parent) {
    // Shown first so that the layout has given the dialog its real size before it is centred. With
    // a parent spanning x 100 to 1099 and a dialog 300 wide, the left edge lands at 599 - 150 =
    // 449.
    show();
    const QRect p = parent->geometry();
    move((p.left() + p.right()) / 2 - width() / 2, (p.top() + p.bottom()) / 2 - height() / 2);
  }
  const int result = exec();
  running_ = false;
  return result;
}

void KMO_Slideshow_dialog::fileLimitEnabler() { limitBox->setEnabled(limitCheckBox->isChecked()); }

void KMO_Slideshow_dialog::resizeEvent(QResizeEvent* event) {
  // The mask is applied again on each resize because a window mask does not grow or shrink with
  // its window.
  QDialog::resizeEvent(event);
  apply_rounded_window_mask(this, cornerRadius);
}
