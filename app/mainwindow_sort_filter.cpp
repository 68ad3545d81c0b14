// The main window's part in sorting and filtering the thumbnail list and in
// its statistics: the periodic filtering pass and recount, the sort and
// filter panel's requests, the date-range editor and the statistics of the
// checked files, each handed to the window's filter or statistics host.
#include "app/kmo_mainwindow.h"
#include "app/kmo_window_filter_host.h"
#include "app/kmo_window_stats_host.h"
#include "thumbnails/kmo_sort_filter_panel.h"

bool KMO_MainWindow::initFilterHosts() {
  filterHost = std::make_unique<KMO_WindowFilterHost>(*this);
  statsHost = std::make_unique<KMO_WindowStatsHost>(*this);
  return true;
}

void KMO_MainWindow::doFilesFilter(int frame) {
  if (filterHost) filterHost->doFilesFilter(frame);
}

void KMO_MainWindow::recalculateStats(int frame) {
  if (statsHost) statsHost->recalculateStats(frame);
}

void KMO_MainWindow::editDateRange(unsigned code, const QPoint& globalPosition) {
  if (filterHost) filterHost->editDateRange(code, globalPosition);
}

void KMO_MainWindow::filterByNameSet(const QString& text, bool invert) {
  if (filterHost) filterHost->pass.filterByNameSet(text, invert);
}

void KMO_MainWindow::filterByNameCleared() {
  if (filterHost) filterHost->pass.filterByNameCleared();
}

void KMO_MainWindow::filterOptionsChanged(unsigned oldOptions, unsigned newOptions) {
  if (filterHost) filterHost->pass.filterOptionsChanged(oldOptions, newOptions);
}

void KMO_MainWindow::selectionUpdateStats(int, KMO_SELECTION_CHANGED_FLAGS, QSet<QString>, QSet<QString>) {
  if (filterHost) filterHost->pass.checkMarksChanged(gui.sortFilterWindow->getSortPanelOptions());
}
