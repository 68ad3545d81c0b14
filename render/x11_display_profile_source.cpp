#include "render/x11_display_profile_source.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

struct connection_closer_t {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// The screen index whose property describes the display at `point`: its
// place among the application's screens (0 when it is on none).
int screenIndexAt(const QPoint& point) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (int i = 0; i < screens.size(); ++i)
    if (screens.at(i)->geometry().contains(point)) return i;
  return 0;
}

xcb_atom_t atomNamed(xcb_connection_t* c, const QByteArray& name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

QByteArray rootProperty(xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom) {
  if (atom == XCB_ATOM_NONE) return {};
  // Lengths are counted in 32-bit units.
  const uint32_t units = KMO_X11DisplayProfileSource::kMaxProfileBytes / 4;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, units), nullptr);
  if (!reply) return {};
  QByteArray data;
  // A profile longer than the bound is left unread as a whole: none.
  if (reply->format == 8 && reply->bytes_after == 0) {
    const int length = xcb_get_property_value_length(reply);
    if (length > 0) data = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), length);
  }
  std::free(reply);
  return data;
}

}  // namespace

QByteArray KMO_X11DisplayProfileSource::profileAt(const QPoint& globalPoint) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return {};
  std::unique_ptr<xcb_connection_t, connection_closer_t> connection(xcb_connect(nullptr, nullptr));
  if (!connection || xcb_connection_has_error(connection.get())) return {};
  const xcb_setup_t* setup = xcb_get_setup(connection.get());
  const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
  if (!screen.rem || !screen.data) return {};
  const int index = screenIndexAt(globalPoint);
  QByteArray name("_ICC_PROFILE");
  if (index > 0) name += '_' + QByteArray::number(index);
  QByteArray profile = rootProperty(connection.get(), screen.data->root, atomNamed(connection.get(), name));
  // A display without its own profile shows with the first screen's.
  if (profile.isEmpty() && index > 0)
    profile = rootProperty(connection.get(), screen.data->root, atomNamed(connection.get(), "_ICC_PROFILE"));
  return profile;
}
