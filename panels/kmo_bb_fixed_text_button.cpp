/*
 * Sizes a button from its text and the font metrics passed in, so a change of font needs another
 * setMyStyle call.
 */
#include "panels/kmo_bb_fixed_text_button.h"

#include "panels/kmo_bb_widget_setup.h"
#include "panels/style_sheet.h"

KMO_BB_FixedTextButton::KMO_BB_FixedTextButton(const QString& text, const QString& toolTip, bool checkable,
                                               bool enabled, QWidget* parent)
    : QPushButton(text, parent) {
  kmo_bb_setup(this, QString(), toolTip);
  setCheckable(checkable);
  setEnabled(enabled);
}

void KMO_BB_FixedTextButton::setMyStyle(const QString& styleSheet, const QFontMetrics& metrics) {
  kmo_setStyleSheet(this, styleSheet);
  const int characters = text().size();
  // "R" counts as two units, "OE" as three and "USM" as three, so short texts still get a button
  // that is easy to hit.
  const int units = characters + (characters < 3 ? 1 : 0);
  setFixedWidth(metrics.horizontalAdvance(QLatin1Char('M')) * units);
  setFixedHeight(metrics.height() + 4);
}
