#include "mainwindow/kmo_window_services.h"

#include "mainwindow/kmo_mainwindow.h"

kmo_window_services_t& KMO_MainWindow::windowServices() {
  if (!windowServices_) windowServices_ = std::make_unique<kmo_window_services_t>(prefs, this);
  return *windowServices_;
}
