/*
 * Builds the settings and prompts on the first call and returns that same object afterwards.
 */
#include "window/kmo_window_services.h"

#include "window/kmo_window.h"
#include "window/kmo_window_p.h"

kmo_window_services_t& KMO_Window::windowServices() {
  if (!d->windowServices_)
    d->windowServices_ = std::make_unique<kmo_window_services_t>(d->prefs, d->style, this);
  return *d->windowServices_;
}
