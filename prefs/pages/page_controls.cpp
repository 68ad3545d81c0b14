/*
 * Each maker creates one Qt widget, sets it up from its arguments and returns it. The parent
 * passed in owns the widget, and no signals are connected here.
 */
#include "prefs/pages/page_controls.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>

QComboBox* prefsCombo(QWidget* parent, const QStringList& items) {
  auto* combo = new QComboBox(parent);
  combo->addItems(items);
  return combo;
}

// Qt moves a value outside a new range to the nearest bound, so a box made with 1 to 999 starts at
// 1, not 0.
QSpinBox* prefsSpin(QWidget* parent, int minimum, int maximum, int step, const QString& suffix) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(minimum, maximum);
  spin->setSingleStep(step);
  spin->setSuffix(suffix);
  return spin;
}

QDoubleSpinBox* prefsDoubleSpin(QWidget* parent, double minimum, double maximum, double step, int decimals,
                                const QString& suffix) {
  auto* spin = new QDoubleSpinBox(parent);
  // Decimals first: setting them rounds the range.
  spin->setDecimals(decimals);
  spin->setRange(minimum, maximum);
  spin->setSingleStep(step);
  spin->setSuffix(suffix);
  return spin;
}

QLabel* prefsLabel(QWidget* parent, const QString& text, const QString& styleSheet) {
  auto* label = new QLabel(text, parent);
  if (!styleSheet.isEmpty()) label->setStyleSheet(styleSheet);
  return label;
}
