#include "panels/kmo_bb_variable_text_button.h"

KMO_BB_VariableTextButton::KMO_BB_VariableTextButton(const QString& text, const QString& sampleText,
                                                     const QString& toolTip, bool checkable, bool enabled,
                                                     QWidget* parent)
    : QPushButton(text, parent), sampleText(sampleText) {
  setCursor(Qt::ArrowCursor);
  setFocusPolicy(Qt::NoFocus);
  setCheckable(checkable);
  setEnabled(enabled);
  if (!toolTip.isEmpty())
    setToolTip(toolTip);
}

void setVariableTextButtonWidth(KMO_BB_VariableTextButton* button, const QFontMetrics& metrics) {
  button->setFixedWidth(metrics.horizontalAdvance(button->sampleText) + metrics.horizontalAdvance(QLatin1Char('M')));
}
