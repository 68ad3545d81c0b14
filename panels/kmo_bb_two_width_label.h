#pragma once
// A bottom-bar text label whose width lies between two sample texts.
#include <QFontMetrics>
#include <QLabel>
#include <QString>

class KMO_BB_TwoWidthLabel : public QLabel {
  Q_OBJECT

 public:
  KMO_BB_TwoWidthLabel(const QString& text, const QString& shortSample, const QString& longSample,
                       const QString& toolTip, const QString& objectName, bool centred, QWidget* parent);

  QString shortSample;  // sets the minimum width
  QString longSample;   // sets the maximum width
};

// Sizes the label by the text-width behaviour: 1 fixed at the short
// sample, 2 fixed at the long sample, any other value between the two.
void setTwoWidthLabelWidth(KMO_BB_TwoWidthLabel* label, const QFontMetrics& metrics, int behaviour);
