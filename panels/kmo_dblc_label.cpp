/*
 * Reports double-clicks only while the label is enabled; QWidget's default handling runs either
 * way.
 */
#include "panels/kmo_dblc_label.h"

KMO_DBLC_Label::KMO_DBLC_Label(QWidget* parent) : QLabel(parent) {}

void KMO_DBLC_Label::mouseDoubleClickEvent(QMouseEvent* event) {
  if (isEnabled())
    emit doubleClicked();
  QWidget::mouseDoubleClickEvent(event);
}
