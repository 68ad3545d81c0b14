/*
 * Fills the colour template whenever applyColors is called, so styleTemplate and fontSize have to
 * be set before it.
 */
#include "panels/kmo_bb_button.h"

#include "panels/kmo_bb_widget_setup.h"

KMO_BB_Button::KMO_BB_Button(QWidget* parent) : QPushButton(parent) {
  kmo_bb_setup(this, QString(), QString());
}

void KMO_BB_Button::applyColors(const QString& background, const QString& text, const QString& third) {
  setStyleSheet(styleTemplate.arg(background).arg(text).arg(fontSize).arg(third));
}
