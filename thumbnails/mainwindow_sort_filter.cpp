// The main window's part in sorting and filtering the thumbnail list: the
// date-range editor and the file-name filter of the sort and filter panel.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::editDateRange(unsigned, const QPoint&) {}

void KMO_MainWindow::filterByNameSet(const QString&, bool) {}

void KMO_MainWindow::filterByNameCleared() {}
