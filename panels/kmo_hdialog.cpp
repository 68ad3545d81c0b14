/*
 * Renews the rounded mask after QDialog has handled each resize.
 */
#include "panels/kmo_hdialog.h"

#include <QResizeEvent>

#include "panels/rounded_window_mask.h"

void KMO_HDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  apply_rounded_window_mask(this, 7);
}
