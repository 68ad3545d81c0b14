// The window's side of the thumbnail list's filtering and sorting pass and
// of its statistics recounts: the filter and statistics hosts, made once
// the thumbnail controller and the panels exist.
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/kmo_window_filter_host.h"
#include "mainwindow/kmo_window_stats_host.h"

bool KMO_MainWindow::initFilterHosts() {
  filterHost = std::make_unique<KMO_WindowFilterHost>(*this);
  statsHost = std::make_unique<KMO_WindowStatsHost>(*this);
  return true;
}
