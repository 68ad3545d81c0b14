#pragma once
// Small makers for the controls of the preference pages: a combo box with
// its items, spin boxes with their range, step and suffix, and a label.
#include <QString>
#include <QStringList>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QWidget;

QComboBox* prefsCombo(QWidget* parent, const QStringList& items);
QSpinBox* prefsSpin(QWidget* parent, int minimum, int maximum, int step, const QString& suffix = QString());
QDoubleSpinBox* prefsDoubleSpin(QWidget* parent, double minimum, double maximum, double step, int decimals,
                                const QString& suffix = QString());
QLabel* prefsLabel(QWidget* parent, const QString& text, const QString& styleSheet = QString());
