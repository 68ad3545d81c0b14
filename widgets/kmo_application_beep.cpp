/*
 * Implements the beep port by forwarding to QApplication's static beep.
 */
#include "widgets/kmo_application_beep.h"

#include <QApplication>

void KMO_ApplicationBeep::beep() {
  QApplication::beep();
}
