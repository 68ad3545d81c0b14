#include "shortcuts/base/key_capture_rules.h"

#include <Qt>

namespace {

// Digits and the punctuation of that range, and from the inverted question
// mark on: the Latin-1 letters and every function, navigation and special key.
bool shiftIsExtra(int key) { return (key >= 0x21 && key <= 0x40) || key >= 0xBF; }

}  // namespace

quint32 captureModifiers(int key, quint32 modifiers, bool removeExtraShift) {
  if (removeExtraShift && shiftIsExtra(key)) modifiers &= ~quint32(Qt::ShiftModifier);
  return modifiers;
}

key_capture_outcome_t captureKeyPress(int& shiftPressCount, int key, quint32 modifiers, bool removeExtraShift,
                                      KMO_UserEvent& event) {
  if (key == Qt::Key_Shift) {
    if (shiftPressCount++ >= 2) {
      shiftPressCount = 0;
      return key_capture_outcome_t::Cancel;
    }
    return key_capture_outcome_t::Wait;
  }
  shiftPressCount = 0;
  if (key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt) return key_capture_outcome_t::Wait;
  if (key == Qt::Key_unknown) return key_capture_outcome_t::Unknown;
  event = KMO_UserEvent();
  event.type = KMO_UserEvent::Key;
  event.sequence = QKeySequence(int(captureModifiers(key, modifiers, removeExtraShift)) | key);
  return key_capture_outcome_t::Captured;
}
