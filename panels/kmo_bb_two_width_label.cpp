/*
 * Measures two sample texts and turns them into width limits; the label's current text plays no
 * part.
 */
#include "panels/kmo_bb_two_width_label.h"

#include "panels/kmo_bb_widget_setup.h"

KMO_BB_TwoWidthLabel::KMO_BB_TwoWidthLabel(const QString& text, const QString& shortSample,
                                           const QString& longSample, const QString& toolTip,
                                           const QString& objectName, bool centred, QWidget* parent)
    : QLabel(text, parent), shortSample(shortSample), longSample(longSample) {
  kmo_bb_setup(this, objectName, toolTip);
  if (centred)
    setAlignment(Qt::AlignCenter);
}

void setTwoWidthLabelWidth(KMO_BB_TwoWidthLabel* label, const QFontMetrics& metrics, int behaviour) {
  const int shortWidth = metrics.horizontalAdvance(label->shortSample);
  const int longWidth = metrics.horizontalAdvance(label->longSample);
  // Setting a fixed width sets the minimum and the maximum together.
  if (behaviour == 1) {
    label->setFixedWidth(shortWidth);
  } else if (behaviour == 2) {
    label->setFixedWidth(longWidth);
  } else {
    // Both limits are set again here, which also releases a label that an earlier behaviour had
    // fixed at one width.
    label->setMinimumWidth(shortWidth);
    label->setMaximumWidth(longWidth);
  }
}
