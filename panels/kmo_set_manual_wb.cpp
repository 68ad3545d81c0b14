/*
 * Edits a white balance on one of two pages: page 0 has temperature and tint, page 1 a correction
 * in EV for up to four channels. Each value has a slider and a spin box; moving one sets the other
 * with all value signals blocked, then changed is emitted once with the complete state. The
 * setters setChannelData and setCCTandTint fill the widgets under the same block, so loading
 * values neither emits changed nor marks an edit by the user. OK and Cancel are passed on as
 * signals.
 */
#include "panels/kmo_set_manual_wb.h"

#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <algorithm>
#include <cmath>

namespace {

// Percentages of the base font size, indexed by the scale step 0 to 4.
constexpr int kScalePercents[] = {100, 130, 160, 200, 250};
// These limits apply to values coming from the slider, whose squares overshoot them at both ends;
// the spin box itself goes down to 1700.
constexpr int kTemperatureMin = 2000;
constexpr int kTemperatureMax = 15000;

QSlider* makeSlider(QWidget* parent, int minimum, int maximum, int single, int page) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(minimum, maximum);
  slider->setSingleStep(single);
  slider->setPageStep(page);
  // With tracking on, valueChanged fires while the handle is dragged, so the partner spin box
  // follows the movement.
  slider->setTracking(true);
  return slider;
}

// The correction in EV of a multiplier, limited to -3..+3; in single
// precision, where a multiplier of 2 gives exactly 1.
float correctionOf(float multiplier) {
  // Zero and negative multipliers end here too, which keeps them away from the logarithm.
  if (multiplier < 0.125f) return -3.0f;
  if (multiplier > 8.0f) return 3.0f;
  return std::log10(multiplier) / 0.30103f;
}

// A style template with its placeholders filled; an absent key stays empty.
QString fillTemplate(QString text, int first, int second = 0) {
  return text.replace(QLatin1String("%1"), QString::number(first)).replace(QLatin1String("%2"), QString::number(second));
}

}  // namespace

KMO_SetManualWB::KMO_SetManualWB(const QHash<QString, QString>& style, QWidget* parent)
    : KMO_HDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), multipliers(4, 0.0f) {
  mainLayout = new QGridLayout(this);
  mainLayout->addWidget(new QLabel(tr("<b>White Balance</b>"), this), 0, 0, 1, 4, Qt::AlignCenter);
  pages = new QStackedWidget(this);
  for (int page = 0; page < 2; ++page) {
    pageWidgets[page] = new QWidget(pages);
    pageLayouts[page] = new QGridLayout(pageWidgets[page]);
    pages->addWidget(pageWidgets[page]);
  }
  mainLayout->addWidget(pages, 1, 0, 3, 4);

  QWidget* cct = pageWidgets[0];
  QGridLayout* cctGrid = pageLayouts[0];
  temperatureLabel = new QLabel(tr("Color Temperature"), cct);
  cctGrid->addWidget(temperatureLabel, 0, 0, 1, 2);
  temperatureSpin = new QDoubleSpinBox(cct);
  temperatureSpin->setRange(1700, 15000);
  temperatureSpin->setDecimals(0);
  temperatureSpin->setSingleStep(50);
  // Without keyboard tracking a typed number is reported when the entry is finished, not after
  // every digit.
  temperatureSpin->setKeyboardTracking(false);
  temperatureSpin->setSuffix(QStringLiteral(" K"));
  cctGrid->addWidget(temperatureSpin, 0, 3);
  // The slider holds the square root of the temperature, which makes its steps finer at the low
  // end: 44 to 45 is 1936 to 2025 K, while 70 to 71 is 4900 to 5041 K.
  temperatureSlider = makeSlider(cct, 42, 123, 1, 2);
  cctGrid->addWidget(temperatureSlider, 1, 0, 1, 4);
  tintLabel = new QLabel(tr("Tint"), cct);
  cctGrid->addWidget(tintLabel, 2, 0);
  tintSpin = new QDoubleSpinBox(cct);
  tintSpin->setRange(-150, 150);
  tintSpin->setSingleStep(3);
  tintSpin->setDecimals(0);
  tintSpin->setKeyboardTracking(false);
  cctGrid->addWidget(tintSpin, 2, 3);
  tintSlider = makeSlider(cct, -150, 150, 3, 10);
  cctGrid->addWidget(tintSlider, 3, 0, 1, 4);

  QWidget* channels = pageWidgets[1];
  QGridLayout* channelGrid = pageLayouts[1];
  const int sliderWidth = 15 * QFontMetrics(font()).horizontalAdvance(QLatin1Char('W'));
  for (int row = 0; row < 4; ++row) {
    channelLabels[row] = new QLabel(QStringLiteral("A"), channels);
    channelGrid->addWidget(channelLabels[row], row, 0);
    // Channel sliders count hundredths of an EV, so -300 to 300 matches the -3 to 3 of the spin
    // box.
    channelSliders[row] = makeSlider(channels, -300, 300, 2, 50);
    channelSliders[row]->setMinimumWidth(sliderWidth);
    channelGrid->addWidget(channelSliders[row], row, 1, 1, 3);
    channelSpins[row] = new QDoubleSpinBox(channels);
    channelSpins[row]->setRange(-3, 3);
    channelSpins[row]->setDecimals(2);
    channelSpins[row]->setSingleStep(0.01);
    channelSpins[row]->setSuffix(QStringLiteral(" EV"));
    channelGrid->addWidget(channelSpins[row], row, 4);
  }

  const auto sliderChanged = QOverload<int>::of(&QSlider::valueChanged);
  const auto spinChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
  // Connected only after the ranges are set, because setRange can move a value and emit
  // valueChanged, which would look like an edit by the user.
  for (int row = 0; row < 4; ++row) connect(channelSliders[row], sliderChanged, this, &KMO_SetManualWB::someSliderChanged);
  connect(temperatureSlider, sliderChanged, this, &KMO_SetManualWB::someSliderChanged);
  connect(tintSlider, sliderChanged, this, &KMO_SetManualWB::someSliderChanged);
  for (int row = 0; row < 4; ++row) connect(channelSpins[row], spinChanged, this, &KMO_SetManualWB::someSpinChanged);
  connect(temperatureSpin, spinChanged, this, &KMO_SetManualWB::someSpinChanged);
  connect(tintSpin, spinChanged, this, &KMO_SetManualWB::someSpinChanged);
  connect(temperatureSpin, spinChanged, this, &KMO_SetManualWB::setCCTStep);
  pages->setCurrentIndex(1);

  okButton = new QPushButton(tr("OK"), this);
  cancelButton = new QPushButton(tr("Cancel"), this);
  mainLayout->addWidget(okButton, 5, 1);
  mainLayout->addWidget(cancelButton, 5, 2);
  connect(okButton, &QPushButton::clicked, this, &KMO_SetManualWB::OKForward);
  connect(cancelButton, &QPushButton::clicked, this, &KMO_SetManualWB::CancelForward);

  // Touches the labels, spin boxes and buttons of both pages, so it has to come after all of them
  // are created.
  applyStyles(style, 14, 0);
  // The dialog follows the size its layout asks for, for instance after a change of font size, and
  // cannot be resized by hand.
  mainLayout->setSizeConstraint(QLayout::SetFixedSize);
}

KMO_SetManualWB::~KMO_SetManualWB() = default;

void KMO_SetManualWB::setEditMode(int mode) { pages->setCurrentIndex(mode > 0 ? 1 : 0); }

double KMO_SetManualWB::temperatureValue() const { return temperatureSpin->value(); }

double KMO_SetManualWB::tintValue() const { return tintSpin->value(); }

// Blocking does not nest: a single call with false unblocks everything, however many calls with
// true came before. Signals of the dialog itself, such as changed, are not affected.
void KMO_SetManualWB::blockAllSignals(bool block) {
  for (int row = 0; row < 4; ++row) {
    channelSliders[row]->blockSignals(block);
    channelSpins[row]->blockSignals(block);
  }
  temperatureSlider->blockSignals(block);
  tintSlider->blockSignals(block);
  temperatureSpin->blockSignals(block);
  tintSpin->blockSignals(block);
}

void KMO_SetManualWB::emitChanged() {
  // The third argument is the visible page, which tells the receiver whether temperature and tint
  // or the multipliers were being edited.
  emit changed(static_cast<int>(temperatureSpin->value()), static_cast<int>(tintSpin->value()),
               pages->currentIndex(), multipliers);
}

void KMO_SetManualWB::someSliderChanged() {
  // The sender identifies the moved slider, so this works only as a slot; a direct call finds no
  // sender and returns.
  auto* slider = qobject_cast<QSlider*>(sender());
  if (!slider) return;
  changedByUser = true;
  // Without the block, setting the spin box would call someSpinChanged, which would set the slider
  // again and emit changed a second time.
  blockAllSignals(true);
  for (int c = 0; c < 4; ++c) {
    if (slider != channelSliders[c]) continue;
    // A slider at 150 means 1.5 EV, which gives a multiplier of 2 to the power 1.5, about 2.83.
    const float ev = static_cast<float>(slider->value()) / 100.0f;
    channelSpins[c]->setValue(ev);
    // The list takes its length from setChannelData and can be shorter than four, so the index is
    // checked before writing.
    if (c < multipliers.size()) multipliers[c] = std::pow(2.0f, ev);
  }
  if (slider == temperatureSlider) {
    // The ends need the clamp: 42 squared is 1764 and becomes 2000, 123 squared is 15129 and
    // becomes 15000.
    const int kelvin = slider->value() * slider->value();
    temperatureSpin->setValue(std::clamp(kelvin, kTemperatureMin, kTemperatureMax));
  }
  if (slider == tintSlider) tintSpin->setValue(slider->value());
  // Emitted while the widgets are still blocked. A receiver that calls setChannelData or
  // setCCTandTint lifts the block early, but only setCCTStep follows, and that changes no value.
  emitChanged();
  // The spin box was blocked, so its own connection to setCCTStep did not run and the step is
  // updated by hand.
  setCCTStep();
  blockAllSignals(false);
}

void KMO_SetManualWB::someSpinChanged() {
  auto* spin = qobject_cast<QDoubleSpinBox*>(sender());
  if (!spin) return;
  changedByUser = true;
  blockAllSignals(true);
  for (int c = 0; c < 4; ++c) {
    if (spin != channelSpins[c]) continue;
    const double ev = spin->value();
    channelSliders[c]->setValue(static_cast<int>(100.0f * static_cast<float>(ev)));
    if (c < multipliers.size()) multipliers[c] = std::pow(2.0f, static_cast<float>(ev));
  }
  // 5000 K puts the slider at 70, whose square is 4900. As the slider is blocked, that rounding
  // does not come back and the spin box keeps 5000. The root of 1700 is 41, which the slider
  // raises to its minimum of 42.
  if (spin == temperatureSpin) temperatureSlider->setValue(static_cast<int>(std::sqrt(spin->value())));
  if (spin == tintSpin) tintSlider->setValue(static_cast<int>(spin->value()));
  emitChanged();
  setCCTStep();
  blockAllSignals(false);
}

void KMO_SetManualWB::setCCTStep() {
  const int kelvin = static_cast<int>(temperatureSpin->value());
  // Arrow steps grow with the temperature: 10 K below 2500, 25 K below 4000 and 50 K from there
  // on.
  temperatureSpin->setSingleStep(kelvin < 2500 ? 10 : kelvin < 4000 ? 25 : 50);
}

void KMO_SetManualWB::setChannelData(const char* letters, int count, const QVector<float>& newMultipliers, int mode) {
  // A list shorter than count is refused before anything changes, so the dialog keeps its previous
  // channels.
  if (newMultipliers.size() < count) return;
  blockAllSignals(true);
  wbMode = mode;
  // channelMultipliers keeps the values as given, while multipliers is the working copy that edits
  // change and changed sends out.
  channelMultipliers = newMultipliers;
  multipliers = newMultipliers;
  const char* text = letters ? letters : "";
  int filled = 0;
  // The first limit reached ends the loop: with count 4 and the letters "RGB" three rows are
  // filled, and the fourth is hidden below.
  for (int i = 0; i < count && text[i] != 0 && i < newMultipliers.size() && i < 4; ++i) {
    channelLabels[i]->setText(QString(QLatin1Char(text[i])));
    channelLabels[i]->show();
    channelSliders[i]->show();
    channelSpins[i]->show();
    // Only the display is limited and rounded. A multiplier of 1.5 shows as 0.58 EV and one of 16
    // as 3 EV, yet both stay unchanged in multipliers until their row is edited.
    const float ev = correctionOf(newMultipliers[i]);
    channelSpins[i]->setValue(ev);
    channelSliders[i]->setValue(static_cast<int>(ev * 100.0f));
    filled = i + 1;
  }
  for (int i = filled; i < 4; ++i) {
    channelLabels[i]->hide();
    channelSliders[i]->hide();
    channelSpins[i]->hide();
  }
  blockAllSignals(false);
}

void KMO_SetManualWB::setCCTandTint(int temperature, int tint, const QVector<float>& newMultipliers, int mode) {
  // Starts a new edit: accepted stays false until OK is pressed, and restoreMultipliers holds the
  // values given here, which later edits do not touch.
  accepted = false;
  restoreMultipliers = newMultipliers;
  wbMode = mode;
  // With both sides blocked, the rounded root in the slider cannot overwrite the exact temperature
  // in the spin box.
  blockAllSignals(true);
  temperatureSlider->setValue(static_cast<int>(std::sqrt(static_cast<double>(temperature))));
  temperatureSpin->setValue(temperature);
  tintSlider->setValue(tint);
  tintSpin->setValue(tint);
  setCCTStep();
  blockAllSignals(false);
}

void KMO_SetManualWB::OKForward() {
  // Set before the signal, so a receiver of OKPressed already sees the dialog as accepted.
  // CancelForward leaves the flag alone.
  accepted = true;
  emit OKPressed();
}

void KMO_SetManualWB::CancelForward() { emit CancelPressed(); }

void KMO_SetManualWB::applyStyles(const QHash<QString, QString>& style, int fontSize, int scaleStep) {
  // Kept in hundredths of a pixel until the divisions, so spacing is half the unrounded font size.
  // Size 14 at step 2 gives 2240, hence 22 pixels and a spacing of 11. Steps outside 0 to 4 use
  // the nearest end of the table.
  const int a = fontSize * kScalePercents[std::clamp(scaleStep, 0, 4)];
  const int pixels = a / 100;
  const int spacing = a / 200;
  const QString dialogStyle = fillTemplate(style.value(QStringLiteral("DialogdialogStyle")), pixels, 6);
  setStyleSheet(dialogStyle);
  for (QWidget* page : pageWidgets) page->setStyleSheet(dialogStyle);
  for (QLabel* label : channelLabels) label->setStyleSheet(dialogStyle);
  temperatureLabel->setStyleSheet(dialogStyle);
  tintLabel->setStyleSheet(dialogStyle);
  mainLayout->setSpacing(spacing);
  pageLayouts[0]->setSpacing(spacing);
  const QString spinStyle = fillTemplate(style.value(QStringLiteral("DialogspinboxStyle")), pixels);
  for (QDoubleSpinBox* spin : channelSpins) spin->setStyleSheet(spinStyle);
  temperatureSpin->setStyleSheet(spinStyle);
  tintSpin->setStyleSheet(spinStyle);
  const QString buttonStyle = fillTemplate(style.value(QStringLiteral("DialogbuttonStyle")), pixels);
  okButton->setStyleSheet(buttonStyle);
  cancelButton->setStyleSheet(buttonStyle);
}
