// The main window's commands on the file filter of the thumbnail list:
// disable and enable it, remember it and recall it, through the filtering
// pass, which applies the change at its next run.
#include "app/kmo_mainwindow.h"
#include "app/kmo_window_filter_host.h"

void KMO_MainWindow::toggleFileFiltering() {
  if (filterHost) filterHost->pass.toggleFileFiltering();
}

void KMO_MainWindow::rememberCurrentFiltering() {
  if (filterHost) filterHost->pass.rememberCurrentFiltering();
}

void KMO_MainWindow::recallCurrentFiltering() {
  if (filterHost) filterHost->pass.recallCurrentFiltering();
}
