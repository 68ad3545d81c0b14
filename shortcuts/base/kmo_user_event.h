#pragma once
// One trigger of an action: a key sequence, a mouse button or a wheel
// direction, each with its keyboard modifiers. Its portable text carries a
// kind prefix ("Key:Ctrl+O", "Mouse:Shift+RClick", "Wheel:Alt+WLeft") and is
// what the action table, the settings and the export file hold; its readable
// text has no prefix and is how the registry indexes mouse and wheel
// triggers.
#include <QKeySequence>
#include <QString>

#include "shortcuts/base/kmo_mouse_event.h"
#include "shortcuts/base/kmo_wheel_event.h"

class QMouseEvent;
class QWheelEvent;

struct KMO_UserEvent {
  enum Type : quint32 { None = 0, Key = 1, Mouse = 2, Wheel = 3 };

  quint32 type = None;
  QKeySequence sequence;
  KMO_MouseEvent mouse;
  KMO_WheelEvent wheel;

  // A fresh event: no kind, empty sequence, no button, vertical wheel without delta.
  KMO_UserEvent() = default;
  // Reads a portable text. The prefixes "Key:", "Mouse:" and "Wheel:" are
  // matched exactly; a text without one is a key sequence as a whole.
  explicit KMO_UserEvent(const QString& text);

  // PortableText: prefix and body; NativeText: the body alone. An event of
  // no known kind gives the empty text.
  QString toString(QKeySequence::SequenceFormat format) const;
  // The same with mouse buttons and wheel directions spelled out.
  QString toFullString(QKeySequence::SequenceFormat format) const;

  // The mouse trigger of a press: the button that caused it and the
  // keyboard modifiers held. No event gives a fresh mouse event.
  static KMO_UserEvent fromQMouseEvent(const QMouseEvent* event);
  // The wheel trigger of a wheel step: the direction of the larger
  // component of its angle delta (vertical on a tie) with the sign of that
  // component, and the keyboard modifiers held. A step without movement
  // reads as down. No event gives a fresh wheel event.
  static KMO_UserEvent fromQWheelEvent(const QWheelEvent* event);

  bool isMouse() const { return type == Mouse; }
  bool isWheel() const { return type == Wheel; }

  // The same trigger: the same kind and, for that kind, the same sequence,
  // the same button and modifiers, or the same modifiers, orientation and delta.
  bool operator==(const KMO_UserEvent& other) const;
  bool operator!=(const KMO_UserEvent& other) const { return !(*this == other); }

 private:
  QString text(QKeySequence::SequenceFormat format, bool full) const;
};
