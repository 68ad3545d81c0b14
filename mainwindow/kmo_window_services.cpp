/*
 * Creates the window's services object when none is held yet, and otherwise returns the held one.
 */
#include "mainwindow/kmo_window_services.h"

#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/kmo_mainwindow_p.h"

kmo_window_services_t& KMO_MainWindow::windowServices() {
  if (!d->windowServices_)
    d->windowServices_ = std::make_unique<kmo_window_services_t>(d->prefs, d->style, this);
  return *d->windowServices_;
}
