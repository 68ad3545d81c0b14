#pragma once
// How the key capture prompt reads one key press: three Shift presses in a
// row cancel, a lone Ctrl, Alt or Meta keeps it waiting, an unknown key code
// cancels, and any other key is taken with the modifiers held, Shift
// dropped from digits, punctuation and special keys when the editor asks
// for it. Widget-free, so every rule is tested as a table.
#include <QtGlobal>

#include "shortcuts/base/kmo_user_event.h"

enum class key_capture_outcome_t { Wait, Cancel, Unknown, Captured };

// The modifiers a captured key keeps. With `removeExtraShift`, Shift goes
// from the codes 0x21 to 0x40 and from 0xBF up; Space, the letters and the
// other codes up to 0xBE keep it. Every other modifier stays.
quint32 captureModifiers(int key, quint32 modifiers, bool removeExtraShift);

// One key press of a capture in progress. `shiftPressCount` is the number
// of Shift presses in a row before this one and is updated. On Captured,
// `event` holds the key trigger.
key_capture_outcome_t captureKeyPress(int& shiftPressCount, int key, quint32 modifiers, bool removeExtraShift,
                                      KMO_UserEvent& event);
