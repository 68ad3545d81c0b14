#include "panels/kmo_bb_button.h"

KMO_BB_Button::KMO_BB_Button(QWidget* parent) : QPushButton(parent) {
  setCursor(Qt::ArrowCursor);
  setFocusPolicy(Qt::NoFocus);
}

void KMO_BB_Button::applyColors(const QString& background, const QString& text, const QString& third) {
  setStyleSheet(styleTemplate.arg(background).arg(text).arg(fontSize).arg(third));
}
