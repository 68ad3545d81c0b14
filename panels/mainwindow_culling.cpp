// The main window's culling controls: ratings, colour labels and the IPTC
// title and description edits reached from the rating and label panel and
// the bottom bar. The rating and label panel does not offer them yet, so
// the requests change nothing.
#include "app/kmo_mainwindow.h"

void KMO_MainWindow::ratingChanged(int) {}

void KMO_MainWindow::labelChanged(int) {}

void KMO_MainWindow::editIPTCTitle() {}

void KMO_MainWindow::editIPTCDesc() {}

void KMO_MainWindow::bottomBarRatingAction() {}

void KMO_MainWindow::bottomBarLabelAction() {}
