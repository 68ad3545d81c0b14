/*
 * Down, with whatever modifiers, opens the list instead of stepping to the next item; other keys
 * keep QComboBox's handling.
 */
#include "widgets/kmo_combo_auto_popup.h"

#include <QKeyEvent>

void KMO_ComboAutoPopup::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Down) {
    showPopup();
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}
