/*
 * Converts wheel triggers to text and back through one table of four directions. Writing picks a
 * row from orientation and sign, while reading searches the rows for the short name, so both ways
 * stay in step as long as the table does.
 */
#include "shortcuts/base/kmo_wheel_event.h"

#include "shortcuts/base/trigger_text.h"

namespace {

struct wheel_direction_t {
  quint32 orientation;
  qint32 delta;
  const char* name;
  const char* fullName;
};

// directionOf picks rows by index, so the order is binding: vertical before horizontal, and up or
// left before its opposite.
constexpr wheel_direction_t directions[] = {
    {Qt::Vertical, +1, "WUp", "Wheel Up"},
    {Qt::Vertical, -1, "WDown", "Wheel Down"},
    {Qt::Horizontal, +1, "WLeft", "Wheel Left"},
    {Qt::Horizontal, -1, "WRight", "Wheel Right"},
};

// Only the sign of the delta counts, and any orientation but vertical reads
// as horizontal.
const wheel_direction_t& directionOf(const KMO_WheelEvent& event) {
  // A delta of 120 counts as positive and prints "WUp" when vertical; reading that back gives +1,
  // which operator== treats as different from 120. Zero falls on the negative side.
  const bool positive = event.delta > 0;
  if (event.orientation == Qt::Vertical) return positive ? directions[0] : directions[1];
  return positive ? directions[2] : directions[3];
}

}  // namespace

QString KMO_WheelEvent::toString(QKeySequence::SequenceFormat format) const {
  return mod2string(modifiers, format) + QLatin1String(directionOf(*this).name);
}

QString KMO_WheelEvent::toFullString(QKeySequence::SequenceFormat format) const {
  return mod2string(modifiers, format) + QLatin1String(directionOf(*this).fullName);
}

KMO_WheelEvent KMO_WheelEvent::fromString(const QString& text) {
  KMO_WheelEvent event;
  QString name;
  splitTriggerText(text, event.modifiers, name);
  // The event is still fresh apart from its modifiers, so an unknown word leaves it vertical with
  // delta 0.
  string2wheel(event, name);
  return event;
}

void string2wheel(KMO_WheelEvent& event, const QString& text) {
  for (const wheel_direction_t& direction : directions) {
    if (text == QLatin1String(direction.name)) {
      event.orientation = direction.orientation;
      event.delta = direction.delta;
      return;
    }
  }
}
