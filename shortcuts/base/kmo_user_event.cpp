/*
 * Maps a trigger to its texts and back, with the type field choosing which one of the three parts
 * counts. The text constructor and the private text method share the prefixes below, so what the
 * portable form writes can be recognised when read. Mouse and wheel bodies are handled by their
 * own structs, key bodies by QKeySequence.
 */
#include "shortcuts/base/kmo_user_event.h"

namespace {

// These strings are part of the stored trigger texts; changing one would make existing mouse or
// wheel texts fall through to the key branch.
const QLatin1String keyPrefix("Key:");
const QLatin1String mousePrefix("Mouse:");
const QLatin1String wheelPrefix("Wheel:");

QString prefixOf(quint32 type) {
  switch (type) {
    case KMO_UserEvent::Key: return keyPrefix;
    case KMO_UserEvent::Mouse: return mousePrefix;
    case KMO_UserEvent::Wheel: return wheelPrefix;
    default: return {};
  }
}

}  // namespace

KMO_UserEvent::KMO_UserEvent(const QString& text) {
  if (text.startsWith(keyPrefix)) {
    type = Key;
    sequence = QKeySequence::fromString(text.mid(keyPrefix.size()), QKeySequence::PortableText);
  } else if (text.startsWith(wheelPrefix)) {
    type = Wheel;
    wheel = KMO_WheelEvent::fromString(text.mid(wheelPrefix.size()));
  } else if (text.startsWith(mousePrefix)) {
    type = Mouse;
    mouse = KMO_MouseEvent::fromString(text.mid(mousePrefix.size()));
  } else {
    // Text without a prefix is still accepted as a key, so "Ctrl+O" and "Key:Ctrl+O" build equal
    // events.
    type = Key;
    sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
  }
}

QString KMO_UserEvent::toString(QKeySequence::SequenceFormat format) const { return text(format, false); }

QString KMO_UserEvent::toFullString(QKeySequence::SequenceFormat format) const { return text(format, true); }

QString KMO_UserEvent::text(QKeySequence::SequenceFormat format, bool full) const {
  QString body;
  switch (type) {
    case Key: body = sequence.toString(format); break;
    case Mouse: body = full ? mouse.toFullString(format) : mouse.toString(format); break;
    case Wheel: body = full ? wheel.toFullString(format) : wheel.toString(format); break;
    default: return {};
  }
  // For Ctrl+O the portable result is "Key:Ctrl+O", while other formats return the body alone and
  // so do not tell the kind.
  return format == QKeySequence::PortableText ? prefixOf(type) + body : body;
}

bool KMO_UserEvent::operator==(const KMO_UserEvent& other) const {
  // Once the kinds agree, just the part belonging to that kind is compared; leftovers in the other
  // parts have no influence.
  if (type != other.type) return false;
  switch (type) {
    case Key: return sequence == other.sequence;
    case Mouse: return mouse == other.mouse;
    case Wheel: return wheel == other.wheel;
    default: return true;
  }
}
