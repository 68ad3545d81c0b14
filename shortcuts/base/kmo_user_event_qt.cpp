// Triggers built from Qt input events, compared with the stored triggers
// by the views' mouse and wheel lookups.
#include <QMouseEvent>
#include <QWheelEvent>
#include <cstdlib>

#include "shortcuts/base/kmo_user_event.h"

KMO_UserEvent KMO_UserEvent::fromQMouseEvent(const QMouseEvent* event) {
  KMO_UserEvent result;
  result.type = Mouse;
  if (!event) return result;
  result.mouse.button = quint32(event->button());
  result.mouse.modifiers = quint32(event->modifiers());
  return result;
}

KMO_UserEvent KMO_UserEvent::fromQWheelEvent(const QWheelEvent* event) {
  KMO_UserEvent result;
  result.type = Wheel;
  if (!event) return result;
  const QPoint angle = event->angleDelta();
  const bool horizontal = std::abs(angle.x()) > std::abs(angle.y());
  result.wheel.orientation = horizontal ? Qt::Horizontal : Qt::Vertical;
  result.wheel.delta = (horizontal ? angle.x() : angle.y()) > 0 ? +1 : -1;
  result.wheel.modifiers = quint32(event->modifiers());
  return result;
}
