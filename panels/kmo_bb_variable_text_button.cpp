/*
 * Sizes a button from its sample text, so the width stays put while the shown text changes.
 */
#include "panels/kmo_bb_variable_text_button.h"

#include "panels/kmo_bb_widget_setup.h"

KMO_BB_VariableTextButton::KMO_BB_VariableTextButton(const QString& text, const QString& sampleText,
                                                     const QString& toolTip, bool checkable, bool enabled,
                                                     QWidget* parent)
    : QPushButton(text, parent), sampleText(sampleText) {
  kmo_bb_setup(this, QString(), toolTip);
  setCheckable(checkable);
  setEnabled(enabled);
}

void setVariableTextButtonWidth(KMO_BB_VariableTextButton* button, const QFontMetrics& metrics) {
  // The width is not updated by itself: after a change of sampleText or font this has to be called
  // again.
  button->setFixedWidth(metrics.horizontalAdvance(button->sampleText) + metrics.horizontalAdvance(QLatin1Char('M')));
}
