#pragma once
// A mouse trigger: one button with the keyboard modifiers held.
#include <QKeySequence>
#include <QString>

struct KMO_MouseEvent {
  quint32 button = 0;     // Qt mouse-button value; 0 no button
  quint32 modifiers = 0;  // Qt keyboard-modifier bits

  // "<modifiers><button>", the button by its short name ("Shift+RClick").
  QString toString(QKeySequence::SequenceFormat format) const;
  // The same with the button spelled out ("Shift+Right Click").
  QString toFullString(QKeySequence::SequenceFormat format) const;
  // Reads the short text; an unknown button name gives no button.
  static KMO_MouseEvent fromString(const QString& text);

  bool operator==(const KMO_MouseEvent& other) const {
    return button == other.button && modifiers == other.modifiers;
  }
};
