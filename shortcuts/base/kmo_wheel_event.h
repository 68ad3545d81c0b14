#pragma once
// A wheel trigger: one wheel direction with the keyboard modifiers held.
#include <QKeySequence>
#include <QString>

struct KMO_WheelEvent {
  quint32 modifiers = 0;                // Qt keyboard-modifier bits
  quint32 orientation = Qt::Vertical;   // Qt orientation: 1 horizontal, 2 vertical
  qint32 delta = 0;                     // > 0 up or left; 0 or less down or right

  // "<modifiers><direction>" with the direction "WUp", "WDown", "WLeft" or "WRight".
  QString toString(QKeySequence::SequenceFormat format) const;
  // The same with "Wheel Up", "Wheel Down", "Wheel Left" or "Wheel Right".
  QString toFullString(QKeySequence::SequenceFormat format) const;
  // Reads the short text; an unknown direction word leaves the direction
  // of a fresh wheel part (vertical, no delta).
  static KMO_WheelEvent fromString(const QString& text);

  bool operator==(const KMO_WheelEvent& other) const {
    return modifiers == other.modifiers && orientation == other.orientation && delta == other.delta;
  }
};

// Sets the orientation and the delta (+1 or -1) of `event` from a direction
// word; any other text leaves it unchanged.
void string2wheel(KMO_WheelEvent& event, const QString& text);
